// Mirrors the engine's Runtime/UMG/Public/Components/Widget.h: UWidget, the base of UMG widgets, here without its Slate widget.
#pragma once

#include "Components/Visual.h"
#include "CoreMinimal.h"
#include "Widget.generated.h"

// The base class of every UMG widget.
UCLASS(Abstract, BlueprintType, Blueprintable)
class UMG_API UWidget : public UVisual
{
	GENERATED_BODY()
};
