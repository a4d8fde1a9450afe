// The keys every menu agrees on: which confirm, which go back and which pass to the game.
#include "UI/ZQMenuKeys.h"

#include "Framework/Application/NavigationConfig.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/InputSettings.h"
#include "Input/Events.h"
#include "InputCoreTypes.h"

namespace
{
	bool IsNavigationAction(const FKeyEvent& Event, EUINavigationAction Action)
	{
		// Slate's navigation config is asked only once the application exists; before that the
		// answer is false.
		return FSlateApplication::IsInitialized() && FSlateApplication::Get().GetNavigationConfig()->GetNavigationActionFromKey(Event) == Action;
	}
}

namespace ZQKeys
{
	bool IsAcceptKey(const FKeyEvent& Event)
	{
		const FKey Key = Event.GetKey();
		// These keys confirm whatever the navigation config says, which is asked only about the
		// others.
		if (Key == EKeys::Enter || Key == EKeys::SpaceBar || Key == EKeys::Gamepad_FaceButton_Bottom)
		{
			return true;
		}
		return IsNavigationAction(Event, EUINavigationAction::Accept);
	}

	bool IsBackKey(const FKeyEvent& Event)
	{
		const FKey Key = Event.GetKey();
		if (Key == EKeys::Escape || Key == EKeys::Gamepad_Special_Right || Key == EKeys::Gamepad_FaceButton_Right)
		{
			return true;
		}
		return IsNavigationAction(Event, EUINavigationAction::Back);
	}

	bool IsIgnoredKey(const FKeyEvent& Event)
	{
		const FKey Key = Event.GetKey();
		// The flags catch any key pressed while Alt is held. The Alt keys are tested as well,
		// since the release of one may arrive with its flag already cleared.
		if (Event.IsLeftAltDown() || Event.IsRightAltDown() || Key == EKeys::LeftAlt || Key == EKeys::RightAlt)
		{
			return true;
		}
		const UInputSettings* Settings = UInputSettings::GetInputSettings();
		// The console keys come from the project's input settings; without settings no key counts
		// as one.
		return Settings && Settings->ConsoleKeys.Contains(Key);
	}
}
