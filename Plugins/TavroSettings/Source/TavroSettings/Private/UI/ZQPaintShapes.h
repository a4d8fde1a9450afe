// The shape primitives of the menu painters: box outlines with rounded or cut corners, offsets of
// convex polygons, filled polygons and lines, drawn as custom vertices or line elements.
#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"

class FSlateRect;
class FSlateWindowElementList;
class FZQMeshBuilder;
struct FGeometry;
struct FSlateBrush;
struct FZQBoxShape;
struct FZQFill;
struct FZQMeshPaint;

namespace ZQPaint
{
	// The outline of a box grown by Outset (shrunk when negative), clockwise on screen from the
	// top-left corner: Segments + 1 points per rounded corner (none when Segments is negative) and
	// two per cut corner. Empty for a box without area or with a value that is not a number.
	void BuildRectPath(const FZQBoxShape& Shape, float Outset, int32 Segments, TArray<FVector2f>& OutPoints);
	// The corner segment count for an extent in local units at a geometry scale: it grows with the
	// square root of the extent on screen, from 2 to 16.
	int32 GetCornerSegments(float Extent, float Scale);

	// A convex polygon moved outward by Distance (inward when negative) with mitred corners.
	void OffsetPolygon(TArrayView<const FVector2f> Points, float Distance, TArray<FVector2f>& OutPoints);
	// The part of a polygon where the paint's gradient parameter is at least (or at most) Value.
	TArray<FVector2f> ClipPolygonAtGradient(TArrayView<const FVector2f> Polygon, const FZQMeshPaint& Paint, float Value, bool bKeepAbove);
	// Fills a convex polygon into the mesh, coloured by the paint; with anti-aliasing its edges fade
	// out over one physical pixel.
	void BuildShapeMesh(FZQMeshBuilder& Mesh, TArrayView<const FVector2f> Polygon, const FZQMeshPaint& Paint, float Opacity, bool bAntialias);

	void FillPolygon(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, TArrayView<const FVector2f> Points, const FLinearColor& Color);
	// An open polyline, or a closed one that returns to its first point.
	void DrawPolyline(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, TArrayView<const FVector2f> Points, float Thickness,
		const FLinearColor& Color, bool bClosed);
	// One anti-aliased line element through the points, never thinner than half a pixel.
	void DrawLines(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, TArray<FVector2f> Points, float Thickness, const FLinearColor& Color);

	// A filled diamond whose corners lie Size / 2 from the centre.
	void DrawDiamond(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Centre, float Size, const FLinearColor& Color);
	// L-shaped brackets at the rectangle's four corners, their arms at most half a side, drawn
	// inside the rectangle by half the thickness.
	void DrawCornerBrackets(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, float ArmLength,
		float Thickness, const FLinearColor& Color);
	// Fills a rectangle, its corners rounded by the radii (top-left, top-right, bottom-right,
	// bottom-left), with the fill at the opacity, as custom vertices on the white brush.
	void FillRect(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, const FZQFill& Fill,
		const FVector4f& Radii, float Opacity);

	// Whether the geometry's window rectangle overlaps the culling rectangle by at least one whole
	// pixel each way, edges rounded to the nearest pixel.
	bool IsVisibleInClip(const FGeometry& Geometry, const FSlateRect& CullingRect);

	// The core style's "WhiteBrush": custom vertices drawn with it show their own colours.
	const FSlateBrush* GetWhiteBrushResource();
	// Degrees reduced into 0..360.
	float NormalizeAngle(float Degrees);
	// The unit vector at an angle (y grows downwards), exact at multiples of 90 degrees so that
	// straight edges and axis gradients stay exact.
	FVector2f GetDirection(float Degrees);
}
