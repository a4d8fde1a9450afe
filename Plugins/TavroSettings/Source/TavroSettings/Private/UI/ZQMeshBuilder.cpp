// The mesh builder of the menu painters: vertices, ring bands, filled shapes, shadows and glows,
// the custom-vertex element they end in, and convex polygons filled into a mesh.
#include "UI/ZQMeshBuilder.h"

#include "Application/SlateApplicationBase.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderer.h"
#include "Styling/CoreStyle.h"
#include "Styling/ISlateStyle.h"
#include "UI/ZQColor.h"
#include "UI/ZQFill.h"
#include "UI/ZQOutlines.h"
#include "UI/ZQPaintOpacity.h"

namespace
{
	// Room for Extra more elements, growing at least twofold so that many small steps stay linear.
	template <typename ElementType>
	void ReserveMeshRoom(TArray<ElementType>& Array, int32 Extra)
	{
		if (Array.Num() + Extra > Array.Max())
		{
			Array.Reserve(FMath::Max(Array.Num() + Extra, 2 * Array.Max()));
		}
	}

	bool IsFiniteMeshPoint(const FVector2f& Point)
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
			if (!IsFiniteMeshPoint(Point))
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

FZQMeshPaint FZQMeshPaint::MakeFlat(const FLinearColor& InColor)
{
	FZQMeshPaint Paint;
	Paint.Color = InColor;
	return Paint;
}

FZQMeshPaint FZQMeshPaint::FromFill(const FZQFill& Fill, const FVector2f& Position, const FVector2f& Size)
{
	FZQMeshPaint Paint;
	Paint.SetFromFill(Fill, Position, Size);
	return Paint;
}

void FZQMeshPaint::SetFromFill(const FZQFill& Fill, const FVector2f& Position, const FVector2f& Size)
{
	if (Fill.Kind == FZQFill::KindGradient && Fill.Stops.Num() > 1)
	{
		Kind = 1;
		Color = FLinearColor::Transparent;
		Stops = Fill.Stops;
		Direction = ZQPaint::GetDirection(Fill.Angle);
		const float Cos = Direction.X;
		const float Sin = Direction.Y;
		Center = Position + Size * 0.5f;
		// The rectangle's length along the direction, so that t runs from 0 to 1 across it.
		Extent = FMath::Max(FMath::Abs(Size.X * Cos) + FMath::Abs(Size.Y * Sin), 0.001f);
		return;
	}
	const FLinearColor Flat = Fill.Kind == FZQFill::KindGradient && Fill.Stops.Num() == 1 ? Fill.Stops[0] : Fill.Color;
	Kind = 0;
	Color = Flat;
	Stops.Reset();
	Center = FVector2f(0.0f, 0.0f);
	Direction = FVector2f(1.0f, 0.0f);
	Extent = 1.0f;
}

float FZQMeshPaint::GetGradientT(const FVector2f& Point) const
{
	const float T = ((Point - Center) | Direction) / Extent + 0.5f;
	return FMath::Clamp(T, 0.0f, 1.0f);
}

FLinearColor FZQMeshPaint::ColorAt(const FVector2f& Point) const
{
	if (!IsGradient())
	{
		return Color;
	}
	if (Stops.Num() == 0)
	{
		return FLinearColor::Transparent;
	}
	if (Stops.Num() == 1)
	{
		return Stops[0];
	}
	const float D = GetGradientT(Point) * static_cast<float>(Stops.Num() - 1);
	const int32 Index = FMath::Min(FMath::FloorToInt(D), Stops.Num() - 2);
	return ZQColor::Lerp(Stops[Index], Stops[Index + 1], D - static_cast<float>(Index));
}

FZQMeshBuilder::FZQMeshBuilder(const FGeometry& Geometry)
	: RenderTransform(Geometry.GetAccumulatedRenderTransform()), Scale(FMath::Max(Geometry.GetAccumulatedLayoutTransformScale(), 0.01f))
{
}

namespace
{
	// The buffers one transient mesh borrows; one set per nesting depth.
	struct FTransientMeshBuffers
	{
		TArray<FSlateVertex> Vertices;
		TArray<SlateIndex> Indices;
		TArray<FVector2f> Outline;
		TArray<int32> RingA;
		TArray<int32> RingB;
		TArray<int32> InnerRing;
		TArray<int32> OuterRing;
	};

