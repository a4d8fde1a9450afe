// Button actions: the menu requests they leave, restricted words for players who may not change
// shared values, resets of a page, and which buttons touch values shared with player 1.
#include "DriverTestSupport.h"
#include "Engine/LocalPlayer.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformApplicationMisc.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Runtime/ZQRuntime.h"
#include "RuntimeTestFixtures.h"
#include "TavroSettingsSubsystem.h"
#include "UObject/StrongObjectPtr.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// Page "video" holds shared values only, "audio" a value of each player's own, "keys" a
	// key-binding block.
	const char* const ActionRecipe = R"(page video "Video" {
  slider gamma "Gamma" {
    range 0 .. 1
    default 0.5
    scope machine
  }
  slider bright "Brightness" {
    range 0 .. 1
    default 0.5
    scope machine
  }
  button reset_here "Reset" {
    action reset_page
  }
  button open "Open audio" {
    action open_page audio
  }
  button calibrate "Calibrate" {
    action calibrate_brightness
  }
  button export "Export" {
    action export_settings
  }
  button bench "Benchmark" {
    action benchmark
  }
  button reset_video "Reset video" {
    action reset_page page=video
  }
  button reset_audio "Reset audio" {
    action reset_page page=audio
  }
  button reset_keys "Reset keys" {
    action reset_page page=keys
  }
  button reset_all "Reset all" {
    action reset_all
  }
  button credits "Credits" {
    action event "Open Credits"
  }
}
page audio "Audio" {
  slider volume "Volume" {
    range 0 .. 1
    default 0.5
  }
  slider master "Master" {
    range 0 .. 1
    default 0.5
    scope machine
  }
}
page keys "Keys" {
  bindings keyboard "Keyboard" {
    device kbm
  }
  slider look "Look" {
    range 0 .. 1
    default 0.5
    scope machine
  }
}
)";

	// "<kind> <argument> <message>" of the runtime's menu request, "none" without one.
	std::string DescribeRequest(const FZQRuntime& Runtime)
	{
		// The three parts are joined by single spaces even when one is empty. A request without a
		// message therefore ends in a space ("open_page audio "), and one without an argument has
		// two spaces in a row ("message  The settings ...").
		const FZQMenuRequest& Request = Runtime.GetMenuRequest();
		if (Request.Kind.IsNone())
		{
			return "none";
		}
		// Names compare ignoring case; the name table keeps the first spelling it met.
		return U8(Request.Kind.ToString().ToLower() + TEXT(" ") + Request.Argument + TEXT(" ") + Request.Message.ToString());
	}
}

// The number of players given to StartWith decides what a test can show. With two, the second one
// may not change shared values; with one, that case does not arise.
class FTavroActionTest : public FTavroRuntimeTest
{
protected:
	FZQRuntime& StartWith(int32 NumPlayers) { return StartGameWithRecipe(NumPlayers, ActionRecipe); }
};

// Each row starts from an empty request, so what is found afterwards comes from that one id. The
// "VIDEO.OPEN" row shows that ids are matched with their case.
TEST_F(FTavroActionTest, ButtonsLeaveTheRequestOfTheirWordAndOtherIdsNothing)
{
	FZQRuntime& Runtime = StartWith(1);
	struct FCase
	{
		const TCHAR* Id;
		const char* Request;
		// How often the runtime announced changed values: a button that leaves a request does so
		// once, although no value changed.
		int32 Announced;
	};
	const FCase Cases[] = {
		{TEXT("video.open"), "open_page audio ", 1},
		{TEXT("video.calibrate"), "calibrate_brightness video.calibrate ", 1},
		// Not a button, no such setting: nothing runs.
		{TEXT("video.gamma"), "none", 0},
		{TEXT("video.nothing"), "none", 0},
		{TEXT("VIDEO.OPEN"), "none", 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Id));
		// Without this the request of the row before would still stand, and the rows that expect
		// "none" would find it.
		Runtime.ClearMenuRequest();
		FValueEventLog Events(Runtime);
		Runtime.RunAction(Case.Id, GetLocalPlayer(0));
		EXPECT_EQ(DescribeRequest(Runtime), Case.Request);
		EXPECT_EQ(Events.ValuesChanged, Case.Announced);
	}
	// The last row of the loop leaves no request, so the player checked below can only come from
	// this call.
	Runtime.RunAction(TEXT("video.open"), GetLocalPlayer(0));
	EXPECT_EQ(Runtime.GetMenuRequest().Player.Get(), GetLocalPlayer(0));
}

