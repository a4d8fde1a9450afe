// A widget that lays its one child out at a chosen absolute scale, whatever its ancestors' scale.
#include "UI/SZQScaleRoot.h"

#include "Layout/ArrangedChildren.h"

// Turns a wanted absolute scale into a factor on the incoming one. Slate meets that factor three
// times: as the relative scale for the child's prepass, in the desired size and in the
// arrangement. All go through ComputeScale and must agree, or the child is measured at one scale
// and drawn at another.
void SZQScaleRoot::Construct(const FArguments& InArgs)
{
	ScaleFunction = InArgs._Scale;
	bBaseForceVolatile = InArgs._ForceVolatile;
	bBaseEnabledAttributesUpdate = InArgs._EnabledAttributesUpdate;
	ChildSlot[InArgs._Content.Widget];
}

float SZQScaleRoot::ComputeScale(float IncomingScale) const
{
	if (!ScaleFunction)
	{
		return 1.0f;
	}
	const float Wanted = ScaleFunction(IncomingScale);
	// Wanting 1.5 under an incoming 2 gives 0.75.
	return Wanted > 0.0f && IncomingScale > 0.0001f ? Wanted / IncomingScale : 1.0f;
}

float SZQScaleRoot::GetRelativeLayoutScale(int32, float LayoutScaleMultiplier) const
{
	return ComputeScale(LayoutScaleMultiplier);
}

FVector2f SZQScaleRoot::ToLocal(const FVector2f& AbsolutePoint) const
{
	const FVector2D Local = GetPaintSpaceGeometry().AbsoluteToLocal(FVector2D(AbsolutePoint.X, AbsolutePoint.Y));
	return FVector2f(float(Local.X), float(Local.Y));
}

FVector2D SZQScaleRoot::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	if (Child->GetVisibility() == EVisibility::Collapsed)
	{
		return FVector2D(0.0, 0.0);
	}
	return Child->GetDesiredSize() * double(ComputeScale(LayoutScaleMultiplier));
}

void SZQScaleRoot::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const EVisibility ChildVisibility = Child->GetVisibility();
	if (!ArrangedChildren.Accepts(ChildVisibility))
	{
		return;
	}
	const float Scale = ComputeScale(AllottedGeometry.GetAccumulatedLayoutTransformScale());
	// The child gets the area divided by the factor: 800 wide at 0.5 is laid out as 1600, then
	// scaled back to fill the 800.
	ArrangedChildren.AddWidget(ChildVisibility, AllottedGeometry.MakeChild(Child, AllottedGeometry.GetLocalSize() / double(Scale), FSlateLayoutTransform(Scale, FVector2D(0.0, 0.0))));
}
