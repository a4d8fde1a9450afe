// Mirrors the engine's Layout/Children.h: the child containers widgets keep their children in.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"

class SWidget;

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
