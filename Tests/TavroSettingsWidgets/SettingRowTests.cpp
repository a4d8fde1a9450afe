// The setting row on the stand-in: toggles, choices, sliders and buttons edited through the UI glue
// by keys, hit zones and drags; its change callback; rows naming nothing usable; the UMG widget
// that hosts it.
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/VerticalBox.h"
#include "Engine/LocalPlayer.h"
#include "Misc/App.h"
#include "StandIn/AudioMixerStandIn.h"
#include "StandIn/UMGStandIn.h"
#include "TavroSettingRow.h"
#include "UI/SZQSettingRow.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleRecords.h"
#include "UI/ZQTextPaint.h"
#include "UObject/StrongObjectPtr.h"
#include "WidgetTestSupport.h"

using namespace WidgetTest;

namespace
{
	// A page of one row of each kind.
	const char* const RowRecipe = R"(zqset 1
page rows "Rows" {
  toggle flag "Flag" {
    default false
  }
  slider level "Level" {
    range 0 .. 10
    step 2
    default 4
  }
  slider free "Free" {
    range 0 .. 10
    default 5
  }
  choice mode "Mode" {
    options {
      a "Alpha"
      b "Beta"
      c "Gamma" {
        enabled when cap.nothing
      }
    }
    default a
  }
  button wipe "Reset the page" {
    action reset_page
  }
  info note "Note"
  toggle locked "Locked" {
    enabled when cap.nothing
  }
  toggle gated "Gated" {
    visible when foo.bar
  }
}
)";

	FKeyEvent Key(const FKey& InKey, bool bRepeat = false, uint32 User = 0)
	{
		return FKeyEvent(InKey, FModifierKeysState(), User, bRepeat, 0, 0);
	}

	FPointerEvent Mouse(FVector2D Position, const FKey& Button = EKeys::LeftMouseButton, uint32 User = 0)
	{
		return FPointerEvent(User, 0, Position, Position, TSet<FKey>({Button}), Button, 0.0f, FModifierKeysState());
	}
}

class FSettingRowTest : public FWidgetTest
{
protected:
	static constexpr float RowWidth = 900.0f;
	static constexpr float RowHeight = 64.0f;

	FZQRuntime& StartRows(const TCHAR* Theme = TEXT("noir"))
	{
		ProjectSettings().Theme = Theme;
		WriteProjectFile(TEXT("Config/TavroSettings/rows.zqset"), UTF8_TO_TCHAR(RowRecipe));
		StartGame(1);
		return RequireEngineRuntime();
	}

	TSharedRef<SZQSettingRow> MakeRow(FZQRuntime* Runtime, const TCHAR* Id, const TCHAR* Theme = TEXT(""), bool bReadOnly = false, FSimpleDelegate OnChanged = FSimpleDelegate())
	{
		return SNew(SZQSettingRow)
			.Runtime(Runtime ? Runtime->AsShared() : TSharedPtr<FZQRuntime>())
			.SettingId(Id)
			.ThemeId(Theme)
			.Player(GetLocalPlayer(0))
			.ControllerId(0)
			.bReadOnly(bReadOnly)
			.OnChanged(OnChanged);
	}

	static FGeometry RowGeometry() { return FGeometry::MakeRoot(FVector2D(RowWidth, RowHeight), FSlateLayoutTransform()); }

	// Paints the row, so that its hit zones are those of this frame.
	static void PaintRow(SZQSettingRow& Row)
	{
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(Row, FVector2D(RowWidth, RowHeight), 1.0f, Elements);
	}

	// The player's value of the setting as text: "true", "4", "b".
	std::string ValueOf(FZQRuntime& Runtime, const TCHAR* Id)
	{
		const zq::Value Value = Runtime.GetSettingValueForPlayer(Id, GetLocalPlayer(0));
		return Value.ToText();
	}

	static const FZQRowHitZone* FindZone(const SZQSettingRow& Row, uint8 Kind, int32 Index = -1)
	{
		return Row.GetHitZones().FindByPredicate([Kind, Index](const FZQRowHitZone& Zone) { return Zone.Kind == Kind && (Index < 0 || Zone.Index == Index); });
	}

	static FVector2D CentreOf(const FZQRowHitZone& Zone) { return FVector2D(Zone.X + Zone.Width / 2.0f, Zone.Y + Zone.Height / 2.0f); }
};

