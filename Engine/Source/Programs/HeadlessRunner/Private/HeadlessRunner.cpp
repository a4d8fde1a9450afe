// HeadlessRunner [--project=<file.uproject>] [--frames=<N>] [--delta=<seconds>] [--print-cvar=<name>...]
//                [engine arguments...]
//
// Starts the engine stand-in on the project's folder (its Config and Saved folders are the
// project's own), loads the project's modules and those of the enabled plugins phase by phase as
// far as they are linked in, creates the game instance, the first local player and the start world (the project's
// game default map), ticks frames on the virtual clock (N of them, or until the game asks to exit)
// and shuts down in the engine's order; before shutting down it prints each console variable asked
// for with its value and the priority that set it. Exit codes: 0 success, 1 bad arguments, 2 no project,
// 3 the game did not start.

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameMapsSettings.h"
#include "HAL/IConsoleManager.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/CommandLine.h"
#include "Misc/CoreDelegates.h"
#include "Misc/OutputDevice.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Modules/ModuleManager.h"
#include "PluginDescriptor.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/FrameStandIn.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace
{
	enum EExitCode : int
	{
		ExitSuccess = 0,
		ExitBadArguments = 1,
		ExitNoProject = 2,
		ExitStartFailed = 3,
	};

	DEFINE_LOG_CATEGORY_STATIC(LogHeadlessRunner, Log, All);

	class FConsoleOutput final : public FOutputDevice
	{
	public:
		void Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			const ELogVerbosity::Type Level = ELogVerbosity::Type(Verbosity & ELogVerbosity::VerbosityMask);
			std::fprintf(Level <= ELogVerbosity::Warning ? stderr : stdout, "%s: %s: %s\n", TCHAR_TO_UTF8(*Category.ToString()), TCHAR_TO_UTF8(ToString(Level)), TCHAR_TO_UTF8(Text));
		}
		bool CanBeUsedOnAnyThread() const override { return true; }
	};

	struct FOptions
	{
		std::filesystem::path Project = TAVRO_DEFAULT_PROJECT;
		// Negative: until the game asks to exit.
		long long Frames = -1;
		float DeltaSeconds = 1.0f / 60.0f;
		TArray<FString> PrintedConsoleVariables;
		FString EngineArguments;
	};

	bool ParseCount(std::string_view Text, long long& Out)
	{
		char* End = nullptr;
		const std::string Copy(Text);
		Out = std::strtoll(Copy.c_str(), &End, 10);
		return !Copy.empty() && End && *End == '\0' && Out >= 0;
	}

	bool ParseSeconds(std::string_view Text, float& Out)
	{
		char* End = nullptr;
		const std::string Copy(Text);
		Out = std::strtof(Copy.c_str(), &End);
		return !Copy.empty() && End && *End == '\0' && Out > 0.0f && Out <= 1.0f;
	}

	bool ParseOptions(int Argc, char** Argv, FOptions& Options)
	{
		for (int Index = 1; Index < Argc; ++Index)
		{
			const std::string_view Argument = Argv[Index];
			const auto Value = [&Argument](std::string_view Prefix) { return Argument.substr(Prefix.size()); };
			if (Argument.starts_with("--project="))
			{
				Options.Project = std::filesystem::path(std::string(Value("--project=")));
			}
			else if (Argument.starts_with("--frames="))
			{
				if (!ParseCount(Value("--frames="), Options.Frames))
				{
					std::fprintf(stderr, "HeadlessRunner: --frames needs a whole number of frames, 0 or more: %s\n", Argv[Index]);
					return false;
				}
			}
			else if (Argument.starts_with("--delta="))
			{
				if (!ParseSeconds(Value("--delta="), Options.DeltaSeconds))
				{
					std::fprintf(stderr, "HeadlessRunner: --delta needs seconds per frame above 0 and at most 1: %s\n", Argv[Index]);
					return false;
				}
			}
			else if (Argument.starts_with("--print-cvar="))
			{
				Options.PrintedConsoleVariables.Add(FString(UTF8_TO_TCHAR(std::string(Value("--print-cvar=")).c_str())));
			}
			else if (Argument.starts_with("--"))
			{
				std::fprintf(stderr, "HeadlessRunner: unknown option %s\n", Argv[Index]);
				return false;
			}
			else
			{
				// Everything else is the engine's command line (-NoTavroLaunchPlan, -ZQScreenProfile=...).
				Options.EngineArguments += (Options.EngineArguments.IsEmpty() ? TEXT("") : TEXT(" ")) + FString(UTF8_TO_TCHAR(Argv[Index]));
			}
		}
		return true;
	}

	// A root for the engine whose Project folder is the project's own folder.
	struct FEngineRoot
	{
		std::filesystem::path Root;

		bool Make(const std::filesystem::path& ProjectFolder)
		{
			std::string Pattern = (std::filesystem::temp_directory_path() / "tavro-runner-XXXXXX").string();
			if (!mkdtemp(Pattern.data()))
			{
				return false;
			}
			Root = Pattern;
			std::error_code Error;
			std::filesystem::create_directory_symlink(ProjectFolder, Root / "Project", Error);
			return !Error;
		}

		~FEngineRoot()
		{
			if (!Root.empty())
			{
				std::error_code Error;
				// The link goes first, so that nothing of the project is ever removed.
				std::filesystem::remove(Root / "Project", Error);
				std::filesystem::remove_all(Root, Error);
			}
		}
	};

	void LoadModules(const TArray<FModuleDescriptor>& Descriptors, ELoadingPhase::Type Phase, const FString& Owner)
	{
		FModuleManager& Modules = FModuleManager::Get();
		for (const FModuleDescriptor& Module : Descriptors)
		{
			if (Module.LoadingPhase != Phase)
			{
				continue;
			}
			if (!Modules.ModuleExists(*Module.Name.ToString()))
			{
				UE_LOG(LogHeadlessRunner, Log, TEXT("Module %s of %s is not linked into this runner; skipped."), *Module.Name.ToString(), *Owner);
				continue;
			}
			if (!Modules.LoadModule(Module.Name))
			{
				UE_LOG(LogHeadlessRunner, Warning, TEXT("Module %s of %s did not load."), *Module.Name.ToString(), *Owner);
			}
		}
	}

	// The project's modules of the phase, then those of the enabled plugins, as the engine loads them.
	void LoadModulesOfPhase(const FPluginDescriptor& Project, ELoadingPhase::Type Phase)
	{
		LoadModules(Project.Modules, Phase, TEXT("the project"));
		for (const TSharedRef<IPlugin>& Plugin : IPluginManager::Get().GetEnabledPlugins())
		{
			LoadModules(Plugin->GetDescriptor().Modules, Phase, FString(TEXT("plugin ")) + Plugin->GetName());
		}
		IPluginManager::Get().LoadModulesForEnabledPlugins(Phase);
	}
}

