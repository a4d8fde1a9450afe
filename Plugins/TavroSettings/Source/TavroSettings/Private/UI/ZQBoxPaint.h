// The box painters of the menus: filled rectangles and whole box styles with their glow, shadow,
// background and borders. Plain rounded and square fills go to the engine's own box and gradient
// elements; gradients at other angles, cut corners and soft edges become meshes.
#pragma once

#include "CoreMinimal.h"

class FSlateWindowElementList;
struct FGeometry;
struct FZQBoxStyle;
struct FZQFill;

namespace ZQPaint
{
	// Fills a rectangle, its corners rounded by the radii (top-left, top-right, bottom-right,
	// bottom-left), at the opacity. A side thinner than one physical pixel is drawn one pixel wide,
	// centred where it was asked for, with square corners. Nothing for an empty or invisible fill,
	// a size that is not positive or an opacity of 0.001 or less.
	void FillRect(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, const FZQFill& Fill,
		const FVector4f& Radii, float Opacity);

	// Paints a box style over the rectangle: glow and shadow on Layer, the background on Layer + 1,
	// the borders on Layer + 2. Returns Layer + 3, or Layer when nothing is drawn (an opacity of
	// 0.001 or less, or a size or position that is not a positive, finite number).
	int32 DrawBox(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, const FZQBoxStyle& Style,
		float Opacity);
}
