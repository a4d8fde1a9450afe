// Mirrors the engine's Runtime/UMG/Public/Components/VerticalBox.h: UVerticalBox, children laid out vertically.
#pragma once

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "VerticalBox.generated.h"

class SVerticalBox;
class UVerticalBoxSlot;

// Its children one after another, vertically, each in a UVerticalBoxSlot.
UCLASS()
class UMG_API UVerticalBox : public UPanelWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Widget")
	UVerticalBoxSlot* AddChildToVerticalBox(UWidget* Content);

	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

private:
	TSharedPtr<SVerticalBox> MyVerticalBox;
};
