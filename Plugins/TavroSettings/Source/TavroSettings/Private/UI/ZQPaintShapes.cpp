// Box outlines, polygon offsets and clips, filled polygons and lines of the menu painters.
#include "UI/ZQPaintShapes.h"

#include "Layout/Geometry.h"
#include "Layout/SlateRect.h"
#include "Rendering/DrawElements.h"
#include "Styling/CoreStyle.h"
#include "Styling/ISlateStyle.h"
#include "UI/ZQMeshBuilder.h"
#include "UI/ZQStyleRecords.h"

namespace
{
	// 2 - sqrt(2): how much longer a 45-degree cut grows per unit of outset.
	constexpr float ChamferOutsetGrowth = 0.58578646f;

	bool IsTinyNormal(const FVector2f& Normal)
	{
		return FMath::Abs(Normal.X) <= 1e-4f && FMath::Abs(Normal.Y) <= 1e-4f;
	}

	bool IsFinitePoint(const FVector2f& Point)
	{
		return FMath::IsFinite(Point.X) && FMath::IsFinite(Point.Y);
	}

	// Points within 0.01 on both axes of the point kept before them go, then trailing ones that
	// meet the first point.
	void RemoveNearDuplicates(TArrayView<const FVector2f> Polygon, TArray<FVector2f>& OutPoints)
	{
		OutPoints.Reset();
		const auto Near = [](const FVector2f& A, const FVector2f& B) { return FMath::Abs(A.X - B.X) <= 0.01f && FMath::Abs(A.Y - B.Y) <= 0.01f; };
		for (const FVector2f& Point : Polygon)
		{
			if (!IsFinitePoint(Point))
			{
				OutPoints.Reset();
				return;
			}
			if (OutPoints.Num() == 0 || !Near(Point, OutPoints.Last()))
			{
				OutPoints.Add(Point);
			}
		}
		while (OutPoints.Num() > 1 && Near(OutPoints.Last(), OutPoints[0]))
		{
			OutPoints.Pop();
		}
	}
}

int32 ZQPaint::GetCornerSegments(float Extent, float Scale)
{
	const float Root = 1.6f * FMath::Sqrt(FMath::Max(Extent * Scale, 0.0f));
	if (FMath::IsNaN(Root))
	{
		return 2;
	}
	if (Root >= 16.0f)
	{
		return 16;
	}
	return FMath::Clamp(FMath::CeilToInt(Root), 2, 16);
}

void ZQPaint::BuildRectPath(const FZQBoxShape& Shape, float Outset, int32 Segments, TArray<FVector2f>& OutPoints)
{
	OutPoints.Reset();
	const float Width = Shape.Size.X;
	const float Height = Shape.Size.Y;
	bool bUsable = Width > 0.0f && Height > 0.0f && IsFinitePoint(Shape.Position) && FMath::IsFinite(Width) && FMath::IsFinite(Height) && FMath::IsFinite(Outset) &&
		!FMath::IsNaN(Shape.Chamfer);
	for (const float Radius : Shape.Radius)
	{
		bUsable = bUsable && !FMath::IsNaN(Radius);
	}
	if (!bUsable)
	{
		return;
	}
	// Half the shorter side bounds every radius and cut; the corners sit on the box's own edges.
	const float Half = FMath::Max(FMath::Min(Width, Height) * 0.5f, 0.0f);
	const FVector2f Corners[4] = {
		Shape.Position,
		FVector2f(Shape.Position.X + Width, Shape.Position.Y),
		FVector2f(Shape.Position.X + Width, Shape.Position.Y + Height),
		FVector2f(Shape.Position.X, Shape.Position.Y + Height),
	};
	const FVector2f Diagonals[4] = {FVector2f(1.0f, 1.0f), FVector2f(-1.0f, 1.0f), FVector2f(-1.0f, -1.0f), FVector2f(1.0f, -1.0f)};
	const float StartAngles[4] = {180.0f, 270.0f, 0.0f, 90.0f};
	for (int32 Corner = 0; Corner < 4; ++Corner)
	{
		const FVector2f& Diagonal = Diagonals[Corner];
		FVector2f Centre;
		float Radius = 0.0f;
		int32 Steps = Segments;
		if (Shape.Chamfer > 0.0f && (Shape.CornerMask & (1 << Corner)) != 0)
		{
			Radius = FMath::Max(FMath::Min(Shape.Chamfer, Half) + Outset * ChamferOutsetGrowth, 0.0f);
			Centre = Corners[Corner] - Diagonal * Outset + Diagonal * Radius;
			Steps = 1;
		}
		else
		{
			if (Segments < 0)
			{
				continue;
			}
			const float Rounded = FMath::Clamp(Shape.Radius[Corner], 0.0f, Half);
			Radius = FMath::Max(Rounded + Outset, 0.0f);
			Centre = Corners[Corner] + Diagonal * FMath::Max(-Outset, Rounded);
		}
		for (int32 Step = 0; Step <= Steps; ++Step)
		{
			const float Angle = StartAngles[Corner] + (Steps > 0 ? static_cast<float>(Step) * 90.0f / static_cast<float>(Steps) : 0.0f);
			OutPoints.Add(Centre + GetDirection(Angle) * Radius);
		}
	}
}

