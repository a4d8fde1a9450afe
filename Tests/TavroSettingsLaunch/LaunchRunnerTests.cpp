// The headless runner's start with a launch plan in the user settings file: the plan's variables
// are set before the game starts, unless the run or the project turns plans off.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
	// The stream is a temporary that closes at the end of its statement, so the file is complete
	// before a runner is started on it.
	void WriteFile(const std::filesystem::path& Path, const std::string& Text)
	{
		std::filesystem::create_directories(Path.parent_path());
		std::ofstream(Path, std::ios::binary) << Text;
	}

	std::string ReadFile(const std::filesystem::path& Path)
	{
		std::ifstream Stream(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
	}

	// The entries cover a plain value, spaces around the name and the value, a line without an
	// equals sign, and a variable that nothing has registered.
	const char* const Plan = "[TavroSettings.Launch]\n"
							 "SwapChainProvider=\n"
							 "+ConsoleVariable=r.VSync=1\n"
							 "+ConsoleVariable= t.MaxFPS = 30 \n"
							 "+ConsoleVariable=no equals sign\n"
							 "+ConsoleVariable=plugin.NotYetRegistered=2\n";
}

class FLaunchRunnerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string Pattern = (std::filesystem::temp_directory_path() / "tavro-launch-test-XXXXXX").string();
		// mkdtemp creates the folder and replaces the Xs inside Pattern's own buffer, so Folder
		// must be taken from Pattern after the call.
		ASSERT_NE(mkdtemp(Pattern.data()), nullptr);
		Folder = Pattern;
		std::filesystem::copy_file(DEMO_PROJECT_PATH, Folder / "TavroSettingsDemo.uproject");
		WriteFile(UserSettings(), Plan);
	}

	void TearDown() override
	{
		std::error_code Error;
		// The overload with an error code does not throw, so a failed cleanup cannot fail the
		// test.
		std::filesystem::remove_all(Folder, Error);
	}

	std::filesystem::path UserSettings() const { return Folder / "Saved" / "Config" / "Windows" / "GameUserSettings.ini"; }

	FProgramRun Run(const std::string& Extra) const
	{
		// The quotes keep a path with spaces in one piece. Extra is appended bare, so it may be
		// empty or hold further switches.
		return RunProgram(std::string("'") + HEADLESS_RUNNER_PATH + "' --project='" + (Folder / "TavroSettingsDemo.uproject").string() + "' --frames=2 --print-cvar=r.VSync --print-cvar=t.MaxFPS " + Extra);
	}

	std::filesystem::path Folder;
};

TEST_F(FLaunchRunnerTest, TheRunnersStartSetsThePlansVariablesAtTheConfigurationPriority)
{
	const FProgramRun Started = Run("");
	EXPECT_EQ(Started.ExitCode, 0) << Started.Output;
	EXPECT_TRUE(Started.Contains("Console variable r.VSync = \"1\" (set by ConsoleVariablesIni)")) << Started.Output;
	// The plan's " t.MaxFPS = 30 " is trimmed on both sides of the equals sign, and the variable
	// prints the value as 30.0.
	EXPECT_TRUE(Started.Contains("Console variable t.MaxFPS = \"30.0\" (set by ConsoleVariablesIni)")) << Started.Output;
	EXPECT_FALSE(Started.Contains("Module TavroSettingsLaunch of plugin TavroSettings")) << Started.Output;
	// Neither the entry without an equals sign nor the unregistered variable produces a log line.
	EXPECT_FALSE(Started.Contains("LogTavroSettingsLaunch")) << Started.Output;
	// The plan is read, not rewritten.
	EXPECT_EQ(ReadFile(UserSettings()).find(Plan), 0u);
}

TEST_F(FLaunchRunnerTest, TheSwitchAndTheProjectSettingLeaveTheEnginesValues)
{
	struct FCase
	{
		const char* Name;
		const char* Arguments;
		const char* DefaultGame;
	};
	const FCase Cases[] = {
		{"switch", "-NoTavroLaunchPlan", ""},
		{"project setting", "", "[/Script/TavroSettings.TavroSettingsProjectSettings]\nbManageLaunchPlan=False\n"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The cases share the folder, so the file is written each time, and an empty text clears
		// the setting of another case.
		WriteFile(Folder / "Config" / "DefaultGame.ini", Case.DefaultGame);
		const FProgramRun Started = Run(Case.Arguments);
		EXPECT_EQ(Started.ExitCode, 0) << Started.Output;
		// The plan in the folder asks for 1 and 30. Seeing 0 and 0.0, still set by the
		// constructor, shows that nothing touched either variable.
		EXPECT_TRUE(Started.Contains("Console variable r.VSync = \"0\" (set by Constructor)")) << Started.Output;
		EXPECT_TRUE(Started.Contains("Console variable t.MaxFPS = \"0.0\" (set by Constructor)")) << Started.Output;
	}
}
