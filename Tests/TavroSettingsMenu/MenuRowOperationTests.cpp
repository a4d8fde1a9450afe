// The settings menu's row operations: focusing and scrolling to rows, details on demand, resets,
// slider drags, the wheel, the navigation repeat, the menu scale and the key-slot count; and the
// pointer targets a paint leaves.
#include "SettingsMenuTest.h"
#include "Widgets/Text/STextBlock.h"
#include "StandIn/AudioMixerStandIn.h"
#include "StandIn/SlateCoreStandIn.h"
#include "Rendering/DrawElements.h"
#include "UI/SZQPaintBox.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQMenuSounds.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQStyleRecords.h"
#include "Widgets/Text/STextBlock.h"

#include <cstdio>

namespace
{
	// One page: a heading and five rows, then a heading and eight toggles, so the list scrolls.
	const char* const RowsRecipe = R"(zqset 1
theme rows "Rows" {
  layout tabs { }
}
page video "Video" {
  section basics "Basics" {
    toggle vsync "Vertical Sync"
    slider fives "Fives" {
      range 0 .. 100
      step 5
      default 50
    }
    slider smooth "Smooth" {
      range 0 .. 1
      default 0.5
    }
    slider whole "Whole" {
      range 0 .. 10
      step 0.4
      format int
      default 0
    }
    choice mode "Mode" {
      options {
        a "A"
        b "B"
      }
      default a
    }
  }
  section more "More" {
    toggle t1 "One"
    toggle t2 "Two"
    toggle t3 "Three"
    toggle t4 "Four"
    toggle t5 "Five"
    toggle t6 "Six"
    toggle t7 "Seven"
    toggle t8 "Eight"
  }
}
)";

	// Rows of the page, by index.
	enum ERow : int32
	{
		// Headings take an index too, so the values follow the recipe's order: heading 0, settings
		// 1 to 5, heading 6, toggles 7 to 14. Adding or moving a line in the recipe shifts these
		// numbers.
		Basics = 0,
		Vsync = 1,
		Fives = 2,
		Smooth = 3,
		Whole = 4,
		Mode = 5,
		More = 6,
		T1 = 7,
		T8 = 14,
	};

	// Formats with %g, which keeps six significant digits and drops trailing zeros, so a float
	// such as 583.6f prints as "583.6" and can be compared as text in the case tables.
	std::string Num(double Value)
	{
		char Text[32];
		std::snprintf(Text, sizeof(Text), "%g", Value);
		return Text;
	}
}

// Fixture for tests that drive the menu's core directly and compare its state as one line of text.
// A case's expected string joins the value, the flags and the sounds, so a failure shows the whole
// outcome at once.
class FMenuRowOperationTest : public FSettingsMenuTest
{
protected:
	FZQRuntime& StartRowsGame()
	{
		StandIn::StartAudio();
		FZQRuntime& Runtime = StartGameWithRecipe(1, RowsRecipe);
		Runtime.GetRecipes().ResetStyleSet();
		return Runtime;
	}

	// A laid-out menu of the page whose sounds are heard (recorded, never throttled by a test).
	TSharedRef<SZQMenu> MakeRowsMenu(FZQRuntime& Runtime, int32 ControllerId = -1)
	{
		// The default controller id of -1 ties the menu to no single user; the wheel test passes 1
		// to get a menu that belongs to one user.
		MenuTest::FMenuOptions Options;
		Options.ThemeId = TEXT("rows");
		Options.ControllerId = ControllerId;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, nullptr, Options);
		// The rows and their heights are read by the tests straight after this call, so one frame
		// has to run before the menu is handed out.
		Frame(*Menu);
		FZQMenuSounds& Sounds = CoreOf(*Menu).Sounds;
		Sounds.bMuted = false;
		// Each event gets an entry in the sound set, so that whichever one an operation plays can
		// show up in LastPlayed under its own name.
		for (const FName Event : FZQMenuSounds::GetEvents())
		{
			Sounds.Sounds.Add(Event).Event = Event;
		}
		return Menu;
	}

	// The sounds played since the last call, in the order of the sound set.
	static std::string TakeSounds(FZQMenuCore& Core)
	{
		// LastPlayed is keyed by event, so a sound played twice between two calls is listed once.
		// Emptying it at the end makes the next call report later sounds only; tests also call
		// this just to discard what came before.
		std::string Played;
		for (const FName Event : FZQMenuSounds::GetEvents())
		{
			if (Core.Sounds.LastPlayed.Contains(Event))
			{
				Played += (Played.empty() ? "" : " ") + MenuTest::U8(Event.ToString());
			}
		}
		Core.Sounds.LastPlayed.Empty();
		return Played.empty() ? "none" : Played;
	}

	// Reads the value from the runtime and not from the menu's view, so it proves that an
	// operation reached the setting. Numbers go through Num, booleans become "on" or "off", other
	// kinds give their text, and "?" means the setting has no value.
	static std::string ValueOf(FZQRuntime& Runtime, const TCHAR* Id)
	{
		const TOptional<zq::Value> Value = Runtime.GetSettingValue(FString(Id));
		if (!Value)
		{
			return "?";
		}
		return Value->kind == zq::ValueKind::Number ? Num(Value->number) : Value->kind == zq::ValueKind::Bool ? (Value->IsTruthy() ? "on" : "off") : Value->text;
	}
};

