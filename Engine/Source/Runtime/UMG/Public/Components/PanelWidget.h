// Mirrors the engine's Runtime/UMG/Public/Components/PanelWidget.h: UPanelWidget, a widget with child widgets in slots.
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "PanelWidget.generated.h"

class UPanelSlot;

// A widget holding children, each in a slot of the panel's slot class. Adding a widget takes it
// out of its former panel; while the panel's Slate widget lives, its Slate slots follow.
UCLASS(Abstract)
class UMG_API UPanelWidget : public UWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Widget|Panel")
	int32 GetChildrenCount() const;
	UFUNCTION(BlueprintCallable, Category = "Widget|Panel")
	UWidget* GetChildAt(int32 Index) const;
	UFUNCTION(BlueprintCallable, Category = "Widget|Panel")
	TArray<UWidget*> GetAllChildren() const;
	UFUNCTION(BlueprintCallable, Category = "Widget|Panel")
	int32 GetChildIndex(const UWidget* Content) const;
	UFUNCTION(BlueprintCallable, Category = "Widget|Panel")
	bool HasChild(UWidget* Content) const;
	UFUNCTION(BlueprintCallable, Category = "Widget|Panel")
	bool HasAnyChildren() const;

	// The new slot; null for a null widget or a panel that holds no more children.
	UFUNCTION(BlueprintCallable, Category = "Widget|Panel")
	UPanelSlot* AddChild(UWidget* Content);
	UFUNCTION(BlueprintCallable, Category = "Widget|Panel")
	bool RemoveChildAt(int32 Index);
	UFUNCTION(BlueprintCallable, Category = "Widget|Panel")
	bool RemoveChild(UWidget* Content);
	UFUNCTION(BlueprintCallable, Category = "Widget|Panel")
	void ClearChildren();

	TArray<UPanelSlot*> GetSlots() const;
	bool CanHaveMultipleChildren() const { return bCanHaveMultipleChildren; }
	bool CanAddMoreChildren() const;

	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	virtual UClass* GetSlotClass() const;
	// After a slot was added or before it goes: the Slate panel, when made, follows.
	virtual void OnSlotAdded(UPanelSlot* InSlot);
	virtual void OnSlotRemoved(UPanelSlot* InSlot);

	UPROPERTY(Transient)
	TArray<TObjectPtr<UPanelSlot>> Slots;

	bool bCanHaveMultipleChildren = true;
};
