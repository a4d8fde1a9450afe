// Geometry, colours and the widget style, draw elements and their list, the core style, and one
// frame of a widget tree for tests and the application.

#include "Brushes/SlateColorBrush.h"
#include "HAL/IConsoleManager.h"
#include "Input/HittestGrid.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateCoreStandIn.h"
#include "Styling/CoreStyle.h"
#include "Styling/ISlateStyle.h"
#include "Styling/WidgetStyle.h"
#include "Types/PaintArgs.h"
#include "Widgets/SWidget.h"

// --- Geometry ---

FGeometry::FGeometry(const FVector2D& InLocalSize, const FSlateLayoutTransform& InLayout, const FSlateRenderTransform& InRender)
	: Size(InLocalSize), AbsolutePosition(InLayout.GetTranslation()), Position(InLayout.GetTranslation()), Scale(InLayout.GetScale()), AccumulatedRenderTransform(InRender)
{
}

FSlateRect FGeometry::GetRenderBoundingRect() const
{
	// The box is taken from the geometry after its render transform, so a rotated widget gets the
	// upright rectangle around its turned corners.
	return FSlateClippingZone(ToPaintGeometry()).GetBoundingBox();
}

// --- Colours and the widget style ---

FLinearColor FSlateColor::GetColor(const FWidgetStyle& InWidgetStyle) const
{
	switch (ColorUseRule)
	{
	case ESlateColorStylingMode::UseColor_Foreground:
		return InWidgetStyle.GetForegroundColor();
	case ESlateColorStylingMode::UseColor_Foreground_Subdued:
		return InWidgetStyle.GetSubduedForegroundColor();
	default:
		return SpecifiedColor;
	}
}

FWidgetStyle& FWidgetStyle::SetForegroundColor(const TAttribute<FSlateColor>& InForeground)
{
	// The colour is resolved against this style before it is overwritten. A foreground that asks
	// for the inherited colour therefore keeps the current one, as does an unset attribute.
	ForegroundColor = InForeground.Get(FSlateColor::UseForeground()).GetColor(*this);
	SubduedForeground = ForegroundColor;
	// Subdued means half the alpha of the new foreground. Choosing the subdued colour as the
	// foreground compounds it: from an opaque foreground, the new one has alpha 0.5 and its
	// subdued colour 0.25.
	SubduedForeground.A *= 0.5f;
	return *this;
}

const FFontOutlineSettings FFontOutlineSettings::NoOutline;

// --- Draw elements ---

void FSlateDrawElement::Init(EElementType InType, uint32 InLayer, const FPaintGeometry& PaintGeometry, ESlateDrawEffect InDrawEffects)
{
	// Sets the fields shared by all kinds of element. The rest hold the defaults AddElement put
	// there, so a maker fills in just what its kind uses.
	ElementType = InType;
	LayerId = static_cast<int32>(InLayer);
	RenderTransform = PaintGeometry.GetAccumulatedRenderTransform();
	Position = PaintGeometry.DrawPosition;
	LocalSize = PaintGeometry.GetLocalSize();
	Scale = PaintGeometry.DrawScale;
	DrawEffects = InDrawEffects;
}

void FSlateDrawElement::MakeBox(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry, const FSlateBrush* InBrush, ESlateDrawEffect InDrawEffects,
	const FLinearColor& InTint)
{
	// This test has to come first, because the outline below is read through the brush pointer.
	if (!InBrush || InBrush->DrawAs == ESlateBrushDrawType::NoDrawType)
	{
		return;
	}
	// A clear tint culls the box, unless it is a rounded box whose outline still shows.
	const FSlateBrushOutlineSettings& Outline = InBrush->OutlineSettings;
	// An outline that uses the brush's transparency does not count, since it would fade out
	// together with the clear tint.
	const bool bOutlineShows = InBrush->DrawAs == ESlateBrushDrawType::RoundedBox && Outline.Width > 0.0f && Outline.Color.GetSpecifiedColor().A > 0.0f &&
		!Outline.bUseBrushTransparency;
	if (InTint.A == 0.0f && !bOutlineShows)
	{
		return;
	}
	FSlateDrawElement& Element = ElementList.AddElement();
	Element.Init(InBrush->DrawAs == ESlateBrushDrawType::RoundedBox ? EElementType::ET_RoundedBox : EElementType::ET_Box, InLayer, PaintGeometry, InDrawEffects);
	Element.Tint = InTint;
	// The brush is copied into the element, so the caller's brush need not outlive the list.
	Element.Brush = *InBrush;
}

