// The input prompt's Slate widget: one key's glyph in a pad family with an optional label to its
// right, measured once per change.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQStyleRecords.h"
#include "UI/ZQTextPaint.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

// How a prompt is drawn, as its UMG widget hands it over.
struct FZQInputPromptStyle
{
	// Glyph height in Slate units.
	float Size = 32.0f;
	FLinearColor Tint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
	FLinearColor PlateTint = FLinearColor(0.08f, 0.08f, 0.08f, 0.85f);
	FText Label;
	bool bShowLabel = true;
	bool bHideWhenUnbound = false;
	FZQTextStyle KeycapText;
	FZQTextStyle LabelText;
	FZQFontResolver FontResolver;
};

class SZQInputPrompt : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SZQInputPrompt) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// Family: 0 keyboard and mouse, 1 Xbox, 2 PlayStation, 3 Nintendo, 4 generic pad. Nothing when
	// both are unchanged.
	void SetKey(const FKey& InKey, uint8 InFamily);
	void SetStyle(const FZQInputPromptStyle& InStyle);

	const FKey& GetKey() const { return Key; }
	uint8 GetFamily() const { return Family; }
	const FZQInputPromptStyle& GetStyle() const { return Style; }
	// An invalid key hidden when unbound takes no space and paints nothing.
	bool IsHidden() const { return !Key.IsValid() && Style.bHideWhenUnbound; }

	// Measures glyph and label once after each change.
	void CacheDesiredSize() const;
	float GetGlyphWidth() const
	{
		CacheDesiredSize();
		return GlyphWidth;
	}

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	void ClearMeasure();
	// The gap between glyph and label.
	float GetLabelGap() const { return FMath::Max(0.3f * Style.Size, 4.0f); }
	bool HasLabel() const { return Style.bShowLabel && !Style.Label.IsEmpty(); }

	FKey Key;
	uint8 Family = 0;
	FZQInputPromptStyle Style;
	mutable bool bMeasured = false;
	mutable float GlyphWidth = 0.0f;
	mutable FVector2f LabelSize = FVector2f(0.0f, 0.0f);
};
