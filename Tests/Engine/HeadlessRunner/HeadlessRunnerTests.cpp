// The headless runner as a program: with no plugin code linked in it starts the game in the
// project's default map, ticks the frames it was asked for and stops; with a game module linked
// in it loads it and runs until the game asks to exit; a signal stops it cleanly; bad arguments
// and missing projects end with their own exit codes.

#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
	// Quotes the program path for the shell, so a path with spaces stays one word. Arguments go in
	// as they are, and callers quote their own paths. The leading :: is needed because this
	// overload hides the one-argument function of the same name.
	FProgramRun RunProgram(const char* Program, const std::string& Arguments)
	{
		return ::RunProgram(std::string("'") + Program + "' " + Arguments);
	}

	FProgramRun RunRunner(const std::string& Arguments)
	{
		return RunProgram(HEADLESS_RUNNER_PATH, Arguments);
	}

	// Gives the offset and not just yes or no, so that callers can compare the order of two
	// messages; npos when the text is absent.
	size_t Find(const FProgramRun& Run, const char* Text)
	{
		return Run.Output.find(Text);
	}

	// Creates the parent folders first, as ofstream does not. An existing file is replaced, which
	// tests use to swap the project file. The unnamed stream closes at the end of its statement,
	// so the text is written out before a runner starts.
	void WriteFile(const std::filesystem::path& Path, const std::string& Text)
	{
		std::filesystem::create_directories(Path.parent_path());
		std::ofstream(Path) << Text;
	}

	// Counts matches that do not overlap: the search goes on behind each match, so "aa" occurs
	// once in "aaa". Text must not be empty, since its length is the step.
	std::size_t CountOf(const std::string& Output, const std::string& Text)
	{
		std::size_t Count = 0;
		for (std::size_t At = Output.find(Text); At != std::string::npos; At = Output.find(Text, At + Text.size()))
		{
			++Count;
		}
		return Count;
	}

	// The runner started in the background with its temporary folder in TempFolder and its output
	// in a pipe, so that a test can act while it runs.
	class FRunningRunner
	{
	public:
		FRunningRunner(const std::vector<std::string>& Arguments, const std::filesystem::path& TempFolder)
		{
			int Pipe[2];
			// Without a pipe both members stay -1: WaitFor then returns false and the destructor
			// has nothing to do.
			if (pipe(Pipe) != 0)
			{
				return;
			}
			Child = fork();
			if (Child == 0)
			{
				// Both streams share one pipe, so errors and normal output end up in the same
				// text.
				dup2(Pipe[1], STDOUT_FILENO);
				dup2(Pipe[1], STDERR_FILENO);
				close(Pipe[0]);
				close(Pipe[1]);
				// Set after the fork, so only the runner sees the changed folder and the test
				// process keeps its own.
				setenv("TMPDIR", TempFolder.c_str(), 1);
				// By convention the first argument is the program itself. The casts are there
				// because execv takes char* pointers; it does not write to the strings.
				std::vector<char*> Argv{const_cast<char*>(HEADLESS_RUNNER_PATH)};
				for (const std::string& Argument : Arguments)
				{
					Argv.push_back(const_cast<char*>(Argument.c_str()));
				}
				// execv finds the end of the list by this null pointer.
				Argv.push_back(nullptr);
				execv(HEADLESS_RUNNER_PATH, Argv.data());
				// Reached only when execv fails. _exit skips the exit handlers and buffered output
				// that the child copied from the test process; the parent sees the pipe end.
				_exit(127);
			}
			// The parent has to give up its write end, or the pipe would stay open after the
			// runner ends and reads would wait for the timeout instead of seeing the end.
			close(Pipe[1]);
			Output = Pipe[0];
		}

		~FRunningRunner()
		{
			// Covers a test that leaves early through a failed assertion. Stop sets Child to -1,
			// so a process it has already waited for gets no second signal; waitpid keeps the
			// killed one from staying behind as a zombie.
			if (Child > 0)
			{
				kill(Child, SIGKILL);
				waitpid(Child, nullptr, 0);
			}
			if (Output >= 0)
			{
				close(Output);
			}
		}

		// Reads the output until it holds Text; false when the runner ends first or stays silent
		// for a minute (so that a runner holding its output back fails the test instead of hanging it).
		bool WaitFor(const std::string& Text)
		{
			// Searches all output so far, so a text split over two reads is found, and one that
			// arrived earlier is found without reading again.
			while (Run.Output.find(Text) == std::string::npos)
			{
				if (!ReadSome())
				{
					return false;
				}
			}
			return true;
		}

		// Sends the signal, reads the rest of the output and waits for the exit code.
		FProgramRun Stop(int Signal)
		{
			// Needs a started child, so call it once, after WaitFor has returned true.
			kill(Child, Signal);
			// Drained before waiting: a runner blocked on a full pipe could not exit, and waitpid
			// would not return.
			while (ReadSome())
			{
			}
			int Status = 0;
			waitpid(Child, &Status, 0);
			Child = -1;
			// A runner killed by the signal itself gives -1, so an expected 130 or 143 shows that
			// it caught the signal and exited by itself.
			Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
			return Run;
		}

	private:
		// Appends one chunk to Run.Output. False means no pipe, a minute without output, an error
		// or the end of the output; callers do not tell these apart.
		bool ReadSome()
		{
			pollfd Poll{Output, POLLIN, 0};
			// The timeout is in milliseconds. poll returns 0 when it runs out and -1 on an error;
			// a closed pipe counts as ready, and the read below then returns 0.
			if (Output < 0 || poll(&Poll, 1, 60000) <= 0)
			{
				return false;
			}
			std::array<char, 4096> Buffer;
			const ssize_t Read = read(Output, Buffer.data(), Buffer.size());
			if (Read <= 0)
			{
				return false;
			}
			// Appended by length, since the buffer has no terminating zero.
			Run.Output.append(Buffer.data(), std::size_t(Read));
			return true;
		}

		// Above 0 only while there is a child to signal and wait for.
		pid_t Child = -1;
		int Output = -1;
		FProgramRun Run;
	};
}

