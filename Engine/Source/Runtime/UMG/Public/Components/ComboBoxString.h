// Mirrors the engine's Runtime/UMG/Public/Components/ComboBoxString.h: UComboBoxString, a pick of one string from a list.
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Types/SlateEnums.h"
#include "ComboBoxString.generated.h"

class SStandInComboBox;

// The selected option with a chevron; opened (by a click, or the accept key while focused) it
// lists the options below. A click picks an option (OnMouseClick); Up and Down move the highlight
// and the accept key picks it (OnKeyPress). OnSelectionChanged fires when the selected index
// changes, by the player or by code (Direct); ClearOptions fires nothing.
UCLASS()
class UMG_API UComboBoxString : public UWidget
{
	GENERATED_BODY()

public:
	DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnSelectionChangedEvent, FString, SelectedItem, ESelectInfo::Type, SelectionType);

	UFUNCTION(BlueprintCallable, Category = "ComboBox")
	void AddOption(const FString& Option);
	UFUNCTION(BlueprintCallable, Category = "ComboBox")
	bool RemoveOption(const FString& Option);
	UFUNCTION(BlueprintCallable, Category = "ComboBox")
	int32 FindOptionIndex(const FString& Option) const;
	UFUNCTION(BlueprintCallable, Category = "ComboBox")
	FString GetOptionAtIndex(int32 Index) const;
	UFUNCTION(BlueprintCallable, Category = "ComboBox")
	void ClearOptions();
	UFUNCTION(BlueprintCallable, Category = "ComboBox")
	void SetSelectedOption(FString Option);
	UFUNCTION(BlueprintCallable, Category = "ComboBox")
	void SetSelectedIndex(const int32 Index);
	UFUNCTION(BlueprintCallable, Category = "ComboBox")
	FString GetSelectedOption() const;
	UFUNCTION(BlueprintCallable, Category = "ComboBox")
	int32 GetSelectedIndex() const;
	UFUNCTION(BlueprintCallable, Category = "ComboBox")
	int32 GetOptionCount() const;
	UFUNCTION(BlueprintCallable, Category = "ComboBox")
	bool IsOpen() const;

	UPROPERTY(BlueprintAssignable, Category = "Events")
	FOnSelectionChangedEvent OnSelectionChanged;

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	// The selection moves to the index; OnSelectionChanged fires when it changed.
	void Select(int32 Index, ESelectInfo::Type SelectionType);

	TArray<FString> Options;
	int32 SelectedIndex = INDEX_NONE;
	TSharedPtr<SStandInComboBox> MyComboBox;
};
