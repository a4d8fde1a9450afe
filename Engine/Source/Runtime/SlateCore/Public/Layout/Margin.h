// Mirrors the engine's Runtime/SlateCore/Public/Layout/Margin.h: FMargin, reflected so that structs can hold one.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "Margin.generated.h"

// Space around the four sides of something, in Slate units or as fractions of a size.
USTRUCT(BlueprintType)
struct SLATECORE_API FMargin
{
	// Expands to the reflection code from Margin.generated.h, which is why that include has to
	// stay last.
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Appearance)
	float Left = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Appearance)
	float Top = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Appearance)
	float Right = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Appearance)
	float Bottom = 0.0f;

	constexpr FMargin() = default;
	// Not explicit, so a plain number converts wherever a margin is expected, as in Padding(4.0f)
	// on a slot.
	constexpr FMargin(float UniformMargin) : Left(UniformMargin), Top(UniformMargin), Right(UniformMargin), Bottom(UniformMargin) {}
	// Each value goes on both sides of its axis: FMargin(10, 4) takes up 20 across and 8 down in
	// total.
	constexpr FMargin(float Horizontal, float Vertical) : Left(Horizontal), Top(Vertical), Right(Horizontal), Bottom(Vertical) {}
	// The order is left, top, right, bottom, the same as the fields.
	constexpr FMargin(float InLeft, float InTop, float InRight, float InBottom) : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom) {}

	constexpr FMargin operator*(float Scale) const { return FMargin(Left * Scale, Top * Scale, Right * Scale, Bottom * Scale); }
	constexpr FMargin operator+(const FMargin& Other) const { return FMargin(Left + Other.Left, Top + Other.Top, Right + Other.Right, Bottom + Other.Bottom); }
	constexpr bool operator==(const FMargin& Other) const = default;

	// For FMargin(1, 2, 3, 4) this is 4 horizontally and 6 vertically; negative sides are summed
	// as they are.
	constexpr float GetTotalSpaceAlong(bool bHorizontal) const { return bHorizontal ? Left + Right : Top + Bottom; }
	FVector2D GetDesiredSize() const { return FVector2D(Left + Right, Top + Bottom); }
};
