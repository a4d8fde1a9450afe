// The shape primitives of the menu painters: filled polygons, lines, diamonds and corner brackets,
// drawn as custom vertices or line elements, and the clip test of a painted geometry.
#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"

class FSlateRect;
class FSlateWindowElementList;
class FZQMeshBuilder;
struct FGeometry;

namespace ZQPaint
{
	void FillPolygon(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, TArrayView<const FVector2f> Points, const FLinearColor& Color);
	// An open polyline, or a closed one that returns to its first point.
	void DrawPolyline(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, TArrayView<const FVector2f> Points, float Thickness,
		const FLinearColor& Color, bool bClosed);
	// One anti-aliased line element through the points, never thinner than half a pixel.
	void DrawLines(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, TArrayView<const FVector2f> Points, float Thickness, const FLinearColor& Color);

	// A filled diamond whose corners lie Size / 2 from the centre; nothing for a size that is not positive.
	void DrawDiamond(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Centre, float Size, const FLinearColor& Color);
	// The same diamond filled into a mesh, for a painter that keeps the mesh and submits it again.
	void BuildDiamond(FZQMeshBuilder& Mesh, const FVector2f& Centre, float Size, const FLinearColor& Color);
	// L-shaped brackets at the rectangle's four corners, their arms at most half a side, drawn
	// inside the rectangle by half the thickness; nothing for a negative size.
	void DrawCornerBrackets(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, float ArmLength,
		float Thickness, const FLinearColor& Color);
	// Whether the geometry's window rectangle overlaps the culling rectangle by at least one whole
	// pixel each way, edges rounded to the nearest pixel.
	bool IsVisibleInClip(const FGeometry& Geometry, const FSlateRect& CullingRect);
}
