// The bases of UMG setting-row widgets: the row's setting, what it shows and what it may change.
#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TavroSettingsValueTypes.h"
#include "Types/SlateEnums.h"
#include "TavroSettingWidget.generated.h"

class UButton;
class UCheckBox;
class UComboBoxString;
class USlider;
class UTextBlock;

// A widget Blueprint derived from this class draws one setting row.
UCLASS(Abstract)
class TAVROSETTINGS_API UTavroSettingWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString SettingId;

	// Draw with the framework's style instead of the widget's own look.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	bool bUseStyle = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	bool bCollapseWhenHidden = true;

	// The row's texts: the widgets of these names in the Blueprint's tree, each optional.
	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UTextBlock> LabelText;

	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UTextBlock> ValueText;

	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UTextBlock> DescriptionText;

	// Why the setting cannot be changed, when it cannot.
	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UTextBlock> ReasonText;

	// The last state read of the setting.
	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	FTavroSettingInfo GetInfo() const;

	UFUNCTION(BlueprintImplementableEvent, Category = "Tavro Settings")
	void OnRefresh(const FTavroSettingInfo& Info);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void Refresh();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void ResetToDefault();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	bool SetValue(const FTavroSettingsValue& Value);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void Step(int32 Direction);

protected:
	FTavroSettingInfo Info;
};

UCLASS(Abstract)
class TAVROSETTINGS_API UTavroToggleSettingWidget : public UTavroSettingWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UCheckBox> CheckBox;

private:
	UFUNCTION()
	void HandleCheckStateChanged(bool bIsChecked);
};

UCLASS(Abstract)
class TAVROSETTINGS_API UTavroSliderSettingWidget : public UTavroSettingWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<USlider> Slider;

private:
	UFUNCTION()
	void HandleSliderValueChanged(float NewValue);
};

UCLASS(Abstract)
class TAVROSETTINGS_API UTavroChoiceSettingWidget : public UTavroSettingWidget
{
	GENERATED_BODY()

public:
	// Step to the previous and the next option.
	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UButton> PrevButton;

	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UButton> NextButton;

	// Lists the options to pick from.
	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UComboBoxString> ComboBox;

private:
	UFUNCTION()
	void HandleComboSelectionChanged(FString SelectedItem, ESelectInfo::Type SelectionType);

	UFUNCTION()
	void HandleNextClicked();

	UFUNCTION()
	void HandlePrevClicked();
};

UCLASS(Abstract)
class TAVROSETTINGS_API UTavroActionSettingWidget : public UTavroSettingWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UButton> Button;

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void RunAction();

private:
	UFUNCTION()
	void HandleButtonClicked();
};
