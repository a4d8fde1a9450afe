// Geometry: children with a layout scale or a render transform about a pivot, absolute to local
// and back, paint geometry, bounds, rectangles and the widget style's tint.

#include "EngineTestHarness.h"
#include "Layout/Clipping.h"
#include "Layout/Geometry.h"
#include "Layout/LayoutUtils.h"
#include "Layout/SlateRect.h"
#include "Styling/WidgetStyle.h"

namespace
{
	// Compares each axis within 1e-4, since transforming a point and back can leave small rounding
	// errors. The label names the check that failed.
	void ExpectNear(const FVector2D& Actual, const FVector2D& Expected, const char* Label)
	{
		EXPECT_NEAR(Actual.X, Expected.X, 1e-4) << Label;
		EXPECT_NEAR(Actual.Y, Expected.Y, 1e-4) << Label;
	}
}

TEST(FSlateGeometryTest, AChildAtSizeOverKWithLayoutScaleKFillsItsParent)
{
	struct FCase
	{
		float K;
		FVector2D ExpectedLocalSize;
	};
	// The local size is the parent's divided by K: with K = 2, 800 x 600 becomes 400 x 300. The
	// factors are powers of two, so exact comparison works.
	const FCase Cases[] = {{1.0f, FVector2D(800.0, 600.0)}, {2.0f, FVector2D(400.0, 300.0)}, {0.5f, FVector2D(1600.0, 1200.0)}};
	const FGeometry Root = FGeometry::MakeRoot(FVector2D(800.0, 600.0), FSlateLayoutTransform(FVector2D(10.0, 20.0)));
	for (const FCase& Case : Cases)
	{
		const FGeometry Child = Root.MakeChild(Root.GetLocalSize() / static_cast<double>(Case.K), FSlateLayoutTransform(Case.K));
		EXPECT_EQ(Child.GetLocalSize(), Case.ExpectedLocalSize) << Case.K;
		// Multiplying by the scale undoes the division, 400 * 2 = 800, so the child covers the
		// parent whatever K is.
		EXPECT_EQ(Child.GetAbsoluteSize(), FVector2D(800.0, 600.0)) << Case.K;
		EXPECT_EQ(Child.GetAccumulatedLayoutTransformScale(), Case.K);
		EXPECT_EQ(Child.GetAbsolutePosition(), FVector2D(10.0, 20.0));
		// The far corner is the root's offset plus its size: 10 + 800 and 20 + 600.
		ExpectNear(Child.LocalToAbsolute(Case.ExpectedLocalSize), FVector2D(810.0, 620.0), "far corner");
	}
}

TEST(FSlateGeometryTest, ARenderTransformScalesAboutItsPivotAndLayoutDoesNotSeeIt)
{
	// A 100 x 50 widget at (10, 20), drawn twice as large about its centre.
	const FGeometry Root = FGeometry::MakeRoot(FVector2D(300.0, 200.0), FSlateLayoutTransform());
	const FGeometry Child = Root.MakeChild(FVector2D(100.0, 50.0), FSlateLayoutTransform(FVector2D(10.0, 20.0)), FSlateRenderTransform(2.0), FVector2D(0.5, 0.5));
	struct FCase
	{
		FVector2D Local;
		FVector2D Absolute;
	};
	// Each point moves to twice its distance from the centre (50, 25), then by the layout offset.
	// For (0, 0): 50 - 2 * 50 = -50 and 25 - 2 * 25 = -25, plus (10, 20) gives (-40, -5). The
	// centre itself only gets the offset.
	const FCase Cases[] = {
		{FVector2D(0.0, 0.0), FVector2D(-40.0, -5.0)},
		{FVector2D(50.0, 25.0), FVector2D(60.0, 45.0)},
		{FVector2D(100.0, 50.0), FVector2D(160.0, 95.0)},
		{FVector2D(25.0, 0.0), FVector2D(10.0, -5.0)},
	};
	for (const FCase& Case : Cases)
	{
		ExpectNear(Child.LocalToAbsolute(Case.Local), Case.Absolute, "to absolute");
		// Run from the expected absolute point, so the inverse is checked independently of the
		// forward result.
		ExpectNear(Child.AbsoluteToLocal(Case.Absolute), Case.Local, "to local");
	}
	// Position and size come from the layout transform alone, so they stay at (10, 20) and 100 x
	// 50 although the widget is drawn from (-40, -5).
	EXPECT_EQ(Child.GetAbsolutePosition(), FVector2D(10.0, 20.0));
	EXPECT_EQ(Child.GetAbsoluteSize(), FVector2D(100.0, 50.0));
	// The render bounds span 200 x 100, the doubled size, while the layout bounds below keep 100 x
	// 50.
	EXPECT_EQ(Child.GetRenderBoundingRect(), FSlateRect(-40.0f, -5.0f, 160.0f, 95.0f));
	EXPECT_EQ(Child.GetLayoutBoundingRect(), FSlateRect(10.0f, 20.0f, 110.0f, 70.0f));

	// The same transform about the top left corner leaves that corner in place.
	const FGeometry AboutCorner = Root.MakeChild(FVector2D(100.0, 50.0), FSlateLayoutTransform(FVector2D(10.0, 20.0)), FSlateRenderTransform(2.0), FVector2D(0.0, 0.0));
	ExpectNear(AboutCorner.LocalToAbsolute(FVector2D(0.0, 0.0)), FVector2D(10.0, 20.0), "corner pivot");
	// Distances are now measured from the corner: 10 + 2 * 100 = 210 and 20 + 2 * 50 = 120.
	ExpectNear(AboutCorner.LocalToAbsolute(FVector2D(100.0, 50.0)), FVector2D(210.0, 120.0), "corner pivot far");
}

