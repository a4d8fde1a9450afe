// The UMG controls: text block, image, button, check box, slider and string combo box, each over its Slate widget.

#include "Components/Button.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/Image.h"
#include "Components/PanelSlot.h"
#include "Components/Slider.h"
#include "Components/TextBlock.h"
#include "StandInControls.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	// A Slate callback that reaches the UMG widget only while it lives.
	template <typename WidgetType, typename... ArgTypes>
	TFunction<void(ArgTypes...)> WeakCallback(WidgetType* Widget, void (WidgetType::*Handler)(ArgTypes...))
	{
		// The callback holds the widget weakly because the Slate side can keep it after the UMG
		// object is gone; a strong or raw capture would extend that lifetime or dangle.
		return [WeakWidget = TWeakObjectPtr<WidgetType>(Widget), Handler](ArgTypes... Args) {
			// Get answers null once the object is destroyed, so a late event is dropped silently.
			if (WidgetType* Live = WeakWidget.Get())
			{
				(Live->*Handler)(Args...);
			}
		};
	}
}

// --- UTextBlock ---

UTextBlock::UTextBlock() : Font(FCoreStyle::GetDefaultFontStyle("Regular", 24.0f))
{
}

FText UTextBlock::GetText() const
{
	return Text;
}

void UTextBlock::SetText(FText InText)
{
	// The UMG object keeps the lasting value and the Slate widget only receives it, so a text set
	// while no Slate widget exists is held until SynchronizeProperties pushes it.
	Text = InText;
	if (MyTextBlock.IsValid())
	{
		MyTextBlock->SetText(Text);
	}
}

void UTextBlock::SetFont(FSlateFontInfo InFontInfo)
{
	Font = InFontInfo;
	if (MyTextBlock.IsValid())
	{
		MyTextBlock->SetFont(Font);
	}
}

void UTextBlock::SetColorAndOpacity(FSlateColor InColorAndOpacity)
{
	ColorAndOpacity = InColorAndOpacity;
	if (MyTextBlock.IsValid())
	{
		MyTextBlock->SetColorAndOpacity(ColorAndOpacity);
	}
}

void UTextBlock::SetTextTransformPolicy(ETextTransformPolicy InTransformPolicy)
{
	TextTransformPolicy = InTransformPolicy;
	if (MyTextBlock.IsValid())
	{
		MyTextBlock->SetTransformPolicy(TextTransformPolicy);
	}
}

// Pushes every stored property at once, which is how a freshly built Slate widget catches up with
// setters called before it existed.
void UTextBlock::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyTextBlock.IsValid())
	{
		MyTextBlock->SetText(Text);
		MyTextBlock->SetFont(Font);
		MyTextBlock->SetColorAndOpacity(ColorAndOpacity);
		MyTextBlock->SetTransformPolicy(TextTransformPolicy);
	}
}

void UTextBlock::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	// With the pointer empty, the setters go back to storing values only, until RebuildWidget
	// makes another Slate widget.
	MyTextBlock.Reset();
}

// Builds a bare text block; its text, font, color and transform policy come from
// SynchronizeProperties, so a new property needs a line there as well as in its setter.
TSharedRef<SWidget> UTextBlock::RebuildWidget()
{
	MyTextBlock = SNew(STextBlock);
	return MyTextBlock.ToSharedRef();
}

// --- UImage ---

void UImage::SetBrush(const FSlateBrush& InBrush)
{
	Brush = InBrush;
	if (MyImage.IsValid())
	{
		// Passes the address of the member, not of InBrush, which may be a temporary that ends
		// with the call.
		MyImage->SetImage(&Brush);
	}
}

void UImage::SetColorAndOpacity(FLinearColor InColorAndOpacity)
{
	ColorAndOpacity = InColorAndOpacity;
	if (MyImage.IsValid())
	{
		MyImage->SetColorAndOpacity(ColorAndOpacity);
	}
}

void UImage::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyImage.IsValid())
	{
		MyImage->SetImage(&Brush);
		MyImage->SetColorAndOpacity(ColorAndOpacity);
	}
}

void UImage::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyImage.Reset();
}

