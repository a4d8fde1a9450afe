// Layout of the stock panels and widgets: where each child lands and how large each panel wants
// to be, for boxes, the two box panels, overlays, scale boxes, borders and images.

#include "Brushes/SlateColorBrush.h"
#include "Brushes/SlateImageBrush.h"
#include "EngineTestHarness.h"
#include "Rendering/DrawElements.h"
#include "SlateTestWidgets.h"
#include "StandIn/SlateCoreStandIn.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScaleBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "SlateTestText.h"

namespace
{
	// "(x,y) WxH" of the widget's last paint: its absolute place and its local size.
	FString Placed(const SWidget& Widget)
	{
		// Position is absolute while size is local, so a child drawn at scale 2 still reads at its
		// unscaled size. The %g format drops trailing zeros, which is why the expected strings say
		// 0 and 37.5 rather than padded decimals.
		const FGeometry& Geometry = Widget.GetPaintSpaceGeometry();
		return FString::Printf(TEXT("(%g,%g) %gx%g"), Geometry.GetAbsolutePosition().X, Geometry.GetAbsolutePosition().Y, Geometry.GetLocalSize().X, Geometry.GetLocalSize().Y);
	}

	TSharedRef<STestBox> Box(double Width, double Height)
	{
		return SNew(STestBox).Size(FVector2D(Width, Height));
	}

	// One row of a layout table: the leaves to create, the tree to build around them, the space
	// given to the root, and the strings expected afterwards.
	struct FLayoutCase
	{
		const char* Name;
		// The desired sizes of the leaves whose places are checked, in order.
		TArray<FVector2D> LeafSizes;
		// Receives the leaves already built, in LeafSizes order, and returns the root that holds
		// them. Other widgets may be created inside, but only the leaves have their places
		// checked.
		TFunction<TSharedRef<SWidget>(const TArray<TSharedRef<STestBox>>&)> Make;
		// The space handed to the root, which need not match the size it wants; most rows give
		// more.
		FVector2D Size;
		FString ExpectedDesired;
		TArray<FString> ExpectedPlaces;
	};

	// Builds each row's tree, lays it out and paints it once at scale 1, then compares the root's
	// desired size and the leaves' places with the expected text. Failures carry the row's name
	// and don't stop the later rows.
	void RunLayoutCases(const TArray<FLayoutCase>& Cases)
	{
		for (const FLayoutCase& Case : Cases)
		{
			TArray<TSharedRef<STestBox>> Leaves;
			for (const FVector2D& LeafSize : Case.LeafSizes)
			{
				// The leaves are made here rather than inside Make so that the runner keeps
				// references to them and can read their geometry after painting.
				Leaves.Add(Box(LeafSize.X, LeafSize.Y));
			}
			TSharedRef<SWidget> Root = Case.Make(Leaves);
			FSlateWindowElementList Elements;
			// Both checks below depend on this call: the desired size and the paint geometry are
			// read only after the pass has run.
			StandIn::LayOutAndPaint(*Root, Case.Size, 1.0f, Elements);
			EXPECT_EQ(SizeText(Root->GetDesiredSize()), Case.ExpectedDesired) << Case.Name;
			TArray<FString> Places;
			for (const TSharedRef<STestBox>& Leaf : Leaves)
			{
				Places.Add(Placed(*Leaf));
			}
			EXPECT_EQ(Places, Case.ExpectedPlaces) << Case.Name;
		}
	}
}

class FSlatePanelTest : public FEngineTest
{
};

