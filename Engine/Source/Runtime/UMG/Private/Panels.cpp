// Panels: slots, the panel base, content widgets, and the vertical and horizontal boxes with their slots.

#include "BoxPanels.h"
#include "Components/ContentWidget.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/PanelSlot.h"
#include "Components/PanelWidget.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"

// Keeps the children of UMG panels as a list of slot objects, each tying one widget to its parent,
// and mirrors that list into Slate boxes. Slots enter the list through AddChild and leave through
// RemoveChildAt, which call the virtual OnSlotAdded and OnSlotRemoved. The vertical and horizontal
// boxes use these hooks to keep a live Slate box in step. Their slots store the layout values
// themselves, so values set before a Slate slot exists are applied once BuildSlot makes one.
// Releasing resources drops the Slate side and leaves the child list as it was.
void UPanelSlot::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	if (bReleaseChildren && Content)
	{
		Content->ReleaseSlateResources(true);
	}
}

int32 UPanelWidget::GetChildrenCount() const
{
	return Slots.Num();
}

// Gives null for an index out of range and also for a slot without a widget, so a caller can't
// tell the two apart.
UWidget* UPanelWidget::GetChildAt(int32 Index) const
{
	return Slots.IsValidIndex(Index) && Slots[Index] ? Slots[Index]->Content.Get() : nullptr;
}

TArray<UWidget*> UPanelWidget::GetAllChildren() const
{
	TArray<UWidget*> Children;
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		// Adds one entry per slot, null where a slot is empty, so positions here match those of
		// GetChildAt.
		Children.Add(GetChildAt(Index));
	}
	return Children;
}

int32 UPanelWidget::GetChildIndex(const UWidget* Content) const
{
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		// An empty slot reads as null from GetChildAt, so without the first test a null Content
		// would match it.
		if (Content && GetChildAt(Index) == Content)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

bool UPanelWidget::HasChild(UWidget* Content) const
{
	return GetChildIndex(Content) != INDEX_NONE;
}

bool UPanelWidget::HasAnyChildren() const
{
	return Slots.Num() > 0;
}

bool UPanelWidget::CanAddMoreChildren() const
{
	return bCanHaveMultipleChildren || Slots.Num() == 0;
}

TArray<UPanelSlot*> UPanelWidget::GetSlots() const
{
	TArray<UPanelSlot*> Result;
	for (UPanelSlot* Slot : Slots)
	{
		Result.Add(Slot);
	}
	return Result;
}

UPanelSlot* UPanelWidget::AddChild(UWidget* Content)
{
	// Refusing before RemoveFromParent leaves Content with its present parent. A full single-child
	// panel refuses even the widget it already holds.
	if (!Content || !CanAddMoreChildren())
	{
		return nullptr;
	}
	// The old slot is given up first, because Content->Slot is overwritten below.
	Content->RemoveFromParent();
	UPanelSlot* NewSlot = NewObject<UPanelSlot>(this, GetSlotClass(), NAME_None, RF_Transactional);
	NewSlot->Content = Content;
	NewSlot->Parent = this;
	Content->Slot = NewSlot;
	Slots.Add(NewSlot);
	// Comes last because the boxes build their Slate slot here from the slot's Content.
	OnSlotAdded(NewSlot);
	return NewSlot;
}

bool UPanelWidget::RemoveChildAt(int32 Index)
{
	if (!Slots.IsValidIndex(Index))
	{
		return false;
	}
	UPanelSlot* Slot = Slots[Index];
	// The hook runs while the slot still has its Content and its Slate slot; the steps below clear
	// both.
	OnSlotRemoved(Slot);
	if (Slot->Content)
	{
		Slot->Content->Slot = nullptr;
	}
	Slots.RemoveAt(Index);
	// With false, the slot drops its own Slate side without passing the release on to the child.
	Slot->ReleaseSlateResources(false);
	Slot->Parent = nullptr;
	Slot->Content = nullptr;
	return true;
}

bool UPanelWidget::RemoveChild(UWidget* Content)
{
	// A null or unknown widget gives INDEX_NONE, which RemoveChildAt rejects, so the result is
	// false.
	return RemoveChildAt(GetChildIndex(Content));
}

void UPanelWidget::ClearChildren()
{
	while (Slots.Num() > 0)
	{
		// Taking the last slot each time means no other slot has to shift down.
		RemoveChildAt(Slots.Num() - 1);
	}
}

void UPanelWidget::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	if (bReleaseChildren)
	{
		for (UPanelSlot* Slot : Slots)
		{
			Slot->ReleaseSlateResources(true);
		}
	}
}

UClass* UPanelWidget::GetSlotClass() const
{
	return UPanelSlot::StaticClass();
}

void UPanelWidget::OnSlotAdded(UPanelSlot*)
{
}

void UPanelWidget::OnSlotRemoved(UPanelSlot*)
{
}

UContentWidget::UContentWidget()
{
	bCanHaveMultipleChildren = false;
}

UPanelSlot* UContentWidget::SetContent(UWidget* Content)
{
	// Emptying first makes room, since AddChild refuses a second child here. Null just clears, and
	// passing the present content gives it a new slot.
	ClearChildren();
	return Content ? AddChild(Content) : nullptr;
}

