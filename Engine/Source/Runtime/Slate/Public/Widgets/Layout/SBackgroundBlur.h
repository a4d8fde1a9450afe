// Mirrors the engine's Widgets/Layout/SBackgroundBlur.h: SBackgroundBlur, a blur of what lies under one padded child.
#pragma once

#include "CoreMinimal.h"
#include "Math/Vector4.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

struct FSlateBrush;

// Blurs what was drawn under it at its strength (times the widget's alpha when bApplyAlphaToBlur),
// then paints its child one layer up. While blur widgets are not allowed
// (Slate.AllowBackgroundBlurWidgets is 0) it paints its low-quality fallback brush, when it has
// one, in place of the blur.
class SBackgroundBlur : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SBackgroundBlur)
		: _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _Padding(FMargin(2.0f))
		, _bApplyAlphaToBlur(true)
		, _BlurStrength(0.0f)
		, _BlurRadius(TOptional<int32>())
		, _CornerRadius(FVector4(0.0, 0.0, 0.0, 0.0))
		, _LowQualityFallbackBrush(nullptr)
	{
	}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_ATTRIBUTE(FMargin, Padding)
	SLATE_ARGUMENT(bool, bApplyAlphaToBlur)
	SLATE_ATTRIBUTE(float, BlurStrength)
	SLATE_ATTRIBUTE(TOptional<int32>, BlurRadius)
	SLATE_ATTRIBUTE(FVector4, CornerRadius)
	SLATE_ARGUMENT(const FSlateBrush*, LowQualityFallbackBrush)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void SetContent(const TSharedRef<SWidget>& InContent);
	void SetApplyAlphaToBlur(bool bInApplyAlphaToBlur);
	void SetBlurRadius(const TAttribute<TOptional<int32>>& InBlurRadius);
	void SetBlurStrength(const TAttribute<float>& InStrength);
	void SetCornerRadius(TAttribute<FVector4> InCornerRadius);
	void SetLowQualityBackgroundBrush(const FSlateBrush* InBrush);
	void SetHAlign(EHorizontalAlignment HAlign);
	void SetVAlign(EVerticalAlignment VAlign);
	void SetPadding(const TAttribute<FMargin>& InPadding);

	// True while blur widgets are not allowed, so the fallback brush stands in for the blur.
	bool IsUsingLowQualityFallbackBrush() const;

protected:
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	bool bApplyAlphaToBlur = true;
	TAttribute<float> BlurStrength;
	TAttribute<TOptional<int32>> BlurRadius;
	TAttribute<FVector4> CornerRadius;
	const FSlateBrush* LowQualityFallbackBrush = nullptr;
};
