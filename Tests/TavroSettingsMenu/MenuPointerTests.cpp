// The settings menu's pointer: gestures over the regions of the last paint (a press that acts only
// when released over the same target, repeating value arrows, toggle segments, a slider drag that
// snaps to the step and holds the menu scale, prompts), the inline modal's buttons, a mouse button
// offered to a key capture, hover focus on the mouse only, other users, a lost capture and the cursor.
#include "SettingsMenuTest.h"
#include "Input/ZQInputService.h"
#include "Rendering/DrawElements.h"
#include "StandIn/AudioMixerStandIn.h"
#include "StandIn/SlateCoreStandIn.h"
#include "UI/SZQPaintBox.h"
#include "UI/ZQMenuSounds.h"

namespace
{
	// The starting values feed the expected results: mode starts at a, so one step forward gives b
	// and one step back wraps to c. The slider's 0.1 step is what turns a drag to 0.73 into 0.7.
	// The second page exists to give the strip another tab to press.
	const char* const PointerRecipe = R"(zqset 1
theme pointing "Pointing" {
  layout tabs { }
}
page video "Video" {
  toggle vsync "Vertical Sync"
  slider bright "Brightness" {
    range 0 .. 1
    step 0.1
    default 0.5
  }
  choice mode "Mode" {
    options {
      a "A"
      b "B"
      c "C"
    }
    default a
  }
  toggle grain "Grain"
}
page audio "Audio" {
  toggle mute "Mute"
}
)";

	// Current and last position are the same, so the event carries no movement of its own. The
	// position is in desktop space, which is why the helpers below convert with LocalToAbsolute.
	// User 0 matches the ControllerId given to the menu.
	FPointerEvent PointerAt(const FVector2D& At, const FKey& Button = EKeys::LeftMouseButton, uint32 User = 0)
	{
		return FPointerEvent(User, 0, At, At, TSet<FKey>(), Button, 0.0f, FModifierKeysState());
	}
}

// Tests start the game, make a painted menu, then send pointer events straight to the menu core.
// Hit regions come from painting, so a frame and a paint must come before any region is looked up,
// and again after a page change or once a modal opens.
class FMenuPointerTest : public FSettingsMenuTest
{
protected:
	FZQRuntime& StartPointerGame()
	{
		StandIn::StartAudio();
		FZQRuntime& Runtime = StartGameWithRecipe(1, PointerRecipe);
		Runtime.GetRecipes().ResetStyleSet();
		return Runtime;
	}

