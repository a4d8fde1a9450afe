// Mirrors the engine's Brushes/SlateImageBrush.h: FSlateImageBrush, an image file or texture at a size.
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"

// An image by file name or resource object, drawn at ImageSize, tinted, tiled when asked.
struct FSlateImageBrush : public FSlateBrush
{
	FSlateImageBrush(const FName& InImageName, const FVector2D& InImageSize, const FSlateColor& InTint = FLinearColor::White, ESlateBrushTileType InTiling = ESlateBrushTileType::NoTile,
		ESlateBrushImageType InImageType = ESlateBrushImageType::FullColor)
		: FSlateBrush(ESlateBrushDrawType::Image, InImageName, FMargin(0.0f), InTiling, InImageType, InImageSize, InTint)
	{
	}
	FSlateImageBrush(const FString& InImageName, const FVector2D& InImageSize, const FSlateColor& InTint = FLinearColor::White, ESlateBrushTileType InTiling = ESlateBrushTileType::NoTile,
		ESlateBrushImageType InImageType = ESlateBrushImageType::FullColor)
		: FSlateImageBrush(FName(InImageName), InImageSize, InTint, InTiling, InImageType)
	{
	}
	FSlateImageBrush(UObject* InResourceObject, const FVector2D& InImageSize, const FSlateColor& InTint = FLinearColor::White, ESlateBrushTileType InTiling = ESlateBrushTileType::NoTile,
		ESlateBrushImageType InImageType = ESlateBrushImageType::FullColor)
		: FSlateBrush(ESlateBrushDrawType::Image, NAME_None, FMargin(0.0f), InTiling, InImageType, InImageSize, InTint, InResourceObject)
	{
	}
};
