// The countdown ring of the inline modal and the dialog.
#include "UI/ZQRingPaint.h"

#include "UI/ZQPaintShapes.h"
#include "UI/ZQStyleRecords.h"

namespace
{
	constexpr int32 RingSegments = 64;
}

void ZQPaint::MakeArcPoints(const FVector2f& Centre, float Radius, float Fraction, TArray<FVector2f>& OutPoints)
{
	OutPoints.Reset();
	const float Clamped = FMath::Clamp(Fraction, 0.0f, 1.0f);
	// A quarter arc takes 16 segments and so 17 points. Rounding up keeps each step at or below
	// 1/64 of the circle, and the minimum of 1 keeps the division below from zero when the
	// fraction is 0.
	const int32 Segments = FMath::Max(1, FMath::CeilToInt(Clamped * float(RingSegments)));
	for (int32 Index = 0; Index <= Segments; ++Index)
	{
		// 0 at the top, growing clockwise on screen (y down).
		const float Angle = 2.0f * PI * Clamped * float(Index) / float(Segments);
		OutPoints.Add(Centre + FVector2f(FMath::Sin(Angle), -FMath::Cos(Angle)) * Radius);
	}
}

int32 ZQPaint::DrawCountdownRing(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Centre, const FZQRingLook& Ring, float Fraction,
	int32 Seconds, const FZQTextStyle& DigitStyle, const FZQFontResolver& Resolver)
{
	const float Radius = FMath::Max(Ring.Radius, 1.0f);
	TArray<FVector2f> Points;
	MakeArcPoints(Centre, Radius, 1.0f, Points);
	FLinearColor Track = Ring.Color;
	Track.A *= 0.2f;
	// Drawn as an open line because a full arc already ends on its first point.
	DrawPolyline(Elements, Layer, Geometry, Points, Ring.Thickness, Track, false);
	// At zero the arc would be two points in one place, so only the track is drawn.
	if (Fraction > 0.0f)
	{
		MakeArcPoints(Centre, Radius, Fraction, Points);
		DrawPolyline(Elements, Layer + 1, Geometry, Points, Ring.Thickness, Ring.Color, false);
	}
	const FVector2f Box(Radius * 2.0f, Radius * 2.0f);
	// The digits get the square around the ring, and negative seconds show as 0.
	DrawText(Elements, Layer + 2, Geometry, Centre - Box * 0.5f, Box, FText::AsNumber(FMath::Max(Seconds, 0)), DigitStyle, Resolver, 1.0f, 1.0f);
	// The count is the same when the arc was skipped, so what the caller draws next keeps its
	// layer.
	return Layer + 3;
}