TEST_F(FSlatePanelTest, BoxesTakeOverridesAndLimitsAndPlaceTheirChild)
{
	// The root is given the whole space whatever it wants, so an override or limit changes only
	// the desired size here, while a filling child still gets 100x50. In the alignment row the
	// child's x is 100 - 3 - 10 = 87 and its y is 2 + (50 - 2 - 4 - 20) / 2 = 14. Padding counts
	// towards the desired size, 10 + 1 + 3 = 14 wide, unless that axis is overridden: the padded
	// override row stays 30 wide but is 10 + 5 + 5 = 20 high.
	RunLayoutCases({
		{"fills by default", {FVector2D(10, 20)},
			[](const auto& L) { return SNew(SBox)[L[0]]; }, FVector2D(100, 50), TEXT("10x20"), {TEXT("(0,0) 100x50")}},
		{"overrides", {FVector2D(10, 20)},
			[](const auto& L) { return SNew(SBox).WidthOverride(40.0f).HeightOverride(30.0f)[L[0]]; }, FVector2D(100, 50), TEXT("40x30"), {TEXT("(0,0) 100x50")}},
		{"max desired width caps the child's width", {FVector2D(200, 20)},
			[](const auto& L) { return SNew(SBox).MaxDesiredWidth(60.0f).MaxDesiredHeight(5.0f)[L[0]]; }, FVector2D(300, 50), TEXT("60x5"),
			{TEXT("(0,0) 300x50")}},
		{"min desired size raises a small child", {FVector2D(10, 20)},
			[](const auto& L) { return SNew(SBox).MinDesiredWidth(50.0f).MinDesiredHeight(8.0f)[L[0]]; }, FVector2D(100, 50),
			TEXT("50x20"), {TEXT("(0,0) 100x50")}},
		{"alignment and padding", {FVector2D(10, 20)},
			[](const auto& L) { return SNew(SBox).HAlign(HAlign_Right).VAlign(VAlign_Center).Padding(FMargin(1, 2, 3, 4))[L[0]]; }, FVector2D(100, 50),
			TEXT("14x26"), {TEXT("(87,14) 10x20")}},
		{"an override is the desired size even with padding", {FVector2D(10, 10)},
			[](const auto& L) { return SNew(SBox).WidthOverride(30.0f).Padding(FMargin(5.0f)).HAlign(HAlign_Left).VAlign(VAlign_Top)[L[0]]; }, FVector2D(30, 40),
			TEXT("30x20"), {TEXT("(5,5) 10x10")}},
		{"an attribute override is read at each prepass", {FVector2D(10, 10)},
			[](const auto& L) { return SNew(SBox).WidthOverride_Lambda([] { return FOptionalSize(12.0f); })[L[0]]; },
			FVector2D(30, 40), TEXT("12x10"), {TEXT("(0,0) 30x40")}},
	});
}

