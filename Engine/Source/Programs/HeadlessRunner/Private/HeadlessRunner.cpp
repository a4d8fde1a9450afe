// HeadlessRunner: runs a game on the engine stand-in without a window. It starts the engine on
// the project's folder (its Config and Saved folders are the project's own), loads the project's
// modules and those of the enabled plugins phase by phase as far as they are linked in, creates the
// game instance, the first local player and the start world (the project's game default map),
// ticks frames on the virtual clock (a number of them, or until the game asks to exit) and shuts
// down in the engine's order; before shutting down it prints each console variable asked for with
// its value and the priority that set it. The usage text below lists the options and exit codes.

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameMapsSettings.h"
#include "HAL/IConsoleManager.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/CommandLine.h"
#include "Misc/CoreDelegates.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDevice.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Modules/ModuleManager.h"
#include "PluginDescriptor.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/FrameStandIn.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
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
		// A run stopped by signal N exits with 128 + N, as shells report a process a signal ended.
		ExitSignalBase = 128,
	};

	constexpr const char* UsageText =
		"Usage: HeadlessRunner [--project=<file.uproject>] [--frames=<N>] [--delta=<seconds>] [--print-cvar=<name>...]\n"
		"                      [engine arguments...]\n"
		"\n"
		"Runs the game on the engine stand-in without a window: starts the engine on the project,\n"
		"ticks frames on the virtual clock and shuts down in the engine's order.\n"
		"\n"
		"  --project=<file>     the project file (default: " TAVRO_DEFAULT_PROJECT ")\n"
		"  --frames=<N>         run N frames, 0 or more; without it the run lasts until the game asks to exit\n"
		"  --delta=<seconds>    seconds per frame, above 0 and at most 1 (default: 1/60)\n"
		"  --print-cvar=<name>  before shutting down, print the console variable's value and the\n"
		"                       priority that set it; may be given more than once\n"
		"  --help               print this text and exit\n"
		"An option's value may also follow as the next argument (--frames 10). Every other argument\n"
		"goes to the engine's command line. Ctrl-C (SIGINT) or SIGTERM stops the run cleanly.\n"
		"\n"
		"Exit codes:\n"
		"  0    the run ended: its frames ran or the game asked to exit\n"
		"  1    bad arguments\n"
		"  2    no project file, or one that cannot be read\n"
		"  3    the game did not start\n"
		"  130  stopped by SIGINT (Ctrl-C)\n"
		"  143  stopped by SIGTERM\n";

	// The signal that asked the run to stop, 0 while none has.
	volatile std::sig_atomic_t StopSignal = 0;

	void OnStopSignal(int Signal)
	{
		StopSignal = Signal;
	}

	// The first SIGINT or SIGTERM stops the run after the frame in progress; a second one ends the
	// process at once, for a run that no longer ticks.
	void CatchStopSignals()
	{
		struct sigaction Action = {};
		Action.sa_handler = OnStopSignal;
		Action.sa_flags = SA_RESETHAND;
		sigemptyset(&Action.sa_mask);
		sigaction(SIGINT, &Action, nullptr);
		sigaction(SIGTERM, &Action, nullptr);
	}

	const char* SignalName(int Signal)
	{
		return Signal == SIGINT ? "SIGINT" : Signal == SIGTERM ? "SIGTERM" : "a signal";
	}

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

	// std::from_chars takes no spaces and no plus sign, and tells a number too large to hold.
	bool ParseCount(std::string_view Text, long long& Out, bool& bTooLarge)
	{
		const char* const End = Text.data() + Text.size();
		const std::from_chars_result Result = std::from_chars(Text.data(), End, Out);
		bTooLarge = Result.ec == std::errc::result_out_of_range && Result.ptr == End && !Text.starts_with('-');
		return !Text.empty() && Result.ec == std::errc() && Result.ptr == End && Out >= 0;
	}

	bool ParseSeconds(std::string_view Text, float& Out)
	{
		const char* const End = Text.data() + Text.size();
		const std::from_chars_result Result = std::from_chars(Text.data(), End, Out);
		return !Text.empty() && Result.ec == std::errc() && Result.ptr == End && Out > 0.0f && Out <= 1.0f;
	}

	enum class EParseResult
	{
		Run,
		Help,
		BadArguments,
	};

	EParseResult ParseOptions(int Argc, char** Argv, FOptions& Options)
	{
		for (int Index = 1; Index < Argc; ++Index)
		{
			const std::string_view Argument = Argv[Index];
			if (Argument == "--help")
			{
				return EParseResult::Help;
			}
			if (!Argument.starts_with("--"))
			{
				// Everything else is the engine's command line.
				Options.EngineArguments += (Options.EngineArguments.IsEmpty() ? TEXT("") : TEXT(" ")) + FString(UTF8_TO_TCHAR(Argv[Index]));
				continue;
			}
			const std::size_t Equals = Argument.find('=');
			const std::string Name(Argument.substr(0, Equals));
			if (Name != "--project" && Name != "--frames" && Name != "--delta" && Name != "--print-cvar")
			{
				std::fprintf(stderr, "HeadlessRunner: unknown option %s (--help lists the options)\n", Argv[Index]);
				return EParseResult::BadArguments;
			}
			std::string_view Value;
			if (Equals != std::string_view::npos)
			{
				Value = Argument.substr(Equals + 1);
			}
			else if (Index + 1 < Argc)
			{
				Value = Argv[++Index];
			}
			else
			{
				std::fprintf(stderr, "HeadlessRunner: %s needs a value (%s=<value> or %s <value>)\n", Name.c_str(), Name.c_str(), Name.c_str());
				return EParseResult::BadArguments;
			}
			const std::string ValueText(Value);
			if (Name == "--project")
			{
				Options.Project = std::filesystem::path(ValueText);
			}
			else if (Name == "--print-cvar")
			{
				Options.PrintedConsoleVariables.Add(FString(UTF8_TO_TCHAR(ValueText.c_str())));
			}
			else if (Name == "--frames")
			{
				bool bTooLarge = false;
				if (!ParseCount(Value, Options.Frames, bTooLarge))
				{
					if (bTooLarge)
					{
						std::fprintf(stderr, "HeadlessRunner: --frames %s is more frames than a run can count (at most %lld)\n", ValueText.c_str(), std::numeric_limits<long long>::max());
					}
					else
					{
						std::fprintf(stderr, "HeadlessRunner: --frames needs a whole number of frames, 0 or more: %s\n", ValueText.c_str());
					}
					return EParseResult::BadArguments;
				}
			}
			else if (!ParseSeconds(Value, Options.DeltaSeconds))
			{
				std::fprintf(stderr, "HeadlessRunner: --delta needs seconds per frame above 0 and at most 1: %s\n", ValueText.c_str());
				return EParseResult::BadArguments;
			}
		}
		return EParseResult::Run;
	}

	// A project file reads like a plugin descriptor as far as its modules go; the reader's message
	// calls what it read a plugin descriptor, which is not the file the user gave.
	std::string ProjectReadFailure(const FText& Failure)
	{
		constexpr std::string_view DescriptorPrefix = "Cannot read the plugin descriptor: ";
		std::string Text = TCHAR_TO_UTF8(*Failure.ToString());
		if (Text.starts_with(DescriptorPrefix))
		{
			Text.erase(0, DescriptorPrefix.size());
		}
		return Text;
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
	// Line by line even into a pipe, so that whoever watches the run sees each line as it happens.
	std::setvbuf(stdout, nullptr, _IOLBF, 0);
	CatchStopSignals();

	FOptions Options;
	switch (ParseOptions(Argc, Argv, Options))
	{
	case EParseResult::Help:
		std::fputs(UsageText, stdout);
		return ExitSuccess;
	case EParseResult::BadArguments:
		return ExitBadArguments;
	case EParseResult::Run:
		break;
	}
	std::error_code Error;
	const std::filesystem::path ProjectFile = std::filesystem::absolute(Options.Project, Error);
	if (Error || !std::filesystem::is_regular_file(ProjectFile, Error) || ProjectFile.extension() != ".uproject")
	{
		std::fprintf(stderr, "HeadlessRunner: no project file at %s\n", Options.Project.string().c_str());
		return ExitNoProject;
	}

	FString ProjectText;
	if (!FFileHelper::LoadFileToString(ProjectText, UTF8_TO_TCHAR(ProjectFile.string().c_str())))
	{
		std::fprintf(stderr, "HeadlessRunner: cannot open the project file %s\n", ProjectFile.string().c_str());
		return ExitNoProject;
	}
	FPluginDescriptor Project;
	FText ReadFailure;
	if (!Project.Read(ProjectText, ReadFailure))
	{
		std::fprintf(stderr, "HeadlessRunner: cannot read the project file %s: %s\n", ProjectFile.string().c_str(), ProjectReadFailure(ReadFailure).c_str());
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

	if (Options.Frames < 0)
	{
		UE_LOG(LogHeadlessRunner, Display, TEXT("No --frames given: running until the game asks to exit (Ctrl-C stops it)."));
	}
	long long Frame = 0;
	int StoppedBy = 0;
	while ((Options.Frames < 0 || Frame < Options.Frames) && !IsEngineExitRequested())
	{
		if (StopSignal != 0)
		{
			// The engine's own way out, so that the game's exit handling runs as on any request.
			StoppedBy = StopSignal;
			RequestEngineExit(UTF8_TO_TCHAR(SignalName(StoppedBy)));
			break;
		}
		StandIn::TickFrame(Options.DeltaSeconds, [](float DeltaSeconds) { StandIn::TickEngine(DeltaSeconds); });
		++Frame;
	}
	FString Ending = TEXT("the game did not ask to exit");
	if (StoppedBy != 0)
	{
		Ending = FString(TEXT("stopped by ")) + UTF8_TO_TCHAR(SignalName(StoppedBy));
	}
	else if (IsEngineExitRequested())
	{
		Ending = TEXT("the game asked to exit");
	}
	UE_LOG(LogHeadlessRunner, Display, TEXT("Ran %lld %s (%.3f s); %s."), Frame, Frame == 1 ? TEXT("frame") : TEXT("frames"), double(Frame) * Options.DeltaSeconds, *Ending);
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
	return StoppedBy != 0 ? ExitSignalBase + StoppedBy : ExitSuccess;
}