void FSlateDrawElement::MakeGradient(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry, TArray<FSlateGradientStop> InGradientStops,
	EOrientation InGradientType, ESlateDrawEffect InDrawEffects, FVector4f CornerRadius)
{
	FSlateDrawElement& Element = ElementList.AddElement();
	Element.Init(EElementType::ET_Gradient, InLayer, PaintGeometry, InDrawEffects);
	Element.GradientStops.Append(InGradientStops);
	Element.GradientType = InGradientType;
	Element.CornerRadius = FVector4(CornerRadius.X, CornerRadius.Y, CornerRadius.Z, CornerRadius.W);
}

void FSlateDrawElement::MakeLines(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry, TArray<FVector2D> Points, ESlateDrawEffect InDrawEffects,
	const FLinearColor& InTint, bool bAntialias, float Thickness)
{
	// One point makes no segment, so no element is added.
	if (Points.Num() < 2)
	{
		return;
	}
	FSlateDrawElement& Element = ElementList.AddElement();
	Element.Init(EElementType::ET_Line, InLayer, PaintGeometry, InDrawEffects);
	Element.Points.Append(Points);
	Element.Tint = InTint;
	Element.bAntialias = bAntialias;
	Element.Thickness = Thickness;
}

void FSlateDrawElement::MakeCustomVerts(FSlateWindowElementList& ElementList, uint32 InLayer, const FSlateResourceHandle& InRenderResourceHandle, const TArray<FSlateVertex>& InVerts,
	const TArray<SlateIndex>& InIndexes, ISlateUpdatableInstanceBuffer* InInstanceData, uint32 InInstanceOffset, uint32 InNumInstances, ESlateDrawEffect InDrawEffects)
{
	(void)InInstanceData;
	(void)InInstanceOffset;
	(void)InNumInstances;
	// A triangle needs three vertices and three indices; with fewer of either, nothing is added.
	if (InVerts.Num() < 3 || InIndexes.Num() < 3)
	{
		return;
	}
	FSlateDrawElement& Element = ElementList.AddElement();
	// The vertices are in window space already.
	Element.Init(EElementType::ET_CustomVerts, InLayer, FPaintGeometry(), InDrawEffects);
	Element.ResourceHandle = InRenderResourceHandle;
	Element.Vertices.Append(InVerts);
	Element.Indices.Append(InIndexes);
}

void FSlateDrawElement::MakeText(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry, const FString& InText, const FSlateFontInfo& InFontInfo,
	ESlateDrawEffect InDrawEffects, const FLinearColor& InTint)
{
	// Empty text is dropped before an element is taken from the list. MakeShapedText has no such
	// test and adds an element even for a sequence without glyphs.
	if (InText.IsEmpty())
	{
		return;
	}
	FSlateDrawElement& Element = ElementList.AddElement();
	Element.Init(EElementType::ET_Text, InLayer, PaintGeometry, InDrawEffects);
	Element.Text = InText;
	Element.FontInfo = InFontInfo;
	Element.Tint = InTint;
}

void FSlateDrawElement::MakeShapedText(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry, const FShapedGlyphSequenceRef& InShapedGlyphSequence,
	ESlateDrawEffect InDrawEffects, const FLinearColor& BaseTint, const FLinearColor& OutlineTint)
{
	FSlateDrawElement& Element = ElementList.AddElement();
	Element.Init(EElementType::ET_ShapedText, InLayer, PaintGeometry, InDrawEffects);
	Element.ShapedGlyphSequence = InShapedGlyphSequence;
	Element.Tint = BaseTint;
	Element.OutlineTint = OutlineTint;
}

void FSlateDrawElement::MakePostProcessPass(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry, const FVector4f& Params, int32 InDownsampleAmount,
	const FVector4f CornerRadius)
{
	FSlateDrawElement& Element = ElementList.AddElement();
	Element.Init(EElementType::ET_PostProcessPass, InLayer, PaintGeometry, ESlateDrawEffect::None);
	Element.PostProcessParams = Params;
	Element.DownsampleAmount = InDownsampleAmount;
	Element.CornerRadius = FVector4(CornerRadius.X, CornerRadius.Y, CornerRadius.Z, CornerRadius.W);
}

// --- The element list ---

FSlateWindowElementList::FSlateWindowElementList(const TSharedPtr<SWindow>& InPaintWindow) : PaintWindow(InPaintWindow) {}

