// The settings menu's actions as they reach the runtime: focus moves with wrap and page counts,
// value steps on the step grid (whole-number sliders to their next kept value, choices wrapping on
// a press, never to a fallback), toggles, refused changes, confirm per row kind, page switches,
// applying pending values, resetting the page, key slots and the inline modal's buttons.
#include "SettingsMenuTest.h"
#include "StandIn/AudioMixerStandIn.h"
#include "UI/SZQToastStack.h"
#include "UI/ZQMenuSounds.h"

namespace
{
	// One recipe serves all the tests, and their expected strings rest on its details. Pages are
	// addressed by position: video 0, audio 1, hud 2. The "plain" theme sets no wrap and "wrapped"
	// turns it on for lists. In quality, "odd" depends on a capability that does not hold and
	// "custom" is the fallback, so steps can only land on low and high. The hdr toggle is
	// advanced, so it is a row only while its section is expanded. Adding or moving a video row
	// changes the row counts, the focus targets and the page moves expected below.
	const char* const ActionsRecipe = R"(zqset 1
theme plain "Plain" {
  layout tabs { }
}
theme wrapped "Wrapped" {
  layout tabs { }
  style list { wrap true }
}
page video "Video" {
  section basics "Basics" {
    toggle vsync "Vertical Sync" {
      scope machine
    }
    slider fine "Fine" {
      range 0 .. 1
      step 0.05
      default 0.95
    }
    slider wide "Wide" {
      range 0 .. 200
      default 100
    }
    slider whole "Whole" {
      range 0.5 .. 9.5
      step 1.5
      format int
      default 5
    }
    choice quality "Quality" {
      options {
        low "Low" {
          set hud.hints false
        }
        high "High" {
          set hud.hints true
        }
        odd "Odd" {
          enabled when cap.nothing
          set hud.hints true
        }
        custom "Custom"
      }
      default low
      fallback custom
    }
    button bench "Benchmark" {
      action event "Run"
    }
    button wipe "Wipe" {
      action event "Wipe"
      confirm "Really?"
    }
    info build "Build"
    toggle hdr "HDR" {
      advanced
    }
  }
}
page audio "Audio" {
  slider volume "Volume" {
    range 0 .. 1
    default 0.5
    apply pending
  }
  toggle mute "Mute" {
    apply pending
  }
}
page hud "HUD" {
  toggle hints "Hints"
}
)";
}

// Each test starts one game with StartActionsGame, makes one or more menus on it and then calls
// the core's methods directly. Runtime values outlive a menu, so a test that loops over cases has
// to put back what the previous case changed.
class FMenuActionTest : public FSettingsMenuTest
{
protected:
	FZQRuntime& StartActionsGame(int32 Players = 1)
	{
		StandIn::StartAudio();
		FZQRuntime& Runtime = StartGameWithRecipe(Players, ActionsRecipe);
		Runtime.GetRecipes().ResetStyleSet();
		return Runtime;
	}

