// The leaf widget through which the menus draw their chrome: it has no look of its own and paints
// and sizes itself through the two callables its owner gives it.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Geometry.h"
#include "Templates/Function.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

class FSlateRect;
class FSlateWindowElementList;

// Repainted every frame. The callables usually reach their owner by a raw pointer: the owner keeps
// the paint box only while it lives.
class SZQPaintBox : public SLeafWidget
{
public:
	// Draws into the element list from the layer given; returns the highest layer it used.
	using FPaintFunction = TFunction<int32(const FGeometry& Geometry, const FSlateRect& CullingRect, FSlateWindowElementList& Elements, int32 LayerId)>;
	// The desired size at a layout scale.
	using FSizeFunction = TFunction<FVector2D(float LayoutScale)>;

	SLATE_BEGIN_ARGS(SZQPaintBox) {}
		FArguments& OnPaint(FPaintFunction InPaint)
		{
			_OnPaint = MoveTemp(InPaint);
			return Me();
		}
		FArguments& OnDesiredSize(FSizeFunction InSize)
		{
			_OnDesiredSize = MoveTemp(InSize);
			return Me();
		}
		FPaintFunction _OnPaint;
		FSizeFunction _OnDesiredSize;
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// Whether the box has been painted, and the geometry of its last paint, from which absolute
	// points are turned into its own space.
	bool HasPainted() const { return bPainted; }
	const FGeometry& GetPaintedGeometry() const { return PaintedGeometry; }

protected:
	// Nothing without a paint callable; never a layer below the one given.
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
	// (0, 0) without a size callable.
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

private:
	FPaintFunction PaintFunction;
	FSizeFunction SizeFunction;
	mutable FGeometry PaintedGeometry;
	mutable bool bPainted = false;
};
