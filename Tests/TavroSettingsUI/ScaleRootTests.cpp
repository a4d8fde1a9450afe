// The scale root: the absolute scale it gives its child under ancestors of several scales, its
// desired size, the inverse of its last paint's transform, and a rendered picture of a box it scales.
#include "EngineTestHarness.h"
#include "Layout/ArrangedChildren.h"
#include "Rendering/DrawElements.h"
#include "SkinTestSupport.h"
#include "SlateTestWidgets.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "UI/SZQScaleRoot.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SOverlay.h"

#include <cstdio>

namespace
{
	SZQScaleRoot::FScaleFunction Constant(float Wanted)
	{
		return [Wanted](float) { return Wanted; };
	}

	std::string ScaleNumber(double Value)
	{
		char Buffer[32];
		std::snprintf(Buffer, sizeof(Buffer), "%g", Value);
		return Buffer;
	}

	std::string Size(const FVector2D& Value)
	{
		return ScaleNumber(Value.X) + "x" + ScaleNumber(Value.Y);
	}

}

class FScaleRootTest : public FEngineTest
{
};

TEST_F(FScaleRootTest, ComputeScaleGivesTheChildTheWantedAbsoluteScale)
{
	struct FCase
	{
		const char* Name;
		SZQScaleRoot::FScaleFunction Function;
		float Incoming;
		float Expected;
	};
	const FCase Cases[] = {
		{"2 under 1", Constant(2.0f), 1.0f, 2.0f},
		{"2 under 1.25", Constant(2.0f), 1.25f, 1.6f},
		{"2 under 2", Constant(2.0f), 2.0f, 1.0f},
		{"0", Constant(0.0f), 1.25f, 1.0f},
		{"negative", Constant(-1.0f), 1.25f, 1.0f},
		{"under 0", Constant(2.0f), 0.0f, 1.0f},
		{"under 0.0001", Constant(2.0f), 0.0001f, 1.0f},
		{"under 0.0002", Constant(2.0f), 0.0002f, 10000.0f},
		{"the incoming scale doubled", [](float Scale) { return Scale * 2.0f; }, 1.25f, 2.0f},
		{"unbound", SZQScaleRoot::FScaleFunction(), 1.25f, 1.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const TSharedRef<SZQScaleRoot> Root = SNew(SZQScaleRoot).SetScale(Case.Function)[SNew(STestBox)];
		EXPECT_FLOAT_EQ(Root->ComputeScale(Case.Incoming), Case.Expected);
		EXPECT_FLOAT_EQ(Root->GetRelativeLayoutScale(0, Case.Incoming), Case.Expected);
	}
}

TEST_F(FScaleRootTest, LaysItsChildOutAtTheWantedScaleUnderAnyAncestor)
{
	struct FCase
	{
		float Ancestor;
		const char* RootDesired;
		const char* ChildLocal;
	};
	// A 400 x 200 pixel window: the child fills it at absolute scale 2 whatever the window's scale.
	const FCase Cases[] = {
		{1.0f, "100x50", "200x100"},
		{1.25f, "80x40", "200x100"},
		{2.0f, "50x25", "200x100"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Ancestor);
		TSharedPtr<STestBox> Child;
		const TSharedRef<SZQScaleRoot> Root = SNew(SZQScaleRoot).SetScale(Constant(2.0f))[SAssignNew(Child, STestBox).Size(FVector2D(50.0, 25.0))];
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(*Root, FVector2D(400.0, 200.0), Case.Ancestor, Elements);
		EXPECT_EQ(Size(Root->GetDesiredSize()), Case.RootDesired);
		EXPECT_FLOAT_EQ(Child->LastLayoutScale, 2.0f);
		EXPECT_FLOAT_EQ(Child->LastTickGeometry.GetAccumulatedLayoutTransformScale(), 2.0f);
		EXPECT_EQ(Size(Child->LastTickGeometry.GetLocalSize()), Case.ChildLocal);
		EXPECT_EQ(Size(Child->LastTickGeometry.GetAbsoluteSize()), "400x200");
	}

	// Without a function the child keeps its ancestors' scale; a collapsed child takes no room.
	TSharedPtr<STestBox> Child;
	const TSharedRef<SZQScaleRoot> Plain = SNew(SZQScaleRoot)[SAssignNew(Child, STestBox).Size(FVector2D(50.0, 25.0))];
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Plain, FVector2D(400.0, 200.0), 1.25f, Elements);
	EXPECT_EQ(Size(Plain->GetDesiredSize()), "50x25");
	EXPECT_FLOAT_EQ(Child->LastTickGeometry.GetAccumulatedLayoutTransformScale(), 1.25f);
	Child->SetVisibility(EVisibility::Collapsed);
	Plain->SlatePrepass(1.25f);
	EXPECT_EQ(Size(Plain->GetDesiredSize()), "0x0");
	FArrangedChildren Arranged(EVisibility::Visible);
	Plain->ArrangeChildren(Plain->GetPaintSpaceGeometry(), Arranged);
	EXPECT_EQ(Arranged.Num(), 0);
}