	// Returns a menu that has been through two frames and can record sounds. Call it after setting
	// any values the menu should start from.
	TSharedRef<SZQMenu> MakeActionsMenu(FZQRuntime& Runtime, const TCHAR* Theme = TEXT("plain"), ULocalPlayer* Player = nullptr)
	{
		// The runtime keeps the last page between menus. Clearing it makes each menu open on the
		// video page, whichever page an earlier one was left on.
		Runtime.SetFactValue(TEXT("menu.last_page"), zq::Value());
		MenuTest::FMenuOptions Options;
		Options.ThemeId = Theme;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, Player, Options);
		Frame(*Menu);
		Frame(*Menu);
		FZQMenuSounds& Sounds = CoreOf(*Menu).Sounds;
		Sounds.bMuted = false;
		// An entry is registered for each known event, so that a played sound shows up in
		// LastPlayed for TakeSounds to read.
		for (const FName Event : FZQMenuSounds::GetEvents())
		{
			Sounds.Sounds.Add(Event).Event = Event;
		}
		return Menu;
	}

	// Reads and clears in one go, so a call whose result is dropped discards the sounds of the
	// setup. The names come in the order of GetEvents, not in the order played, and an event
	// played twice is listed once. "apply reset" therefore does not say which came first.
	static std::string TakeSounds(FZQMenuCore& Core)
	{
		std::string Played;
		for (const FName Event : FZQMenuSounds::GetEvents())
		{
			if (Core.Sounds.LastPlayed.Contains(Event))
			{
				Played += (Played.empty() ? "" : " ") + MenuTest::U8(Event.ToString().ToLower());
			}
		}
		Core.Sounds.LastPlayed.Empty();
		return Played.empty() ? "none" : Played;
	}

	// With a player the value is the one that player sees; without one it is the runtime's own. A
	// row without a value, such as a button, gives an empty string, which is why some expected
	// texts begin with a comma.
	static std::string ValueOf(FZQRuntime& Runtime, const TCHAR* Id, ULocalPlayer* Player = nullptr)
	{
		const zq::Value Value = Player ? Runtime.GetSettingValueForPlayer(Id, Player) : Runtime.GetSettingValue(FString(Id)).Get(zq::Value());
		return Value.kind == zq::ValueKind::Number ? zq::FormatNumber(Value.number) : Value.kind == zq::ValueKind::Bool ? (Value.IsTruthy() ? "on" : "off") : Value.text;
	}

	// Searches only the rows the menu currently lists, so a setting on another page or in a
	// collapsed advanced part gives INDEX_NONE.
	static int32 RowOf(const FZQMenuCore& Core, const TCHAR* Id)
	{
		return Core.Rows.IndexOfByPredicate([Id](const FZQMenuRow& Row) { return Row.Id == Id; });
	}

	// Lists the toasts still live, in stack order. Unlike TakeSounds it clears nothing, so a later
	// call repeats the earlier messages that have not expired.
	static std::string DescribeToasts(const FZQMenuCore& Core)
	{
		std::string Text;
		for (const TSharedPtr<FZQToastEntry>& Entry : Core.ToastStack->GetLive())
		{
			Text += (Text.empty() ? "" : " | ") + MenuTest::U8(Entry->Message.ToString());
		}
		return Text.empty() ? "no toast" : Text;
	}
};

TEST_F(FMenuActionTest, FocusMovesWrapOnlyWhereTheThemeSaysAndNeverOnARepeat)
{
	FZQRuntime& Runtime = StartActionsGame();
	struct FCase
	{
		const TCHAR* Theme;
		const TCHAR* From;
		// As the cases show, 1 moves up, 2 down, 7 to the first row and 8 to the last; 9 moves
		// nothing.
		uint8 Action;
		bool bRepeat;
		const char* Expected;
	};
	// A move that ends where it began is silent. The wrapped theme goes from the first row to the
	// advanced row at the end and back, but a held key stops at the edge, so holding it cannot run
	// round the list.
	const FCase Cases[] = {
		{TEXT("plain"), TEXT("video.vsync"), 1, false, "video.vsync, none"},
		{TEXT("wrapped"), TEXT("video.vsync"), 1, false, "advanced:video.basics, move"},
		{TEXT("wrapped"), TEXT("video.vsync"), 1, true, "video.vsync, none"},
		{TEXT("wrapped"), TEXT("advanced:video.basics"), 2, false, "video.vsync, move"},
		{TEXT("plain"), TEXT("video.fine"), 2, false, "video.wide, move"},
		{TEXT("plain"), TEXT("video.fine"), 8, false, "advanced:video.basics, move"},
		{TEXT("plain"), TEXT("video.fine"), 7, false, "video.vsync, move"},
		{TEXT("plain"), TEXT("video.vsync"), 7, false, "video.vsync, none"},
		{TEXT("plain"), TEXT("video.vsync"), 9, false, "video.vsync, none"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(FString(Case.Theme) + TEXT(" from ") + Case.From) + " action " + std::to_string(Case.Action) + (Case.bRepeat ? " repeated" : ""));
		const TSharedRef<SZQMenu> Menu = MakeActionsMenu(Runtime, Case.Theme);
		FZQMenuCore& Core = CoreOf(*Menu);
		Core.FocusRow(RowOf(Core, Case.From), true, false, false, true);
		// Drops whatever placing the focus may have played, leaving only the sound of the move
		// itself.
		TakeSounds(Core);
		Core.MoveFocus(Case.Action, Case.bRepeat);
		EXPECT_EQ(MenuTest::U8(Core.FocusedRowId) + ", " + TakeSounds(Core), Case.Expected);
	}
}

