// The player subsystem's Blueprint functions, every one called by name through reflection in one
// table of calls on a game of two players: values, resets, the display confirmation, glyphs, the
// player's index, screens and dialogs, toasts, the pause-menu switch and key capture.
#include "Blueprint/ZQLibraryValues.h"
#include "PlayersTest.h"
#include "ReflectionTestSupport.h"
#include "UObject/UnrealType.h"

namespace
{
	// `own` has no scope line and each player holds its own value, while `size` is `scope
	// machine`, one value shared by the players, and `apply confirm`, so a change waits to be kept
	// or reverted. Both sliders start at 0.25, so a reset or a revert shows up as 0.25 coming
	// back.
	const char* const FunctionsRecipe = R"(zqset 1
page p "P" {
  slider own "Own" {
    range -10 .. 10
    step 0.25
    default 0.25
  }
  slider size "Size" {
    range 0 .. 1
    step 0.25
    default 0.25
    scope machine
    apply confirm
  }
  toggle flag "Flag" {
    default false
  }
}
)";
}

// `Call` is the single way the table reaches a function: it finds the function by name, fills a
// parameter block from text, runs it through `ProcessEvent` and reads the result as text. A
// renamed function or parameter therefore shows as a failed expectation, not as a compile error.
class FPlayerFunctionsTest : public FPlayersTest
{
protected:
	// Calls the function by name with the arguments as text; its result as text, "" without one.
	FString Call(int32 PlayerIndex, const TCHAR* Name, const TArray<TPair<const TCHAR*, const TCHAR*>>& Arguments)
	{
		UTavroSettingsPlayerSubsystem& Target = Subsystem(PlayerIndex);
		UFunction* Function = Target.FindFunction(FName(Name));
		// Returning a value rules out the ASSERT macros here, so a missing function adds a failure
		// and returns "?", which matches no expected result in the table, before the null pointer
		// could be used.
		if (!Function)
		{
			ADD_FAILURE() << PlayersTest::U8(Name) << " not found by name";
			return TEXT("?");
		}
		// `ProcessEvent` takes one block of memory laid out like the function's parameters, with
		// the return value in it. The arguments must be written before the call, and the result is
		// read from the same block after it.
		FParameterBlock Parms(Function);
		for (const TPair<const TCHAR*, const TCHAR*>& Argument : Arguments)
		{
			// An argument that can't be set is reported with its name, and the call still goes
			// ahead with the rest of the block.
			EXPECT_TRUE(Parms.Set(Argument.Key, Argument.Value)) << PlayersTest::U8(Name) << " " << PlayersTest::U8(Argument.Key);
		}
		Target.ProcessEvent(Function, Parms.Memory());
		// A function without a return property has nothing to read under `ReturnValue`, so it
		// yields an empty string. The table tells this case apart by a null `Result`.
		return Function->GetReturnProperty() ? Parms.Get(TEXT("ReturnValue")) : FString();
	}
};

