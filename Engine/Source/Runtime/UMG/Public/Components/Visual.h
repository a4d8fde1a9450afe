// Mirrors the engine's Runtime/UMG/Public/Components/Visual.h: UVisual, the base of widgets and slots.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Visual.generated.h"

// The base class of UMG elements: slots and widgets.
UCLASS(DefaultToInstanced, MinimalAPI)
class UVisual : public UObject
{
	GENERATED_BODY()

public:
	// Lets go of the Slate widgets (or Slate slots) this element made, and with bReleaseChildren
	// those of the elements under it.
	UMG_API virtual void ReleaseSlateResources(bool bReleaseChildren);
};