UWidget* UContentWidget::GetContent() const
{
	return GetChildAt(0);
}

UPanelSlot* UContentWidget::GetContentSlot() const
{
	return Slots.Num() > 0 ? Slots[0].Get() : nullptr;
}

void UVerticalBoxSlot::SetPadding(FMargin InPadding)
{
	Padding = InPadding;
	SynchronizeProperties();
}

void UVerticalBoxSlot::SetSize(FSlateChildSize InSize)
{
	Size = InSize;
	SynchronizeProperties();
}

void UVerticalBoxSlot::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
	HorizontalAlignment = InHorizontalAlignment;
	SynchronizeProperties();
}

void UVerticalBoxSlot::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
	VerticalAlignment = InVerticalAlignment;
	SynchronizeProperties();
}

void UVerticalBoxSlot::SynchronizeProperties()
{
	// Without a Slate slot the setters only store their values; BuildSlot calls this again to
	// apply them.
	if (Slot)
	{
		UMGBoxPanels::ApplyLayout(*Slot, Padding, Size, HorizontalAlignment, VerticalAlignment);
	}
}

void UVerticalBoxSlot::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	// Forgets the Slate slot, so that a later setter can't write to one that went away with its
	// box.
	Slot = nullptr;
}

void UVerticalBoxSlot::BuildSlot(TSharedRef<SVerticalBox> InVerticalBox)
{
	Slot = UMGBoxPanels::AddSlot(*InVerticalBox, Content);
	SynchronizeProperties();
}

UVerticalBoxSlot* UVerticalBox::AddChildToVerticalBox(UWidget* Content)
{
	// GetSlotClass makes AddChild create this slot type, so the cast gives null only when the add
	// was refused.
	return Cast<UVerticalBoxSlot>(AddChild(Content));
}

void UVerticalBox::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyVerticalBox.Reset();
}

TSharedRef<SWidget> UVerticalBox::RebuildWidget()
{
	return UMGBoxPanels::Rebuild<SVerticalBox, UVerticalBoxSlot>(MyVerticalBox, Slots);
}

// Must agree with the CastChecked in OnSlotAdded and with the slot type passed to Rebuild.
UClass* UVerticalBox::GetSlotClass() const
{
	return UVerticalBoxSlot::StaticClass();
}

void UVerticalBox::OnSlotAdded(UPanelSlot* InSlot)
{
	// Before the Slate box exists the slot just waits in Slots, which RebuildWidget hands on.
	if (MyVerticalBox.IsValid())
	{
		CastChecked<UVerticalBoxSlot>(InSlot)->BuildSlot(MyVerticalBox.ToSharedRef());
	}
}

void UVerticalBox::OnSlotRemoved(UPanelSlot* InSlot)
{
	UMGBoxPanels::RemoveSlot(MyVerticalBox, InSlot);
}

void UHorizontalBoxSlot::SetPadding(FMargin InPadding)
{
	Padding = InPadding;
	SynchronizeProperties();
}

void UHorizontalBoxSlot::SetSize(FSlateChildSize InSize)
{
	Size = InSize;
	SynchronizeProperties();
}

void UHorizontalBoxSlot::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
	HorizontalAlignment = InHorizontalAlignment;
	SynchronizeProperties();
}

void UHorizontalBoxSlot::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
	VerticalAlignment = InVerticalAlignment;
	SynchronizeProperties();
}

void UHorizontalBoxSlot::SynchronizeProperties()
{
	// As in the vertical slot, values set early stay stored until BuildSlot applies them.
	if (Slot)
	{
		UMGBoxPanels::ApplyLayout(*Slot, Padding, Size, HorizontalAlignment, VerticalAlignment);
	}
}

void UHorizontalBoxSlot::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	Slot = nullptr;
}

void UHorizontalBoxSlot::BuildSlot(TSharedRef<SHorizontalBox> InHorizontalBox)
{
	Slot = UMGBoxPanels::AddSlot(*InHorizontalBox, Content);
	// The new Slate slot knows nothing of the stored layout until this call.
	SynchronizeProperties();
}

UHorizontalBoxSlot* UHorizontalBox::AddChildToHorizontalBox(UWidget* Content)
{
	return Cast<UHorizontalBoxSlot>(AddChild(Content));
}

void UHorizontalBox::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	// From here on OnSlotAdded skips its Slate work, until MyHorizontalBox is set again.
	MyHorizontalBox.Reset();
}

TSharedRef<SWidget> UHorizontalBox::RebuildWidget()
{
	return UMGBoxPanels::Rebuild<SHorizontalBox, UHorizontalBoxSlot>(MyHorizontalBox, Slots);
}

// Decides which slot type AddChild creates; the casts in this class rely on it.
UClass* UHorizontalBox::GetSlotClass() const
{
	return UHorizontalBoxSlot::StaticClass();
}

void UHorizontalBox::OnSlotAdded(UPanelSlot* InSlot)
{
	if (MyHorizontalBox.IsValid())
	{
		CastChecked<UHorizontalBoxSlot>(InSlot)->BuildSlot(MyHorizontalBox.ToSharedRef());
	}
}

void UHorizontalBox::OnSlotRemoved(UPanelSlot* InSlot)
{
	UMGBoxPanels::RemoveSlot(MyHorizontalBox, InSlot);
}
