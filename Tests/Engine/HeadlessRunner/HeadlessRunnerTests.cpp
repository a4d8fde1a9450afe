// The headless runner as a program: with no plugin code linked in it starts the game in the
// project's default map, ticks the frames it was asked for and stops; with a game module linked
// in it loads it and runs until the game asks to exit; bad arguments and missing projects end
// with their own exit codes.

#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
	FProgramRun RunProgram(const char* Program, const std::string& Arguments)
	{
		return ::RunProgram(std::string("'") + Program + "' " + Arguments);
	}

	FProgramRun RunRunner(const std::string& Arguments)
	{
		return RunProgram(HEADLESS_RUNNER_PATH, Arguments);
	}

	size_t Find(const FProgramRun& Run, const char* Text)
	{
		return Run.Output.find(Text);
	}

	void WriteFile(const std::filesystem::path& Path, const std::string& Text)
	{
		std::filesystem::create_directories(Path.parent_path());
		std::ofstream(Path) << Text;
	}
}

class FHeadlessRunnerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string Pattern = (std::filesystem::temp_directory_path() / "tavro-runner-test-XXXXXX").string();
		ASSERT_NE(mkdtemp(Pattern.data()), nullptr);
		Folder = Pattern;
		WriteFile(Folder / "Game.uproject", "{ \"FileVersion\": 3, \"Plugins\": [] }\n");
		WriteFile(Folder / "Config" / "DefaultEngine.ini", "[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=/Game/Maps/Start.Start\n");
	}

	void TearDown() override
	{
		std::error_code Error;
		std::filesystem::remove_all(Folder, Error);
	}

	std::string Project() const { return "--project='" + (Folder / "Game.uproject").string() + "'"; }

	std::filesystem::path Folder;
};

TEST_F(FHeadlessRunnerTest, StartsTheGameTicksAndStopsWithoutPluginCode)
{
	const FProgramRun Run = RunRunner(Project() + " --frames=12");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_NE(Run.Output.find("Game started in /Game/Maps/Start with 1 local player(s)."), std::string::npos) << Run.Output;
	EXPECT_NE(Run.Output.find("Ran 12 frames (0.200 s); the game did not ask to exit."), std::string::npos) << Run.Output;
	// The engine's folders are temporary; the project keeps only what the game wrote into it.
	EXPECT_TRUE(std::filesystem::exists(Folder / "Game.uproject"));
	EXPECT_TRUE(std::filesystem::exists(Folder / "Config" / "DefaultEngine.ini"));
}

TEST_F(FHeadlessRunnerTest, ArgumentAndProjectFailuresHaveTheirExitCodes)
{
	struct FCase
	{
		const char* Name;
		std::string Arguments;
		int ExitCode;
		const char* Message;
	};
	WriteFile(Folder / "Broken.uproject", "{ \"Modules\": [ \n");
	const FCase Cases[] = {
		{"negative frames", Project() + " --frames=-1", 1, "--frames needs a whole number of frames"},
		{"frames not a number", Project() + " --frames=ten", 1, "--frames needs a whole number of frames"},
		{"zero delta", Project() + " --frames=1 --delta=0", 1, "--delta needs seconds per frame"},
		{"unknown option", Project() + " --fast", 1, "unknown option --fast"},
		{"missing project", "--project='" + (Folder / "Other.uproject").string() + "' --frames=1", 2, "no project file at"},
		{"not a project file", "--project='" + (Folder / "Config" / "DefaultEngine.ini").string() + "' --frames=1", 2, "no project file at"},
		{"unreadable project", "--project='" + (Folder / "Broken.uproject").string() + "' --frames=1", 2, "cannot read the project"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FProgramRun Run = RunRunner(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Run.Output;
		EXPECT_NE(Run.Output.find(Case.Message), std::string::npos) << Run.Output;
	}
}

TEST_F(FHeadlessRunnerTest, ZeroFramesStillStartsAndStops)
{
	const FProgramRun Run = RunRunner(Project() + " --frames=0");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_NE(Run.Output.find("Ran 0 frames"), std::string::npos) << Run.Output;
}

TEST_F(FHeadlessRunnerTest, ALinkedGameModuleLoadsAndEndsTheRunByAskingToExit)
{
	WriteFile(Folder / "Game.uproject", "{ \"FileVersion\": 3, \"Modules\": [ { \"Name\": \"RunnerProbe\", \"Type\": \"Runtime\", \"LoadingPhase\": \"Default\" } ] }\n");
	const FProgramRun Run = RunProgram(PROBE_RUNNER_PATH, Project() + " -ProbeExitAfter=7");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	const size_t Started = Find(Run, "RunnerProbe started; exit after 7 frames.");
	const size_t GameStarted = Find(Run, "Game started in /Game/Maps/Start");
	const size_t Ran = Find(Run, "Ran 7 frames (0.117 s); the game asked to exit.");
	const size_t ShutDown = Find(Run, "RunnerProbe shut down after 7 frames.");
	ASSERT_NE(Started, std::string::npos) << Run.Output;
	ASSERT_NE(Ran, std::string::npos) << Run.Output;
	ASSERT_NE(ShutDown, std::string::npos) << Run.Output;
	EXPECT_LT(Started, GameStarted);
	EXPECT_LT(Ran, ShutDown);

	// A fixed frame count ends the run first when it is the smaller.
	const FProgramRun Short = RunProgram(PROBE_RUNNER_PATH, Project() + " --frames=3 -ProbeExitAfter=7");
	EXPECT_NE(Find(Short, "Ran 3 frames (0.050 s); the game did not ask to exit."), std::string::npos) << Short.Output;

	// The runner without the module skips it.
	const FProgramRun Plain = RunRunner(Project() + " --frames=1");
	EXPECT_NE(Find(Plain, "Module RunnerProbe of the project is not linked into this runner; skipped."), std::string::npos) << Plain.Output;
}

TEST_F(FHeadlessRunnerTest, ConsoleVariablesAskedForArePrintedWithTheirPriority)
{
	const FProgramRun Run = RunProgram(PROBE_RUNNER_PATH, Project() + " --frames=1 --print-cvar=r.VSync --print-cvar=no.Such.Variable");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_NE(Find(Run, "Console variable r.VSync = \"0\" (set by Constructor)"), std::string::npos) << Run.Output;
	EXPECT_NE(Find(Run, "Console variable no.Such.Variable is not registered"), std::string::npos) << Run.Output;
}
