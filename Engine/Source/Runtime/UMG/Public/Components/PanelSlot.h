// Mirrors the engine's Runtime/UMG/Public/Components/PanelSlot.h: UPanelSlot, the place of a widget in a panel.
#pragma once

#include "Components/Visual.h"
#include "CoreMinimal.h"
#include "PanelSlot.generated.h"

class UPanelWidget;
class UWidget;

// One child's place in a panel: the panel, the child, and the layout subclasses add.
UCLASS(BlueprintType)
class UMG_API UPanelSlot : public UVisual
{
	GENERATED_BODY()

public:
	// Pushes the slot's layout to its Slate slot.
	virtual void SynchronizeProperties() {}
	void ReleaseSlateResources(bool bReleaseChildren) override;

	UPROPERTY(Transient, BlueprintReadOnly, Category = "Slot")
	TObjectPtr<UPanelWidget> Parent;

	UPROPERTY(Transient, BlueprintReadOnly, Category = "Slot")
	TObjectPtr<UWidget> Content;
};