TEST_F(FSettingRowTest, KeysEditEachKindThroughTheGlue)
{
	FZQRuntime& Runtime = StartRows();
	struct FStep
	{
		const TCHAR* Id;
		FKey Key;
		bool bRepeat;
		// The value after the key, and whether the row handled it.
		const char* Value;
		bool bHandled;
	};
	const FStep Steps[] = {
		// Right means on, left off; a repeat never switches; accept flips; BackSpace resets.
		{TEXT("rows.flag"), EKeys::Right, false, "true", true},
		{TEXT("rows.flag"), EKeys::Gamepad_DPad_Right, false, "true", true},
		{TEXT("rows.flag"), EKeys::Left, true, "true", true},
		{TEXT("rows.flag"), EKeys::Gamepad_LeftStick_Left, false, "false", true},
		{TEXT("rows.flag"), EKeys::Enter, false, "true", true},
		{TEXT("rows.flag"), EKeys::Enter, true, "true", true},
		{TEXT("rows.flag"), EKeys::BackSpace, false, "false", true},
		{TEXT("rows.flag"), EKeys::Up, false, "false", false},
		// Held keys stop at the last option that can be chosen (Gamma cannot); a press wraps.
		{TEXT("rows.mode"), EKeys::Right, false, "b", true},
		{TEXT("rows.mode"), EKeys::Right, true, "b", true},
		{TEXT("rows.mode"), EKeys::Right, false, "a", true},
		{TEXT("rows.mode"), EKeys::Left, true, "a", true},
		{TEXT("rows.mode"), EKeys::Left, false, "b", true},
		{TEXT("rows.mode"), EKeys::SpaceBar, false, "a", true},
		// By the step, clamped at the ends.
		{TEXT("rows.level"), EKeys::Right, false, "6", true},
		{TEXT("rows.level"), EKeys::Right, true, "8", true},
		{TEXT("rows.level"), EKeys::Gamepad_DPad_Right, true, "10", true},
		{TEXT("rows.level"), EKeys::Right, false, "10", true},
		{TEXT("rows.level"), EKeys::Left, false, "8", true},
		{TEXT("rows.level"), EKeys::Gamepad_FaceButton_Left, false, "4", true},
		// A slider takes no accept key.
		{TEXT("rows.level"), EKeys::Enter, false, "4", false},
		// Without a step: a twentieth of the range.
		{TEXT("rows.free"), EKeys::Right, false, "5.5", true},
		{TEXT("rows.free"), EKeys::Left, false, "5", true},
		{TEXT("rows.free"), EKeys::Left, false, "4.5", true},
		// A button runs its action on accept (the page resets), but has no steps.
		{TEXT("rows.wipe"), EKeys::Right, false, "", false},
		{TEXT("rows.wipe"), EKeys::Enter, false, "", true},
		{TEXT("rows.free"), EKeys::Up, false, "5", false},
		// An info row takes no keys.
		{TEXT("rows.note"), EKeys::Enter, false, "", false},
		{TEXT("rows.note"), EKeys::Left, false, "", false},
	};
	TMap<FString, TSharedRef<SZQSettingRow>> Rows;
	for (const FStep& Step : Steps)
	{
		if (!Rows.Contains(Step.Id))
		{
			Rows.Add(Step.Id, MakeRow(&Runtime, Step.Id));
		}
		SZQSettingRow& Row = *Rows.FindChecked(Step.Id);
		ASSERT_TRUE(Row.HasView()) << U8(Step.Id);
		const FReply Reply = Row.OnKeyDown(RowGeometry(), Key(Step.Key, Step.bRepeat));
		EXPECT_EQ(Reply.IsEventHandled(), Step.bHandled) << U8(Step.Id) << " " << U8(Step.Key.ToString()) << " #" << int32(&Step - Steps);
		if (*Step.Value)
		{
			EXPECT_EQ(ValueOf(Runtime, Step.Id), Step.Value) << U8(Step.Id) << " " << U8(Step.Key.ToString()) << " #" << int32(&Step - Steps);
		}
	}
	// The button's reset reached the other rows through their subscriptions.
	EXPECT_EQ(ValueOf(Runtime, TEXT("rows.free")), "5");
	EXPECT_EQ(Rows.FindChecked(TEXT("rows.free"))->GetView().Value, 5.0);
}

