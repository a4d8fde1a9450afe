// The outlines the menu painters fill and stroke: the box shape with its rounded or cut corners,
// its outline at an offset, corner segment counts, offsets of convex polygons and angle directions.
#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"

// A box as the outline functions see it. Corners are numbered top-left, top-right, bottom-right,
// bottom-left; a set mask bit cuts that corner by the chamfer instead of rounding it.
struct FZQBoxShape
{
	FVector2f Position = FVector2f(0.0f, 0.0f);
	FVector2f Size = FVector2f(0.0f, 0.0f);
	float Radius[4] = {0.0f, 0.0f, 0.0f, 0.0f};
	float Chamfer = 0.0f;
	uint8 CornerMask = 0x0F;

	float GetMaxRadius() const;
};

namespace ZQPaint
{
	// The outline of a box grown by Outset (shrunk when negative), clockwise on screen from the
	// top-left corner: Segments + 1 points per rounded corner (none when Segments is negative) and
	// two per cut corner. Empty for a box without area or with a value that is not a number.
	void BuildRectPath(const FZQBoxShape& Shape, float Outset, int32 Segments, TArray<FVector2f>& OutPoints);
	// The corner segment count for an extent in local units at a geometry scale: it grows with the
	// square root of the extent on screen, from 2 to 16.
	int32 GetCornerSegments(float Extent, float Scale);

	// A convex polygon moved outward by Distance (inward when negative) with mitred corners.
	void OffsetPolygon(TArrayView<const FVector2f> Points, float Distance, TArray<FVector2f>& OutPoints);

	// Degrees reduced into 0..360.
	float NormalizeAngle(float Degrees);
	// The unit vector at an angle (y grows downwards), exact at multiples of 90 degrees so that
	// straight edges and axis gradients stay exact.
	FVector2f GetDirection(float Degrees);
}