TSharedRef<SWidget> UImage::RebuildWidget()
{
	MyImage = SNew(SImage);
	return MyImage.ToSharedRef();
}

// --- UButton ---

bool UButton::IsPressed() const
{
	return MyButton.IsValid() && MyButton->IsPressed();
}

void UButton::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyButton.Reset();
}

TSharedRef<SWidget> UButton::RebuildWidget()
{
	MyButton = SNew(SStandInButton);
	// A lambda stands in for WeakCallback because a click goes straight to the delegate, with no
	// member handler between; the weak pointer gives the same protection.
	MyButton->SetOnClicked([WeakButton = TWeakObjectPtr<UButton>(this)]() {
		if (UButton* Button = WeakButton.Get())
		{
			Button->OnClicked.Broadcast();
		}
	});
	// Content added before the Slate button existed was skipped by OnSlotAdded, so it is attached
	// here. MyButton must already be assigned, or the call would do nothing again.
	if (UPanelSlot* ContentSlot = GetContentSlot())
	{
		OnSlotAdded(ContentSlot);
	}
	return MyButton.ToSharedRef();
}

void UButton::OnSlotAdded(UPanelSlot* InSlot)
{
	if (MyButton.IsValid() && InSlot->Content)
	{
		MyButton->SetContent(InSlot->Content->TakeWidget());
	}
}

void UButton::OnSlotRemoved(UPanelSlot*)
{
	if (MyButton.IsValid())
	{
		// The shared null widget takes the content's place, so the button's content is replaced
		// rather than left as the removed widget.
		MyButton->SetContent(SNullWidget::NullWidget);
	}
}

// --- UCheckBox ---

bool UCheckBox::IsChecked() const
{
	return bChecked;
}

void UCheckBox::SetIsChecked(bool InIsChecked)
{
	bChecked = InIsChecked;
	if (MyCheckBox.IsValid())
	{
		MyCheckBox->SetIsChecked(bChecked);
	}
}

void UCheckBox::HandleOnCheckStateChanged(bool bNewState)
{
	// Stored before the broadcast, so a listener that calls IsChecked sees the new state.
	bChecked = bNewState;
	OnCheckStateChanged.Broadcast(bNewState);
}

void UCheckBox::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyCheckBox.IsValid())
	{
		MyCheckBox->SetIsChecked(bChecked);
	}
}

void UCheckBox::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyCheckBox.Reset();
}

TSharedRef<SWidget> UCheckBox::RebuildWidget()
{
	MyCheckBox = SNew(SStandInCheckBox);
	MyCheckBox->SetOnCheckStateChanged(WeakCallback(this, &UCheckBox::HandleOnCheckStateChanged));
	return MyCheckBox.ToSharedRef();
}

// --- USlider ---

float USlider::GetValue() const
{
	return Value;
}

void USlider::SetValue(float InValue)
{
	// The inner Max keeps the upper bound from falling below the lower one. With a range of 0 to
	// 10, 12 becomes 10; with a minimum of 5 and a maximum of 2, any input becomes 5.
	Value = FMath::Clamp(InValue, MinValue, FMath::Max(MinValue, MaxValue));
	SynchronizeProperties();
}

float USlider::GetNormalizedValue() const
{
	// A range of 10 to 30 with value 15 gives 5 / 20 = 0.25. An empty or inverted range answers 0
	// and avoids dividing by zero.
	return MaxValue > MinValue ? (Value - MinValue) / (MaxValue - MinValue) : 0.0f;
}

float USlider::GetMinValue() const
{
	return MinValue;
}

void USlider::SetMinValue(float InValue)
{
	MinValue = InValue;
	SynchronizeProperties();
}

float USlider::GetMaxValue() const
{
	return MaxValue;
}

void USlider::SetMaxValue(float InValue)
{
	MaxValue = InValue;
	SynchronizeProperties();
}

float USlider::GetStepSize() const
{
	return StepSize;
}

void USlider::SetStepSize(float InValue)
{
	StepSize = InValue;
}

void USlider::HandleOnValueChanged(float InValue)
{
	Value = InValue;
	OnValueChanged.Broadcast(InValue);
}

