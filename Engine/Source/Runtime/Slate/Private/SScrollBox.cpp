// The scroll box: its column of slots, scroll offset, scroll bar space and scrolling a descendant into view.

#include "Widgets/Layout/SScrollBox.h"

#include "Layout/ArrangedChildren.h"
#include "Layout/Clipping.h"
#include "Layout/LayoutUtils.h"
#include "Rendering/DrawElements.h"

SScrollBox::SScrollBox() : Children(this) {}

void SScrollBox::Construct(const FArguments& InArgs)
{
	ScrollBarThickness = InArgs._ScrollBarThickness;
	AttachDeclaredSlots(*this, InArgs._Slots);
}

// Takes ownership of NewSlot, hands it to Children and then asks for a new child order, so the
// next arrange sees the new column.
void SScrollBox::AttachSlot(TUniquePtr<FSlot> NewSlot, int32 Index)
{
	(void)Index;
	Children.InsertSlot(MoveTemp(NewSlot), INDEX_NONE);
	Invalidate(EInvalidateWidgetReason::ChildOrder);
}

void SScrollBox::RemoveSlot(const TSharedRef<SWidget>& WidgetToRemove)
{
	// A widget that is in no slot gives INDEX_NONE, and the box is then left as it was, with no
	// invalidation.
	if (Children.Remove(WidgetToRemove) != INDEX_NONE)
	{
		Invalidate(EInvalidateWidgetReason::ChildOrder);
	}
}

void SScrollBox::ClearChildren()
{
	Children.Empty();
}

// Sums the desired height and vertical padding of the children. Two children of 20 and 30, each
// with 5 of padding above and below, give 60.
float SScrollBox::GetContentHeight() const
{
	float Height = 0.0f;
	for (const TUniquePtr<FSlot>& Slot : Children)
	{
		// OnArrangeChildren skips collapsed children by the same test. The two must agree, or the
		// scroll range would not match what is laid out. A hidden child still takes its space.
		if (Slot->Widget->GetVisibility() != EVisibility::Collapsed)
		{
			Height += static_cast<float>(Slot->Widget->GetDesiredSize().Y) + Slot->GetPadding().GetTotalSpaceAlong(false);
		}
	}
	return Height;
}

float SScrollBox::GetScrollOffsetOfEnd() const
{
	// With 500 of content in a view of 200 the end is 300; content shorter than the view gives 0,
	// so there is nowhere to scroll. LastViewHeight is the height seen by the latest arrange or
	// scroll request.
	return FMath::Max(0.0f, GetContentHeight() - LastViewHeight);
}

void SScrollBox::SetScrollOffset(float NewScrollOffset)
{
	// The end is never below zero, so the result stays between 0 and the end: with an end of 300,
	// a request for 350 becomes 300 and one for -20 becomes 0.
	ScrollOffset = FMath::Min(FMath::Max(0.0f, NewScrollOffset), GetScrollOffsetOfEnd());
	Invalidate(EInvalidateWidgetReason::Layout);
}

// Only records the request, since the target's place can be worked out only with a geometry, which
// Tick has. A second call before that Tick replaces the first.
void SScrollBox::ScrollDescendantIntoView(const TSharedPtr<SWidget>& WidgetToFind, bool InAnimateScroll, EDescendantScrollDestination InDestination, float InScrollPadding)
{
	(void)InAnimateScroll;
	PendingScrollTarget = WidgetToFind;
	PendingDestination = InDestination;
	PendingScrollPadding = InScrollPadding;
}

