// The base of a project widget that draws dialogs.
#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"
#include "Templates/Function.h"
#include "TavroDialogWidget.generated.h"

// A widget Blueprint derived from this class replaces the built-in dialog.
UCLASS(Abstract)
class TAVROSETTINGS_API UTavroDialogWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	// Closes the dialog with the button's answer.
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Dialogs")
	void Answer(FName ButtonId);

	// -1 while the widget shows no dialog.
	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Dialogs")
	int32 GetDialogId() const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Dialogs")
	FTavroDialogSpec GetSpec() const;

	// Seconds left before the dialog answers with its timeout button.
	UFUNCTION(BlueprintImplementableEvent, Category = "Tavro Settings|Dialogs")
	void OnCountdown(float SecondsLeft);

	UFUNCTION(BlueprintImplementableEvent, Category = "Tavro Settings|Dialogs")
	void OnDialogShown(const FTavroDialogSpec& Spec);

	// The framework's set-up: the dialog's id and a copy of its contents.
	void Setup(int32 InDialogId, const FTavroDialogSpec& InSpec);
	// What Answer calls while the dialog's screen lives; an empty handler clears it.
	void SetAnswerHandler(TFunction<void(FName)> Handler);

private:
	TFunction<void(FName)> AnswerHandler;
	int32 DialogId = INDEX_NONE;
	FTavroDialogSpec Spec;
};
