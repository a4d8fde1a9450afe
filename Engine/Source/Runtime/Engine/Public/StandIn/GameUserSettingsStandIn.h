// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// The engine's game user settings and display state, for tests. Reset with the world.

#include "CoreMinimal.h"

class UGameUserSettings;

namespace StandIn
{
	// How often each operation of one game user settings object ran, its inner calls included
	// (ApplySettings also counts an ApplyResolutionSettings, an ApplyNonResolutionSettings and a
	// SaveSettings).
	struct FGameUserSettingsCalls
	{
		int32 ApplySettings = 0;
		int32 ApplyResolutionSettings = 0;
		int32 ApplyNonResolutionSettings = 0;
		int32 LoadSettings = 0;
		int32 SaveSettings = 0;
		int32 ConfirmVideoMode = 0;
		int32 RevertVideoMode = 0;
		int32 RunHardwareBenchmark = 0;
		int32 ApplyHardwareBenchmarkResults = 0;
		// The arguments of the last RunHardwareBenchmark.
		int32 BenchmarkWorkScale = 0;
		float BenchmarkCPUMultiplier = 0.0f;
		float BenchmarkGPUMultiplier = 0.0f;
	};

	FGameUserSettingsCalls GetGameUserSettingsCalls(const UGameUserSettings* Settings);
	void ClearGameUserSettingsCalls(const UGameUserSettings* Settings);

	// Without game user settings UEngine::GetGameUserSettings answers null (default: available).
	void SetGameUserSettingsAvailable(bool bAvailable);

	// The platform can change the render resolution on the fly (default: yes).
	void SetDynamicResolutionSupported(bool bSupported);
	// Dynamic resolution forced on for debugging, whatever the settings say (default: no).
	void SetDynamicResolutionForcedForDebug(bool bForced);

	// The index of the monitor that holds the game's window after the last ApplyResolutionSettings
	// (the monitor under the window's position, else the primary one, else the first); INDEX_NONE
	// before.
	int32 GetWindowMonitorIndex();
}
