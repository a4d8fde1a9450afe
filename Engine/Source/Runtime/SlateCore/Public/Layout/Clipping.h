// Mirrors the engine's Layout/Clipping.h: FSlateClippingZone, a clip quad in absolute space.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Geometry.h"
#include "Layout/SlateRect.h"

// Four corners in absolute space that drawing is cut to.
class FSlateClippingZone
{
public:
	FVector2D TopLeft = FVector2D(0.0, 0.0);
	FVector2D TopRight = FVector2D(0.0, 0.0);
	FVector2D BottomLeft = FVector2D(0.0, 0.0);
	FVector2D BottomRight = FVector2D(0.0, 0.0);

	FSlateClippingZone() = default;
	explicit FSlateClippingZone(const FSlateRect& AxisAlignedRect)
		: TopLeft(AxisAlignedRect.Left, AxisAlignedRect.Top), TopRight(AxisAlignedRect.Right, AxisAlignedRect.Top), BottomLeft(AxisAlignedRect.Left, AxisAlignedRect.Bottom),
		  BottomRight(AxisAlignedRect.Right, AxisAlignedRect.Bottom)
	{
	}
	// Goes through the paint geometry so that the corners come from the full render transform, not
	// just from position and size.
	explicit FSlateClippingZone(const FGeometry& BoundingGeometry) : FSlateClippingZone(BoundingGeometry.ToPaintGeometry()) {}
	explicit FSlateClippingZone(const FPaintGeometry& PaintingGeometry)
	{
		// The local size is used because the transform brings the scale itself. With a size of
		// (100, 50), a scale of 2 and a translation of (10, 20), the corners run from (10, 20) to
		// (210, 120).
		const FSlateRenderTransform& Transform = PaintingGeometry.GetAccumulatedRenderTransform();
		const FVector2D Size = PaintingGeometry.GetLocalSize();
		TopLeft = Transform.TransformPoint(FVector2D(0.0, 0.0));
		TopRight = Transform.TransformPoint(FVector2D(Size.X, 0.0));
		BottomLeft = Transform.TransformPoint(FVector2D(0.0, Size.Y));
		BottomRight = Transform.TransformPoint(Size);
	}
	FSlateClippingZone(const FVector2D& InTopLeft, const FVector2D& InTopRight, const FVector2D& InBottomLeft, const FVector2D& InBottomRight)
		: TopLeft(InTopLeft), TopRight(InTopRight), BottomLeft(InBottomLeft), BottomRight(InBottomRight)
	{
	}

	// The axis-aligned bounds of the four corners.
	FSlateRect GetBoundingBox() const
	{
		// A rotated or mirrored zone can have any corner at an extreme, so all four are compared:
		// corners (5, 0), (10, 5), (0, 5) and (5, 10) give the bounds 0, 0, 10, 10.
		return FSlateRect(static_cast<float>(FMath::Min(FMath::Min(TopLeft.X, TopRight.X), FMath::Min(BottomLeft.X, BottomRight.X))),
			static_cast<float>(FMath::Min(FMath::Min(TopLeft.Y, TopRight.Y), FMath::Min(BottomLeft.Y, BottomRight.Y))),
			static_cast<float>(FMath::Max(FMath::Max(TopLeft.X, TopRight.X), FMath::Max(BottomLeft.X, BottomRight.X))),
			static_cast<float>(FMath::Max(FMath::Max(TopLeft.Y, TopRight.Y), FMath::Max(BottomLeft.Y, BottomRight.Y))));
	}
	// Compares exactly, with no tolerance, and by corner name: a mirrored rectangle passes, but
	// one given a quarter turn does not, although its edges are upright.
	bool IsAxisAligned() const { return TopLeft.X == BottomLeft.X && TopRight.X == BottomRight.X && TopLeft.Y == TopRight.Y && BottomLeft.Y == BottomRight.Y; }

	bool operator==(const FSlateClippingZone& Other) const = default;
};