	TArray<FTransientMeshBuffers>& TransientMeshPool()
	{
		static TArray<FTransientMeshBuffers> Pool;
		return Pool;
	}

	int32 TransientMeshDepth = 0;

	template <typename ArrayType>
	void BorrowMeshBuffer(ArrayType& Into, ArrayType& From)
	{
		Into = MoveTemp(From);
		Into.Reset();
	}
}

FZQTransientMesh::FZQTransientMesh(const FGeometry& Geometry) : FZQMeshBuilder(Geometry)
{
	TArray<FTransientMeshBuffers>& Pool = TransientMeshPool();
	if (Pool.Num() <= TransientMeshDepth)
	{
		Pool.AddDefaulted();
	}
	FTransientMeshBuffers& Buffers = Pool[TransientMeshDepth++];
	BorrowMeshBuffer(Vertices, Buffers.Vertices);
	BorrowMeshBuffer(Indices, Buffers.Indices);
	BorrowMeshBuffer(Outline, Buffers.Outline);
	BorrowMeshBuffer(RingA, Buffers.RingA);
	BorrowMeshBuffer(RingB, Buffers.RingB);
	BorrowMeshBuffer(InnerRing, Buffers.InnerRing);
	BorrowMeshBuffer(OuterRing, Buffers.OuterRing);
}

FZQTransientMesh::~FZQTransientMesh()
{
	FTransientMeshBuffers& Buffers = TransientMeshPool()[--TransientMeshDepth];
	Buffers.Vertices = MoveTemp(Vertices);
	Buffers.Indices = MoveTemp(Indices);
	Buffers.Outline = MoveTemp(Outline);
	Buffers.RingA = MoveTemp(RingA);
	Buffers.RingB = MoveTemp(RingB);
	Buffers.InnerRing = MoveTemp(InnerRing);
	Buffers.OuterRing = MoveTemp(OuterRing);
}

FColor FZQMeshBuilder::ToVertexColor(const FLinearColor& Color)
{
	return FLinearColor(Color.R, Color.G, Color.B, FMath::Clamp(Color.A, 0.0f, 1.0f)).ToFColor(true);
}

int32 FZQMeshBuilder::AddVertex(const FVector2f& Position, const FLinearColor& Color)
{
	return AddVertex(Position, ToVertexColor(Color));
}

int32 FZQMeshBuilder::AddVertex(const FVector2f& Position, const FColor& Color)
{
	return Vertices.Add(FSlateVertex::Make(RenderTransform, Position, FVector2f(0.0f, 0.0f), Color));
}

void FZQMeshBuilder::AddTriangle(int32 A, int32 B, int32 C)
{
	Indices.Add(static_cast<SlateIndex>(A));
	Indices.Add(static_cast<SlateIndex>(B));
	Indices.Add(static_cast<SlateIndex>(C));
}

void FZQMeshBuilder::AddRingStrip(TArrayView<const int32> A, TArrayView<const int32> B)
{
	const int32 Count = FMath::Min(A.Num(), B.Num());
	ReserveMeshRoom(Indices, 6 * Count);
	// A triangle on a shared vertex twice has no area: where a ring's points meet, it is left out.
	const auto AddWithArea = [this](int32 P, int32 Q, int32 R) {
		if (P != Q && Q != R && R != P)
		{
			AddTriangle(P, Q, R);
		}
	};
	for (int32 I = 0; I < Count; ++I)
	{
		const int32 J = (I + 1) % Count;
		AddWithArea(A[I], B[I], B[J]);
		AddWithArea(A[I], B[J], A[J]);
	}
}

void FZQMeshBuilder::AddOutlineVertices(TArrayView<const FVector2f> Points, float Opacity, const FZQMeshPaint& Paint, const FVector2f& Shift, TArray<int32>& OutRing)
{
	OutRing.Reset();
	const int32 Count = Points.Num();
	if (Count == 0)
	{
		return;
	}
	ReserveMeshRoom(Vertices, Count);
	// Points that meet (a corner whose radius shrank to nothing, a side of no length) share one
	// vertex: a point equal to the one before it takes its vertex, and the trailing points equal to
	// the first take the first's.
	int32 Trailing = Count;
	while (Trailing > 1 && Points[Trailing - 1] == Points[0])
	{
		--Trailing;
	}
	// One colour for the whole ring, converted once.
	FLinearColor Flat = Paint.Color;
	Flat.A *= Opacity;
	const FColor FlatColor = ToVertexColor(Flat);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (Index >= Trailing)
		{
			OutRing.Add(OutRing[0]);
			continue;
		}
		if (Index > 0 && Points[Index] == Points[Index - 1])
		{
			OutRing.Add(OutRing.Last());
			continue;
		}
		if (!Paint.IsGradient())
		{
			OutRing.Add(AddVertex(Points[Index] + Shift, FlatColor));
			continue;
		}
		FLinearColor Color = Paint.ColorAt(Points[Index]);
		Color.A *= Opacity;
		OutRing.Add(AddVertex(Points[Index] + Shift, Color));
	}
}

