// Mirrors the engine's Layout/LayoutUtils.h: placing a child by its alignment and padding.
#pragma once

#include "CoreMinimal.h"
#include "Layout/ArrangedChildren.h"
#include "Layout/Geometry.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "Widgets/SWidget.h"

// Where a child starts along an axis and how long it is.
struct FAlignmentArrangeResult
{
	FAlignmentArrangeResult(float InOffset, float InSize) : Offset(InOffset), Size(InSize) {}
	float Offset;
	float Size;
};

// Fill takes the allotted length less the padding; the other alignments take the desired length,
// no longer than what the padding leaves when bClampToParent.
template <EOrientation Orientation>
FAlignmentArrangeResult AlignChild(float AllottedSize, float ChildDesiredSize, const FMargin& SlotPadding, int32 Alignment, bool bClampToParent = true)
{
	const float MarginPre = Orientation == Orient_Horizontal ? SlotPadding.Left : SlotPadding.Top;
	const float MarginPost = Orientation == Orient_Horizontal ? SlotPadding.Right : SlotPadding.Bottom;
	const float TotalMargin = MarginPre + MarginPost;
	// Fill is 0 in both alignment enumerations; 1 is the start, 2 the centre, 3 the end.
	if (Alignment == 0)
	{
		return FAlignmentArrangeResult(MarginPre, FMath::Max(0.0f, AllottedSize - TotalMargin));
	}
	const float ChildSize = FMath::Max(0.0f, bClampToParent ? FMath::Min(ChildDesiredSize, AllottedSize - TotalMargin) : ChildDesiredSize);
	switch (Alignment)
	{
	case 2:
		return FAlignmentArrangeResult((AllottedSize - ChildSize) / 2.0f + MarginPre / 2.0f - MarginPost / 2.0f, ChildSize);
	case 3:
		return FAlignmentArrangeResult(AllottedSize - ChildSize - MarginPost, ChildSize);
	default:
		return FAlignmentArrangeResult(MarginPre, ChildSize);
	}
}

inline FAlignmentArrangeResult AlignChildHorizontally(float AllottedSize, float ChildDesiredSize, const FMargin& SlotPadding, EHorizontalAlignment Alignment)
{
	return AlignChild<Orient_Horizontal>(AllottedSize, ChildDesiredSize, SlotPadding, static_cast<int32>(Alignment));
}

inline FAlignmentArrangeResult AlignChildVertically(float AllottedSize, float ChildDesiredSize, const FMargin& SlotPadding, EVerticalAlignment Alignment)
{
	return AlignChild<Orient_Vertical>(AllottedSize, ChildDesiredSize, SlotPadding, static_cast<int32>(Alignment));
}

// One child placed in the allotted geometry by its alignment and padding, when the list's filter
// accepts its visibility.
inline void ArrangeSingleChild(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren, const TSharedRef<SWidget>& Child, EHorizontalAlignment HAlign,
	EVerticalAlignment VAlign, const FMargin& SlotPadding)
{
	const EVisibility ChildVisibility = Child->GetVisibility();
	if (!ArrangedChildren.Accepts(ChildVisibility))
	{
		return;
	}
	const FVector2D AllottedSize = AllottedGeometry.GetLocalSize();
	const FVector2D ChildDesired = Child->GetDesiredSize();
	const FAlignmentArrangeResult X = AlignChildHorizontally(static_cast<float>(AllottedSize.X), static_cast<float>(ChildDesired.X), SlotPadding, HAlign);
	const FAlignmentArrangeResult Y = AlignChildVertically(static_cast<float>(AllottedSize.Y), static_cast<float>(ChildDesired.Y), SlotPadding, VAlign);
	ArrangedChildren.AddWidget(ChildVisibility, AllottedGeometry.MakeChild(Child, FVector2D(X.Size, Y.Size), FSlateLayoutTransform(FVector2D(X.Offset, Y.Offset))));
}
