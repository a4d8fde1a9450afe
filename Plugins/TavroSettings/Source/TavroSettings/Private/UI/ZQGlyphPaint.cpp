// Input glyphs painted: widths of icons, side marks and key caps, the icon with its plate and
// native colours, and the key cap with its label.
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQIcons.h"
#include "UI/ZQTextPaint.h"

namespace
{
	// The label's look: the style's text in the glyph colour, centred, without a shadow.
	FZQTextStyle GlyphLabelStyle(const FZQGlyphStyle& Style, float Size)
	{
		FZQTextStyle Label = Style.Text;
		Label.Color = Style.Color;
		Label.Align = 1;
		Label.ShadowColor = FLinearColor::Transparent;
		Label.ShadowOffset = FVector2f(0.0f, 0.0f);
		Label.Size = Size;
		return Label;
	}

	float GlyphSize(const FZQGlyphStyle& Style)
	{
		// Measuring and drawing both take their size from here, so they agree even when the
		// style's size is below 4, zero or negative.
		return FMath::Max(Style.Size, 4.0f);
	}

	float SideMarkSize(float Size, const FZQGlyphStyle& Style)
	{
		// The floor of 4 is applied last and so beats the text size. With a glyph size of 32 and a
		// text size of 16, 0.6 * 32 = 19.2 is capped to 16.
		return FMath::Max(FMath::Min(0.6f * Size, Style.Text.Size), 4.0f);
	}

	float KeycapLabelSize(int32 Length, float Size, const FZQGlyphStyle& Style)
	{
		// Labels of three or more characters get a smaller share. At a glyph size of 32 "Esc" gets
		// 13.44 and "F1" gets 16, as long as the text size is no smaller.
		return FMath::Max(FMath::Min((Length > 2 ? 0.42f : 0.5f) * Size, Style.Text.Size), 4.0f);
	}

	// The weights apply to linear channels, which FLinearColor holds, and add up to 1. With the
	// clamping the result stays between 0 and 1; alpha is ignored.
	float RelativeLuminance(const FLinearColor& Color)
	{
		return 0.2126f * FMath::Clamp(Color.R, 0.0f, 1.0f) + 0.7152f * FMath::Clamp(Color.G, 0.0f, 1.0f) + 0.0722f * FMath::Clamp(Color.B, 0.0f, 1.0f);
	}

	// The order of the colours does not matter. Equal luminances give 1, black against white gives
	// 1.05 / 0.05 = 21.
	float ContrastRatio(const FLinearColor& A, const FLinearColor& B)
	{
		const float LumA = RelativeLuminance(A);
		const float LumB = RelativeLuminance(B);
		return (FMath::Max(LumA, LumB) + 0.05f) / (FMath::Min(LumA, LumB) + 0.05f);
	}

	FLinearColor Opaque(const FLinearColor& Color)
	{
		return FLinearColor(Color.R, Color.G, Color.B, 1.0f);
	}

	// Scales the colour's own alpha instead of replacing it: an alpha of 0.5 at opacity 0.5 gives
	// 0.25.
	FLinearColor Faded(const FLinearColor& Color, float Opacity)
	{
		return FLinearColor(Color.R, Color.G, Color.B, Color.A * Opacity);
	}
}

// The width of the square icon with its side mark in front. The factor 0.85 mirrors the overlap of
// 0.15 in DrawGlyphIcon; the two must change together or the pair is no longer centred.
float FZQKeyGlyph::MeasureLabelWidth(float Size, const FZQGlyphStyle& Style, const FZQFontResolver& Resolver) const
{
	if (SideMark.IsEmpty())
	{
		return Size;
	}
	return 0.85f * Size + ZQPaint::MeasureText(SideMark, GlyphLabelStyle(Style, SideMarkSize(Size, Style)), Resolver, 1.0f).X;
}

float FZQKeyGlyph::MeasureWidth(const FZQGlyphStyle& Style, const FZQFontResolver& Resolver) const
{
	const float Size = GlyphSize(Style);
	if (!Icon.IsEmpty())
	{
		// Kind 0 icons are painted on a key cap, so one with a side mark gets extra room for the
		// cap's edges.
		return MeasureLabelWidth(Size, Style, Resolver) + (Kind == 0 && !SideMark.IsEmpty() ? 0.2f * Size : 0.0f);
	}
	const float LabelWidth = ZQPaint::MeasureText(Label, GlyphLabelStyle(Style, KeycapLabelSize(Label.ToString().Len(), Size, Style)), Resolver, 1.0f).X;
	// The cap is never narrower than it is high. At size 40 a label 10 wide gives 32 and is raised
	// to 40, while one 30 wide gives 52.
	return FMath::Max(Size, 0.55f * Size + LabelWidth);
}

