// Mirrors the engine's Runtime/UMG/Public/Components/Button.h: UButton, a clickable box around one child.
#pragma once

#include "Components/ContentWidget.h"
#include "CoreMinimal.h"
#include "Button.generated.h"

class SStandInButton;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonClickedEvent);

// A box around its content that the player clicks: a left press and release over it, or the
// accept key while it has focus (not the key's repeats). Disabled, it ignores both.
UCLASS()
class UMG_API UButton : public UContentWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintAssignable, Category = "Button|Event")
	FOnButtonClickedEvent OnClicked;

	UFUNCTION(BlueprintPure, Category = "Button")
	bool IsPressed() const;

	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

private:
	TSharedPtr<SStandInButton> MyButton;
};