// Gives each test a folder of its own with a minimal project: a project file without plugins and a
// default map. Tests add to these files or replace them, then start a runner on the folder.
class FHeadlessRunnerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string Pattern = (std::filesystem::temp_directory_path() / "tavro-runner-test-XXXXXX").string();
		// mkdtemp writes the unique name over the X characters in place, so Pattern has to be a
		// modifiable string.
		ASSERT_NE(mkdtemp(Pattern.data()), nullptr);
		Folder = Pattern;
		WriteFile(Folder / "Game.uproject", "{ \"FileVersion\": 3, \"Plugins\": [] }\n");
		// The setting names package and object, "Start.Start"; the runner's messages show only the
		// package, /Game/Maps/Start.
		WriteFile(Folder / "Config" / "DefaultEngine.ini", "[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=/Game/Maps/Start.Start\n");
	}

	void TearDown() override
	{
		std::error_code Error;
		// The overload with an error code does not throw, so a leftover file cannot fail a test
		// that passed.
		std::filesystem::remove_all(Folder, Error);
	}

	// The single quotes are for the shell. FRunningRunner passes its arguments without one and
	// must be given the plain path.
	std::string Project() const { return "--project='" + (Folder / "Game.uproject").string() + "'"; }

	std::filesystem::path Folder;
};

