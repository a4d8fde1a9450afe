// Mirrors the engine's Layout/PaintGeometry.h: FPaintGeometry, where a draw element goes.
#pragma once

#include "CoreMinimal.h"
#include "Rendering/SlateLayoutTransform.h"
#include "Rendering/SlateRenderTransform.h"

// A draw element's place: its layout position and scale, its local size and the full transform it is drawn with.
struct FPaintGeometry
{
	FPaintGeometry() = default;
	FPaintGeometry(const FSlateLayoutTransform& InLayoutTransform, const FSlateRenderTransform& InRenderTransform, const FVector2D& InLocalSize)
		: DrawPosition(InLayoutTransform.GetTranslation()), DrawSize(InLocalSize * static_cast<double>(InLayoutTransform.GetScale())), DrawScale(InLayoutTransform.GetScale()),
		  AccumulatedRenderTransform(InRenderTransform), LocalSize(InLocalSize)
	{
	}

	FVector2D GetLocalSize() const { return LocalSize; }
	const FSlateRenderTransform& GetAccumulatedRenderTransform() const { return AccumulatedRenderTransform; }
	FSlateLayoutTransform GetAccumulatedLayoutTransform() const { return FSlateLayoutTransform(DrawScale, DrawPosition); }

	// Position and size in absolute layout space, and the layout scale.
	FVector2D DrawPosition = FVector2D(0.0, 0.0);
	FVector2D DrawSize = FVector2D(0.0, 0.0);
	float DrawScale = 1.0f;

private:
	FSlateRenderTransform AccumulatedRenderTransform;
	FVector2D LocalSize = FVector2D(0.0, 0.0);
};
