// The runner's frames as pictures: a screenshot equals the same frame rendered in the test's own
// process, a bad screenshot or background argument is refused, --window without a display exits 4,
// and under Xvfb a frame read back from the window equals its PNG.

#include "EngineTestHarness.h"
#include "Framework/Application/SlateApplication.h"
#include "ProgramRun.h"
#include "Rendering/DrawElements.h"
#include "RunnerProbeWidget.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateFontStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
	// Pixels are stored row by row from the top, so the pixel at X,Y is Pixels[Y * Width + X]. The
	// in-process test fills this struct with a braced list, so the order of the fields matters.
	struct FPng
	{
		int32 Width = 0;
		int32 Height = 0;
		TArray<FColor> Pixels;
	};

	bool ReadPngFile(const std::filesystem::path& File, FPng& Out)
	{
		return StandIn::ReadPng(FString(UTF8_TO_TCHAR(File.string().c_str())), Out.Width, Out.Height, Out.Pixels);
	}

	// The first pixel where two images differ, or "" when they are equal.
	std::string FirstDifference(const FPng& A, const FPng& B)
	{
		// Sizes go first because the loop below uses one index, and A's width, for both images.
		if (A.Width != B.Width || A.Height != B.Height)
		{
			return "sizes " + std::to_string(A.Width) + "x" + std::to_string(A.Height) + " and " + std::to_string(B.Width) + "x" + std::to_string(B.Height);
		}
		for (int32 Index = 0; Index < A.Pixels.Num(); ++Index)
		{
			const FColor P = A.Pixels[Index];
			const FColor Q = B.Pixels[Index];
			if (P.R != Q.R || P.G != Q.G || P.B != Q.B || P.A != Q.A)
			{
				// The flat index is turned back into a column and a row: in a 1920 wide image,
				// index 1925 is reported as "pixel 5,1".
				return "pixel " + std::to_string(Index % A.Width) + "," + std::to_string(Index / A.Width);
			}
		}
		return "";
	}

	// An Xvfb server on a display of its own for the length of a test.
	class FVirtualDisplay
	{
	public:
		FVirtualDisplay()
		{
			// With no Xvfb on the PATH the constructor leaves Server at -1 and bReady false, so
			// the destructor has nothing to stop and the test can skip.
			if (::RunProgram("command -v Xvfb >/dev/null").ExitCode != 0)
			{
				return;
			}
			// The process id spreads test processes over displays 100 to 899: process 12345 gives
			// 345, so display :445.
			const int Number = 100 + static_cast<int>(getpid() % 800);
			Name = ":" + std::to_string(Number);
			Server = fork();
			// In the child, execlp returns only when it fails. _exit then ends the child without
			// running the exit handlers or flushing the buffers it inherited from the test
			// process.
			if (Server == 0)
			{
				execlp("Xvfb", "Xvfb", Name.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
				_exit(127);
			}
			const std::filesystem::path Socket = "/tmp/.X11-unix/X" + std::to_string(Number);
			// The server's socket appears once it is listening. The wait polls at most 100 times
			// for 50 ms, about 5 seconds.
			for (int Wait = 0; Wait < 100 && !std::filesystem::exists(Socket); ++Wait)
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(50));
			}
			bReady = std::filesystem::exists(Socket);
		}
		~FVirtualDisplay()
		{
			// The check matters beyond tidiness: kill with -1, the value for "not started" and for
			// a failed fork, would signal every process this user may signal. waitpid then
			// collects the child so that it does not stay behind as a zombie.
			if (Server > 0)
			{
				kill(Server, SIGTERM);
				waitpid(Server, nullptr, 0);
			}
		}

		bool IsReady() const { return bReady; }
		const std::string& GetName() const { return Name; }

	private:
		pid_t Server = -1;
		std::string Name;
		bool bReady = false;
	};
}

class FRunnerScreenshotTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string Pattern = (std::filesystem::temp_directory_path() / "tavro-screenshot-test-XXXXXX").string();
		// mkdtemp replaces the six X characters in place, so Pattern holds the real folder name
		// only after this call.
		ASSERT_NE(mkdtemp(Pattern.data()), nullptr);
		Folder = Pattern;
		// The stream is a temporary, so the file is flushed and closed at the end of this
		// statement, before a runner can read it.
		std::ofstream(Folder / "Game.uproject") << "{ \"FileVersion\": 3, \"Modules\": [ { \"Name\": \"RunnerProbe\", \"Type\": \"Runtime\", \"LoadingPhase\": \"Default\" } ] }\n";
	}
	void TearDown() override
	{
		std::error_code Error;
		// With the error code overload, a folder that cannot be removed does not throw out of the
		// teardown.
		std::filesystem::remove_all(Folder, Error);
	}

	// Builds one shell command. Environment comes before the runner's path, so it can be an "env
	// ..." prefix, and Arguments come last, with any paths in them already quoted by the caller.
	FProgramRun RunProbe(const std::string& Arguments, const std::string& Environment = "") const
	{
		return ::RunProgram(Environment + " '" PROBE_RUNNER_PATH "' --project='" + (Folder / "Game.uproject").string() + "' -ProbeWidget=" PROBE_ICON_FILE " " + Arguments);
	}

	std::filesystem::path Folder;
};

