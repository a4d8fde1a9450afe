// The project's Enhanced Input settings.
#include "EnhancedInputDeveloperSettings.h"

#include "UserSettings/EnhancedInputUserSettings.h"

// Starts both class settings at the engine's own classes, so that user settings and a key profile
// can be created without configuration.
UEnhancedInputDeveloperSettings::UEnhancedInputDeveloperSettings(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	UserSettingsClass = UEnhancedInputUserSettings::StaticClass();
	DefaultPlayerMappableKeyProfileClass = UEnhancedPlayerMappableKeyProfile::StaticClass();
}
