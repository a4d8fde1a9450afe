// Mirrors the engine's Widgets/SOverlay.h: SOverlay, children stacked in z order.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Layout/Margin.h"
#include "Templates/UniquePtr.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

// Children drawn on top of each other, lower z orders first; among equal z orders, in the order added.
// Each is as large as the overlay less its slot's padding and placed by its slot's alignment.
class SOverlay : public SPanel
{
public:
	// One child of the overlay with its z order, alignment and padding.
	class FOverlaySlot
	{
	public:
		explicit FOverlaySlot(int32 InZOrder) : Widget(SNullWidget::NullWidget), ZOrder(InZOrder) {}

		// How a slot is declared: SOverlay::Slot().HAlign(HAlign_Center)[Widget].
		struct FSlotArguments
		{
			explicit FSlotArguments(TUniquePtr<FOverlaySlot> InSlot) : Slot(MoveTemp(InSlot)) {}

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
			FSlotArguments& VAlign(EVerticalAlignment InVAlignment)
			{
				Slot->VAlignment = InVAlignment;
				return *this;
			}
			FSlotArguments& Padding(const TAttribute<FMargin>& InPadding)
			{
				Slot->SlotPadding = InPadding;
				return *this;
			}
			FSlotArguments& ZOrder(int32 InZOrder)
			{
				Slot->ZOrder = InZOrder;
				return *this;
			}
			FSlotArguments& Expose(FOverlaySlot*& OutVarToInit)
			{
				OutVarToInit = Slot.Get();
				return *this;
			}

			TUniquePtr<FOverlaySlot> Slot;
		};

		const TSharedRef<SWidget>& GetWidget() const { return Widget; }
		int32 GetZOrder() const { return ZOrder; }
		EHorizontalAlignment GetHorizontalAlignment() const { return HAlignment; }
		EVerticalAlignment GetVerticalAlignment() const { return VAlignment; }
		FMargin GetPadding() const { return SlotPadding.Get(FMargin()); }
		void SetHorizontalAlignment(EHorizontalAlignment InHAlignment) { HAlignment = InHAlignment; }
		void SetVerticalAlignment(EVerticalAlignment InVAlignment) { VAlignment = InVAlignment; }
		void SetPadding(TAttribute<FMargin> InPadding) { SlotPadding = MoveTemp(InPadding); }

	private:
		friend class SOverlay;

		TSharedRef<SWidget> Widget;
		TAttribute<FMargin> SlotPadding;
		int32 ZOrder;
		EHorizontalAlignment HAlignment = HAlign_Fill;
		EVerticalAlignment VAlignment = VAlign_Fill;
	};

	using FSlotArguments = FOverlaySlot::FSlotArguments;

	SLATE_BEGIN_ARGS(SOverlay) {}
	TAVRO_SLOTS_ARGUMENT(FSlotArguments)
	SLATE_END_ARGS()

	// Overlay->AddSlot(3)[Widget] or AddSlot().HAlign(HAlign_Center)[Widget].
	using FScopedWidgetSlotArguments = TScopedWidgetSlotArguments<SOverlay, FSlotArguments>;

	SOverlay();

	void Construct(const FArguments& InArgs);

	static FOverlaySlot::FSlotArguments Slot();
	// INDEX_NONE puts the slot above every other.
	FScopedWidgetSlotArguments AddSlot(int32 ZOrder = INDEX_NONE);
	// Removes every slot of that z order, or the top slot for INDEX_NONE.
	void RemoveSlot(int32 ZOrder = INDEX_NONE);
	// True when the widget had a slot; the widget no longer has this overlay as its parent.
	bool RemoveSlot(TSharedRef<SWidget> Widget);
	void ClearChildren();
	int32 GetNumWidgets() const { return Children.Num(); }
	// The slot of this index, lowest z order first.
	const FOverlaySlot& GetSlot(int32 SlotIndex) const { return Children[SlotIndex]; }

	FChildren* GetChildren() override { return &Children; }

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	// Each slot paints one layer above everything painted before it.
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	TAVRO_PANEL_SLOT_FRIENDS()
	// Above every slot of a lower or equal z order; the index is not the overlay's to take.
	void AttachSlot(TUniquePtr<FOverlaySlot> NewSlot, int32 Index);

	TPanelChildren<FOverlaySlot> Children;
};
