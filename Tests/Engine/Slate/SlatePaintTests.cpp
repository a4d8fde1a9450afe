// Painting widget trees into draw elements: each kind of element with its fields, clip zones,
// layers, render opacity and transforms, visibility and culling, ticking, invalidation, the last
// paint's geometry, and the application's frame over its windows.

#include "Brushes/SlateColorBrush.h"
#include "Brushes/SlateImageBrush.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "EngineTestHarness.h"
#include "Framework/Application/SlateApplication.h"
#include "Input/HittestGrid.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderer.h"
#include "SlateTestWidgets.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateStandIn.h"
#include "HAL/IConsoleManager.h"
#include "Widgets/Layout/SBackgroundBlur.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SWindow.h"

namespace
{
	// Kinds without a case fall to the default and read as CustomVerts, so a new kind needs its
	// own case before a list can tell it apart.
	const TCHAR* KindName(FSlateDrawElement::EElementType Type)
	{
		switch (Type)
		{
		case FSlateDrawElement::EElementType::ET_Box:
			return TEXT("Box");
		case FSlateDrawElement::EElementType::ET_RoundedBox:
			return TEXT("RoundedBox");
		case FSlateDrawElement::EElementType::ET_Text:
			return TEXT("Text");
		case FSlateDrawElement::EElementType::ET_ShapedText:
			return TEXT("ShapedText");
		case FSlateDrawElement::EElementType::ET_Line:
			return TEXT("Line");
		case FSlateDrawElement::EElementType::ET_Gradient:
			return TEXT("Gradient");
		case FSlateDrawElement::EElementType::ET_PostProcessPass:
			return TEXT("PostProcessPass");
		default:
			return TEXT("CustomVerts");
		}
	}

	// "Box L0 (10,20) 30x40 s1 tint(1,1,1,0.5) clips0": kind, layer, where the local origin is
	// drawn, local size, layout scale, tint and the number of clip zones in force.
	FString Describe(const FSlateWindowElementList& List, const FSlateDrawElement& Element)
	{
		// The render transform already includes layout position and scale. Under a root scaled by
		// 2 and moved to x 10, a child offset by (1, 1) has its origin at (10 + 2, 0 + 2), printed
		// as (12,2).
		const FVector2D Origin = Element.GetRenderTransform().TransformPoint(FVector2D(0.0, 0.0));
		// %g prints six significant digits, which hides float noise: 0.8f times 0.5f reads as 0.4.
		return FString::Printf(TEXT("%s L%d (%g,%g) %gx%g s%g tint(%g,%g,%g,%g) clips%d"), KindName(Element.GetElementType()), Element.GetLayer(), Origin.X, Origin.Y,
			Element.GetLocalSize().X, Element.GetLocalSize().Y, Element.GetScale(), Element.Tint.R, Element.Tint.G, Element.Tint.B, Element.Tint.A, List.GetClipZones(Element).Num());
	}

	TArray<FString> DescribeAll(const FSlateWindowElementList& List)
	{
		TArray<FString> Lines;
		for (int32 Index = 0; Index < List.Num(); ++Index)
		{
			Lines.Add(Describe(List, List.GetElement(Index)));
		}
		return Lines;
	}

	// The given size is only the desired one. A slot that fills stretches the box while an aligned
	// slot keeps its size, so a 10x10 box can be listed as 100x50.
	TSharedRef<STestBox> PaintedBox(double Width, double Height, const FLinearColor& Color = FLinearColor::White)
	{
		return SNew(STestBox).Size(FVector2D(Width, Height)).Color(Color);
	}
}

class FSlatePaintTest : public FEngineTest
{
protected:
	// Leaves its results in Elements and LastLayer for the checks that follow. Each paint starts
	// the list over, so a test can paint several trees in turn. The returned layer is one above
	// the highest painted: a single box at L0 gives 1.
	TArray<FString> Paint(SWidget& Root, const FVector2D& Size, float Scale = 1.0f)
	{
		LastLayer = StandIn::LayOutAndPaint(Root, Size, Scale, Elements);
		return DescribeAll(Elements);
	}

	FSlateWindowElementList Elements;
	int32 LastLayer = -1;
};