TEST_F(FSettingRowTest, ALockedRowOrAnotherUsersKeyChangesNothing)
{
	FZQRuntime& Runtime = StartRows();
	const TSharedRef<SZQSettingRow> Locked = MakeRow(&Runtime, TEXT("rows.locked"));
	ASSERT_TRUE(Locked->HasView());
	EXPECT_FALSE(Locked->GetView().bEnabled);
	// Handled, refused with the error shake, the value kept; a held key does not shake again.
	EXPECT_TRUE(Locked->OnKeyDown(RowGeometry(), Key(EKeys::Right)).IsEventHandled());
	EXPECT_FLOAT_EQ(Locked->GetShakeTime(), 0.25f);
	EXPECT_EQ(ValueOf(Runtime, TEXT("rows.locked")), "false");

	const TSharedRef<SZQSettingRow> Flag = MakeRow(&Runtime, TEXT("rows.flag"));
	EXPECT_FALSE(Flag->OnKeyDown(RowGeometry(), Key(EKeys::Right, false, 1)).IsEventHandled());
	EXPECT_FALSE(Flag->OnMouseButtonDown(RowGeometry(), Mouse(FVector2D(10.0, 10.0), EKeys::LeftMouseButton, 1)).IsEventHandled());
	EXPECT_FALSE(Flag->OnMouseButtonDown(RowGeometry(), Mouse(FVector2D(10.0, 10.0), EKeys::RightMouseButton)).IsEventHandled());
	EXPECT_EQ(ValueOf(Runtime, TEXT("rows.flag")), "false");

	// Read-only: shown, but no focus and no input.
	const TSharedRef<SZQSettingRow> Shown = MakeRow(&Runtime, TEXT("rows.flag"), TEXT(""), true);
	EXPECT_TRUE(Shown->HasView());
	EXPECT_FALSE(Shown->SupportsKeyboardFocus());
	EXPECT_FALSE(Shown->OnKeyDown(RowGeometry(), Key(EKeys::Enter)).IsEventHandled());
	EXPECT_EQ(ValueOf(Runtime, TEXT("rows.flag")), "false");
}

