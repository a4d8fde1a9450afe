// Mirrors the engine's Plugins/EnhancedInput/Source/EnhancedInput/Public/EnhancedInputDeveloperSettings.h: the project's Enhanced Input settings.
#pragma once

#include "CoreMinimal.h"
#include "Engine/DeveloperSettingsBackedByCVars.h"
#include "UObject/SoftObjectPtr.h"
#include "EnhancedInputDeveloperSettings.generated.h"

class UEnhancedInputUserSettings;
class UEnhancedPlayerMappableKeyProfile;
class UInputMappingContext;

// A mapping context every player gets when its controller is made.
USTRUCT()
struct ENHANCEDINPUT_API FDefaultContextSetting
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Config, Category = "Input")
	TSoftObjectPtr<UInputMappingContext> InputMappingContext = nullptr;

	UPROPERTY(EditAnywhere, Config, Category = "Input")
	int32 Priority = 0;

	UPROPERTY(EditAnywhere, Config, Category = "Input")
	bool bAddImmediately = true;

	UPROPERTY(EditAnywhere, Config, Category = "Input")
	bool bRegisterWithUserSettings = false;
};

// Section "/Script/EnhancedInput.EnhancedInputDeveloperSettings" of the input configuration.
UCLASS(config = Input, defaultconfig, meta = (DisplayName = "Enhanced Input"))
class ENHANCEDINPUT_API UEnhancedInputDeveloperSettings : public UDeveloperSettingsBackedByCVars
{
	GENERATED_BODY()

public:
	UEnhancedInputDeveloperSettings(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(config, EditAnywhere, Category = "Enhanced Input")
	TArray<FDefaultContextSetting> DefaultMappingContexts;

	// The class of each player's user settings object.
	UPROPERTY(config, EditAnywhere, NoClear, Category = "Enhanced Input|User Settings")
	TSoftClassPtr<UEnhancedInputUserSettings> UserSettingsClass;

	// The class of the profile user settings start with.
	UPROPERTY(config, EditAnywhere, NoClear, Category = "Enhanced Input|User Settings")
	TSoftClassPtr<UEnhancedPlayerMappableKeyProfile> DefaultPlayerMappableKeyProfileClass;

	// Whether each local player gets a user settings object.
	UPROPERTY(config, EditAnywhere, Category = "Enhanced Input|User Settings")
	bool bEnableUserSettings = false;
};
