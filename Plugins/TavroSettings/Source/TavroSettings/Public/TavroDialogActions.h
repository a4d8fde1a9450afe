// The asynchronous Blueprint nodes that show a dialog and fire an output pin with its answer.
#pragma once

#include "CoreMinimal.h"
#include "Engine/CancellableAsyncAction.h"
#include "TavroSettingsDelegates.h"
#include "TavroSettingsMenuTypes.h"
#include "TavroDialogActions.generated.h"

class APlayerController;
class UTavroSettingsPlayerSubsystem;

UCLASS()
class TAVROSETTINGS_API UTavroConfirmDialogAction : public UCancellableAsyncAction
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintAssignable)
	FTavroDialogExec OnConfirmed;

	// Also fired on a timeout and when the dialog closes without an answer.
	UPROPERTY(BlueprintAssignable)
	FTavroDialogExec OnCancelled;

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Dialogs",
		meta = (BlueprintInternalUseOnly = "true", WorldContext = "WorldContextObject", AdvancedDisplay = "TimeoutSeconds,Player"))
	static UTavroConfirmDialogAction* ShowConfirmDialog(const UObject* WorldContextObject, FText Title, FText Message, FText ConfirmLabel,
		FText CancelLabel, bool bDestructive, float TimeoutSeconds = 0.f, APlayerController* Player = nullptr);

	// Shows the dialog to the player; without one, or when it cannot show, OnCancelled fires at once.
	void Activate() override;
	// Closes the dialog unanswered; no event fires.
	void Cancel() override;

	const FTavroDialogSpec& GetSpec() const { return Spec; }
	int32 GetDialogId() const { return DialogId; }
	// The queue's answer; nothing once the action finished.
	void HandleAnswerFromQueue(FName ButtonId);

private:
	void Finish(bool bConfirmed);

	FTavroDialogSpec Spec;
	TWeakObjectPtr<const UObject> WorldContext;
	TWeakObjectPtr<APlayerController> Player;
	int32 DialogId = -1;
	bool bFinished = false;
};

UCLASS()
class TAVROSETTINGS_API UTavroChoiceDialogAction : public UCancellableAsyncAction
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintAssignable)
	FTavroDialogChosen OnChosen;

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Dialogs",
		meta = (BlueprintInternalUseOnly = "true", WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static UTavroChoiceDialogAction* ShowChoiceDialog(const UObject* WorldContextObject, const FTavroDialogSpec& Spec, APlayerController* Player = nullptr);

	// Shows the dialog to the player; without one, or when it cannot show, OnChosen fires at once with
	// the dialog's cancel answer.
	void Activate() override;
	// Closes the dialog unanswered; no event fires.
	void Cancel() override;

	const FTavroDialogSpec& GetSpec() const { return Spec; }
	int32 GetDialogId() const { return DialogId; }
	// The queue's answer; nothing once the action finished.
	void HandleAnswerFromQueue(FName ButtonId);

private:
	void Finish(FName ButtonId);

	FTavroDialogSpec Spec;
	TWeakObjectPtr<const UObject> WorldContext;
	TWeakObjectPtr<APlayerController> Player;
	int32 DialogId = -1;
	bool bFinished = false;
};