TEST_F(FSettingRowTest, HitZonesAndDragsEditChoicesTogglesAndSliders)
{
	FZQRuntime& Runtime = StartRows(TEXT("frontier"));
	ULocalPlayer* Player = GetLocalPlayer(0);

	// Segments: a toggle's on and off halves, a choice's options; a click on one that cannot be
	// chosen is refused.
	const TSharedRef<SZQSettingRow> Flag = MakeRow(&Runtime, TEXT("rows.flag"));
	PaintRow(*Flag);
	const FZQRowHitZone* On = FindZone(*Flag, FZQRowHitZone::Segment, 1);
	const FZQRowHitZone* Off = FindZone(*Flag, FZQRowHitZone::Segment, 0);
	ASSERT_TRUE(On && Off);
	const FReply Reply = Flag->OnMouseButtonDown(RowGeometry(), Mouse(CentreOf(*On)));
	EXPECT_TRUE(Reply.IsEventHandled());
	EXPECT_TRUE(Reply.ShouldSetUserFocus());
	EXPECT_EQ(ValueOf(Runtime, TEXT("rows.flag")), "true");
	PaintRow(*Flag);
	Flag->OnMouseButtonDown(RowGeometry(), Mouse(CentreOf(*FindZone(*Flag, FZQRowHitZone::Segment, 0))));
	EXPECT_EQ(ValueOf(Runtime, TEXT("rows.flag")), "false");
	// Outside every zone the row is activated: the toggle flips.
	Flag->OnMouseButtonDown(RowGeometry(), Mouse(FVector2D(20.0, 20.0)));
	EXPECT_EQ(ValueOf(Runtime, TEXT("rows.flag")), "true");

	const TSharedRef<SZQSettingRow> Mode = MakeRow(&Runtime, TEXT("rows.mode"));
	PaintRow(*Mode);
	ASSERT_TRUE(FindZone(*Mode, FZQRowHitZone::Segment, 2));
	Mode->OnMouseButtonDown(RowGeometry(), Mouse(CentreOf(*FindZone(*Mode, FZQRowHitZone::Segment, 1))));
	EXPECT_EQ(ValueOf(Runtime, TEXT("rows.mode")), "b");
	PaintRow(*Mode);
	Mode->OnMouseButtonDown(RowGeometry(), Mouse(CentreOf(*FindZone(*Mode, FZQRowHitZone::Segment, 2))));
	EXPECT_EQ(ValueOf(Runtime, TEXT("rows.mode")), "b");
	EXPECT_FLOAT_EQ(Mode->GetShakeTime(), 0.25f);

	// A press on the track sets the value under it, snapped to the step; a drag follows the
	// pointer until the button is let go.
	const TSharedRef<SZQSettingRow> Level = MakeRow(&Runtime, TEXT("rows.level"));
	PaintRow(*Level);
	const FZQRowHitZone* Track = FindZone(*Level, FZQRowHitZone::SliderTrack);
	ASSERT_TRUE(Track);
	// The track zone reaches 12 units past each end of the bar.
	const float Left = Track->X + 12.0f;
	const float Width = Track->Width - 24.0f;
	const FReply Press = Level->OnMouseButtonDown(RowGeometry(), Mouse(FVector2D(Left + 0.25f * Width, CentreOf(*Track).Y)));
	EXPECT_TRUE(Level->IsDragging());
	EXPECT_EQ(ValueOf(Runtime, TEXT("rows.level")), "2");
	EXPECT_TRUE(Level->OnMouseMove(RowGeometry(), Mouse(FVector2D(Left + 0.75f * Width, 10.0))).IsEventHandled());
	EXPECT_EQ(ValueOf(Runtime, TEXT("rows.level")), "8");
	EXPECT_TRUE(Level->OnMouseButtonUp(RowGeometry(), Mouse(FVector2D(Left + 0.75f * Width, 10.0))).ShouldReleaseMouse());
	EXPECT_FALSE(Level->IsDragging());
	EXPECT_FALSE(Level->OnMouseMove(RowGeometry(), Mouse(FVector2D(Left, 10.0))).IsEventHandled());
	EXPECT_EQ(ValueOf(Runtime, TEXT("rows.level")), "8");

	// Without a step of its own the view steps by a twentieth of the range, and the drag snaps to it.
	const TSharedRef<SZQSettingRow> Free = MakeRow(&Runtime, TEXT("rows.free"));
	PaintRow(*Free);
	const FZQRowHitZone* FreeTrack = FindZone(*Free, FZQRowHitZone::SliderTrack);
	ASSERT_TRUE(FreeTrack);
	Free->OnMouseButtonDown(RowGeometry(), Mouse(FVector2D(FreeTrack->X + 12.0f, 10.0)));
	Free->OnMouseMove(RowGeometry(), Mouse(FVector2D(FreeTrack->X + 12.0f + 0.33f * (FreeTrack->Width - 24.0f), 10.0)));
	EXPECT_DOUBLE_EQ(Runtime.GetSettingValueForPlayer(TEXT("rows.free"), Player).ToNumber(), 3.5);
	// A lost capture ends the drag.
	Free->OnMouseCaptureLost(FCaptureLostEvent(0, 0));
	EXPECT_FALSE(Free->IsDragging());
}

