// Hit testing over the last painted frame as the plugin relies on it: the visibility rules, the
// last painted on top, clipped and transformed areas, per-user areas, enter and leave as the cursor
// crosses widgets, and the game window painted and hit-tested by Slate's frame.

#include "EngineGameTest.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "Input/HittestGrid.h"
#include "Rendering/DrawElements.h"
#include "SlateTestWidgets.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateStandIn.h"
#include "Types/PaintArgs.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SViewport.h"
#include "Widgets/SWindow.h"
#include "SlateTestText.h"

namespace
{
	// Paints its child with the hit-test grid set to its user, then puts the grid's user back, as
	// the plugin's per-player screen host does.
	class SUserHost : public SCompoundWidget
	{
	public:
		SLATE_BEGIN_ARGS(SUserHost) : _UserIndex(0) {}
		SLATE_ARGUMENT(int32, UserIndex)
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_END_ARGS()

		void Construct(const FArguments& InArgs)
		{
			UserIndex = InArgs._UserIndex;
			ChildSlot[InArgs._Content.Widget];
		}

		// Starts at -2, a value that is neither a user nor INDEX_NONE, so a check against
		// INDEX_NONE also fails if the host was never painted. It is mutable because OnPaint is
		// const.
		mutable int32 UserIndexAfterPaint = -2;

	protected:
		int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
			const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override
		{
			// The whole paint pass shares this one grid, so the user set here applies to whatever
			// is painted until it is set again. Without the restore below, widgets painted after
			// the host would also be recorded for its user.
			FHittestGrid& Grid = Args.GetHittestGrid();
			const int32 Previous = Grid.GetUserIndex();
			Grid.SetUserIndex(UserIndex);
			const int32 Result = SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
			Grid.SetUserIndex(Previous);
			// Reads the value back from the grid instead of copying Previous, so the test sees
			// what the rest of the pass will really use.
			UserIndexAfterPaint = Grid.GetUserIndex();
			return Result;
		}

	private:
		int32 UserIndex = 0;
	};

	// The name a test gave the widget hit at a point ("none" when nothing is), from one paint of Root at 100 x 100.
	FString HitAt(SWidget& Root, const FVector2D& Point, int32 UserIndex = 0)
	{
		// Both the list and the grid are new for each call, so an area from an earlier paint can
		// never answer. The root geometry has an identity transform, which lets points in 0..100
		// serve as layout coordinates and as absolute ones.
		FSlateWindowElementList Elements;
		FHittestGrid Grid;
		StandIn::LayOutAndPaint(Root, FGeometry::MakeRoot(FVector2D(100.0, 100.0), FSlateLayoutTransform()), Elements, Grid);
		const TSharedPtr<SWidget> Hit = StandIn::FindWidgetUnder(Grid, Point, UserIndex);
		return Hit.IsValid() ? Hit->GetTag().ToString() : FString(TEXT("none"));
	}

	// Takes and returns the concrete widget type, so a tagged widget can still be nested in a slot
	// expression or have its own methods called afterwards.
	template <typename WidgetType>
	TSharedRef<WidgetType> Tagged(TSharedRef<WidgetType> Widget, const TCHAR* Tag)
	{
		Widget->SetTag(FName(Tag));
		return Widget;
	}
}

class FSlateHitTestTest : public FEngineGameTest
{
};

