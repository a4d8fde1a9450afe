// Mirrors the engine's Layout/Geometry.h: FGeometry, where a widget is and how large.
#pragma once

#include "CoreMinimal.h"

// A widget's place on the desktop and its size. Until widgets are arranged, every widget of a
// window has that window's geometry.
struct FGeometry
{
	FGeometry() = default;

	FVector2D GetLocalSize() const { return Size; }
	FVector2D GetAbsolutePosition() const { return AbsolutePosition; }
	FVector2D GetAbsoluteSize() const { return Size * static_cast<double>(Scale); }
	float GetAccumulatedLayoutTransformScale() const { return Scale; }
	bool IsUnderLocation(const FVector2D& AbsoluteCoordinate) const
	{
		const FVector2D End = AbsolutePosition + GetAbsoluteSize();
		return AbsoluteCoordinate.X >= AbsolutePosition.X && AbsoluteCoordinate.X < End.X && AbsoluteCoordinate.Y >= AbsolutePosition.Y && AbsoluteCoordinate.Y < End.Y;
	}

	bool operator==(const FGeometry& Other) const = default;

private:
	// Windows make their geometry through StandIn::MakeWindowGeometry.
	friend struct FGeometryAccess;

	FVector2D Size = FVector2D(0.0, 0.0);
	FVector2D AbsolutePosition = FVector2D(0.0, 0.0);
	float Scale = 1.0f;
};