TEST_F(FSlatePaintTest, ATreeOfSmallWidgetsGivesItsExactElementList)
{
	struct FCase
	{
		const char* Name;
		TFunction<TSharedRef<SWidget>()> Make;
		FVector2D Size;
		float Scale;
		TArray<FString> Expected;
		int32 ExpectedLayer;
	};
	// The size passed to Paint is in drawn units: at layout scale 2, an area of 100x50 is 50x25 in
	// local units, printed with s2.
	const FCase Cases[] = {
		{"leaf fills the root", [] { return StaticCastSharedRef<SWidget>(PaintedBox(10, 10)); }, FVector2D(100, 50), 1.0f, {TEXT("Box L0 (0,0) 100x50 s1 tint(1,1,1,1) clips0")}, 1},
		{"leaf at a layout scale of 2", [] { return StaticCastSharedRef<SWidget>(PaintedBox(10, 10)); }, FVector2D(100, 50), 2.0f, {TEXT("Box L0 (0,0) 50x25 s2 tint(1,1,1,1) clips0")}, 1},
		{"overlay slots each a layer above the last",
			[]
			{
				// Bottom right gives 100 - 5 - 20 = 75 and 50 - 5 - 10 = 35; the centre gives (100
				// - 10) / 2 = 45 and (50 - 10) / 2 = 20. Each box returns the layer above its own
				// and the next slot starts one above that, so the boxes land on 1, 3 and 5 and the
				// overlay returns 6.
				return StaticCastSharedRef<SWidget>(SNew(SOverlay)
					+ SOverlay::Slot()[PaintedBox(10, 10, FLinearColor::Red)]
					+ SOverlay::Slot().HAlign(HAlign_Right).VAlign(VAlign_Bottom).Padding(FMargin(0, 0, 5, 5))[PaintedBox(20, 10)]
					+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)[PaintedBox(10, 10, FLinearColor::Blue)]);
			},
			FVector2D(100, 50), 1.0f,
			{TEXT("Box L1 (0,0) 100x50 s1 tint(1,0,0,1) clips0"), TEXT("Box L3 (75,35) 20x10 s1 tint(1,1,1,1) clips0"), TEXT("Box L5 (45,20) 10x10 s1 tint(0,0,1,1) clips0")}, 6},
		{"collapsed and hidden children paint nothing",
			[]
			{
				TSharedRef<STestBox> Hidden = PaintedBox(10, 10);
				Hidden->SetVisibility(EVisibility::Hidden);
				TSharedRef<STestBox> Collapsed = PaintedBox(10, 10);
				Collapsed->SetVisibility(EVisibility::Collapsed);
				// HitTestInvisible concerns the cursor only, so this box is still painted. It
				// lands on L1 because the skipped children before it use up no layer.
				TSharedRef<STestBox> Quiet = PaintedBox(10, 10);
				Quiet->SetVisibility(EVisibility::HitTestInvisible);
				return StaticCastSharedRef<SWidget>(SNew(SOverlay) + SOverlay::Slot()[Hidden] + SOverlay::Slot()[Collapsed] + SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top)[Quiet]);
			},
			FVector2D(100, 50), 1.0f, {TEXT("Box L1 (0,0) 10x10 s1 tint(1,1,1,1) clips0")}, 2},
		{"render opacity reaches the children's tint",
			[]
			{
				// The recording widget draws nothing itself, so the box stays at L0. The box's own
				// alpha is multiplied by the parent's opacity: 0.8 * 0.5 = 0.4.
				TSharedRef<SRecordingWidget> Faded = SNew(SRecordingWidget, MakeShared<TArray<FString>>())[PaintedBox(10, 10, FLinearColor(1, 1, 1, 0.8f))];
				Faded->SetRenderOpacity(0.5f);
				return StaticCastSharedRef<SWidget>(Faded);
			},
			FVector2D(40, 40), 1.0f, {TEXT("Box L0 (0,0) 40x40 s1 tint(1,1,1,0.4) clips0")}, 1},
		{"a render transform scales about the centre",
			[]
			{
				// Centred, the box lies at (40, 20) with its middle at (50, 25). Doubling it about
				// the middle moves the corner to (50 - 20, 25 - 10) = (30, 15). Size and scale are
				// still listed as 20x10 and 1, as they describe the layout, not the render
				// transform.
				TSharedRef<STestBox> Scaled = PaintedBox(20, 10);
				Scaled->SetRenderTransform(FSlateRenderTransform(2.0));
				Scaled->SetRenderTransformPivot(FVector2D(0.5, 0.5));
				return StaticCastSharedRef<SWidget>(SNew(SOverlay) + SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)[Scaled]);
			},
			FVector2D(100, 50), 1.0f, {TEXT("Box L1 (30,15) 20x10 s1 tint(1,1,1,1) clips0")}, 2},
		{"a child moved outside the culling rect is not painted",
			[]
			{
				// A move of 500 to the right leaves a root 100 wide. The culled box uses no layer
				// either, so the second one is at L1.
				TSharedRef<STestBox> Away = PaintedBox(10, 10);
				Away->SetRenderTransform(FSlateRenderTransform(FVector2D(500.0, 0.0)));
				return StaticCastSharedRef<SWidget>(SNew(SOverlay) + SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top)[Away] + SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top)[PaintedBox(5, 5)]);
			},
			FVector2D(100, 50), 1.0f, {TEXT("Box L1 (0,0) 5x5 s1 tint(1,1,1,1) clips0")}, 2},
	};
	for (const FCase& Case : Cases)
	{
		TSharedRef<SWidget> Root = Case.Make();
		EXPECT_EQ(Paint(*Root, Case.Size, Case.Scale), Case.Expected) << Case.Name;
		EXPECT_EQ(LastLayer, Case.ExpectedLayer) << Case.Name;
	}
}

