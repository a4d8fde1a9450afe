// HeadlessRunner: runs a game on the engine stand-in without a window. It starts the engine on
// the project's folder (its Config and Saved folders are the project's own), loads the project's
// modules and those of the enabled plugins phase by phase as far as they are linked in, creates the
// game instance, the first local player and the start world (the project's game default map),
// ticks frames on the virtual clock (a number of them, or until the game asks to exit) and shuts
// down in the engine's order; before shutting down it prints each console variable asked for with
// its value and the priority that set it. Text is measured and drawn by the real fonts. It can
// write frames as PNG files drawn by the software renderer, and show them in a window (SDL2). The
// usage text below lists the options and exit codes.

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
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
#include "RunnerWalk.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/FrameStandIn.h"
#include "StandIn/SlateFontStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/SlateStandIn.h"
#include "StandIn/TextureStandIn.h"
#include "Widgets/SWindow.h"

#if TAVRO_WITH_SDL
#include <SDL.h>
#endif

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
		ExitNoDisplay = 4,
		ExitScreenshotFailed = 5,
		ExitWalkFailed = 6,
		// A run stopped by signal N exits with 128 + N, as shells report a process a signal ended.
		ExitSignalBase = 128,
	};

	constexpr const char* UsageText =
		"Usage: HeadlessRunner [--project=<file.uproject>] [--frames=<N>] [--delta=<seconds>] [--print-cvar=<name>...]\n"
		"                      [--screenshot=<frame>:<file.png>...] [--background=<file.png>] [--window]\n"
		"                      [--walk=<file>] [--walk-output=<folder>] [--no-walk] [--saved-dir=<folder>]\n"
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
		"  --screenshot=<frame>:<file.png>\n"
		"                       after that frame (frames count from 0), write the game window as a PNG\n"
		"                       drawn by the software renderer; may be given more than once\n"
		"  --background=<file.png>\n"
		"                       frames start from this image instead of black (the 3D view is not drawn)\n"
		"  --window             show the frames in a window of the viewport's size (needs SDL2 and a\n"
		"                       display); its keys and mouse reach Slate, closing it ends the run, and\n"
		"                       screenshots are read back from it\n"
		"  --walk=<file>        play the walk of the file (one step a line) against the game, then end the\n"
		"                       run: press|release|tap <key> [player N]; wait <seconds>s | wait <N> frames;\n"
		"                       expect screen <kind> | no screen | text <words> | no text <words> |\n"
		"                       capture on|off | saved <file> <words> [player N]; picture <name>\n"
		"                       (the whole viewport as NN-<name>.png); lines starting with # are comments\n"
		"  --walk-output=<folder>\n"
		"                       where the walk's pictures and walkthrough.log go, emptied first\n"
		"                       (default: Saved/Walkthrough beside the project file)\n"
		"  --no-walk            run without a walk, even when --walk was given\n"
		"  --saved-dir=<folder> the project's saved folder (settings documents, configuration) is this one\n"
		"  --help               print this text and exit\n"
		"An option's value may also follow as the next argument (--frames 10). Every other argument\n"
		"goes to the engine's command line. Ctrl-C (SIGINT) or SIGTERM stops the run cleanly.\n"
		"\n"
		"Exit codes:\n"
		"  0    the run ended: its frames ran, its walk ended without a problem or the game asked to exit\n"
		"  1    bad arguments\n"
		"  2    no project file, or one that cannot be read\n"
		"  3    the game did not start\n"
		"  4    --window without a display\n"
		"  5    a screenshot could not be written\n"
		"  6    the walk found a problem (an expectation that did not hold, a warning or error logged)\n"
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
			if (Walk && Level <= ELogVerbosity::Warning)
			{
				Walk->NoteLogLine(FString::Printf(TEXT("%s: %s: %s"), *Category.ToString(), ToString(Level), Text));
			}
		}
		bool CanBeUsedOnAnyThread() const override { return true; }

		// While a walk runs, the warnings and errors of the game are its problems.
		FRunnerWalk* Walk = nullptr;
	};

	struct FOptions
	{
		std::filesystem::path Project = TAVRO_DEFAULT_PROJECT;
		// Negative: until the game asks to exit.
		long long Frames = -1;
		float DeltaSeconds = 1.0f / 60.0f;
		TArray<FString> PrintedConsoleVariables;
		FString EngineArguments;
		// Frames to write as PNG files, in the order given.
		std::vector<std::pair<long long, std::string>> Screenshots;
		std::string Background;
		bool bWindow = false;
		std::string Walk;
		std::string WalkOutput;
		std::string SavedDir;
		bool bNoWalk = false;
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
			if (Argument == "--no-walk")
			{
				Options.bNoWalk = true;
				continue;
			}
			if (Argument == "--window")
			{
#if TAVRO_WITH_SDL
				Options.bWindow = true;
				continue;
#else
				std::fprintf(stderr, "HeadlessRunner: --window needs a runner built with SDL2; this one was built without it\n");
				return EParseResult::BadArguments;
#endif
			}
			if (!Argument.starts_with("--"))
			{
				// Everything else is the engine's command line.
				Options.EngineArguments += (Options.EngineArguments.IsEmpty() ? TEXT("") : TEXT(" ")) + FString(UTF8_TO_TCHAR(Argv[Index]));
				continue;
			}
			const std::size_t Equals = Argument.find('=');
			const std::string Name(Argument.substr(0, Equals));
			if (Name != "--project" && Name != "--frames" && Name != "--delta" && Name != "--print-cvar" && Name != "--screenshot" && Name != "--background"
				&& Name != "--walk" && Name != "--walk-output" && Name != "--saved-dir")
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
			else if (Name == "--screenshot")
			{
				const std::size_t Colon = ValueText.find(':');
				long long ShotFrame = 0;
				bool bTooLarge = false;
				if (Colon == std::string::npos || Colon + 1 == ValueText.size() || !ParseCount(Value.substr(0, Colon), ShotFrame, bTooLarge))
				{
					std::fprintf(stderr, "HeadlessRunner: --screenshot needs <frame>:<file.png>, the frame a whole number from 0: %s\n", ValueText.c_str());
					return EParseResult::BadArguments;
				}
				Options.Screenshots.emplace_back(ShotFrame, ValueText.substr(Colon + 1));
			}
			else if (Name == "--background")
			{
				Options.Background = ValueText;
			}
			else if (Name == "--walk")
			{
				Options.Walk = ValueText;
			}
			else if (Name == "--walk-output")
			{
				Options.WalkOutput = ValueText;
			}
			else if (Name == "--saved-dir")
			{
				Options.SavedDir = ValueText;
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
		for (const auto& [ShotFrame, File] : Options.Screenshots)
		{
			if (Options.Frames >= 0 && ShotFrame >= Options.Frames)
			{
				std::fprintf(stderr, "HeadlessRunner: --screenshot of frame %lld is past the run's last frame (--frames %lld counts from 0)\n", ShotFrame, Options.Frames);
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

	// A root for the engine: its content links to the build tree's fonts. The project stays in its
	// own folder, so that every message names the project's files where the user keeps them.
	struct FEngineRoot
	{
		std::filesystem::path Root;

		bool Make()
		{
			std::string Pattern = (std::filesystem::temp_directory_path() / "tavro-runner-XXXXXX").string();
			if (!mkdtemp(Pattern.data()))
			{
				return false;
			}
			Root = Pattern;
			// The engine's fonts from the build tree, as an installed engine has them in its content.
			std::error_code Error;
			std::filesystem::create_directories(Root / "Engine/Content/Slate", Error);
			std::filesystem::create_directory_symlink(TAVRO_ENGINE_FONT_DIR, Root / FontsLink, Error);
			return !Error;
		}

		static constexpr const char* FontsLink = "Engine/Content/Slate/Fonts";

		~FEngineRoot()
		{
			if (!Root.empty())
			{
				std::error_code Error;
				// The link goes first, so that nothing of the build tree is ever removed.
				std::filesystem::remove(Root / FontsLink, Error);
				std::filesystem::remove_all(Root, Error);
			}
		}
	};

	// The game window's frames as images: drawn by the software renderer after each frame that is
	// shown or asked for, shown in an SDL window with --window, written as PNG files.
	class FFrameOutput
	{
	public:
		explicit FFrameOutput(const FOptions& InOptions) : Options(InOptions)
		{
			RenderOptions.BackgroundPng = FString(UTF8_TO_TCHAR(Options.Background.c_str()));
		}
		~FFrameOutput()
		{
#if TAVRO_WITH_SDL
			if (Texture)
			{
				SDL_DestroyTexture(Texture);
			}
			if (Renderer)
			{
				SDL_DestroyRenderer(Renderer);
			}
			if (Window)
			{
				SDL_DestroyWindow(Window);
			}
			if (Options.bWindow)
			{
				SDL_Quit();
			}
#endif
		}
		FFrameOutput(const FFrameOutput&) = delete;
		FFrameOutput& operator=(const FFrameOutput&) = delete;

		// The last frame the window showed, as read back from it; null without a window or before its first frame.
		const StandIn::FRenderedImage* GetShownFrame() const { return Options.bWindow && Image.Width > 0 ? &Image : nullptr; }

		// False (with the reason printed) when a screenshot was not written.
		bool AfterFrame(long long Frame)
		{
			bool bWanted = Options.bWindow;
			for (const auto& Shot : Options.Screenshots)
			{
				bWanted |= Shot.first == Frame;
			}
			const TSharedPtr<SWindow> GameWindow = GEngine && GEngine->GameViewport ? GEngine->GameViewport->GetWindow() : nullptr;
			const FSlateWindowElementList* Elements = GameWindow ? StandIn::GetLastDrawElements(*GameWindow) : nullptr;
			if (!bWanted || !Elements)
			{
				return !bWanted || !HasScreenshot(Frame) || Fail(Frame, "the game window has not been painted");
			}
			const FVector2D Size = GameWindow->GetSizeInScreen();
			RenderOptions.Origin = GameWindow->GetPositionInScreen();
			StandIn::RenderFrame(*Elements, FMath::RoundToInt(Size.X), FMath::RoundToInt(Size.Y), RenderOptions, Image);
#if TAVRO_WITH_SDL
			if (Options.bWindow && !Show())
			{
				return !HasScreenshot(Frame) || Fail(Frame, SDL_GetError());
			}
#endif
			bool bWritten = true;
			for (const auto& [ShotFrame, File] : Options.Screenshots)
			{
				if (ShotFrame == Frame)
				{
					if (StandIn::WritePng(FString(UTF8_TO_TCHAR(File.c_str())), Image.Width, Image.Height, Image.Pixels))
					{
						UE_LOG(LogHeadlessRunner, Display, TEXT("Frame %lld written to %s"), Frame, UTF8_TO_TCHAR(File.c_str()));
					}
					else
					{
						bWritten = Fail(Frame, "the file cannot be written");
					}
				}
			}
			return bWritten;
		}

#if TAVRO_WITH_SDL
		// The window's keys and mouse, as the platform sends them to Slate; false once it was closed.
		bool PumpEvents()
		{
			SDL_Event Event;
			while (SDL_PollEvent(&Event))
			{
				const FVector2D WindowOrigin = GEngine && GEngine->GameViewport && GEngine->GameViewport->GetWindow()
					? GEngine->GameViewport->GetWindow()->GetPositionInScreen() : FVector2D(0.0, 0.0);
				switch (Event.type)
				{
				case SDL_QUIT:
					return false;
				case SDL_KEYDOWN:
				case SDL_KEYUP:
					if (const FKey Key = ToKey(Event.key.keysym.sym); Key.IsValid())
					{
						Event.type == SDL_KEYDOWN ? StandIn::SendKeyDown(Key, FModifierKeysState(), Event.key.repeat != 0) : StandIn::SendKeyUp(Key);
					}
					break;
				case SDL_MOUSEMOTION:
					StandIn::SendMouseMove(WindowOrigin + FVector2D(Event.motion.x, Event.motion.y));
					break;
				case SDL_MOUSEBUTTONDOWN:
				case SDL_MOUSEBUTTONUP:
				{
					const FKey Button = Event.button.button == SDL_BUTTON_RIGHT ? EKeys::RightMouseButton
						: Event.button.button == SDL_BUTTON_MIDDLE             ? EKeys::MiddleMouseButton
																				: EKeys::LeftMouseButton;
					Event.type == SDL_MOUSEBUTTONDOWN ? StandIn::SendMouseButtonDown(Button) : StandIn::SendMouseButtonUp(Button);
					break;
				}
				case SDL_MOUSEWHEEL:
					StandIn::SendMouseWheel(static_cast<float>(Event.wheel.y));
					break;
				default:
					break;
				}
			}
			return true;
		}
#endif

	private:
		bool HasScreenshot(long long Frame) const
		{
			for (const auto& Shot : Options.Screenshots)
			{
				if (Shot.first == Frame)
				{
					return true;
				}
			}
			return false;
		}

		bool Fail(long long Frame, const char* Reason)
		{
			UE_LOG(LogHeadlessRunner, Error, TEXT("Frame %lld was not written: %s."), Frame, UTF8_TO_TCHAR(Reason));
			return false;
		}

#if TAVRO_WITH_SDL
		static FKey ToKey(SDL_Keycode Code)
		{
			if (Code >= SDLK_a && Code <= SDLK_z)
			{
				const TCHAR Name[2] = {static_cast<TCHAR>(TEXT('A') + (Code - SDLK_a)), 0};
				return FKey(Name);
			}
			switch (Code)
			{
			case SDLK_RETURN:
				return EKeys::Enter;
			case SDLK_ESCAPE:
				return EKeys::Escape;
			case SDLK_SPACE:
				return EKeys::SpaceBar;
			case SDLK_TAB:
				return EKeys::Tab;
			case SDLK_BACKSPACE:
				return EKeys::BackSpace;
			case SDLK_UP:
				return EKeys::Up;
			case SDLK_DOWN:
				return EKeys::Down;
			case SDLK_LEFT:
				return EKeys::Left;
			case SDLK_RIGHT:
				return EKeys::Right;
			default:
				return FKey();
			}
		}

		// The frame in the window, then read back from it, so that a screenshot is what it shows.
		bool Show()
		{
			if (!Window)
			{
				Window = SDL_CreateWindow("TavroSettings", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Image.Width, Image.Height, 0);
				Renderer = Window ? SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
				Texture = Renderer ? SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, Image.Width, Image.Height) : nullptr;
				if (!Texture)
				{
					return false;
				}
			}
			// FColor's bytes are B, G, R, A: ARGB8888 on a little-endian machine.
			SDL_UpdateTexture(Texture, nullptr, Image.Pixels.GetData(), Image.Width * 4);
			SDL_RenderClear(Renderer);
			SDL_RenderCopy(Renderer, Texture, nullptr, nullptr);
			SDL_RenderPresent(Renderer);
			return SDL_RenderReadPixels(Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, Image.Pixels.GetData(), Image.Width * 4) == 0;
		}

		SDL_Window* Window = nullptr;
		SDL_Renderer* Renderer = nullptr;
		SDL_Texture* Texture = nullptr;
#endif

		const FOptions& Options;
		StandIn::FRenderOptions RenderOptions;
		StandIn::FRenderedImage Image;
	};

	// The game window's last painted frame, drawn by the software renderer.
	bool RenderGameWindow(const std::string& Background, StandIn::FRenderedImage& Image)
	{
		const TSharedPtr<SWindow> GameWindow = GEngine && GEngine->GameViewport ? GEngine->GameViewport->GetWindow() : nullptr;
		const FSlateWindowElementList* Elements = GameWindow ? StandIn::GetLastDrawElements(*GameWindow) : nullptr;
		if (!Elements)
		{
			return false;
		}
		StandIn::FRenderOptions RenderOptions;
		RenderOptions.BackgroundPng = FString(UTF8_TO_TCHAR(Background.c_str()));
		RenderOptions.Origin = GameWindow->GetPositionInScreen();
		const FVector2D Size = GameWindow->GetSizeInScreen();
		return StandIn::RenderFrame(*Elements, FMath::RoundToInt(Size.X), FMath::RoundToInt(Size.Y), RenderOptions, Image);
	}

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
	if (!Options.Background.empty())
	{
		int32 Width = 0;
		int32 Height = 0;
		TArray<FColor> Pixels;
		if (!StandIn::ReadPng(FString(UTF8_TO_TCHAR(Options.Background.c_str())), Width, Height, Pixels))
		{
			std::fprintf(stderr, "HeadlessRunner: --background needs a PNG file that reads: %s\n", Options.Background.c_str());
			return ExitBadArguments;
		}
	}
#if TAVRO_WITH_SDL
	if (Options.bWindow)
	{
		const char* Display = std::getenv("DISPLAY");
		if (!Display || !*Display)
		{
			std::fprintf(stderr, "HeadlessRunner: --window needs a display (DISPLAY is not set)\n");
			return ExitNoDisplay;
		}
		if (SDL_Init(SDL_INIT_VIDEO) != 0)
		{
			std::fprintf(stderr, "HeadlessRunner: --window cannot open the display %s: %s\n", Display, SDL_GetError());
			return ExitNoDisplay;
		}
	}
#endif
	std::error_code Error;
	// The path as given, made absolute without resolving links, so that messages name it.
	const std::filesystem::path ProjectFile = std::filesystem::absolute(Options.Project, Error).lexically_normal();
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

	std::vector<FRunnerWalkStep> WalkSteps;
	const bool bWalk = !Options.Walk.empty() && !Options.bNoWalk;
	if (bWalk)
	{
		std::string WalkText;
		std::string WalkError;
		if (std::ifstream WalkFile(Options.Walk, std::ios::binary); WalkFile)
		{
			WalkText.assign(std::istreambuf_iterator<char>(WalkFile), std::istreambuf_iterator<char>());
		}
		else
		{
			std::fprintf(stderr, "HeadlessRunner: cannot read the walk %s\n", Options.Walk.c_str());
			return ExitBadArguments;
		}
		if (!FRunnerWalk::Parse(WalkText, WalkSteps, WalkError))
		{
			std::fprintf(stderr, "HeadlessRunner: the walk %s, %s\n", Options.Walk.c_str(), WalkError.c_str());
			return ExitBadArguments;
		}
	}
	const std::filesystem::path WalkOutput = Options.WalkOutput.empty() ? ProjectFile.parent_path() / "Saved" / "Walkthrough" : std::filesystem::absolute(Options.WalkOutput, Error);
	// In a window a picture is what the window shows, read back from it; else the last frame rendered.
	const FFrameOutput* ShownFrames = nullptr;
	FRunnerWalk Walk(MoveTemp(WalkSteps), WalkOutput, Options.DeltaSeconds, [&Options, &ShownFrames](StandIn::FRenderedImage& Image) {
		if (const StandIn::FRenderedImage* Shown = ShownFrames ? ShownFrames->GetShownFrame() : nullptr)
		{
			Image = *Shown;
			return true;
		}
		return RenderGameWindow(Options.Background, Image);
	});
	if (bWalk)
	{
		std::string StartError;
		if (!Walk.Start(StartError))
		{
			std::fprintf(stderr, "HeadlessRunner: %s\n", StartError.c_str());
			return ExitBadArguments;
		}
	}

	FEngineRoot EngineRoot;
	if (!EngineRoot.Make())
	{
		std::fprintf(stderr, "HeadlessRunner: cannot prepare the engine's folders for %s\n", ProjectFile.string().c_str());
		return ExitStartFailed;
	}
	FConsoleOutput Console;
	GLog->AddOutputDevice(&Console);
	StandIn::SetRootDirectory(FString(UTF8_TO_TCHAR(EngineRoot.Root.string().c_str())));
	StandIn::SetProjectFile(FString(UTF8_TO_TCHAR(ProjectFile.string().c_str())));
	StandIn::ResetWorld();
	if (!Options.SavedDir.empty())
	{
		const std::filesystem::path SavedDir = std::filesystem::absolute(Options.SavedDir, Error).lexically_normal();
		StandIn::SetProjectSavedDirectory(FString(UTF8_TO_TCHAR(SavedDir.string().c_str())));
	}
	// As a game: the travel calls change the map on the next frame.
	StandIn::SetPerformMapChanges(true);
	StandIn::SetGameThreadToCurrent();
	// A game has Slate, which paints the game window each frame, and draws text in the real fonts.
	FSlateApplication::Create();
	StandIn::SetFontMeasurer(StandIn::EFontMeasurer::RealFonts);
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

	if (bWalk)
	{
		UE_LOG(LogHeadlessRunner, Display, TEXT("Walking %s; pictures and log in %s."), UTF8_TO_TCHAR(Options.Walk.c_str()), UTF8_TO_TCHAR(WalkOutput.string().c_str()));
		Console.Walk = &Walk;
	}
	else if (Options.Frames < 0)
	{
		UE_LOG(LogHeadlessRunner, Display, TEXT("No --frames given: running until the game asks to exit (Ctrl-C stops it)."));
	}
	FFrameOutput Output(Options);
	ShownFrames = &Output;
	bool bScreenshotsWritten = true;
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
		if (bWalk)
		{
			Walk.BeforeFrame();
			if (Walk.IsFinished())
			{
				break;
			}
		}
		StandIn::TickFrame(Options.DeltaSeconds, [](float DeltaSeconds) { StandIn::TickEngine(DeltaSeconds); });
		bScreenshotsWritten &= Output.AfterFrame(Frame);
		++Frame;
#if TAVRO_WITH_SDL
		if (Options.bWindow)
		{
			if (!Output.PumpEvents())
			{
				RequestEngineExit(TEXT("the window was closed"));
			}
			// Shown at the pace of the virtual clock.
			SDL_Delay(static_cast<Uint32>(Options.DeltaSeconds * 1000.0f));
		}
#endif
	}
	Console.Walk = nullptr;
	FString Ending = TEXT("the game did not ask to exit");
	if (StoppedBy != 0)
	{
		Ending = FString(TEXT("stopped by ")) + UTF8_TO_TCHAR(SignalName(StoppedBy));
	}
	else if (IsEngineExitRequested())
	{
		Ending = TEXT("the game asked to exit");
	}
	else if (bWalk && Walk.IsFinished())
	{
		Ending = TEXT("the walk ended");
	}
	UE_LOG(LogHeadlessRunner, Display, TEXT("Ran %lld %s (%.3f s); %s."), Frame, Frame == 1 ? TEXT("frame") : TEXT("frames"), double(Frame) * Options.DeltaSeconds, *Ending);
	for (const auto& Shot : Options.Screenshots)
	{
		if (Shot.first >= Frame)
		{
			UE_LOG(LogHeadlessRunner, Error, TEXT("Frame %lld was not written: the run ended first."), Shot.first);
			bScreenshotsWritten = false;
		}
	}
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
	if (StoppedBy != 0)
	{
		return ExitSignalBase + StoppedBy;
	}
	if (bWalk)
	{
		const std::string Last = Walk.Finish(!Walk.IsFinished());
		std::printf("%s\n%s\n", Last.c_str(), Walk.GetOutputFolder().string().c_str());
		if (Walk.GetProblems() > 0)
		{
			return ExitWalkFailed;
		}
	}
	return bScreenshotsWritten ? ExitSuccess : ExitScreenshotFailed;
}
