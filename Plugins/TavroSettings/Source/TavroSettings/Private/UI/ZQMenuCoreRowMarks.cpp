// The settings menu's row status marks: the change marker before a label, the restart mark before
// a value and the cost meter after a focused row's label, with the cost level a row shows.
#include "UI/ZQMenuCore.h"

#include "UI/ZQBoxPaint.h"
#include "UI/ZQFill.h"
#include "UI/ZQIcons.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPaintMarks.h"
#include "UI/ZQPaintShapes.h"
#include "UI/ZQStyleKey.h"

namespace
{
	// Stands for a missing cost figure. It is the largest byte, so it has to pass through
	// RowCostFigure before any comparison, or it would beat every real figure.
	constexpr uint8 NoRowCostFigure = 255;

	// Clamps the colour's own alpha before scaling it, so an alpha of 1.5 at opacity 0.5 gives 0.5
	// and not 0.75. Opacity itself is not clamped.
	FLinearColor MarkFaded(FLinearColor Colour, float Opacity)
	{
		Colour.A = FMath::Clamp(Colour.A, 0.0f, 1.0f) * Opacity;
		return Colour;
	}

	// A missing figure becomes -1, below a real figure of 0, so a maximum ignores it unless all
	// are missing.
	int32 RowCostFigure(uint8 Figure)
	{
		return Figure == NoRowCostFigure ? -1 : int32(Figure);
	}
}

// The level runs from 0 to 3, and 0 means the row shows no meter. PaintVramBar relies on that
// range for its three segments.
int32 FZQMenuCore::GetRowCostLevel(const FZQSettingView& View) const
{
	// A toggle that is off costs nothing now, whatever figures it carries.
	if (View.Kind == 0 && !View.bValue)
	{
		return 0;
	}
	if (View.Kind == 2 && View.Options.IsValidIndex(View.SelectedIndex))
	{
		const FString& Option = View.Options[View.SelectedIndex].Id;
		// Compares the option's Id, not its label, so the shown wording does not matter.
		if (Option.Equals(TEXT("off"), ESearchCase::IgnoreCase) || Option.Equals(TEXT("none"), ESearchCase::IgnoreCase))
		{
			return 0;
		}
	}
	if (!Layout.bFactsOnRows || !View.bEnabled || View.bLocked)
	{
		return 0;
	}
	// Figures of 1, missing and 2 give level 2; three missing ones give -1, which is returned as
	// 0.
	const int32 Highest = FMath::Max3(RowCostFigure(View.CostGpu), RowCostFigure(View.CostVram), RowCostFigure(View.CostCpu));
	return Highest < 0 ? 0 : FMath::Clamp(Highest, 0, 3);
}

