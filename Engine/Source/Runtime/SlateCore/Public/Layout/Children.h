// Mirrors the engine's Layout/Children.h: the child containers widgets keep their children in.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Templates/UniquePtr.h"
#include "Types/SlateEnums.h"
#include "Widgets/SWidget.h"

// What every child container offers: its count and its children by index.
class FChildren
{
public:
	explicit FChildren(SWidget* InOwner) : Owner(InOwner) {}
	virtual ~FChildren() = default;
	FChildren(const FChildren&) = delete;
	FChildren& operator=(const FChildren&) = delete;

	virtual int32 Num() const = 0;
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) = 0;
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const = 0;

	SWidget& GetOwner() const
	{
		check(Owner);
		return *Owner;
	}

protected:
	SWidget* Owner;
};

// The children of a widget that has none.
class FNoChildren : public FChildren
{
public:
	static FNoChildren NoChildrenInstance;

	explicit FNoChildren(SWidget* InOwner) : FChildren(InOwner) {}

	int32 Num() const override { return 0; }
	TSharedRef<SWidget> GetChildAt(int32 Index) override;
	TSharedRef<const SWidget> GetChildAt(int32 Index) const override;
};

// A compound widget's one child with its alignment and padding. The child's parent is the owner
// while it is attached.
class FCompoundWidgetOneChildSlot : public FChildren
{
public:
	explicit FCompoundWidgetOneChildSlot(SWidget* InOwner);
	~FCompoundWidgetOneChildSlot() override;

	int32 Num() const override { return 1; }
	TSharedRef<SWidget> GetChildAt(int32 Index) override;
	TSharedRef<const SWidget> GetChildAt(int32 Index) const override;

	FCompoundWidgetOneChildSlot& operator[](const TSharedRef<SWidget>& InChildWidget)
	{
		AttachWidget(InChildWidget);
		return *this;
	}
	FCompoundWidgetOneChildSlot& HAlign(EHorizontalAlignment InHAlignment)
	{
		HAlignment = InHAlignment;
		return *this;
	}
	FCompoundWidgetOneChildSlot& VAlign(EVerticalAlignment InVAlignment)
	{
		VAlignment = InVAlignment;
		return *this;
	}
	FCompoundWidgetOneChildSlot& Padding(const FMargin& InPadding)
	{
		SlotPadding = InPadding;
		return *this;
	}

	void AttachWidget(const TSharedRef<SWidget>& InWidget);
	// Leaves the null widget in the slot; returns the widget that was there.
	TSharedRef<SWidget> DetachWidget();
	const TSharedRef<SWidget>& GetWidget() const { return Widget; }
	EHorizontalAlignment GetHorizontalAlignment() const { return HAlignment; }
	EVerticalAlignment GetVerticalAlignment() const { return VAlignment; }
	const FMargin& GetPadding() const { return SlotPadding; }

private:
	TSharedRef<SWidget> Widget;
	FMargin SlotPadding;
	EHorizontalAlignment HAlignment = HAlign_Fill;
	EVerticalAlignment VAlignment = VAlign_Fill;
};

// The slots of a panel in order, each holding one child; a child's parent is the panel while its
// slot is here. The panel's own rules (z order, an index, invalidation) decide where a slot goes.
template <typename SlotType>
class TPanelChildren : public FChildren
{
public:
	explicit TPanelChildren(SWidget* InOwner) : FChildren(InOwner) {}
	~TPanelChildren() override { Empty(); }

	int32 Num() const override { return Slots.Num(); }
	TSharedRef<SWidget> GetChildAt(int32 Index) override { return Slots[Index]->GetWidget(); }
	TSharedRef<const SWidget> GetChildAt(int32 Index) const override { return Slots[Index]->GetWidget(); }
	bool IsValidIndex(int32 Index) const { return Slots.IsValidIndex(Index); }
	SlotType& operator[](int32 Index) { return *Slots[Index]; }
	const SlotType& operator[](int32 Index) const { return *Slots[Index]; }
	// The slots in order: for (const TUniquePtr<FSlot>& Slot : Children).
	auto begin() const { return Slots.begin(); }
	auto end() const { return Slots.end(); }

	// Inserts at Index, or at the end for INDEX_NONE or an index past it.
	void InsertSlot(TUniquePtr<SlotType> NewSlot, int32 Index)
	{
		NewSlot->GetWidget()->AssignParentWidget(GetOwner().AsShared());
		if (Index == INDEX_NONE || Index >= Slots.Num())
		{
			Slots.Add(MoveTemp(NewSlot));
		}
		else
		{
			Slots.Insert(MoveTemp(NewSlot), FMath::Max(Index, 0));
		}
	}
	void RemoveAt(int32 Index)
	{
		Slots[Index]->GetWidget()->ConditionallyDetatchParentWidget(&GetOwner());
		Slots.RemoveAt(Index);
	}
	// The index the widget's slot had, or INDEX_NONE.
	int32 Remove(const TSharedRef<SWidget>& SlotWidget)
	{
		for (int32 Index = 0; Index < Slots.Num(); ++Index)
		{
			if (Slots[Index]->GetWidget() == SlotWidget)
			{
				RemoveAt(Index);
				return Index;
			}
		}
		return INDEX_NONE;
	}
	void Empty()
	{
		while (Slots.Num() > 0)
		{
			RemoveAt(Slots.Num() - 1);
		}
	}

private:
	TArray<TUniquePtr<SlotType>> Slots;
};

// A slot given to its panel's AttachSlot when this goes out of scope, after its arguments are set:
// Panel->AddSlot().HAlign(HAlign_Center)[Widget]. Index is the panel's to read (INDEX_NONE: its default).
template <typename OwnerType, typename ArgumentsType>
class TScopedWidgetSlotArguments : public ArgumentsType
{
public:
	using FSlotPointer = decltype(ArgumentsType::Slot);

	TScopedWidgetSlotArguments(FSlotPointer InSlot, OwnerType& InOwner, int32 InIndex = INDEX_NONE) : ArgumentsType(MoveTemp(InSlot)), Owner(&InOwner), Index(InIndex) {}
	TScopedWidgetSlotArguments(TScopedWidgetSlotArguments&& Other) : ArgumentsType(MoveTemp(Other.Slot)), Owner(Other.Owner), Index(Other.Index) { Other.Owner = nullptr; }
	~TScopedWidgetSlotArguments()
	{
		if (Owner && this->Slot.IsValid())
		{
			Owner->AttachSlot(MoveTemp(this->Slot), Index);
		}
	}

private:
	OwnerType* Owner;
	int32 Index;
};

// Gives a finished declaration's slots to their panel's AttachSlot, in order.
template <typename OwnerType, typename ArgumentsType>
void AttachDeclaredSlots(OwnerType& Owner, const TArray<ArgumentsType>& InSlots)
{
	for (const ArgumentsType& Arguments : InSlots)
	{
		// The declaration is finished with its slots, so they move into the panel, as in the engine.
		ArgumentsType& Mutable = const_cast<ArgumentsType&>(Arguments);
		if (Mutable.Slot.IsValid())
		{
			Owner.AttachSlot(MoveTemp(Mutable.Slot), INDEX_NONE);
		}
	}
}

// A panel's friends that hand it slots through its private AttachSlot.
#define TAVRO_PANEL_SLOT_FRIENDS() \
	template <typename, typename> \
	friend class TScopedWidgetSlotArguments; \
	template <typename OwnerType, typename ArgumentsType> \
	friend void AttachDeclaredSlots(OwnerType& Owner, const TArray<ArgumentsType>& InSlots);
