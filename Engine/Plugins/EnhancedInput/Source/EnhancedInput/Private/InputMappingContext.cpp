// Actions, their instances, key mappings and mapping contexts.
#include "InputMappingContext.h"

#include "InputAction.h"
#include "PlayerMappableKeySettings.h"

// Describes which keys drive which actions, and under what name a player may remap them. Each
// mapping picks its settings from the action, from itself or from nowhere, and its name, its texts
// and whether it is player-mappable all follow from that choice. A context is an editable list of
// such mappings; editing it requests no rebuild, so mappings already applied stay as they are
// until one runs.
FInputActionInstance::FInputActionInstance(const UInputAction* InSourceAction) : SourceAction(InSourceAction)
{
	if (InSourceAction)
	{
		Value = FInputActionValue(InSourceAction->ValueType, FVector::ZeroVector);
	}
}

FEnhancedActionKeyMapping::FEnhancedActionKeyMapping(const UInputAction* InAction, const FKey InKey) : Action(InAction), Key(InKey)
{
}

UPlayerMappableKeySettings* FEnhancedActionKeyMapping::GetPlayerMappableKeySettings() const
{
	switch (SettingBehavior)
	{
	case EPlayerMappableKeySettingBehaviors::InheritSettingsFromAction:
		return Action ? Action->GetPlayerMappableKeySettings() : nullptr;
	case EPlayerMappableKeySettingBehaviors::OverrideSettings:
		return PlayerMappableKeySettings;
	case EPlayerMappableKeySettingBehaviors::IgnoreSettings:
		break;
	}
	return nullptr;
}

FName FEnhancedActionKeyMapping::GetMappingName() const
{
	const UPlayerMappableKeySettings* Settings = GetPlayerMappableKeySettings();
	return Settings ? Settings->Name : NAME_None;
}

const FText& FEnhancedActionKeyMapping::GetDisplayName() const
{
	const UPlayerMappableKeySettings* Settings = GetPlayerMappableKeySettings();
	// The result is a reference, so the fallback must be a text that outlives the call.
	return Settings ? Settings->DisplayName : FText::GetEmpty();
}

const FText& FEnhancedActionKeyMapping::GetDisplayCategory() const
{
	const UPlayerMappableKeySettings* Settings = GetPlayerMappableKeySettings();
	return Settings ? Settings->DisplayCategory : FText::GetEmpty();
}

bool FEnhancedActionKeyMapping::IsPlayerMappable() const
{
	// Settings without a name do not make a mapping remappable, since profiles file their rows by
	// name.
	return !GetMappingName().IsNone();
}

bool FEnhancedActionKeyMapping::operator==(const FEnhancedActionKeyMapping& Other) const
{
	// Modifiers are compared as object pointers, so separate modifier objects with equal settings
	// make two mappings differ.
	return Action == Other.Action && Key == Other.Key && Triggers == Other.Triggers && Modifiers == Other.Modifiers && SettingBehavior == Other.SettingBehavior
		&& PlayerMappableKeySettings == Other.PlayerMappableKeySettings;
}

FEnhancedActionKeyMapping& UInputMappingContext::MapKey(const UInputAction* Action, FKey ToKey)
{
	// Nothing checks for duplicates. The reference points into the array, so finish with it before
	// mapping another key.
	return Mappings.Add_GetRef(FEnhancedActionKeyMapping(Action, ToKey));
}

void UInputMappingContext::UnmapKey(const UInputAction* Action, FKey Key)
{
	Mappings.RemoveAll([&](const FEnhancedActionKeyMapping& Mapping) { return Mapping.Action == Action && Mapping.Key == Key; });
}

void UInputMappingContext::UnmapAllKeysFromAction(const UInputAction* Action)
{
	Mappings.RemoveAll([&](const FEnhancedActionKeyMapping& Mapping) { return Mapping.Action == Action; });
}

void UInputMappingContext::UnmapAll()
{
	Mappings.Reset();
}
