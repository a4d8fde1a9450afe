// Least forms of the row painters' parts that the detail pane draws with, until the row painters:
// a key chip as its keycap box with the key's name, the chip's width, the value marker as a dot in
// the marker colour, and the reading measure of a text style.
#include "UI/ZQMenuCore.h"

#include "UI/ZQBoxPaint.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"

int32 FZQMenuCore::PaintKeyChip(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FKey& Key, uint8, const FZQMenuRect& ChipRect, uint32 States,
	float Opacity) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const uint32 Bits = States | (Key.IsValid() ? 0u : uint32(EZQStyleState::Empty));
	ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(ChipRect.X, ChipRect.Y), FVector2f(ChipRect.W, ChipRect.H), Skin->GetBoxStyle(Parts.Keycap, Bits), Opacity);
	FZQTextStyle Style = Skin->GetTextStyle(Parts.Keycap, Bits);
	Style.Align = 1;
	const FText Text = Key.IsValid() ? Key.GetDisplayName() : GetText(TEXT("unbound"), TEXT("Unbound"));
	const float Inner = FMath::Max(ChipRect.W - 12.0f, 0.0f);
	DrawShownText(Elements, Layer + 1, Geometry, FVector2f(ChipRect.X + 6.0f, ChipRect.Y), FVector2f(Inner, ChipRect.H), GetStyledText(Text, Style, Inner), Style, FontResolver,
		1.0f, Opacity);
	return Layer + 2;
}

float FZQMenuCore::MeasureBinding(const FKey& Key, uint8, float) const
{
	const FZQTextStyle& Style = Skin->GetTextStyle(FZQStyleParts::Get().Keycap);
	return MeasureLabelWidth(Key.IsValid() ? Key.GetDisplayName() : GetText(TEXT("unbound"), TEXT("Unbound")), Style);
}

int32 FZQMenuCore::PaintRowMarkers(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, FVector2f Centre, bool bPending, float Progress,
	float Opacity) const
{
	const float Alpha = Progress * Opacity;
	if (!(Alpha > 0.001f))
	{
		return Layer;
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FLinearColor Colour = Skin->GetStyleColor(Parts.RowMarker, bPending ? "pending" : "color", Skin->GetColor("accent", FLinearColor::White));
	ZQPaint::FillRect(Elements, Layer, Geometry, Centre - FVector2f(4.0f, 4.0f), FVector2f(8.0f, 8.0f), FZQFill::MakeSolid(Colour), FVector4f(4.0f, 4.0f, 4.0f, 4.0f), Alpha);
	return Layer + 1;
}

float FZQMenuCore::MeasureSampleHelp(const FZQTextStyle& Style) const
{
	FZQTextStyle Plain = Style;
	Plain.bUpper = false;
	static const FText Sample = FText::FromString(TEXT("Sets how the game looks on this screen; lower it if the frame rate drops too often."));
	return MeasureLabelWidth(Sample, Plain) * 80.0f / 83.0f;
}