// The cases run in order on one menu and build on each other's focus: the first three expect the
// row focused at the start, and "the same row" needs the case before it to have focused Fives.
TEST_F(FMenuRowOperationTest, FocusTakesSettingRowsOnlyAndRefreshesTheDetailsWhenTheRowChanges)
{
	FZQRuntime& Runtime = StartRowsGame();
	const TSharedRef<SZQMenu> Menu = MakeRowsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	// Two headings, five settings and eight toggles make 15. The ERow indices are only right while
	// this holds, so the test stops here otherwise.
	ASSERT_EQ(Core.Rows.Num(), 15);
	struct FCase
	{
		const char* Name;
		int32 Row;
		bool bSound;
		std::string Expected;
	};
	const FCase Cases[] = {
		{"a heading", Basics, true, "focus video.vsync, details 'Vertical Sync', none"},
		{"past the rows", 99, true, "focus video.vsync, details 'Vertical Sync', none"},
		{"before the rows", -1, true, "focus video.vsync, details 'Vertical Sync', none"},
		{"another row", Fives, true, "focus video.fives, details 'Fives', move"},
		// The details are left as they are: the marker shows they were not refreshed.
		{"the same row", Fives, true, "focus video.fives, details 'marker', none"},
		{"a row without sound", T1, false, "focus video.t1, details 'One', none"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.DetailTitle->SetText(FText::FromString(TEXT("marker")));
		// The refresh replaces the marker with the focused row's title, so the cases that must not
		// move the focus still expect 'Vertical Sync'.
		Core.RefreshDetailPane(true);
		// True only for the second Fives case. The marker is written again after the refresh, so
		// it survives just when FocusRow leaves the details alone.
		if (Case.Row == Fives && Core.FocusedRow == Fives)
		{
			Core.DetailTitle->SetText(FText::FromString(TEXT("marker")));
		}
		TakeSounds(Core);
		Core.FocusRow(Case.Row, false, Case.bSound, false, true);
		EXPECT_EQ("focus " + MenuTest::U8(Core.FocusedRowId) + ", details '" + MenuTest::U8(Core.DetailTitle->GetText().ToString()) + "', " + TakeSounds(Core), Case.Expected);
	}
}

// Compares ScrollTargetForRow with offsets worked out by hand, then checks that a snapping focus
// applies the same result.
TEST_F(FMenuRowOperationTest, TheScrollTargetShowsARowUnderItsHeadingsWithAMarginInsideTheContent)
{
	FZQRuntime& Runtime = StartRowsGame();
	const TSharedRef<SZQMenu> Menu = MakeRowsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	// The first heading 0.85 x 56 high, the second 56, rows 60, no gap: the content is
	// 47.6 + 56 + 13 x 60 = 883.6 high.
	Core.Layout.List.H = 300.0f;
	ASSERT_FLOAT_EQ(Core.ContentHeight, 883.6f);
	// The first heading, five rows and the second heading lie above it: 47.6 + 5 x 60 + 56 =
	// 403.6.
	ASSERT_FLOAT_EQ(Core.Rows[T1].Top, 403.6f);
	struct FCase
	{
		const char* Name;
		int32 Row;
		float From;
		float Viewport;
		float Expected;
	};
	// The margin is min(1.2 x 60, 0.3 x 300) = 72.
	const FCase Cases[] = {
		{"the first row shows the list's top", Vsync, 500.0f, 300.0f, 0.0f},
		{"a row in view stays", Smooth, 90.0f, 300.0f, 90.0f},
		{"a row below comes up with the margin under it", Whole, 0.0f, 300.0f, 227.6f + 60.0f + 72.0f - 300.0f},
		{"a row above comes down under its margin", Fives, 400.0f, 300.0f, 107.6f - 72.0f},
		// One row under one heading: the heading's top less the margin.
		{"the first row under a heading shows the heading", T1, 900.0f, 300.0f, 347.6f - 72.0f},
		{"the last row is held inside the content", T8, 0.0f, 300.0f, 883.6f - 300.0f},
		{"a row outside the list", 40, 123.0f, 300.0f, 123.0f},
		{"a list without height", T8, 123.0f, 0.0f, 123.0f},
		// A short list: the margin is 0.3 x 100 = 30.
		{"a short list", Whole, 0.0f, 100.0f, 227.6f + 60.0f + 30.0f - 100.0f},
	};
	// For example, Smooth spans 167.6 to 227.6. With its margin of 72 it needs 95.6 to 299.6, and
	// a view from 90 to 390 holds that, so the target stays at 90. T8 would want 883.6 + 72 - 300
	// = 655.6 and is cut to 583.6.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.Layout.List.H = Case.Viewport;
		// The answer depends on where the list is heading, so each case sets the spring's target
		// as its starting point.
		Core.Scroll.target = Case.From;
		EXPECT_FLOAT_EQ(Core.ScrollTargetForRow(Case.Row), Case.Expected);
	}
	// Focusing with a snap jumps there.
	Core.Layout.List.H = 300.0f;
	// The spring starts away from rest, so the snap has to place the position and clear the
	// velocity for both checks below to pass.
	Core.Scroll = zq::Spring{0.0f, 3.0f, 0.0f};
	Core.FocusRow(T8, true, false, false, true);
	EXPECT_FLOAT_EQ(Core.Scroll.position, 883.6f - 300.0f);
	EXPECT_FLOAT_EQ(Core.Scroll.velocity, 0.0f);
}