TEST_F(FSettingRowTest, TheChangeCallbackFollowsTheValueNotTheFirstRefresh)
{
	FZQRuntime& Runtime = StartRows();
	ULocalPlayer* Player = GetLocalPlayer(0);
	int32 Calls = 0;
	int32 ReadOnlyCalls = 0;
	const TSharedRef<SZQSettingRow> Row = MakeRow(&Runtime, TEXT("rows.level"), TEXT(""), false, FSimpleDelegate::CreateLambda([&Calls] { ++Calls; }));
	const TSharedRef<SZQSettingRow> Shown = MakeRow(&Runtime, TEXT("rows.level"), TEXT(""), true, FSimpleDelegate::CreateLambda([&ReadOnlyCalls] { ++ReadOnlyCalls; }));
	EXPECT_EQ(Calls, 0);
	struct FStep
	{
		const char* What;
		TFunction<void()> Do;
		// Calls the step makes.
		int32 Calls;
	};
	const FStep Steps[] = {
		{"a key on the row", [&] { Row->OnKeyDown(RowGeometry(), Key(EKeys::Right)); }, 1},
		{"the value set elsewhere", [&] { Runtime.SetSettingValue(TEXT("rows.level"), zq::Value::FromNumber(2.0), false, Player); }, 1},
		{"the same value again", [&] { Runtime.SetSettingValue(TEXT("rows.level"), zq::Value::FromNumber(2.0), false, Player); }, 0},
		{"an event that changes nothing", [&] { Runtime.OnValuesChanged().Broadcast(); }, 0},
		{"another setting's change", [&] { Runtime.SetSettingValue(TEXT("rows.flag"), zq::Value::FromBool(true), false, Player); }, 0},
		{"a reset from elsewhere", [&] { Runtime.ResetSetting(TEXT("rows.level"), Player); }, 1},
		{"a step past the end", [&] {
			 Runtime.SetSettingValue(TEXT("rows.level"), zq::Value::FromNumber(0.0), false, Player);
			 Calls = 0;
			 Row->OnKeyDown(RowGeometry(), Key(EKeys::Left));
		 },
			0},
	};
	for (const FStep& Step : Steps)
	{
		Calls = 0;
		Step.Do();
		EXPECT_EQ(Calls, Step.Calls) << Step.What;
	}
	EXPECT_EQ(ReadOnlyCalls, 0);
}

TEST_F(FSettingRowTest, OnlyTheRowsOwnChangesAnimateAChangeFromElsewhereJumps)
{
	FZQRuntime& Runtime = StartRows();
	ULocalPlayer* Player = GetLocalPlayer(0);
	const TSharedRef<SZQSettingRow> Row = MakeRow(&Runtime, TEXT("rows.mode"));
	const auto Advance = [&Row](int32 Frames) {
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			Row->Tick(RowGeometry(), 0.0, 1.0f / 60.0f);
			FApp::SetCurrentTime(FApp::GetCurrentTime() + 1.0 / 60.0);
		}
	};
	// The first refresh shows the value as it is.
	EXPECT_FLOAT_EQ(Row->GetValueTextBlend(), 1.0f);
	EXPECT_FLOAT_EQ(Row->GetPositionSpring().position, 0.0f);
	Advance(2);

	struct FStep
	{
		const char* What;
		TFunction<void()> Do;
		// After the step: the option position shown and aimed at, and whether the text slides.
		float Position;
		float Target;
		bool bTextMoves;
	};
	const FStep Steps[] = {
		{"the row's own step", [&] { Row->OnKeyDown(RowGeometry(), Key(EKeys::Right)); }, 0.0f, 1.0f, true},
		// Within a second of the row's own change a change from elsewhere still moves.
		{"elsewhere, at once", [&] { Runtime.SetSettingValue(TEXT("rows.mode"), zq::Value::FromString("a"), false, Player); }, -1.0f, 0.0f, true},
		{"elsewhere, two seconds on", [&] {
			 Advance(120);
			 Runtime.SetSettingValue(TEXT("rows.mode"), zq::Value::FromString("b"), false, Player);
		 },
			1.0f, 1.0f, false},
		// Another setting shown by the same row starts without animation.
		{"a new setting id", [&] { Row->SetSettingId(TEXT("rows.flag")); Row->SetSettingId(TEXT("rows.mode")); }, 1.0f, 1.0f, false},
	};
	for (const FStep& Step : Steps)
	{
		Step.Do();
		if (Step.Position >= 0.0f)
		{
			EXPECT_FLOAT_EQ(Row->GetPositionSpring().position, Step.Position) << Step.What;
		}
		EXPECT_FLOAT_EQ(Row->GetPositionSpring().target, Step.Target) << Step.What;
		EXPECT_EQ(Row->GetValueTextBlend() < 1.0f, Step.bTextMoves) << Step.What;
		// The animations settle.
		Advance(30);
		EXPECT_NEAR(Row->GetPositionSpring().position, Step.Target, 0.01f) << Step.What;
		EXPECT_FLOAT_EQ(Row->GetValueTextBlend(), 1.0f) << Step.What;
	}
}

