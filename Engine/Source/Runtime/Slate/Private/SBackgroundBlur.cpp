// The background blur: its blur element or low-quality fallback under its padded child.

#include "Widgets/Layout/SBackgroundBlur.h"

#include "Rendering/DrawElements.h"
#include "SlateConsoleVariables.h"
#include "Styling/WidgetStyle.h"

namespace
{
	// The blur's kernel in pixels: the radius when given, else three sigmas, odd, at most 255.
	int32 KernelSize(float Strength, const TOptional<int32>& Radius)
	{
		// Setting the lowest bit makes the size odd, and both limits are odd, so clamping keeps it
		// so. Strength 10 without a radius gives 30, then 31; a radius of 8 gives 9; strength 100
		// gives 301, cut to 255.
		const int32 Size = Radius.IsSet() ? Radius.GetValue() : FMath::RoundToInt(Strength * 3.0f);
		return FMath::Clamp(Size | 1, 3, 255);
	}
}

void SBackgroundBlur::Construct(const FArguments& InArgs)
{
	bApplyAlphaToBlur = InArgs._bApplyAlphaToBlur;
	BlurStrength = InArgs._BlurStrength;
	BlurRadius = InArgs._BlurRadius;
	CornerRadius = InArgs._CornerRadius;
	LowQualityFallbackBrush = InArgs._LowQualityFallbackBrush;
	// The padding is read once, here, so a bound attribute is not followed afterwards. An unset
	// one gives no padding.
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding.Get(FMargin()));
	ChildSlot[InArgs._Content.Widget];
}

void SBackgroundBlur::SetContent(const TSharedRef<SWidget>& InContent)
{
	ChildSlot[InContent];
	Invalidate(EInvalidateWidgetReason::ChildOrder);
}

// The blur settings change what is drawn but not the size of anything, so a repaint is enough;
// alignment and padding move the child and ask for a new layout.
void SBackgroundBlur::SetApplyAlphaToBlur(bool bInApplyAlphaToBlur)
{
	bApplyAlphaToBlur = bInApplyAlphaToBlur;
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SBackgroundBlur::SetBlurRadius(const TAttribute<TOptional<int32>>& InBlurRadius)
{
	BlurRadius = InBlurRadius;
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SBackgroundBlur::SetBlurStrength(const TAttribute<float>& InStrength)
{
	BlurStrength = InStrength;
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SBackgroundBlur::SetCornerRadius(TAttribute<FVector4> InCornerRadius)
{
	CornerRadius = MoveTemp(InCornerRadius);
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SBackgroundBlur::SetLowQualityBackgroundBrush(const FSlateBrush* InBrush)
{
	LowQualityFallbackBrush = InBrush;
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SBackgroundBlur::SetHAlign(EHorizontalAlignment HAlign)
{
	ChildSlot.HAlign(HAlign);
	Invalidate(EInvalidateWidgetReason::Layout);
}

void SBackgroundBlur::SetVAlign(EVerticalAlignment VAlign)
{
	ChildSlot.VAlign(VAlign);
	Invalidate(EInvalidateWidgetReason::Layout);
}

void SBackgroundBlur::SetPadding(const TAttribute<FMargin>& InPadding)
{
	// Stores the present value, not the binding; a later change needs another call.
	ChildSlot.Padding(InPadding.Get(FMargin()));
	Invalidate(EInvalidateWidgetReason::Layout);
}

bool SBackgroundBlur::IsUsingLowQualityFallbackBrush() const
{
	return !UE::Slate::Private::AllowBackgroundBlurWidgets();
}

int32 SBackgroundBlur::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const FLinearColor StyleTint = InWidgetStyle.GetColorAndOpacityTint();
	if (IsUsingLowQualityFallbackBrush())
	{
		// Without a brush no background is drawn, but the child is still painted.
		if (LowQualityFallbackBrush)
		{
			FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), LowQualityFallbackBrush, ESlateDrawEffect::None,
				LowQualityFallbackBrush->GetTint(InWidgetStyle) * StyleTint);
		}
	}
	else
	{
		// Strength 20 at alpha 0.5 becomes 10, so without a radius the kernel shrinks from 61 to
		// 31. An explicit radius is not scaled. At alpha 0 the pass is skipped altogether.
		const float Strength = BlurStrength.Get(0.0f) * (bApplyAlphaToBlur ? StyleTint.A : 1.0f);
		if (Strength > 0.0f)
		{
			const FVector2D PixelSize = AllottedGeometry.GetAbsoluteSize();
			const FVector4 Corners = CornerRadius.Get(FVector4(0.0, 0.0, 0.0, 0.0));
			// Packed as kernel size, strength, width and height, with the size taken from the
			// absolute geometry.
			const FVector4f Params(static_cast<float>(KernelSize(Strength, BlurRadius.Get(TOptional<int32>()))), Strength, static_cast<float>(PixelSize.X), static_cast<float>(PixelSize.Y));
			FSlateDrawElement::MakePostProcessPass(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Params, 0,
				FVector4f(static_cast<float>(Corners.X), static_cast<float>(Corners.Y), static_cast<float>(Corners.Z), static_cast<float>(Corners.W)));
		}
	}
	// The child goes one layer up even when no background was drawn, so its layer does not depend
	// on the blur settings.
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle, bParentEnabled);
}
