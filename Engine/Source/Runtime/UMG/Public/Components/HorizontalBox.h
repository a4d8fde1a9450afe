// Mirrors the engine's Runtime/UMG/Public/Components/HorizontalBox.h: UHorizontalBox, children laid out horizontally.
#pragma once

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "HorizontalBox.generated.h"

class SHorizontalBox;
class UHorizontalBoxSlot;

// Its children one after another, horizontally, each in a UHorizontalBoxSlot.
UCLASS()
class UMG_API UHorizontalBox : public UPanelWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Widget")
	UHorizontalBoxSlot* AddChildToHorizontalBox(UWidget* Content);

	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

private:
	TSharedPtr<SHorizontalBox> MyHorizontalBox;
};