FSlateDrawElement& FSlateWindowElementList::AddElement()
{
	// ResetElementList sets the count back but leaves the elements in place, so slots from earlier
	// frames are reused and the array grows when they run out. Growing may move the elements, so a
	// returned reference should be filled in before the next call.
	if (NumElements == Elements.Num())
	{
		Elements.AddDefaulted(1);
	}
	FSlateDrawElement& Element = Elements[NumElements++];
	// Clear the fields of whatever kind it was, keeping the buffers' capacity.
	Element.Tint = FLinearColor::White;
	Element.Brush = FSlateBrush();
	Element.GradientStops.Reset();
	Element.GradientType = Orient_Horizontal;
	Element.CornerRadius = FVector4(0.0, 0.0, 0.0, 0.0);
	Element.Points.Reset();
	Element.bAntialias = false;
	Element.Thickness = 0.0f;
	Element.ResourceHandle = FSlateResourceHandle();
	Element.Vertices.Reset();
	Element.Indices.Reset();
	Element.Text.Reset();
	Element.FontInfo = FSlateFontInfo();
	Element.ShapedGlyphSequence.Reset();
	Element.OutlineTint = FLinearColor::Transparent;
	Element.PostProcessParams = FVector4f(0.0f, 0.0f, 0.0f, 0.0f);
	Element.DownsampleAmount = 0;
	// The element stores a range into the clip records, not the zones themselves. The makers never
	// set it, so the clip in force when the element is added is the one it keeps.
	Element.ClipFirst = CurrentClipFirst;
	Element.ClipCount = ClipStack.Num();
	return Element;
}

void FSlateWindowElementList::RecordClipState()
{
	// The whole stack is written out again after a change, and earlier records stay as they were,
	// so elements added before keep their zones. Pushing A and then B records A, A, B, with the
	// range starting at 1 for two zones; popping B appends A again, and the range starts at 3 for
	// one zone.
	CurrentClipFirst = ClipRecords.Num();
	ClipRecords.Append(ClipStack);
}

int32 FSlateWindowElementList::PushClip(const FSlateClippingZone& InClipZone)
{
	ClipStack.Add(InClipZone);
	RecordClipState();
	// The result is the new zone's position in the stack, 0 for the outermost.
	return ClipStack.Num() - 1;
}

void FSlateWindowElementList::PopClip()
{
	// A pop without a matching push does nothing.
	if (ClipStack.Num() > 0)
	{
		ClipStack.Pop(EAllowShrinking::No);
		RecordClipState();
	}
}

void FSlateWindowElementList::ResetElementList()
{
	NumElements = 0;
	ClipStack.Reset();
	// Dropping the records leaves the ranges of last frame's elements pointing at nothing, so
	// GetClipZones must not be asked about them after a reset.
	ClipRecords.Reset();
	CurrentClipFirst = 0;
}

TArrayView<const FSlateClippingZone> FSlateWindowElementList::GetClipZones(const FSlateDrawElement& Element) const
{
	// The view points into the records themselves. A later push or pop may move them, so it should
	// be read before the clip changes.
	return TArrayView<const FSlateClippingZone>(ClipRecords.GetData() + Element.ClipFirst, Element.ClipCount);
}

// --- The core style ---

namespace
{
	class FCoreStyleSet : public ISlateStyle
	{
	public:
		// The default brush is given the type that MakeBox skips, so drawing with it adds no
		// element.
		FCoreStyleSet() : Name(TEXT("CoreStyle")), WhiteBrushName(TEXT("WhiteBrush")), WhiteBrush(FLinearColor::White) { NoBrush.DrawAs = ESlateBrushDrawType::NoDrawType; }

		const FName& GetStyleSetName() const override { return Name; }
		const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier, const ISlateStyle* RequestingStyle) const override
		{
			(void)Specifier;
			(void)RequestingStyle;
			// An unknown name gets the default brush rather than null, so callers can use the
			// result without a test.
			return PropertyName == WhiteBrushName ? &WhiteBrush : GetDefaultBrush();
		}
		const FSlateBrush* GetDefaultBrush() const override { return &NoBrush; }

	private:
		FName Name;
		FName WhiteBrushName;
		FSlateColorBrush WhiteBrush;
		FSlateBrush NoBrush;
	};
}

const ISlateStyle& FCoreStyle::Get()
{
	// The style is built on first use and lives until the process ends, so brush pointers taken
	// from it stay valid meanwhile.
	static const FCoreStyleSet Style;
	return Style;
}

// --- Hit testing ---

namespace
{
	// The console variable is bound to this flag and writes to it directly, so the flag has to
	// live as long as the variable does.
	bool bAllowPerUserHitTesting = true;
	FAutoConsoleVariableRef CVarAllowPerUserHitTesting(TEXT("Slate.AllowPerUserHitTesting"), bAllowPerUserHitTesting,
		TEXT("Toggles between widgets mapping to a user id and not."));
}

