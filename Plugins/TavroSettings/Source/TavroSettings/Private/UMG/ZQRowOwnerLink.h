// How a row widget reaches the settings list that built it without knowing the list: the list,
// held weakly, and what the list does when a row takes focus or asks for a page.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "UObject/WeakObjectPtr.h"

class UUserWidget;

// One per list, shared by its rows.
struct FZQRowOwnerLink
{
	TWeakObjectPtr<UUserWidget> List;
	TFunction<void(const FString& RowId)> OnRowFocused;
	TFunction<void(const FString& PageId)> OnOpenPage;

	bool IsAlive() const { return List.IsValid(); }
};
