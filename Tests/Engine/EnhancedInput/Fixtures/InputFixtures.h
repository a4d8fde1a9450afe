// Reflected classes that the input tests read from configuration, derive or bind by name.
#pragma once

#include "CoreMinimal.h"
#include "InputAction.h"
#include "InputActionValue.h"
#include "InputCoreTypes.h"
#include "InputModifiers.h"
#include "InputTriggers.h"
#include "UObject/Object.h"
#include "UserSettings/EnhancedInputUserSettings.h"
#include "InputFixtures.generated.h"


// A key inside a configuration struct, as project settings hold them.
USTRUCT()
struct FTestKeyBinding
{
	GENERATED_BODY()

	UPROPERTY(Config)
	FName Name;

	UPROPERTY(Config)
	FKey Key;
};

// Keys read from the section "/Script/EnhancedInputTestFixtures.TestKeySettings" of the game configuration.
UCLASS(config = Game)
class UTestKeySettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Config)
	FKey Key;

	UPROPERTY(Config)
	FKey QuotedKey;

	UPROPERTY(Config)
	TArray<FKey> Keys;

	UPROPERTY(Config)
	FTestKeyBinding Binding;

	UPROPERTY(Config)
	FKey Untouched = FKey(TEXT("Escape"));
};

// A profile whose per-mapping keys a test sets by mapping name; a name it does not know asks the
// default query.
UCLASS()
class UTestKeyProfile : public UEnhancedPlayerMappableKeyProfile
{
	GENERATED_BODY()

public:
	int32 GetPlayerMappedKeysForRebuildControlMappings(const FEnhancedActionKeyMapping& DefaultMapping, TArray<FKey>& OutKeys) const override;

	TMap<FName, TArray<FKey>> KeysByMappingName;
};

// A project's own modifier: scales the value.
UCLASS()
class UTestScaleModifier : public UInputModifier
{
	GENERATED_BODY()

protected:
	FInputActionValue ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;

public:
	UPROPERTY(EditAnywhere, Category = Settings)
	float Scale = 2.0f;
};

// Counts the broadcasts it is bound to by function name.
UCLASS()
class UTestInputListener : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void OnControlMappingsRebuilt() { ++Rebuilds; }

	UFUNCTION()
	void OnSettingsChanged(UEnhancedInputUserSettings* Settings)
	{
		(void)Settings;
		++SettingsChanges;
	}

	UFUNCTION()
	void OnMappingContextAdded(const UInputMappingContext* MappingContext)
	{
		AddedContexts.Add(MappingContext);
	}

	int32 Rebuilds = 0;
	int32 SettingsChanges = 0;
	TArray<const UInputMappingContext*> AddedContexts;
};

// Records the action events it is bound to: "<action> <event> <value> @<frame>".
UCLASS()
class UTestActionRecorder : public UObject
{
	GENERATED_BODY()

public:
	void OnAction(const FInputActionInstance& Instance);

	TArray<FString> Events;
};
