// The countdown ring of the inline modal and the dialog: a faint track, an arc from the top over the
// fraction of time left, and the whole seconds in its middle.
#pragma once

#include "CoreMinimal.h"
#include "UI/ZQTextPaint.h"

class FSlateWindowElementList;
struct FGeometry;
struct FZQTextStyle;

struct FZQRingLook
{
	float Radius = 28.0f;
	float Thickness = 4.0f;
	// The arc's colour; the track shows it at a fifth of its alpha.
	FLinearColor Color = FLinearColor::White;
};

namespace ZQPaint
{
	// The points of an arc clockwise from the top over Fraction (0..1) of the circle, one segment
	// per 1/64 of it; a full arc returns to its first point.
	void MakeArcPoints(const FVector2f& Centre, float Radius, float Fraction, TArray<FVector2f>& OutPoints);
	// Track, arc and seconds on three layers from Layer; returns the layer after them.
	int32 DrawCountdownRing(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Centre, const FZQRingLook& Ring, float Fraction,
		int32 Seconds, const FZQTextStyle& DigitStyle, const FZQFontResolver& Resolver);
}
