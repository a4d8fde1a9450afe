// Mirrors the engine's Math/IntRect.h: FIntRect.
#pragma once

#include "Containers/UnrealString.h"
#include "Math/IntPoint.h"

// A rectangle of integer points: Min inclusive, Max exclusive.
struct FIntRect
{
	FIntPoint Min;
	// One past the last column and row, so it is not itself a point of the rectangle.
	FIntPoint Max;

	constexpr FIntRect() = default;
	constexpr FIntRect(int32 X0, int32 Y0, int32 X1, int32 Y1) : Min(X0, Y0), Max(X1, Y1) {}
	constexpr FIntRect(FIntPoint InMin, FIntPoint InMax) : Min(InMin), Max(InMax) {}

	// Needs no + 1 because Max is exclusive: X from 2 to 5 covers 2, 3 and 4, so the width is 3.
	// Reversed corners give a negative width.
	int32 Width() const { return Max.X - Min.X; }
	int32 Height() const { return Max.Y - Min.Y; }
	// Two negative sides multiply to a positive area, so test IsEmpty first if the corners may be
	// reversed.
	int32 Area() const { return Width() * Height(); }
	FIntPoint Size() const { return FIntPoint(Width(), Height()); }
	FIntPoint GetCenter() const { return FIntPoint((Min.X + Max.X) / 2, (Min.Y + Max.Y) / 2); }
	bool Contains(FIntPoint Point) const { return Point.X >= Min.X && Point.X < Max.X && Point.Y >= Min.Y && Point.Y < Max.Y; }
	bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
	// The strict comparisons mean that rectangles which merely share an edge, such as X 0 to 5 and
	// X 5 to 8, don't intersect.
	bool Intersect(const FIntRect& Other) const { return Min.X < Other.Max.X && Other.Min.X < Max.X && Min.Y < Other.Max.Y && Other.Min.Y < Max.Y; }
	constexpr bool operator==(const FIntRect& Other) const { return Min == Other.Min && Max == Other.Max; }
	FString ToString() const { return FString::Printf(TEXT("Min=(%s) Max=(%s)"), *Min.ToString(), *Max.ToString()); }
};
