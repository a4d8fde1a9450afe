// The UMG widget that hosts one setting row of the settings menu.
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "TavroSettingsDelegates.h"
#include "TavroSettingRow.generated.h"

class SZQSettingRow;

UCLASS()
class TAVROSETTINGS_API UTavroSettingRow : public UWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString SettingId;

	// The style to draw with; empty for the project's.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Theme;

	// The player changed the row's value: the setting's id and its value now.
	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings")
	FTavroSettingRowEvent OnValueChanged;

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void FocusRow();

	void ReleaseSlateResources(bool bReleaseChildren) override;
	// Edits of the setting id and theme reach the live row.
	void SynchronizeProperties() override;

	// The row built last, while the widget holds it.
	const TSharedPtr<SZQSettingRow>& GetRow() const { return MyRow; }

protected:
	// The row of the engine's runtime for the owning player; without a runtime it shows nothing.
	TSharedRef<SWidget> RebuildWidget() override;

private:
	TSharedPtr<SZQSettingRow> MyRow;
};