TEST_F(FTavroActionTest, OnlyTheLastRequestOfAFrameReachesTheMenu)
{
	FZQRuntime& Runtime = StartWith(1);
	// A file where the export folder belongs: the export cannot be written.
	const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("TavroSettings"));
	// The folder has to go first, with its contents, because a file cannot be saved under the name
	// of an existing folder. A folder that is not there is no failure.
	IFileManager::Get().DeleteDirectory(*Folder, false, true);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *Folder));
	// A known text, so that the comparison below shows that the export replaced it.
	FPlatformApplicationMisc::ClipboardCopy(TEXT("before"));

	// This request is there to be overwritten: the failure message of the export takes its place,
	// and nothing of "open_page" remains.
	Runtime.RunAction(TEXT("video.open"), nullptr);
	Runtime.RunAction(TEXT("video.export"), nullptr);
	EXPECT_EQ(DescribeRequest(Runtime), "message  The settings could not be exported.");
	EXPECT_EQ(Runtime.GetMenuRequest().Player.Get(), nullptr);
	// The clipboard gets the text all the same.
	FString Clipboard;
	FPlatformApplicationMisc::ClipboardPaste(Clipboard);
	// The document is made a second time here, so two calls without a change between them have to
	// give the same text.
	EXPECT_EQ(Clipboard, Runtime.MakeExportDocument());
	// Left behind, the file would go on blocking the folder for whatever exports next.
	IFileManager::Get().Delete(*Folder);
}

// Player is an index into the local players, and -1 stands for a call without a player. Such a
// call counts as one that may change shared values, so calibrate runs for it as it does for player
// 0.
TEST_F(FTavroActionTest, RestrictedWordsRunOnlyForPlayersWhoMayChangeSharedValues)
{
	FZQRuntime& Runtime = StartWith(2);
	struct FCase
	{
		const TCHAR* Id;
		int32 Player;
		const char* Request;
	};
	const FCase Cases[] = {
		// Player 2 sees the shared values read-only.
		{TEXT("video.calibrate"), 1, "none"},
		{TEXT("video.export"), 1, "none"},
		{TEXT("video.open"), 1, "open_page audio "},
		{TEXT("video.calibrate"), 0, "calibrate_brightness video.calibrate "},
		{TEXT("video.calibrate"), -1, "calibrate_brightness video.calibrate "},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Id) + " " + std::to_string(Case.Player));
		Runtime.ClearMenuRequest();
		Runtime.RunAction(Case.Id, Case.Player >= 0 ? GetLocalPlayer(Case.Player) : nullptr);
		EXPECT_EQ(DescribeRequest(Runtime), Case.Request);
	}
}

// Both values are moved to 0.75 before each button, so 0.5 afterwards means "reset" and 0.75 means
// "left alone". For video.reset_here, which names no page, gamma goes back to 0.5 while
// audio.master keeps 0.75.
TEST_F(FTavroActionTest, ResetPageResetsTheButtonsOwnPageOrThePageItNames)
{
	FZQRuntime& Runtime = StartWith(1);
	struct FCase
	{
		const TCHAR* Button;
		const char* Gamma;
		const char* Master;
	};
	const FCase Cases[] = {
		{TEXT("video.reset_here"), "0.5", "0.75"},
		{TEXT("video.reset_audio"), "0.75", "0.5"},
		{TEXT("video.reset_all"), "0.5", "0.5"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Button));
		// A result above 1 ends the test here: a value that was not moved from its default would
		// make the reset look as if it had worked.
		ASSERT_LE(Runtime.SetSettingValue(TEXT("video.gamma"), zq::Value::FromNumber(0.75), true, nullptr), 1);
		ASSERT_LE(Runtime.SetSettingValue(TEXT("audio.master"), zq::Value::FromNumber(0.75), true, nullptr), 1);
		Runtime.RunAction(Case.Button, nullptr);
		EXPECT_EQ(ShownValue(Runtime.GetSettingValue(TEXT("video.gamma")).Get(zq::Value())), Case.Gamma);
		EXPECT_EQ(ShownValue(Runtime.GetSettingValue(TEXT("audio.master")).Get(zq::Value())), Case.Master);
	}
}

