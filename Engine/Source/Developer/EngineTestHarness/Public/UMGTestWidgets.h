// The stand-in's own test harness; no engine header.
#pragma once

// A user widget for tests of UMG, shaped like a setting row: optional controls bound by name
// (LabelText, CheckBox, Slider, ComboBox, Button), whose events it binds once by function name in
// NativeConstruct to handlers that write them to Log ("CheckBox true", "Slider 0.25",
// "ComboBox High OnMouseClick", "Button"); it counts its hooks and the keys and focus it gets.

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "UMGTestWidgets.generated.h"

class UButton;
class UCheckBox;
class UComboBoxString;
class USlider;
class UTextBlock;

UCLASS(Abstract)
class UMGTESTHARNESS_API UTestRowWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintReadOnly, Category = "Controls", meta = (BindWidgetOptional))
	TObjectPtr<UTextBlock> LabelText;

	UPROPERTY(BlueprintReadOnly, Category = "Controls", meta = (BindWidgetOptional))
	TObjectPtr<UCheckBox> CheckBox;

	UPROPERTY(BlueprintReadOnly, Category = "Controls", meta = (BindWidgetOptional))
	TObjectPtr<USlider> Slider;

	UPROPERTY(BlueprintReadOnly, Category = "Controls", meta = (BindWidgetOptional))
	TObjectPtr<UComboBoxString> ComboBox;

	UPROPERTY(BlueprintReadOnly, Category = "Controls", meta = (BindWidgetOptional))
	TObjectPtr<UButton> Button;

	TArray<FString> Log;
	int32 NumInitialized = 0;
	int32 NumPreConstructs = 0;
	int32 NumConstructs = 0;
	int32 NumDestructs = 0;
	int32 NumAddedToFocusPath = 0;
	// The keys NativeOnKeyDown saw ("Left", "Left repeat").
	TArray<FString> Keys;

protected:
	void NativeOnInitialized() override;
	void NativePreConstruct() override;
	void NativeConstruct() override;
	void NativeDestruct() override;
	void NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent) override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

private:
	UFUNCTION()
	void HandleCheckStateChanged(bool bIsChecked);

	UFUNCTION()
	void HandleSliderValueChanged(float NewValue);

	UFUNCTION()
	void HandleComboSelectionChanged(FString SelectedItem, ESelectInfo::Type SelectionType);

	UFUNCTION()
	void HandleButtonClicked();
};
