// Mirrors the engine's Kismet/BlueprintFunctionLibrary.h: UBlueprintFunctionLibrary.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "BlueprintFunctionLibrary.generated.h"

// A class of static functions for Blueprints; never made.
UCLASS(Abstract)
class ENGINE_API UBlueprintFunctionLibrary : public UObject
{
	GENERATED_BODY()
};