// Returns the layer for the next element: unchanged when nothing was drawn, one higher after a
// marker.
int32 FZQMenuCore::PaintRowMarkers(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, FVector2f Centre, bool bPending, float Progress, float Opacity) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	// Written as a negated comparison so that a NaN progress also draws nothing.
	if (Look.IsStyleWord(Parts.RowMarker, "kind", "none", "dot") || !(Progress > 0.001f))
	{
		return Layer;
	}
	// Progress scales the size, so the marker grows outwards from Centre as it appears.
	const float Size = Look.GetNumber(Parts.RowMarker, "size", 8.0f) * Progress;
	const FLinearColor Colour = MarkFaded(Look.GetStyleColor(Parts.RowMarker, "bg", Look.GetColor("accent", FLinearColor::White)), Opacity);
	const float Half = Size / 2.0f;
	const FVector2f Diamond[] = {{Centre.X, Centre.Y - Half}, {Centre.X + Half, Centre.Y}, {Centre.X, Centre.Y + Half}, {Centre.X - Half, Centre.Y}};
	if (Look.IsStyleWord(Parts.RowMarker, "kind", "diamond", "dot"))
	{
		// In each shape a pending change is drawn as an outline and any other as a solid.
		if (bPending)
		{
			ZQPaint::DrawPolyline(Elements, Layer, Geometry, MakeArrayView(Diamond), 2.0f, Colour, true);
		}
		else
		{
			ZQPaint::DrawDiamond(Elements, Layer, Geometry, Centre, Size, Colour);
		}
	}
	else if (Look.IsStyleWord(Parts.RowMarker, "kind", "bar", "dot"))
	{
		// A size of 8 gives a bar 3.6 wide and 20.8 high. While the marker is still small the
		// width stays at 3 and only the height grows.
		const FVector2f Extent(FMath::Max(0.45f * Size, 3.0f), 2.6f * Size);
		const FVector2f TopLeft = Centre - Extent / 2.0f;
		if (bPending)
		{
			const FVector2f Outline[] = {TopLeft, {TopLeft.X + Extent.X, TopLeft.Y}, TopLeft + Extent, {TopLeft.X, TopLeft.Y + Extent.Y}};
			ZQPaint::DrawPolyline(Elements, Layer, Geometry, MakeArrayView(Outline), 1.5f, Colour, true);
		}
		else
		{
			ZQPaint::FillRect(Elements, Layer, Geometry, TopLeft, Extent, FZQFill::MakeSolid(Colour), FVector4f(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
		}
	}
	else
	{
		ZQPaint::DrawCircle(Elements, Layer, Geometry, Centre, Half, bPending ? FLinearColor::Transparent : Colour, bPending ? 2.0f : 0.0f, Colour);
	}
	return Layer + 1;
}

// Either way the mark is centred on Centre and scaled by Size; the drawn arrow stands in when
// there is no icon brush.
int32 FZQMenuCore::PaintRestartMarker(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, FVector2f Centre, float Size, const FLinearColor& Colour) const
{
	static const FName RestartIcon(TEXT("restart"));
	if (ZQIcons::GetIconBrush(RestartIcon, Size))
	{
		ZQPaint::DrawIcon(Elements, Layer, Geometry, RestartIcon, Centre - FVector2f(Size, Size) / 2.0f, Size, Colour);
		return Layer + 1;
	}
	// Drawn: an open circle arrow, its head at the arc's start.
	const float Radius = 0.36f * Size;
	ZQPaint::DrawArc(Elements, Layer, Geometry, Centre, Radius, 40.0f, 290.0f, FMath::Max(0.1f * Size, 2.0f), Colour);
	const float Start = FMath::DegreesToRadians(40.0f);
	// The angle counts clockwise from the top, with Y growing downwards. At size 20 the radius is
	// 7.2 and the tip lies about 4.6 right of and 5.5 above the centre.
	const FVector2f Tip(Centre.X + Radius * FMath::Sin(Start), Centre.Y - Radius * FMath::Cos(Start));
	const FVector2f Head[] = {{Tip.X - 0.2f * Size, Tip.Y - 0.05f * Size}, {Tip.X + 0.08f * Size, Tip.Y - 0.16f * Size}, {Tip.X + 0.04f * Size, Tip.Y + 0.14f * Size}};
	ZQPaint::FillPolygon(Elements, Layer, Geometry, MakeArrayView(Head), Colour);
	return Layer + 1;
}

// Position is the meter's left edge and vertical middle; the icon and the segments are both
// centred on that height.
int32 FZQMenuCore::PaintVramBar(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, FVector2f Position, const FZQSettingView& View,
	const FLinearColor& IconColour, const FLinearColor& OnColour, const FLinearColor& OffColour, float Opacity) const
{
	const int32 Level = GetRowCostLevel(View);
	if (Level <= 0 || !(Opacity > 0.001f))
	{
		return Layer;
	}
	static const FName GpuIcon(TEXT("gpu"));
	static const FName VramIcon(TEXT("vram"));
	static const FName CpuIcon(TEXT("cpu"));
	// Picks the resource that sets the level, with ties going to GPU, then VRAM. It tests for at
	// least Level because Level is capped: a figure of 5 still matches level 3.
	const FName Icon = RowCostFigure(View.CostGpu) >= Level ? GpuIcon : RowCostFigure(View.CostVram) >= Level ? VramIcon : CpuIcon;
	if (ZQIcons::GetIconBrush(Icon, 20.0f))
	{
		ZQPaint::DrawIcon(Elements, Layer, Geometry, Icon, FVector2f(Position.X, Position.Y - 10.0f), 20.0f, MarkFaded(IconColour, Opacity));
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const float Size = Skin->GetNumber(Parts.DetailCost, "size", 10.0f);
	const float Gap = Skin->GetNumber(Parts.DetailCost, "gap", 4.0f);
	const FVector4f Radii(2.0f, 2.0f, 2.0f, 2.0f);
	for (int32 Segment = 0; Segment < 3; ++Segment)
	{
		// The first 28 units hold the 20-unit icon and a space. With size 10 and gap 4 the
		// segments start at 28, 54 and 80 and end at 102, the width GetRowCostWidth returns, so
		// change both together.
		const FVector2f TopLeft(Position.X + 28.0f + float(Segment) * (Gap + 2.2f * Size), Position.Y - Size / 2.0f);
		ZQPaint::FillRect(Elements, Layer, Geometry, TopLeft, FVector2f(2.2f * Size, Size), FZQFill::MakeSolid(MarkFaded(Segment < Level ? OnColour : OffColour, Opacity)), Radii, 1.0f);
	}
	return Layer + 1;
}
