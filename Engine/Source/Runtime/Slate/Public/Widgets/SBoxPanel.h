// Mirrors the engine's Widgets/SBoxPanel.h: SBoxPanel, SHorizontalBox and SVerticalBox, children in a row or a column.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Layout/Margin.h"
#include "Templates/UniquePtr.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SPanel.h"

// Children one after another along an axis. An auto slot takes its child's desired length, a fill
// slot a share of what the auto slots and every padding leave, by its fill coefficient; a slot's
// maximum (when above 0) caps either. Across the axis each child is placed by its alignment.
// Collapsed children take no space.
class SBoxPanel : public SPanel
{
public:
	enum ESizeRule : uint8
	{
		SizeRule_Auto,
		SizeRule_Stretch,
	};

	// One child with its sizing rule, padding and alignment.
	class FSlot
	{
	public:
		FSlot() : Widget(SNullWidget::NullWidget) {}

		const TSharedRef<SWidget>& GetWidget() const { return Widget; }
		ESizeRule GetSizeRule() const { return SizeRule; }
		float GetSizeValue() const { return SizeValue; }
		float GetMaxSize() const { return MaxSize; }
		FMargin GetPadding() const { return SlotPadding.Get(FMargin()); }
		EHorizontalAlignment GetHorizontalAlignment() const { return HAlignment; }
		EVerticalAlignment GetVerticalAlignment() const { return VAlignment; }
		void SetAutoSize() { SizeRule = SizeRule_Auto; }
		void SetSizeToStretch(float StretchCoefficient)
		{
			SizeRule = SizeRule_Stretch;
			SizeValue = StretchCoefficient;
		}
		void SetMaxSize(float InMaxSize) { MaxSize = InMaxSize; }
		void SetPadding(TAttribute<FMargin> InPadding) { SlotPadding = MoveTemp(InPadding); }
		void SetHorizontalAlignment(EHorizontalAlignment InHAlignment) { HAlignment = InHAlignment; }
		void SetVerticalAlignment(EVerticalAlignment InVAlignment) { VAlignment = InVAlignment; }

	private:
		friend class SBoxPanel;

		TSharedRef<SWidget> Widget;
		TAttribute<FMargin> SlotPadding;
		ESizeRule SizeRule = SizeRule_Stretch;
		float SizeValue = 1.0f;
		float MaxSize = 0.0f;
		EHorizontalAlignment HAlignment = HAlign_Fill;
		EVerticalAlignment VAlignment = VAlign_Fill;
	};

	// How a slot is declared; the two boxes add their own sizing calls.
	template <typename ArgumentsType>
	struct TSlotArguments
	{
		explicit TSlotArguments(TUniquePtr<FSlot> InSlot) : Slot(MoveTemp(InSlot)) {}

		ArgumentsType& operator[](const TSharedRef<SWidget>& InChildWidget)
		{
			Slot->Widget = InChildWidget;
			return Me();
		}
		ArgumentsType& HAlign(EHorizontalAlignment InHAlignment)
		{
			Slot->HAlignment = InHAlignment;
			return Me();
		}
		ArgumentsType& VAlign(EVerticalAlignment InVAlignment)
		{
			Slot->VAlignment = InVAlignment;
			return Me();
		}
		ArgumentsType& Padding(const TAttribute<FMargin>& InPadding)
		{
			Slot->SlotPadding = InPadding;
			return Me();
		}
		ArgumentsType& Padding(float Uniform) { return Padding(TAttribute<FMargin>(FMargin(Uniform))); }
		ArgumentsType& Padding(float Horizontal, float Vertical) { return Padding(TAttribute<FMargin>(FMargin(Horizontal, Vertical))); }
		ArgumentsType& Padding(float Left, float Top, float Right, float Bottom) { return Padding(TAttribute<FMargin>(FMargin(Left, Top, Right, Bottom))); }
		ArgumentsType& Expose(FSlot*& OutVarToInit)
		{
			OutVarToInit = Slot.Get();
			return Me();
		}

		TUniquePtr<FSlot> Slot;

	protected:
		ArgumentsType& Me() { return static_cast<ArgumentsType&>(*this); }
	};

