// Mirrors the engine's Runtime/UMG/Public/Components/ContentWidget.h: UContentWidget, a panel of at most one child.
#pragma once

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "ContentWidget.generated.h"

// A panel of at most one child, its content.
UCLASS(Abstract)
class UMG_API UContentWidget : public UPanelWidget
{
	GENERATED_BODY()

public:
	UContentWidget();

	// Replaces the content; the new slot, or null without content.
	UFUNCTION(BlueprintCallable, Category = "Panel")
	UPanelSlot* SetContent(UWidget* Content);
	UFUNCTION(BlueprintCallable, Category = "Panel")
	UWidget* GetContent() const;
	UFUNCTION(BlueprintCallable, Category = "Panel")
	UPanelSlot* GetContentSlot() const;
};