TEST_F(FSettingRowTest, UnderReducedMotionTheValueTextDoesNotSlide)
{
	FZQRuntime& Runtime = StartRows();
	const TSharedRef<SZQSettingRow> Row = MakeRow(&Runtime, TEXT("rows.mode"));
	for (const bool bReduce : {false, true})
	{
		ASSERT_NE(Runtime.SetSettingValue(TEXT("access.reduce_motion"), zq::Value::FromBool(bReduce), false, GetLocalPlayer(0)), 3);
		Row->FormatValue(false);
		for (int32 Frame = 0; Frame < 30; ++Frame)
		{
			Row->Tick(RowGeometry(), 0.0, 1.0f / 60.0f);
			FApp::SetCurrentTime(FApp::GetCurrentTime() + 1.0 / 60.0);
		}
		Row->OnKeyDown(RowGeometry(), Key(EKeys::Right, false));
		EXPECT_EQ(Row->GetValueTextBlend() < 1.0f, !bReduce) << bReduce;
	}
}

TEST_F(FSettingRowTest, ALongLabelTakesRoomFromASliderOrChoiceButNeverFromAToggle)
{
	FZQRuntime& Runtime = StartRows(TEXT("frontier"));
	struct FCase
	{
		const TCHAR* Id;
		float RowWidth;
		// Where the value cell's left edge lies from the kind's first zone, and the cell's width
		// as a share of its natural width.
		uint8 Zone;
		float ZoneInset;
		float Share;
	};
	const FCase Cases[] = {
		{TEXT("rows.level"), 1400.0f, FZQRowHitZone::SliderTrack, -12.0f, 1.0f},
		{TEXT("rows.level"), 300.0f, FZQRowHitZone::SliderTrack, -12.0f, 0.75f},
		{TEXT("rows.mode"), 1400.0f, FZQRowHitZone::Segment, 0.0f, 1.0f},
		{TEXT("rows.mode"), 300.0f, FZQRowHitZone::Segment, 0.0f, 0.75f},
		{TEXT("rows.flag"), 1400.0f, FZQRowHitZone::Segment, 0.0f, 1.0f},
		{TEXT("rows.flag"), 300.0f, FZQRowHitZone::Segment, 0.0f, 1.0f},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<SZQSettingRow> Row = MakeRow(&Runtime, Case.Id);
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(*Row, FVector2D(Case.RowWidth, RowHeight), 1.0f, Elements);
		const FZQRowHitZone* Zone = FindZone(*Row, Case.Zone);
		ASSERT_TRUE(Zone) << U8(Case.Id);
		const float PadRight = Row->GetSkin()->GetBoxStyle(FName(TEXT("row"))).Padding.Right;
		const float CellWidth = Case.RowWidth - PadRight - (Zone->X - Case.ZoneInset);
		EXPECT_NEAR(CellWidth, Case.Share * Row->GetControlWidth(), 0.01f) << U8(Case.Id) << " " << Case.RowWidth;
	}

	// A label too long for its room ends in an ellipsis; an empty one stays empty.
	const TSharedRef<SZQSettingRow> Row = MakeRow(&Runtime, TEXT("rows.level"));
	const FZQTextStyle& Style = Row->GetSkin()->GetTextStyle(FName(TEXT("row.label")));
	struct FFit
	{
		const TCHAR* Text;
		float Width;
		bool bCut;
	};
	const FFit Fits[] = {
		{TEXT("A rather long label for one row"), 60.0f, true},
		{TEXT("A rather long label for one row"), 0.0f, false},
		{TEXT("Short"), 400.0f, false},
		{TEXT(""), 10.0f, false},
	};
	for (const FFit& Fit : Fits)
	{
		const FString Shown = Row->GetStyledText(FText::FromString(Fit.Text), Style, Fit.Width).ToString();
		EXPECT_EQ(Shown.EndsWith(TEXT("\u2026")), Fit.bCut) << U8(Fit.Text) << " " << Fit.Width;
		EXPECT_EQ(Shown.IsEmpty(), FString(Fit.Text).IsEmpty()) << U8(Fit.Text);
		if (Fit.bCut)
		{
			EXPECT_LE(ZQPaint::MeasureText(FText::FromString(Shown), Style, Row->GetSkin()->MakeFontResolver(), 1.0f).X, Fit.Width);
		}
	}
}

