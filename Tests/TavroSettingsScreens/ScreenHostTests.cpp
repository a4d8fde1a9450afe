// The per-player screen host and its input region: visibility by what it holds, the player's input
// taken while a screen wants it, focus handed on, split-screen rectangles with their toast safe
// areas, and per-user hit testing.
#include "GameFramework/InputSettings.h"
#include "HAL/IConsoleManager.h"
#include "Input/HittestGrid.h"
#include "ScreensTest.h"
#include "UI/SZQScreenHost.h"
#include "UI/SZQToastStack.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	// Turns a visibility into text so that a failed check prints a readable name. Values the host
	// tests do not expect, such as Hidden, all become "other".
	const char* VisibilityName(EVisibility Visibility)
	{
		return Visibility == EVisibility::Collapsed ? "collapsed"
			: Visibility == EVisibility::Visible ? "visible"
			: Visibility == EVisibility::SelfHitTestInvisible ? "self-hit-test-invisible"
			: "other";
	}

	// The console variable is global to the process, not to a host, so a test that turns it off
	// affects later ones until TearDown turns it on again. The lookup is dereferenced directly, so
	// the variable must already be registered.
	void SetPerUserHitTesting(bool bOn)
	{
		IConsoleManager::Get().FindConsoleVariable(TEXT("Slate.AllowPerUserHitTesting"))->Set(bOn ? TEXT("1") : TEXT("0"));
	}
}

class FScreenHostTest : public FScreensTest
{
protected:
	void TearDown() override
	{
		// The hit-testing test ends with the setting off, as its loop runs true and then false;
		// without this line the next test would start that way.
		SetPerUserHitTesting(true);
		FScreensTest::TearDown();
	}

	// A null Runtime becomes an empty shared pointer. Back is written to the fixture's journal as
	// "back <player>", for example "back 0", and the delegate captures the fixture, so it must not
	// fire after the test has ended.
	TSharedRef<SZQScreenHost> MakeHost(FZQRuntime* Runtime, int32 PlayerIndex, SZQScreenRegion::FFocusTarget FocusTarget = nullptr)
	{
		return SNew(SZQScreenHost)
			.Runtime(Runtime ? TSharedPtr<FZQRuntime>(Runtime->AsShared()) : TSharedPtr<FZQRuntime>())
			.Player(GetLocalPlayer(PlayerIndex))
			.UserIndex(PlayerIndex)
			.OnBack(FSimpleDelegate::CreateLambda([this, PlayerIndex]() { Journal.Add(FString::Printf(TEXT("back %d"), PlayerIndex)); }))
			.FocusTarget(MoveTemp(FocusTarget));
	}

	static void PushToast(SZQScreenHost& Host, const TCHAR* Message)
	{
		FTavroToast Toast;
		Toast.Message = FText::FromString(Message);
		Host.GetToastStack()->Push(Toast, 0, false);
	}

	// The runtime's safe margin set as a screen change would set it.
	static void SetSafeMargin(FZQRuntime& Runtime, const FMargin& Margin)
	{
		// Starts from a copy of the current screen info and replaces only the margin, so the other
		// values, which the layout may depend on, stay as they were.
		FTavroScreenInfo Info = Runtime.GetScreen();
		Info.SafeMargin = Margin;
		Runtime.ApplyScreenInfo(Info);
	}

	static std::string DescribeMargin(const FMargin& Margin)
	{
		// Left, top, right, bottom, each cut to a whole number: a margin of 40, 30, 40, 0 reads
		// "40 30 40 0".
		return std::to_string(int32(Margin.Left)) + " " + std::to_string(int32(Margin.Top)) + " " + std::to_string(int32(Margin.Right)) + " " + std::to_string(int32(Margin.Bottom));
	}
};