TEST_F(FSlatePanelTest, BoxPanelsShareWhatAutoSlotsLeaveByFillCoefficient)
{
	// Auto slots are measured first and fill slots divide the rest. A slot with neither setting
	// acts as a fill slot: in the last row it gets 90 - 80 = 10.
	RunLayoutCases({
		{"vertical auto and fill", {FVector2D(30, 10), FVector2D(20, 5), FVector2D(20, 5)},
			[](const auto& L)
			{
				// The auto slot takes 10 of the 90, and the other 80 is split 1 to 3 into 20 and
				// 60. The desired height still adds up what the children want, 10 + 5 + 5 = 20.
				// Centring puts the last leaf at x = (100 - 20) / 2 = 40.
				return SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[L[0]] + SVerticalBox::Slot().FillHeight(1.0f)[L[1]]
					+ SVerticalBox::Slot().FillHeight(3.0f).HAlign(HAlign_Center)[L[2]];
			},
			FVector2D(100, 90), TEXT("30x20"), {TEXT("(0,0) 100x10"), TEXT("(0,10) 100x20"), TEXT("(40,30) 20x60")}},
		{"horizontal auto width with padding and vertical alignment", {FVector2D(10, 10), FVector2D(5, 40)},
			[](const auto& L)
			{
				// Padding belongs to the slot, so the auto slot takes 2 + 10 + 3 = 15 and the fill
				// slot starts there with the remaining 85. Bottom alignment places the first leaf
				// at y = 50 - 10 = 40.
				return SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth().Padding(FMargin(2, 0, 3, 0)).VAlign(VAlign_Bottom)[L[0]]
					+ SHorizontalBox::Slot().FillWidth(1.0f)[L[1]];
			},
			FVector2D(100, 50), TEXT("20x40"), {TEXT("(2,40) 10x10"), TEXT("(15,0) 85x50")}},
		{"collapsed slots take no space, hidden ones do", {FVector2D(10, 10)},
			[](const auto& L)
			{
				// These two boxes are not leaves, so they show up only through their effect on the
				// leaf below them. The different heights, 10 and 7, tell which one took space: the
				// leaf lands at 7, and the desired height is 7 + 10 = 17.
				TSharedRef<STestBox> Collapsed = Box(10, 10);
				Collapsed->SetVisibility(EVisibility::Collapsed);
				TSharedRef<STestBox> Hidden = Box(10, 7);
				Hidden->SetVisibility(EVisibility::Hidden);
				return SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Collapsed] + SVerticalBox::Slot().AutoHeight()[Hidden]
					+ SVerticalBox::Slot().AutoHeight()[L[0]];
			},
			FVector2D(50, 50), TEXT("10x17"), {TEXT("(0,7) 50x10")}},
		{"a maximum caps an auto slot and a fill slot", {FVector2D(40, 10), FVector2D(5, 10)},
			[](const auto& L)
			{
				// The auto slot wants 40 but is held to 15. The fill slot is then offered 85 and
				// held to 20, and the remaining 65 stays empty. The cap counts in the desired
				// width too, 15 + 5 = 20.
				return SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth().MaxWidth(15.0f)[L[0]]
					+ SHorizontalBox::Slot().FillWidth(1.0f).MaxWidth(20.0f)[L[1]];
			},
			FVector2D(100, 10), TEXT("20x10"), {TEXT("(0,0) 15x10"), TEXT("(15,0) 20x10")}},
		{"a fill slot takes what the auto slots leave", {FVector2D(10, 80), FVector2D(10, 10)},
			[](const auto& L) { return SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[L[0]] + SVerticalBox::Slot()[L[1]]; },
			FVector2D(20, 90), TEXT("10x90"), {TEXT("(0,0) 20x80"), TEXT("(0,80) 20x10")}},
	});
}

TEST_F(FSlatePanelTest, BoxPanelSlotsAreAddedInsertedAndRemoved)
{
	TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
	TSharedRef<STestBox> A = Box(10, 10);
	TSharedRef<STestBox> B = Box(10, 20);
	TSharedRef<STestBox> C = Box(10, 30);
	Column->AddSlot().AutoHeight()[A];
	Column->AddSlot().AutoHeight()[C];
	// C was added before B, so inserting at index 1 has to push C down for the order to become A,
	// B, C.
	Column->InsertSlot(1).AutoHeight()[B];
	ASSERT_EQ(Column->NumSlots(), 3);
	EXPECT_EQ(B->GetParentWidget(), Column);

	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Column, FVector2D(50, 100), 1.0f, Elements);
	// Different heights make the order visible: the offsets 0, 10 and 30 are the running sums of
	// 10 and 20.
	EXPECT_EQ((TArray<FString>{Placed(*A), Placed(*B), Placed(*C)}), (TArray<FString>{TEXT("(0,0) 50x10"), TEXT("(0,10) 50x20"), TEXT("(0,30) 50x30")}));

	// The result is the index the slot had, so the second call, finding no slot for A, returns
	// INDEX_NONE instead of failing.
	EXPECT_EQ(Column->RemoveSlot(A), 0);
	EXPECT_EQ(Column->RemoveSlot(A), INDEX_NONE);
	EXPECT_FALSE(A->IsParentValid());
	// A new pass is needed before the places are read, since they come from the last paint. B then
	// moves up into the gap, and the desired height drops to 20 + 30 = 50.
	StandIn::LayOutAndPaint(*Column, FVector2D(50, 100), 1.0f, Elements);
	EXPECT_EQ((TArray<FString>{Placed(*B), Placed(*C)}), (TArray<FString>{TEXT("(0,0) 50x20"), TEXT("(0,20) 50x30")}));
	EXPECT_EQ(SizeText(Column->GetDesiredSize()), TEXT("10x50"));

	Column->ClearChildren();
	EXPECT_EQ(Column->NumSlots(), 0);
	// The test still holds C, so the widget outlives its slot and can be asked whether its parent
	// link was cleared.
	EXPECT_FALSE(C->IsParentValid());
}