TEST_F(FMenuActionTest, APageMovesOneRowLessThanHalfTheRowsTheListShows)
{
	FZQRuntime& Runtime = StartActionsGame();
	const TSharedRef<SZQMenu> Menu = MakeActionsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	struct FCase
	{
		// The list's height in row pitches.
		float Pitches;
		int32 Moved;
	};
	// A page moves one row less than the list's height holds, so 5 pitches move 4 rows, and never
	// less than one row, so heights of 1 and 0 pitches still move 1.
	const FCase Cases[] = {{5.0f, 4}, {4.0f, 3}, {3.0f, 2}, {2.0f, 1}, {1.0f, 1}, {0.0f, 1}};
	const int32 First = Core.FirstFocusableRow();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Pitches << " pitches");
		// One pitch is a row and the gap below it. The height is written straight into the layout
		// and no frame follows in the loop, so the value stays as the case set it.
		Core.Layout.List.H = Case.Pitches * (Core.Layout.RowHeight + Core.Layout.RowGap);
		Core.FocusRow(First, true, false, false, false);
		Core.MoveFocus(6, false);
		int32 Moved = 0;
		// Counts the steps between focusable rows rather than subtracting indices, since rows that
		// cannot take the focus would inflate the difference.
		for (int32 Row = First; Row != Core.FocusedRow; Row = Core.NextFocusableRow(Row, 1, false))
		{
			++Moved;
		}
		EXPECT_EQ(Moved, Case.Moved);
		// Sent as a repeat, so this also shows that a held page key keeps moving.
		Core.MoveFocus(5, true);
		EXPECT_EQ(Core.FocusedRow, First) << "page up comes back as far";
	}
}

