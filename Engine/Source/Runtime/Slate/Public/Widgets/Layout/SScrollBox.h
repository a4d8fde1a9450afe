// Mirrors the engine's Widgets/Layout/SScrollBox.h: SScrollBox, a column of children scrolled within its height.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Layout/Margin.h"
#include "Templates/UniquePtr.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SPanel.h"

// Where ScrollDescendantIntoView puts the widget.
enum class EDescendantScrollDestination : uint8
{
	// Scrolls the least that shows the whole widget.
	IntoView,
	TopOrLeft,
	Center,
	BottomOrRight,
};

// Children one under another at their desired heights, drawn scrolled up by the scroll offset and
// cut to the box. While they are taller than the box, a scroll bar of ScrollBarThickness.X takes
// that width at the right. A request to scroll a descendant into view is carried out at the box's
// next tick, from the layout of that frame.
class SScrollBox : public SPanel
{
public:
	class FSlot
	{
	public:
		FSlot() : Widget(SNullWidget::NullWidget) {}

		const TSharedRef<SWidget>& GetWidget() const { return Widget; }
		FMargin GetPadding() const { return SlotPadding.Get(FMargin()); }

		struct FSlotArguments
		{
			explicit FSlotArguments(TUniquePtr<FSlot> InSlot) : Slot(MoveTemp(InSlot)) {}

			FSlotArguments& operator[](const TSharedRef<SWidget>& InChildWidget)
			{
				Slot->Widget = InChildWidget;
				return *this;
			}
			FSlotArguments& HAlign(EHorizontalAlignment InHAlignment)
			{
				Slot->HAlignment = InHAlignment;
				return *this;
			}
			FSlotArguments& Padding(const TAttribute<FMargin>& InPadding)
			{
				Slot->SlotPadding = InPadding;
				return *this;
			}

			TUniquePtr<FSlot> Slot;
		};

	private:
		friend class SScrollBox;

		TSharedRef<SWidget> Widget;
		TAttribute<FMargin> SlotPadding;
		EHorizontalAlignment HAlignment = HAlign_Fill;
	};

	using FSlotArguments = FSlot::FSlotArguments;

	SLATE_BEGIN_ARGS(SScrollBox)
		: _Orientation(Orient_Vertical)
		, _ScrollBarThickness(FVector2D(9.0, 9.0))
	{
	}
	TAVRO_SLOTS_ARGUMENT(FSlotArguments)
	SLATE_ARGUMENT(EOrientation, Orientation)
	SLATE_ARGUMENT(FVector2D, ScrollBarThickness)
	SLATE_END_ARGS()

	// A slot added at the end when this goes out of scope, after its arguments are set.
	using FScopedWidgetSlotArguments = TScopedWidgetSlotArguments<SScrollBox, FSlotArguments>;

	SScrollBox();
	void Construct(const FArguments& InArgs);

	static FSlot::FSlotArguments Slot() { return FSlot::FSlotArguments(MakeUnique<FSlot>()); }
	FScopedWidgetSlotArguments AddSlot() { return FScopedWidgetSlotArguments(MakeUnique<FSlot>(), *this); }
	void RemoveSlot(const TSharedRef<SWidget>& WidgetToRemove);
	void ClearChildren();
	int32 NumSlots() const { return Children.Num(); }

	FChildren* GetChildren() override { return &Children; }

	float GetScrollOffset() const { return ScrollOffset; }
	// How far the content can scroll: its height less the box's, at least 0.
	float GetScrollOffsetOfEnd() const;
	void SetScrollOffset(float NewScrollOffset);
	void ScrollToStart() { SetScrollOffset(0.0f); }
	void ScrollToEnd() { SetScrollOffset(GetScrollOffsetOfEnd()); }
	// Asks that a descendant be scrolled into view at the next tick; the stand-in never animates.
	void ScrollDescendantIntoView(const TSharedPtr<SWidget>& WidgetToFind, bool InAnimateScroll = true,
		EDescendantScrollDestination InDestination = EDescendantScrollDestination::IntoView, float InScrollPadding = 0.0f);
	void SetScrollBarThickness(FVector2D InThickness) { ScrollBarThickness = InThickness; }
	// Whether the content was taller than the box at the last arrangement.
	bool IsScrollBarShown() const { return bScrollBarShown; }

	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	TAVRO_PANEL_SLOT_FRIENDS()
	// Appends the slot; the index is not the box's to take.
	void AttachSlot(TUniquePtr<FSlot> NewSlot, int32 Index);
	float GetContentHeight() const;

	TPanelChildren<FSlot> Children;
	FVector2D ScrollBarThickness = FVector2D(9.0, 9.0);
	float ScrollOffset = 0.0f;
	mutable float LastViewHeight = 0.0f;
	mutable bool bScrollBarShown = false;
	TWeakPtr<SWidget> PendingScrollTarget;
	EDescendantScrollDestination PendingDestination = EDescendantScrollDestination::IntoView;
	float PendingScrollPadding = 0.0f;
};