TEST_F(FSlatePanelTest, OverlaysStackByZOrderAndPlaceEachSlot)
{
	// The overlay wants the largest slot on each axis, padding included: 33 is 30 + 3 from the
	// last slot, and 40 is that slot's height. Each slot is placed in the full space on its own:
	// the second leaf lands at ((100 - 20) / 2, 50 - 10) = (40,40).
	RunLayoutCases({
		{"alignment and padding per slot", {FVector2D(5, 5), FVector2D(20, 10), FVector2D(30, 40)},
			[](const auto& L)
			{
				return SNew(SOverlay) + SOverlay::Slot().Padding(FMargin(10))[L[0]] + SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Bottom)[L[1]]
					+ SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Center).Padding(FMargin(3, 0, 0, 0))[L[2]];
			},
			FVector2D(100, 50), TEXT("33x40"), {TEXT("(10,10) 80x30"), TEXT("(40,40) 20x10"), TEXT("(3,5) 30x40")}},
	});

	// A slot added with a lower z order paints under the others.
	TSharedRef<SOverlay> Overlay = SNew(SOverlay);
	TSharedRef<STestBox> Top = SNew(STestBox).Color(FLinearColor::Red);
	TSharedRef<STestBox> Bottom = SNew(STestBox).Color(FLinearColor::Blue);
	// The higher z order is added first, so paint order and order of addition disagree and only
	// sorting by z order gives the result below.
	Overlay->AddSlot(5)[Top];
	Overlay->AddSlot(1)[Bottom];
	FSlateWindowElementList Elements;
	// The returned layer is 4, one above the red box at layer 3.
	EXPECT_EQ(StandIn::LayOutAndPaint(*Overlay, FVector2D(10, 10), 1.0f, Elements), 4);
	ASSERT_EQ(Elements.Num(), 2);
	EXPECT_EQ(Elements.GetElement(0).Tint, FLinearColor::Blue);
	EXPECT_EQ(Elements.GetElement(0).GetLayer(), 1);
	EXPECT_EQ(Elements.GetElement(1).Tint, FLinearColor::Red);
	EXPECT_EQ(Elements.GetElement(1).GetLayer(), 3);
}