TEST_F(FSlateHitTestTest, SelfHitTestInvisibleLeavesOutItselfAndHitTestInvisibleItsSubtree)
{
	// root (overlay, 100 x 100) > parent (box, padding 10) > child (box leaf over 10..90).
	TSharedPtr<SBox> Parent;
	TSharedPtr<STestBox> Child;
	// The padding of 10 separates the two probe points: (50, 50) lies inside root, parent and
	// child, while (5, 5) lies inside root and parent but outside the child.
	const TSharedRef<SOverlay> Root = Tagged(SNew(SOverlay) + SOverlay::Slot()[SAssignNew(Parent, SBox).Padding(FMargin(10.0f))[SAssignNew(Child, STestBox)]], TEXT("root"));
	Parent->SetTag(TEXT("parent"));
	Child->SetTag(TEXT("child"));

	struct FCase
	{
		EVisibility Parent;
		EVisibility Child;
		const TCHAR* AtCentre;
		const TCHAR* AtEdge;
	};
	// Each row tells which area is left on top. With a HitTestInvisible parent the child goes too,
	// so the centre falls through to root. With a SelfHitTestInvisible parent the child still
	// answers at the centre, and only the edge falls through.
	const FCase Cases[] = {
		{EVisibility::Visible, EVisibility::Visible, TEXT("child"), TEXT("parent")},
		{EVisibility::SelfHitTestInvisible, EVisibility::Visible, TEXT("child"), TEXT("root")},
		{EVisibility::HitTestInvisible, EVisibility::Visible, TEXT("root"), TEXT("root")},
		{EVisibility::Visible, EVisibility::SelfHitTestInvisible, TEXT("parent"), TEXT("parent")},
		{EVisibility::Visible, EVisibility::HitTestInvisible, TEXT("parent"), TEXT("parent")},
		{EVisibility::Visible, EVisibility::Hidden, TEXT("parent"), TEXT("parent")},
		{EVisibility::Collapsed, EVisibility::Visible, TEXT("root"), TEXT("root")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Ascii(Case.Parent.ToString() + TEXT(" > ") + Case.Child.ToString()));
		// Both visibilities are set for every case, so no row depends on what the row before it
		// left behind.
		Parent->SetVisibility(Case.Parent);
		Child->SetVisibility(Case.Child);
		EXPECT_FSTREQ(HitAt(*Root, FVector2D(50.0, 50.0)), Case.AtCentre);
		EXPECT_FSTREQ(HitAt(*Root, FVector2D(5.0, 5.0)), Case.AtEdge);
	}
	// The root's area ends at x = 100, so half a unit further there is nothing to hit, whatever
	// the visibilities are.
	EXPECT_FSTREQ(HitAt(*Root, FVector2D(100.5, 50.0)), TEXT("none")) << "outside the window";
}

TEST_F(FSlateHitTestTest, TheLastPaintedIsOnTopAndAreasFollowTransformsAndClips)
{
	// Two overlapping boxes in an overlay: the later slot (the higher z order) is painted last.
	TSharedPtr<SOverlay> Overlay;
	TSharedRef<STestBox> Low = Tagged(SNew(STestBox).Size(FVector2D(60.0, 60.0)), TEXT("low"));
	TSharedRef<STestBox> High = Tagged(SNew(STestBox).Size(FVector2D(60.0, 60.0)), TEXT("high"));
	// High is declared first but has z order 2, and Low is declared second with z order 1, so
	// declaration order alone would give the wrong answer. Low covers 0..60 and High 40..100 on
	// both axes, which makes 40..60 the overlap.
	SAssignNew(Overlay, SOverlay) + SOverlay::Slot().ZOrder(2).HAlign(HAlign_Right).VAlign(VAlign_Bottom)[High] +
		SOverlay::Slot().ZOrder(1).HAlign(HAlign_Left).VAlign(VAlign_Top)[Low];
	Overlay->SetTag(TEXT("overlay"));

	// A scroll box of 100 x 30 over 10..40 whose second row (30 high) is scrolled half out.
	TSharedRef<STestBox> FirstRow = Tagged(SNew(STestBox).Size(FVector2D(100.0, 30.0)), TEXT("first row"));
	TSharedRef<STestBox> SecondRow = Tagged(SNew(STestBox).Size(FVector2D(100.0, 30.0)), TEXT("second row"));
	TSharedPtr<SScrollBox> Scroll;
	// Padding of 10 above and 60 below leaves 30 of the 100 units for the scroll box. At offset 15
	// the first row spans y = -5..25 and the second 25..55, cut off at 40. So y = 12 hits the
	// first row, 35 the second, and 45 falls through to the overlay outside.
	const TSharedRef<SWidget> Scrolled = Tagged(SNew(SOverlay) + SOverlay::Slot().Padding(FMargin(0.0f, 10.0f, 0.0f, 60.0f))[SAssignNew(Scroll, SScrollBox) + SScrollBox::Slot()[FirstRow] + SScrollBox::Slot()[SecondRow]], TEXT("outside"));
	Scroll->SetTag(TEXT("scroll"));

	struct FCase
	{
		const TCHAR* What;
		TSharedRef<SWidget> Root;
		// Changes the widgets before the point is tested. The changes persist, so a case with an
		// empty function tests the state left by the cases above it, and the order of the table
		// matters.
		TFunction<void()> Arrange;
		FVector2D Point;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{TEXT("the overlap: the higher z order"), Overlay.ToSharedRef(), [] {}, FVector2D(50.0, 50.0), TEXT("high")},
		{TEXT("only the low box"), Overlay.ToSharedRef(), [] {}, FVector2D(20.0, 20.0), TEXT("low")},
		{TEXT("between them"), Overlay.ToSharedRef(), [] {}, FVector2D(80.0, 20.0), TEXT("overlay")},
		{TEXT("the high box moved by its render transform"), Overlay.ToSharedRef(), [&] { High->SetRenderTransform(FSlateRenderTransform(FVector2D(-40.0, -40.0))); },
			FVector2D(5.0, 5.0), TEXT("high")},
		{TEXT("where the high box was"), Overlay.ToSharedRef(), [] {}, FVector2D(90.0, 90.0), TEXT("overlay")},
		{TEXT("the high box scaled about its centre"), Overlay.ToSharedRef(),
			[&] {
				// Replaces the earlier translation, so the box is back at 40..100 and then halved
				// about its centre at 70, giving 55..85. That leaves (45, 45) to the low box.
				// Scaled about its top left corner it would cover 40..70 and still hold that
				// point.
				High->SetRenderTransform(FSlateRenderTransform(0.5f));
				High->SetRenderTransformPivot(FVector2D(0.5, 0.5));
			},
			FVector2D(45.0, 45.0), TEXT("low")},
		{TEXT("inside the scaled box"), Overlay.ToSharedRef(), [] {}, FVector2D(60.0, 60.0), TEXT("high")},
		{TEXT("the scroll box's first row"), Scrolled, [&] { Scroll->SetScrollOffset(15.0f); }, FVector2D(50.0, 12.0), TEXT("first row")},
		{TEXT("the second row inside the box"), Scrolled, [] {}, FVector2D(50.0, 35.0), TEXT("second row")},
		{TEXT("the second row's part cut off below the box"), Scrolled, [] {}, FVector2D(50.0, 45.0), TEXT("outside")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Ascii(Case.What));
		Case.Arrange();
		// A scroll offset is held to what the last arrangement allows, so lay out once first.
		HitAt(*Case.Root, Case.Point);
		// Applied again because the first call may have had its offset limited before any layout
		// existed. Every arrangement sets absolute values, so running it twice ends in the same
		// state as running it once.
		Case.Arrange();
		EXPECT_FSTREQ(HitAt(*Case.Root, Case.Point), Case.Expected);
	}
}

