// Mirrors the engine's Rendering/SlateLayoutTransform.h: FSlateLayoutTransform, a uniform scale and a translation.
#pragma once

#include "CoreMinimal.h"
#include "Rendering/SlateRenderTransform.h"

// How a child's layout space maps into its parent's: scale first, then translate.
class FSlateLayoutTransform
{
public:
	constexpr FSlateLayoutTransform() = default;
	explicit constexpr FSlateLayoutTransform(float InScale, const FVector2D& InTranslation = FVector2D(0.0, 0.0)) : Scale(InScale), Translation(InTranslation) {}
	// The scale keeps its member initialiser of 1, so this is a pure offset.
	explicit constexpr FSlateLayoutTransform(const FVector2D& InTranslation) : Translation(InTranslation) {}

	constexpr FVector2D TransformPoint(const FVector2D& Point) const { return Point * static_cast<double>(Scale) + Translation; }
	// Leaves the translation out: sizes and distances scale, but do not move with the origin.
	constexpr FVector2D TransformVector(const FVector2D& Vector) const { return Vector * static_cast<double>(Scale); }
	// This transform applied first, then Other.
	constexpr FSlateLayoutTransform Concatenate(const FSlateLayoutTransform& Other) const { return FSlateLayoutTransform(Scale * Other.Scale, Other.TransformPoint(Translation)); }
	// Solves the mapping for the point, which is why the translation is divided by the scale as
	// well. With scale 2 and translation (10, 0), the point (5, 0) maps to (20, 0); the inverse
	// has scale 0.5 and translation (-5, 0), and 20 x 0.5 - 5 gives 5 again. The scale must not be
	// zero.
	FSlateLayoutTransform Inverse() const { return FSlateLayoutTransform(1.0f / Scale, -Translation / static_cast<double>(Scale)); }
	constexpr float GetScale() const { return Scale; }
	constexpr FVector2D GetTranslation() const { return Translation; }
	constexpr bool operator==(const FSlateLayoutTransform& Other) const = default;

	FSlateRenderTransform ToRenderTransform() const { return FSlateRenderTransform(static_cast<double>(Scale), Translation); }

private:
	float Scale = 1.0f;
	FVector2D Translation = FVector2D(0.0, 0.0);
};

constexpr FSlateLayoutTransform Concatenate(const FSlateLayoutTransform& A, const FSlateLayoutTransform& B)
{
	return A.Concatenate(B);
}
