// The plugin in whole programs: the headless runner runs the demo project with the settings
// runtime in it, and an idle frame of a game with the plugin allocates no more than without it.
#include <gtest/gtest.h>

#include "ProgramRun.h"

#include <cstdlib>
#include <string>

namespace
{
	// The number before " allocations in 60 idle frames", or -1.
	long long AllocationsOf(const FProgramRun& Run)
	{
		const size_t End = Run.Output.find(" allocations in 60 idle frames");
		if (End == std::string::npos)
		{
			return -1;
		}
		const size_t Start = Run.Output.rfind('\n', End);
		return std::atoll(Run.Output.substr(Start == std::string::npos ? 0 : Start + 1, End).c_str());
	}
}

TEST(TavroSettingsPrograms, TheHeadlessRunnerRunsTheDemoProjectWithTheSettingsRuntime)
{
	const FProgramRun Run = RunProgram(std::string("'") + HEADLESS_RUNNER_PATH + "' --project='" + DEMO_PROJECT_PATH + "' --frames=120");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_TRUE(Run.Contains("Ran 120 frames (2.000 s); the game did not ask to exit.")) << Run.Output;
	// The plugin's engine module is linked in and loads; the runtime finds the plugin and reports
	// no failure.
	EXPECT_FALSE(Run.Contains("is not linked into this runner")) << Run.Output;
	EXPECT_FALSE(Run.Contains("LogTavroSettings: Warning")) << Run.Output;
	EXPECT_FALSE(Run.Contains("LogTavroSettings: Error")) << Run.Output;
	// The recipes compiled once, at configuration: the plugin's catalog, engine providers, base theme
	// and twenty styles, and the demo's own recipes.
	EXPECT_TRUE(Run.Contains("LogTavroSettings: Log: 5 pages, 69 settings, 4 providers, 21 themes compiled (0 errors, 0 warnings).")) << Run.Output;
	// The screen is reported once: the start computes it twice, unchanged.
	const std::string ScreenLine = "LogTavroSettings: Log: Screen: desktop (default), viewport 1920x1080, OS scale 1.00 (known), menu scale 1.00, room 1920x1080 units, capped no";
	EXPECT_TRUE(Run.Contains(ScreenLine)) << Run.Output;
	EXPECT_EQ(Run.Output.find("Screen: "), Run.Output.rfind("Screen: ")) << Run.Output;
}

TEST(TavroSettingsPrograms, TheScreenSwitchesOfTheCommandLineReachTheRunnersScreen)
{
	const FProgramRun Run = RunProgram(std::string("'") + HEADLESS_RUNNER_PATH + "' --project='" + DEMO_PROJECT_PATH +
									   "' --frames=10 --print-cvar=TavroSettings.Screen.Profile -ZQScreenProfile=tv -ZQOsScale=1.25");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_TRUE(Run.Contains("LogTavroSettings: Log: Screen: tv (TavroSettings.Screen.Profile), viewport 1920x1080, OS scale 1.25 (known), menu scale 1.45, room 1324x745 units, capped no"))
		<< Run.Output;
	EXPECT_EQ(Run.Output.find("Screen: "), Run.Output.rfind("Screen: ")) << Run.Output;
	// 0x0D000000: above the project's and the engine's settings, below the console.
	EXPECT_TRUE(Run.Contains("Console variable TavroSettings.Screen.Profile = \"tv\" (set by Code)")) << Run.Output;
}

TEST(TavroSettingsPrograms, AnIdleFrameWithTheStartedRuntimeAllocatesNoMoreThanWithoutThePlugin)
{
	const FProgramRun With = RunProgram(std::string("'") + PROBE_WITH_PLUGIN_PATH + "'");
	const FProgramRun Without = RunProgram(std::string("'") + PROBE_WITHOUT_PLUGIN_PATH + "'");
	ASSERT_EQ(With.ExitCode, 0) << With.Output;
	ASSERT_EQ(Without.ExitCode, 0) << Without.Output;
	EXPECT_TRUE(With.Contains("settings runtime started: yes")) << With.Output;
	const long long WithCount = AllocationsOf(With);
	const long long WithoutCount = AllocationsOf(Without);
	ASSERT_GE(WithCount, 0) << With.Output;
	ASSERT_GE(WithoutCount, 0) << Without.Output;
	EXPECT_LE(WithCount, WithoutCount) << With.Output << Without.Output;
}