TEST_F(FSlatePaintTest, EveryKindOfElementKeepsItsOwnFieldsAndTheClipZonesInForce)
{
	// Scale 2 and offset (10, 0) make local and drawn units differ, so a mix-up shows: 200x100
	// local covers (10, 0) to (410, 200) when drawn.
	const FGeometry Root = FGeometry::MakeRoot(FVector2D(200.0, 100.0), FSlateLayoutTransform(2.0f, FVector2D(10.0, 0.0)));
	const FSlateRoundedBoxBrush Rounded(FLinearColor::Blue, FVector4(1.0, 2.0, 3.0, 4.0), FLinearColor::Red, 2.0f);
	const FSlateImageBrush Image(FName(TEXT("UI/Logo.png")), FVector2D(64.0, 32.0), FLinearColor::White, ESlateBrushTileType::Both);
	FSlateBrush Nothing;
	Nothing.DrawAs = ESlateBrushDrawType::NoDrawType;
	const FSlateColorBrush Black(FLinearColor::Black);

	FSlateDrawElement::MakeBox(Elements, 3, Root.ToPaintGeometry(), &Rounded, ESlateDrawEffect::None, FLinearColor(1, 1, 1, 0.5f));
	// Clips nest: an element refers to the zones pushed and not yet popped, so a push without its
	// pop would add a zone to all later elements. This one is 50x50 local at scale 2, which is
	// (10, 0) to (110, 100) when drawn.
	Elements.PushClip(FSlateClippingZone(Root.MakeChild(FVector2D(50.0, 50.0), FSlateLayoutTransform())));
	FSlateDrawElement::MakeBox(Elements, 4, Root.ToPaintGeometry(FVector2D(8.0, 8.0), FSlateLayoutTransform(FVector2D(1.0, 1.0))), &Image);
	// Drawn as nothing, or fully transparent: not recorded.
	FSlateDrawElement::MakeBox(Elements, 4, Root.ToPaintGeometry(), &Nothing);
	FSlateDrawElement::MakeBox(Elements, 4, Root.ToPaintGeometry(), &Black, ESlateDrawEffect::None, FLinearColor::Transparent);
	Elements.PushClip(FSlateClippingZone(FSlateRect(0, 0, 30, 30)));
	FSlateDrawElement::MakeGradient(Elements, 5, Root.ToPaintGeometry(), {FSlateGradientStop(FVector2D(0, 0), FLinearColor::Red), FSlateGradientStop(FVector2D(0, 100), FLinearColor::Blue)},
		Orient_Vertical, ESlateDrawEffect::None, FVector4f(4.0f, 4.0f, 0.0f, 0.0f));
	Elements.PopClip();
	FSlateDrawElement::MakeLines(Elements, 6, Root.ToPaintGeometry(), {FVector2D(0, 0), FVector2D(10, 5)}, ESlateDrawEffect::None, FLinearColor::Green, true, 1.5f);
	// One point makes no line, so nothing is recorded. The same goes below for a mesh of one
	// vertex and for an empty text.
	FSlateDrawElement::MakeLines(Elements, 6, Root.ToPaintGeometry(), {FVector2D(0, 0)});
	Elements.PopClip();
	const FColor Vertex(255, 128, 0, 255);
	// Custom vertices take no geometry, so the element lists as (0,0) 0x0 s1. Each vertex is
	// transformed when it is made instead: (0, 10) under a scale of 2 is stored as (0, 20).
	FSlateDrawElement::MakeCustomVerts(Elements, 7, FSlateResourceHandle(),
		{FSlateVertex::Make(FSlateRenderTransform(), FVector2f(0, 0), FVector2f(0, 0), Vertex), FSlateVertex::Make(FSlateRenderTransform(), FVector2f(10, 0), FVector2f(1, 0), Vertex),
			FSlateVertex::Make(FSlateRenderTransform(2.0), FVector2f(0, 10), FVector2f(0, 1), Vertex)},
		{0, 1, 2}, nullptr, 0, 0);
	FSlateDrawElement::MakeCustomVerts(Elements, 7, FSlateResourceHandle(), {FSlateVertex()}, {0}, nullptr, 0, 0);
	FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 12.0f);
	FSlateDrawElement::MakeText(Elements, 8, Root.ToPaintGeometry(), TEXT("Play"), Font, ESlateDrawEffect::None, FLinearColor::Yellow);
	FSlateDrawElement::MakeText(Elements, 8, Root.ToPaintGeometry(), FString(), Font);

	const TArray<FString> Expected = {
		TEXT("RoundedBox L3 (10,0) 200x100 s2 tint(1,1,1,0.5) clips0"),
		TEXT("Box L4 (12,2) 8x8 s2 tint(1,1,1,1) clips1"),
		TEXT("Gradient L5 (10,0) 200x100 s2 tint(1,1,1,1) clips2"),
		TEXT("Line L6 (10,0) 200x100 s2 tint(0,1,0,1) clips1"),
		TEXT("CustomVerts L7 (0,0) 0x0 s1 tint(1,1,1,1) clips0"),
		TEXT("Text L8 (10,0) 200x100 s2 tint(1,1,0,1) clips0"),
	};
	// Eleven calls leave six elements. This has to be an ASSERT, since the lines below take
	// elements by index and would read past the end of a shorter list.
	ASSERT_EQ(DescribeAll(Elements), Expected);

	const FSlateDrawElement& RoundedBox = Elements.GetElement(0);
	EXPECT_EQ(RoundedBox.Brush.OutlineSettings.CornerRadii, FVector4(1.0, 2.0, 3.0, 4.0));
	EXPECT_EQ(RoundedBox.Brush.OutlineSettings.Color.GetSpecifiedColor(), FLinearColor::Red);
	EXPECT_EQ(RoundedBox.Brush.OutlineSettings.Width, 2.0f);
	EXPECT_EQ(RoundedBox.Brush.TintColor.GetSpecifiedColor(), FLinearColor::Blue);

	const FSlateDrawElement& ImageBox = Elements.GetElement(1);
	EXPECT_EQ(ImageBox.Brush.GetResourceName(), FName(TEXT("UI/Logo.png")));
	EXPECT_EQ(ImageBox.Brush.GetImageSize(), FVector2D(64.0, 32.0));
	EXPECT_EQ(ImageBox.Brush.GetTiling(), ESlateBrushTileType::Both);
	EXPECT_EQ(Elements.GetClipZones(ImageBox)[0].GetBoundingBox(), FSlateRect(10, 0, 110, 100));

	const FSlateDrawElement& Gradient = Elements.GetElement(2);
	EXPECT_EQ(Gradient.GradientStops.Num(), 2);
	EXPECT_EQ(Gradient.GradientStops[1], FSlateGradientStop(FVector2D(0, 100), FLinearColor::Blue));
	EXPECT_EQ(Gradient.GradientType, Orient_Vertical);
	EXPECT_EQ(Gradient.CornerRadius, FVector4(4.0, 4.0, 0.0, 0.0));
	EXPECT_EQ(Elements.GetClipZones(Gradient)[1].GetBoundingBox(), FSlateRect(0, 0, 30, 30));

	const FSlateDrawElement& Line = Elements.GetElement(3);
	EXPECT_EQ(Line.Points, (TArray<FVector2D>{FVector2D(0, 0), FVector2D(10, 5)}));
	EXPECT_TRUE(Line.bAntialias);
	EXPECT_EQ(Line.Thickness, 1.5f);

	const FSlateDrawElement& Mesh = Elements.GetElement(4);
	EXPECT_FALSE(Mesh.ResourceHandle.IsValid());
	ASSERT_EQ(Mesh.Vertices.Num(), 3);
	EXPECT_EQ(Mesh.Vertices[2].Position, FVector2f(0.0f, 20.0f));
	EXPECT_EQ(Mesh.Vertices[1].Color, Vertex);
	EXPECT_EQ(Mesh.Indices, (TArray<SlateIndex>{0, 1, 2}));

	const FSlateDrawElement& Text = Elements.GetElement(5);
	EXPECT_EQ(Text.Text, TEXT("Play"));
	EXPECT_EQ(Text.FontInfo.Size, 12.0f);
	EXPECT_EQ(Text.FontInfo.TypefaceFontName, FName(TEXT("Regular")));

	// The element references taken above point into the list, so they must not be used after this.
	Elements.ResetElementList();
	EXPECT_EQ(Elements.Num(), 0);
	FSlateDrawElement::MakeBox(Elements, 0, Root.ToPaintGeometry(), FCoreStyle::Get().GetBrush(TEXT("WhiteBrush")));
	EXPECT_EQ(DescribeAll(Elements), TArray<FString>{TEXT("Box L0 (10,0) 200x100 s2 tint(1,1,1,1) clips0")});
	EXPECT_EQ(Elements.GetElement(0).Brush.GetDrawType(), ESlateBrushDrawType::Image);
	// An unknown name gives a brush that draws nothing, not a null pointer, so the result can be
	// dereferenced here without a check.
	EXPECT_EQ(FCoreStyle::Get().GetBrush(TEXT("NoSuchBrush"))->GetDrawType(), ESlateBrushDrawType::NoDrawType);
	FSlateRenderer Renderer;
	EXPECT_TRUE(Renderer.GetResourceHandle(*FCoreStyle::Get().GetBrush(TEXT("WhiteBrush"))).IsValid());
}