// The host collapses when it holds no layer and no toast and its state is 0. The region takes hits
// itself only while the state is not 0, so a toast or a passive layer alone leaves it transparent
// to clicks.
TEST_F(FScreenHostTest, TheHostShowsOnlyWhatItHoldsAndItsRegionBlocksOnlyWhileAScreenWantsInput)
{
	FZQRuntime& Runtime = StartScreensGame();
	struct FCase
	{
		const char* Name;
		bool bLayer;
		bool bToast;
		// Any value other than 0 counts as wanting input; the cases with 7 and -1 keep a check
		// such as "equals 1" or "greater than 0" from passing.
		int32 LayerState;
		const char* Host;
		const char* Region;
	};
	const FCase Cases[] = {
		{"empty", false, false, 0, "collapsed", "collapsed"},
		{"a toast alone", false, true, 0, "self-hit-test-invisible", "self-hit-test-invisible"},
		// The layer's own text is hit-test invisible only where the text says so: here it is hit.
		{"a passive layer", true, false, 0, "self-hit-test-invisible", "self-hit-test-invisible"},
		{"a screen that wants input", true, false, 1, "self-hit-test-invisible", "visible"},
		{"a layer state of 7", false, false, 7, "self-hit-test-invisible", "visible"},
		{"a layer state of -1", false, true, -1, "self-hit-test-invisible", "visible"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A new host for each case, so no layer, toast or state carries over.
		const TSharedRef<SZQScreenHost> Host = MakeHost(&Runtime, 0);
		const TSharedRef<SWidget> Layer = SNew(STextBlock).Text(FText::FromString(TEXT("layer")));
		if (Case.bLayer)
		{
			Host->AddLayer(Layer, 10);
		}
		if (Case.bToast)
		{
			PushToast(*Host, TEXT("Saved."));
		}
		Host->SetLayerState(Case.LayerState);
		EXPECT_STREQ(VisibilityName(Host->GetVisibility()), Case.Host);
		EXPECT_STREQ(VisibilityName(Host->GetRegion()->GetVisibility()), Case.Region);
		EXPECT_EQ(Host->GetRegion()->IsActive(), Case.LayerState != 0);

		// Only an active region is a hit-test area: clicks beside a toast reach the game.
		FSlateWindowElementList List;
		FHittestGrid Grid;
		StandIn::LayOutAndPaint(*Host, FGeometry::MakeRoot(Pixels, FSlateLayoutTransform(1.0f)), List, Grid);
		// The middle of the 1280 by 720 picture, away from the toast: in "a toast alone" nothing
		// may be hit here.
		const TSharedPtr<SWidget> Hit = StandIn::FindWidgetUnder(Grid, FVector2D(640.0, 360.0), 0);
		EXPECT_EQ(Hit.IsValid(), Case.LayerState != 0 || Case.bLayer);
		// A layer lies above the region and takes the hit first, so the region itself is found
		// only when it is active and has no layer, as in "a layer state of 7".
		EXPECT_EQ(Hit == Host->GetRegion(), Case.LayerState != 0 && !Case.bLayer);
		if (Case.bLayer)
		{
			// The first removal succeeds; the second must report false, because the layer is no
			// longer held.
			EXPECT_TRUE(Host->RemoveLayer(Layer));
			EXPECT_FALSE(Host->RemoveLayer(Layer));
		}
	}
}

// An active region handles its own player's keys and sticks, so they go no further, but lets
// Alt+F4, the console key and other users' gamepad input through. The mouse is treated
// differently: a thumb button press from user 3 still becomes this player's back.
TEST_F(FScreenHostTest, AnActiveRegionSwallowsItsPlayersInputAndTurnsBackAndTheThumbButtonIntoBack)
{
	FZQRuntime& Runtime = StartScreensGame();
	// Fixes the console key the region must let through, so the two Tilde cases do not depend on
	// the project's input settings. AddUnique adds no duplicate if it is already there.
	UInputSettings::GetInputSettings()->ConsoleKeys.AddUnique(EKeys::Tilde);
	const TSharedRef<SZQScreenHost> Host = MakeHost(&Runtime, 0);
	SZQScreenRegion& Region = *Host->GetRegion();
	const FGeometry Root = RootGeometry();
	struct FCase
	{
		const char* Name;
		int32 LayerState;
		// A function and not a ready reply, so that the event is sent inside the loop after
		// SetLayerState. A reply stored in the table would come from a region whose state had not
		// been set yet.
		TFunction<FReply()> Event;
		bool bHandled;
		const char* Journal;
	};
	const FCase Cases[] = {
		{"Escape", 1, [&] { return Region.OnKeyDown(Root, ScreensTest::Key(EKeys::Escape)); }, true, "back 0"},
		{"Escape held", 1, [&] { return Region.OnKeyDown(Root, ScreensTest::Key(EKeys::Escape, 0, true)); }, true, ""},
		{"Escape released", 1, [&] { return Region.OnKeyUp(Root, ScreensTest::Key(EKeys::Escape)); }, true, ""},
		{"a letter", 1, [&] { return Region.OnKeyDown(Root, ScreensTest::Key(EKeys::A)); }, true, ""},
		{"Alt+F4", 1, [&] { return Region.OnKeyDown(Root, ScreensTest::Key(EKeys::F4, 0, false, false, true)); }, false, ""},
		{"the console key", 1, [&] { return Region.OnKeyDown(Root, ScreensTest::Key(EKeys::Tilde)); }, false, ""},
		{"the console key released", 1, [&] { return Region.OnKeyUp(Root, ScreensTest::Key(EKeys::Tilde)); }, false, ""},
		{"another player's back button", 1, [&] { return Region.OnKeyDown(Root, ScreensTest::Key(EKeys::Gamepad_FaceButton_Right, 1)); }, false, ""},
		{"the player's stick", 1, [&] { return Region.OnAnalogValueChanged(Root, ScreensTest::Stick(EKeys::Gamepad_LeftX, 0.8f)); }, true, ""},
		{"another player's stick", 1, [&] { return Region.OnAnalogValueChanged(Root, ScreensTest::Stick(EKeys::Gamepad_LeftX, 0.8f, 2)); }, false, ""},
		{"any user's thumb button", 1, [&] { return Region.OnMouseButtonDown(Root, ScreensTest::Mouse(FVector2D(5.0, 5.0), EKeys::ThumbMouseButton, 3)); }, true, "back 0"},
		{"a click", 1, [&] { return Region.OnMouseButtonDown(Root, ScreensTest::Mouse(FVector2D(5.0, 5.0))); }, true, ""},
		{"a release", 1, [&] { return Region.OnMouseButtonUp(Root, ScreensTest::Mouse(FVector2D(5.0, 5.0))); }, true, ""},
		{"the wheel", 1, [&] { return Region.OnMouseWheel(Root, ScreensTest::Mouse(FVector2D(5.0, 5.0), EKeys::Invalid)); }, true, ""},
		{"a double click", 1, [&] { return Region.OnMouseButtonDoubleClick(Root, ScreensTest::Mouse(FVector2D(5.0, 5.0))); }, true, ""},
		{"Escape, passive", 0, [&] { return Region.OnKeyDown(Root, ScreensTest::Key(EKeys::Escape)); }, false, ""},
		{"the thumb button, passive", 0, [&] { return Region.OnMouseButtonDown(Root, ScreensTest::Mouse(FVector2D(5.0, 5.0), EKeys::ThumbMouseButton)); }, false, ""},
		{"the stick, passive", 0, [&] { return Region.OnAnalogValueChanged(Root, ScreensTest::Stick(EKeys::Gamepad_LeftX, 0.8f)); }, false, ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Host->SetLayerState(Case.LayerState);
		// The event has to run before the journal is taken, since the back delegate writes to it
		// during the call.
		EXPECT_EQ(Case.Event().IsEventHandled(), Case.bHandled);
		// Taking the journal must also empty it: "Escape held" follows "Escape" and expects an
		// empty text, not the earlier "back 0".
		EXPECT_EQ(TakeJournal(), Case.Journal);
	}
	Host->SetLayerState(1);
	// Stop keeps directional navigation from moving focus out of the active region into whatever
	// lies beside it.
	EXPECT_EQ(Region.OnNavigation(Root, FNavigationEvent()).GetBoundaryRule(), EUINavigationRule::Stop);
}

// The region passes focus on only if the target can take it; otherwise the reply is unhandled and
// focus stays where it is.
TEST_F(FScreenHostTest, FocusReceivedGoesToTheFocusTargetWhenItCanTakeIt)
{
	FZQRuntime& Runtime = StartScreensGame();
	const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime);
	const TSharedRef<SWidget> Text = SNew(STextBlock);
	TSharedPtr<SZQScreenHost> Host;
	struct FCase
	{
		const char* Name;
		TSharedPtr<SWidget> Target;
		bool bMoves;
	};
	// The four targets in order: a menu screen that can take focus, a text block that cannot, none
	// at all, and the region itself. Only index 0 may move the focus; handing it to the region
	// would lead back here.
	for (int32 Index = 0; Index < 4; ++Index)
	{
		TSharedPtr<SWidget> Target = Index == 0 ? TSharedPtr<SWidget>(Screen) : Index == 1 ? TSharedPtr<SWidget>(Text) : TSharedPtr<SWidget>();
		const bool bSelf = Index == 3;
		// The callback has to exist before the host it refers to, so it captures the address of a
		// link that is filled once MakeHost returns. The link is weak, because a strong one would
		// let the host keep itself alive through its own callback.
		TWeakPtr<SZQScreenHost>* HostLink = new TWeakPtr<SZQScreenHost>();
		Host = MakeHost(&Runtime, 0, [Target, bSelf, HostLink]() -> TSharedPtr<SWidget> {
			const TSharedPtr<SZQScreenHost> Live = HostLink->Pin();
			return bSelf && Live ? TSharedPtr<SWidget>(Live->GetRegion()) : Target;
		});
		*HostLink = Host;
		SCOPED_TRACE(Index);
		// Whether the region is active does not matter.
		const FReply Reply = Host->GetRegion()->OnFocusReceived(RootGeometry(), FFocusEvent());
		EXPECT_EQ(Reply.IsEventHandled(), Index == 0);
		EXPECT_EQ(Reply.ShouldSetUserFocus(), Index == 0);
		if (Index == 0)
		{
			EXPECT_EQ(Reply.GetUserFocusRecepient(), TSharedPtr<SWidget>(Screen));
			// Only the user who received the focus may be moved; the other players keep theirs.
			EXPECT_FALSE(Reply.AffectsAllUsers());
		}
		// The host goes first, because its callback holds the raw address of the link deleted on
		// the next line.
		Host.Reset();
		delete HostLink;
	}
}

// Each host is given the whole viewport and must find its own part from its player. A safe margin
// applies only at the outer edges of the screen, so a player's inner edges get 0.
TEST_F(FScreenHostTest, SplitScreenHostsTakeTheirPlayersRectanglesAndKeepOnlyTheOuterSafeMargins)
{
	struct FCase
	{
		int32 Players;
		// Left, top, width and height. With two players the picture of 1280 by 720 splits into an
		// upper and a lower half, so the second is "0 360 1280 360"; the two unused entries stay
		// null and are not read.
		const char* Rects[4];
		// Left, top, right and bottom of what is left of the margin 40 30 40 30. Of four players
		// the first, at the upper left, keeps "40 30 0 0" and the last, at the lower right, "0 0
		// 40 30".
		const char* Margins[4];
	};
	const FCase Cases[] = {
		{2, {"0 0 1280 360", "0 360 1280 360"}, {"40 30 40 0", "40 0 40 30"}},
		{4, {"0 0 640 360", "640 0 640 360", "0 360 640 360", "640 360 640 360"}, {"40 30 0 0", "0 30 40 0", "40 0 0 30", "0 0 40 30"}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Players);
		FZQRuntime& Runtime = StartScreensGame(Case.Players);
		// The margin is set before the hosts are made and painted, so the safe areas checked below
		// come from it.
		SetSafeMargin(Runtime, FMargin(40.0f, 30.0f, 40.0f, 30.0f));
		const TSharedRef<SOverlay> Viewport = SNew(SOverlay);
		TArray<TSharedRef<SZQScreenHost>> Hosts;
		for (int32 Index = 0; Index < Case.Players; ++Index)
		{
			const TSharedRef<SZQScreenHost> Host = MakeHost(&Runtime, Index);
			FScreenOptions Options;
			Options.Kind = ETavroScreen::PauseMenu;
			Options.PlayerIndex = Index;
			Options.ControllerId = Index;
			Host->AddLayer(MakeScreen(&Runtime, Options), 10);
			PushToast(*Host, TEXT("Saved."));
			Host->SetLayerState(1);
			Viewport->AddSlot()[Host];
			Hosts.Add(Host);
		}
		// The checks read the geometry recorded by painting, so there must be painted frames
		// first; several are run so that layout can settle.
		for (int32 Frame = 0; Frame < 3; ++Frame)
		{
			Tick(1.0f / 60.0f);
			StandIn::LayOutAndPaint(*Viewport, Pixels, 1.0f, Elements);
		}
		Render(Case.Players == 2 ? "host-two-players" : "host-four-players");
		for (int32 Index = 0; Index < Case.Players; ++Index)
		{
			const FGeometry& Region = Hosts[Index]->GetRegion()->GetPaintSpaceGeometry();
			const FVector2D Min = Region.LocalToAbsolute(FVector2D(0.0, 0.0));
			const FVector2D Size = Region.GetLocalSize();
			EXPECT_EQ(std::to_string(int32(Min.X)) + " " + std::to_string(int32(Min.Y)) + " " + std::to_string(int32(Size.X)) + " " + std::to_string(int32(Size.Y)),
				Case.Rects[Index]);
			EXPECT_EQ(DescribeMargin(Hosts[Index]->GetToastSafeArea()), Case.Margins[Index]);
			// The host works out the safe area and the toast stack must have been given the same
			// one; checking only the host would miss a value that was never passed on.
			EXPECT_EQ(DescribeMargin(Hosts[Index]->GetToastStack()->GetSafeArea()), Case.Margins[Index]);
			// The player's toasts lie in the player's own rectangle.
			const FGeometry& Toasts = Hosts[Index]->GetToastStack()->GetPaintSpaceGeometry();
			const FVector2D ToastMin = Toasts.LocalToAbsolute(FVector2D(0.0, 0.0));
			const FVector2D ToastMax = Toasts.LocalToAbsolute(Toasts.GetLocalSize());
			// The 0.01 allows for rounding in the geometry's transforms; the toasts may touch the
			// edge of the rectangle but not cross it.
			EXPECT_GE(ToastMin.X, Min.X - 0.01);
			EXPECT_GE(ToastMin.Y, Min.Y - 0.01);
			EXPECT_LE(ToastMax.X, Min.X + Size.X + 0.01);
			EXPECT_LE(ToastMax.Y, Min.Y + Size.Y + 0.01);
		}
		// Ends the game inside the loop, because the next case starts a new one with a different
		// number of players.
		StopGame();
	}
}

// Only the second player has a host here, in the lower half, so any widget found belongs to it.
// The same points are probed with per-user hit testing on and off.
TEST_F(FScreenHostTest, HitTestAreasBelongToTheHostsUserOnlyWhilePerUserHitTestingIsOn)
{
	FZQRuntime& Runtime = StartScreensGame(2);
	// As the game viewport's overlay: only its content takes pointers.
	const TSharedRef<SOverlay> Viewport = SNew(SOverlay).Visibility(EVisibility::SelfHitTestInvisible);
	const TSharedRef<SZQScreenHost> Lower = MakeHost(&Runtime, 1);
	Lower->AddLayer(SNew(SBorder), 10);
	Lower->SetLayerState(1);
	Viewport->AddSlot()[Lower];
	for (const bool bPerUser : {true, false})
	{
		SCOPED_TRACE(bPerUser);
		SetPerUserHitTesting(bPerUser);
		// A fresh grid for each pass, so areas painted under one setting cannot be found under the
		// other.
		FSlateWindowElementList List;
		FHittestGrid Grid;
		StandIn::LayOutAndPaint(*Viewport, FGeometry::MakeRoot(Pixels, FSlateLayoutTransform(1.0f)), List, Grid);
		// The centre of the lower player's rectangle, which spans 360 to 720 in height; the point
		// at 180 below is the centre of the upper half.
		const FVector2D InLowerHalf(640.0, 540.0);
		EXPECT_TRUE(StandIn::FindWidgetUnder(Grid, InLowerHalf, 1).IsValid());
		// Another user's pointer passes the lower player's host only while per-user hit testing is on.
		EXPECT_EQ(StandIn::FindWidgetUnder(Grid, InLowerHalf, 0).IsValid(), !bPerUser);
		EXPECT_FALSE(StandIn::FindWidgetUnder(Grid, FVector2D(640.0, 180.0), 1).IsValid()) << "the upper half is not the lower player's";
		// The host sets the grid's user while it paints and must restore it; otherwise widgets
		// painted afterwards would be tied to this player.
		EXPECT_EQ(Grid.GetUserIndex(), INDEX_NONE) << "the grid's user is put back after the host's paint";
		int32 OwnAreas = 0;
		for (const StandIn::FHitTestArea& Area : StandIn::GetHitTestAreas(Grid))
		{
			OwnAreas += Area.UserIndex == 1 ? 1 : 0;
		}
		// With the setting off no area may carry the player's index 1, which is why user 0 can hit
		// the host in that pass.
		EXPECT_EQ(OwnAreas > 0, bPerUser);
	}
}
