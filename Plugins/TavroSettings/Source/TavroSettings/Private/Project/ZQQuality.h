// The names of quality levels, as the rendering facts and the first-launch quality give them.
#pragma once

#include "CoreMinimal.h"

class UTavroSettingsProjectSettings;

namespace ZQQuality
{
	// "low", "medium", "high", "epic", then "level<n>"; the top level of Count is "cinematic".
	FString LevelName(int32 Level, int32 Count);
	// The project's first-launch quality for this machine: a level name, "auto", or empty to leave
	// the engine's own choice.
	FString FirstLaunchLevelName(const UTavroSettingsProjectSettings* Settings, bool bHandheld);
}
