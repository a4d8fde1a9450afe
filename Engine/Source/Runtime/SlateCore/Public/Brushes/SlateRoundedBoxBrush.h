// Mirrors the engine's Brushes/SlateRoundedBoxBrush.h: FSlateRoundedBoxBrush, a filled rounded box with an outline.
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"

// A rounded box: fill, corner radii (top left, top right, bottom right, bottom left) and an outline drawn inside the edge.
struct FSlateRoundedBoxBrush : public FSlateBrush
{
	FSlateRoundedBoxBrush(const FSlateColor& InFillColor, float InRadius, const FSlateColor& InOutlineColor = FLinearColor::Transparent, float InOutlineWidth = 0.0f,
		const FVector2D& InImageSize = FVector2D(0.0, 0.0))
		: FSlateRoundedBoxBrush(InFillColor, FVector4(InRadius, InRadius, InRadius, InRadius), InOutlineColor, InOutlineWidth, InImageSize)
	{
	}
	FSlateRoundedBoxBrush(const FSlateColor& InFillColor, const FVector4& InRadii, const FSlateColor& InOutlineColor = FLinearColor::Transparent, float InOutlineWidth = 0.0f,
		const FVector2D& InImageSize = FVector2D(0.0, 0.0))
		: FSlateBrush(ESlateBrushDrawType::RoundedBox, NAME_None, FMargin(0.0f), ESlateBrushTileType::NoTile, ESlateBrushImageType::NoImage, InImageSize, InFillColor)
	{
		OutlineSettings = FSlateBrushOutlineSettings(InRadii, InOutlineColor, InOutlineWidth);
	}
};
