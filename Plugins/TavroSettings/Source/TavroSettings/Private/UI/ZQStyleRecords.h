// The paint records read from a theme's resolved styles: fills, border sides, box and text styles,
// with their readers and their blends between two looks.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"

namespace zq
{
	struct ResolvedStyle;
	struct ThemeFill;
}

// A paint: nothing, a solid colour or a linear gradient. Colours are linear.
struct FZQFill
{
	enum : uint8
	{
		KindNone = 0,
		KindSolid = 1,
		KindGradient = 2,
	};

	uint8 Kind = KindNone;
	// The solid colour; a gradient's representative colour.
	FLinearColor Color = FLinearColor::Transparent;
	// A gradient's colours, evenly spaced from its start to its end.
	TArray<FLinearColor> Stops;
	// The gradient runs along (cos Angle, sin Angle) with y growing downwards: 0 is left to right.
	float Angle = 0.0f;

	// A style's fill: a gradient of one stop is that stop, of none is no fill.
	static FZQFill FromThemeFill(const zq::ThemeFill& Fill);
	// A backdrop or glow layer's fill: colours unclamped, a gradient's colour the mean of its stops.
	static FZQFill FromEffectFill(const zq::ThemeFill& Fill);
	static FZQFill MakeSolid(const FLinearColor& InColor);

	bool IsVisible() const;
	// The solid colour, a gradient's mean stop (its colour without stops), transparent for none.
	FLinearColor GetAverageColor() const;

	static FZQFill Lerp(const FZQFill& A, const FZQFill& B, float T);
};

// One border line; a width of 0 draws none.
struct FZQBorderSide
{
	float Width = 0.0f;
	FZQFill Fill;

	bool IsVisible() const;

	// Width linearly; a side visible at one end only fades its own fill in or out.
	static FZQBorderSide Lerp(const FZQBorderSide& A, const FZQBorderSide& B, float T);
};

// The look of a painted box. Sizes are layout units; a negative size is unset.
struct FZQBoxStyle
{
	FZQFill Background;
	// Follows the box's corners.
	FZQBorderSide Border;
	// Straight bars inside the box's edges.
	FZQBorderSide BorderLeft;
	FZQBorderSide BorderRight;
	FZQBorderSide BorderTop;
	FZQBorderSide BorderBottom;
	// Top-left, top-right, bottom-right, bottom-left.
	float Radius[4] = {0.0f, 0.0f, 0.0f, 0.0f};
	// A 45-degree cut that replaces the radii while above 0 with a corner in the mask.
	float Chamfer = 0.0f;
	// Bit 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
	uint8 CornerMask = 0x0F;
	FVector2f ShadowOffset = FVector2f(0.0f, 0.0f);
	float ShadowBlur = 0.0f;
	FLinearColor ShadowColor = FLinearColor::Transparent;
	float GlowSize = 0.0f;
	FLinearColor GlowColor = FLinearColor::Transparent;
	FMargin Padding;
	float Height = -1.0f;
	float Width = -1.0f;
	float MinWidth = -1.0f;
	float MaxWidth = -1.0f;
	float Gap = 0.0f;
	float Opacity = 1.0f;
	float Scale = 1.0f;
	FVector2f Offset = FVector2f(0.0f, 0.0f);

	// The style's properties over the defaults above; a property of a form the box does not take
	// leaves its field as it was.
	static FZQBoxStyle Read(const zq::ResolvedStyle& Style);

	// True while the box draws something: a visible fill, border side, shadow or glow.
	bool IsVisible() const;

	static FZQBoxStyle Lerp(const FZQBoxStyle& A, const FZQBoxStyle& B, float T);
};

// The look of a painted text.
struct FZQTextStyle
{
	// The font role the skin resolves to a font.
	FName Font = FName(TEXT("body"));
	float Size = 20.0f;
	FLinearColor Color = FLinearColor::White;
	bool bUpper = false;
	float Tracking = 0.0f;
	FVector2f ShadowOffset = FVector2f(0.0f, 0.0f);
	FLinearColor ShadowColor = FLinearColor::Transparent;
	// 0 left, 1 center, 2 right.
	int32 Align = 0;
	float OutlineSize = 0.0f;
	FLinearColor OutlineColor = FLinearColor::Transparent;

	static FZQTextStyle Read(const zq::ResolvedStyle& Style);

	// Sizes and colours blend; the role, case and alignment switch at one half.
	static FZQTextStyle Lerp(const FZQTextStyle& A, const FZQTextStyle& B, float T);
};