void FZQMeshBuilder::AddFilledShape(const FZQBoxShape& Shape, int32 Segments, float Offset, float Opacity, const FZQMeshPaint& Paint, const FVector2f& Shift)
{
	ZQPaint::BuildRectPath(Shape, Offset, Segments, Outline);
	if (Outline.Num() < 3)
	{
		return;
	}
	FVector2f Centre(0.0f, 0.0f);
	for (const FVector2f& Point : Outline)
	{
		Centre += Point;
	}
	Centre /= static_cast<float>(Outline.Num());
	FLinearColor CentreColor = Paint.ColorAt(Centre);
	CentreColor.A *= Opacity;
	const int32 CentreIndex = AddVertex(Centre + Shift, CentreColor);
	AddOutlineVertices(Outline, Opacity, Paint, Shift, RingA);
	ReserveMeshRoom(Indices, 3 * RingA.Num());
	for (int32 I = 0; I < RingA.Num(); ++I)
	{
		const int32 Next = RingA[(I + 1) % RingA.Num()];
		if (Next != RingA[I])
		{
			AddTriangle(CentreIndex, RingA[I], Next);
		}
	}
}

void FZQMeshBuilder::AddRings(const FZQBoxShape& Shape, int32 Segments, TArrayView<const float> Offsets, TArrayView<const float> Alphas, const FZQMeshPaint& Paint,
	const FVector2f& Shift)
{
	RingA.Reset();
	AddRingsFrom(0, Shape, Segments, Offsets, Alphas, Paint, Shift);
}

void FZQMeshBuilder::AddRingsFrom(int32 FirstRing, const FZQBoxShape& Shape, int32 Segments, TArrayView<const float> Offsets, TArrayView<const float> Alphas,
	const FZQMeshPaint& Paint, const FVector2f& Shift)
{
	for (int32 Ring = FirstRing; Ring < Offsets.Num(); ++Ring)
	{
		ZQPaint::BuildRectPath(Shape, Offsets[Ring], Segments, Outline);
		if (Outline.Num() < 3)
		{
			return;
		}
		if (Ring == FirstRing)
		{
			// Every ring has about as many points as the first.
			ReserveMeshRoom(Vertices, (Offsets.Num() - FirstRing) * Outline.Num());
			ReserveMeshRoom(Indices, (Offsets.Num() - 1) * 6 * Outline.Num());
		}
		AddOutlineVertices(Outline, Ring < Alphas.Num() ? Alphas[Ring] : 0.0f, Paint, Shift, RingB);
		if (Ring > 0)
		{
			AddRingStrip(RingA, RingB);
		}
		Swap(RingA, RingB);
	}
}

namespace
{
	// A shadow ring's vertex colour: the shadow's colour at the ring's alpha.
	FColor ToRingColor(const FLinearColor& Color, float Alpha)
	{
		FLinearColor Ring = Color;
		Ring.A *= Alpha;
		return FZQMeshBuilder::ToVertexColor(Ring);
	}