void ZQPaint::OffsetPolygon(TArrayView<const FVector2f> Points, float Distance, TArray<FVector2f>& OutPoints)
{
	OutPoints.Reset();
	const int32 Count = Points.Num();
	if (Count <= 2)
	{
		OutPoints.Append(Points.GetData(), Count);
		return;
	}
	FVector2f Centroid(0.0f, 0.0f);
	for (const FVector2f& Point : Points)
	{
		Centroid += Point;
	}
	Centroid /= static_cast<float>(Count);
	// The edge's unit normal on the side away from the centroid.
	const auto EdgeNormal = [&Centroid](const FVector2f& From, const FVector2f& To) {
		const FVector2f Edge = To - From;
		const float Length = Edge.Size();
		if (!(Length >= 1e-6f))
		{
			return FVector2f(0.0f, 0.0f);
		}
		const FVector2f Normal(Edge.Y / Length, -Edge.X / Length);
		return (Normal | ((From + To) * 0.5f - Centroid)) < 0.0f ? -Normal : Normal;
	};
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FVector2f& Vertex = Points[Index];
		const FVector2f PreviousNormal = EdgeNormal(Points[(Index + Count - 1) % Count], Vertex);
		const FVector2f NextNormal = EdgeNormal(Vertex, Points[(Index + 1) % Count]);
		const FVector2f Before = IsTinyNormal(PreviousNormal) ? NextNormal : PreviousNormal;
		const FVector2f After = IsTinyNormal(NextNormal) ? PreviousNormal : NextNormal;
		const FVector2f Sum = Before + After;
		const float Length = Sum.Size();
		if (Length >= 1e-6f)
		{
			// A mitre join, its length capped at four times the distance.
			const FVector2f Mitre = Sum / Length;
			OutPoints.Add(Vertex + Mitre * (Distance / FMath::Max(Mitre | After, 0.25f)));
		}
		else
		{
			OutPoints.Add(Vertex + After * Distance);
		}
	}
}

TArray<FVector2f> ZQPaint::ClipPolygonAtGradient(TArrayView<const FVector2f> Polygon, const FZQMeshPaint& Paint, float Value, bool bKeepAbove)
{
	TArray<FVector2f> Kept;
	const auto Side = [&](const FVector2f& Point) {
		const float T = ((Point - Paint.Center) | Paint.Direction) / Paint.Extent + 0.5f;
		return T - Value;
	};
	const int32 Count = Polygon.Num();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FVector2f& From = Polygon[Index];
		const FVector2f& To = Polygon[(Index + 1) % Count];
		const float M = Side(From);
		const float N = Side(To);
		const bool bFromInside = bKeepAbove ? M >= 0.0f : M <= 0.0f;
		const bool bToInside = bKeepAbove ? N >= 0.0f : N <= 0.0f;
		if (bFromInside)
		{
			Kept.Add(From);
		}
		if (bFromInside != bToInside)
		{
			const float Fraction = FMath::Abs(M - N) <= 1e-9f ? 0.5f : M / (M - N);
			Kept.Add(From + (To - From) * Fraction);
		}
	}
	return Kept;
}