TEST_F(FRunnerScreenshotTest, AScreenshotIsTheFrameRenderedInProcess)
{
	const std::filesystem::path Shot = Folder / "Frame1.png";
	// Frames count from 0, so two frames are 0 and 1 and the picture is of the last one.
	const FProgramRun Run = RunProbe("--frames=2 --screenshot=1:'" + Shot.string() + "'");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_TRUE(Run.Contains("Frame 1 written to " + Shot.string())) << Run.Output;
	FPng FromRunner;
	ASSERT_TRUE(ReadPngFile(Shot, FromRunner));

	// The same tree in this process, with the runner's Slate, fonts and viewport size.
	FEngineTestWorld World;
	// The application has to exist before MakeRunnerProbeWidget runs, because the checkerboard
	// brush is created through its renderer.
	FSlateApplication::Create();
	// Set before the layout, since the measured text decides the sizes of the text blocks and of
	// the panel around them.
	StandIn::SetFontMeasurer(StandIn::EFontMeasurer::RealFonts);
	const TSharedRef<SWidget> Probe = MakeRunnerProbeWidget(TEXT(PROBE_ICON_FILE));
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Probe, FVector2D(1920.0, 1080.0), 1.0f, Elements);
	StandIn::FRenderedImage InProcess;
	StandIn::RenderFrame(Elements, 1920, 1080, StandIn::FRenderOptions(), InProcess);
	EXPECT_EQ(FirstDifference(FromRunner, FPng{InProcess.Width, InProcess.Height, InProcess.Pixels}), "");
	// Something was drawn: the panel's outline colour is in the picture.
	EXPECT_NE(FromRunner.Pixels.IndexOfByPredicate([](const FColor& Pixel) { return Pixel.R > 200 && Pixel.G > 150 && Pixel.B < 120; }), INDEX_NONE);
}

