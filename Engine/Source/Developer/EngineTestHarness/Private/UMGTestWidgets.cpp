// The setting-row-like user widget of the UMG tests.

#include "UMGTestWidgets.h"

#include "Components/Button.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/Slider.h"

void UTestRowWidget::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	++NumInitialized;
}

void UTestRowWidget::NativePreConstruct()
{
	Super::NativePreConstruct();
	++NumPreConstructs;
}

// The controls are optional, so each is checked before its event is bound. All bindings are made
// before the base call, so a change that call makes to a control already reaches Log.
void UTestRowWidget::NativeConstruct()
{
	// Each construction binds again; a binding already there is not added twice.
	if (CheckBox)
	{
		// The binding goes by function name, so the handler has to stay a UFUNCTION.
		CheckBox->OnCheckStateChanged.AddUniqueDynamic(this, &UTestRowWidget::HandleCheckStateChanged);
	}
	if (Slider)
	{
		Slider->OnValueChanged.AddUniqueDynamic(this, &UTestRowWidget::HandleSliderValueChanged);
	}
	if (ComboBox)
	{
		ComboBox->OnSelectionChanged.AddUniqueDynamic(this, &UTestRowWidget::HandleComboSelectionChanged);
	}
	if (Button)
	{
		Button->OnClicked.AddUniqueDynamic(this, &UTestRowWidget::HandleButtonClicked);
	}
	Super::NativeConstruct();
	++NumConstructs;
}

void UTestRowWidget::NativeDestruct()
{
	// Counted before the base call, unlike the other hooks, so code run by that call already sees
	// the new number.
	++NumDestructs;
	Super::NativeDestruct();
}

void UTestRowWidget::NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnAddedToFocusPath(InFocusEvent);
	++NumAddedToFocusPath;
}

FReply UTestRowWidget::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	// The key is noted first and the reply is the base class's own, so recording does not change
	// how the key is handled.
	Keys.Add(InKeyEvent.GetKey().ToString() + (InKeyEvent.IsRepeat() ? TEXT(" repeat") : TEXT("")));
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

void UTestRowWidget::HandleCheckStateChanged(bool bIsChecked)
{
	Log.Add(FString::Printf(TEXT("CheckBox %s"), bIsChecked ? TEXT("true") : TEXT("false")));
}

void UTestRowWidget::HandleSliderValueChanged(float NewValue)
{
	// %g drops trailing zeros: 0.25 gives "Slider 0.25" and 1.0 gives "Slider 1".
	Log.Add(FString::Printf(TEXT("Slider %g"), NewValue));
}

void UTestRowWidget::HandleComboSelectionChanged(FString SelectedItem, ESelectInfo::Type SelectionType)
{
	// The enum value is written by its short name, so picking High with the mouse gives "ComboBox
	// High OnMouseClick".
	Log.Add(FString::Printf(TEXT("ComboBox %s %s"), *SelectedItem, *StaticEnum<ESelectInfo::Type>()->GetNameStringByValue(SelectionType)));
}

void UTestRowWidget::HandleButtonClicked()
{
	Log.Add(TEXT("Button"));
}