	// Whether the band from the ring at Inner to the ring at Outer shades as the two bands through
	// the ring at Middle do: the middle ring's colour is its neighbours' mean, and each of its points
	// lies halfway between theirs (every corner's arc grows evenly across the three, none shrinking
	// to a point part of the way).
	bool IsFalloffStraight(const FZQBoxShape& Shape, int32 Segments, float Inner, float Middle, float Outer, const FColor& InnerColor, const FColor& MiddleColor,
		const FColor& OuterColor)
	{
		if (InnerColor.R != MiddleColor.R || InnerColor.G != MiddleColor.G || InnerColor.B != MiddleColor.B || OuterColor.R != MiddleColor.R ||
			OuterColor.G != MiddleColor.G || OuterColor.B != MiddleColor.B || int32(InnerColor.A) + int32(OuterColor.A) != 2 * int32(MiddleColor.A))
		{
			return false;
		}
		if (FMath::Abs(Middle - 0.5f * (Inner + Outer)) > 1e-4f * FMath::Max(Outer - Inner, 1.0f))
		{
			return false;
		}
		static thread_local TArray<FVector2f> InnerPoints;
		static thread_local TArray<FVector2f> MiddlePoints;
		static thread_local TArray<FVector2f> OuterPoints;
		ZQPaint::BuildRectPath(Shape, Inner, Segments, InnerPoints);
		ZQPaint::BuildRectPath(Shape, Middle, Segments, MiddlePoints);
		ZQPaint::BuildRectPath(Shape, Outer, Segments, OuterPoints);
		if (MiddlePoints.Num() < 3 || InnerPoints.Num() != MiddlePoints.Num() || OuterPoints.Num() != MiddlePoints.Num())
		{
			return false;
		}
		// Within what float arithmetic leaves of a point at the halfway offset.
		constexpr float Tolerance = 1e-3f;
		for (int32 Index = 0; Index < MiddlePoints.Num(); ++Index)
		{
			const FVector2f Halfway = (InnerPoints[Index] + OuterPoints[Index]) * 0.5f;
			if (FMath::Abs(Halfway.X - MiddlePoints[Index].X) > Tolerance || FMath::Abs(Halfway.Y - MiddlePoints[Index].Y) > Tolerance)
			{
				return false;
			}
		}
		return true;
	}
}

void FZQMeshBuilder::AddShadow(const FZQBoxShape& Shape, const FVector2f& Offset, float Blur, const FLinearColor& Color, float Alpha)
{
	const FZQMeshPaint Paint = FZQMeshPaint::MakeFlat(Color);
	const float MaxRadius = Shape.GetMaxRadius();
	if (Blur > 1.0f / Scale)
	{
		// Seven rings across the blur, fading by smoothstep from the inner ring outward.
		const int32 Segments = ZQPaint::GetCornerSegments(MaxRadius + FMath::Max(Blur * 0.5f, 0.0f), Scale);
		float Offsets[7];
		float Alphas[7];
		for (int32 I = 0; I < 7; ++I)
		{
			const float U = static_cast<float>(I) / 6.0f;
			Offsets[I] = (U - 0.5f) * Blur;
			Alphas[I] = Alpha * (1.0f - 3.0f * U * U + 2.0f * U * U * U);
		}
		// Rings that add no pixel of their own are left out: the middle one where the falloff runs
		// straight through it, and every ring past the first that is clear.
		const bool bStraightMiddle = IsFalloffStraight(Shape, Segments, Offsets[2], Offsets[3], Offsets[4], ToRingColor(Color, Alphas[2]), ToRingColor(Color, Alphas[3]),
			ToRingColor(Color, Alphas[4]));
		float KeptOffsets[7];
		float KeptAlphas[7];
		int32 Kept = 0;
		for (int32 I = 0; I < 7; ++I)
		{
			if (I == 3 && bStraightMiddle)
			{
				continue;
			}
			KeptOffsets[Kept] = Offsets[I];
			KeptAlphas[Kept] = Alphas[I];
			++Kept;
			if (I > 0 && ToRingColor(Color, Alphas[I]).A == 0)
			{
				break;
			}
		}
		// The fan's outline is the first ring (the same points at the same alpha): the rings go on from it.
		RingA.Reset();
		AddFilledShape(Shape, Segments, Offsets[0], Alphas[0], Paint, Offset);
		if (RingA.Num() > 0)
		{
			AddRingsFrom(1, Shape, Segments, TArrayView<const float>(KeptOffsets, Kept), TArrayView<const float>(KeptAlphas, Kept), Paint, Offset);
		}
		return;
	}
	ZQPaint::BuildRectPath(Shape, 0.0f, ZQPaint::GetCornerSegments(MaxRadius, Scale), Outline);
	for (FVector2f& Point : Outline)
	{
		Point += Offset;
	}
	ZQPaint::BuildShapeMesh(*this, Outline, Paint, Alpha, true);
}

