// The settings menu's row operations: focusing and scrolling to rows, details on demand, resets,
// slider drags, the wheel, the navigation repeat, the menu scale and the key-slot count; and the
// pointer targets a paint leaves.
#include "SettingsMenuTest.h"
#include "StandIn/AudioMixerStandIn.h"
#include "StandIn/SlateCoreStandIn.h"
#include "Rendering/DrawElements.h"
#include "UI/SZQPaintBox.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQMenuSounds.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQStyleRecords.h"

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

	std::string Num(double Value)
	{
		char Text[32];
		std::snprintf(Text, sizeof(Text), "%g", Value);
		return Text;
	}
}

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
		MenuTest::FMenuOptions Options;
		Options.ThemeId = TEXT("rows");
		Options.ControllerId = ControllerId;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, nullptr, Options);
		Frame(*Menu);
		FZQMenuSounds& Sounds = CoreOf(*Menu).Sounds;
		Sounds.bMuted = false;
		for (const FName Event : FZQMenuSounds::GetEvents())
		{
			Sounds.Sounds.Add(Event).Event = Event;
		}
		return Menu;
	}

	// The sounds played since the last call, in the order of the sound set.
	static std::string TakeSounds(FZQMenuCore& Core)
	{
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

TEST_F(FMenuRowOperationTest, FocusTakesSettingRowsOnlyAndRefreshesTheDetailsWhenTheRowChanges)
{
	FZQRuntime& Runtime = StartRowsGame();
	const TSharedRef<SZQMenu> Menu = MakeRowsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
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
		Core.RefreshDetailPane(true);
		if (Case.Row == Fives && Core.FocusedRow == Fives)
		{
			Core.DetailTitle->SetText(FText::FromString(TEXT("marker")));
		}
		TakeSounds(Core);
		Core.FocusRow(Case.Row, false, Case.bSound, false, true);
		EXPECT_EQ("focus " + MenuTest::U8(Core.FocusedRowId) + ", details '" + MenuTest::U8(Core.DetailTitle->GetText().ToString()) + "', " + TakeSounds(Core), Case.Expected);
	}
}

TEST_F(FMenuRowOperationTest, TheScrollTargetShowsARowUnderItsHeadingsWithAMarginInsideTheContent)
{
	FZQRuntime& Runtime = StartRowsGame();
	const TSharedRef<SZQMenu> Menu = MakeRowsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	// Headings 56 high, rows 60, no gap: the content is 2 x 56 + 13 x 60 = 892 high.
	Core.Layout.List.H = 300.0f;
	ASSERT_FLOAT_EQ(Core.ContentHeight, 892.0f);
	ASSERT_FLOAT_EQ(Core.Rows[T1].Top, 412.0f);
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
		{"a row in view stays", Smooth, 100.0f, 300.0f, 100.0f},
		{"a row below comes up with the margin under it", Whole, 0.0f, 300.0f, 236.0f + 60.0f + 72.0f - 300.0f},
		{"a row above comes down under its margin", Fives, 400.0f, 300.0f, 116.0f - 72.0f},
		// One row under one heading: the heading's top less the margin.
		{"the first row under a heading shows the heading", T1, 900.0f, 300.0f, 356.0f - 72.0f},
		{"the last row is held inside the content", T8, 0.0f, 300.0f, 892.0f - 300.0f},
		{"a row outside the list", 40, 123.0f, 300.0f, 123.0f},
		{"a list without height", T8, 123.0f, 0.0f, 123.0f},
		// A short list: the margin is 0.3 x 100 = 30.
		{"a short list", Whole, 0.0f, 100.0f, 236.0f + 60.0f + 30.0f - 100.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.Layout.List.H = Case.Viewport;
		Core.Scroll.target = Case.From;
		EXPECT_FLOAT_EQ(Core.ScrollTargetForRow(Case.Row), Case.Expected);
	}
	// Focusing with a snap jumps there.
	Core.Layout.List.H = 300.0f;
	Core.Scroll = zq::Spring{0.0f, 3.0f, 0.0f};
	Core.FocusRow(T8, true, false, false, true);
	EXPECT_FLOAT_EQ(Core.Scroll.position, 592.0f);
	EXPECT_FLOAT_EQ(Core.Scroll.velocity, 0.0f);
}
