// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// Textures' pixels as the stand-in keeps them, and PNG files as the project's Content folder holds
// them. Engine-side code never includes this header.

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"

class UTexture2D;

namespace StandIn
{
	// The largest side of an image the stand-in reads, as the engine's largest texture.
	constexpr int32 MaxTextureSize = 16384;

	// A texture's pixels: 8-bit sRGB in FColor's order, rows from the top, GetSizeX() x GetSizeY() of them.
	ENGINE_API TArrayView<const FColor> GetTexturePixels(const UTexture2D& Texture);
	// Gives a texture its size and pixels, as an import would; false (and nothing changes) when
	// Pixels does not hold SizeX x SizeY of them.
	ENGINE_API bool SetTexturePixels(UTexture2D& Texture, int32 SizeX, int32 SizeY, TArray<FColor> Pixels);

	// Reads any PNG as 8-bit sRGB pixels with alpha; false for a missing file, one that is not a
	// PNG, or one wider or taller than MaxTextureSize.
	ENGINE_API bool ReadPng(const FString& File, int32& OutWidth, int32& OutHeight, TArray<FColor>& OutPixels);
	// Writes 8-bit sRGB pixels with alpha as a PNG; false when Pixels does not hold Width x Height
	// of them or the file cannot be written.
	ENGINE_API bool WritePng(const FString& File, int32 Width, int32 Height, TArrayView<const FColor> Pixels);
}
