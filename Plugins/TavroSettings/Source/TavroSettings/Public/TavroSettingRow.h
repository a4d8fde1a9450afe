// The UMG widget that hosts one setting row of the settings menu.
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "TavroSettingsDelegates.h"
#include "TavroSettingRow.generated.h"

UCLASS()
class TAVROSETTINGS_API UTavroSettingRow : public UWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString SettingId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Theme;

	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings")
	FTavroSettingRowEvent OnValueChanged;

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void FocusRow();
};