// SetDetailOpen returns whether it changed anything. Opening needs a layout with details on
// demand, while closing works without one, so a drawer left open by an earlier layout can still be
// shut.
TEST_F(FMenuRowOperationTest, DetailsOpenOnlyWhenTheLayoutHasThemOnDemand)
{
	FZQRuntime& Runtime = StartRowsGame();
	const TSharedRef<SZQMenu> Menu = MakeRowsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	struct FCase
	{
		const char* Name;
		bool bOnDemand;
		bool bDrawer;
		bool bWasOpen;
		bool bOpen;
		std::string Expected;
	};
	// A relayout is expected in one case only: the details open while the layout has no drawer
	// placed yet. Asking for the state that already holds is not taken and makes no sound.
	const FCase Cases[] = {
		{"opening without details on demand", false, false, false, true, "taken no, open no, relayout no, none"},
		{"opening on demand places the drawer", true, false, false, true, "taken yes, open yes, relayout yes, confirm"},
		{"opening with the drawer placed", true, true, false, true, "taken yes, open yes, relayout no, confirm"},
		{"opening what is open", true, true, true, true, "taken no, open yes, relayout no, none"},
		{"closing", true, true, true, false, "taken yes, open no, relayout no, back"},
		{"closing after the layout lost them", false, false, true, false, "taken yes, open no, relayout no, back"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.Layout.bDetailsOnDemand = Case.bOnDemand;
		Core.Layout.bDetailDrawer = Case.bDrawer;
		Core.bDetailOpen = Case.bWasOpen;
		// Both flags are cleared because "relayout yes" below needs both: the layout is to be
		// redone and the scroll position kept while doing so.
		Core.bLayoutDirty = false;
		Core.bKeepScroll = false;
		TakeSounds(Core);
		const bool bTaken = Core.SetDetailOpen(Case.bOpen, true);
		EXPECT_EQ(std::string("taken ") + (bTaken ? "yes" : "no") + ", open " + (Core.bDetailOpen ? "yes" : "no") + ", relayout " + (Core.bLayoutDirty && Core.bKeepScroll ? "yes" : "no") +
				", " + TakeSounds(Core),
			Case.Expected);
	}
}

// A reset is judged by four things: the setting's value, whether the change was noted in
// RecentChanges, the row's shake time and the sound.
TEST_F(FMenuRowOperationTest, AResetPutsSettingRowsBackAndShakesDisabledOnes)
{
	FZQRuntime& Runtime = StartRowsGame();
	const TSharedRef<SZQMenu> Menu = MakeRowsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	// Goes from a row to its view through SettingIndex. Call it for setting rows only; the loop
	// below checks IsFocusable first because its last case is a heading.
	const auto ViewOf = [&Core](int32 Row) -> FZQSettingView& { return Core.SettingViews[Core.Rows[Row].SettingIndex]; };
	struct FCase
	{
		const char* Name;
		int32 Row;
		const TCHAR* Id;
		zq::Value Changed;
		bool bDisabled;
		std::string Expected;
	};
	// The changed values all differ from the defaults, so a reset that did nothing would show. The
	// heading case changes Fives and expects 80 to stay, which proves that resetting a heading
	// does not reach the settings below it.
	const FCase Cases[] = {
		{"a toggle", Vsync, TEXT("video.vsync"), zq::Value::FromBool(true), false, "off, noted yes, shake 0, reset"},
		{"a slider", Fives, TEXT("video.fives"), zq::Value::FromNumber(80.0), false, "50, noted yes, shake 0, reset"},
		{"a choice", Mode, TEXT("video.mode"), zq::Value::FromString("b"), false, "a, noted yes, shake 0, reset"},
		{"a disabled row is shaken and kept", Fives, TEXT("video.fives"), zq::Value::FromNumber(80.0), true, "80, noted no, shake 0.25, error"},
		{"a heading", Basics, TEXT("video.fives"), zq::Value::FromNumber(80.0), false, "80, noted no, shake 0, none"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// At least 1 must come back, or the setting never left its default and the case would
		// prove nothing.
		ASSERT_GE(Runtime.SetSettingValue(FString(Case.Id), Case.Changed, false, nullptr), 1);
		Frame(*Menu);
		Core.RecentChanges.Empty();
		// Creates the state if there is none and zeroes the shake, so 0.25 afterwards can only
		// come from this reset.
		Core.FindOrAddValueState(FString(Case.Id)).ShakeTime = 0.0f;
		if (Core.Rows[Case.Row].IsFocusable())
		{
			// Written after the frame, with no other frame before ResetRow, so the row is reset
			// with exactly this enabled flag.
			ViewOf(Case.Row).bEnabled = !Case.bDisabled;
		}
		TakeSounds(Core);
		Core.ResetRow(Case.Row);
		const FZQValueState* State = Core.ValueStates.Find(FString(Case.Id));
		// A shake of -1 would mean that the row's value state is gone, which keeps that apart from
		// a state that is not shaking.
		EXPECT_EQ(ValueOf(Runtime, Case.Id) + ", noted " + (Core.RecentChanges.Contains(FString(Case.Id)) ? "yes" : "no") + ", shake " + Num(State ? State->ShakeTime : -1.0f) + ", " +
				TakeSounds(Core),
			Case.Expected);
		// The disabled and heading cases leave 80 behind, so the setting is put back here for the
		// next case to start from its default.
		Runtime.ResetSetting(FString(Case.Id), nullptr);
		Frame(*Menu);
	}

	// Key-binding rows: a locked row and one at its default keys are left alone; a changed one is
	// reset through the input service.
	struct FBindingCase
	{
		const char* Name;
		bool bLocked;
		bool bChanged;
		std::string Expected;
	};
	// The locked row also differs from its defaults, so the lock alone must hold the reset back.
	// The second case is unlocked, so there only the equal keys do.
	const FBindingCase BindingCases[] = {
		{"a locked binding row", true, true, "untouched, none"},
		{"a binding row at its defaults", false, false, "untouched, none"},
		{"a changed binding row", false, true, "noted, reset"},
	};
	for (const FBindingCase& Case : BindingCases)
	{
		SCOPED_TRACE(Case.Name);
		// The recipe has no key-binding rows, so the view of the toggle T1 is turned into one by
		// hand.
		FZQSettingView& View = ViewOf(T1);
		View.Kind = 5;
		View.bLocked = Case.bLocked;
		View.Keys = {EKeys::SpaceBar};
		// The row counts as changed when its keys differ from its default keys: Space against
		// Enter in the changed cases, the same single key otherwise.
		View.DefaultKeys = Case.bChanged ? TArray<FKey>{EKeys::Enter} : View.Keys;
		Core.RecentChanges.Empty();
		TakeSounds(Core);
		Core.ResetRow(T1);
		EXPECT_EQ(std::string(Core.RecentChanges.IsEmpty() ? "untouched" : "noted") + ", " + TakeSounds(Core), Case.Expected);
	}
}

// A drag maps the pointer's place between the track's ends onto the range, holds it inside, then
// rounds to the step.
TEST_F(FMenuRowOperationTest, ADragSetsTheSliderAlongItsTrackOnItsStepGrid)
{
	FZQRuntime& Runtime = StartRowsGame();
	const TSharedRef<SZQMenu> Menu = MakeRowsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	struct FCase
	{
		const char* Name;
		int32 Row;
		const TCHAR* Id;
		float X;
		// The track as painted; the same ends give no track.
		float Left = 100.0f;
		float Right = 300.0f;
		bool bDisabled = false;
		std::string Expected;
		// The view's range as the row shows it; the setting's own when both are 0.
		double Min = 0.0;
		double Max = 0.0;
	};
	// At 163 on a track from 100 to 300 the share is 63 / 200 = 0.315, so 31.5 on a range of 100,
	// and the nearest step of 5 is 30. At 108 the share is 0.04, so 0.4 on a range of 10; the
	// first multiple of 0.4 that is whole is 2, and 0.4 rounds back to 0.
	const FCase Cases[] = {
		{"the track's start", Fives, TEXT("video.fives"), 100.0f, 100.0f, 300.0f, false, "0, tick"},
		{"the track's end", Fives, TEXT("video.fives"), 300.0f, 100.0f, 300.0f, false, "100, tick"},
		{"left of the track", Fives, TEXT("video.fives"), -50.0f, 100.0f, 300.0f, false, "0, tick"},
		{"right of the track", Fives, TEXT("video.fives"), 900.0f, 100.0f, 300.0f, false, "100, tick"},
		{"between steps goes to the nearest", Fives, TEXT("video.fives"), 163.0f, 100.0f, 300.0f, false, "30, tick"},
		{"where the value already is", Fives, TEXT("video.fives"), 200.0f, 100.0f, 300.0f, false, "50, none"},
		{"an unstepped slider", Smooth, TEXT("video.smooth"), 130.0f, 100.0f, 300.0f, false, "0.15, tick"},
		// 0.4 lies on the step but the whole-number grid (every 2) takes it back to 0: result 0.
		{"a whole-number slider's grid wider than its step", Whole, TEXT("video.whole"), 108.0f, 100.0f, 300.0f, false, "0, none"},
		{"a track without width", Fives, TEXT("video.fives"), 300.0f, 200.0f, 200.0f, false, "50, none"},
		{"a disabled slider", Fives, TEXT("video.fives"), 300.0f, 100.0f, 300.0f, true, "50, none"},
		{"a toggle", Vsync, TEXT("video.vsync"), 300.0f, 100.0f, 300.0f, false, "off, none"},
		{"a pointer that is not a number", Fives, TEXT("video.fives"), NAN, 100.0f, 300.0f, false, "50, none"},
		{"an empty range", Fives, TEXT("video.fives"), 300.0f, 100.0f, 300.0f, false, "50, none", 20.0, 20.0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The track's ends are set by hand because a frame alone does not paint, and DragSlider
		// needs them to place the pointer.
		FZQValueState& State = Core.FindOrAddValueState(Core.Rows[Case.Row].Id);
		State.TrackLeft = Case.Left;
		State.TrackRight = Case.Right;
		State.ShakeTime = 0.0f;
		FZQSettingView& View = Core.SettingViews[Core.Rows[Case.Row].SettingIndex];
		View.bEnabled = !Case.bDisabled;
		// Both left at 0 keeps the setting's own range. The last case uses 20 to 20, a range
		// without width, and expects the value to stay.
		if (Case.Min != 0.0 || Case.Max != 0.0)
		{
			View.Min = Case.Min;
			View.Max = Case.Max;
		}
		TakeSounds(Core);
		Core.DragSlider(Case.Row, Case.X, true);
		EXPECT_EQ(ValueOf(Runtime, Case.Id) + ", " + TakeSounds(Core), Case.Expected);
		// Unlike a reset, a drag on a disabled slider does not shake the row; it is simply
		// ignored.
		EXPECT_FLOAT_EQ(State.ShakeTime, 0.0f);
		Runtime.ResetSetting(FString(Case.Id), nullptr);
		Frame(*Menu);
	}

	// Dragging across a stepped track sets only its multiples of 5, one tick per change.
	Core.FindOrAddValueState(TEXT("video.fives")).TrackLeft = 0.0f;
	Core.FindOrAddValueState(TEXT("video.fives")).TrackRight = 100.0f;
	// The track now runs from 0 to 100 over a range of 0 to 100, so one unit of X is one unit of
	// value.
	std::string Values;
	int32 Ticks = 0;
	// The value starts at the default of 50, so X = 0 already changes it and ticks. Rounding then
	// switches at 3, 8, 13 and 18, which gives 5, 10, 15 and 20: five ticks over 21 positions.
	for (float X = 0.0f; X <= 20.0f; X += 1.0f)
	{
		Core.DragSlider(Fives, X, true);
		Ticks += Core.Sounds.LastPlayed.Contains(TEXT("tick")) ? 1 : 0;
		// Emptied at each position; otherwise one tick would be counted again at every later X.
		Core.Sounds.LastPlayed.Empty();
		const std::string Value = ValueOf(Runtime, TEXT("video.fives"));
		// Compares with the text after the last space, the value recorded last, so a value is
		// added only when it changes and a step back would show up as well.
		if (Values.empty() || Values.substr(Values.rfind(' ') + 1) != Value)
		{
			Values += " " + Value;
		}
		Frame(*Menu);
	}
	EXPECT_EQ(Values, " 0 5 10 15 20");
	EXPECT_EQ(Ticks, 5);
}

// Starting from a target of 200, a notch of 1 subtracts 1.5 x 60 = 90. Targets are held between 0
// and 883.6 - 300 = 583.6.
TEST_F(FMenuRowOperationTest, TheWheelScrollsByOneAndAHalfRowsForItsOwnUserOnly)
{
	FZQRuntime& Runtime = StartRowsGame();
	struct FCase
	{
		const char* Name;
		// With -1 the wheel of user 0 and of user 3 both work; with 1 the wheel of user 0 is left
		// unhandled.
		int32 ControllerId;
		uint32 User;
		float Delta;
		bool bClosing = false;
		bool bModal = false;
		std::string Expected;
	};
	// Rows 60 high with no gap: a notch moves 90.
	const FCase Cases[] = {
		{"a notch up", -1, 0, 1.0f, false, false, "handled, 110"},
		{"a notch down", -1, 3, -1.0f, false, false, "handled, 290"},
		{"far down is held at the content's end", -1, 0, -40.0f, false, false, "handled, 583.6"},
		{"far up is held at the top", -1, 0, 40.0f, false, false, "handled, 0"},
		{"the menu's own user", 1, 1, 1.0f, false, false, "handled, 110"},
		{"another user", 1, 0, 1.0f, false, false, "unhandled, 200"},
		{"while closing", -1, 0, 1.0f, true, false, "unhandled, 200"},
		{"under an inline modal", -1, 0, 1.0f, false, true, "handled, 200"},
		{"no movement", -1, 0, 0.0f, false, false, "handled, 200"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The controller id is chosen when a menu is made, so each case makes its own.
		const TSharedRef<SZQMenu> Menu = MakeRowsMenu(Runtime, Case.ControllerId);
		FZQMenuCore& Core = CoreOf(*Menu);
		Core.Layout.List.H = 300.0f;
		Core.Scroll.target = 200.0f;
		Core.bClosing = Case.bClosing;
		// A modal and a closing menu both keep the list still but answer differently: the modal
		// still handles the wheel event, while the closing menu leaves it unhandled.
		Core.ModalKind = Case.bModal ? 1 : 0;
		// This menu has not been painted, so no slider track lies under the pointer at 10, 10 and
		// the wheel goes to the list. The last test covers the wheel over a track.
		const FPointerEvent Wheel(Case.User, 0, FVector2D(10.0, 10.0), FVector2D(10.0, 10.0), TSet<FKey>(), EKeys::MouseWheelAxis, Case.Delta, FModifierKeysState());
		const FReply Reply = Core.HandleMouseWheel(FGeometry(), Wheel);
		EXPECT_EQ(std::string(Reply.IsEventHandled() ? "handled" : "unhandled") + ", " + Num(Core.Scroll.target), Case.Expected);
		Core.bClosing = false;
		Core.ModalKind = 0;
	}
}

// The first repeat comes 0.35 s after the press and the rest 0.1 s apart.
TEST_F(FMenuRowOperationTest, AHeldDirectionRepeatsFromAThirdOfASecondOnAboutTenTimesASecond)
{
	FZQRuntime& Runtime = StartRowsGame();
	const TSharedRef<SZQMenu> Menu = MakeRowsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	Core.StartNavRepeat(EKeys::Down, 1);
	const double Start = Core.Now;
	EXPECT_DOUBLE_EQ(Core.NextNavRepeatTime, Start + 0.35);
	// Frames of 10 ms: the count of repeats at each time after the press.
	struct FStep
	{
		double At;
		int32 Repeats;
	};
	// Repeats fall at 0.35, 0.45, 0.55 and so on up to 0.95, which makes seven by 0.96. The first
	// four times lie 10 ms before and after the first two repeats, so a shifted delay or rate is
	// noticed.
	const FStep Steps[] = {{0.34, 0}, {0.36, 1}, {0.44, 1}, {0.46, 2}, {0.56, 3}, {0.96, 7}};
	for (const FStep& Step : Steps)
	{
		// The steps share one running clock: each goes on from the time the step before it
		// reached.
		while (Core.Now < Start + Step.At - 1e-9)
		{
			Frame(*Menu, FVector2D(1920.0, 1080.0), 1.0f, 0.01f);
		}
		EXPECT_EQ(Core.NavRepeatCount, Step.Repeats) << Step.At << " s after the press";
	}
	EXPECT_TRUE(Core.bNavRepeat);
	Core.bClosing = true;
	// The next repeat would be due at about 1.05 s and this frame ends past it, so a count still
	// at 7 shows that closing stops the repeat before it can fire once more.
	Frame(*Menu, FVector2D(1920.0, 1080.0), 1.0f, 0.1f);
	EXPECT_FALSE(Core.bNavRepeat) << "closing stops the repeat";
	EXPECT_EQ(Core.NavRepeatCount, 7);
	Core.bClosing = false;
}

TEST_F(FMenuRowOperationTest, TheMenuScaleFollowsAHeldScaleThenTheScreensUnlessTheDesignIsFixed)
{
	FZQRuntime& Runtime = StartRowsGame();
	const TSharedRef<SZQMenu> Menu = MakeRowsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	struct FCase
	{
		const char* Name;
		float Held;
		bool bAdaptive;
		float ScreenScale;
		bool bFixedDesign;
		float Expected;
	};
	// A result of 0 means that no menu scale applies. A held scale above 0 wins over the screen's;
	// without one, the screen's counts only if it adapts, is not too small and the design is not
	// fixed.
	const FCase Cases[] = {
		{"the screen's scale", 0.0f, true, 1.25f, false, 1.25f},
		{"a held scale over the screen's", 1.5f, true, 1.25f, false, 1.5f},
		{"a screen that does not adapt", 0.0f, false, 1.25f, false, 0.0f},
		{"a scale too small to use", 0.0f, true, 0.05f, false, 0.0f},
		{"a fixed design", 0.0f, true, 1.25f, true, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.HeldMenuScale = Case.Held;
		Core.Screen.bAdaptive = Case.bAdaptive;
		Core.Screen.MenuScale = Case.ScreenScale;
		Core.bFixedDesign = Case.bFixedDesign;
		EXPECT_FLOAT_EQ(Core.GetMenuScale(), Case.Expected);
	}
	Core.HeldMenuScale = 0.0f;
	Core.bFixedDesign = false;
}

// Covers two measures of a row's value side: how many key slots it shows and how wide a toggle's
// label is.
TEST_F(FMenuRowOperationTest, KeySlotsCountTheViewsKeysAndTheBindingPagesSlots)
{
	FZQRuntime& Runtime = StartRowsGame();
	const TSharedRef<SZQMenu> Menu = MakeRowsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	struct FCase
	{
		const char* Name;
		int32 Keys;
		bool bBindings;
		int32 Slots;
		int32 Expected;
	};
	// The result is the largest of the number of keys, the page's slots and 1, where the slots
	// count on a binding page only. Four keys on a page with two slots give 4; no keys and no
	// slots still give 1.
	const FCase Cases[] = {
		{"no keys off a binding page", 0, false, 3, 1},
		{"three keys off a binding page", 3, false, 2, 3},
		{"a binding page's slots", 1, true, 2, 2},
		{"more keys than the page's slots", 4, true, 2, 4},
		{"a page without slots", 0, true, 0, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQSettingView View;
		View.Kind = 5;
		for (int32 Key = 0; Key < Case.Keys; ++Key)
		{
			View.Keys.Add(EKeys::SpaceBar);
		}
		Core.CurrentPage.bBindings = Case.bBindings;
		Core.CurrentPage.Slots = Case.Slots;
		EXPECT_EQ(Core.GetKeySlotCount(View), Case.Expected);
	}

	// The toggle label is as wide as the widest of "On", "Off" and the value text.
	FZQSettingView Toggle;
	const FZQTextStyle& Style = Core.Skin->GetTextStyle(FZQStyleParts::Get().RowValue);
	const float Off = ZQPaint::MeasureText(FText::FromString(TEXT("Off")), Style, Core.FontResolver, 1.0f).X;
	// Without a real width the comparisons below could pass as 0 against 0.
	ASSERT_GT(Off, 0.0f);
	// "On" is the value shown, yet the width of "Off" is expected, so the label keeps its width
	// when the toggle flips.
	Toggle.ValueText = FText::FromString(TEXT("On"));
	EXPECT_FLOAT_EQ(Core.MeasureToggleLabel(Toggle), Off);
	Toggle.ValueText = FText::FromString(TEXT("Always on, every frame"));
	EXPECT_FLOAT_EQ(Core.MeasureToggleLabel(Toggle), ZQPaint::MeasureText(Toggle.ValueText, Style, Core.FontResolver, 1.0f).X);
}

// Hit regions are collected by a paint in the order they are drawn, and HitTest takes the last one
// that holds the point. The test adds regions by hand to create overlaps.
TEST_F(FMenuRowOperationTest, APaintLeavesItsOwnRegionsAndThePointerFindsTheLastPaintedOnTop)
{
	FZQRuntime& Runtime = StartRowsGame();
	const TSharedRef<SZQMenu> Menu = MakeRowsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	FZQHitRegion Hit;
	EXPECT_FALSE(Core.HitTest(FVector2D(300.0, 300.0), Hit)) << "nothing before the first paint";

	const FVector2D Pixels(1920.0, 1080.0);
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Menu, Pixels, 1.0f, Elements);
	// A copy, because regions are added to the core's list further down and a second paint fills
	// it anew; the copy is what that paint is compared with.
	const TArray<FZQHitRegion> Painted = Core.HitRegions;
	// A tab for the page, a region for each row in the list's viewport and, as the list
	// overflows, the scrollbar's track and thumb last.
	ASSERT_GE(Painted.Num(), 5);
	EXPECT_EQ(Painted[0].Kind, EZQHitKind::PageItem);
	EXPECT_EQ(Painted[0].Index, 0);
	EXPECT_EQ(Painted[1].Kind, EZQHitKind::RowBody);
	// The scrollbar's regions follow the rows; the prompts bar paints last, its Back prompt last of all.
	const int32 LastOfList = Painted.FindLastByPredicate([](const FZQHitRegion& Region) { return Region.Kind != EZQHitKind::Button; });
	ASSERT_NE(LastOfList, INDEX_NONE);
	EXPECT_EQ(Painted[LastOfList].Kind, EZQHitKind::ScrollThumb);
	EXPECT_EQ(Painted.Last().Tag, FName(TEXT("back")));

	// A later region over a row lies on top of it.
	const FZQHitRegion Row = Painted[2];
	// Covers the row's full height from 100 to 300 right of its left edge, so the row can still be
	// reached on the track's left side.
	Core.HitRegions.Add({EZQHitKind::SliderTrack, Row.X + 100.0f, Row.Y, 200.0f, Row.H, Row.Row, -1, NAME_None});
	// Regions are stored in the painted page's local space while HitTest takes an absolute
	// position, so Probe converts each point with this geometry.
	const FGeometry& Page = Core.PagePaint->GetPaintedGeometry();
	const auto Probe = [&](float X, float Y) {
		FZQHitRegion Found;
		// A kind of 255 marks a miss, so a point outside every region can be compared like a hit.
		return Core.HitTest(Page.LocalToAbsolute(FVector2D(X, Y)), Found) ? Found : FZQHitRegion{255, 0.0f, 0.0f, 0.0f, 0.0f, -1, -1, NAME_None};
	};
	for (const FZQHitRegion& Region : Core.HitRegions)
	{
		// Right and bottom edges do not belong to a region, so the corners are taken 0.01 inside
		// them.
		const float Right = Region.X + Region.W - 0.01f;
		const float Bottom = Region.Y + Region.H - 0.01f;
		for (const FVector2f Point : {FVector2f(Region.X, Region.Y), FVector2f(Right, Region.Y), FVector2f(Region.X, Bottom), FVector2f(Right, Bottom),
				 FVector2f(Region.X + Region.W / 2.0f, Region.Y + Region.H / 2.0f)})
		{
			// The expected target: the last region holding the point.
			const FZQHitRegion* Expected = nullptr;
			// Works the answer out independently by walking the whole list and keeping the last
			// region that holds the point. Each point lies in its own region, so there is one to
			// find.
			for (const FZQHitRegion& Each : Core.HitRegions)
			{
				Expected = Each.Contains(Point.X, Point.Y) ? &Each : Expected;
			}
			ASSERT_NE(Expected, nullptr);
			EXPECT_TRUE(Probe(Point.X, Point.Y).IsSameTarget(*Expected)) << "kind " << int32(Region.Kind) << " row " << Region.Row << " at " << Point.X << ", " << Point.Y;
		}
	}
	// 150 falls inside the added track, which spans 100 to 300, and 50 falls to the left of it,
	// where the row itself shows again.
	EXPECT_EQ(Probe(Row.X + 150.0f, Row.Y + 1.0f).Kind, EZQHitKind::SliderTrack);
	EXPECT_EQ(Probe(Row.X + 50.0f, Row.Y + 1.0f).Kind, EZQHitKind::RowBody);
	EXPECT_EQ(Probe(Row.X + Row.W, Row.Y + 1.0f).Kind, 255) << "a right edge is outside";
	EXPECT_EQ(Probe(-5.0f, -5.0f).Kind, 255);

	// The next paint starts afresh.
	Core.HitRegions.Add({EZQHitKind::Button, 0.0f, 0.0f, 4000.0f, 4000.0f, -1, 0, FName(TEXT("apply"))});
	// The added button covers the whole page and the added track lies over a row. After this paint
	// both must be gone: the count equals the first paint's and the same point finds the row
	// again.
	StandIn::LayOutAndPaint(*Menu, Pixels, 1.0f, Elements);
	EXPECT_EQ(Core.HitRegions.Num(), Painted.Num());
	EXPECT_EQ(Probe(Row.X + 150.0f, Row.Y + 1.0f).Kind, EZQHitKind::RowBody);

	// The wheel over a slider's track focuses that row instead of scrolling.
	const int32 SliderRow = Core.Rows.IndexOfByPredicate([](const FZQMenuRow& Each) { return Each.Id == TEXT("video.fives"); });
	const FZQHitRegion* FivesBody = Core.HitRegions.FindByPredicate([SliderRow](const FZQHitRegion& Each) { return Each.Row == SliderRow; });
	ASSERT_NE(FivesBody, nullptr);
	Core.HitRegions.Add({EZQHitKind::SliderTrack, FivesBody->X, FivesBody->Y, FivesBody->W, FivesBody->H, SliderRow, -1, NAME_None});
	Core.Scroll.target = 10.0f;
	const FVector2D Over = Page.LocalToAbsolute(FVector2D(FivesBody->X + 5.0, FivesBody->Y + 5.0));
	Core.HandleMouseWheel(FGeometry(), FPointerEvent(0, 0, Over, Over, TSet<FKey>(), EKeys::MouseWheelAxis, 1.0f, FModifierKeysState()));
	// The notch would have moved the target from 10 to the top at 0. It stays at 10 and the focus
	// moves to the slider's row instead.
	EXPECT_EQ(MenuTest::U8(Core.FocusedRowId), "video.fives");
	EXPECT_FLOAT_EQ(Core.Scroll.target, 10.0f);
}
