// The bases of UMG setting-row widgets: the row's setting, what it shows and what it may change.
#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TavroSettingsTypes.h"
#include "TavroSettingWidget.generated.h"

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

private:
	UFUNCTION()
	void HandleCheckStateChanged(bool bIsChecked);
};

UCLASS(Abstract)
class TAVROSETTINGS_API UTavroSliderSettingWidget : public UTavroSettingWidget
{
	GENERATED_BODY()

private:
	UFUNCTION()
	void HandleSliderValueChanged(float NewValue);
};

UCLASS(Abstract)
class TAVROSETTINGS_API UTavroChoiceSettingWidget : public UTavroSettingWidget
{
	GENERATED_BODY()

private:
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
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void RunAction();

private:
	UFUNCTION()
	void HandleButtonClicked();
};
