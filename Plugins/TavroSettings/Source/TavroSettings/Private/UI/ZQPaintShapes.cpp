// Filled polygons, lines, diamonds and corner brackets of the menu painters, and the clip test of a
// painted geometry.
#include "UI/ZQPaintShapes.h"

#include "Layout/Geometry.h"
#include "Layout/SlateRect.h"
#include "Rendering/DrawElements.h"
#include "UI/ZQMeshBuilder.h"
#include "UI/ZQPaintOpacity.h"

namespace
{
	bool IsFinitePoint(const FVector2f& Point)
	{
		return FMath::IsFinite(Point.X) && FMath::IsFinite(Point.Y);
	}

	// Adds to the caller's mesh without submitting it. The checks are needed here too, because
	// BuildDiamond comes straight to this function and not through FillPolygon.
	void FillPolygonInto(FZQMeshBuilder& Mesh, TArrayView<const FVector2f> Points, const FLinearColor& Color)
	{
		if (Points.Num() >= 3 && Color.A > 0.001f)
		{
			ZQPaint::BuildShapeMesh(Mesh, Points, FZQMeshPaint::MakeFlat(Color), 1.0f, true);
		}
	}
}

void ZQPaint::FillPolygon(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, TArrayView<const FVector2f> Points, const FLinearColor& Color)
{
	// Tested before the mesh is made, so a polygon with nothing to show submits nothing. The
	// negated comparison also turns away an alpha that is not a number, which a plain "<=" would
	// let through.
	if (Points.Num() < 3 || !(Color.A > 0.001f))
	{
		return;
	}
	FZQTransientMesh Mesh(Geometry);
	FillPolygonInto(Mesh, Points, Color);
	Mesh.Submit(Elements, Layer);
}

void ZQPaint::DrawPolyline(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, TArrayView<const FVector2f> Points, float Thickness,
	const FLinearColor& Color, bool bClosed)
{
	// With two points or fewer there is no area to enclose: closing A, B would only draw the same
	// segment back from B to A.
	if (!bClosed || Points.Num() <= 2)
	{
		DrawLines(Elements, Layer, Geometry, Points, Thickness, Color);
		return;
	}
	// Kept for the next outline, so that a frame of marks allocates none.
	static thread_local TArray<FVector2f> Line;
	Line.Reset();
	Line.Append(Points.GetData(), Points.Num());
	// The line element joins consecutive points only, so the first point is repeated at the end: 4
	// corners become 5 points and 4 edges.
	Line.Add(Points[0]);
	DrawLines(Elements, Layer, Geometry, Line, Thickness, Color);
}

void ZQPaint::DrawLines(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, TArrayView<const FVector2f> Points, float Thickness,
	const FLinearColor& Color)
{
	// The alpha tested is the colour's own, before the inherited opacity is applied below.
	if (Points.Num() < 2 || !(Color.A > 0.001f) || !(Thickness > 0.0f) || !FMath::IsFinite(Thickness))
	{
		return;
	}
	// One point that is not finite drops the whole line; skipping just that point would join its
	// neighbours with a segment nobody asked for.
	for (const FVector2f& Point : Points)
	{
		if (!IsFinitePoint(Point))
		{
			return;
		}
	}
	// The engine takes the points by value: this array is the one allocation a line element costs.
	TArray<FVector2D> LinePoints;
	LinePoints.Reserve(Points.Num());
	for (const FVector2f& Point : Points)
	{
		LinePoints.Add(FVector2D(Point));
	}
	// The width is converted from local units by the layout scale and kept at 0.5 or more: 2 at
	// scale 1.5 gives 3, while 0.2 gives 0.3 and is raised to 0.5.
	const float Scaled = FMath::Max(Thickness * Geometry.GetAccumulatedLayoutTransformScale(), 0.5f);
	// The points stay in local units, since the paint geometry carries the transform. The
	// inherited opacity is multiplied in here, so callers pass the colour without it; doing both
	// would fade the line twice.
	FSlateDrawElement::MakeLines(Elements, static_cast<uint32>(Layer), Geometry.ToPaintGeometry(), MoveTemp(LinePoints), ESlateDrawEffect::None, ZQPaint::WithInheritedOpacity(Color), true, Scaled);
}

void ZQPaint::DrawDiamond(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Centre, float Size, const FLinearColor& Color)
{
	FZQTransientMesh Mesh(Geometry);
	BuildDiamond(Mesh, Centre, Size, Color);
	Mesh.Submit(Elements, Layer);
}

