// Mirrors the engine's Runtime/UMG/Public/Blueprint/UserWidget.h: UUserWidget, the base of widgets laid out in the widget editor, here without a widget tree.
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "UserWidget.generated.h"

// A widget whose content a widget Blueprint lays out.
UCLASS(Abstract, EditInlineNew, BlueprintType, Blueprintable)
class UMG_API UUserWidget : public UWidget
{
	GENERATED_BODY()
};