// Two frames 0.25 apart are painted on the same root. Each paint ticks a widget once, unless it
// has ticking turned off; such a widget still keeps the geometry it was painted at.
TEST_F(FSlatePaintTest, PaintingTicksWidgetsThatCanTickAndKeepsTheGeometryTheyWerePaintedAt)
{
	TSharedRef<STestBox> Ticking = PaintedBox(20, 10);
	TSharedRef<STestBox> Still = PaintedBox(20, 10);
	Still->SetCanTick(false);
	TSharedRef<SOverlay> Root = SNew(SOverlay) + SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(FMargin(5, 6, 0, 0))[Ticking] + SOverlay::Slot()[Still];
	FHittestGrid Grid;
	const FGeometry RootGeometry = FGeometry::MakeRoot(FVector2D(100.0, 50.0), FSlateLayoutTransform(FVector2D(300.0, 200.0)));

	StandIn::LayOutAndPaint(*Root, RootGeometry, Elements, Grid, 2.0, 0.25f);
	StandIn::LayOutAndPaint(*Root, RootGeometry, Elements, Grid, 2.25, 0.25f);

	EXPECT_EQ(Ticking->NumTicks, 2);
	EXPECT_EQ(Still->NumTicks, 0);
	// The root sits at (300, 200) and the slot pads by 5 and 6, giving (305, 206). Tick receives
	// the same geometry that the widget is painted with, which the next line compares.
	EXPECT_EQ(Ticking->LastTickGeometry.GetAbsolutePosition(), FVector2D(305.0, 206.0));
	EXPECT_EQ(Ticking->GetPaintSpaceGeometry(), Ticking->LastTickGeometry);
	EXPECT_EQ(Ticking->GetCachedGeometry().GetLocalSize(), FVector2D(20.0, 10.0));
	EXPECT_EQ(Still->GetPaintSpaceGeometry().GetLocalSize(), FVector2D(100.0, 50.0));
	// The padded child asks for 20 + 5 by 10 + 6, more than the plain 20x10 beside it.
	EXPECT_EQ(Root->GetDesiredSize(), FVector2D(25.0, 16.0));
	EXPECT_EQ(Elements.Num(), 2);
}