TEST_F(FMenuActionTest, ValueStepsLandOnTheirGridAndReachTheRuntime)
{
	FZQRuntime& Runtime = StartActionsGame();
	struct FCase
	{
		const char* Name;
		const TCHAR* Row;
		// Values set first, as "id=value" pairs.
		TArray<TPair<const TCHAR*, zq::Value>> Before;
		int32 Step;
		bool bRepeat;
		// The row's value after and the sounds.
		const char* Expected;
	};
	// The fine slider starts at 0.95, so one step of 0.05 reaches 1. The wide one has no step and
	// moves 200 / 20 = 10. The whole slider's grid is 0.5, 2, 3.5, 5, 6.5, 8, 9.5, of which only
	// 2, 5 and 8 are whole: from 5 it goes to 2 or 8, and from 8 it stays, as 9.5 is not whole. A
	// toggle's step names a state, up for on and down for off, so stepping up while on does
	// nothing, and a repeat is ignored.
	const FCase Cases[] = {
		{"a slider to the end of its range", TEXT("video.fine"), {}, 1, false, "1, tick"},
		{"a slider at the end", TEXT("video.fine"), {{TEXT("video.fine"), zq::Value::FromNumber(1.0)}}, 1, false, "1, none"},
		{"a slider down on a repeat", TEXT("video.fine"), {}, -1, true, "0.9, tick"},
		{"a slider without a step moves a twentieth", TEXT("video.wide"), {}, 1, false, "110, tick"},
		{"a whole-number slider down", TEXT("video.whole"), {}, -1, false, "2, tick"},
		{"a whole-number slider up", TEXT("video.whole"), {}, 1, false, "8, tick"},
		{"a whole-number slider at its last whole point", TEXT("video.whole"), {{TEXT("video.whole"), zq::Value::FromNumber(8.0)}}, 1, false, "8, none"},
		{"a choice forward", TEXT("video.quality"), {}, 1, false, "high, tick"},
		{"a choice past an unavailable option and the fallback wraps", TEXT("video.quality"), {{TEXT("video.quality"), zq::Value::FromString("high")}}, 1, false,
			"low, tick"},
		{"a choice back wraps too", TEXT("video.quality"), {}, -1, false, "high, tick"},
		{"a choice at its end stops on a repeat", TEXT("video.quality"), {{TEXT("video.quality"), zq::Value::FromString("high")}}, 1, true, "high, none"},
		{"a toggle on", TEXT("video.vsync"), {}, 1, false, "on, toggle_on"},
		{"a toggle already on", TEXT("video.vsync"), {{TEXT("video.vsync"), zq::Value::FromBool(true)}}, 1, false, "on, none"},
		{"a toggle off", TEXT("video.vsync"), {{TEXT("video.vsync"), zq::Value::FromBool(true)}}, -1, false, "off, toggle_off"},
		{"a toggle on a repeat", TEXT("video.vsync"), {}, 1, true, "off, none"},
		{"a button", TEXT("video.bench"), {}, 1, false, ", none"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The cases share one runtime, so the defaults are restored before each one. Without this
		// the second fine case would inherit the 1 left by the first.
		for (const TCHAR* Id : {TEXT("video.quality"), TEXT("video.vsync"), TEXT("video.fine"), TEXT("video.wide"), TEXT("video.whole")})
		{
			Runtime.ResetSetting(Id, nullptr);
		}
		for (const TPair<const TCHAR*, zq::Value>& Set : Case.Before)
		{
			// A result of 3 ends the test here, before a case is judged from a starting value it
			// did not get.
			ASSERT_NE(Runtime.SetSettingValue(Set.Key, Set.Value, true, nullptr), 3);
		}
		// Made after the starting values are in place, so the menu's views are built from them.
		const TSharedRef<SZQMenu> Menu = MakeActionsMenu(Runtime);
		FZQMenuCore& Core = CoreOf(*Menu);
		TakeSounds(Core);
		Core.AdjustValue(RowOf(Core, Case.Row), Case.Step, Case.bRepeat);
		EXPECT_EQ(ValueOf(Runtime, Case.Row) + ", " + TakeSounds(Core), Case.Expected);
	}
}

TEST_F(FMenuActionTest, AChangeTheRuntimeRefusesOrARowThatCannotChangeShakesWithAnError)
{
	FZQRuntime& Runtime = StartActionsGame(2);
	ULocalPlayer* const Second = GetLocalPlayer(1);
	// The first case depends on this: the second player must lack the right to change shared
	// values for the runtime to turn the step down.
	ASSERT_FALSE(Runtime.CanPlayerEditSharedValues(Second));
	const TSharedRef<SZQMenu> Menu = MakeActionsMenu(Runtime, TEXT("plain"), Second);
	FZQMenuCore& Core = CoreOf(*Menu);
	const int32 Row = RowOf(Core, TEXT("video.vsync"));
	ASSERT_NE(Row, INDEX_NONE);
	struct FCase
	{
		const char* Name;
		bool bDisable;
		bool bRepeat;
		const char* Expected;
	};
	// Both ways of refusing look the same to the player, an error sound and a shake with the value
	// kept. A held key on a disabled row stays quiet, so the error does not sound again with each
	// repeat.
	const FCase Cases[] = {
		{"refused by the runtime", false, false, "off, error, shaking"},
		{"a disabled row", true, false, "off, error, shaking"},
		{"a disabled row on a repeat", true, true, "off, none, still"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The previous case left the row shaking, which would hide whether this one starts a
		// shake.
		Core.FindOrAddValueState(TEXT("video.vsync")).ShakeTime = 0.0f;
		// Set both ways on purpose. Forcing the row enabled lets the first case get past the row's
		// own check and reach the runtime, while the others stop at the row.
		Core.SettingViews[Core.Rows[Row].SettingIndex].bEnabled = !Case.bDisable;
		TakeSounds(Core);
		Core.AdjustValue(Row, 1, Case.bRepeat);
		EXPECT_EQ(ValueOf(Runtime, TEXT("video.vsync"), Second) + ", " + TakeSounds(Core) + (Core.FindOrAddValueState(TEXT("video.vsync")).ShakeTime > 0.0f ? ", shaking" : ", still"),
			Case.Expected);
	}
}

TEST_F(FMenuActionTest, ConfirmActsByTheKindOfRow)
{
	FZQRuntime& Runtime = StartActionsGame();
	struct FCase
	{
		const TCHAR* Row;
		bool bFromPointer;
		// The row's value, whether a dialog waits, the rows' expansion, the toasts and sounds.
		const char* Expected;
	};
	// Confirm flips a toggle and moves a choice on by one, but leaves sliders and info rows alone,
	// even from the pointer. A button with a confirm text only opens its dialog and stays silent,
	// whereas bench acts at once. The advanced row adds hdr, taking 10 rows to 11.
	const FCase Cases[] = {
		{TEXT("video.vsync"), false, "on, no dialog, 10 rows, no toast, toggle_on"},
		{TEXT("video.quality"), false, "high, no dialog, 10 rows, no toast, tick"},
		{TEXT("video.fine"), false, "0.95, no dialog, 10 rows, no toast, none"},
		{TEXT("video.fine"), true, "0.95, no dialog, 10 rows, no toast, none"},
		{TEXT("video.build"), false, ", no dialog, 10 rows, no toast, none"},
		{TEXT("video.bench"), false, ", no dialog, 10 rows, no toast, confirm"},
		{TEXT("video.wipe"), false, ", dialog 1 for video.wipe, 10 rows, no toast, none"},
		{TEXT("advanced:video.basics"), false, ", no dialog, 11 rows, no toast, confirm"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Row) + (Case.bFromPointer ? " from the pointer" : ""));
		// Only these two settings are changed by the cases, so only they need restoring.
		Runtime.ResetSetting(TEXT("video.vsync"), nullptr);
		Runtime.ResetSetting(TEXT("video.quality"), nullptr);
		const TSharedRef<SZQMenu> Menu = MakeActionsMenu(Runtime);
		FZQMenuCore& Core = CoreOf(*Menu);
		// The expected count of 10 holds only with the advanced part closed, so any expansion is
		// dropped and the rows are rebuilt before the index is looked up.
		Core.ExpandedSections.Reset();
		Core.BuildRows(true);
		TakeSounds(Core);
		const int32 Row = RowOf(Core, Case.Row);
		ASSERT_NE(Row, INDEX_NONE);
		Core.Confirm(Row, Case.bFromPointer);
		Frame(*Menu);
		const std::string Dialog = Core.DialogKind ? "dialog " + std::to_string(Core.DialogKind) + " for " + MenuTest::U8(Core.DialogRowId) : std::string("no dialog");
		// Buttons, the info row and the advanced row have no value to report, so their part of the
		// text is left empty.
		const bool bSetting = FString(Case.Row).StartsWith(TEXT("video.")) && Case.Row != FString(TEXT("video.bench")) && Case.Row != FString(TEXT("video.wipe"))
			&& Case.Row != FString(TEXT("video.build"));
		EXPECT_EQ((bSetting ? ValueOf(Runtime, Case.Row) : std::string()) + ", " + Dialog + ", " + std::to_string(Core.Rows.Num()) + " rows, " + DescribeToasts(Core) + ", "
				+ TakeSounds(Core),
			Case.Expected);
		// The test never focuses this row itself, so Confirm has to leave the focus on it although
		// the list has been rebuilt around it.
		if (FString(Case.Row).StartsWith(TEXT("advanced:")))
		{
			EXPECT_EQ(MenuTest::U8(Core.FocusedRowId), MenuTest::U8(Case.Row)) << "the advanced row keeps the focus in the longer list";
		}
	}
}

TEST_F(FMenuActionTest, SwitchingPagesRemembersThePageAndShowsItFromItsFirstRow)
{
	FZQRuntime& Runtime = StartActionsGame();
	const TSharedRef<SZQMenu> Menu = MakeActionsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	// Starts from a late row and a scrolled list, so that a switch which failed to reset either
	// would show.
	Core.FocusRow(RowOf(Core, TEXT("video.build")), true, false, false, true);
	Core.Scroll = zq::Spring{120.0f, 0.0f, 120.0f};
	TakeSounds(Core);
	struct FCase
	{
		int32 Page;
		int32 Direction;
		const char* Expected;
	};
	// A direction of 0 is worked out from the page order: 0 to 2 gives +1 and 2 to 0 gives -1. A
	// given direction wins, so moving from page 0 to page 1 with -1 still leaves by -1. Asking for
	// the page already shown, or for page 7, which does not exist, changes nothing: the direction
	// and the remembered page stay and no sound plays.
	const FCase Cases[] = {
		{2, 0, "hud hud.hints, scroll 0, leaving -> +1, remembered hud, tab"},
		{0, 0, "video video.vsync, scroll 0, leaving -> -1, remembered video, tab"},
		{1, -1, "audio audio.volume, scroll 0, leaving -> -1, remembered audio, tab"},
		{1, 1, "audio audio.volume, scroll 0, leaving -> -1, remembered audio, none"},
		{7, 1, "audio audio.volume, scroll 0, leaving -> -1, remembered audio, none"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "page " << Case.Page);
		Core.SwitchPage(Case.Page, Case.Direction);
		const zq::Value* Found = Runtime.FindFact(TEXT("menu.last_page"));
		const zq::Value Remembered = Found ? *Found : zq::Value();
		EXPECT_EQ(MenuTest::U8(Core.CurrentPageId + TEXT(" ") + Core.FocusedRowId) + ", scroll " + zq::FormatNumber(Core.Scroll.target) + ", leaving -> "
				+ (Core.PageDirection > 0 ? "+1" : "-1") + ", remembered " + Remembered.text + ", " + TakeSounds(Core),
			Case.Expected);
	}
	// A new menu opens on the remembered page.
	const TSharedRef<SZQMenu> Again = MakeMenu(&Runtime, nullptr);
	// This menu comes from MakeMenu because MakeActionsMenu would clear the remembered page first.
	// Audio was the last switch that took effect.
	EXPECT_EQ(CoreOf(*Again).CurrentPageId, TEXT("audio"));
}

TEST_F(FMenuActionTest, ApplyingAndResettingReachTheRuntimeWithTheirToasts)
{
	FZQRuntime& Runtime = StartActionsGame();
	const TSharedRef<SZQMenu> Menu = MakeActionsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	// The audio rows exist only while their page is shown, and both of its settings hold changes
	// back until they are applied.
	Core.SwitchPage(1, 1);
	Frame(*Menu);
	TakeSounds(Core);

	// Nothing pending: nothing to apply.
	Core.ApplyPending();
	EXPECT_EQ(TakeSounds(Core) + ", " + DescribeToasts(Core), "none, no toast");

	// Volume has no step, so it moves a twentieth of its range: 0.5 + 1 / 20 = 0.55. The change
	// waits as pending until ApplyPending.
	Core.AdjustValue(RowOf(Core, TEXT("audio.volume")), 1, false);
	ASSERT_TRUE(Runtime.HasPending(nullptr));
	TakeSounds(Core);
	Core.ApplyPending();
	EXPECT_FALSE(Runtime.HasPending(nullptr));
	EXPECT_EQ(ValueOf(Runtime, TEXT("audio.volume")) + ", " + TakeSounds(Core) + ", " + DescribeToasts(Core), "0.55, apply, Settings applied");

	// The reset waits as pending too. Applying with nothing pending is silent, as checked above,
	// so the second "Settings applied" toast shows that the reset had left something to apply. The
	// first toast is still live and is listed again.
	Core.ResetPage();
	Core.ApplyPending();
	EXPECT_EQ(ValueOf(Runtime, TEXT("audio.volume")) + ", " + TakeSounds(Core) + ", " + DescribeToasts(Core), "0.5, apply reset, Settings applied | Defaults restored | Settings applied");
	// Mute was never changed, yet the reset marks it as well: the page's settings are marked
	// whether or not their value differed.
	EXPECT_TRUE(Core.RecentChanges.Contains(TEXT("audio.mute")));
	EXPECT_EQ(Core.ValueDirection, -1);
}

TEST_F(FMenuActionTest, SideStepsOnAKeyBindingRowMoveItsSlotWithinItsKeys)
{
	FZQRuntime& Runtime = StartActionsGame();
	const TSharedRef<SZQMenu> Menu = MakeActionsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	// The toggle's row stands in for a binding row of two keys and one default.
	const int32 Row = RowOf(Core, TEXT("video.vsync"));
	FZQSettingView& View = Core.SettingViews[Core.Rows[Row].SettingIndex];
	// Only the menu's view is turned into a binding row; the runtime still knows a toggle, which
	// is what lets the last check show that no value was set.
	View.Kind = 5;
	View.Keys = {EKeys::W, EKeys::Up};
	View.DefaultKeys = {EKeys::W};
	TakeSounds(Core);
	struct FStep
	{
		int32 Step;
		bool bRepeat;
		const char* Expected;
	};
	// Each step starts from the slot the one before left. Two keys give slots 0 and 1, and a step
	// is clamped to them: -5 from slot 1 lands on 0. Repeats are allowed here, and a step that
	// stays put is silent.
	const FStep Steps[] = {
		{-1, false, "slot 0, none"},
		{1, false, "slot 1, move"},
		{1, true, "slot 1, none"},
		{-5, true, "slot 0, move"},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Step);
		Core.AdjustValue(Row, Step.Step, Step.bRepeat);
		const FZQValueState& State = Core.FindOrAddValueState(TEXT("video.vsync"));
		EXPECT_EQ("slot " + std::to_string(State.SelectedSlot) + ", " + TakeSounds(Core), Step.Expected);
		// The spring's target must follow the selected slot, or the highlight would settle on a
		// different slot from the one the row acts on.
		EXPECT_EQ(State.SlotSpring.target, float(State.SelectedSlot));
	}
	EXPECT_EQ(ValueOf(Runtime, TEXT("video.vsync")), "off") << "a binding row's steps set no value";
}

