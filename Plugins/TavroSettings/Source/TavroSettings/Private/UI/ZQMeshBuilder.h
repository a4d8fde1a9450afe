// Coloured triangle meshes of the menu painters: how a mesh's vertices are coloured, the builder that
// collects vertices and hands them to Slate, one that borrows its buffers for a single draw, and
// convex polygons filled into a mesh.
#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "Rendering/RenderingCommon.h"

class FSlateWindowElementList;
struct FGeometry;
struct FSlateBrush;
struct FZQBoxShape;
struct FZQFill;

// How the vertices of a mesh are coloured: one flat colour, or evenly spaced stops along a direction.
struct FZQMeshPaint
{
	// 0 flat colour, 1 linear gradient.
	uint8 Kind = 0;
	FLinearColor Color = FLinearColor::Transparent;
	TArray<FLinearColor> Stops;
	FVector2f Center = FVector2f(0.0f, 0.0f);
	FVector2f Direction = FVector2f(1.0f, 0.0f);
	// The gradient's length along Direction: t runs from 0 to 1 over it, centred on Center.
	float Extent = 1.0f;

	static FZQMeshPaint MakeFlat(const FLinearColor& InColor);
	// The paint of a fill over a rectangle: a gradient spans the rectangle along its angle.
	static FZQMeshPaint FromFill(const FZQFill& Fill, const FVector2f& Position, const FVector2f& Size);
	// The same written over this paint, a gradient's stops copied into the room they had.
	void SetFromFill(const FZQFill& Fill, const FVector2f& Position, const FVector2f& Size);

	bool IsGradient() const { return Kind == 1; }
	// Where a point lies along the gradient, 0..1.
	float GetGradientT(const FVector2f& Point) const;
	FLinearColor ColorAt(const FVector2f& Point) const;
};

// The vertices and triangles of one custom-vertex draw, built on the stack for one paint call.
// Positions are local to the widget geometry; its render transform places them in the window.
class FZQMeshBuilder
{
public:
	explicit FZQMeshBuilder(const FGeometry& Geometry);

	// Physical pixels per local unit, never below 0.01.
	float GetScale() const { return Scale; }

	// The new vertex's index; the alpha is clamped to 0..1 and the colour stored as 8-bit sRGB.
	int32 AddVertex(const FVector2f& Position, const FLinearColor& Color);
	// The same with the colour already in its 8-bit form, for many vertices of one colour.
	int32 AddVertex(const FVector2f& Position, const FColor& Color);
	// The 8-bit sRGB form AddVertex stores a colour in.
	static FColor ToVertexColor(const FLinearColor& Color);
	void AddTriangle(int32 A, int32 B, int32 C);
	// Joins two closed rings of vertices over the smaller count, wrapping at the end; a triangle
	// that would use one vertex twice is left out.
	void AddRingStrip(TArrayView<const int32> RingA, TArrayView<const int32> RingB);

	// The shape's outline at an offset, filled as a fan around its centroid and moved by Shift.
	void AddFilledShape(const FZQBoxShape& Shape, int32 Segments, float Offset, float Opacity, const FZQMeshPaint& Paint, const FVector2f& Shift);
	// One outline per offset, each with its alpha factor, consecutive outlines joined into bands.
	void AddRings(const FZQBoxShape& Shape, int32 Segments, TArrayView<const float> Offsets, TArrayView<const float> Alphas, const FZQMeshPaint& Paint,
		const FVector2f& Shift);
	// A drop shadow: feathered over the blur when it spans more than a physical pixel, else sharp.
	void AddShadow(const FZQBoxShape& Shape, const FVector2f& Offset, float Blur, const FLinearColor& Color, float Alpha);
	// An outer glow fading out over GlowSize from the shape's edge.
	void AddGlow(const FZQBoxShape& Shape, float GlowSize, const FLinearColor& Color);
	// A border band of the width (at least one physical pixel) inside the shape's outline, both
	// edges fading over one physical pixel.
	void AddBorderRing(const FZQBoxShape& Shape, float Width, const FZQMeshPaint& Paint, float Opacity);
	// Segments vertices on a circle about the centre, the first straight right, going clockwise on
	// screen; their indices go to OutRing.
	void AddCircleRing(const FVector2f& Centre, float Radius, int32 Segments, const FLinearColor& Color, TArray<int32>& OutRing);

	// One custom-vertex element on the white brush; nothing with fewer than three vertices or indices.
	void Submit(FSlateWindowElementList& Elements, int32 Layer) const;

	TArray<FSlateVertex> Vertices;
	TArray<SlateIndex> Indices;

protected:
	TArray<FVector2f> Outline;
	TArray<int32> RingA;
	TArray<int32> RingB;

private:
	// The rings from FirstRing on, the ring before it already in RingA.
	void AddRingsFrom(int32 FirstRing, const FZQBoxShape& Shape, int32 Segments, TArrayView<const float> Offsets, TArrayView<const float> Alphas, const FZQMeshPaint& Paint,
		const FVector2f& Shift);
	// Appends a vertex per outline point, coloured by the paint at the point; points that meet
	// share one. OutRing gets each point's vertex.
	void AddOutlineVertices(TArrayView<const FVector2f> Points, float Opacity, const FZQMeshPaint& Paint, const FVector2f& Shift, TArray<int32>& OutRing);

	FSlateRenderTransform RenderTransform;
	float Scale = 1.0f;
};

// A mesh built for one draw call and dropped: its buffers, with two rings of vertex indices for
// the caller, are lent by a pool of the game thread and handed back, so a steady frame of small
// marks allocates nothing. Never kept past the call that made it.
class FZQTransientMesh : public FZQMeshBuilder
{
public:
	explicit FZQTransientMesh(const FGeometry& Geometry);
	~FZQTransientMesh();
	FZQTransientMesh(const FZQTransientMesh&) = delete;
	FZQTransientMesh& operator=(const FZQTransientMesh&) = delete;

	TArray<int32> InnerRing;
	TArray<int32> OuterRing;
};

namespace ZQPaint
{
	// The part of a polygon where the paint's gradient parameter is at least (or at most) Value.
	TArray<FVector2f> ClipPolygonAtGradient(TArrayView<const FVector2f> Polygon, const FZQMeshPaint& Paint, float Value, bool bKeepAbove);
	// Fills a convex polygon into the mesh, coloured by the paint; with anti-aliasing its edges fade
	// out over one physical pixel.
	void BuildShapeMesh(FZQMeshBuilder& Mesh, TArrayView<const FVector2f> Polygon, const FZQMeshPaint& Paint, float Opacity, bool bAntialias);

	// The core style's "WhiteBrush": custom vertices drawn with it show their own colours.
	const FSlateBrush* GetWhiteBrushResource();
}