void USlider::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MySlider.IsValid())
	{
		// The range goes first, so the value reaches the Slate slider with its own limits already
		// in place.
		MySlider->SetRange(MinValue, MaxValue);
		MySlider->SetValue(Value);
	}
}

void USlider::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MySlider.Reset();
}

TSharedRef<SWidget> USlider::RebuildWidget()
{
	MySlider = SNew(SStandInSlider);
	MySlider->SetOnValueChanged(WeakCallback(this, &USlider::HandleOnValueChanged));
	return MySlider.ToSharedRef();
}

// --- UComboBoxString ---

void UComboBoxString::AddOption(const FString& Option)
{
	Options.Add(Option);
	SynchronizeProperties();
}

bool UComboBoxString::RemoveOption(const FString& Option)
{
	// Only the first match is removed when the same text was added twice.
	const int32 Index = FindOptionIndex(Option);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	Options.RemoveAt(Index);
	// Keeps the selection on the same option after the later ones shift down. With index 3
	// selected, removing 1 gives 2, removing 3 clears the selection and removing 5 leaves 3.
	// INDEX_NONE stays as it is, being below every valid index.
	SelectedIndex = SelectedIndex == Index ? INDEX_NONE : SelectedIndex > Index ? SelectedIndex - 1 : SelectedIndex;
	SynchronizeProperties();
	return true;
}

int32 UComboBoxString::FindOptionIndex(const FString& Option) const
{
	for (int32 Index = 0; Index < Options.Num(); ++Index)
	{
		if (Options[Index] == Option)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

FString UComboBoxString::GetOptionAtIndex(int32 Index) const
{
	// An index out of range gives an empty string; GetSelectedOption relies on this when nothing
	// is selected.
	return Options.IsValidIndex(Index) ? Options[Index] : FString();
}

void UComboBoxString::ClearOptions()
{
	Options.Empty();
	SelectedIndex = INDEX_NONE;
	SynchronizeProperties();
}

void UComboBoxString::SetSelectedOption(FString Option)
{
	const int32 Index = FindOptionIndex(Option);
	// An unknown option leaves the current selection alone instead of clearing it.
	if (Index != INDEX_NONE)
	{
		Select(Index, ESelectInfo::Direct);
	}
}

void UComboBoxString::SetSelectedIndex(const int32 Index)
{
	if (Options.IsValidIndex(Index))
	{
		Select(Index, ESelectInfo::Direct);
	}
}

FString UComboBoxString::GetSelectedOption() const
{
	return GetOptionAtIndex(SelectedIndex);
}

int32 UComboBoxString::GetSelectedIndex() const
{
	return SelectedIndex;
}

int32 UComboBoxString::GetOptionCount() const
{
	return Options.Num();
}

bool UComboBoxString::IsOpen() const
{
	return MyComboBox.IsValid() && MyComboBox->IsOpen();
}

// The common path for selections made in code and those reported by the Slate combo box. It does
// not check the range itself; the public setters do so before calling.
void UComboBoxString::Select(int32 Index, ESelectInfo::Type SelectionType)
{
	// Choosing the current option again broadcasts nothing, and this also ends any callback that
	// repeats the index just stored.
	if (Index == SelectedIndex)
	{
		return;
	}
	SelectedIndex = Index;
	SynchronizeProperties();
	// Comes last, so listeners find the index and the Slate combo box already updated.
	OnSelectionChanged.Broadcast(GetSelectedOption(), SelectionType);
}

void UComboBoxString::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyComboBox.IsValid())
	{
		// Options and index travel together, so the index always refers to the list sent with it.
		MyComboBox->SetOptions(Options, SelectedIndex);
	}
}

void UComboBoxString::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyComboBox.Reset();
}

TSharedRef<SWidget> UComboBoxString::RebuildWidget()
{
	MyComboBox = SNew(SStandInComboBox);
	// Select is the handler itself, so a choice made in the list keeps the selection type Slate
	// reports, while the setters pass Direct.
	MyComboBox->SetOnSelectionChanged(WeakCallback(this, &UComboBoxString::Select));
	return MyComboBox.ToSharedRef();
}