void FHittestGrid::AddArea(const SWidget& Widget, const FGeometry& Geometry, const FSlateRect& CullingRect)
{
	FArea& Area = Areas.AddDefaulted_GetRef();
	// AsShared requires the widget to be owned by a shared pointer already. The const is cast away
	// because hit tests hand back a widget that can be changed.
	Area.Widget = ConstCastSharedRef<SWidget>(Widget.AsShared());
	Area.Geometry = Geometry;
	Area.CullingRect = CullingRect;
	// The area takes the user index in force when it is added, so that index must be set before
	// the widget's area goes in.
	Area.UserIndex = CurrentUserIndex;
}

struct FHittestGridAccess
{
	static TSharedPtr<SWidget> FindWidgetUnder(const FHittestGrid& Grid, const FVector2D& Position, int32 UserIndex)
	{
		// Areas are searched from the last added to the first, so where two overlap, the one
		// painted later wins.
		for (int32 Index = Grid.Areas.Num() - 1; Index >= 0; --Index)
		{
			const FHittestGrid::FArea& Area = Grid.Areas[Index];
			// An area with no user matches whoever asks. An area of user 1 is passed over for user
			// 0, unless the console variable has turned per-user testing off.
			const bool bUserMatches = !bAllowPerUserHitTesting || Area.UserIndex == INDEX_NONE || Area.UserIndex == UserIndex;
			if (bUserMatches && Area.CullingRect.ContainsPoint(Position) && Area.Geometry.IsUnderLocation(Position))
			{
				// The grid does not keep widgets alive. If this one is gone, the search goes on to
				// the areas beneath it.
				if (TSharedPtr<SWidget> Widget = Area.Widget.Pin())
				{
					return Widget;
				}
			}
		}
		return nullptr;
	}
	static TArray<StandIn::FHitTestArea> GetAreas(const FHittestGrid& Grid)
	{
		TArray<StandIn::FHitTestArea> Result;
		for (const FHittestGrid::FArea& Area : Grid.Areas)
		{
			// The areas stay in the order they were added, and one whose widget is gone is listed
			// with a null widget.
			Result.Add(StandIn::FHitTestArea{Area.Widget.Pin(), Area.Geometry, Area.UserIndex});
		}
		return Result;
	}
};

TSharedPtr<SWidget> StandIn::FindWidgetUnder(const FHittestGrid& Grid, const FVector2D& DesktopPosition, int32 UserIndex)
{
	return FHittestGridAccess::FindWidgetUnder(Grid, DesktopPosition, UserIndex);
}

TArray<StandIn::FHitTestArea> StandIn::GetHitTestAreas(const FHittestGrid& Grid)
{
	return FHittestGridAccess::GetAreas(Grid);
}

// --- One frame of a tree ---

int32 StandIn::LayOutAndPaint(SWidget& Root, const FGeometry& RootGeometry, FSlateWindowElementList& OutElements, FHittestGrid& HittestGrid, double CurrentTime, float DeltaTime)
{
	// Desired sizes must be computed before painting, because arranging children during Paint
	// depends on them. The scale is that of the root geometry, so the sizes fit what is painted.
	Root.SlatePrepass(RootGeometry.GetAccumulatedLayoutTransformScale());
	// The list and the grid are emptied first, so afterwards they describe this frame alone.
	OutElements.ResetElementList();
	HittestGrid.Clear();
	const FPaintArgs Args(nullptr, HittestGrid, RootGeometry.GetAbsolutePosition(), CurrentTime, DeltaTime);
	// The root is painted from layer 0 with a default style, as enabled, and culled to its own
	// bounds. The result is the highest layer reached.
	return Root.Paint(Args, RootGeometry, RootGeometry.GetRenderBoundingRect(), OutElements, 0, FWidgetStyle(), true);
}

int32 StandIn::LayOutAndPaint(SWidget& Root, const FVector2D& Size, float Scale, FSlateWindowElementList& OutElements)
{
	// The grid lasts for this call alone; callers who need hit testing use the other overload.
	FHittestGrid HittestGrid;
	// Size is in pixels and the root wants local units: 1920 by 1080 at scale 2 is laid out as 960
	// by 540. Scale must not be zero.
	return LayOutAndPaint(Root, FGeometry::MakeRoot(Size / static_cast<double>(Scale), FSlateLayoutTransform(Scale)), OutElements, HittestGrid);
}