TEST_F(FRunnerScreenshotTest, ScreenshotAndBackgroundArgumentsAreChecked)
{
	struct FCase
	{
		std::string Arguments;
		int ExitCode;
		std::string Message;
	};
	const std::string Missing = (Folder / "Missing.png").string();
	// Exit code 1 goes with arguments refused up front, and 5 with a run that took place but could
	// not deliver its picture.
	const FCase Cases[] = {
		{"--frames=2 --screenshot=2:a.png", 1, "HeadlessRunner: --screenshot of frame 2 is past the run's last frame (--frames 2 counts from 0)\n"},
		{"--frames=2 --screenshot=a.png", 1, "HeadlessRunner: --screenshot needs <frame>:<file.png>, the frame a whole number from 0: a.png\n"},
		{"--frames=2 --screenshot=1:", 1, "HeadlessRunner: --screenshot needs <frame>:<file.png>, the frame a whole number from 0: 1:\n"},
		{"--frames=2 --background='" + Missing + "'", 1, "HeadlessRunner: --background needs a PNG file that reads: " + Missing + "\n"},
		// The game asks to exit after 2 frames, before frame 5.
		{"-ProbeExitAfter=2 --screenshot=5:'" + (Folder / "Late.png").string() + "'", 5, "Frame 5 was not written: the run ended first."},
		// A file cannot be made under another file.
		{"--frames=1 --screenshot=0:'" + (Folder / "Game.uproject" / "Frame.png").string() + "'", 5, "Frame 0 was not written: the file cannot be written."},
	};
	for (const FCase& Case : Cases)
	{
		const FProgramRun Run = RunProbe(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Case.Arguments << "\n" << Run.Output;
		EXPECT_TRUE(Run.Contains(Case.Message)) << Case.Arguments << "\n" << Run.Output;
	}
}

TEST_F(FRunnerScreenshotTest, ABackgroundPngIsWhatTheFrameStartsFrom)
{
	// A 2 x 2 background scaled to the frame; the probe's backdrop covers it, so the probe is left out here.
	const std::filesystem::path Background = Folder / "Background.png";
	// Row by row: red and green on top, blue and white below.
	const TArray<FColor> Pixels = {FColor(255, 0, 0), FColor(0, 255, 0), FColor(0, 0, 255), FColor(255, 255, 255)};
	ASSERT_TRUE(StandIn::WritePng(FString(UTF8_TO_TCHAR(Background.string().c_str())), 2, 2, Pixels));
	// Replaces the project file from SetUp with one that names no modules, so the probe's widget
	// does not cover the background.
	std::ofstream(Folder / "Game.uproject") << "{ \"FileVersion\": 3, \"Plugins\": [] }\n";
	const std::filesystem::path Shot = Folder / "Frame0.png";
	const FProgramRun Run = ::RunProgram("'" HEADLESS_RUNNER_PATH "' --project='" + (Folder / "Game.uproject").string() + "' --frames=1 --background='" + Background.string() +
		"' --screenshot=0:'" + Shot.string() + "'");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	FPng Frame;
	ASSERT_TRUE(ReadPngFile(Shot, Frame));
	ASSERT_EQ(Frame.Width, 1920);
	// One pixel in each corner, so a picture that is flipped or has its axes swapped shows the
	// wrong colours. The last case reads index 1079 * 1920 + 1919 = 2073599, the final pixel of
	// the frame.
	const struct
	{
		int32 X;
		int32 Y;
		FColor Expected;
	} Cases[] = {{0, 0, FColor(255, 0, 0)}, {1919, 0, FColor(0, 255, 0)}, {0, 1079, FColor(0, 0, 255)}, {1919, 1079, FColor(255, 255, 255)}};
	for (const auto& Case : Cases)
	{
		const FColor Pixel = Frame.Pixels[Case.Y * Frame.Width + Case.X];
		EXPECT_TRUE(Pixel.R == Case.Expected.R && Pixel.G == Case.Expected.G && Pixel.B == Case.Expected.B) << Case.X << "," << Case.Y;
	}
}

#if TAVRO_WITH_SDL
TEST_F(FRunnerScreenshotTest, AWindowNeedsADisplay)
{
	// DISPLAY is removed for the runner alone, so the result is the same on a machine with a
	// desktop.
	const FProgramRun Run = RunProbe("--frames=1 --window", "env -u DISPLAY");
	EXPECT_EQ(Run.ExitCode, 4) << Run.Output;
	// The whole output is compared, so the refusal has to come before the probe logs its start.
	EXPECT_EQ(Run.Output, "HeadlessRunner: --window needs a display (DISPLAY is not set)\n");
}

TEST_F(FRunnerScreenshotTest, AFrameReadBackFromTheWindowEqualsItsPng)
{
	// A local object, so the server is stopped however the test ends, also after a skip or a
	// failed ASSERT.
	const FVirtualDisplay Display;
	if (!Display.IsReady())
	{
		GTEST_SKIP() << "Xvfb is not installed or did not start";
	}
	const std::filesystem::path FromWindow = Folder / "Window.png";
	const std::filesystem::path Headless = Folder / "Headless.png";
	// The display libraries SDL loads (D-Bus, X11) keep allocations until the process ends, which a
	// leak-checking build would report as the runner's.
	const FProgramRun Shown = RunProbe("--frames=1 --delta=0.01 --window --screenshot=0:'" + FromWindow.string() + "'",
		"env DISPLAY=" + Display.GetName() + " ASAN_OPTIONS=detect_leaks=0");
	ASSERT_EQ(Shown.ExitCode, 0) << Shown.Output;
	// The same frame 0 without a window. Nothing in the probe's widget moves with time, so the
	// --delta given only to the first run does not matter to the comparison.
	const FProgramRun Written = RunProbe("--frames=1 --screenshot=0:'" + Headless.string() + "'");
	ASSERT_EQ(Written.ExitCode, 0) << Written.Output;
	FPng A;
	FPng B;
	ASSERT_TRUE(ReadPngFile(FromWindow, A));
	ASSERT_TRUE(ReadPngFile(Headless, B));
	EXPECT_EQ(FirstDifference(A, B), "");
}
#else
// Without SDL the option itself is refused with 1, whether or not there is a display, instead of
// the 4 for a missing one.
TEST_F(FRunnerScreenshotTest, ARunnerWithoutSdlRefusesAWindow)
{
	const FProgramRun Run = RunProbe("--frames=1 --window");
	EXPECT_EQ(Run.ExitCode, 1) << Run.Output;
	EXPECT_TRUE(Run.Contains("HeadlessRunner: --window needs a runner built with SDL2; this one was built without it\n")) << Run.Output;
}
#endif
