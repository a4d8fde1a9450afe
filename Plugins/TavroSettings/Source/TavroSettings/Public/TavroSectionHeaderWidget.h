// The base of a UMG section-header row.
#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TavroSettingsPageTypes.h"
#include "TavroSectionHeaderWidget.generated.h"

class UTextBlock;

UCLASS(Abstract)
class TAVROSETTINGS_API UTavroSectionHeaderWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	bool bUseStyle = false;

	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UTextBlock> LabelText;

	UFUNCTION(BlueprintImplementableEvent, Category = "Tavro Settings")
	void OnSection(const FTavroSectionInfo& Section);

	// Shows the section; the settings list calls it for each header row.
	void SetSection(const FTavroSectionInfo& Section);
	// Styles the label with the current skin when bUseStyle is set.
	void ApplyStyle();

protected:
	void NativePreConstruct() override;
};
