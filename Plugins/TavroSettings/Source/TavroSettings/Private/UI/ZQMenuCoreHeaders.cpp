// The settings menu's headings between rows: group headings over their rule and section headings
// with a rule beside the text.
#include "UI/ZQMenuCore.h"

#include "UI/ZQBoxPaint.h"
#include "UI/ZQFill.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPaintShapes.h"
#include "UI/ZQStyleKey.h"

namespace
{
	// The rule's fill with every colour's alpha times the opacity.
	FZQFill HeadingRuleFill(FZQFill Fill, float Opacity)
	{
		// Fill is passed by value, so the skin's own fill is not faded. A stop with alpha 0.8 at
		// opacity 0.5 comes out at 0.4.
		Fill.Color.A *= Opacity;
		for (FLinearColor& Stop : Fill.Stops)
		{
			Stop.A *= Opacity;
		}
		return Fill;
	}
}

// Lays the heading out from the row's bottom edge upwards: first the rule, then a gap, then one
// line of text. Extra row height therefore ends up above the heading.
int32 FZQMenuCore::PaintGroupHeader(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQMenuRect& RowRect, const FText& Label, float Opacity) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const FMargin& Pad = Look.GetBoxStyle(Parts.Row).Padding;
	const float Width = FMath::Max(RowRect.W - Pad.Left - Pad.Right, 0.0f);
	const FZQTextStyle& Text = Look.GetTextStyle(Parts.Subtitle);
	const float Line = MeasureLineHeight(Text);
	const FZQBorderSide Rule = Look.GetStyleBorder(Parts.Section, "rule", FZQBorderSide());
	// A visible rule is at least 1 thick. A missing one counts as 0, which also lets the text sit
	// lower.
	const float Thickness = Rule.Width > 0.0f && Rule.Fill.IsVisible() ? FMath::Max(Rule.Width, 1.0f) : 0.0f;
	// With a row 60 high, a line of 24 and a rule of 2, the gap is 7.2 and the text starts 26.8
	// down. In a row of 30 the gap is 6 and the sum gives -2, so the text is held at the row's
	// top.
	const float TextY = FMath::Max(RowRect.Y + RowRect.H - FMath::Max(0.12f * RowRect.H, 6.0f) - Thickness - Line, RowRect.Y);
	FZQTextStyle Left = Text;
	Left.Align = 0;
	DrawShownText(Elements, Layer, Geometry, FVector2f(RowRect.X + Pad.Left, TextY), FVector2f(Width, Line), GetStyledText(Label, Left, Width), Left, FontResolver, 1.0f, Opacity);
	if (Thickness > 0.0f)
	{
		ZQPaint::FillRect(Elements, Layer + 1, Geometry, FVector2f(RowRect.X + Pad.Left, RowRect.Y + RowRect.H - Thickness), FVector2f(Width, Thickness), HeadingRuleFill(Rule.Fill, Opacity),
			FVector4f(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
	}
	return Layer + 2;
}

// Draws the text first, measures it as shown, and gives the rule the space left over, with 16
// units between them.
int32 FZQMenuCore::PaintSectionHeader(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQMenuRect& RowRect, const FText& Label, float Opacity) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	FMargin Pad = Look.GetBoxStyle(Parts.Section).Padding;
	const FZQTextStyle& Text = Look.GetTextStyle(Parts.Section);
	const float Line = MeasureLineHeight(Text);
	const float Vertical = Pad.Top + Pad.Bottom;
	// The test for positive padding also guards the division below.
	if ((Layout.bCompact || Layout.bDetailsOnDemand) && Line > RowRect.H - Vertical && Vertical > 0.0f)
	{
		// A heading taller than its row gives up its vertical padding first.
		const float Keep = FMath::Clamp((RowRect.H - Line) / Vertical, 0.0f, 1.0f);
		// For example, a row of 40 with a line of 32 and padding of 8 and 8 leaves 8 of the 16, so
		// Keep is 0.5 and each side becomes 4.
		Pad.Top *= Keep;
		Pad.Bottom *= Keep;
	}
	const FZQMenuRect Box{RowRect.X + Pad.Left, RowRect.Y + Pad.Top, FMath::Max(RowRect.W - Pad.Left - Pad.Right, 0.0f), FMath::Max(RowRect.H - Pad.Top - Pad.Bottom, 0.0f)};
	const FText Shown = GetStyledText(Label, Text, Box.W);
	DrawShownText(Elements, Layer, Geometry, FVector2f(Box.X, Box.Y), FVector2f(Box.W, Box.H), Shown, Text, FontResolver, 1.0f, Opacity);
	FZQTextStyle AsShown = Text;
	// Shown has already been through GetStyledText, so the measuring style does not ask for upper
	// case again.
	AsShown.bUpper = false;
	const float TextWidth = MeasureLabelWidth(Shown, AsShown);

	const FZQBorderSide Rule = Look.GetStyleBorder(Parts.Section, "rule", FZQBorderSide());
	if (!(Rule.Width > 0.0f) || !Rule.Fill.IsVisible())
	{
		return Layer + 2;
	}
	const float Thickness = Rule.Width;
	const float RuleY = Box.Y + Box.H / 2.0f - Thickness / 2.0f;
	const float Left = Box.X;
	const float Right = Left + Box.W;
	const FZQFill Fill = HeadingRuleFill(Rule.Fill, Opacity);
	const FVector4f Square(0.0f, 0.0f, 0.0f, 0.0f);
	const auto Piece = [&](float From, float To) {
		ZQPaint::FillRect(Elements, Layer + 1, Geometry, FVector2f(From, RuleY), FVector2f(To - From, Thickness), Fill, Square, 1.0f);
	};
	if (Text.Align == 1)
	{
		const float Centre = Box.X + Box.W / 2.0f;
		// Centred text has the same room on both sides, so one test covers both pieces. In a box
		// 400 wide with text of 100, they run from 0 to 134 and from 266 to 400.
		if (Left < Centre - TextWidth / 2.0f - 16.0f)
		{
			Piece(Left, Centre - TextWidth / 2.0f - 16.0f);
			Piece(Centre + TextWidth / 2.0f + 16.0f, Right);
		}
	}
	else if (Text.Align == 2)
	{
		if (Left < Right - TextWidth - 16.0f)
		{
			// The points lie on the rule's middle, whereas Piece starts from its top edge. A line
			// takes one colour, so a gradient is averaged.
			const FVector2f Points[] = {{Left, RuleY + Thickness / 2.0f}, {Right - TextWidth - 16.0f, RuleY + Thickness / 2.0f}};
			ZQPaint::DrawLines(Elements, Layer + 1, Geometry, MakeArrayView(Points), Thickness, Fill.GetAverageColor());
		}
	}
	else if (Left + TextWidth + 16.0f < Right)
	{
		Piece(Left + TextWidth + 16.0f, Right);
	}
	return Layer + 2;
}
