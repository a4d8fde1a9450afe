// The travel fade's full-screen layer: a black veil at the opacity the fade writes, which swallows
// mouse input while it blocks.
#pragma once

#include "Brushes/SlateColorBrush.h"
#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

// Sizes nothing: the slot it is given stretches it over the viewport. The travel fade writes its
// two fields every frame; the layer only draws and blocks.
class SZQTravelFadeLayer : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SZQTravelFadeLayer) {}
	SLATE_END_ARGS()

	SZQTravelFadeLayer();

	void Construct(const FArguments& InArgs);

	// Drawn white, tinted black at Alpha.
	FSlateColorBrush Brush;
	// 0 draws nothing.
	float Alpha = 0.0f;
	// Mouse buttons and the wheel stop here while set.
	bool bBlockInput = true;

	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
	FVector2D ComputeDesiredSize(float) const override { return FVector2D(0.0, 0.0); }

private:
	FReply HandleMouse() const;
};