TEST(FSlateGeometryTest, TransformsAccumulateThroughLayoutScalesAndRenderTransforms)
{
	// Window at (100, 0); a scale root of 2; a child at (5, 5) translated by (3, 0) when drawn.
	const FGeometry Window = FGeometry::MakeRoot(FVector2D(400.0, 300.0), FSlateLayoutTransform(FVector2D(100.0, 0.0)));
	const FGeometry Scaled = Window.MakeChild(FVector2D(200.0, 150.0), FSlateLayoutTransform(2.0f));
	const FGeometry Moved = Scaled.MakeChild(FVector2D(10.0, 10.0), FSlateLayoutTransform(FVector2D(5.0, 5.0)), FSlateRenderTransform(FVector2D(3.0, 0.0)), FVector2D(0.5, 0.5));

	// The child's offset is scaled by its parent: 100 + 2 * 5 = 110 and 0 + 2 * 5 = 10. The render
	// translation plays no part.
	EXPECT_EQ(Moved.GetAbsolutePosition(), FVector2D(110.0, 10.0));
	EXPECT_EQ(Moved.GetAccumulatedLayoutTransformScale(), 2.0f);
	// x' = x*m00 + y*m10 + tx.
	double M00, M01, M10, M11;
	Moved.GetAccumulatedRenderTransform().GetMatrix().GetMatrix(M00, M01, M10, M11);
	EXPECT_EQ(M00, 2.0);
	EXPECT_EQ(M01, 0.0);
	EXPECT_EQ(M10, 0.0);
	EXPECT_EQ(M11, 2.0);
	// The render translation is scaled as well: 110 + 2 * 3 = 116.
	EXPECT_EQ(Moved.GetAccumulatedRenderTransform().GetTranslation(), FVector2D(116.0, 10.0));

	struct FCase
	{
		FVector2D Absolute;
		bool bUnder;
	};
	// Hit testing uses the drawn square, x from 116 to 136 and y from 10 to 30. The near edge
	// counts as inside and the far edge does not. The point (112, 20) lies in the layout box,
	// which starts at 110, but not in the drawn one.
	const FCase Cases[] = {
		{FVector2D(116.0, 10.0), true}, {FVector2D(135.9, 29.9), true}, {FVector2D(136.0, 20.0), false}, {FVector2D(112.0, 20.0), false}, {FVector2D(120.0, 9.9), false}};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Moved.IsUnderLocation(Case.Absolute), Case.bUnder) << Case.Absolute.X << "," << Case.Absolute.Y;
	}

	const FPaintGeometry Paint = Moved.ToPaintGeometry();
	// The draw fields hold layout values, so x is 110 and not 116; the shift of 6 appears in the
	// accumulated render transform.
	EXPECT_EQ(Paint.DrawPosition, FVector2D(110.0, 10.0));
	EXPECT_EQ(Paint.DrawSize, FVector2D(20.0, 20.0));
	EXPECT_EQ(Paint.DrawScale, 2.0f);
	EXPECT_EQ(Paint.GetLocalSize(), FVector2D(10.0, 10.0));
	EXPECT_EQ(Paint.GetAccumulatedRenderTransform(), Moved.GetAccumulatedRenderTransform());

	// An offset paint geometry inside it: (2, 3) local, 4 x 4.
	const FPaintGeometry Offset = Moved.ToPaintGeometry(FVector2D(4.0, 4.0), FSlateLayoutTransform(FVector2D(2.0, 3.0)));
	// The local offset is doubled before it is added: 110 + 4 = 114 and 10 + 6 = 16.
	EXPECT_EQ(Offset.DrawPosition, FVector2D(114.0, 16.0));
	// The same offset applied to the drawn origin: 116 + 4 = 120 and 10 + 6 = 16.
	EXPECT_EQ(Offset.GetAccumulatedRenderTransform().TransformPoint(FVector2D(0.0, 0.0)), FVector2D(120.0, 16.0));
}