TEST_F(FSlatePaintTest, ThePrepassPassesTheLayoutScaleDownAndSkipsCollapsedChildren)
{
	TSharedRef<STestBox> Shown = PaintedBox(20, 10);
	TSharedRef<STestBox> Collapsed = PaintedBox(500, 500);
	Collapsed->SetVisibility(EVisibility::Collapsed);
	TSharedRef<STestBox> Hidden = PaintedBox(30, 5);
	Hidden->SetVisibility(EVisibility::Hidden);
	TSharedRef<SOverlay> Root = SNew(SOverlay) + SOverlay::Slot().Padding(FMargin(1, 2, 3, 4))[Shown] + SOverlay::Slot()[Collapsed] + SOverlay::Slot()[Hidden];

	Root->SlatePrepass(1.5f);

	EXPECT_EQ(Root->GetPrepassLayoutScaleMultiplier(), 1.5f);
	EXPECT_EQ(Shown->LastLayoutScale, 1.5f);
	// The collapsed box is not visited and still reads 0. The desired size is the largest of the
	// others on each axis: the shown one asks for 20 + 1 + 3 = 24 by 10 + 2 + 4 = 16, the hidden
	// one for 30 by 5, so the result is 30 by 16. Hidden takes up room, collapsed does not.
	EXPECT_EQ(Collapsed->LastLayoutScale, 0.0f);
	EXPECT_EQ(Root->GetDesiredSize(), FVector2D(30.0, 16.0));
}