float ZQGlyphs::MeasureKeyGlyph(const FKey& Key, uint8 Family, const FZQGlyphStyle& Style, const FZQFontResolver& Resolver)
{
	return ResolveKeyGlyph(Key, Family).MeasureWidth(Style, Resolver);
}

// The opacity is worked into both fills, so a box made here fits that one opacity only.
FZQBoxStyle ZQGlyphs::MakeKeycapBoxStyle(const FZQGlyphStyle& Style, float Radius, float Opacity)
{
	FZQBoxStyle Box;
	Box.Background = FZQFill::MakeSolid(Faded(Style.Fill, Opacity));
	Box.Border.Width = Style.Stroke;
	Box.Border.Fill = FZQFill::MakeSolid(Faded(Style.Color, Opacity));
	for (float& Corner : Box.Radius)
	{
		Corner = Radius;
	}
	return Box;
}

// Which 0 draws the main icon with its side mark and plate; any other value draws the alternative
// icon alone. False means there is nothing to draw, which lets DrawKeyGlyph fall back to the
// label; a faded-out icon still returns true.
bool ZQGlyphs::DrawGlyphIcon(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FZQKeyGlyph& Glyph, FVector2f Centre, float Size,
	const FZQGlyphStyle& Style, const FZQFontResolver& Resolver, float Opacity, uint8 Which)
{
	const FString& Path = Which == 0 ? Glyph.Icon : Glyph.AltIcon;
	// Written as a negated comparison so that a NaN size is turned away too.
	if (Path.IsEmpty() || !(Size > 0.0f))
	{
		return false;
	}
	if (Opacity <= 0.001f)
	{
		return true;
	}
	const bool bMain = Which == 0;
	const float Width = bMain ? Glyph.MeasureLabelWidth(Size, Style, Resolver) : Size;
	FVector2f TopLeft(Centre.X - Width * 0.5f, Centre.Y - Size * 0.5f);
	if (bMain && !Glyph.SideMark.IsEmpty())
	{
		const FZQTextStyle MarkStyle = GlyphLabelStyle(Style, SideMarkSize(Size, Style));
		const float Mark = ZQPaint::MeasureText(Glyph.SideMark, MarkStyle, Resolver, 1.0f).X;
		ZQPaint::DrawText(Elements, Layer + 1, Geometry, TopLeft, FVector2f(Mark + 2.0f, Size), Glyph.SideMark, MarkStyle, Resolver, 1.0f, Opacity);
		// At size 40 with a mark 10 wide the icon starts at 10 - 6 = 4 and ends at 44, the width
		// MeasureLabelWidth gives.
		TopLeft.X += Mark - 0.15f * Size;
	}
	FLinearColor IconColor = Style.Color;
	if (bMain && !Glyph.Plate.IsEmpty())
	{
		FLinearColor PlateTint = Style.Fill;
		// A native colour with alpha 0 counts as none; the plate then keeps the style's fill and
		// the icon the style's colour.
		if (Style.NativeColors && Glyph.NativeColor.A > 0.0f)
		{
			PlateTint = Opaque(Glyph.NativeColor);
			// The first of the two colours that reads on the button's own colour, else the better of
			// black and white.
			const FLinearColor Candidates[] = {Opaque(Style.Color), Opaque(Style.OnAccent)};
			const FLinearColor* Readable = nullptr;
			for (const FLinearColor& Candidate : Candidates)
			{
				if (!Readable && ContrastRatio(Candidate, PlateTint) >= 4.5f)
				{
					Readable = &Candidate;
				}
			}
			// On a plate of luminance 0.2 white reaches only 1.05 / 0.25 = 4.2 and black 0.25 /
			// 0.05 = 5, so black is taken when neither candidate reaches 4.5.
			IconColor = Readable ? *Readable
								 : (ContrastRatio(FLinearColor::Black, PlateTint) >= ContrastRatio(FLinearColor::White, PlateTint) ? FLinearColor::Black : FLinearColor::White);
		}
		ZQPaint::DrawImage(Elements, Layer, Geometry, Glyph.Plate, TopLeft, Size, Faded(PlateTint, Opacity));
	}
	ZQPaint::DrawImage(Elements, Layer + 1, Geometry, Path, TopLeft, Size, Faded(IconColor, Opacity));
	return true;
}