TEST_F(FSlateHitTestTest, AnAreaPaintedForAUserAnswersOnlyThatUsersPointerWhilePerUserHitTestingIsOn)
{
	// A shared base under a host for user 1 that covers the right half.
	TSharedPtr<SUserHost> Host;
	// The host is aligned right and takes its content's width of 50, so it covers x = 50..100. The
	// probe at (75, 50) therefore lies in the areas of root, base, host and player two at once.
	const TSharedRef<SWidget> Root = Tagged(SNew(SOverlay) + SOverlay::Slot()[Tagged(SNew(STestBox), TEXT("base"))] +
			SOverlay::Slot().HAlign(HAlign_Right)[SAssignNew(Host, SUserHost).UserIndex(1)[Tagged(SNew(STestBox).Size(FVector2D(50.0, 100.0)), TEXT("player two"))]],
		TEXT("root"));
	Host->SetTag(TEXT("host"));
	IConsoleVariable* PerUser = IConsoleManager::Get().FindConsoleVariable(TEXT("Slate.AllowPerUserHitTesting"));
	ASSERT_NE(PerUser, nullptr);
	// The test expects a boolean variable that is on before anything has set it here; the loop
	// below then switches it both ways.
	EXPECT_TRUE(PerUser->IsVariableBool());
	EXPECT_TRUE(PerUser->GetBool());

	struct FCase
	{
		bool bPerUser;
		int32 UserIndex;
		const TCHAR* Expected;
	};
	// While the variable is on, user 1 gets the topmost area, and users 0 and 3 pass over it to
	// the next one below. While it is off the topmost area answers whoever asks.
	const FCase Cases[] = {
		{true, 1, TEXT("player two")},
		// The host itself was painted before it set the grid's user, so it answers everyone.
		{true, 0, TEXT("host")},
		{true, 3, TEXT("host")},
		{false, 0, TEXT("player two")},
		{false, 1, TEXT("player two")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "per user " << Case.bPerUser << ", user " << Case.UserIndex);
		PerUser->Set(Case.bPerUser, ECVF_SetByCode);
		// HitAt paints again for every case, so both the painting and the lookup happen under the
		// value just set.
		EXPECT_FSTREQ(HitAt(*Root, FVector2D(75.0, 50.0), Case.UserIndex), Case.Expected);
		// INDEX_NONE is the grid's user before the host is painted, so this shows that the host
		// put it back.
		EXPECT_EQ(Host->UserIndexAfterPaint, INDEX_NONE);
	}

	FSlateWindowElementList Elements;
	FHittestGrid Grid;
	// Paints into a local grid because HitAt discards its own, and the recorded areas themselves
	// are wanted here.
	StandIn::LayOutAndPaint(*Root, FGeometry::MakeRoot(FVector2D(100.0, 100.0), FSlateLayoutTransform()), Elements, Grid);
	TArray<FString> Areas;
	for (const StandIn::FHitTestArea& Area : StandIn::GetHitTestAreas(Grid))
	{
		Areas.Add(FString::Printf(TEXT("%s user %d at %g"), *Area.Widget->GetTag().ToString(), Area.UserIndex, Area.Geometry.GetAbsolutePosition().X));
	}
	// The areas come in paint order, parents before children. Only the host's content carries user
	// 1; the host's own area has -1 although both start at x = 50. The last case left per-user
	// testing off, yet the area still records its user.
	EXPECT_FSTREQ(Join(Areas), TEXT("root user -1 at 0 | base user -1 at 0 | host user -1 at 50 | player two user 1 at 50"));
}