void SScrollBox::Tick(const FGeometry& AllottedGeometry, const double, const float)
{
	const TSharedPtr<SWidget> Target = PendingScrollTarget.Pin();
	// Cleared before the early returns, so a request is tried once and then dropped, even when the
	// target is gone or cannot be found.
	PendingScrollTarget.Reset();
	if (!Target.IsValid())
	{
		return;
	}
	// The widgets from this box's child down to the target; nothing when it is not a descendant.
	TArray<TSharedRef<SWidget>> Chain;
	TSharedPtr<SWidget> Walk = Target;
	// Climbs the parents until it meets this box or runs out of them. Running out means the target
	// lies elsewhere.
	while (Walk.IsValid() && Walk.Get() != this)
	{
		// Each parent goes in front of its child, so the list can be walked downwards from the
		// box.
		Chain.Insert(Walk.ToSharedRef(), 0);
		Walk = Walk->GetParentWidget();
	}
	if (!Walk.IsValid())
	{
		return;
	}
	// Where the target lies in this frame's layout.
	FGeometry TargetGeometry = AllottedGeometry;
	const SWidget* Parent = this;
	for (const TSharedRef<SWidget>& Next : Chain)
	{
		FArrangedChildren Arranged(EVisibility::All);
		// Each level is arranged afresh from its parent's geometry, so the position found belongs
		// to this frame and not to the last paint.
		Parent->ArrangeChildren(TargetGeometry, Arranged);
		const FArrangedWidget* Found = nullptr;
		for (const FArrangedWidget& Candidate : Arranged)
		{
			if (Candidate.Widget == Next)
			{
				Found = &Candidate;
				break;
			}
		}
		if (!Found)
		{
			// A widget that its parent does not arrange, such as a collapsed child of this box,
			// ends the request without scrolling.
			return;
		}
		TargetGeometry = Found->Geometry;
		Parent = &Next.Get();
	}
	const double Scale = AllottedGeometry.GetAccumulatedLayoutTransformScale();
	// Absolute positions carry the layout scale, so dividing returns to the box's own units. At
	// scale 2, with the target at 340 and the box at 100, Top is 120. It is negative when the
	// target starts above the view.
	const float Top = static_cast<float>((TargetGeometry.GetAbsolutePosition().Y - AllottedGeometry.GetAbsolutePosition().Y) / Scale);
	const float Bottom = Top + static_cast<float>(TargetGeometry.GetAbsoluteSize().Y / Scale);
	const float ViewHeight = static_cast<float>(AllottedGeometry.GetLocalSize().Y);
	float Delta = 0.0f;
	// Delta is how far the offset must move. For a target from 250 to 300, a view of 200 and
	// padding 10, TopOrLeft gives 240, Center 175 and BottomOrRight 110.
	switch (PendingDestination)
	{
	case EDescendantScrollDestination::TopOrLeft:
		Delta = Top - PendingScrollPadding;
		break;
	case EDescendantScrollDestination::Center:
		Delta = (Top + Bottom) / 2.0f - ViewHeight / 2.0f;
		break;
	case EDescendantScrollDestination::BottomOrRight:
		Delta = Bottom - ViewHeight + PendingScrollPadding;
		break;
	default:
		// Moves only as far as needed: a Top of -30 with padding 10 gives -40, a Bottom of 260 in
		// a view of 200 gives 70, and a target fully in view gives 0. A target that sticks out at
		// both ends is lined up by its top.
		Delta = Top < 0.0f ? Top - PendingScrollPadding : (Bottom > ViewHeight ? Bottom - ViewHeight + PendingScrollPadding : 0.0f);
		break;
	}
	// Must be set before SetScrollOffset, whose upper limit is worked out from it.
	LastViewHeight = ViewHeight;
	SetScrollOffset(ScrollOffset + Delta);
}

FVector2D SScrollBox::ComputeDesiredSize(float) const
{
	double Width = 0.0;
	for (const TUniquePtr<FSlot>& Slot : Children)
	{
		if (Slot->Widget->GetVisibility() != EVisibility::Collapsed)
		{
			Width = FMath::Max(Width, Slot->Widget->GetDesiredSize().X + Slot->GetPadding().GetTotalSpaceAlong(true));
		}
	}
	// The width is that of the widest child, plus the bar's thickness if the last arrange showed
	// the bar; the height is the whole content, not the visible part.
	return FVector2D(Width + (bScrollBarShown ? ScrollBarThickness.X : 0.0), GetContentHeight());
}

void SScrollBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FVector2D AllottedSize = AllottedGeometry.GetLocalSize();
	const float ContentHeight = GetContentHeight();
	// This const method also records the view height and whether the bar shows, which
	// GetScrollOffsetOfEnd and ComputeDesiredSize read later.
	LastViewHeight = static_cast<float>(AllottedSize.Y);
	bScrollBarShown = ContentHeight > LastViewHeight;
	const float ContentWidth = FMath::Max(0.0f, static_cast<float>(AllottedSize.X) - (bScrollBarShown ? static_cast<float>(ScrollBarThickness.X) : 0.0f));
	// Limited again because the content may have shrunk or the view grown since the offset was
	// set. With offset 300, content 400 and view 200, the column starts at -200, while
	// ScrollOffset itself stays 300.
	float Y = -FMath::Min(ScrollOffset, FMath::Max(0.0f, ContentHeight - LastViewHeight));
	for (const TUniquePtr<FSlot>& Slot : Children)
	{
		const EVisibility ChildVisibility = Slot->Widget->GetVisibility();
		if (ChildVisibility == EVisibility::Collapsed)
		{
			continue;
		}
		const FMargin Padding = Slot->GetPadding();
		const FVector2D ChildDesired = Slot->Widget->GetDesiredSize();
		const FAlignmentArrangeResult X = AlignChildHorizontally(ContentWidth, static_cast<float>(ChildDesired.X), Padding, Slot->HAlignment);
		ArrangedChildren.AddWidget(ChildVisibility, AllottedGeometry.MakeChild(Slot->Widget, FVector2D(X.Size, ChildDesired.Y), FSlateLayoutTransform(FVector2D(X.Offset, Y + Padding.Top))));
		Y += static_cast<float>(ChildDesired.Y) + Padding.GetTotalSpaceAlong(false);
	}
}

int32 SScrollBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	FArrangedChildren ArrangedChildren(EVisibility::Visible);
	ArrangeChildren(AllottedGeometry, ArrangedChildren);
	// The content is cut to the box, and what lies outside it is not painted.
	OutDrawElements.PushClip(FSlateClippingZone(AllottedGeometry));
	const FSlateRect ContentCullingRect = MyCullingRect.IntersectionWith(AllottedGeometry.GetRenderBoundingRect());
	const int32 MaxLayerId = PaintArrangedChildren(Args, ArrangedChildren, ContentCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	OutDrawElements.PopClip();
	return MaxLayerId;
}