TEST_F(FSlatePanelTest, ScaleBoxesScaleTheirChildToTheSpaceByTheStretchRule)
{
	struct FCase
	{
		const char* Name;
		EStretch::Type Stretch;
		EStretchDirection::Type Direction;
		FVector2D Space;
		// Fitting takes the smaller of the two ratios and filling the larger: for 200x400 they are
		// 200 / 100 = 2 and 400 / 50 = 8. The direction then limits the result, so DownOnly turns
		// 2 into 1, and UpOnly turns 0.5 into 1 for a 50x50 space.
		float ExpectedScale;
		// The scaled child is centred, and the offset goes negative when it overflows. At scale 8
		// it is 800 wide, so x = (200 - 800) / 2 = -300. At scale 0.5 it covers 50x25, giving (300
		// - 50) / 2 = 125 and (100 - 25) / 2 = 37.5. The size part stays 100x50 because it is
		// local, except under Fill, which resizes the child instead of scaling it.
		FString ExpectedPlace;
	};
	// The child wants 100 x 50.
	const FCase Cases[] = {
		{"fit, limited by width", EStretch::ScaleToFit, EStretchDirection::Both, FVector2D(200, 400), 2.0f, TEXT("(0,150) 100x50")},
		{"fit, limited by height", EStretch::ScaleToFit, EStretchDirection::Both, FVector2D(400, 50), 1.0f, TEXT("(150,0) 100x50")},
		{"fill", EStretch::ScaleToFill, EStretchDirection::Both, FVector2D(200, 400), 8.0f, TEXT("(-300,0) 100x50")},
		{"down only keeps a larger space at 1", EStretch::ScaleToFit, EStretchDirection::DownOnly, FVector2D(200, 400), 1.0f, TEXT("(50,175) 100x50")},
		{"up only keeps a smaller space at 1", EStretch::ScaleToFit, EStretchDirection::UpOnly, FVector2D(50, 50), 1.0f, TEXT("(-25,0) 100x50")},
		{"none", EStretch::None, EStretchDirection::Both, FVector2D(300, 100), 1.0f, TEXT("(100,25) 100x50")},
		{"stretch fills without keeping the aspect", EStretch::Fill, EStretchDirection::Both, FVector2D(300, 100), 1.0f, TEXT("(0,0) 300x100")},
		{"user specified", EStretch::UserSpecified, EStretchDirection::Both, FVector2D(300, 100), 0.5f, TEXT("(125,37.5) 100x50")},
	};
	for (const FCase& Case : Cases)
	{
		TSharedRef<STestBox> Child = Box(100, 50);
		// Each row sets the user scale to 0.5, so a rule that wrongly read it would show up in the
		// other rows.
		TSharedRef<SScaleBox> Scaler = SNew(SScaleBox).Stretch(Case.Stretch).StretchDirection(Case.Direction).UserSpecifiedScale(0.5f)[Child];
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(*Scaler, Case.Space, 1.0f, Elements);
		EXPECT_EQ(Child->GetPaintSpaceGeometry().GetAccumulatedLayoutTransformScale(), Case.ExpectedScale) << Case.Name;
		EXPECT_EQ(Placed(*Child), Case.ExpectedPlace) << Case.Name;
		// The relative scale equals the accumulated one only because the root is laid out at scale
		// 1.
		EXPECT_EQ(Scaler->GetRelativeLayoutScale(0, 1.0f), Case.ExpectedScale) << Case.Name;
	}
}