	FChildren* GetChildren() override { return &Children; }
	int32 NumSlots() const { return Children.Num(); }
	const FSlot& GetSlot(int32 SlotIndex) const { return Children[SlotIndex]; }
	FSlot& GetSlot(int32 SlotIndex) { return Children[SlotIndex]; }
	// The index the widget's slot had, or INDEX_NONE.
	int32 RemoveSlot(const TSharedRef<SWidget>& SlotWidget);
	void ClearChildren();

protected:
	explicit SBoxPanel(EOrientation InOrientation);

	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	TAVRO_PANEL_SLOT_FRIENDS()
	// Inserts at Index, or at the end for INDEX_NONE or an index past it.
	void AttachSlot(TUniquePtr<FSlot> NewSlot, int32 Index);

	TPanelChildren<FSlot> Children;
	EOrientation Orientation;
};

// What the two boxes share: their slots' declaration and adding or inserting them.
template <typename SlotArgumentsType>
class TBoxPanel : public SBoxPanel
{
public:
	using FSlot = SBoxPanel::FSlot;
	using FSlotArguments = SlotArgumentsType;
	using FScopedWidgetSlotArguments = TScopedWidgetSlotArguments<SBoxPanel, SlotArgumentsType>;

	static FSlotArguments Slot() { return FSlotArguments(MakeUnique<FSlot>()); }
	FScopedWidgetSlotArguments AddSlot() { return InsertSlot(INDEX_NONE); }
	FScopedWidgetSlotArguments InsertSlot(int32 Index = INDEX_NONE) { return FScopedWidgetSlotArguments(MakeUnique<FSlot>(), *this, Index); }

protected:
	explicit TBoxPanel(EOrientation InOrientation) : SBoxPanel(InOrientation) {}
};

// How a slot of a row is declared.
struct FHorizontalBoxSlotArguments : public SBoxPanel::TSlotArguments<FHorizontalBoxSlotArguments>
{
	explicit FHorizontalBoxSlotArguments(TUniquePtr<SBoxPanel::FSlot> InSlot) : TSlotArguments(MoveTemp(InSlot)) {}

	FHorizontalBoxSlotArguments& AutoWidth()
	{
		Slot->SetAutoSize();
		return *this;
	}
	FHorizontalBoxSlotArguments& FillWidth(float StretchCoefficient)
	{
		Slot->SetSizeToStretch(StretchCoefficient);
		return *this;
	}
	FHorizontalBoxSlotArguments& MaxWidth(float InMaxWidth)
	{
		Slot->SetMaxSize(InMaxWidth);
		return *this;
	}
};

// How a slot of a column is declared.
struct FVerticalBoxSlotArguments : public SBoxPanel::TSlotArguments<FVerticalBoxSlotArguments>
{
	explicit FVerticalBoxSlotArguments(TUniquePtr<SBoxPanel::FSlot> InSlot) : TSlotArguments(MoveTemp(InSlot)) {}

	FVerticalBoxSlotArguments& AutoHeight()
	{
		Slot->SetAutoSize();
		return *this;
	}
	FVerticalBoxSlotArguments& FillHeight(float StretchCoefficient)
	{
		Slot->SetSizeToStretch(StretchCoefficient);
		return *this;
	}
	FVerticalBoxSlotArguments& MaxHeight(float InMaxHeight)
	{
		Slot->SetMaxSize(InMaxHeight);
		return *this;
	}
};

// Children in a row, left to right.
class SHorizontalBox : public TBoxPanel<FHorizontalBoxSlotArguments>
{
public:
	SLATE_BEGIN_ARGS(SHorizontalBox) {}
	TAVRO_SLOTS_ARGUMENT(FSlotArguments)
	SLATE_END_ARGS()

	SHorizontalBox() : TBoxPanel(Orient_Horizontal) {}
	void Construct(const FArguments& InArgs) { AttachDeclaredSlots<SBoxPanel>(*this, InArgs._Slots); }
};

// Children in a column, top to bottom.
class SVerticalBox : public TBoxPanel<FVerticalBoxSlotArguments>
{
public:
	SLATE_BEGIN_ARGS(SVerticalBox) {}
	TAVRO_SLOTS_ARGUMENT(FSlotArguments)
	SLATE_END_ARGS()

	SVerticalBox() : TBoxPanel(Orient_Vertical) {}
	void Construct(const FArguments& InArgs) { AttachDeclaredSlots<SBoxPanel>(*this, InArgs._Slots); }
};
