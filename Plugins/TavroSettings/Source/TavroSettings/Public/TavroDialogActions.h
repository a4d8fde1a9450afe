// The asynchronous Blueprint nodes that show a dialog and fire an output pin with its answer.
#pragma once

#include "CoreMinimal.h"
#include "Engine/CancellableAsyncAction.h"
#include "TavroSettingsDelegates.h"
#include "TavroSettingsMenuTypes.h"
#include "TavroDialogActions.generated.h"

class APlayerController;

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
};