TEST_F(FSlatePanelTest, BordersPaintTheirBrushUnderTheirPaddedChildAndImagesTheirBrushAtItsSize)
{
	// The border receives this brush by address, so the brush is declared first and outlives it.
	const FSlateColorBrush Fill(FLinearColor(1.0f, 1.0f, 1.0f, 0.5f));
	TSharedRef<STestBox> Inside = Box(10, 10);
	TSharedRef<SBorder> Border = SNew(SBorder).BorderImage(&Fill).BorderBackgroundColor(FLinearColor(0.5f, 0.5f, 0.5f, 1.0f)).Padding(FMargin(4.0f))[Inside];
	FSlateWindowElementList Elements;
	EXPECT_EQ(StandIn::LayOutAndPaint(*Border, FVector2D(60, 40), 1.0f, Elements), 2);
	// The child's 10 plus 4 of padding on both sides; the same padding leaves it 52x32 of the
	// 60x40 space.
	EXPECT_EQ(SizeText(Border->GetDesiredSize()), TEXT("18x18"));
	EXPECT_EQ(Placed(*Inside), TEXT("(4,4) 52x32"));
	ASSERT_EQ(Elements.Num(), 2);
	// Brush tint and background colour are multiplied per channel, so the brush's alpha of 0.5
	// survives the opaque background colour.
	EXPECT_EQ(Elements.GetElement(0).Tint, FLinearColor(0.5f, 0.5f, 0.5f, 0.5f));
	EXPECT_EQ(Elements.GetElement(0).GetLocalSize(), FVector2D(60, 40));
	EXPECT_EQ(Elements.GetElement(0).GetLayer(), 0);
	EXPECT_EQ(Elements.GetElement(1).GetLayer(), 1);
	// The default padding is 2 and no brush paints nothing.
	TSharedRef<SBorder> Plain = SNew(SBorder)[Box(10, 10)];
	// The returned layer is 2 as before, although only the child paints. The desired size is 10 +
	// 2 + 2 = 14 each way.
	EXPECT_EQ(StandIn::LayOutAndPaint(*Plain, FVector2D(60, 40), 1.0f, Elements), 2);
	EXPECT_EQ(SizeText(Plain->GetDesiredSize()), TEXT("14x14"));
	EXPECT_EQ(Elements.Num(), 1);

	int32 Presses = 0;
	TSharedRef<SBorder> Clickable = SNew(SBorder).OnMouseButtonDown_Lambda([&Presses](const FGeometry&, const FPointerEvent&) { ++Presses; return FReply::Handled(); });
	// The handler is called directly with an empty geometry and event, so no layout or hit testing
	// is involved. The earlier border has no handler and must leave the event unhandled.
	EXPECT_TRUE(Clickable->OnMouseButtonDown(FGeometry(), FPointerEvent()).IsEventHandled());
	EXPECT_FALSE(Border->OnMouseButtonDown(FGeometry(), FPointerEvent()).IsEventHandled());
	EXPECT_EQ(Presses, 1);

	const FSlateImageBrush Logo(FName(TEXT("UI/Logo.png")), FVector2D(64.0, 32.0), FLinearColor(1.0f, 0.5f, 1.0f, 1.0f));
	TSharedRef<SImage> Image = SNew(SImage).Image(&Logo).ColorAndOpacity(FLinearColor(0.5f, 1.0f, 1.0f, 1.0f));
	// The left and top alignment lets the image keep its desired size; a filling slot would
	// stretch it to 200x100 and hide the brush size.
	TSharedRef<SOverlay> Holder = SNew(SOverlay) + SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top)[Image];
	StandIn::LayOutAndPaint(*Holder, FVector2D(200, 100), 1.0f, Elements);
	EXPECT_EQ(Placed(*Image), TEXT("(0,0) 64x32"));
	ASSERT_EQ(Elements.Num(), 1);
	// Brush tint times image colour, per channel: red is 1 * 0.5 and green is 0.5 * 1.
	EXPECT_EQ(Elements.GetElement(0).Tint, FLinearColor(0.5f, 0.5f, 1.0f, 1.0f));
	EXPECT_EQ(Elements.GetElement(0).Brush.GetResourceName(), FName(TEXT("UI/Logo.png")));

	// With the brush removed as well, the 16x16 can come only from the override: the image keeps
	// its place in the layout but paints no element.
	Image->SetDesiredSizeOverride(FVector2D(16.0, 16.0));
	Image->SetImage(static_cast<const FSlateBrush*>(nullptr));
	StandIn::LayOutAndPaint(*Holder, FVector2D(200, 100), 1.0f, Elements);
	EXPECT_EQ(Placed(*Image), TEXT("(0,0) 16x16"));
	EXPECT_EQ(Elements.Num(), 0);
}