TEST_F(FSlateHitTestTest, TheCursorCrossingThreeWidgetsLeavesAndEntersInOrderAndTheGameWindowIsHitTested)
{
	FSlateApplication& App = FSlateApplication::Create().Get();
	const TSharedRef<TArray<FString>> Log = MakeShared<TArray<FString>>();
	// Each cell is 30 x 20, so with the window at (100, 50) the cells span x = 100..130, 130..160
	// and 160..190 on the desktop, and y = 50..70. All cells write to the same log as the row,
	// which keeps the order between widgets visible.
	auto Cell = [&Log](const TCHAR* Name) { return SNew(SRecordingWidget, Log).Name(Name)[SNew(STestBox).Size(FVector2D(30.0, 20.0))]; };
	const TSharedRef<SWidget> Row = SNew(SRecordingWidget, Log).Name(TEXT("row"))
		[SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[Cell(TEXT("a"))] + SHorizontalBox::Slot().AutoWidth()[Cell(TEXT("b"))] +
			SHorizontalBox::Slot().AutoWidth()[Cell(TEXT("c"))]];
	// The window sits at (100, 50) on the desktop; the cursor moves in desktop space.
	const TSharedRef<SWindow> Window = SNew(SWindow).ClientSize(FVector2D(200.0, 40.0)).ScreenPosition(FVector2D(100.0, 50.0))
		[SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Row]];
	App.AddWindow(Window);
	// The first tick paints the window; mouse moves are resolved against the areas that this paint
	// records.
	App.Tick();

	struct FStep
	{
		double X;
		const TCHAR* Log;
	};
	// Enter, leave and move are logged from the innermost widget outwards, and leaves come before
	// enters. The row hears nothing but moves while the cursor goes from cell to cell, because it
	// stays under the cursor. At 195 the cursor is past the last cell but still inside the window,
	// and at 130 it is exactly on the edge, which belongs to b.
	const FStep Steps[] = {
		{110.0, TEXT("a.MouseEnter | row.MouseEnter | a.MouseMove | row.MouseMove")},
		{120.0, TEXT("a.MouseMove | row.MouseMove")},
		{140.0, TEXT("a.MouseLeave | b.MouseEnter | b.MouseMove | row.MouseMove")},
		{175.0, TEXT("b.MouseLeave | c.MouseEnter | c.MouseMove | row.MouseMove")},
		{195.0, TEXT("c.MouseLeave | row.MouseLeave")},
		{130.0, TEXT("b.MouseEnter | row.MouseEnter | b.MouseMove | row.MouseMove")},
	};
	for (const FStep& Step : Steps)
	{
		// Emptied before each move so that the comparison covers the events of that step alone.
		Log->Reset();
		StandIn::SendMouseMove(FVector2D(Step.X, 60.0));
		EXPECT_FSTREQ(Join(*Log), Step.Log) << "at x = " << Step.X;
	}

	// The game window is Slate's while its viewport client lives: painted each frame and hit-tested.
	StartGame(1);
	// Held by a shared pointer of the test's own, so that the window can still be looked up in the
	// application's list after StopGame.
	const TSharedPtr<SWindow> GameWindow = GetViewportClient()->GetWindow();
	ASSERT_TRUE(GameWindow.IsValid());
	EXPECT_TRUE(App.GetTopLevelWindows().Contains(GameWindow.ToSharedRef()));
	EXPECT_EQ(StandIn::GetLastHittestGrid(*GameWindow), nullptr) << "not painted yet";
	TickFrames(1);
	ASSERT_NE(StandIn::GetLastHittestGrid(*GameWindow), nullptr);
	// The hit is the content inside the viewport widget, not the viewport widget that wraps it.
	EXPECT_EQ(StandIn::FindWidgetUnder(*StandIn::GetLastHittestGrid(*GameWindow), FVector2D(5.0, 5.0), 0), GetViewportClient()->GetGameViewportWidget()->GetContent());
	StopGame();
	EXPECT_FALSE(App.GetTopLevelWindows().Contains(GameWindow.ToSharedRef()));
}
