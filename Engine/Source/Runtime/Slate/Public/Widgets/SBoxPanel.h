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

	~SBoxPanel() override;

	FChildren* GetChildren() override { return &Children; }
	int32 NumSlots() const { return Slots.Num(); }
	const FSlot& GetSlot(int32 SlotIndex) const { return *Slots[SlotIndex]; }
	FSlot& GetSlot(int32 SlotIndex) { return *Slots[SlotIndex]; }
	// The index the widget's slot had, or INDEX_NONE.
	int32 RemoveSlot(const TSharedRef<SWidget>& SlotWidget);
	void ClearChildren();

protected:
	explicit SBoxPanel(EOrientation InOrientation);

	// Inserts at Index, or at the end for INDEX_NONE or an index past it.
	void InsertSlotAt(TUniquePtr<FSlot> NewSlot, int32 Index);

	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

	// A slot added at its index when this goes out of scope, after its arguments are set.
	template <typename ArgumentsType>
	class TScopedSlotArguments : public ArgumentsType
	{
	public:
		TScopedSlotArguments(TUniquePtr<FSlot> InSlot, SBoxPanel& InOwner, int32 InIndex) : ArgumentsType(MoveTemp(InSlot)), Owner(&InOwner), Index(InIndex) {}
		TScopedSlotArguments(TScopedSlotArguments&& Other) : ArgumentsType(MoveTemp(Other.Slot)), Owner(Other.Owner), Index(Other.Index) { Other.Owner = nullptr; }
		~TScopedSlotArguments()
		{
			if (Owner && this->Slot.IsValid())
			{
				Owner->InsertSlotAt(MoveTemp(this->Slot), Index);
			}
		}

	private:
		SBoxPanel* Owner;
		int32 Index;
	};

	template <typename ArgumentsType>
	void ConstructSlots(const TArray<ArgumentsType>& InSlots)
	{
		for (const ArgumentsType& Arguments : InSlots)
		{
			// The declaration is finished with its slots, so they move into the box, as in the engine.
			ArgumentsType& Mutable = const_cast<ArgumentsType&>(Arguments);
			if (Mutable.Slot.IsValid())
			{
				InsertSlotAt(MoveTemp(Mutable.Slot), INDEX_NONE);
			}
		}
	}

private:
	class FBoxChildren : public FChildren
	{
	public:
		explicit FBoxChildren(SBoxPanel* InOwner) : FChildren(InOwner) {}
		int32 Num() const override { return static_cast<const SBoxPanel&>(GetOwner()).Slots.Num(); }
		TSharedRef<SWidget> GetChildAt(int32 Index) override { return static_cast<SBoxPanel&>(GetOwner()).Slots[Index]->Widget; }
		TSharedRef<const SWidget> GetChildAt(int32 Index) const override { return static_cast<const SBoxPanel&>(GetOwner()).Slots[Index]->Widget; }
	};

	TArray<TUniquePtr<FSlot>> Slots;
	FBoxChildren Children;
	EOrientation Orientation;
};

// What the two boxes share: their slots' declaration and adding or inserting them.
template <typename SlotArgumentsType>
class TBoxPanel : public SBoxPanel
{
public:
	using FSlot = SBoxPanel::FSlot;
	using FSlotArguments = SlotArgumentsType;
	using FScopedWidgetSlotArguments = TScopedSlotArguments<SlotArgumentsType>;

	static FSlotArguments Slot() { return FSlotArguments(MakeUnique<FSlot>()); }
	FScopedWidgetSlotArguments AddSlot() { return InsertSlot(INDEX_NONE); }
	FScopedWidgetSlotArguments InsertSlot(int32 Index = INDEX_NONE) { return FScopedWidgetSlotArguments(MakeUnique<FSlot>(), *this, Index); }

protected:
	explicit TBoxPanel(EOrientation InOrientation) : SBoxPanel(InOrientation) {}
};

// A declaration's slots: SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Widget].
#define TAVRO_BOX_PANEL_SLOTS_ARGUMENT() \
	TArray<FSlotArguments> _Slots; \
	WidgetArgsType& operator+(FSlotArguments& SlotToAdd) \
	{ \
		_Slots.Add(MoveTemp(SlotToAdd)); \
		return Me(); \
	} \
	WidgetArgsType& operator+(FSlotArguments&& SlotToAdd) \
	{ \
		_Slots.Add(MoveTemp(SlotToAdd)); \
		return Me(); \
	}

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
	TAVRO_BOX_PANEL_SLOTS_ARGUMENT()
	SLATE_END_ARGS()

	SHorizontalBox() : TBoxPanel(Orient_Horizontal) {}
	void Construct(const FArguments& InArgs) { ConstructSlots(InArgs._Slots); }
};

// Children in a column, top to bottom.
class SVerticalBox : public TBoxPanel<FVerticalBoxSlotArguments>
{
public:
	SLATE_BEGIN_ARGS(SVerticalBox) {}
	TAVRO_BOX_PANEL_SLOTS_ARGUMENT()
	SLATE_END_ARGS()

	SVerticalBox() : TBoxPanel(Orient_Vertical) {}
	void Construct(const FArguments& InArgs) { ConstructSlots(InArgs._Slots); }
};