TEST_F(FMenuActionTest, TheInlineModalsButtonsKeepOrRevertTheDisplayAndCancel)
{
	FZQRuntime& Runtime = StartActionsGame();
	const TSharedRef<SZQMenu> Menu = MakeActionsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	struct FCase
	{
		uint8 Kind;
		// -1: back out of the modal.
		int32 Button;
		const char* Expected;
	};
	// Kind 0 means closed. Backing out of kind 1 sounds like its button 1, not like button 0,
	// which confirms. A button index beyond the modal's own is ignored and leaves it open. Kind 2
	// plays the back sound but stays open.
	const FCase Cases[] = {
		{1, 0, "modal 0, confirm"},
		{1, 1, "modal 0, back"},
		{1, -1, "modal 0, back"},
		{1, 5, "modal 1, none"},
		{3, 2, "modal 0, back"},
		{3, -1, "modal 0, back"},
		{2, -1, "modal 2, back"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "kind " << int32(Case.Kind) << " button " << Case.Button);
		Core.OpenInlineModal(Case.Kind, FString());
		TakeSounds(Core);
		if (Case.Button < 0)
		{
			Core.BackOutOfInlineModal();
		}
		else
		{
			Core.PressInlineModalButton(Case.Button);
		}
		EXPECT_EQ("modal " + std::to_string(Core.ModalKind) + ", " + TakeSounds(Core), Case.Expected);
		// Some cases leave the modal open, so it is cleared before the next one opens its own.
		Core.ClearInlineModal();
	}
	// The modal's buttons move with the keys and wrap.
	Core.OpenInlineModal(3, FString());
	std::string Trail;
	for (const FKey& Key : {EKeys::Right, EKeys::Tab, EKeys::Down, EKeys::Left, EKeys::Gamepad_DPad_Up})
	{
		// The navigation action is passed as Invalid, so the keys themselves have to move the
		// focus.
		Core.HandleModalKeyDown(FKeyEvent(Key, FModifierKeysState(), 0, false, 0, 0), EUINavigationAction::Invalid);
		Trail += std::to_string(Core.ModalFocusedButton);
	}
	// Kind 3 has three buttons and starts on 0: Right goes to 1, Tab to 2, Down wraps to 0, Left
	// wraps back to 2 and the pad's up goes to 1.
	EXPECT_EQ(Trail, "12021");
}