TEST_F(FSlatePanelTest, ScrollBoxesScrollADescendantIntoViewAtTheirNextTick)
{
	// Five rows 20 high in a box 50 high; each row's leaf sits inside a box.
	TArray<TSharedRef<STestBox>> Rows;
	TSharedRef<SScrollBox> List = SNew(SScrollBox).ScrollBarThickness(FVector2D(4.0, 4.0));
	for (int32 Index = 0; Index < 5; ++Index)
	{
		Rows.Add(Box(30, 20));
		// The extra box means a leaf is never a slot's direct child, so scrolling to it has to
		// find the row that contains it.
		List->AddSlot()[SNew(SBox)[Rows.Last()]];
	}
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*List, FVector2D(100, 50), 1.0f, Elements);
	EXPECT_TRUE(List->IsScrollBarShown());
	// The bar is shown and takes 4 of the 100 units of width, leaving the rows 96.
	EXPECT_EQ(Placed(*Rows[1]), TEXT("(0,20) 96x20"));
	// Five rows make 100, less the 50 that is visible.
	EXPECT_EQ(List->GetScrollOffsetOfEnd(), 50.0f);

	struct FCase
	{
		const char* Name;
		int32 Row;
		EDescendantScrollDestination Destination;
		// The rows run in order on one list, so each starts from the offset the previous one left.
		// Row 3 spans 60 to 80 and needs 80 - 50 = 30 to show its bottom edge; row 2, at 40 to 60,
		// is then already visible and nothing moves. Centring row 4 asks for 90 - 25 = 65, held to
		// 50, and bringing row 1 to the bottom asks for 40 - 50 = -10, held to 0.
		float ExpectedOffset;
		FString ExpectedPlace;
	};
	const FCase Cases[] = {
		{"into view from above", 3, EDescendantScrollDestination::IntoView, 30.0f, TEXT("(0,30) 96x20")},
		{"already in view", 2, EDescendantScrollDestination::IntoView, 30.0f, TEXT("(0,10) 96x20")},
		{"into view from below", 0, EDescendantScrollDestination::IntoView, 0.0f, TEXT("(0,0) 96x20")},
		{"to the top", 2, EDescendantScrollDestination::TopOrLeft, 40.0f, TEXT("(0,0) 96x20")},
		{"centred, held at the end", 4, EDescendantScrollDestination::Center, 50.0f, TEXT("(0,30) 96x20")},
		{"to the bottom", 1, EDescendantScrollDestination::BottomOrRight, 0.0f, TEXT("(0,20) 96x20")},
	};
	for (const FCase& Case : Cases)
	{
		// The second argument turns animation off, so the one pass that follows is enough to reach
		// the final offset.
		List->ScrollDescendantIntoView(Rows[Case.Row], false, Case.Destination);
		StandIn::LayOutAndPaint(*List, FVector2D(100, 50), 1.0f, Elements);
		EXPECT_EQ(List->GetScrollOffset(), Case.ExpectedOffset) << Case.Name;
		EXPECT_EQ(Placed(*Rows[Case.Row]), Case.ExpectedPlace) << Case.Name;
	}

	// Everything painted is cut to the box, and rows wholly outside it are not painted.
	List->SetScrollOffset(30.0f);
	StandIn::LayOutAndPaint(*List, FVector2D(100, 50), 1.0f, Elements);
	// The view covers 30 to 80, which cuts row 1 and shows rows 2 and 3 whole; row 4 only touches
	// the edge at 80. The fourth element is the scroll bar.
	ASSERT_EQ(Elements.Num(), 4);
	for (int32 Index = 0; Index < Elements.Num(); ++Index)
	{
		ASSERT_EQ(Elements.GetClipZones(Elements.GetElement(Index)).Num(), 1);
		EXPECT_EQ(Elements.GetClipZones(Elements.GetElement(Index))[0].GetBoundingBox(), FSlateRect(0, 0, 100, 50));
	}

	// Content that fits needs no bar, and a widget outside the box is not scrolled to.
	TSharedRef<STestBox> Short = Box(30, 20);
	TSharedRef<SScrollBox> Fits = SNew(SScrollBox).ScrollBarThickness(FVector2D(4.0, 4.0)) + SScrollBox::Slot()[Short];
	// This row belongs to the other list, so the request has to be dropped and leave the offset at
	// 0.
	Fits->ScrollDescendantIntoView(Rows[4], false);
	StandIn::LayOutAndPaint(*Fits, FVector2D(100, 50), 1.0f, Elements);
	EXPECT_FALSE(Fits->IsScrollBarShown());
	EXPECT_EQ(Fits->GetScrollOffset(), 0.0f);
	// Without a bar the row gets the full width of 100 instead of 96.
	EXPECT_EQ(Placed(*Short), TEXT("(0,0) 100x20"));
}