void ZQPaint::BuildShapeMesh(FZQMeshBuilder& Mesh, TArrayView<const FVector2f> Polygon, const FZQMeshPaint& Paint, float Opacity, bool bAntialias)
{
	TArray<FVector2f> Points;
	RemoveNearDuplicates(Polygon, Points);
	if (Points.Num() < 3)
	{
		return;
	}
	const float HalfPixel = 0.5f / Mesh.GetScale();
	TArray<FVector2f> Inner;
	if (bAntialias)
	{
		OffsetPolygon(Points, -HalfPixel, Inner);
	}
	else
	{
		Inner = Points;
	}

	const auto Shade = [&Paint, Opacity](const FVector2f& Point, float Factor) {
		FLinearColor Color = Paint.ColorAt(Point);
		Color.A = FMath::Clamp(Color.A * Opacity * Factor, 0.0f, 1.0f);
		return Color;
	};
	const auto AddFan = [&Mesh, &Shade](TArrayView<const FVector2f> Piece) {
		const int32 First = Mesh.AddVertex(Piece[0], Shade(Piece[0], 1.0f));
		int32 Previous = Mesh.AddVertex(Piece[1], Shade(Piece[1], 1.0f));
		for (int32 Index = 2; Index < Piece.Num(); ++Index)
		{
			const int32 Current = Mesh.AddVertex(Piece[Index], Shade(Piece[Index], 1.0f));
			Mesh.AddTriangle(First, Previous, Current);
			Previous = Current;
		}
	};
	// A gradient of more than two stops is cut at its stops, so that vertex colours interpolate exactly.
	const int32 NumStops = Paint.Stops.Num();
	if (Paint.IsGradient() && NumStops > 2)
	{
		for (int32 Interval = 0; Interval < NumStops - 1; ++Interval)
		{
			TArray<FVector2f> Piece = Inner;
			if (Interval > 0)
			{
				Piece = ClipPolygonAtGradient(Piece, Paint, static_cast<float>(Interval) / static_cast<float>(NumStops - 1), true);
			}
			if (Interval < NumStops - 2)
			{
				Piece = ClipPolygonAtGradient(Piece, Paint, static_cast<float>(Interval + 1) / static_cast<float>(NumStops - 1), false);
			}
			if (Piece.Num() >= 3)
			{
				AddFan(Piece);
			}
		}
	}
	else
	{
		AddFan(Inner);
	}
	if (bAntialias)
	{
		TArray<FVector2f> Outer;
		OffsetPolygon(Points, HalfPixel, Outer);
		TArray<int32> InnerRing;
		TArray<int32> OuterRing;
		for (int32 Index = 0; Index < Points.Num(); ++Index)
		{
			InnerRing.Add(Mesh.AddVertex(Inner[Index], Shade(Inner[Index], 1.0f)));
			OuterRing.Add(Mesh.AddVertex(Outer[Index], Shade(Outer[Index], 0.0f)));
		}
		Mesh.AddRingStrip(InnerRing, OuterRing);
	}
}

void ZQPaint::FillPolygon(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, TArrayView<const FVector2f> Points, const FLinearColor& Color)
{
	if (Points.Num() < 3 || !(Color.A > 0.001f))
	{
		return;
	}
	FZQMeshBuilder Mesh(Geometry);
	BuildShapeMesh(Mesh, Points, FZQMeshPaint::MakeFlat(Color), 1.0f, true);
	Mesh.Submit(Elements, Layer);
}

void ZQPaint::DrawPolyline(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, TArrayView<const FVector2f> Points, float Thickness,
	const FLinearColor& Color, bool bClosed)
{
	TArray<FVector2f> Line(Points.GetData(), Points.Num());
	if (bClosed && Line.Num() > 2)
	{
		Line.Add(Line[0]);
	}
	DrawLines(Elements, Layer, Geometry, MoveTemp(Line), Thickness, Color);
}

void ZQPaint::DrawLines(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, TArray<FVector2f> Points, float Thickness, const FLinearColor& Color)
{
	if (Points.Num() < 2 || !(Color.A > 0.001f) || !(Thickness > 0.0f) || !FMath::IsFinite(Thickness))
	{
		return;
	}
	TArray<FVector2D> LinePoints;
	LinePoints.Reserve(Points.Num());
	for (const FVector2f& Point : Points)
	{
		if (!IsFinitePoint(Point))
		{
			return;
		}
		LinePoints.Add(FVector2D(Point));
	}
	const float Scaled = FMath::Max(Thickness * Geometry.GetAccumulatedLayoutTransformScale(), 0.5f);
	FSlateDrawElement::MakeLines(Elements, static_cast<uint32>(Layer), Geometry.ToPaintGeometry(), MoveTemp(LinePoints), ESlateDrawEffect::None, Color, true, Scaled);
}

void ZQPaint::DrawDiamond(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Centre, float Size, const FLinearColor& Color)
{
	const float Half = Size * 0.5f;
	const FVector2f Corners[4] = {
		FVector2f(Centre.X, Centre.Y - Half),
		FVector2f(Centre.X + Half, Centre.Y),
		FVector2f(Centre.X, Centre.Y + Half),
		FVector2f(Centre.X - Half, Centre.Y),
	};
	FillPolygon(Elements, Layer, Geometry, TArrayView<const FVector2f>(Corners, 4), Color);
}