TEST_F(FSettingRowTest, TheHandCursorAndTheFocusGoToRowsThatTakeInput)
{
	FZQRuntime& Runtime = StartRows();
	struct FCase
	{
		const TCHAR* Id;
		bool bReadOnly;
		// The row is shown, takes focus, and shows the hand cursor.
		bool bView;
		bool bFocus;
		bool bHand;
	};
	const FCase Cases[] = {
		{TEXT("rows.flag"), false, true, true, true},
		{TEXT("rows.level"), false, true, true, true},
		{TEXT("rows.mode"), false, true, true, true},
		{TEXT("rows.wipe"), false, true, true, true},
		{TEXT("rows.note"), false, true, true, false},
		{TEXT("rows.locked"), false, true, true, false},
		{TEXT("rows.flag"), true, true, false, false},
		// Not on a shown page: only a read-only row still shows it.
		{TEXT("rows.gated"), false, false, false, false},
		{TEXT("rows.gated"), true, true, false, false},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<SZQSettingRow> Row = MakeRow(&Runtime, Case.Id, TEXT(""), Case.bReadOnly);
		EXPECT_EQ(Row->HasView(), Case.bView) << U8(Case.Id) << " " << Case.bReadOnly;
		EXPECT_EQ(Row->SupportsKeyboardFocus(), Case.bFocus) << U8(Case.Id) << " " << Case.bReadOnly;
		const FCursorReply Cursor = Row->OnCursorQuery(RowGeometry(), Mouse(FVector2D(10.0, 10.0)));
		EXPECT_EQ(Cursor.IsEventHandled() && Cursor.GetCursorType() == EMouseCursor::Hand, Case.bHand) << U8(Case.Id) << " " << Case.bReadOnly;
	}
}

TEST_F(FSettingRowTest, EachChangePlaysItsSoundAndARefusalTheError)
{
	StandIn::StartAudio();
	FZQRuntime& Runtime = StartRows();
	struct FCase
	{
		const TCHAR* Id;
		FKey Key;
		bool bReadOnly;
		// The value set before the key, if any, and the sounds the key plays.
		const char* Before;
		const char* Sounds;
	};
	const FCase Cases[] = {
		{TEXT("rows.flag"), EKeys::Right, false, "", "toggle_on"},
		{TEXT("rows.flag"), EKeys::Right, false, "true", ""},
		{TEXT("rows.flag"), EKeys::Enter, false, "true", "toggle_off"},
		{TEXT("rows.mode"), EKeys::Right, false, "", "tick"},
		{TEXT("rows.level"), EKeys::Left, false, "", "tick"},
		{TEXT("rows.wipe"), EKeys::Enter, false, "", "confirm"},
		{TEXT("rows.locked"), EKeys::Right, false, "", "error"},
		// Reset only where the value differs from its default.
		{TEXT("rows.flag"), EKeys::BackSpace, false, "true", "reset"},
		{TEXT("rows.flag"), EKeys::BackSpace, false, "", ""},
		{TEXT("rows.flag"), EKeys::Enter, true, "", ""},
	};
	for (const FCase& Case : Cases)
	{
		if (*Case.Before)
		{
			ASSERT_NE(Runtime.SetSettingValue(Case.Id, zq::Value::FromBool(true), false, GetLocalPlayer(0)), 3);
		}
		const TSharedRef<SZQSettingRow> Row = MakeRow(&Runtime, Case.Id, TEXT(""), Case.bReadOnly);
		// A sound for every event, so that each request is seen.
		for (const FName Event : FZQMenuSounds::GetEvents())
		{
			Row->GetSounds().Sounds.Add(Event).Event = Event;
		}
		Row->OnKeyDown(RowGeometry(), Key(Case.Key));
		TArray<FString> Played;
		for (const TPair<FName, double>& Entry : Row->GetSounds().LastPlayed)
		{
			Played.Add(Entry.Key.ToString());
		}
		EXPECT_EQ(U8(FString::Join(Played, TEXT(" "))), Case.Sounds) << U8(Case.Id) << " " << U8(Case.Key.ToString()) << " #" << int32(&Case - Cases);
		Runtime.ResetSetting(Case.Id, GetLocalPlayer(0));
	}
}

