// The input prompt's Slate widget: its measure and its paint of glyph and label.
#include "UMG/ZQInputPrompt.h"

#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"
#include "UI/ZQPaintOpacity.h"

// Draws one key's glyph with an optional label to its right and reports the space the pair needs.
// SetKey and SetStyle store new input and drop the cached measure. ComputeDesiredSize and OnPaint
// both go through CacheDesiredSize, so whichever runs first measures and the other reuses the
// result. The cached values are mutable because both callers are const.
FZQGlyphStyle FZQGlyphStyle::FromPromptStyle(const FZQInputPromptStyle& PromptStyle)
{
	FZQGlyphStyle Glyph;
	Glyph.Size = FMath::Max(PromptStyle.Size, 8.0f);
	Glyph.Color = PromptStyle.Tint;
	Glyph.Fill = PromptStyle.PlateTint;
	// A line a sixteenth of the height, but at least 1.5: size 32 gives 2, while size 16 would
	// give 1 and is raised to 1.5.
	Glyph.Stroke = FMath::Max(Glyph.Size / 16.0f, 1.5f);
	Glyph.Text = PromptStyle.LabelText;
	Glyph.Text.Color = PromptStyle.Tint;
	Glyph.NativeColors = false;
	return Glyph;
}

void SZQInputPrompt::Construct(const FArguments& /*InArgs*/)
{
	ClearMeasure();
}

void SZQInputPrompt::ClearMeasure()
{
	bMeasured = false;
	Invalidate(EInvalidateWidgetReason::Layout);
}

void SZQInputPrompt::SetKey(const FKey& InKey, uint8 InFamily)
{
	if (Key.GetFName() == InKey.GetFName() && Family == InFamily)
	{
		return;
	}
	Key = InKey;
	Family = InFamily;
	ClearMeasure();
}

void SZQInputPrompt::SetStyle(const FZQInputPromptStyle& InStyle)
{
	Style = InStyle;
	ClearMeasure();
}

void SZQInputPrompt::CacheDesiredSize() const
{
	if (bMeasured)
	{
		return;
	}
	// Set before the early return too, so a hidden prompt or one without a font resolver counts as
	// measured at zero width until ClearMeasure.
	bMeasured = true;
	GlyphWidth = 0.0f;
	LabelSize = FVector2f(0.0f, 0.0f);
	if (IsHidden() || !Style.FontResolver)
	{
		return;
	}
	GlyphWidth = ZQGlyphs::MeasureKeyGlyph(Key, Family, FZQGlyphStyle::FromPromptStyle(Style), Style.FontResolver);
	if (HasLabel())
	{
		FZQTextStyle Text = Style.LabelText;
		Text.Color = Style.Tint;
		LabelSize = ZQPaint::MeasureText(Style.Label, Text, Style.FontResolver, 1.0f);
	}
}

FVector2D SZQInputPrompt::ComputeDesiredSize(float /*LayoutScaleMultiplier*/) const
{
	CacheDesiredSize();
	if (IsHidden())
	{
		return FVector2D(0.0, 0.0);
	}
	// The gap counts only when the label has width: glyph 32, label 50 and size 32 give 32 + 9.6 +
	// 50 = 91.6.
	const float Width = GlyphWidth + (LabelSize.X > 0.0f ? GetLabelGap() + LabelSize.X : 0.0f);
	return FVector2D(Width, FMath::Max(LabelSize.Y, Style.Size));
}

int32 SZQInputPrompt::OnPaint(const FPaintArgs& /*Args*/, const FGeometry& AllottedGeometry, const FSlateRect& /*MyCullingRect*/, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool /*bParentEnabled*/) const
{
	CacheDesiredSize();
	if (IsHidden())
	{
		return LayerId;
	}
	const ZQPaint::FInheritedOpacityScope Opacity(InWidgetStyle.GetColorAndOpacityTint().A);
	const FVector2f Allotted = FVector2f(AllottedGeometry.GetLocalSize());
	const FVector2f Centre(GlyphWidth * 0.5f, Allotted.Y * 0.5f);
	const float Drawn = ZQGlyphs::DrawKeyGlyph(OutDrawElements, LayerId, AllottedGeometry, Key, Family, Centre, FZQGlyphStyle::FromPromptStyle(Style), Style.FontResolver, 1.0f);
	// The label goes one layer above the layers kept for the glyph, and the highest layer used is
	// returned.
	int32 Top = LayerId + 4;
	if (HasLabel())
	{
		const float X = GetLabelGap() + FMath::Max(Drawn, GlyphWidth);
		FZQTextStyle Text = Style.LabelText;
		Text.Color = Style.Tint;
		ZQPaint::DrawText(OutDrawElements, LayerId + 5, AllottedGeometry, FVector2f(X, 0.0f), FVector2f(FMath::Max(Allotted.X - X, 0.0f), Allotted.Y), Style.Label,
			Text, Style.FontResolver, 1.0f, 1.0f);
		Top = LayerId + 5;
	}
	return Top;
}