TEST_F(FHeadlessRunnerTest, StartsTheGameTicksAndStopsWithoutPluginCode)
{
	const FProgramRun Run = RunRunner(Project() + " --frames=12");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_NE(Run.Output.find("Game started in /Game/Maps/Start with 1 local player(s)."), std::string::npos) << Run.Output;
	// Without --delta a frame lasts 1/60 s: 12 / 60 = 0.200.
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
		std::string Message;
	};
	// The text is 16 characters long and breaks off inside the array, so the error at character
	// 16, counted from 0, points at its end.
	WriteFile(Folder / "Broken.uproject", "{ \"Modules\": [ \n");
	// Bad arguments give 1 and project problems 2. The largest count is 2^63 - 1; one more has its
	// own message, while a number far below zero is reported like any other negative one.
	const FCase Cases[] = {
		{"negative frames", Project() + " --frames=-1", 1, "HeadlessRunner: --frames needs a whole number of frames, 0 or more: -1\n"},
		{"frames not a number", Project() + " --frames=ten", 1, "HeadlessRunner: --frames needs a whole number of frames, 0 or more: ten\n"},
		{"frames with a sign", Project() + " --frames +3", 1, "HeadlessRunner: --frames needs a whole number of frames, 0 or more: +3\n"},
		{"frames past the largest count", Project() + " --frames=9223372036854775808", 1,
			"HeadlessRunner: --frames 9223372036854775808 is more frames than a run can count (at most 9223372036854775807)\n"},
		{"frames far past the largest count", Project() + " --frames 99999999999999999999999", 1,
			"HeadlessRunner: --frames 99999999999999999999999 is more frames than a run can count (at most 9223372036854775807)\n"},
		{"frames far below zero", Project() + " --frames=-99999999999999999999", 1,
			"HeadlessRunner: --frames needs a whole number of frames, 0 or more: -99999999999999999999\n"},
		{"frames empty", Project() + " --frames=", 1, "HeadlessRunner: --frames needs a whole number of frames, 0 or more: \n"},
		{"frames without a value", Project() + " --frames", 1, "HeadlessRunner: --frames needs a value (--frames=<value> or --frames <value>)\n"},
		{"zero delta", Project() + " --frames=1 --delta=0", 1, "HeadlessRunner: --delta needs seconds per frame above 0 and at most 1: 0\n"},
		{"delta past a second", Project() + " --frames=1 --delta 1.5", 1, "HeadlessRunner: --delta needs seconds per frame above 0 and at most 1: 1.5\n"},
		{"unknown option", Project() + " --fast", 1, "HeadlessRunner: unknown option --fast (--help lists the options)\n"},
		{"missing project", "--project='" + (Folder / "Other.uproject").string() + "' --frames=1", 2, "HeadlessRunner: no project file at " + (Folder / "Other.uproject").string() + "\n"},
		{"not a project file", "--project='" + (Folder / "Config" / "DefaultEngine.ini").string() + "' --frames=1", 2, "no project file at"},
		{"malformed project", "--project='" + (Folder / "Broken.uproject").string() + "' --frames=1", 2,
			"HeadlessRunner: cannot read the project file " + (Folder / "Broken.uproject").string() + ": unexpected character at character 16\n"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FProgramRun Run = RunRunner(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Run.Output;
		EXPECT_NE(Run.Output.find(Case.Message), std::string::npos) << Run.Output;
		EXPECT_EQ(Run.Output.find("plugin descriptor"), std::string::npos) << Run.Output;
		// "Starting" comes with the project's path when a run begins, so its absence shows that
		// the runner gave up before that.
		EXPECT_EQ(Run.Output.find("Starting"), std::string::npos) << Run.Output;
	}
}

TEST_F(FHeadlessRunnerTest, OptionValuesFollowAnEqualsSignOrComeAsTheNextArgument)
{
	struct FCase
	{
		std::string Arguments;
		const char* Ran;
	};
	// Quoted but without the option name, so that the rows can put a space or an equals sign
	// before it.
	const std::string ProjectFile = "'" + (Folder / "Game.uproject").string() + "'";
	// The time is frames times delta: 3 / 60 = 0.050, 1 / 60 rounds to 0.017, 2 * 0.5 and 4 * 0.25
	// both give 1.000. A single frame is printed in the singular.
	const FCase Cases[] = {
		{"--project " + ProjectFile + " --frames 3", "Ran 3 frames (0.050 s); the game did not ask to exit."},
		{"--project=" + ProjectFile + " --frames=1", "Ran 1 frame (0.017 s); the game did not ask to exit."},
		{"--project " + ProjectFile + " --frames 2 --delta 0.5", "Ran 2 frames (1.000 s); the game did not ask to exit."},
		{"--project " + ProjectFile + " --delta=0.25 --frames=4", "Ran 4 frames (1.000 s); the game did not ask to exit."},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Arguments);
		const FProgramRun Run = RunRunner(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
		EXPECT_NE(Run.Output.find(Case.Ran), std::string::npos) << Run.Output;
		// A run with a frame count says nothing of running until the game quits.
		EXPECT_EQ(Run.Output.find("until the game asks to exit"), std::string::npos) << Run.Output;
	}
}

TEST_F(FHeadlessRunnerTest, HelpPrintsTheUsageAndExitCodesWithoutStarting)
{
	// The second form is a complete run with --help at its end; the help still wins.
	for (const std::string& Arguments : {std::string("--help"), Project() + " --frames=1 --help"})
	{
		SCOPED_TRACE(Arguments);
		const FProgramRun Run = RunRunner(Arguments);
		EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
		// starts_with, not a search: nothing may be printed ahead of the usage.
		EXPECT_TRUE(Run.Output.starts_with("Usage: HeadlessRunner [--project=<file.uproject>] [--frames=<N>] [--delta=<seconds>] [--print-cvar=<name>...]\n"
											"                      [--screenshot=<frame>:<file.png>...] [--background=<file.png>] [--window]\n"
											"                      [--walk=<file>] [--walk-output=<folder>] [--no-walk] [--saved-dir=<folder>]\n"
											"                      [engine arguments...]\n")) << Run.Output;
		for (const char* Line : {"  0    the run ended: its frames ran, its walk ended without a problem or the game asked to exit\n", "  1    bad arguments\n",
				 "  2    no project file, or one that cannot be read\n", "  3    the game did not start\n", "  4    --window without a display\n",
				 "  5    a screenshot could not be written\n",
				 "  6    the walk found a problem (an expectation that did not hold, a warning or error logged)\n", "  130  stopped by SIGINT (Ctrl-C)\n",
				 "  143  stopped by SIGTERM\n"})
		{
			EXPECT_NE(Run.Output.find(Line), std::string::npos) << Line;
		}
		EXPECT_EQ(Run.Output.find("Starting"), std::string::npos) << Run.Output;
	}
}

TEST_F(FHeadlessRunnerTest, ASignalStopsTheRunCleanlyAndRemovesItsFolder)
{
	struct FCase
	{
		int Signal;
		std::vector<std::string> Arguments;
		// What the runner prints once it ticks frames; it must arrive while the runner runs, as
		// its output goes into a pipe.
		const char* Running;
		// 128 plus the signal number: 130 for SIGINT (2), 143 for SIGTERM (15).
		int ExitCode;
		const char* Stopped;
	};
	const std::string ProjectFile = (Folder / "Game.uproject").string();
	// Neither run ends by itself in time: the first has no frame count, the second has 10^15
	// frames, which is still a valid count.
	const FCase Cases[] = {
		{SIGINT, {"--project", ProjectFile}, "No --frames given: running until the game asks to exit (Ctrl-C stops it).\n", 130, "; stopped by SIGINT.\n"},
		{SIGTERM, {"--project", ProjectFile, "--frames", "1000000000000000"}, "Game started in /Game/Maps/Start with 1 local player(s).\n", 143,
			"; stopped by SIGTERM.\n"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Stopped);
		// One folder per signal, so the check for emptiness sees only what this run left.
		const std::filesystem::path TempFolder = Folder / ("tmp-" + std::to_string(Case.Signal));
		std::filesystem::create_directories(TempFolder);
		FRunningRunner Runner(Case.Arguments, TempFolder);
		// Waiting for the message makes sure that the signal meets a running game and not one
		// still starting up.
		ASSERT_TRUE(Runner.WaitFor(Case.Running));
		const FProgramRun Run = Runner.Stop(Case.Signal);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Run.Output;
		EXPECT_NE(Run.Output.find(Case.Stopped), std::string::npos) << Run.Output;
		// The SIGINT run prints this once, the SIGTERM run not at all because it has a frame
		// count.
		EXPECT_LE(CountOf(Run.Output, "until the game asks to exit"), 1u) << Run.Output;
		// The engine shut down in its order: the temporary folder is gone, the project is untouched.
		EXPECT_TRUE(std::filesystem::is_empty(TempFolder)) << Run.Output;
		EXPECT_TRUE(std::filesystem::exists(Folder / "Game.uproject"));
	}
}

TEST_F(FHeadlessRunnerTest, ZeroFramesStillStartsAndStops)
{
	// Zero is the smallest count accepted; -1 is refused as a bad argument.
	const FProgramRun Run = RunRunner(Project() + " --frames=0");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_NE(Run.Output.find("Ran 0 frames"), std::string::npos) << Run.Output;
}

TEST_F(FHeadlessRunnerTest, ALinkedGameModuleLoadsAndEndsTheRunByAskingToExit)
{
	WriteFile(Folder / "Game.uproject", "{ \"FileVersion\": 3, \"Modules\": [ { \"Name\": \"RunnerProbe\", \"Type\": \"Runtime\", \"LoadingPhase\": \"Default\" } ] }\n");
	// This runner has the RunnerProbe module linked in. The option with one dash is an engine
	// argument, which the module reads.
	const FProgramRun Run = RunProgram(PROBE_RUNNER_PATH, Project() + " -ProbeExitAfter=7");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	const size_t Started = Find(Run, "RunnerProbe started; exit after 7 frames.");
	const size_t GameStarted = Find(Run, "Game started in /Game/Maps/Start");
	// 7 / 60 = 0.1167, printed as 0.117.
	const size_t Ran = Find(Run, "Ran 7 frames (0.117 s); the game asked to exit.");
	const size_t ShutDown = Find(Run, "RunnerProbe shut down after 7 frames.");
	ASSERT_NE(Started, std::string::npos) << Run.Output;
	ASSERT_NE(Ran, std::string::npos) << Run.Output;
	ASSERT_NE(ShutDown, std::string::npos) << Run.Output;
	EXPECT_LT(Started, GameStarted);
	// The summary comes before the modules are shut down.
	EXPECT_LT(Ran, ShutDown);
	EXPECT_EQ(CountOf(Run.Output, "No --frames given: running until the game asks to exit (Ctrl-C stops it)."), 1u) << Run.Output;

	// A fixed frame count ends the run first when it is the smaller.
	const FProgramRun Short = RunProgram(PROBE_RUNNER_PATH, Project() + " --frames=3 -ProbeExitAfter=7");
	EXPECT_NE(Find(Short, "Ran 3 frames (0.050 s); the game did not ask to exit."), std::string::npos) << Short.Output;

	// The runner without the module skips it.
	const FProgramRun Plain = RunRunner(Project() + " --frames=1");
	EXPECT_NE(Find(Plain, "Module RunnerProbe of the project is not linked into this runner; skipped."), std::string::npos) << Plain.Output;
}

TEST_F(FHeadlessRunnerTest, ConsoleVariablesAskedForArePrintedWithTheirPriority)
{
	// The option may be repeated. A name that is not registered gets a message of its own and
	// leaves the exit code at 0.
	const FProgramRun Run = RunProgram(PROBE_RUNNER_PATH, Project() + " --frames=1 --print-cvar=r.VSync --print-cvar=no.Such.Variable");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_NE(Find(Run, "Console variable r.VSync = \"0\" (set by Constructor)"), std::string::npos) << Run.Output;
	EXPECT_NE(Find(Run, "Console variable no.Such.Variable is not registered"), std::string::npos) << Run.Output;
}

TEST_F(FHeadlessRunnerTest, MessagesNameTheProjectsOwnFilesAtThePathTheUserGave)
{
	WriteFile(Folder / "Game.uproject", "{ \"FileVersion\": 3, \"Plugins\": [ { \"Name\": \"TavroSettings\", \"Enabled\": true } ] }\n");
	// The unknown word stands on the fourth line behind four spaces, which is the 4:5 in the
	// expected message.
	WriteFile(Folder / "Config" / "TavroSettings" / "game.zqset", "zqset 1\npage graphics \"Graphics\" {\n  section quality \"Quality\" {\n    colour red\n  }\n}\n");
	const std::filesystem::path TempFolder = Folder / "Temp";
	std::filesystem::create_directories(TempFolder);
	// Given relative to the folder it is started in, through a detour the path keeps.
	const std::string Command = "cd '" + Folder.parent_path().string() + "' && TMPDIR='" + TempFolder.string() + "' '" + HEADLESS_RUNNER_PATH + "' --project=./"
		+ Folder.filename().string() + "/../" + Folder.filename().string() + "/Game.uproject --frames=1";
	// The command is a whole shell line with its own cd and TMPDIR, so it goes straight to the
	// global function.
	const FProgramRun Run = ::RunProgram(Command);
	// An error in the settings file is logged but does not fail the run.
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	const std::string Recipe = (Folder / "Config" / "TavroSettings" / "game.zqset").string();
	// The expected path is absolute and has no "..", although the argument was relative and took a
	// detour.
	EXPECT_NE(Run.Output.find("Starting " + (Folder / "Game.uproject").string() + "\n"), std::string::npos) << Run.Output;
	EXPECT_NE(Run.Output.find(Recipe + ":4:5: error ZQ401: unknown keyword 'colour' in a section"), std::string::npos) << Run.Output;
	EXPECT_NE(Run.Output.find("Storage: files: " + (Folder / "Saved" / "TavroSettings").string()), std::string::npos) << Run.Output;
	// The temporary folder lies inside the project folder, so its full path is searched for; the
	// project's own paths do not contain it.
	EXPECT_EQ(Run.Output.find(TempFolder.string()), std::string::npos) << "no message names the runner's temporary folder\n" << Run.Output;
	EXPECT_TRUE(std::filesystem::is_empty(TempFolder)) << Run.Output;
}
