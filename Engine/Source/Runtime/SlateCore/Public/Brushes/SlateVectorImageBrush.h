// Mirrors the engine's Brushes/SlateVectorImageBrush.h: FSlateVectorImageBrush, an SVG file drawn at a size.
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"

// A vector image by file name, drawn at ImageSize, tinted.
struct FSlateVectorImageBrush : public FSlateBrush
{
	FSlateVectorImageBrush(const FName& InImageName, const FVector2D& InImageSize, const FSlateColor& InTint = FLinearColor::White, ESlateBrushTileType InTiling = ESlateBrushTileType::NoTile)
		: FSlateBrush(ESlateBrushDrawType::Image, InImageName, FMargin(0.0f), InTiling, ESlateBrushImageType::Vector, InImageSize, InTint)
	{
	}
	FSlateVectorImageBrush(const FString& InImageName, const FVector2D& InImageSize, const FSlateColor& InTint = FLinearColor::White, ESlateBrushTileType InTiling = ESlateBrushTileType::NoTile)
		: FSlateVectorImageBrush(FName(InImageName), InImageSize, InTint, InTiling)
	{
	}
};
