// Test-facing state of the stand-in's Enhanced Input. Engine-side code never includes this header.
#pragma once

#include "CoreMinimal.h"

class UEnhancedInputUserSettings;

namespace StandIn
{
	// How often the settings were applied, saved and saved asynchronously; the stand-in writes nothing.
	ENHANCEDINPUT_API int32 GetApplySettingsCount(const UEnhancedInputUserSettings* Settings);
	ENHANCEDINPUT_API int32 GetSaveSettingsCount(const UEnhancedInputUserSettings* Settings);
	ENHANCEDINPUT_API int32 GetAsyncSaveSettingsCount(const UEnhancedInputUserSettings* Settings);
}
