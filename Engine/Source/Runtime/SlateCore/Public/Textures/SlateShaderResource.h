// Mirrors the engine's Textures/SlateShaderResource.h: FSlateShaderResourceProxy, where a brush's image lies in a renderer's resource.
#pragma once

#include "CoreMinimal.h"
#include "Math/IntPoint.h"

// The part of a renderer's resource a brush draws: the whole of it in the stand-in, at its size in pixels.
struct FSlateShaderResourceProxy
{
	FVector2f StartUV = FVector2f(0.0f, 0.0f);
	FVector2f SizeUV = FVector2f(1.0f, 1.0f);
	FIntPoint ActualSize = FIntPoint(0, 0);
};
