// The small round and pointed marks of the menu painters: filled circles with a ring (knobs, dots,
// focus rings), arcs (countdowns, the restart mark) and chevrons (choice and overflow arrows).
#pragma once

#include "CoreMinimal.h"

class FSlateWindowElementList;
struct FGeometry;

namespace ZQPaint
{
	// A disc of the fill colour with a ring of RingWidth at its edge, both anti-aliased, in one mesh.
	// The ring is never thinner than one physical pixel and fills the disc when wider than the
	// radius; a transparent fill or ring is left out. Nothing for a radius that is not positive.
	void DrawCircle(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Centre, float Radius, const FLinearColor& FillColor,
		float RingWidth, const FLinearColor& RingColor);
	// An arc from StartDegrees over SweepDegrees (at most one turn either way), angles measured
	// clockwise from straight up, as one anti-aliased line of the width.
	void DrawArc(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Centre, float Radius, float StartDegrees, float SweepDegrees,
		float Width, const FLinearColor& Color);
	// An open chevron Size high and Size / 2 wide about the centre, pointing right for a direction
	// of 0 or more, left below 0. Nothing for a size that is not positive.
	void DrawChevron(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Centre, float Size, float Direction, float Width,
		const FLinearColor& Color);
}
