// Mirrors the engine's Runtime/Engine/Classes/Engine/Texture2D.h: the texture asset class, reflected so that settings and brushes can name one; it holds no pixels and derives from UObject directly.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Texture2D.generated.h"

// A two-dimensional texture asset.
UCLASS(BlueprintType)
class ENGINE_API UTexture2D : public UObject
{
	GENERATED_BODY()
};
