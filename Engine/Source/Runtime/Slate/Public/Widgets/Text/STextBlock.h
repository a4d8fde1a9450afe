// Mirrors the engine's Widgets/Text/STextBlock.h: STextBlock, text in one font, wrapped and justified.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Framework/Text/TextLayout.h"
#include "Styling/SlateColor.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

// Text in lines: "\n" starts a line and, with a wrap width (WrapTextAt, or the last width it was
// given when AutoWrapText), lines break greedily at spaces; a word wider than the width stands alone
// on its line. Its desired size is the widest line by the lines' height (line height times the
// line-height percentage), plus the shadow offset's absolute size. Each line paints as one text
// element, its shadow (when it has an offset and a visible colour) one layer below it.
class STextBlock : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STextBlock)
		: _ColorAndOpacity(FSlateColor::UseForeground())
		, _ShadowOffset(FVector2D(0.0, 0.0))
		, _ShadowColorAndOpacity(FLinearColor::Black)
		, _WrapTextAt(0.0f)
		, _AutoWrapText(false)
		, _Justification(ETextJustify::Left)
		, _LineHeightPercentage(1.0f)
		, _TransformPolicy(ETextTransformPolicy::None)
	{
	}
	SLATE_ATTRIBUTE(FText, Text)
	SLATE_ATTRIBUTE(FSlateFontInfo, Font)
	SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
	SLATE_ATTRIBUTE(FVector2D, ShadowOffset)
	SLATE_ATTRIBUTE(FLinearColor, ShadowColorAndOpacity)
	SLATE_ATTRIBUTE(float, WrapTextAt)
	SLATE_ATTRIBUTE(bool, AutoWrapText)
	SLATE_ATTRIBUTE(ETextJustify::Type, Justification)
	SLATE_ATTRIBUTE(float, LineHeightPercentage)
	SLATE_ATTRIBUTE(ETextTransformPolicy, TransformPolicy)
	SLATE_END_ARGS()

	STextBlock() = default;
	void Construct(const FArguments& InArgs);

	const FText& GetText() const;
	void SetText(TAttribute<FText> InText);
	void SetFont(TAttribute<FSlateFontInfo> InFont);
	void SetColorAndOpacity(TAttribute<FSlateColor> InColorAndOpacity);
	void SetShadowOffset(TAttribute<FVector2D> InShadowOffset);
	void SetShadowColorAndOpacity(TAttribute<FLinearColor> InShadowColorAndOpacity);
	void SetWrapTextAt(TAttribute<float> InWrapTextAt);
	void SetAutoWrapText(TAttribute<bool> InAutoWrapText);
	void SetJustification(TAttribute<ETextJustify::Type> InJustification);
	void SetLineHeightPercentage(TAttribute<float> InLineHeightPercentage);
	void SetTransformPolicy(TAttribute<ETextTransformPolicy> InTransformPolicy);

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	// A line of the laid-out text: a range of the transformed string and its width in Slate units.
	// A laid-out line with its own text, so that painting it again copies nothing.
	struct FLine
	{
		FString Text;
		float Width = 0.0f;
	};

	// Breaks the current text into Lines at the layout scale; DisplayString holds it transformed.
	void LayOutLines(float LayoutScale) const;
	float GetWrapWidth() const;

	TAttribute<FText> BoundText;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<FSlateColor> ColorAndOpacity;
	TAttribute<FVector2D> ShadowOffset;
	TAttribute<FLinearColor> ShadowColorAndOpacity;
	TAttribute<float> WrapTextAt;
	TAttribute<bool> AutoWrapText;
	TAttribute<ETextJustify::Type> Justification;
	TAttribute<float> LineHeightPercentage;
	TAttribute<ETextTransformPolicy> TransformPolicy;

	mutable FText CachedText;
	mutable FString DisplayString;
	mutable TArray<FLine> Lines;
	mutable float LineHeight = 0.0f;
	mutable float LastAllottedWidth = 0.0f;
	// What the current Lines were laid out from: the same text, font, wrap width, scale and
	// transform are not laid out again on the next prepass.
	mutable FString LaidOutSource;
	mutable FSlateFontInfo LaidOutFont;
	mutable float LaidOutWrapWidth = 0.0f;
	mutable float LaidOutScale = 0.0f;
	mutable ETextTransformPolicy LaidOutPolicy = ETextTransformPolicy::None;
};
