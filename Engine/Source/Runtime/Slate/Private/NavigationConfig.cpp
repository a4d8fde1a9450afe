// The navigation config's keys for directions and actions, and the config that has none.

#include "Framework/Application/NavigationConfig.h"

#include "Input/Events.h"

// Fills the two tables that the lookups below read. Tab is left out of them because its direction
// depends on the modifier keys, which a table keyed by FKey cannot express.
FNavigationConfig::FNavigationConfig()
{
	const struct
	{
		const TCHAR* Key;
		EUINavigation Direction;
	} Directions[] = {
		{TEXT("Left"), EUINavigation::Left},
		{TEXT("Right"), EUINavigation::Right},
		{TEXT("Up"), EUINavigation::Up},
		{TEXT("Down"), EUINavigation::Down},
		{TEXT("Gamepad_DPad_Left"), EUINavigation::Left},
		{TEXT("Gamepad_DPad_Right"), EUINavigation::Right},
		{TEXT("Gamepad_DPad_Up"), EUINavigation::Up},
		{TEXT("Gamepad_DPad_Down"), EUINavigation::Down},
		{TEXT("Gamepad_LeftStick_Left"), EUINavigation::Left},
		{TEXT("Gamepad_LeftStick_Right"), EUINavigation::Right},
		{TEXT("Gamepad_LeftStick_Up"), EUINavigation::Up},
		{TEXT("Gamepad_LeftStick_Down"), EUINavigation::Down},
	};
	for (const auto& Entry : Directions)
	{
		KeyEventRules.Add(FKey(Entry.Key), Entry.Direction);
	}

	const struct
	{
		const TCHAR* Key;
		EUINavigationAction Action;
	} Actions[] = {
		{TEXT("Enter"), EUINavigationAction::Accept},
		{TEXT("SpaceBar"), EUINavigationAction::Accept},
		{TEXT("Gamepad_FaceButton_Bottom"), EUINavigationAction::Accept},
		{TEXT("Virtual_Accept"), EUINavigationAction::Accept},
		{TEXT("Escape"), EUINavigationAction::Back},
		{TEXT("Gamepad_FaceButton_Right"), EUINavigationAction::Back},
		{TEXT("Virtual_Back"), EUINavigationAction::Back},
	};
	for (const auto& Entry : Actions)
	{
		KeyActionRules.Add(FKey(Entry.Key), Entry.Action);
	}
}

FNavigationConfig::~FNavigationConfig() = default;

EUINavigation FNavigationConfig::GetNavigationDirectionFromKey(const FKeyEvent& InKeyEvent) const
{
	// Modifiers are not checked for these keys, so Control+Left still gives Left. A key found here
	// never reaches the Tab branch, even when bKeyNavigation is off.
	if (const EUINavigation* Rule = KeyEventRules.Find(InKeyEvent.GetKey()))
	{
		return bKeyNavigation ? *Rule : EUINavigation::Invalid;
	}
	// Depends on its own flag, so Tab can navigate while bKeyNavigation is off. Shift+Tab gives
	// Previous, plain Tab gives Next, and Control+Tab falls through to Invalid.
	if (bTabNavigation && InKeyEvent.GetKey() == FKey(TEXT("Tab")))
	{
		// Tab with Control, Alt or Command held is left to whoever wants it.
		if (!InKeyEvent.IsControlDown() && !InKeyEvent.IsAltDown() && !InKeyEvent.IsCommandDown())
		{
			return InKeyEvent.IsShiftDown() ? EUINavigation::Previous : EUINavigation::Next;
		}
	}
	return EUINavigation::Invalid;
}

EUINavigationAction FNavigationConfig::GetNavigationActionFromKey(const FKeyEvent& InKeyEvent) const
{
	return GetNavigationActionForKey(InKeyEvent.GetKey());
}

// No flag guards actions: a key has one exactly when it is in KeyActionRules.
EUINavigationAction FNavigationConfig::GetNavigationActionForKey(const FKey& InKey) const
{
	const EUINavigationAction* Action = KeyActionRules.Find(InKey);
	return Action ? *Action : EUINavigationAction::Invalid;
}

// The base constructor has already filled both tables by the time this body runs, so they are
// emptied again. For actions, that emptying is what turns them off.
FNullNavigationConfig::FNullNavigationConfig()
{
	bTabNavigation = false;
	bKeyNavigation = false;
	bAnalogNavigation = false;
	KeyEventRules.Empty();
	KeyActionRules.Empty();
}
