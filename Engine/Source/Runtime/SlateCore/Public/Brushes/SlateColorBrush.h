// Mirrors the engine's Brushes/SlateColorBrush.h: FSlateColorBrush, a solid colour.
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"

// An image brush with no image: its area filled with its tint.
struct FSlateColorBrush : public FSlateBrush
{
	FSlateColorBrush(const FLinearColor& InColor)
		: FSlateBrush(ESlateBrushDrawType::Image, NAME_None, FMargin(0.0f), ESlateBrushTileType::NoTile, ESlateBrushImageType::NoImage, FVector2D(0.0, 0.0), InColor)
	{
	}
	FSlateColorBrush(const FSlateColor& InColor)
		: FSlateBrush(ESlateBrushDrawType::Image, NAME_None, FMargin(0.0f), ESlateBrushTileType::NoTile, ESlateBrushImageType::NoImage, FVector2D(0.0, 0.0), InColor)
	{
	}
};
