// Mirrors the engine's Runtime/UMG/Public/Components/CheckBox.h: UCheckBox, a box the player checks and clears.
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "CheckBox.generated.h"

class SStandInCheckBox;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnCheckBoxComponentStateChanged, bool, bIsChecked);

// A box with a check mark while checked. The player toggles it as a button is clicked, and
// OnCheckStateChanged gives the new state; SetIsChecked fires nothing.
UCLASS()
class UMG_API UCheckBox : public UWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Widget")
	bool IsChecked() const;
	UFUNCTION(BlueprintCallable, Category = "Widget")
	void SetIsChecked(bool InIsChecked);

	UPROPERTY(BlueprintAssignable, Category = "CheckBox|Event")
	FOnCheckBoxComponentStateChanged OnCheckStateChanged;

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	void HandleOnCheckStateChanged(bool bNewState);

	bool bChecked = false;
	TSharedPtr<SStandInCheckBox> MyCheckBox;
};
