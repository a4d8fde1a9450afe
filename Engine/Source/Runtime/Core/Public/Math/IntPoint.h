// Mirrors the engine's Math/IntPoint.h: FIntPoint.
#pragma once

#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

// A pair of int32 coordinates with component-wise arithmetic, which also serves as the corners and
// size of FIntRect. The plain operators return new points, and the compound ones change the point
// in place and return it for chaining. Plain int32 rules apply throughout, so callers must keep
// results in range and divisors non-zero.
struct FIntPoint
{
	int32 X = 0;
	int32 Y = 0;

	constexpr FIntPoint() = default;
	constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}
	explicit constexpr FIntPoint(int32 InXY) : X(InXY), Y(InXY) {}
	explicit constexpr FIntPoint(EForceInit) {}

	static const FIntPoint ZeroValue;
	// Both coordinates are INDEX_NONE, which keeps this marker distinct from ZeroValue; an
	// ordinary point with the same coordinates compares equal to it.
	static const FIntPoint NoneValue;

	constexpr FIntPoint operator+(const FIntPoint& Other) const { return FIntPoint(X + Other.X, Y + Other.Y); }
	constexpr FIntPoint operator-(const FIntPoint& Other) const { return FIntPoint(X - Other.X, Y - Other.Y); }
	constexpr FIntPoint operator*(int32 Scale) const { return FIntPoint(X * Scale, Y * Scale); }
	// Integer division cuts towards zero on each axis: (-7, 7) / 2 gives (-3, 3).
	constexpr FIntPoint operator/(int32 Divisor) const { return FIntPoint(X / Divisor, Y / Divisor); }
	constexpr FIntPoint operator*(const FIntPoint& Other) const { return FIntPoint(X * Other.X, Y * Other.Y); }
	constexpr FIntPoint operator/(const FIntPoint& Other) const { return FIntPoint(X / Other.X, Y / Other.Y); }
	FIntPoint& operator+=(const FIntPoint& Other) { X += Other.X; Y += Other.Y; return *this; }
	FIntPoint& operator-=(const FIntPoint& Other) { X -= Other.X; Y -= Other.Y; return *this; }
	FIntPoint& operator*=(int32 Scale) { X *= Scale; Y *= Scale; return *this; }
	FIntPoint& operator/=(int32 Divisor) { X /= Divisor; Y /= Divisor; return *this; }
	constexpr bool operator==(const FIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
	// Index 0 is X and any other index is Y.
	int32& operator[](int32 Index) { return Index == 0 ? X : Y; }
	int32 operator[](int32 Index) const { return Index == 0 ? X : Y; }

	int32 GetMax() const { return FMath::Max(X, Y); }
	int32 GetMin() const { return FMath::Min(X, Y); }
	// Works in double so that the squares can't overflow int32, then drops the fraction: (3, 4)
	// gives 5 and (1, 1) gives 1.
	int32 Size() const { return int32(FMath::Sqrt(double(X) * X + double(Y) * Y)); }
	// Stays in int32, unlike Size, so X * X + Y * Y must not exceed 2147483647.
	int32 SizeSquared() const { return X * X + Y * Y; }
	// Each axis is chosen separately, so the result can be neither input: (1, 5) and (3, 2) give
	// (1, 2).
	FIntPoint ComponentMin(const FIntPoint& Other) const { return FIntPoint(FMath::Min(X, Other.X), FMath::Min(Y, Other.Y)); }
	FIntPoint ComponentMax(const FIntPoint& Other) const { return FIntPoint(FMath::Max(X, Other.X), FMath::Max(Y, Other.Y)); }
	FString ToString() const { return FString::Printf(TEXT("X=%d Y=%d"), X, Y); }

	friend uint32 GetTypeHash(const FIntPoint& Point) { return HashCombine(GetTypeHash(Point.X), GetTypeHash(Point.Y)); }
};

// The constants are defined here because the struct is still incomplete inside its own body. Being
// inline, they can sit in a header that many source files include.
inline const FIntPoint FIntPoint::ZeroValue(0, 0);
inline const FIntPoint FIntPoint::NoneValue(INDEX_NONE, INDEX_NONE);

using FInt32Point = FIntPoint;
