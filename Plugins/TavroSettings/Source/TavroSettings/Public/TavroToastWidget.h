// The base of a project widget that draws toasts.
#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"
#include "TavroToastWidget.generated.h"

// A widget Blueprint derived from this class replaces the built-in toast.
UCLASS(Abstract)
class TAVROSETTINGS_API UTavroToastWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Toasts")
	FTavroToast GetToast() const;

	UFUNCTION(BlueprintImplementableEvent, Category = "Tavro Settings|Toasts")
	void OnToastHidden();

	UFUNCTION(BlueprintImplementableEvent, Category = "Tavro Settings|Toasts")
	void OnToastShown(const FTavroToast& Toast);

	// The framework's set-up: a copy of the toast shown.
	void SetToast(const FTavroToast& InToast);

private:
	FTavroToast Toast;
};