int main(int Argc, char** Argv)
{
	FOptions Options;
	if (!ParseOptions(Argc, Argv, Options))
	{
		return ExitBadArguments;
	}
	std::error_code Error;
	const std::filesystem::path ProjectFile = std::filesystem::absolute(Options.Project, Error);
	if (Error || !std::filesystem::is_regular_file(ProjectFile, Error) || ProjectFile.extension() != ".uproject")
	{
		std::fprintf(stderr, "HeadlessRunner: no project file at %s\n", Options.Project.string().c_str());
		return ExitNoProject;
	}

	// A project file reads like a plugin descriptor as far as its modules go.
	FPluginDescriptor Project;
	FText ReadFailure;
	if (!Project.Load(FString(UTF8_TO_TCHAR(ProjectFile.string().c_str())), ReadFailure))
	{
		std::fprintf(stderr, "HeadlessRunner: cannot read the project: %s\n", TCHAR_TO_UTF8(*ReadFailure.ToString()));
		return ExitNoProject;
	}

	FEngineRoot EngineRoot;
	if (!EngineRoot.Make(ProjectFile.parent_path()))
	{
		std::fprintf(stderr, "HeadlessRunner: cannot prepare the engine's folders for %s\n", ProjectFile.string().c_str());
		return ExitStartFailed;
	}
	FConsoleOutput Console;
	GLog->AddOutputDevice(&Console);
	StandIn::SetRootDirectory(FString(UTF8_TO_TCHAR(EngineRoot.Root.string().c_str())));
	StandIn::ResetWorld();
	StandIn::SetGameThreadToCurrent();
	FCommandLine::Set(*Options.EngineArguments);
	UE_LOG(LogHeadlessRunner, Display, TEXT("Starting %s"), UTF8_TO_TCHAR(ProjectFile.string().c_str()));

	// The engine's start: modules by loading phase, the engine and the game, the modules that wait
	// for the engine, then play begins.
	StandIn::SetIsRunning(false);
	StandIn::SetEngineStartupModuleLoadingComplete(false);
	for (int32 Phase = ELoadingPhase::EarliestPossible; Phase <= ELoadingPhase::PostDefault; ++Phase)
	{
		LoadModulesOfPhase(Project, ELoadingPhase::Type(Phase));
	}
	StandIn::FGameStartOptions GameOptions;
	GameOptions.NumLocalPlayers = 1;
	GameOptions.bBeginPlay = false;
	GameOptions.MapName = UGameMapsSettings::GetGameDefaultMap();
	UGameInstance* GameInstance = StandIn::StartGame(GameOptions);
	UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
	if (!World)
	{
		UE_LOG(LogHeadlessRunner, Error, TEXT("The game did not start."));
		StandIn::StopEngine();
		GLog->RemoveOutputDevice(&Console);
		StandIn::ResetWorld();
		return ExitStartFailed;
	}
	UE_LOG(LogHeadlessRunner, Display, TEXT("Game started in %s with %d local player(s)."), *World->GetOutermost()->GetName(), GameInstance->GetNumLocalPlayers());
	LoadModulesOfPhase(Project, ELoadingPhase::PostEngineInit);
	StandIn::SetEngineStartupModuleLoadingComplete(true);
	FCoreDelegates::OnAllModuleLoadingPhasesComplete.Broadcast();
	StandIn::SetIsRunning(true);
	World->BeginPlay();

	long long Frame = 0;
	while ((Options.Frames < 0 || Frame < Options.Frames) && !IsEngineExitRequested())
	{
		StandIn::TickFrame(Options.DeltaSeconds, [](float DeltaSeconds) { StandIn::TickEngine(DeltaSeconds); });
		++Frame;
	}
	UE_LOG(LogHeadlessRunner, Display, TEXT("Ran %lld frames (%.3f s); the game %s to exit."), Frame, double(Frame) * Options.DeltaSeconds,
		IsEngineExitRequested() ? TEXT("asked") : TEXT("did not ask"));
	for (const FString& Name : Options.PrintedConsoleVariables)
	{
		if (const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(*Name))
		{
			UE_LOG(LogHeadlessRunner, Display, TEXT("Console variable %s = \"%s\" (set by %s)"), *Name, *Variable->GetString(),
				GetConsoleVariableSetByName(EConsoleVariableFlags(uint32(Variable->GetFlags()) & ECVF_SetByMask)));
		}
		else
		{
			UE_LOG(LogHeadlessRunner, Display, TEXT("Console variable %s is not registered"), *Name);
		}
	}

	StandIn::SetIsRunning(false);
	StandIn::StopEngine();
	FModuleManager::Get().UnloadModulesAtShutdown();
	FCoreDelegates::OnExit.Broadcast();
	GLog->RemoveOutputDevice(&Console);
	// Frees every object and piece of stand-in state, so the run ends with nothing left over.
	StandIn::ResetWorld();
	return ExitSuccess;
}
