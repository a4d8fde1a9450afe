// Mirrors the engine's Brushes/SlateDynamicImageBrush.h: FSlateDynamicImageBrush, an image made at run time from raw pixels.
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"

// An image brush whose pixels the renderer was given under the brush's name; the brush releases
// them when it goes.
struct FSlateDynamicImageBrush : public FSlateBrush
{
	FSlateDynamicImageBrush(const FName InTextureName, const FVector2D& InImageSize, const FLinearColor& InTint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f),
		ESlateBrushTileType InTiling = ESlateBrushTileType::NoTile, ESlateBrushImageType InImageType = ESlateBrushImageType::FullColor);
	~FSlateDynamicImageBrush();
	FSlateDynamicImageBrush(const FSlateDynamicImageBrush&) = delete;
	FSlateDynamicImageBrush& operator=(const FSlateDynamicImageBrush&) = delete;

	// The renderer gets the pixels (8-bit BGRA, rows from the top, ImageSize.X x ImageSize.Y of
	// them) under the name; null without a Slate renderer or when the data is not that size.
	static TSharedPtr<FSlateDynamicImageBrush> CreateWithImageData(const FName InTextureName, const FVector2D& InImageSize, const TArray<uint8>& InImageData,
		const FLinearColor& InTint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), ESlateBrushTileType InTiling = ESlateBrushTileType::NoTile,
		ESlateBrushImageType InImageType = ESlateBrushImageType::FullColor);

	// Gives the renderer's copy of the pixels back; the brush draws nothing loadable afterwards.
	void ReleaseResource();

private:
	bool bReleased = false;
};