void ZQPaint::DrawCornerBrackets(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, float ArmLength,
	float Thickness, const FLinearColor& Color)
{
	if (!(Color.A > 0.001f) || !(Thickness > 0.0f))
	{
		return;
	}
	const float X0 = Position.X + Thickness * 0.5f;
	const float Y0 = Position.Y + Thickness * 0.5f;
	const float X1 = Position.X + Size.X - Thickness * 0.5f;
	const float Y1 = Position.Y + Size.Y - Thickness * 0.5f;
	const float Vertical = FMath::Min((Y1 - Y0) * 0.5f, ArmLength);
	const float Horizontal = FMath::Min((X1 - X0) * 0.5f, ArmLength);
	DrawLines(Elements, Layer, Geometry, {FVector2f(X0, Y0 + Vertical), FVector2f(X0, Y0), FVector2f(X0 + Horizontal, Y0)}, Thickness, Color);
	DrawLines(Elements, Layer, Geometry, {FVector2f(X1 - Horizontal, Y0), FVector2f(X1, Y0), FVector2f(X1, Y0 + Vertical)}, Thickness, Color);
	DrawLines(Elements, Layer, Geometry, {FVector2f(X1, Y1 - Vertical), FVector2f(X1, Y1), FVector2f(X1 - Horizontal, Y1)}, Thickness, Color);
	DrawLines(Elements, Layer, Geometry, {FVector2f(X0 + Horizontal, Y1), FVector2f(X0, Y1), FVector2f(X0, Y1 - Vertical)}, Thickness, Color);
}

void ZQPaint::FillRect(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, const FZQFill& Fill,
	const FVector4f& Radii, float Opacity)
{
	if (!(Size.X > 0.0f) || !(Size.Y > 0.0f) || !(Opacity > 0.001f) || !Fill.IsVisible())
	{
		return;
	}
	FZQBoxShape Shape;
	Shape.Position = Position;
	Shape.Size = Size;
	Shape.Radius[0] = Radii.X;
	Shape.Radius[1] = Radii.Y;
	Shape.Radius[2] = Radii.Z;
	Shape.Radius[3] = Radii.W;
	FZQMeshBuilder Mesh(Geometry);
	TArray<FVector2f> Outline;
	BuildRectPath(Shape, 0.0f, GetCornerSegments(Shape.GetMaxRadius(), Mesh.GetScale()), Outline);
	BuildShapeMesh(Mesh, Outline, FZQMeshPaint::FromFill(Fill, Position, Size), Opacity, true);
	Mesh.Submit(Elements, Layer);
}

bool ZQPaint::IsVisibleInClip(const FGeometry& Geometry, const FSlateRect& CullingRect)
{
	const FSlateRenderTransform& Transform = Geometry.GetAccumulatedRenderTransform();
	const FVector2D A = Transform.TransformPoint(FVector2D(0.0, 0.0));
	const FVector2D B = Transform.TransformPoint(Geometry.GetLocalSize());
	const auto Round = [](double Value) { return FMath::FloorToDouble(Value + 0.5); };
	const double Left = FMath::Max(Round(FMath::Min(A.X, B.X)), Round(CullingRect.Left));
	const double Right = FMath::Min(Round(FMath::Max(A.X, B.X)), Round(CullingRect.Right));
	const double Top = FMath::Max(Round(FMath::Min(A.Y, B.Y)), Round(CullingRect.Top));
	const double Bottom = FMath::Min(Round(FMath::Max(A.Y, B.Y)), Round(CullingRect.Bottom));
	return Right - Left >= 1.0 && Bottom - Top >= 1.0;
}

const FSlateBrush* ZQPaint::GetWhiteBrushResource()
{
	return FCoreStyle::Get().GetBrush(TEXT("WhiteBrush"));
}

FVector2f ZQPaint::GetDirection(float Degrees)
{
	const float Turn = NormalizeAngle(Degrees);
	if (Turn == 0.0f)
	{
		return FVector2f(1.0f, 0.0f);
	}
	if (Turn == 90.0f)
	{
		return FVector2f(0.0f, 1.0f);
	}
	if (Turn == 180.0f)
	{
		return FVector2f(-1.0f, 0.0f);
	}
	if (Turn == 270.0f)
	{
		return FVector2f(0.0f, -1.0f);
	}
	const float Radians = FMath::DegreesToRadians(Degrees);
	return FVector2f(FMath::Cos(Radians), FMath::Sin(Radians));
}

float ZQPaint::NormalizeAngle(float Degrees)
{
	const float Reduced = FMath::Fmod(Degrees, 360.0f);
	return Reduced < 0.0f ? Reduced + 360.0f : Reduced;
}
