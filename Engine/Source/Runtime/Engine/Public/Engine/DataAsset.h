// Mirrors the engine's Runtime/Engine/Classes/Engine/DataAsset.h: assets that hold data only.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "DataAsset.generated.h"

// The base of assets that hold data and no behaviour of their own.
UCLASS(Abstract)
class ENGINE_API UDataAsset : public UObject
{
	GENERATED_BODY()
};