	// A painted menu on its first page whose sounds are recorded, answering user 0.
	TSharedRef<SZQMenu> MakePointerMenu(FZQRuntime& Runtime)
	{
		// Emptied before the menu is made, so that no remembered page decides where it opens; the
		// row helpers need the video page's rows.
		Runtime.SetFactValue(TEXT("menu.last_page"), zq::Value());
		MenuTest::FMenuOptions Options;
		Options.ThemeId = TEXT("pointing");
		Options.ControllerId = 0;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, nullptr, Options);
		// The order matters: the frame lays the menu out, and the paint then records the hit
		// regions and the painted geometry that AddRegion and RowCentre read.
		Frame(*Menu);
		Paint(*Menu);
		FZQMenuSounds& Sounds = CoreOf(*Menu).Sounds;
		Sounds.bMuted = false;
		// Each event gets an entry under its own name. The tests judge sounds by LastPlayed, not
		// by any audio output.
		for (const FName Event : FZQMenuSounds::GetEvents())
		{
			Sounds.Sounds.Add(Event).Event = Event;
		}
		// Method 0 is the mouse, 1 the keyboard and 2 a gamepad. Hover moves the focus only under
		// 0, so the fixture starts there.
		CoreOf(*Menu).DeviceTracker.Method = 0;
		return Menu;
	}

	// The drawn elements are thrown away; the paint is run for the regions and geometry it leaves
	// in the core.
	void Paint(SZQMenu& Menu)
	{
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(Menu, FVector2D(1920.0, 1080.0), 1.0f, Elements);
	}

	// Names come in the order of GetEvents, not in the order played, and an event played twice is
	// listed once. Reading also clears the record, so each call reports only what was played since
	// the one before.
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

	// Gives INDEX_NONE when no row has the id. The index holds only for the rows of the page now
	// showing.
	static int32 RowOf(const FZQMenuCore& Core, const TCHAR* Id)
	{
		return Core.Rows.IndexOfByPredicate([Id](const FZQMenuRow& Row) { return Row.Id == Id; });
	}

	// A region over the left part of a row's body, as a row painter records it; its middle in
	// desktop space.
	static FVector2D AddRegion(FZQMenuCore& Core, uint8 Kind, const TCHAR* RowId, int32 Index, float Left = 100.0f, float Width = 200.0f)
	{
		const int32 Row = RowOf(Core, RowId);
		const FZQHitRegion* Body = Core.HitRegions.FindByPredicate([Row](const FZQHitRegion& Each) { return Each.Kind == EZQHitKind::RowBody && Each.Row == Row; });
		check(Body);
		// Built as a copy before the Add below, because growing the array can move its items and
		// leave Body dangling. With the default Left and Width the region runs from 100 to 300
		// units into the body, so the returned point is 200 units in.
		const FZQHitRegion Region{Kind, Body->X + Left, Body->Y, Width, Body->H, Row, Index, NAME_None};
		Core.HitRegions.Add(Region);
		return Core.PagePaint->GetPaintedGeometry().LocalToAbsolute(FVector2D(Region.X + Region.W * 0.5f, Region.Y + Region.H * 0.5f));
	}

	static FVector2D RowCentre(const FZQMenuCore& Core, const TCHAR* RowId)
	{
		const int32 Row = RowOf(Core, RowId);
		const FZQHitRegion* Body = Core.HitRegions.FindByPredicate([Row](const FZQHitRegion& Each) { return Each.Kind == EZQHitKind::RowBody && Each.Row == Row; });
		check(Body);
		// The point is 40 units in from the body's right edge and half way down, not the
		// horizontal middle. That keeps it away from the left part of the row, where AddRegion
		// puts its regions.
		return Core.PagePaint->GetPaintedGeometry().LocalToAbsolute(FVector2D(Body->X + Body->W - 40.0f, Body->Y + Body->H * 0.5f));
	}

	static std::string ValueOf(FZQRuntime& Runtime, const TCHAR* Id)
	{
		// Numbers come back formatted, such as 0.7, toggles as on or off, and a choice as the id
		// of its option, such as b.
		const zq::Value Value = Runtime.GetSettingValue(FString(Id)).Get(zq::Value());
		return Value.kind == zq::ValueKind::Number ? zq::FormatNumber(Value.number) : Value.kind == zq::ValueKind::Bool ? (Value.IsTruthy() ? "on" : "off") : Value.text;
	}
};

