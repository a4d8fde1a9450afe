// Mirrors the engine's Misc/App.h: FApp.
#pragma once

#include "Containers/UnrealString.h"
#include "GenericPlatform/GenericPlatformMisc.h"
#include "HAL/Platform.h"

// The application's identity and its frame clock. The test harness advances the clock one frame at
// a time; within a frame the current time does not move.
class FApp
{
public:
	static const TCHAR* GetProjectName();
	static void SetProjectName(const TCHAR* InProjectName);
	static FString GetName() { return GetProjectName(); }
	static EBuildConfiguration GetBuildConfiguration() { return EBuildConfiguration::Development; }
	static FString GetBranchName() { return TEXT("StandIn"); }
	static bool IsGame() { return true; }
	static bool CanEverRender() { return true; }
	static bool CanEverRenderAudio() { return true; }
	static bool IsUnattended();
	static bool IsBenchmarking() { return false; }
	static bool UseFixedTimeStep() { return false; }
	static bool HasProjectName() { return true; }

	static double GetCurrentTime();
	static void SetCurrentTime(double Seconds);
	static double GetLastTime();
	static void UpdateLastTime();
	static double GetDeltaTime();
	static void SetDeltaTime(double Seconds);
	static double GetIdleTime() { return 0.0; }
	static double GetGameTime();
	static void SetGameTime(double Seconds);
	static float GetVolumeMultiplier();
	static void SetVolumeMultiplier(float InVolumeMultiplier);
	static float GetUnfocusedVolumeMultiplier();
	static void SetUnfocusedVolumeMultiplier(float InVolumeMultiplier);
};