// Returns the glyph's width on every path, even when nothing is painted, so a caller's spacing
// does not shift while the glyph is faded out.
float ZQGlyphs::DrawKeyGlyph(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FKey& Key, uint8 Family, FVector2f Centre,
	const FZQGlyphStyle& Style, const FZQFontResolver& Resolver, float Opacity)
{
	const FZQKeyGlyph& Glyph = ResolveKeyGlyph(Key, Family);
	const float Width = Glyph.MeasureWidth(Style, Resolver);
	if (!(Opacity > 0.001f))
	{
		return Width;
	}
	const float Size = GlyphSize(Style);
	const FVector2f TopLeft(Centre.X - Width * 0.5f, Centre.Y - Size * 0.5f);
	const FVector2f Extent(Width, Size);
	// An invalid key shows as an empty cap at half the opacity.
	if (!Key.IsValid())
	{
		ZQPaint::DrawBox(Elements, Layer, Geometry, TopLeft, Extent, MakeKeycapBoxStyle(Style, 0.2f * Size, 0.5f * Opacity), 1.0f);
		return Width;
	}
	// Icons of any other kind than 0 stand on their own, without a key cap behind them.
	if (Glyph.Kind != 0 && !Glyph.Icon.IsEmpty())
	{
		DrawGlyphIcon(Elements, Layer, Geometry, Glyph, Centre, Size, Style, Resolver, Opacity, 0);
		return Width;
	}
	ZQPaint::DrawBox(Elements, Layer, Geometry, TopLeft, Extent, MakeKeycapBoxStyle(Style, 0.2f * Size, Opacity), 1.0f);
	if (!Glyph.Icon.IsEmpty() && DrawGlyphIcon(Elements, Layer + 3, Geometry, Glyph, Centre, Size, Style, Resolver, Opacity, 0))
	{
		return Width;
	}
	const FZQTextStyle LabelStyle = GlyphLabelStyle(Style, KeycapLabelSize(Glyph.Label.ToString().Len(), Size, Style));
	ZQPaint::DrawText(Elements, Layer + 3, Geometry, TopLeft, Extent, Glyph.Label, LabelStyle, Resolver, 1.0f, Opacity);
	return Width;
}

// Keeps the measured width, prepared label and box between paints, but only for caps with a text
// label. The glyph is still resolved on every call, which is how a changed label or a newly found
// icon is noticed.
float ZQGlyphs::DrawKeptKeyGlyph(FZQKeptKeyGlyph& Kept, uint32 LookRevision, FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FKey& Key,
	uint8 Family, FVector2f Centre, const FZQGlyphStyle& Style, const FZQFontResolver& Resolver, float Opacity)
{
	const FZQKeyGlyph& Glyph = ResolveKeyGlyph(Key, Family);
	if (!Key.IsValid() || !Glyph.Icon.IsEmpty())
	{
		// Makes the next text label prepare afresh, since the kept fields are not updated on this
		// path.
		Kept.bKept = false;
		return DrawKeyGlyph(Elements, Layer, Geometry, Key, Family, Centre, Style, Resolver, Opacity);
	}
	const float Size = GlyphSize(Style);
	// IdenticalTo asks whether both texts share the same data and compares no letters, so an equal
	// text held elsewhere merely costs a new preparation. The resolver is not compared here; the
	// caller signals a change of look with a different LookRevision.
	if (!Kept.bKept || Kept.Key != Key || Kept.Family != Family || Kept.LookRevision != LookRevision || !(Kept.Style == Style) || !Kept.Label.IdenticalTo(Glyph.Label) ||
		!ZQPaint::IsPreparedTextCurrent(Kept.LabelText, Geometry))
	{
		Kept.Key = Key;
		Kept.Family = Family;
		Kept.Style = Style;
		Kept.LookRevision = LookRevision;
		Kept.Label = Glyph.Label;
		Kept.Width = Glyph.MeasureWidth(Style, Resolver);
		ZQPaint::PrepareText(Kept.LabelText, Geometry, Glyph.Label, GlyphLabelStyle(Style, KeycapLabelSize(Glyph.Label.ToString().Len(), Size, Style)), Resolver, 1.0f);
		// No opacity that gets past the check below equals -1, so the box is made again with the
		// new style.
		Kept.BoxOpacity = -1.0f;
		Kept.bKept = true;
	}
	if (!(Opacity > 0.001f))
	{
		return Kept.Width;
	}
	const FVector2f TopLeft(Centre.X - Kept.Width * 0.5f, Centre.Y - Size * 0.5f);
	const FVector2f Extent(Kept.Width, Size);
	// The opacity is part of the box but is passed to the prepared text only when drawing, so a
	// fade remakes the box and leaves the label as prepared.
	if (Kept.BoxOpacity != Opacity)
	{
		Kept.Box = MakeKeycapBoxStyle(Style, 0.2f * Size, Opacity);
		Kept.BoxOpacity = Opacity;
	}
	ZQPaint::DrawBox(Elements, Layer, Geometry, TopLeft, Extent, Kept.Box, 1.0f);
	ZQPaint::DrawPreparedText(Elements, Layer + 3, Geometry, TopLeft, Extent, Kept.LabelText, Opacity);
	return Kept.Width;
}