// Leaves submitting to the caller, so a diamond can share one mesh with other shapes.
void ZQPaint::BuildDiamond(FZQMeshBuilder& Mesh, const FVector2f& Centre, float Size, const FLinearColor& Color)
{
	if (!(Size > 0.0f))
	{
		return;
	}
	// Size is measured from tip to tip: a size of 10 about (20, 20) puts the corners at (20, 15),
	// (25, 20), (20, 25) and (15, 20).
	const float Half = Size * 0.5f;
	const FVector2f Corners[4] = {
		FVector2f(Centre.X, Centre.Y - Half),
		FVector2f(Centre.X + Half, Centre.Y),
		FVector2f(Centre.X, Centre.Y + Half),
		FVector2f(Centre.X - Half, Centre.Y),
	};
	FillPolygonInto(Mesh, TArrayView<const FVector2f>(Corners, 4), Color);
}

void ZQPaint::DrawCornerBrackets(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, float ArmLength,
	float Thickness, const FLinearColor& Color)
{
	if (!(Color.A > 0.001f) || !(Thickness > 0.0f) || !(Size.X >= 0.0f) || !(Size.Y >= 0.0f))
	{
		return;
	}
	// A line is centred on its points, so the path is moved in by half the thickness to keep the
	// stroke within the box: a width of 100 from 0 with thickness 4 runs from 2 to 98.
	const float X0 = Position.X + Thickness * 0.5f;
	const float Y0 = Position.Y + Thickness * 0.5f;
	const float X1 = Position.X + Size.X - Thickness * 0.5f;
	const float Y1 = Position.Y + Size.Y - Thickness * 0.5f;
	// An arm takes at most half its side, so that two facing brackets meet instead of overlapping:
	// on a path 96 long, an arm length of 60 becomes 48.
	const float Vertical = FMath::Min((Y1 - Y0) * 0.5f, ArmLength);
	const float Horizontal = FMath::Min((X1 - X0) * 0.5f, ArmLength);
	// Each bracket is one line from arm end through the corner to the other arm end, which keeps
	// the corner joined.
	const FVector2f Brackets[4][3] = {
		{FVector2f(X0, Y0 + Vertical), FVector2f(X0, Y0), FVector2f(X0 + Horizontal, Y0)},
		{FVector2f(X1 - Horizontal, Y0), FVector2f(X1, Y0), FVector2f(X1, Y0 + Vertical)},
		{FVector2f(X1, Y1 - Vertical), FVector2f(X1, Y1), FVector2f(X1 - Horizontal, Y1)},
		{FVector2f(X0 + Horizontal, Y1), FVector2f(X0, Y1), FVector2f(X0, Y1 - Vertical)},
	};
	for (const FVector2f (&Bracket)[3] : Brackets)
	{
		DrawLines(Elements, Layer, Geometry, TArrayView<const FVector2f>(Bracket, 3), Thickness, Color);
	}
}

bool ZQPaint::IsVisibleInClip(const FGeometry& Geometry, const FSlateRect& CullingRect)
{
	const FSlateRenderTransform& Transform = Geometry.GetAccumulatedRenderTransform();
	// Only the origin and the opposite corner are transformed; the Min and Max below put them in
	// order again when the transform mirrors the geometry.
	const FVector2D A = Transform.TransformPoint(FVector2D(0.0, 0.0));
	const FVector2D B = Transform.TransformPoint(Geometry.GetLocalSize());
	// Halves go up for negative values as well: 0.5 becomes 1 and -0.5 becomes 0.
	const auto Round = [](double Value) { return FMath::FloorToDouble(Value + 0.5); };
	const double Left = FMath::Max(Round(FMath::Min(A.X, B.X)), Round(CullingRect.Left));
	const double Right = FMath::Min(Round(FMath::Max(A.X, B.X)), Round(CullingRect.Right));
	const double Top = FMath::Max(Round(FMath::Min(A.Y, B.Y)), Round(CullingRect.Top));
	const double Bottom = FMath::Min(Round(FMath::Max(A.Y, B.Y)), Round(CullingRect.Bottom));
	// At least one whole pixel must remain each way after rounding: 10.4 to 10.6 becomes 10 to 11
	// and counts, 10.6 to 11.4 becomes 11 to 11 and does not. Rectangles that lie apart give a
	// negative difference and fail too.
	return Right - Left >= 1.0 && Bottom - Top >= 1.0;
}
