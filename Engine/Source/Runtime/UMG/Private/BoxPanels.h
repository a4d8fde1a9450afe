// What the vertical and horizontal boxes and their slots share: Slate slots made from UMG slots.
#pragma once

#include "Components/PanelSlot.h"
#include "Components/SlateWrapperTypes.h"
#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SNullWidget.h"

namespace UMGBoxPanels
{
	// The Slate slot's layout from the UMG slot's.
	inline void ApplyLayout(SBoxPanel::FSlot& Slot, const FMargin& Padding, const FSlateChildSize& Size, EHorizontalAlignment HAlign, EVerticalAlignment VAlign)
	{
		Slot.SetPadding(Padding);
		if (Size.SizeRule == ESlateSizeRule::Fill)
		{
			Slot.SetSizeToStretch(Size.Value);
		}
		else
		{
			Slot.SetAutoSize();
		}
		Slot.SetHorizontalAlignment(HAlign);
		Slot.SetVerticalAlignment(VAlign);
	}

	// A new Slate slot at the end of the box holding the content's Slate widget.
	template <typename BoxType>
	SBoxPanel::FSlot* AddSlot(BoxType& Box, UWidget* Content)
	{
		SBoxPanel::FSlot* Slot = nullptr;
		Box.AddSlot().Expose(Slot)[Content ? Content->TakeWidget() : SNullWidget::NullWidget];
		return Slot;
	}

	// The box's Slate widget with a slot for each UMG slot.
	template <typename BoxType, typename SlotType>
	TSharedRef<SWidget> Rebuild(TSharedPtr<BoxType>& MyBox, const TArray<TObjectPtr<UPanelSlot>>& Slots)
	{
		MyBox = SNew(BoxType);
		for (UPanelSlot* Slot : Slots)
		{
			if (SlotType* BoxSlot = Cast<SlotType>(Slot))
			{
				BoxSlot->BuildSlot(MyBox.ToSharedRef());
			}
		}
		return MyBox.ToSharedRef();
	}

	// Takes the slot's content out of the Slate box.
	template <typename BoxType>
	void RemoveSlot(const TSharedPtr<BoxType>& MyBox, const UPanelSlot* Slot)
	{
		const TSharedPtr<SWidget> Widget = MyBox.IsValid() && Slot->Content ? Slot->Content->GetCachedWidget() : nullptr;
		if (Widget.IsValid())
		{
			MyBox->RemoveSlot(Widget.ToSharedRef());
		}
	}
}