TEST(FSlateGeometryTest, RectanglesOverlapOnlyWhenTheyShareArea)
{
	struct FCase
	{
		FSlateRect A;
		FSlateRect B;
		bool bOverlapping;
		FSlateRect Intersection;
	};
	// Partial overlap, full containment, a shared edge and separate rectangles. Touching at x = 10
	// shares no area, so it counts as no overlap and gives the zero rectangle.
	const FCase Cases[] = {
		{FSlateRect(0, 0, 10, 10), FSlateRect(5, 5, 15, 15), true, FSlateRect(5, 5, 10, 10)},
		{FSlateRect(0, 0, 10, 10), FSlateRect(2, 2, 4, 4), true, FSlateRect(2, 2, 4, 4)},
		{FSlateRect(0, 0, 10, 10), FSlateRect(10, 0, 20, 10), false, FSlateRect(0, 0, 0, 0)},
		{FSlateRect(0, 0, 10, 10), FSlateRect(20, 20, 30, 30), false, FSlateRect(0, 0, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		// Starts as the opposite of the expected value, so the check fails if the call leaves the
		// flag unwritten.
		bool bOverlapping = !Case.bOverlapping;
		EXPECT_EQ(Case.A.IntersectionWith(Case.B, bOverlapping), Case.Intersection);
		EXPECT_EQ(bOverlapping, Case.bOverlapping);
	}
	// Scaling comes before translation: 1 + 2 * 4 = 9 and 1 + 2 * 2 = 5.
	EXPECT_EQ(FSlateClippingZone(FGeometry::MakeRoot(FVector2D(4.0, 2.0), FSlateLayoutTransform(2.0f, FVector2D(1.0, 1.0)))).GetBoundingBox(), FSlateRect(1, 1, 9, 5));
}

TEST(FSlateGeometryTest, TheWidgetStyleMultipliesTintsAndOpacity)
{
	FWidgetStyle Style;
	EXPECT_EQ(Style.GetColorAndOpacityTint(), FLinearColor::White);
	// Tints multiply by channel, starting from white, and the opacity then multiplies alpha alone:
	// 0.8 * 0.5 = 0.4.
	Style.BlendColorAndOpacityTint(FLinearColor(0.5f, 1.0f, 1.0f, 0.8f)).BlendOpacity(0.5f);
	EXPECT_EQ(Style.GetColorAndOpacityTint(), FLinearColor(0.5f, 1.0f, 1.0f, 0.4f));
	Style.SetForegroundColor(FSlateColor(FLinearColor(0.0f, 1.0f, 0.0f, 1.0f)));
	// A foreground colour is looked up in the style when it is read, whereas the fixed red below
	// ignores the style.
	EXPECT_EQ(FSlateColor::UseForeground().GetColor(Style), FLinearColor(0.0f, 1.0f, 0.0f, 1.0f));
	EXPECT_EQ(FSlateColor(FLinearColor::Red).GetColor(Style), FLinearColor::Red);
}

TEST(FSlateGeometryTest, AlignmentPlacesAChildInWhatThePaddingLeaves)
{
	struct FCase
	{
		int32 Alignment;
		float Allotted;
		float Desired;
		FMargin Padding;
		float Offset;
		float Size;
	};
	// Fill takes what the padding leaves, 100 - 10 - 5 = 85. Centre splits the rest: 10 + (90 -
	// 20) / 2 = 45. Right counts back from the far side: 100 - 5 - 20 = 75. A child wanting 50 in
	// the 20 that remain is cut to 20, and padding larger than the space gives size 0, not a
	// negative one.
	const FCase Cases[] = {
		{HAlign_Fill, 100.0f, 20.0f, FMargin(10.0f, 0.0f, 5.0f, 0.0f), 10.0f, 85.0f},
		{HAlign_Left, 100.0f, 20.0f, FMargin(10.0f, 0.0f, 5.0f, 0.0f), 10.0f, 20.0f},
		{HAlign_Center, 100.0f, 20.0f, FMargin(10.0f, 0.0f, 0.0f, 0.0f), 45.0f, 20.0f},
		{HAlign_Right, 100.0f, 20.0f, FMargin(0.0f, 0.0f, 5.0f, 0.0f), 75.0f, 20.0f},
		{HAlign_Left, 30.0f, 50.0f, FMargin(10.0f, 0.0f, 0.0f, 0.0f), 10.0f, 20.0f},
		{HAlign_Fill, 10.0f, 50.0f, FMargin(10.0f, 0.0f, 10.0f, 0.0f), 10.0f, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		// The horizontal orientation reads the left and right margins, the first and third values
		// in the rows.
		const FAlignmentArrangeResult Result = AlignChild<Orient_Horizontal>(Case.Allotted, Case.Desired, Case.Padding, Case.Alignment);
		EXPECT_EQ(Result.Offset, Case.Offset) << Case.Alignment << " in " << Case.Allotted;
		EXPECT_EQ(Result.Size, Case.Size) << Case.Alignment << " in " << Case.Allotted;
	}
}
