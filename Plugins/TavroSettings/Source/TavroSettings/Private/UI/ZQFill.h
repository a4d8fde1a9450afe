// The fills of the menu painters: nothing, a solid colour or a linear gradient, and the border side
// drawn with one; made from a theme's fills and blended between two looks; the backdrops they make.
#pragma once

#include "CoreMinimal.h"

namespace zq
{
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

// The colours a text may stand on: every mix of the layers composited so far, each opaque.
struct FZQBackdropColors
{
	TArray<FLinearColor, TInlineAllocator<8>> Colors;

	// Each colour of a visible fill (a gradient's stops, else its colour) over each kept colour,
	// weighted by the opacity times its alpha; nothing for an opacity of 0.001 or less.
	void Composite(const FZQFill& Fill, float Opacity);
};