void FZQMeshBuilder::AddGlow(const FZQBoxShape& Shape, float GlowSize, const FLinearColor& Color)
{
	const int32 Segments = ZQPaint::GetCornerSegments(Shape.GetMaxRadius() + FMath::Max(GlowSize, 0.0f), Scale);
	// Fades in over half a physical pixel inside the edge, then out as (1 - i/5)^2.
	const float Offsets[7] = {-0.5f / Scale, 0.0f, 0.2f * GlowSize, 0.4f * GlowSize, 0.6f * GlowSize, 0.8f * GlowSize, GlowSize};
	const float Alphas[7] = {0.0f, 1.0f, 0.64f, 0.36f, 0.16f, 0.04f, 0.0f};
	AddRings(Shape, Segments, TArrayView<const float>(Offsets, 7), TArrayView<const float>(Alphas, 7), FZQMeshPaint::MakeFlat(Color), FVector2f(0.0f, 0.0f));
}

void FZQMeshBuilder::AddBorderRing(const FZQBoxShape& Shape, float Width, const FZQMeshPaint& Paint, float Opacity)
{
	const float Feather = 0.5f / Scale;
	const float Band = FMath::Max(Width, 1.0f / Scale);
	const int32 Segments = ZQPaint::GetCornerSegments(Shape.GetMaxRadius() + Feather, Scale);
	const float Offsets[4] = {-Band - Feather, -Band + Feather, -Feather, Feather};
	const float Alphas[4] = {0.0f, Opacity, Opacity, 0.0f};
	AddRings(Shape, Segments, TArrayView<const float>(Offsets, 4), TArrayView<const float>(Alphas, 4), Paint, FVector2f(0.0f, 0.0f));
}

void FZQMeshBuilder::AddCircleRing(const FVector2f& Centre, float Radius, int32 Segments, const FLinearColor& Color, TArray<int32>& OutRing)
{
	OutRing.Reset();
	for (int32 Index = 0; Index < Segments; ++Index)
	{
		const float Angle = 2.0f * UE_PI * static_cast<float>(Index) / static_cast<float>(Segments);
		OutRing.Add(AddVertex(Centre + FVector2f(FMath::Cos(Angle), FMath::Sin(Angle)) * Radius, Color));
	}
}

void FZQMeshBuilder::Submit(FSlateWindowElementList& Elements, int32 Layer) const
{
	if (Vertices.Num() < 3 || Indices.Num() < 3)
	{
		return;
	}
	FSlateResourceHandle Handle;
	if (FSlateApplicationBase::IsInitialized())
	{
		if (FSlateRenderer* Renderer = FSlateApplicationBase::Get().GetRenderer())
		{
			Handle = Renderer->GetResourceHandle(*ZQPaint::GetWhiteBrushResource());
		}
	}
	const float Opacity = ZQPaint::GetInheritedOpacity();
	if (Opacity >= 1.0f)
	{
		FSlateDrawElement::MakeCustomVerts(Elements, static_cast<uint32>(Layer), Handle, Vertices, Indices, nullptr, 0, 0);
		return;
	}
	TArray<FSlateVertex> Faded = Vertices;
	for (FSlateVertex& Vertex : Faded)
	{
		Vertex.Color.A = uint8(FMath::RoundToInt(float(Vertex.Color.A) * Opacity));
	}
	FSlateDrawElement::MakeCustomVerts(Elements, static_cast<uint32>(Layer), Handle, Faded, Indices, nullptr, 0, 0);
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
	// The outlines of one call, kept for the next: a frame of small marks allocates none. The fill
	// never runs into itself, so one set per thread is enough.
	static thread_local TArray<FVector2f> Points;
	static thread_local TArray<FVector2f> Inner;
	static thread_local TArray<FVector2f> Outer;
	static thread_local TArray<int32> InnerRing;
	static thread_local TArray<int32> OuterRing;
	RemoveNearDuplicates(Polygon, Points);
	if (Points.Num() < 3)
	{
		return;
	}
	const float HalfPixel = 0.5f / Mesh.GetScale();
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
		OffsetPolygon(Points, HalfPixel, Outer);
		InnerRing.Reset();
		OuterRing.Reset();
		for (int32 Index = 0; Index < Points.Num(); ++Index)
		{
			InnerRing.Add(Mesh.AddVertex(Inner[Index], Shade(Inner[Index], 1.0f)));
			OuterRing.Add(Mesh.AddVertex(Outer[Index], Shade(Outer[Index], 0.0f)));
		}
		Mesh.AddRingStrip(InnerRing, OuterRing);
	}
}

const FSlateBrush* ZQPaint::GetWhiteBrushResource()
{
	static const FName WhiteBrush(TEXT("WhiteBrush"));
	return FCoreStyle::Get().GetBrush(WhiteBrush);
}
