// The paint box: its size and painting come from its owner's callables; without them it is empty.
#include "EngineTestHarness.h"
#include "Input/HittestGrid.h"
#include "Layout/Geometry.h"
#include "Layout/SlateRect.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateCoreStandIn.h"
#include "Styling/WidgetStyle.h"
#include "Types/PaintArgs.h"
#include "UI/SZQPaintBox.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQStyleRecords.h"

namespace
{
	// One paint of the box at (30, 40), 200 x 50 at scale 2, from the layer given.
	int32 PaintBoxAt(const SZQPaintBox& Box, int32 LayerId, FSlateWindowElementList& Elements)
	{
		FHittestGrid Grid;
		// The size is local, so at scale 2 the box covers 400 x 100 on screen, from (30, 40) to
		// (430, 140), inside the 1000 x 1000 culling rectangle.
		const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(200.0, 50.0), FSlateLayoutTransform(2.0f, FVector2D(30.0, 40.0)));
		const FPaintArgs Args(nullptr, Grid, FVector2D(0.0, 0.0), 0.0, 0.0f);
		return Box.Paint(Args, Geometry, FSlateRect(0.0, 0.0, 1000.0, 1000.0), Elements, LayerId, FWidgetStyle(), true);
	}
}

class FPaintBoxTest : public FEngineTest
{
};

TEST_F(FPaintBoxTest, WithoutCallablesItHasNoSizeAndPaintsNothing)
{
	const TSharedRef<SZQPaintBox> Box = SNew(SZQPaintBox);
	// The prepass works out the desired size, so it has to run before GetDesiredSize. It does not
	// count as a paint: HasPainted stays false until Paint is called.
	Box->SlatePrepass(1.5f);
	EXPECT_EQ(Box->GetDesiredSize(), FVector2D(0.0, 0.0));
	EXPECT_FALSE(Box->HasPainted());
	EXPECT_TRUE(Box->IsVolatile());

	FSlateWindowElementList Elements;
	EXPECT_EQ(PaintBoxAt(*Box, 5, Elements), 5);
	EXPECT_EQ(Elements.Num(), 0);
	// The geometry is kept all the same, so that points can be found in the box.
	EXPECT_TRUE(Box->HasPainted());
	// The position is the transform's offset in absolute units; the local size below is not
	// multiplied by the scale of 2.
	EXPECT_EQ(Box->GetPaintedGeometry().GetAbsolutePosition(), FVector2D(30.0, 40.0));
	EXPECT_EQ(Box->GetPaintedGeometry().GetLocalSize(), FVector2D(200.0, 50.0));
}

TEST_F(FPaintBoxTest, TheCallablesSizeAndPaintItAndTheLayerNeverFalls)
{
	struct FCase
	{
		const char* Name;
		int32 Returned;
		int32 Expected;
	};
	const FCase Cases[] = {
		{"a callable's higher layer is the result", 9, 9},
		{"the same layer", 5, 5},
		{"a lower layer does not lower the result", 2, 5},
		{"nor does a negative one", -1, 5},
	};
	for (const FCase& Case : Cases)
	{
		float AskedScale = 0.0f;
		// No case passes layer -100, so a callable that never ran would leave it here and fail the
		// check for 5. The 0 in AskedScale works the same way against 1.5.
		int32 GivenLayer = -100;
		FVector2D GivenSize;
		const TSharedRef<SZQPaintBox> Box = SNew(SZQPaintBox)
												.OnDesiredSize([&AskedScale](float LayoutScale) {
													AskedScale = LayoutScale;
													// The size grows with the scale so that the check
													// covers the argument too: 120 x 24 at 1.5 gives 180
													// x 36.
													return FVector2D(120.0, 24.0) * double(LayoutScale);
												})
												.OnPaint([&](const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 LayerId) {
													GivenLayer = LayerId;
													GivenSize = Geometry.GetLocalSize();
													FZQBoxStyle Style;
													Style.Background = FZQFill::MakeSolid(FLinearColor::White);
													ZQPaint::DrawBox(Elements, LayerId, Geometry, FVector2f(0, 0), FVector2f(Geometry.GetLocalSize()), Style, 1.0f);
													// The box returns the higher of this value and the
													// layer it was given: 9 against 5 gives 9, 2 against
													// 5 gives 5. What was drawn does not enter into it.
													return Case.Returned;
												});
		Box->SlatePrepass(1.5f);
		EXPECT_EQ(AskedScale, 1.5f) << Case.Name;
		EXPECT_EQ(Box->GetDesiredSize(), FVector2D(180.0, 36.0)) << Case.Name;

		FSlateWindowElementList Elements;
		EXPECT_EQ(PaintBoxAt(*Box, 5, Elements), Case.Expected) << Case.Name;
		EXPECT_EQ(GivenLayer, 5) << Case.Name;
		EXPECT_EQ(GivenSize, FVector2D(200.0, 50.0)) << Case.Name;
		ASSERT_EQ(Elements.Num(), 1) << Case.Name;
		// DrawBox was handed layer 5 and puts its element one above it.
		EXPECT_EQ(Elements.GetElement(0).GetLayer(), 6) << Case.Name;
	}

	// Painted in a tree, the box is the size its callable gives.
	const TSharedRef<SZQPaintBox> Sized = SNew(SZQPaintBox).OnDesiredSize([](float) { return FVector2D(64.0, 16.0); });
	FSlateWindowElementList Elements;
	// The 300 x 200 area does not change the desired size, which stays at the callable's 64 x 16.
	StandIn::LayOutAndPaint(*Sized, FVector2D(300.0, 200.0), 1.0f, Elements);
	EXPECT_EQ(Sized->GetDesiredSize(), FVector2D(64.0, 16.0));
	EXPECT_TRUE(Sized->HasPainted());
}
