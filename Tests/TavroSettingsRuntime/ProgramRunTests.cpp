// The plugin in whole programs: the headless runner runs the demo project with the settings
// runtime in it, and an idle frame of a game with the plugin allocates no more than without it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace
{
	struct FRun
	{
		int ExitCode = -1;
		std::string Output;
	};

	FRun RunProgram(const std::string& Command)
	{
		FRun Run;
		FILE* Pipe = popen((Command + " 2>&1").c_str(), "r");
		if (!Pipe)
		{
			return Run;
		}
		std::array<char, 4096> Buffer;
		while (const size_t Read = fread(Buffer.data(), 1, Buffer.size(), Pipe))
		{
			Run.Output.append(Buffer.data(), Read);
		}
		const int Status = pclose(Pipe);
		Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
		return Run;
	}

	bool Contains(const FRun& Run, const char* Text)
	{
		return Run.Output.find(Text) != std::string::npos;
	}

	// The number before " allocations in 60 idle frames", or -1.
	long long AllocationsOf(const FRun& Run)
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
	const FRun Run = RunProgram(std::string("'") + HEADLESS_RUNNER_PATH + "' --project='" + DEMO_PROJECT_PATH + "' --frames=120");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_TRUE(Contains(Run, "Ran 120 frames (2.000 s); the game did not ask to exit.")) << Run.Output;
	// The plugin's engine module is linked in and loads; the runtime finds the plugin and reports
	// no failure.
	EXPECT_FALSE(Contains(Run, "Module TavroSettings of plugin TavroSettings")) << Run.Output;
	EXPECT_FALSE(Contains(Run, "LogTavroSettings: Warning")) << Run.Output;
	EXPECT_FALSE(Contains(Run, "LogTavroSettings: Error")) << Run.Output;
	// The recipes compiled once, at configuration.
	EXPECT_TRUE(Contains(Run, "LogTavroSettings: Log: 0 pages, 0 settings, 0 providers, 0 themes compiled (0 errors, 0 warnings).")) << Run.Output;
}

TEST(TavroSettingsPrograms, AnIdleFrameWithTheStartedRuntimeAllocatesNoMoreThanWithoutThePlugin)
{
	const FRun With = RunProgram(std::string("'") + PROBE_WITH_PLUGIN_PATH + "'");
	const FRun Without = RunProgram(std::string("'") + PROBE_WITHOUT_PLUGIN_PATH + "'");
	ASSERT_EQ(With.ExitCode, 0) << With.Output;
	ASSERT_EQ(Without.ExitCode, 0) << Without.Output;
	EXPECT_TRUE(Contains(With, "settings runtime started: yes")) << With.Output;
	const long long WithCount = AllocationsOf(With);
	const long long WithoutCount = AllocationsOf(Without);
	ASSERT_GE(WithCount, 0) << With.Output;
	ASSERT_GE(WithoutCount, 0) << Without.Output;
	EXPECT_LE(WithCount, WithoutCount) << With.Output << Without.Output;
}