TEST_F(FSettingRowTest, ARowOfNothingUsableShowsAnEmptyWidgetAndLogsNothingPerFrame)
{
	FZQRuntime& Runtime = StartRows();
	TickFrames(10);
	struct FCase
	{
		const TCHAR* Id;
		const TCHAR* Theme;
		bool bRuntime;
		// The row has a view and so a size and input.
		bool bView;
	};
	const FCase Cases[] = {
		{TEXT("rows.nope"), TEXT(""), true, false},
		{TEXT(""), TEXT(""), true, false},
		{TEXT("rows.level"), TEXT("no_such_theme"), true, true},
		{TEXT("rows.level"), TEXT(""), false, false},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<SZQSettingRow> Row = MakeRow(Case.bRuntime ? &Runtime : nullptr, Case.Id, Case.Theme);
		const int32 Lines = GetLogLines().Num();
		for (int32 Frame = 0; Frame < 30; ++Frame)
		{
			Tick();
			Row->Tick(RowGeometry(), 0.0, 1.0f / 60.0f);
			PaintRow(*Row);
		}
		EXPECT_EQ(GetLogLines().Num(), Lines) << U8(Case.Id) << " " << U8(Case.Theme) << "\n" << U8(DescribeLog());
		EXPECT_EQ(Row->HasView(), Case.bView) << U8(Case.Id);
		EXPECT_EQ(Row->SupportsKeyboardFocus(), Case.bView) << U8(Case.Id);
		EXPECT_EQ(Row->GetDesiredSize().X > 0.0, Case.bView) << U8(Case.Id);
		EXPECT_EQ(Row->OnKeyDown(RowGeometry(), Key(EKeys::Right)).IsEventHandled(), Case.bView) << U8(Case.Id);
	}
	// The missing theme fell back to one the runtime has, and the row edits its setting.
	EXPECT_EQ(ValueOf(Runtime, TEXT("rows.level")), "6");
}

TEST_F(FSettingRowTest, TheUMGRowBuildsSynchronisesAndRelaysItsChanges)
{
	StartRows();
	UClass* Class = StandIn::FWidgetBlueprintBuilder(UUserWidget::StaticClass(), TEXT("WBP_SettingRow"))
						.WidgetTree([](UWidgetTree& Tree) {
							UVerticalBox* Box = Tree.ConstructWidget<UVerticalBox>();
							UTavroSettingRow* Row = Tree.ConstructWidget<UTavroSettingRow>(UTavroSettingRow::StaticClass(), TEXT("Row"));
							Row->SettingId = TEXT("rows.flag");
							Box->AddChild(Row);
							Tree.RootWidget = Box;
						})
						.Build();
	ASSERT_NE(Class, nullptr);
	UUserWidget* Widget = CreateWidget<UUserWidget>(GetPlayerController(0), Class);
	ASSERT_NE(Widget, nullptr);
	UTavroSettingRow* Row = Cast<UTavroSettingRow>(Widget->WidgetTree->FindWidget(FName(TEXT("Row"))));
	ASSERT_NE(Row, nullptr);
	Widget->AddToViewport();
	Widget->TakeWidget();
	const TSharedPtr<SZQSettingRow> Slate = Row->GetRow();
	ASSERT_TRUE(Slate.IsValid());
	EXPECT_EQ(Row->GetCachedWidget(), StaticCastSharedPtr<SWidget>(Slate));
	EXPECT_TRUE(Slate->HasView());

	// A value change of the row is the widget's event, with the setting's value now.
	const TStrongObjectPtr<URuntimeTestSettingRecorder> Recorder(NewObject<URuntimeTestSettingRecorder>());
	Row->OnValueChanged.AddDynamic(Recorder.Get(), &URuntimeTestSettingRecorder::RecordRow);
	Slate->OnKeyDown(RowGeometry(), Key(EKeys::Enter));
	EXPECT_EQ(U8(FString::Join(Recorder->Lines, TEXT("|"))), "rows.flag bool true");

	// Properties edited at run time reach the live row once synchronised.
	Row->SettingId = TEXT("rows.level");
	Row->SynchronizeProperties();
	EXPECT_EQ(Slate->GetView().Id, TEXT("rows.level"));
	EXPECT_EQ(Slate->GetView().Kind, 1);

	Row->ReleaseSlateResources(true);
	EXPECT_FALSE(Row->GetRow().IsValid());
	Widget->RemoveFromParent();
}