// Num counts the invalidations, while Reasons gathers the flags of them all. A change of
// volatility is an invalidation too, so two Invalidate calls and one ForceVolatile make 3.
TEST_F(FSlatePaintTest, InvalidationsAndVolatilityAreRecorded)
{
	TSharedRef<STestBox> Widget = PaintedBox(10, 10);
	EXPECT_EQ(StandIn::GetInvalidations(*Widget).Num, 0);
	EXPECT_FALSE(Widget->IsVolatile());

	Widget->Invalidate(EInvalidateWidgetReason::Paint);
	Widget->Invalidate(EInvalidateWidgetReason::Layout);
	Widget->ForceVolatile(true);
	EXPECT_TRUE(Widget->IsVolatile());
	StandIn::FInvalidations Recorded = StandIn::GetInvalidations(*Widget);
	EXPECT_EQ(Recorded.Num, 3);
	EXPECT_EQ(Recorded.Reasons, EInvalidateWidgetReason::Paint | EInvalidateWidgetReason::Layout | EInvalidateWidgetReason::Volatility);

	// The flags only add up, so without this the second set would still contain Layout and the
	// count would go on from 3.
	StandIn::ClearInvalidations(*Widget);
	Widget->SetRenderOpacity(0.5f);
	Widget->SetRenderTransform(FSlateRenderTransform(2.0));
	Widget->ForceVolatile(false);
	Recorded = StandIn::GetInvalidations(*Widget);
	EXPECT_EQ(Recorded.Num, 3);
	EXPECT_EQ(Recorded.Reasons, EInvalidateWidgetReason::Paint | EInvalidateWidgetReason::RenderTransform | EInvalidateWidgetReason::Volatility);
	EXPECT_FALSE(Widget->IsVolatile());
}

