#include "StandIn/CoreStandIn.h"

#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "CoreState.h"
#include "Features/IModularFeatures.h"
#include "Internationalization/TextState.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/CoreDelegates.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "StandIn/LogCategoryRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace UE::Core::Private
{
	namespace
	{
		struct FWorldReset
		{
			FString Name;
			int32 Order = 0;
			TFunction<void()> Reset;
		};

		struct FWorldResets
		{
			std::mutex Mutex;
			std::vector<FWorldReset> Resets;
		};

		FWorldResets& GetWorldResets()
		{
			static FWorldResets Resets;
			return Resets;
		}

		FConfigCacheIni& GetConfigCache()
		{
			static FConfigCacheIni Cache;
			return Cache;
		}

		void UpdateConfigFileNames()
		{
			const FString SavedConfig = FPaths::GeneratedConfigDir() / TEXT("Windows/");
			GEngineIni = SavedConfig + TEXT("Engine.ini");
			GGameIni = SavedConfig + TEXT("Game.ini");
			GGameUserSettingsIni = SavedConfig + TEXT("GameUserSettings.ini");
			GInputIni = SavedConfig + TEXT("Input.ini");
			GScalabilityIni = SavedConfig + TEXT("Scalability.ini");
			GHardwareIni = SavedConfig + TEXT("Hardware.ini");
		}

		void ResetCoreState()
		{
			FCoreState& State = GetCoreState();
			{
				std::lock_guard<std::mutex> Lock(State.Mutex);
				State.Environment.Empty();
				State.Clipboard.Empty();
				State.LaunchedURLs.Empty();
			}
			State.Clock = 0.0;
			State.PrimaryGPUBrand = TEXT("Stand-in GPU");
			State.PlatformName = TEXT("Windows");
			State.ProjectName = TEXT("TavroSettingsDemo");
			State.bHandheldDevice = false;
			State.bRunningCommandlet = false;
			State.bEngineExitRequested = false;
			State.bStartupModuleLoadingComplete = true;
			State.bUnattended = false;
			State.ProjectSavedDir.Empty();
			State.AppCurrentTime = 0.0;
			State.AppLastTime = 0.0;
			State.AppDeltaTime = 1.0 / 30.0;
			State.AppGameTime = 0.0;
			State.VolumeMultiplier = 1.0f;
			State.UnfocusedVolumeMultiplier = 0.0f;
			GIsRunning = true;
			GIsRequestingExit = false;
			GFrameCounter = 0;
		}
	}
}

void StandIn::SetRootDirectory(const FString& RootDirectory)
{
	using namespace UE::Core::Private;
	FString Root = RootDirectory;
	FPaths::NormalizeFilename(Root);
	if (!Root.EndsWith(TEXT("/")))
	{
		Root += TEXT("/");
	}
	FCoreState& State = GetCoreState();
	State.RootDir = Root;
	State.ProjectFile.Empty();
	State.BaseDir = Root + TEXT("Binaries/Win64/");
	State.UserDir = Root + TEXT("User/");
	State.TempDir = Root + TEXT("Temp/");
	UpdateConfigFileNames();
	UE::Core::Private::ResetConfigCache(GetConfigCache());
}

void StandIn::SetProjectFile(const FString& ProjectFile)
{
	using namespace UE::Core::Private;
	FString File = ProjectFile;
	FPaths::NormalizeFilename(File);
	GetCoreState().ProjectFile = File;
	UpdateConfigFileNames();
	UE::Core::Private::ResetConfigCache(GetConfigCache());
}

void StandIn::SetProjectSavedDirectory(const FString& Folder)
{
	using namespace UE::Core::Private;
	FString Normalized = Folder;
	FPaths::NormalizeDirectoryName(Normalized);
	GetCoreState().ProjectSavedDir = Normalized.IsEmpty() ? FString() : Normalized + TEXT("/");
	UpdateConfigFileNames();
	UE::Core::Private::ResetConfigCache(GetConfigCache());
}

const FString& StandIn::GetRootDirectory()
{
	return UE::Core::Private::GetCoreState().RootDir;
}

void StandIn::RegisterWorldReset(const TCHAR* Name, int32 Order, TFunction<void()> Reset)
{
	using namespace UE::Core::Private;
	FWorldResets& Resets = GetWorldResets();
	std::lock_guard<std::mutex> Lock(Resets.Mutex);
	Resets.Resets.push_back({Name, Order, MoveTemp(Reset)});
	std::stable_sort(Resets.Resets.begin(), Resets.Resets.end(), [](const FWorldReset& A, const FWorldReset& B) { return A.Order < B.Order; });
}

void StandIn::ResetWorld()
{
	using namespace UE::Core::Private;
	// Modules shut down first, while everything they bound to still exists.
	FModuleManager::Get().UnloadModulesAtShutdown();

	FTSTicker::GetCoreTicker().Reset();
	ClearGameThreadTasks();
	SetGameThreadToCurrent();
	ResetCoreState();
	FCommandLine::Set(TEXT(""));
	ResetConsoleVariables();
	GConfig = &GetConfigCache();
	ResetConfigCache(*GConfig);
	UpdateConfigFileNames();
	UE::Logging::Private::ResetLogCategories();
	ResetInternationalization();
	FCoreDelegates::ResetAll();
	IModularFeatures::Get().Reset();
	FMath::RandInit(0);
	FMath::SRandInit(0);

	std::vector<FWorldReset> Resets;
	{
		FWorldResets& All = GetWorldResets();
		std::lock_guard<std::mutex> Lock(All.Mutex);
		Resets = All.Resets;
	}
	for (const FWorldReset& Reset : Resets)
	{
		Reset.Reset();
	}
}
