// A widget that lays its one child out at a chosen absolute scale, whatever its ancestors' scale.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SZQScaleRoot : public SCompoundWidget
{
public:
	// The wanted absolute scale of the content for the layout scale the root is given.
	using FScaleFunction = TFunction<float(float)>;

	SLATE_BEGIN_ARGS(SZQScaleRoot) {}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		// Unset: the content keeps its ancestors' scale.
		FArguments& SetScale(FScaleFunction InScale)
		{
			_Scale = MoveTemp(InScale);
			return Me();
		}
		FScaleFunction _Scale;
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// The child's layout scale relative to the incoming one: f(s) / s, or 1 without a function,
	// for f(s) of 0 or less, or for s of 0.0001 or less.
	float ComputeScale(float IncomingScale) const;
	float GetRelativeLayoutScale(int32 ChildIndex, float LayoutScaleMultiplier) const override;
	// An absolute (desktop) point in the root's local space as it was last painted.
	FVector2f ToLocal(const FVector2f& AbsolutePoint) const;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	FScaleFunction ScaleFunction;
	// The base arguments' volatility and attribute-update flags, kept as given.
	bool bBaseForceVolatile = false;
	bool bBaseEnabledAttributesUpdate = true;
};