TEST_F(FPlayerFunctionsTest, EveryBlueprintFunctionOfThePlayerSubsystemActsForItsPlayerWhenCalledByName)
{
	// The settings screen comes from this maker, so `OpenSettings` builds a test screen whose name
	// carries the requested page: page "p" gives "settings p". It writes to the fixture's
	// `Journal`, which is why the lambda captures `this`.
	ZQScreens::SetSettingsScreenMaker([this](const FZQScreenContext&, const FTavroSettingsOpenOptions& Options) {
		return MakeShared<PlayersTest::FTestScreen>(ETavroScreen::Settings, TEXT("settings ") + Options.Page, Journal);
	});
	StartGameWithRecipe(2, FunctionsRecipe);
	// Screen events are recorded for player 0, the player that opens the screens and dialogs in
	// the table.
	UPlayersTestRecorder* FirstScreens = RecordScreens(0);
	TArray<FString> Answers;
	int32 DialogId = -1;
	// Each call queues one dialog with the buttons yes and no, where no is also the cancel button,
	// so any end without a chosen button answers "no". The table passes dialog ids as plain text:
	// its first dialog is 1, and the three later steps name 2, 3 and 4. Another `ShowDialog` put
	// in before them would shift those numbers.
	const auto ShowDialog = [&] {
		FTavroDialogSpec Spec;
		FTavroDialogButton& Yes = Spec.Buttons.AddDefaulted_GetRef();
		Yes.Id = FName(TEXT("yes"));
		FTavroDialogButton& No = Spec.Buttons.AddDefaulted_GetRef();
		No.Id = FName(TEXT("no"));
		Spec.CancelButton = FName(TEXT("no"));
		DialogId = Subsystem(0).ShowDialog(Spec, [&Answers](FName Answer) { Answers.Add(Answer.ToString()); });
	};

	// One row is one call with what must come of it. The rows share one running game, so a row
	// sees the values, open screens and dialogs its predecessors left.
	struct FStep
	{
		const char* Name;
		int32 Player;
		const TCHAR* Function;
		// Parameter name and value, both as text. Structs use the engine's text form, such as
		// "(Type=Number,Number=1.0)", where fields left out keep their defaults.
		TArray<TPair<const TCHAR*, const TCHAR*>> Arguments;
		// The result as text; null for a function without one.
		const TCHAR* Result;
		// Runs just before the call. What it causes counts towards this row's `Effects`, because
		// the lists are emptied only at the end of a row: a dialog shown here gives the "opened
		// Dialog" of the same row.
		TFunction<void()> Before;
		// Screen events and dialog answers the call gave, "; " between them.
		const char* Effects;
	};
	// Order matters. Halves round up: 2.5 reads as 3 and -2.5 as -2. For the confirmation, player
	// 0 sets `size` from 0.25 to 0.75, player 1's keep is ignored, and player 0's revert brings
	// back 0.25; had the keep counted, 0.75 would have stayed. Then 0.5 is set, player 1's revert
	// is ignored and player 0 keeps 0.5.
	const FStep Steps[] = {
		{"loaded", 1, TEXT("AreSettingsLoaded"), {}, TEXT("True"), nullptr, ""},
		{"the second player's index", 1, TEXT("GetLocalPlayerIndex"), {}, TEXT("1"), nullptr, ""},
		{"the second player is not primary", 1, TEXT("IsPrimaryPlayer"), {}, TEXT("False"), nullptr, ""},
		{"the first player is", 0, TEXT("IsPrimaryPlayer"), {}, TEXT("True"), nullptr, ""},
		{"glyphs of keyboard and mouse", 1, TEXT("GetGlyphFamily"), {}, TEXT("KeyboardMouse"), nullptr, ""},
		{"a float set from code", 1, TEXT("SetSettingFloat"), {{TEXT("SettingId"), TEXT("p.own")}, {TEXT("Value"), TEXT("2.5")}}, TEXT("True"), nullptr, ""},
		{"read back as a float", 1, TEXT("GetSettingFloat"), {{TEXT("SettingId"), TEXT("p.own")}, {TEXT("Fallback"), TEXT("-1")}}, TEXT("2.5"), nullptr, ""},
		{"as an int, halves up", 1, TEXT("GetSettingInt"), {{TEXT("SettingId"), TEXT("p.own")}, {TEXT("Fallback"), TEXT("-1")}}, TEXT("3"), nullptr, ""},
		{"as a bool", 1, TEXT("GetSettingBool"), {{TEXT("SettingId"), TEXT("p.own")}, {TEXT("Fallback"), TEXT("False")}}, TEXT("True"), nullptr, ""},
		{"as a string", 1, TEXT("GetSettingString"), {{TEXT("SettingId"), TEXT("p.own")}, {TEXT("Fallback"), TEXT("x")}}, TEXT("2.5"), nullptr, ""},
		{"as a value", 1, TEXT("GetSettingValue"), {{TEXT("SettingId"), TEXT("p.own")}}, TEXT("(Type=Number,Bool=True,Number=2.5,String=\"2.5\")"), nullptr, ""},
		{"the first player's own value stays", 0, TEXT("GetSettingFloat"), {{TEXT("SettingId"), TEXT("p.own")}, {TEXT("Fallback"), TEXT("-1")}}, TEXT("0.25"), nullptr, ""},
		{"an unknown id gives the fallback", 1, TEXT("GetSettingString"), {{TEXT("SettingId"), TEXT("p.nope")}, {TEXT("Fallback"), TEXT("x")}}, TEXT("x"), nullptr, ""},
		{"a bool set", 1, TEXT("SetSettingBool"), {{TEXT("SettingId"), TEXT("p.flag")}, {TEXT("Value"), TEXT("True")}}, TEXT("True"), nullptr, ""},
		{"a string set", 1, TEXT("SetSettingString"), {{TEXT("SettingId"), TEXT("p.own")}, {TEXT("Value"), TEXT("-2.5")}}, TEXT("True"), nullptr, ""},
		{"an int of a negative half", 1, TEXT("GetSettingInt"), {{TEXT("SettingId"), TEXT("p.own")}, {TEXT("Fallback"), TEXT("0")}}, TEXT("-2"), nullptr, ""},
		{"a value set", 1, TEXT("SetSettingValue"), {{TEXT("SettingId"), TEXT("p.own")}, {TEXT("Value"), TEXT("(Type=Number,Number=1.0)")}}, TEXT("True"), nullptr, ""},
		{"an unknown id is refused", 1, TEXT("SetSettingValue"), {{TEXT("SettingId"), TEXT("p.nope")}, {TEXT("Value"), TEXT("(Type=Number,Number=1.0)")}}, TEXT("False"), nullptr, ""},
		{"the setting reset", 1, TEXT("ResetSetting"), {{TEXT("SettingId"), TEXT("p.own")}}, nullptr, nullptr, ""},
		{"back to its default", 1, TEXT("GetSettingFloat"), {{TEXT("SettingId"), TEXT("p.own")}, {TEXT("Fallback"), TEXT("-1")}}, TEXT("0.25"), nullptr, ""},
		{"the page reset", 1, TEXT("ResetPage"), {{TEXT("PageId"), TEXT("p")}}, nullptr, nullptr, ""},
		{"the toggle back too", 1, TEXT("GetSettingBool"), {{TEXT("SettingId"), TEXT("p.flag")}, {TEXT("Fallback"), TEXT("True")}}, TEXT("False"), nullptr, ""},
		{"the second player may not set a shared value", 1, TEXT("SetSettingValueAsPlayer"), {{TEXT("SettingId"), TEXT("p.size")}, {TEXT("Value"), TEXT("(Type=Number,Number=0.75)")}},
			TEXT("False"), nullptr, ""},
		{"set as the first player: the countdown", 0, TEXT("SetSettingValueAsPlayer"), {{TEXT("SettingId"), TEXT("p.size")}, {TEXT("Value"), TEXT("(Type=Number,Number=0.75)")}},
			TEXT("True"), nullptr, ""},
		{"the second player sees no confirmation", 1, TEXT("GetDisplayConfirmation"), {}, TEXT("(bWaiting=False,SecondsLeft=0.0,SecondsTotal=0.0,SettingIds=())"), nullptr, ""},
		{"nor keeps it", 1, TEXT("KeepDisplayChanges"), {}, nullptr, nullptr, ""},
		{"and reverts", 0, TEXT("RevertDisplayChanges"), {}, nullptr, nullptr, ""},
		{"the value is back", 0, TEXT("GetSettingFloat"), {{TEXT("SettingId"), TEXT("p.size")}, {TEXT("Fallback"), TEXT("-1")}}, TEXT("0.25"), nullptr, ""},
		{"the second player's revert does nothing", 1, TEXT("RevertDisplayChanges"), {}, nullptr,
			[this] { Subsystem(0).SetSettingValueAsPlayer(TEXT("p.size"), ZQLibrary::ToSettingsValue(zq::Value::FromNumber(0.5))); }, ""},
		{"the first player keeps", 0, TEXT("KeepDisplayChanges"), {}, nullptr, nullptr, ""},
		{"kept", 0, TEXT("GetSettingFloat"), {{TEXT("SettingId"), TEXT("p.size")}, {TEXT("Fallback"), TEXT("-1")}}, TEXT("0.5"), nullptr, ""},
		{"no screen yet", 0, TEXT("IsAnyScreenOpen"), {}, TEXT("False"), nullptr, ""},
		{"the pause menu", 0, TEXT("OpenPauseMenu"), {}, TEXT("True"), nullptr, "opened PauseMenu"},
		{"a dialog over it", 0, TEXT("IsScreenOpen"), {{TEXT("Screen"), TEXT("Dialog")}}, TEXT("True"), ShowDialog, "opened Dialog"},
		{"dialogs count as screens", 0, TEXT("IsAnyScreenOpen"), {}, TEXT("True"), nullptr, ""},
		{"everything closed: the dialog first", 0, TEXT("CloseAllScreens"), {}, nullptr, nullptr, "closed Dialog Code; closed PauseMenu Code; no"},
		{"no pause menu while not allowed", 0, TEXT("OpenPauseMenu"), {}, TEXT("False"), [this] { Call(0, TEXT("SetPauseMenuAllowed"), {{TEXT("bAllowed"), TEXT("False")}}); }, ""},
		{"allowed again", 0, TEXT("SetPauseMenuAllowed"), {{TEXT("bAllowed"), TEXT("True")}}, nullptr, nullptr, ""},
		{"the main menu", 0, TEXT("OpenMainMenu"), {}, TEXT("True"), nullptr, "opened MainMenu"},
		{"the settings on a page", 0, TEXT("OpenSettings"), {{TEXT("Options"), TEXT("(Page=\"p\")")}}, TEXT("True"), nullptr, "opened Settings"},
		{"both open", 0, TEXT("IsScreenOpen"), {{TEXT("Screen"), TEXT("Settings")}}, TEXT("True"), nullptr, ""},
		{"closed, newest first", 0, TEXT("CloseAllScreens"), {}, nullptr, nullptr, "closed Settings Code; closed MainMenu Code"},
		{"a dialog finished with no button: its cancel button", 0, TEXT("FinishDialog"), {{TEXT("DialogId"), TEXT("2")}, {TEXT("ButtonId"), TEXT("None")}}, nullptr,
			ShowDialog, "opened Dialog; closed Dialog Player; no"},
		{"a dialog finished with a button", 0, TEXT("FinishDialog"), {{TEXT("DialogId"), TEXT("3")}, {TEXT("ButtonId"), TEXT("yes")}}, nullptr, ShowDialog,
			"opened Dialog; closed Dialog Player; yes"},
		{"a dialog closed by code", 0, TEXT("CloseDialog"), {{TEXT("DialogId"), TEXT("4")}}, nullptr, ShowDialog, "opened Dialog; closed Dialog Code; no"},
		{"an id not in the queue", 0, TEXT("CloseDialog"), {{TEXT("DialogId"), TEXT("99")}}, nullptr, nullptr, ""},
		{"every dialog closed", 0, TEXT("CloseAllDialogs"), {}, nullptr, [&] { ShowDialog(); ShowDialog(); }, "opened Dialog; closed Dialog Code; no; no"},
		{"a toast", 0, TEXT("ShowToast"), {{TEXT("Toast"), TEXT("(Message=\"Saved\",Kind=Success)")}}, nullptr, nullptr, ""},
		{"no capture without an action", 0, TEXT("BeginKeyCapture"), {{TEXT("Device"), TEXT("KeyboardMouse")}, {TEXT("KeySlot"), TEXT("0")}}, TEXT("False"), nullptr, ""},
		{"none runs", 0, TEXT("IsCapturingKey"), {}, TEXT("False"), nullptr, ""},
		{"a cancel of none", 0, TEXT("CancelKeyCapture"), {}, nullptr, nullptr, ""},
		{"no key without an action", 0, TEXT("GetKeyForAction"), {{TEXT("Device"), TEXT("Gamepad")}, {TEXT("KeySlot"), TEXT("0")}}, TEXT("None"), nullptr, ""},
	};
	// A set, so functions called in several rows, such as `GetSettingFloat`, count once in the
	// total below.
	TSet<FString> Called;
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		if (Step.Before)
		{
			Step.Before();
		}
		// Looked up here as well as in `Call`, because a missing function must end the test: later
		// rows build on earlier ones, and the pointer is needed below to check for a return
		// property.
		UFunction* Function = Subsystem(Step.Player).FindFunction(FName(Step.Function));
		ASSERT_NE(Function, nullptr) << PlayersTest::U8(Step.Function);
		const FString Result = Call(Step.Player, Step.Function, Step.Arguments);
		if (Step.Result)
		{
			EXPECT_EQ(Result, Step.Result);
		}
		else
		{
			// A row without a result also claims that the function returns nothing, so a return
			// value added later fails here until the row states what it should be.
			EXPECT_EQ(Function->GetReturnProperty(), nullptr);
		}
		// Events come first and answers after them, whatever their real order. Closing two dialogs
		// at once gives "opened Dialog; closed Dialog Code; no; no": only one of them was ever on
		// screen, yet both callbacks were answered.
		TArray<FString> Effects = FirstScreens->Lines;
		Effects.Append(Answers);
		// Both lists are emptied after each row, so a late or extra event shows up in the next row
		// instead of being lost.
		FirstScreens->Lines.Reset();
		Answers.Reset();
		EXPECT_EQ(PlayersTest::U8(FString::Join(Effects, TEXT("; "))), Step.Effects);
		Called.Add(Step.Function);
	}
	// Every function the class declares for Blueprints is in the table, and there are 34.
	TArray<FString> Declared;
	// `ExcludeSuper` keeps functions inherited from the parent classes out of the count.
	for (TFieldIterator<UFunction> It(UTavroSettingsPlayerSubsystem::StaticClass(), EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		// Either flag is enough, so pure getters and callable functions are both covered.
		if (It->HasAnyFunctionFlags(FUNC_BlueprintCallable | FUNC_BlueprintPure))
		{
			Declared.Add(It->GetName());
			EXPECT_TRUE(Called.Contains(It->GetName())) << PlayersTest::U8(It->GetName());
		}
	}
	// With every declared function in `Called` and both counts at 34, the two sets are equal:
	// nothing is left out and no row calls a function that is not for Blueprints. A new Blueprint
	// function needs a row and a higher number in both lines.
	EXPECT_EQ(Declared.Num(), 34);
	EXPECT_EQ(Called.Num(), 34);
}
