#pragma once

#include "Containers/Map.h"
#include "Containers/UnrealString.h"

#include <atomic>
#include <mutex>

class FName;

// Declared for the engine in SystemSettings.h; Core applies configuration sections through it.
void OnSetCVarFromIniEntry(const TCHAR* IniFile, const TCHAR* Key, const TCHAR* Value, uint32 SetBy, bool bAllowCheating, bool bNoLogging, FName Tag);

namespace UE::Core::Private
{
	// Core's settable state; every field has its start value here, and reset restores it.
	struct FCoreState
	{
		std::mutex Mutex;
		std::atomic<double> Clock{0.0};
		FString RootDir;
		// The project file the game runs; empty: Root/Project/TavroSettingsDemo.uproject.
		FString ProjectFile;
		// The project's saved folder when redirected; empty: <project>/Saved/.
		FString ProjectSavedDir;
		FString BaseDir;
		FString UserDir;
		FString TempDir;
		TMap<FString, FString> Environment;
		FString PrimaryGPUBrand = TEXT("Stand-in GPU");
		FString PlatformName = TEXT("Windows");
		FString ProjectName = TEXT("TavroSettingsDemo");
		FString Clipboard;
		// Addresses handed to FPlatformProcess::LaunchURL, in order.
		TArray<FString> LaunchedURLs;
		bool bHandheldDevice = false;
		bool bRunningCommandlet = false;
		std::atomic<bool> bEngineExitRequested{false};
		bool bStartupModuleLoadingComplete = true;
		bool bUnattended = false;
		double AppCurrentTime = 0.0;
		double AppLastTime = 0.0;
		double AppDeltaTime = 1.0 / 30.0;
		double AppGameTime = 0.0;
		float VolumeMultiplier = 1.0f;
		float UnfocusedVolumeMultiplier = 0.0f;
	};

	FCoreState& GetCoreState();
	void ClearGameThreadTasks();
	void ResetConsoleVariables();
}
