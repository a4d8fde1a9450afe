// Mirrors the engine's Widgets/Layout/SScaleBox.h: SScaleBox, one child scaled to its space.
#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

namespace EStretchDirection
{
	enum Type : int
	{
		// Scales up or down.
		Both,
		// Only makes the content smaller.
		DownOnly,
		// Only makes the content larger.
		UpOnly,
	};
}

namespace EStretch
{
	enum Type : int
	{
		// The content at its desired size.
		None,
		// The content stretched to the space, not keeping its aspect.
		Fill,
		// As large as fits wholly inside the space, keeping its aspect.
		ScaleToFit,
		ScaleToFitX,
		ScaleToFitY,
		// As small as covers the whole space, keeping its aspect.
		ScaleToFill,
		ScaleBySafeZone,
		UserSpecified,
	};
}

// Draws its child at its desired size times a scale that the stretch rule takes from the space,
// placed by alignment; the child lays out at that scale.
class SScaleBox : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SScaleBox)
		: _HAlign(HAlign_Center)
		, _VAlign(VAlign_Center)
		, _StretchDirection(EStretchDirection::Both)
		, _Stretch(EStretch::ScaleToFit)
		, _UserSpecifiedScale(1.0f)
	{
	}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_ATTRIBUTE(EStretchDirection::Type, StretchDirection)
	SLATE_ATTRIBUTE(EStretch::Type, Stretch)
	SLATE_ATTRIBUTE(float, UserSpecifiedScale)
	SLATE_END_ARGS()

	SScaleBox() = default;
	void Construct(const FArguments& InArgs);

	void SetContent(TSharedRef<SWidget> InContent) { ChildSlot[InContent]; }
	void SetStretch(EStretch::Type InStretch) { Stretch = InStretch; }
	void SetStretchDirection(EStretchDirection::Type InStretchDirection) { StretchDirection = InStretchDirection; }
	void SetUserSpecifiedScale(float InUserSpecifiedScale) { UserSpecifiedScale = InUserSpecifiedScale; }

	// The scale the last arrangement gave the child.
	float GetRelativeLayoutScale(int32 ChildIndex, float LayoutScaleMultiplier) const override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	float ComputeContentScale(const FVector2D& AllottedSize, const FVector2D& ContentDesiredSize) const;

	TAttribute<EStretchDirection::Type> StretchDirection;
	TAttribute<EStretch::Type> Stretch;
	TAttribute<float> UserSpecifiedScale;
	mutable float LastContentScale = 1.0f;
};
