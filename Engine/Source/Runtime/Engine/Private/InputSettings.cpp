/*
 * Holds the input settings: console keys, action mappings and the classes used for player input
 * and input components. The constructor sets built-in defaults, then PostInitProperties replaces
 * the keys and mappings with those of the input configuration if it lists any. The static getters
 * work on the class default object, which GetInputSettings hands out as mutable, so a mapping
 * added or removed there is seen by later readers of that object.
 */
#include "GameFramework/InputSettings.h"

#include "CoreGlobals.h"
#include "Components/InputComponent.h"
#include "EngineLog.h"
#include "GameFramework/PlayerInput.h"
#include "Misc/ConfigCacheIni.h"

namespace
{
	// The value of Field in a configuration struct text such as (ActionName="Jump",Key=SpaceBar).
	FString StructField(const FString& Text, const TCHAR* Field)
	{
		FString Inner = Text.TrimStartAndEnd();
		Inner.TrimCharInline(TCHAR('('));
		Inner.TrimCharInline(TCHAR(')'));
		TArray<FString> Parts;
		// The split doesn't look at quotes, so a value must not contain a comma. For the example
		// above the parts are ActionName="Jump" and Key=SpaceBar, and asking for Key returns
		// SpaceBar.
		Inner.ParseIntoArray(Parts, TEXT(","), true);
		for (const FString& Part : Parts)
		{
			FString Name;
			FString Value;
			// Field names are compared without regard to case, and the first matching part wins.
			if (Part.Split(TEXT("="), &Name, &Value) && Name.TrimStartAndEnd().Equals(Field, ESearchCase::IgnoreCase))
			{
				return Value.TrimStartAndEnd().TrimQuotes();
			}
		}
		return FString();
	}

	bool StructFlag(const FString& Text, const TCHAR* Field)
	{
		// A missing field reads as false, so a mapping line needs to name only the modifiers it
		// uses.
		return StructField(Text, Field).Equals(TEXT("True"), ESearchCase::IgnoreCase);
	}
}

UInputSettings::UInputSettings(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	ConsoleKeys = {FKey(TEXT("Tilde"))};
	DefaultPlayerInputClass = FSoftObjectPath(TEXT("/Script/EnhancedInput.EnhancedPlayerInput"));
	DefaultInputComponentClass = FSoftObjectPath(TEXT("/Script/EnhancedInput.EnhancedInputComponent"));
}

UInputSettings* UInputSettings::GetInputSettings()
{
	return GetMutableDefault<UInputSettings>();
}

TSubclassOf<UPlayerInput> UInputSettings::GetDefaultPlayerInputClass()
{
	UClass* Class = GetDefault<UInputSettings>()->DefaultPlayerInputClass.LoadSynchronous();
	// A path that doesn't load, or that leads to an unrelated class, falls back to the base class,
	// so callers can create an object from the result without a null check.
	return Class && Class->IsChildOf(UPlayerInput::StaticClass()) ? Class : UPlayerInput::StaticClass();
}

TSubclassOf<UInputComponent> UInputSettings::GetDefaultInputComponentClass()
{
	UClass* Class = GetDefault<UInputSettings>()->DefaultInputComponentClass.LoadSynchronous();
	return Class && Class->IsChildOf(UInputComponent::StaticClass()) ? Class : UInputComponent::StaticClass();
}

void UInputSettings::PostInitProperties()
{
	Super::PostInitProperties();
	if (!GConfig)
	{
		return;
	}
	// Uses the path of the object's own class, /Script/Engine.InputSettings here; a derived class
	// reads its own section.
	const FString Section = GetClass()->GetPathName();
	TArray<FString> Lines;
	if (GConfig->GetArray(*Section, TEXT("ConsoleKeys"), Lines, GInputIni) > 0)
	{
		// Configured keys replace the default instead of joining it. Without such lines, the
		// constructor's Tilde stays.
		ConsoleKeys.Reset();
		for (const FString& Line : Lines)
		{
			ConsoleKeys.Add(FKey(*Line.TrimStartAndEnd()));
		}
	}
	if (GConfig->GetArray(*Section, TEXT("ActionMappings"), Lines, GInputIni) > 0)
	{
		ActionMappings.Reset();
		for (const FString& Line : Lines)
		{
			FInputActionKeyMapping Mapping;
			Mapping.ActionName = FName(*StructField(Line, TEXT("ActionName")));
			Mapping.Key = FKey(*StructField(Line, TEXT("Key")));
			Mapping.bShift = StructFlag(Line, TEXT("bShift"));
			Mapping.bCtrl = StructFlag(Line, TEXT("bCtrl"));
			Mapping.bAlt = StructFlag(Line, TEXT("bAlt"));
			Mapping.bCmd = StructFlag(Line, TEXT("bCmd"));
			// A line without a usable action name or key is logged and skipped, and the remaining
			// lines still load.
			if (Mapping.ActionName.IsNone() || !Mapping.Key.IsValid())
			{
				UE_LOG(LogEngine, Warning, TEXT("%s: cannot read the action mapping %s"), *GInputIni, *Line);
				continue;
			}
			ActionMappings.Add(Mapping);
		}
	}
}

void UInputSettings::GetActionMappingByName(const FName InActionName, TArray<FInputActionKeyMapping>& OutMappings) const
{
	OutMappings.Reset();
	for (const FInputActionKeyMapping& Mapping : ActionMappings)
	{
		if (Mapping.ActionName == InActionName)
		{
			OutMappings.Add(Mapping);
		}
	}
}

void UInputSettings::AddActionMapping(const FInputActionKeyMapping& KeyMapping, bool bForceRebuildKeymaps)
{
	(void)bForceRebuildKeymaps;
	// Changes the array in memory only and doesn't write the configuration. A mapping equal to an
	// existing one isn't added twice.
	ActionMappings.AddUnique(KeyMapping);
}

void UInputSettings::RemoveActionMapping(const FInputActionKeyMapping& KeyMapping, bool bForceRebuildKeymaps)
{
	(void)bForceRebuildKeymaps;
	ActionMappings.Remove(KeyMapping);
}
