// Mirrors the engine's Runtime/Engine/Classes/Engine/Texture2D.h: the texture asset class, reflected so that settings and brushes can name one; it derives from UObject directly.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Texture2D.generated.h"

// A two-dimensional texture asset. A PNG in the project's Content folder is one
// ("Content/UI/Logo.png" is "/Game/UI/Logo.Logo"), its pixels read on its first load; the stand-in
// keeps one mip of 8-bit sRGB pixels (StandIn/TextureStandIn.h reads and sets them).
UCLASS(BlueprintType)
class ENGINE_API UTexture2D : public UObject
{
	GENERATED_BODY()

public:
	// The width and height of the texture in pixels; 0 before it has pixels.
	int32 GetSizeX() const { return SizeX; }
	int32 GetSizeY() const { return SizeY; }

private:
	friend struct FTexture2DAccess;

	int32 SizeX = 0;
	int32 SizeY = 0;
	TArray<FColor> Pixels;
};