TEST_F(FSlatePaintTest, TheApplicationsFramePaintsEachWindowItWasGiven)
{
	FSlateApplication& Application = FSlateApplication::Create().Get();
	TSharedRef<STestBox> Content = PaintedBox(10, 10, FLinearColor::Green);
	const TSharedRef<SWindow> Window = SNew(SWindow).ClientSize(FVector2D(320.0, 240.0)).ScreenPosition(FVector2D(50.0, 60.0))[Content];
	const TSharedRef<SWindow> Unlisted = SNew(SWindow).ClientSize(FVector2D(10.0, 10.0));
	Application.AddWindow(Window);
	EXPECT_EQ(StandIn::GetLastDrawElements(*Window), nullptr);

	// This tick type paints nothing, so the window still has no element list. Only the two full
	// ticks that follow paint it, which is why the content has ticked twice.
	Application.Tick(ESlateTickType::PlatformAndInput);
	EXPECT_EQ(StandIn::GetLastDrawElements(*Window), nullptr);
	Application.Tick();
	Application.Tick();

	const FSlateWindowElementList* Painted = StandIn::GetLastDrawElements(*Window);
	ASSERT_NE(Painted, nullptr);
	EXPECT_EQ(DescribeAll(*Painted), TArray<FString>{TEXT("Box L0 (50,60) 320x240 s1 tint(0,1,0,1) clips0")});
	EXPECT_EQ(Painted->GetPaintWindow(), &Window.Get());
	EXPECT_EQ(Content->NumTicks, 2);
	EXPECT_EQ(StandIn::GetLastDrawElements(*Unlisted), nullptr);

	// Once destroyed, the window is no longer listed and later frames pass it by. The test still
	// holds Content, so its tick count can be read and must stay at 2.
	Application.DestroyWindowImmediately(Window);
	EXPECT_EQ(Application.GetTopLevelWindows().Num(), 0);
	Application.Tick();
	EXPECT_EQ(Content->NumTicks, 2);
}

