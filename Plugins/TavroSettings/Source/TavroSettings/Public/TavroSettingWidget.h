// The bases of UMG setting-row widgets: the row's setting, what it shows and what it may change.
#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TavroSettingsValueTypes.h"
#include "Types/SlateEnums.h"
#include "TavroSettingWidget.generated.h"

class FZQWidgetSubscription;
struct FZQRowOwnerLink;
class UButton;
class UCheckBox;
class UComboBoxString;
class ULocalPlayer;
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

	// Shows a description of the setting in the controls; subclasses fill their own controls first.
	virtual void ApplyInfo(const FTavroSettingInfo& InInfo);
	// True when the row already shows that description: it applied an equal one last and its
	// controls still hold what that applied, so applying it again would change nothing.
	virtual bool IsShowing(const FTavroSettingInfo& InInfo) const;
	// The control that takes keyboard and gamepad focus for the row; null when there is none.
	virtual UWidget* GetFocusTarget() const;
	// What the accept key or a press of the row does.
	virtual void Activate();

	// The list that built this row; a row of a list follows the runtime through the list.
	void SetOwnerLink(const TSharedPtr<FZQRowOwnerLink>& InLink);
	bool HasOwnerList() const;
	// Styles the text controls with the current skin when bUseStyle is set.
	void ApplyStyle();
	const FTavroSettingInfo& GetAppliedInfo() const { return AppliedInfo; }

protected:
	void NativePreConstruct() override;
	void NativeConstruct() override;
	void NativeDestruct() override;
	void NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent) override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

	ULocalPlayer* GetWidgetPlayer() const;

	// The description shown last.
	FTavroSettingInfo AppliedInfo;
	// Set while a list owns the row.
	TSharedPtr<FZQRowOwnerLink> OwnerLink;

private:
	bool bHiddenByInfo = false;
	// The visibility to give back once the setting is shown again.
	ESlateVisibility VisibilityToRestore = ESlateVisibility::SelfHitTestInvisible;
	// Only while the widget stands alone.
	TSharedPtr<FZQWidgetSubscription> Subscription;
};

UCLASS(Abstract)
class TAVROSETTINGS_API UTavroToggleSettingWidget : public UTavroSettingWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UCheckBox> CheckBox;

	void ApplyInfo(const FTavroSettingInfo& InInfo) override;
	bool IsShowing(const FTavroSettingInfo& InInfo) const override;
	UWidget* GetFocusTarget() const override;

protected:
	void NativeConstruct() override;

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

	void ApplyInfo(const FTavroSettingInfo& InInfo) override;
	bool IsShowing(const FTavroSettingInfo& InInfo) const override;
	UWidget* GetFocusTarget() const override;

protected:
	void NativeConstruct() override;

private:
	UFUNCTION()
	void HandleSliderValueChanged(float NewValue);

	// The slider's own change events are not the player's while the widget sets it.
	bool bSyncing = false;
	// Where the slider stood once the last description was applied.
	float AppliedSliderValue = 0.0f;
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

	void ApplyInfo(const FTavroSettingInfo& InInfo) override;
	bool IsShowing(const FTavroSettingInfo& InInfo) const override;
	UWidget* GetFocusTarget() const override;

protected:
	void NativeConstruct() override;

private:
	UFUNCTION()
	void HandleComboSelectionChanged(FString SelectedItem, ESelectInfo::Type SelectionType);

	UFUNCTION()
	void HandleNextClicked();

	UFUNCTION()
	void HandlePrevClicked();

	// The option id of each combo box entry, in order.
	TArray<FString> OptionIds;
	// The combo box entry selected once the last description was applied.
	int32 AppliedComboIndex = INDEX_NONE;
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

	void ApplyInfo(const FTavroSettingInfo& InInfo) override;
	UWidget* GetFocusTarget() const override;
	void Activate() override;

protected:
	void NativeConstruct() override;

private:
	UFUNCTION()
	void HandleButtonClicked();
};