// Nothing is run here; the runtime is only asked about the button. bench and export count by their
// word alone, whereas a page reset counts only if the page holds nothing but shared settings. For
// player 1, reset_audio is false because of volume, although master on the same page is shared.
TEST_F(FTavroActionTest, ButtonsTouchSharedValuesByWordAndByThePageTheyReset)
{
	FZQRuntime& Runtime = StartWith(2);
	struct FCase
	{
		const char* Button;
		int32 Player;
		bool bTouches;
	};
	const FCase Cases[] = {
		{"video.bench", 1, true},
		{"video.export", 0, true},
		{"video.open", 1, false},
		{"video.reset_all", 1, false},
		// Every setting of video is shared; audio holds the player's own volume; keys has bindings.
		{"video.reset_here", 1, true},
		{"video.reset_video", 1, true},
		{"video.reset_audio", 1, false},
		{"video.reset_keys", 1, false},
		// Without an entry of its own nothing is told apart.
		{"video.reset_video", -1, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.Button) + " " + std::to_string(Case.Player));
		// Unlike RunAction, which ignores an unknown id, this lookup gives a pointer that is
		// dereferenced below, so a misspelt row has to stop here.
		const zq::Setting* Button = Runtime.GetModel().FindSetting(Case.Button);
		ASSERT_NE(Button, nullptr);
		const FZQPlayerContext Context = Runtime.GetPlayerContext(Case.Player >= 0 ? GetLocalPlayer(Case.Player) : nullptr);
		EXPECT_EQ(Runtime.ActionTouchesSharedValues(*Button, Context), Case.bTouches);
	}
}

TEST_F(FTavroActionTest, AnUnknownWordIsReportedOncePerCompileAndDoesNothing)
{
	// Cleared before the start, so that the count below covers this runtime alone.
	ClearLog();
	FZQRuntime& Runtime = StartWith(1);
	// The compiler refuses unknown words; a model made elsewhere may still hold one.
	for (zq::Setting& Setting : Runtime.GetRecipes().GetMutableCompilation().model.settings)
	{
		// The word is changed in the compiled model, after StartWith has run the recipe through
		// the compiler, which would have refused it.
		if (Setting.id == "video.open")
		{
			Setting.action = "dance";
		}
	}
	FValueEventLog Events(Runtime);
	Runtime.RunAction(TEXT("video.open"), nullptr);
	Runtime.RunAction(TEXT("video.open"), nullptr);
	// Two runs and one line: the notice "action:dance" stands after the first run and keeps the
	// second one quiet.
	EXPECT_EQ(CountLogLines(TEXT("video.open: unknown action 'dance'.")), 1) << U8(DescribeLog());
	EXPECT_TRUE(Runtime.HasNotice(TEXT("action:dance")));
	EXPECT_EQ(DescribeRequest(Runtime), "none");
	EXPECT_EQ(Events.ValuesChanged, 0);
}

TEST_F(FTavroActionTest, AnEventButtonRaisesTheEngineSubsystemsBlueprintEventOnlyForItsRuntime)
{
	FZQRuntime& Runtime = StartWith(1);
	// A dynamic delegate holds its object weakly, so the strong pointer is what keeps the recorder
	// alive while events are raised.
	const TStrongObjectPtr<URuntimeTestSettingRecorder> Recorder(NewObject<URuntimeTestSettingRecorder>());
	GetSubsystem()->OnCustomEvent.AddDynamic(Recorder.Get(), &URuntimeTestSettingRecorder::RecordEvent);
	Runtime.RunAction(TEXT("video.credits"), GetLocalPlayer(0));
	// A second runtime of the process has no say in the game's Blueprints.
	const TSharedRef<FZQRuntime> Other = MakeRuntime();
	ASSERT_TRUE(UseRecipe(*Other, ActionRecipe));
	Other->RunAction(TEXT("video.credits"), nullptr);
	// The lines are joined, so a second event, from Other or from a double raise, would show up as
	// a further entry after a comma.
	EXPECT_EQ(U8(FString::Join(Recorder->Lines, TEXT(", "))), "Open Credits video.credits");
	EXPECT_EQ(DescribeRequest(Runtime), "none");
}

TEST_F(FTavroActionTest, ACommandletRuntimeSaysTheExportFailedAndWritesNothing)
{
	StartGame(1);
	FZQRuntimeOptions Options;
	Options.bCommandlet = true;
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
	ASSERT_TRUE(UseRecipe(*Runtime, ActionRecipe));
	const FString ExportPath = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("TavroSettings/Export.json"));
	// An export left by an earlier run would make the check for a missing file fail.
	IFileManager::Get().Delete(*ExportPath);
	FPlatformApplicationMisc::ClipboardCopy(TEXT("before"));
	Runtime->RunAction(TEXT("video.export"), nullptr);
	// The message is the same as for a file that cannot be written, but here the clipboard keeps
	// its old text too.
	EXPECT_EQ(DescribeRequest(*Runtime), "message  The settings could not be exported.");
	EXPECT_FALSE(IFileManager::Get().FileExists(*ExportPath));
	FString Clipboard;
	FPlatformApplicationMisc::ClipboardPaste(Clipboard);
	EXPECT_EQ(U8(Clipboard), "before");
}