TEST_F(FMenuPointerTest, APressActsOnlyWhenReleasedOverTheSameTarget)
{
	struct FCase
	{
		const char* Name;
		uint8 Kind;
		const TCHAR* Row;
		int32 Index;
		// Released over the row's body (another target) rather than the pressed one.
		bool bReleaseOff;
		// The setting's value and the sounds after press and release.
		const TCHAR* Setting;
		const char* Value;
		const char* Sounds;
	};
	// Arrows and segments act on the press, so the first case still ends on b although it is
	// released elsewhere. A row body waits for the release, so dragging off it leaves grain off
	// and silent. Choosing the half a toggle already has changes nothing and plays nothing.
	const FCase Cases[] = {
		{"the next arrow steps once on the press", EZQHitKind::NextValue, TEXT("video.mode"), -1, true, TEXT("video.mode"), "b", "tick"},
		{"the previous arrow wraps", EZQHitKind::PreviousValue, TEXT("video.mode"), -1, false, TEXT("video.mode"), "c", "tick"},
		{"the on half of a toggle", EZQHitKind::Segment, TEXT("video.vsync"), 1, false, TEXT("video.vsync"), "on", "toggle_on"},
		{"the off half of a toggle already off", EZQHitKind::Segment, TEXT("video.vsync"), 0, false, TEXT("video.vsync"), "off", "none"},
		{"a choice's segment", EZQHitKind::Segment, TEXT("video.mode"), 2, false, TEXT("video.mode"), "c", "tick"},
		{"a row body confirms on release", EZQHitKind::RowBody, TEXT("video.grain"), -1, false, TEXT("video.grain"), "on", "toggle_on"},
		{"dragged off a row body", EZQHitKind::RowBody, TEXT("video.grain"), -1, true, TEXT("video.grain"), "off", "none"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Every case gets its own game, stopped at the end of the loop, so a value changed by one
		// case can't become the start of the next.
		FZQRuntime& Runtime = StartPointerGame();
		const TSharedRef<SZQMenu> Menu = MakePointerMenu(Runtime);
		FZQMenuCore& Core = CoreOf(*Menu);
		// A row body is already recorded by the paint; the other kinds are added by hand over the
		// row.
		const FVector2D At = Case.Kind == EZQHitKind::RowBody ? RowCentre(Core, Case.Row) : AddRegion(Core, Case.Kind, Case.Row, Case.Index);
		// Drops whatever played while the menu opened, so the check below sees the gesture's
		// sounds alone.
		TakeSounds(Core);
		const FReply Down = Core.HandleMouseButtonDown(FGeometry(), PointerAt(At));
		EXPECT_TRUE(Down.IsEventHandled());
		EXPECT_TRUE(Down.GetMouseCaptor().IsValid()) << "the menu keeps the pointer while pressed";
		EXPECT_EQ(Core.FocusedRow, RowOf(Core, Case.Row)) << "the press focuses its row";
		// The release point must be on a different row from the press, hence vsync for the grain
		// cases and grain for the rest. The FString makes this a comparison of text; two bare
		// pointers would compare addresses.
		const FVector2D Off = RowCentre(Core, Case.Row == FString(TEXT("video.grain")) ? TEXT("video.vsync") : TEXT("video.grain"));
		Core.HandleMouseButtonUp(FGeometry(), PointerAt(Case.bReleaseOff ? Off : At));
		EXPECT_FALSE(Core.bAdjustRepeat) << "a release stops the repeat";
		EXPECT_FALSE(Core.bPressed);
		EXPECT_EQ(ValueOf(Runtime, Case.Setting), Case.Value);
		EXPECT_EQ(TakeSounds(Core), Case.Sounds);
		StopGame();
	}
}

TEST_F(FMenuPointerTest, AHeldArrowRepeatsAndASliderDragSnapsToTheStepWhileTheScaleIsHeld)
{
	FZQRuntime& Runtime = StartPointerGame();
	const TSharedRef<SZQMenu> Menu = MakePointerMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	const FVector2D Arrow = AddRegion(Core, EZQHitKind::NextValue, TEXT("video.mode"), -1);
	Core.HandleMouseButtonDown(FGeometry(), PointerAt(Arrow));
	EXPECT_TRUE(Core.bAdjustRepeat);
	// Above zero means the menu scale is being held; zero means it is free to follow the settings
	// again.
	EXPECT_GT(Core.HeldMenuScale, 0.0f);
	for (int32 Frame = 0; Frame < 10; ++Frame)
	{
		// Ten frames of 0.05 s make 0.5 s, past the 0.35 s delay. The choice has three options and
		// wraps, so three repeats would land on b again; keep that in mind when changing the
		// times. The loop variable hides the Frame method, hence this->.
		this->Frame(*Menu, FVector2D(1920.0, 1080.0), 1.0f, 0.05f);
	}
	EXPECT_NE(ValueOf(Runtime, TEXT("video.mode")), "b") << "held past 0.35 s, it stepped again";
	Core.HandleMouseButtonUp(FGeometry(), PointerAt(Arrow));
	Frame(*Menu);
	EXPECT_FLOAT_EQ(Core.HeldMenuScale, 0.0f) << "released with the press";

	// The track from 400 to 900 in the page's space; 0.5 of the range is 0.5 at step 0.1.
	const int32 Bright = RowOf(Core, TEXT("video.bright"));
	// Fixing the track's ends by hand makes the sums below independent of the layout: the track is
	// 500 units wide, so a value v lies at 400 + 500 * v.
	FZQValueState& State = Core.FindOrAddValueState(TEXT("video.bright"));
	State.TrackLeft = 400.0f;
	State.TrackRight = 900.0f;
	const FVector2D Track = AddRegion(Core, EZQHitKind::SliderTrack, TEXT("video.bright"), -1, 300.0f, 700.0f);
	const FGeometry& Page = Core.PagePaint->GetPaintedGeometry();
	// Changes only the horizontal position; the height stays in the middle of the track's region,
	// so the press lands on the slider.
	const auto AtX = [&](float X) { return Page.LocalToAbsolute(FVector2D(X, Page.AbsoluteToLocal(Track).Y)); };
	Core.HandleMouseMove(FGeometry(), PointerAt(AtX(400.0f + 0.73f * 500.0f)));
	Core.HandleMouseButtonDown(FGeometry(), PointerAt(AtX(400.0f + 0.73f * 500.0f)));
	EXPECT_TRUE(Core.bSliderDrag);
	EXPECT_EQ(Core.SliderDragRow, Bright);
	// The press at x = 765 is 0.73 of the track and snaps to 0.7. The default is 0.5, so the press
	// alone has set the value, before any drag.
	EXPECT_EQ(ValueOf(Runtime, TEXT("video.bright")), "0.7");
	Core.HandleMouseMove(FGeometry(), PointerAt(AtX(400.0f + 0.26f * 500.0f)));
	// x = 530 is 0.26 of the track, which rounds up to 0.3.
	EXPECT_EQ(ValueOf(Runtime, TEXT("video.bright")), "0.3");
	Frame(*Menu);
	EXPECT_GT(Core.HeldMenuScale, 0.0f) << "held while dragging";
	// (2000 - 400) / 500 is 3.2, far past the end of the track; the drag goes on outside it and
	// the value stops at the range's maximum.
	Core.HandleMouseMove(FGeometry(), PointerAt(AtX(2000.0f)));
	EXPECT_EQ(ValueOf(Runtime, TEXT("video.bright")), "1");
	// A lost capture ends the drag like a release.
	Core.EndPointerInteractions();
	EXPECT_FALSE(Core.bSliderDrag);
	EXPECT_FALSE(Core.bPressed);
	// x = 400 is the track's left end, so a drag still running would set the value to 0.
	Core.HandleMouseMove(FGeometry(), PointerAt(AtX(400.0f)));
	EXPECT_EQ(ValueOf(Runtime, TEXT("video.bright")), "1") << "no drag after the capture went";
}

TEST_F(FMenuPointerTest, PromptsTabsAndTheThumbButtonAct)
{
	FZQRuntime& Runtime = StartPointerGame();
	const TSharedRef<SZQMenu> Menu = MakePointerMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	const FGeometry& Page = Core.PagePaint->GetPaintedGeometry();
	// Page indices start at zero, so 1 is the audio page.
	const FZQHitRegion* Tab = Core.HitRegions.FindByPredicate([](const FZQHitRegion& Each) { return Each.Kind == EZQHitKind::PageItem && Each.Index == 1; });
	ASSERT_NE(Tab, nullptr);
	const FVector2D TabAt = Page.LocalToAbsolute(FVector2D(Tab->X + Tab->W * 0.5f, Tab->Y + Tab->H * 0.5f));
	Core.HandleMouseButtonDown(FGeometry(), PointerAt(TabAt));
	Core.HandleMouseButtonUp(FGeometry(), PointerAt(TabAt));
	EXPECT_EQ(Core.CurrentPageId, TEXT("audio"));

	// The page has changed, so the regions must be laid out and painted again before the Back
	// prompt is looked up.
	Frame(*Menu);
	Paint(*Menu);
	const FZQHitRegion* Back = Core.HitRegions.FindByPredicate([](const FZQHitRegion& Each) { return Each.Kind == EZQHitKind::Button && Each.Tag == TEXT("back"); });
	ASSERT_NE(Back, nullptr);
	const FVector2D BackAt = Core.PagePaint->GetPaintedGeometry().LocalToAbsolute(FVector2D(Back->X + Back->W * 0.5f, Back->Y + Back->H * 0.5f));
	int32 Backs = 0;
	Core.OnScreenBack = FSimpleDelegate::CreateLambda([&Backs] { ++Backs; });
	Core.HandleMouseMove(FGeometry(), PointerAt(BackAt));
	EXPECT_TRUE(Core.bHoverValid);
	EXPECT_EQ(Core.HoverRegion.Tag, FName(TEXT("back")));
	Core.HandleMouseButtonDown(FGeometry(), PointerAt(BackAt));
	Core.HandleMouseButtonUp(FGeometry(), PointerAt(BackAt));
	EXPECT_EQ(Backs, 1) << "the Back prompt leaves";
	// No release follows: the thumb button goes back on the press itself, wherever the left button
	// needs both halves of a click.
	Core.HandleMouseButtonDown(FGeometry(), PointerAt(BackAt, EKeys::ThumbMouseButton));
	EXPECT_EQ(Backs, 2) << "and so does the thumb button";
}

TEST_F(FMenuPointerTest, HoverFocusesRowsOnlyWithTheMouseAndOtherUsersAreIgnored)
{
	FZQRuntime& Runtime = StartPointerGame();
	const TSharedRef<SZQMenu> Menu = MakePointerMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	const FVector2D Grain = RowCentre(Core, TEXT("video.grain"));
	Core.DeviceTracker.Method = 1;
	Core.HandleMouseMove(FGeometry(), PointerAt(Grain));
	EXPECT_NE(Core.FocusedRow, RowOf(Core, TEXT("video.grain"))) << "the keyboard leads: no hover focus";
	Core.DeviceTracker.Method = 0;
	TakeSounds(Core);
	// One unit to the right, so that this is a real move and not a repeat of the last position.
	Core.HandleMouseMove(FGeometry(), PointerAt(Grain + FVector2D(1.0, 0.0)));
	EXPECT_EQ(Core.FocusedRow, RowOf(Core, TEXT("video.grain")));
	EXPECT_EQ(TakeSounds(Core), "hover");

	const FVector2D Vsync = RowCentre(Core, TEXT("video.vsync"));
	// The menu answers user 0, so events from user 1 come back unhandled and leave the focus where
	// it was.
	EXPECT_FALSE(Core.HandleMouseButtonDown(FGeometry(), PointerAt(Vsync, EKeys::LeftMouseButton, 1)).IsEventHandled());
	EXPECT_FALSE(Core.HandleMouseMove(FGeometry(), PointerAt(Vsync, EKeys::LeftMouseButton, 1)).IsEventHandled());
	EXPECT_EQ(Core.FocusedRow, RowOf(Core, TEXT("video.grain"))) << "another user's pointer";
	EXPECT_EQ(Core.HandleCursorQuery(PointerAt(Vsync)).GetCursorType(), EMouseCursor::Default);
	Core.DeviceTracker.Method = 2;
	EXPECT_EQ(Core.HandleCursorQuery(PointerAt(Vsync)).GetCursorType(), EMouseCursor::None) << "hidden on a gamepad";
	EXPECT_FALSE(Core.HandleCursorQuery(PointerAt(Vsync, EKeys::LeftMouseButton, 1)).IsEventHandled());
}

TEST_F(FMenuPointerTest, TheInlineModalsButtonsAndACaptureTakeThePointer)
{
	FZQRuntime& Runtime = StartPointerGame();
	const TSharedRef<SZQMenu> Menu = MakePointerMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	Runtime.StartDisplayConfirmation({"video.vsync"});
	Frame(*Menu);
	ASSERT_EQ(Core.ModalKind, 1);
	// Eight frames of 0.05 s give the modal 0.4 s to appear, and the paint in each pass records
	// its button regions.
	for (int32 Each = 0; Each < 8; ++Each)
	{
		Frame(*Menu, FVector2D(1920.0, 1080.0), 1.0f, 0.05f);
		Paint(*Menu);
	}
	ASSERT_EQ(Core.ModalButtonRegions.Num(), 2);
	// Modal buttons are recorded in the button row's own space, not the page's, so they are
	// converted with this geometry.
	const FGeometry& Row = Core.ModalButtonRow->GetPaintedGeometry();
	const auto ButtonAt = [&](int32 Index) {
		const FZQHitRegion& Region = Core.ModalButtonRegions[Index];
		return Row.LocalToAbsolute(FVector2D(Region.X + Region.W * 0.5f, Region.Y + Region.H * 0.5f));
	};
	Core.HandleMouseMove(FGeometry(), PointerAt(ButtonAt(0)));
	EXPECT_EQ(Core.ModalHoveredButton, 0);
	EXPECT_EQ(Core.ModalFocusedButton, 0) << "hover moves the focus with the mouse";
	// Pressing button 1 and releasing over button 0 must trigger neither, so the confirmation is
	// still waiting afterwards.
	Core.HandleMouseButtonDown(FGeometry(), PointerAt(ButtonAt(1)));
	EXPECT_EQ(Core.ModalPressedButton, 1);
	Core.HandleMouseButtonUp(FGeometry(), PointerAt(ButtonAt(0)));
	EXPECT_TRUE(Runtime.GetDisplayConfirmation().bWaiting) << "released off the pressed button";
	Core.HandleMouseButtonDown(FGeometry(), PointerAt(ButtonAt(0)));
	Core.HandleMouseButtonUp(FGeometry(), PointerAt(ButtonAt(0)));
	EXPECT_FALSE(Runtime.GetDisplayConfirmation().bWaiting) << "Keep";
	Frame(*Menu);
	EXPECT_EQ(Core.ModalKind, 0);

	// A capture waiting for a keyboard key: the right button is offered as the key; a left click
	// on the Cancel prompt cancels.
	FZQInputService& Input = Runtime.GetInputService();
	// The menu was made without a local player, so the capture belongs to the null player's entry,
	// the same one IsCapturing is asked about below.
	FZQKeyCapture& Capture = Input.Bridge.FindOrAddPlayer(nullptr).KeyCapture;
	Capture.CaptureState = 1;
	Capture.RowId = TEXT("video.vsync");
	Frame(*Menu);
	ASSERT_EQ(Core.ModalKind, 2);
	for (int32 Each = 0; Each < 8; ++Each)
	{
		Frame(*Menu, FVector2D(1920.0, 1080.0), 1.0f, 0.05f);
		Paint(*Menu);
	}
	TakeSounds(Core);
	Core.HandleMouseButtonDown(FGeometry(), PointerAt(FVector2D(5.0, 5.0), EKeys::RightMouseButton));
	EXPECT_NE(TakeSounds(Core), "none") << "offered: bound, or refused with a shake";
	ASSERT_EQ(Core.ModalPromptRegions.Num(), 1);
	// The right button may have ended the capture, so it is set waiting again before the Cancel
	// prompt is tried.
	Capture.CaptureState = 1;
	const FZQHitRegion& Cancel = Core.ModalPromptRegions[0];
	const FVector2D CancelAt = Core.ModalPrompts->GetPaintedGeometry().LocalToAbsolute(FVector2D(Cancel.X + Cancel.W * 0.5f, Cancel.Y + Cancel.H * 0.5f));
	Core.HandleMouseButtonDown(FGeometry(), PointerAt(CancelAt));
	// Cancel acts on the press, and the modal is gone at once, with no release or frame in
	// between.
	EXPECT_FALSE(Input.IsCapturing(nullptr));
	EXPECT_EQ(Core.ModalKind, 0);
}