TEST_F(FScaleRootTest, ToLocalInvertsTheLastPaintsTransform)
{
	TSharedPtr<SZQScaleRoot> Root;
	const TSharedRef<SBox> Frame = SNew(SBox).Padding(FMargin(10.0f))[SAssignNew(Root, SZQScaleRoot).SetScale(Constant(2.0f))[SNew(STestBox)]];
	Root->SetRenderTransform(FSlateRenderTransform(2.0f, FVector2D(5.0, 0.0)));
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Frame, FVector2D(400.0, 200.0), 1.25f, Elements);
	// Local (10, 20): drawn twice as large, moved 5, then at the window's 1.25 behind 10 of padding.
	const FVector2D Absolute = Root->GetPaintSpaceGeometry().LocalToAbsolute(FVector2D(10.0, 20.0));
	EXPECT_EQ(Size(Absolute), "43.75x62.5");
	const FVector2f Local = Root->ToLocal(FVector2f(float(Absolute.X), float(Absolute.Y)));
	EXPECT_FLOAT_EQ(Local.X, 10.0f);
	EXPECT_FLOAT_EQ(Local.Y, 20.0f);
	const FVector2f Corner = Root->ToLocal(FVector2f(12.5f, 12.5f));
	EXPECT_FLOAT_EQ(Corner.X, -2.5f);
	EXPECT_FLOAT_EQ(Corner.Y, 0.0f);
}

TEST_F(FScaleRootTest, PictureOfABoxAtTheRootsScaleBesideOneAtTheWindowsScale)
{
	// A 400 x 200 window at scale 1.25: on the left a 50 x 25 box under a root that asks for 2, on
	// the right the same box at the window's own scale.
	const FLinearColor Orange(1.0f, 0.5f, 0.0f, 1.0f);
	const FLinearColor Blue(0.0f, 0.25f, 1.0f, 1.0f);
	const TSharedRef<SOverlay> Window = SNew(SOverlay)
		+ SOverlay::Slot()[SNew(SZQScaleRoot).SetScale(Constant(2.0f))[SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(FMargin(10.0f))[SNew(STestBox).Size(FVector2D(50.0, 25.0)).Color(Orange)]]]
		+ SOverlay::Slot()[SNew(SBox).HAlign(HAlign_Right).VAlign(VAlign_Top).Padding(FMargin(10.0f))[SNew(STestBox).Size(FVector2D(50.0, 25.0)).Color(Blue)]];
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Window, FVector2D(400.0, 200.0), 1.25f, Elements);
	StandIn::FRenderOptions Options;
	Options.ClearColor = FLinearColor(0.1f, 0.1f, 0.1f, 1.0f);
	StandIn::FRenderedImage Image;
	ASSERT_TRUE(StandIn::RenderFrame(Elements, 400, 200, Options, Image));

	EXPECT_TRUE(SkinTest::WritePicture(Image, "scale-root"));

	struct FCase
	{
		const char* Where;
		int32 X;
		int32 Y;
		const char* Expected;
	};
	// The root's box spans pixels 20..120 x 20..70 (10 and 50 x 25 at scale 2); the other 325..387.5
	// x 12.5..43.75 (at 1.25, 10 from the right edge).
	const FCase Cases[] = {
		{"root box, first pixel", 20, 20, "255,188,0"},
		{"root box, last pixel", 119, 69, "255,188,0"},
		{"left of the root box", 19, 40, "89,89,89"},
		{"below the root box", 60, 70, "89,89,89"},
		{"window box, first whole pixel", 325, 13, "0,137,255"},
		{"window box, last whole pixel", 386, 42, "0,137,255"},
		{"below the window box", 350, 44, "89,89,89"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Where);
		EXPECT_EQ(SkinTest::PixelText(Image, Case.X, Case.Y), Case.Expected);
	}
}