TEST_F(FSlatePaintTest, ABackgroundBlurBlursUnderItsPaddedChildOrPaintsItsFallbackWhileBlurIsOff)
{
	IConsoleVariable* AllowBlur = IConsoleManager::Get().FindConsoleVariable(TEXT("Slate.AllowBackgroundBlurWidgets"));
	ASSERT_NE(AllowBlur, nullptr);
	EXPECT_TRUE(AllowBlur->IsVariableInt());
	EXPECT_EQ(AllowBlur->GetInt(), 1);
	const FSlateColorBrush Fallback(FLinearColor(0.0f, 0.0f, 0.0f, 0.5f));
	// One case binds this by reference, so it has to outlive the widgets made from the table, as
	// does Fallback, which is passed by address.
	float BoundStrength = 2.0f;

	struct FCase
	{
		const char* Name;
		int32 AllowBlurWidgets;
		TFunction<TSharedRef<SBackgroundBlur>()> Make;
		float Opacity;
		TArray<FString> Expected;
		const TCHAR* Params;
	};
	// The first parameter is three times the strength, raised to an odd number: 3 gives 9, 2 gives
	// 6 and then 7, 4 gives 12 and then 13. A set radius takes its place, so 20 gives 21. The
	// second is the strength after opacity, 4 * 0.5 = 2 unless that is switched off. The last two
	// are the blurred size. The fallback's alpha is 0.5 * 0.5 = 0.25.
	const FCase Cases[] = {
		{"the blur under the child, a layer below it", 1, [] { return SNew(SBackgroundBlur).Padding(FMargin(0.0f)).BlurStrength(3.0f)[PaintedBox(10, 10)]; }, 1.0f,
			{TEXT("PostProcessPass L0 (0,0) 100x50 s1 tint(1,1,1,1) clips0"), TEXT("Box L1 (0,0) 100x50 s1 tint(1,1,1,1) clips0")}, TEXT("9,3,100,50")},
		{"the default padding of 2", 1, [] { return SNew(SBackgroundBlur).BlurStrength(3.0f)[PaintedBox(10, 10)]; }, 1.0f,
			{TEXT("PostProcessPass L0 (0,0) 100x50 s1 tint(1,1,1,1) clips0"), TEXT("Box L1 (2,2) 96x46 s1 tint(1,1,1,1) clips0")}, TEXT("9,3,100,50")},
		{"alpha applied to the strength", 1, [] { return SNew(SBackgroundBlur).Padding(FMargin(0.0f)).BlurStrength(4.0f)[PaintedBox(10, 10)]; }, 0.5f,
			{TEXT("PostProcessPass L0 (0,0) 100x50 s1 tint(1,1,1,1) clips0"), TEXT("Box L1 (0,0) 100x50 s1 tint(1,1,1,0.5) clips0")}, TEXT("7,2,100,50")},
		{"alpha not applied", 1, [] { return SNew(SBackgroundBlur).Padding(FMargin(0.0f)).bApplyAlphaToBlur(false).BlurStrength(4.0f)[PaintedBox(10, 10)]; }, 0.5f,
			{TEXT("PostProcessPass L0 (0,0) 100x50 s1 tint(1,1,1,1) clips0"), TEXT("Box L1 (0,0) 100x50 s1 tint(1,1,1,0.5) clips0")}, TEXT("13,4,100,50")},
		{"a bound strength and a radius", 1,
			[&BoundStrength] { return SNew(SBackgroundBlur).Padding(FMargin(0.0f)).BlurRadius(TOptional<int32>(20)).BlurStrength(TAttribute<float>::CreateLambda([&BoundStrength] { return BoundStrength; }))[PaintedBox(10, 10)]; },
			1.0f, {TEXT("PostProcessPass L0 (0,0) 100x50 s1 tint(1,1,1,1) clips0"), TEXT("Box L1 (0,0) 100x50 s1 tint(1,1,1,1) clips0")}, TEXT("21,2,100,50")},
		{"no strength, no blur", 1, [] { return SNew(SBackgroundBlur).Padding(FMargin(0.0f))[PaintedBox(10, 10)]; }, 1.0f, {TEXT("Box L1 (0,0) 100x50 s1 tint(1,1,1,1) clips0")}, TEXT("")},
		{"blur off: the fallback brush, tinted by the widget", 0,
			[&Fallback] { return SNew(SBackgroundBlur).Padding(FMargin(0.0f)).BlurStrength(3.0f).LowQualityFallbackBrush(&Fallback)[PaintedBox(10, 10)]; }, 0.5f,
			{TEXT("Box L0 (0,0) 100x50 s1 tint(0,0,0,0.25) clips0"), TEXT("Box L1 (0,0) 100x50 s1 tint(1,1,1,0.5) clips0")}, TEXT("")},
		{"blur off without a fallback brush", 0, [] { return SNew(SBackgroundBlur).Padding(FMargin(0.0f)).BlurStrength(3.0f)[PaintedBox(10, 10)]; }, 1.0f,
			{TEXT("Box L1 (0,0) 100x50 s1 tint(1,1,1,1) clips0")}, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Set before the widget is made and painted, as the variable is shared by the whole
		// process and still has the previous case's value.
		AllowBlur->Set(Case.AllowBlurWidgets, ECVF_SetByCode);
		const TSharedRef<SBackgroundBlur> Blur = Case.Make();
		EXPECT_EQ(Blur->IsUsingLowQualityFallbackBrush(), Case.AllowBlurWidgets == 0);
		const TSharedRef<SRecordingWidget> Faded = SNew(SRecordingWidget, MakeShared<TArray<FString>>())[Blur];
		Faded->SetRenderOpacity(Case.Opacity);
		EXPECT_EQ(Paint(*Faded, FVector2D(100, 50)), Case.Expected);
		// The same in every case: the child is at L1 even when nothing is drawn at L0.
		EXPECT_EQ(LastLayer, 2);
		FString Params;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_PostProcessPass)
			{
				Params = FString::Printf(TEXT("%g,%g,%g,%g"), Element.PostProcessParams.X, Element.PostProcessParams.Y, Element.PostProcessParams.Z, Element.PostProcessParams.W);
				EXPECT_EQ(Element.DownsampleAmount, 0);
			}
		}
		EXPECT_FSTREQ(Params, Case.Params);
	}
	const TSharedRef<SBackgroundBlur> Padded = SNew(SBackgroundBlur)[PaintedBox(10, 6)];
	Padded->SlatePrepass(1.0f);
	// The default padding of 2 counts on both sides: 10 + 4 by 6 + 4.
	EXPECT_EQ(Padded->GetDesiredSize(), FVector2D(14, 10));
}
