// The headless runner's walk: lines that are no steps are refused with their line, a walk with the
// probe game writes its pictures and a log whose last line counts them and the problems, an
// expectation that does not hold fails the run, and the saved folder can be redirected.
#include "ProgramRun.h"
#include "StandIn/TextureStandIn.h"

#include "EngineTestHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
	// Creates missing parent folders and replaces a file that is already there, which lets one
	// test run several walks from the same walk.txt.
	void WriteText(const std::filesystem::path& Path, const std::string& Text)
	{
		std::filesystem::create_directories(Path.parent_path());
		std::ofstream(Path) << Text;
	}

	// A file that cannot be opened gives an empty string, so a missing log shows up as a failed
	// expectation on its text.
	std::string ReadText(const std::filesystem::path& Path)
	{
		std::ifstream File(Path);
		std::stringstream Text;
		Text << File.rdbuf();
		return Text.str();
	}
}

class FRunnerWalkTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string Pattern = (std::filesystem::temp_directory_path() / "tavro-walk-test-XXXXXX").string();
		ASSERT_NE(mkdtemp(Pattern.data()), nullptr);
		Folder = Pattern;
		WriteText(Folder / "Game.uproject", "{ \"FileVersion\": 3, \"Modules\": [ { \"Name\": \"RunnerProbe\", \"Type\": \"Runtime\", \"LoadingPhase\": \"Default\" } ] }\n");
	}

	void TearDown() override
	{
		std::error_code Error;
		std::filesystem::remove_all(Folder, Error);
	}

	// Each call rewrites walk.txt and names the same Out folder. Extra comes last on the command
	// line; the test below relies on that to name another --walk-output after the default one.
	FProgramRun Walk(const std::string& Steps, const std::string& Extra = std::string()) const
	{
		WriteText(Folder / "walk.txt", Steps);
		return RunProgram("'" PROBE_RUNNER_PATH "' --project='" + (Folder / "Game.uproject").string() + "' --walk='" + (Folder / "walk.txt").string() + "' --walk-output='"
			+ (Folder / "Out").string() + "' -ProbeWidget=" PROBE_ICON_FILE " " + Extra);
	}

	std::filesystem::path Folder;
};

TEST_F(FRunnerWalkTest, LinesThatAreNoStepsAreRefusedWithTheirLine)
{
	const struct
	{
		const char* Steps;
		const char* Message;
	} Cases[] = {
		{"wait 1s\njump\n", "line 2: not a step (press, release, tap, wait, expect, picture): jump"},
		{"press NoSuchKey\n", "line 1: not a key name of the engine: press NoSuchKey"},
		{"press Enter player 2\n", "line 1: the keyboard and the mouse belong to player 1: press Enter player 2"},
		{"# a comment\n\nwait soon\n", "line 3: wait <seconds>s needs 0 to 3600 seconds: wait soon"},
		{"wait 3 seconds\n", "line 1: wait <seconds>s or wait <N> frames: wait 3 seconds"},
		{"expect screen\n", "line 1: expect screen <kind>, no screen, text <words>, no text <words>, capture on|off or saved <file> <words>: expect screen"},
		{"expect saved ../../etc/passwd root\n", "line 1: a saved file is named inside the saved folder: expect saved ../../etc/passwd root"},
		{"picture a/b\n", "line 1: a picture's name is letters, digits, - and _: picture a/b"},
		{"tap Enter player 9\n", "line 1: a player is 1 to 4: tap Enter player 9"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Steps);
		const FProgramRun Run = Walk(Case.Steps);
		EXPECT_EQ(Run.ExitCode, 1) << Run.Output;
		// The closing newline is part of the match, so the message must end with the refused step
		// and nothing after it.
		EXPECT_TRUE(Run.Contains(std::string("HeadlessRunner: the walk ") + (Folder / "walk.txt").string() + ", " + Case.Message + "\n")) << Run.Output;
	}
}

TEST_F(FRunnerWalkTest, AWalkWritesItsPicturesAndALogAndFailsOnAProblem)
{
	// Saved beside the project file is where this walk looks for saved files, as it passes no
	// --saved-dir. The words "probe was" are matched as one phrase inside the file's text.
	WriteText(Folder / "Saved" / "Notes" / "seen.txt", "the probe was here\n");
	const FProgramRun Run = Walk("wait 2 frames\npicture first\nexpect text Settings\nexpect no text Missing\nexpect saved Notes/seen.txt probe was\nwait 0.5s\npicture second\n");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	// 2 frames and 0.5 s at 60 frames a second make 2 + 30 = 32 frames, and 32 / 60 = 0.533 s.
	EXPECT_TRUE(Run.Contains("Ran 32 frames (0.533 s); the walk ended.")) << Run.Output;
	EXPECT_TRUE(Run.Contains("walkthrough: 2 pictures, 0 problems\n" + (Folder / "Out").string() + "\n")) << Run.Output;
	// The prefix counts pictures, not steps: "second" is the seventh step but the second picture.
	for (const char* Name : {"01-first.png", "02-second.png"})
	{
		int32 Width = 0;
		int32 Height = 0;
		TArray<FColor> Pixels;
		EXPECT_TRUE(StandIn::ReadPng(FString(UTF8_TO_TCHAR((Folder / "Out" / Name).string().c_str())), Width, Height, Pixels)) << Name;
		EXPECT_EQ(Width, 1920);
		EXPECT_EQ(Height, 1080);
	}
	const std::string Log = ReadText(Folder / "Out" / "walkthrough.log");
	// The first picture comes after two frames, at 2 / 60 = 0.033 s.
	EXPECT_NE(Log.find("   0.033 s  picture first"), std::string::npos) << Log;
	EXPECT_NE(Log.find("picture: 01-first.png"), std::string::npos) << Log;
	EXPECT_TRUE(Log.ends_with("walkthrough: 2 pictures, 0 problems\n")) << Log;

	// An expectation that does not hold, a saved folder elsewhere: the run ends with 6, the log says why.
	const FProgramRun Failed = Walk("wait 2 frames\nexpect text Missing\nexpect saved Notes/seen.txt probe\npicture only\n", "--saved-dir='" + (Folder / "Elsewhere").string() + "'");
	// A failed expectation does not stop the walk: both fail, the picture after them is still
	// taken, and only then does the run end with 6. The Out folder is accepted again because the
	// first walk left it.
	EXPECT_EQ(Failed.ExitCode, 6) << Failed.Output;
	const std::string FailedLog = ReadText(Folder / "Out" / "walkthrough.log");
	EXPECT_NE(FailedLog.find("  problem: line 2: the last frame does not show \"Missing\""), std::string::npos) << FailedLog;
	// The file does exist under Saved, so this problem shows that --saved-dir moved the lookup.
	EXPECT_NE(FailedLog.find("  problem: line 3: no saved file " + (Folder / "Elsewhere").string() + "/Notes/seen.txt"), std::string::npos) << FailedLog;
	EXPECT_TRUE(FailedLog.ends_with("walkthrough: 1 pictures, 2 problems\n")) << FailedLog;
	// Only a folder an earlier walk left is emptied.
	WriteText(Folder / "Other" / "keep.txt", "mine\n");
	// This folder holds a file but no earlier walk, so the runner must refuse it and leave the
	// file alone. The test accepts any exit code but 0.
	const FProgramRun Refused = Walk("wait 1 frames\n", "--walk-output='" + (Folder / "Other").string() + "'");
	EXPECT_NE(Refused.ExitCode, 0) << Refused.Output;
	EXPECT_TRUE(std::filesystem::exists(Folder / "Other" / "keep.txt"));
}
