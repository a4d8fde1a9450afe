// Circles, arcs and chevrons of the menu painters.
#include "UI/ZQPaintMarks.h"

#include "Layout/Geometry.h"
#include "UI/ZQMeshBuilder.h"
#include "UI/ZQPaintShapes.h"

namespace
{
	constexpr float MarkVisibleAlpha = 0.001f;

	FLinearColor MarkCleared(const FLinearColor& Color)
	{
		return Color.CopyWithNewOpacity(0.0f);
	}

	// Triangles from a centre vertex to each edge of a ring.
	void AddCircleFan(FZQMeshBuilder& Mesh, int32 Middle, const TArray<int32>& Ring)
	{
		for (int32 Index = 0; Index < Ring.Num(); ++Index)
		{
			Mesh.AddTriangle(Middle, Ring[Index], Ring[(Index + 1) % Ring.Num()]);
		}
	}
}

void ZQPaint::DrawCircle(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Centre, float Radius, const FLinearColor& FillColor,
	float RingWidth, const FLinearColor& RingColor)
{
	if (!(Radius > 0.0f) || !FMath::IsFinite(Radius) || !FMath::IsFinite(Centre.X) || !FMath::IsFinite(Centre.Y))
	{
		return;
	}
	FZQTransientMesh Mesh(Geometry);
	const float Scale = Mesh.GetScale();
	// More segments for a larger circle on screen, from 16 to 128.
	const int32 Segments = FMath::Clamp(FMath::CeilToInt(0.75f * Radius * Scale), 16, 128);
	const float Feather = 0.5f / Scale;
	const bool bRing = RingWidth > 0.0f && RingColor.A > MarkVisibleAlpha;

	TArray<int32>& Inner = Mesh.InnerRing;
	TArray<int32>& Outer = Mesh.OuterRing;
	if (FillColor.A > MarkVisibleAlpha)
	{
		const float FillRadius = bRing ? Radius - RingWidth * 0.5f : Radius;
		const int32 Middle = Mesh.AddVertex(Centre, FillColor);
		Mesh.AddCircleRing(Centre, FMath::Max(FillRadius - Feather, 0.0f), Segments, FillColor, Inner);
		AddCircleFan(Mesh, Middle, Inner);
		if (!bRing)
		{
			Mesh.AddCircleRing(Centre, FillRadius + Feather, Segments, MarkCleared(FillColor), Outer);
			Mesh.AddRingStrip(Inner, Outer);
		}
	}
	if (bRing)
	{
		// Four rings: the soft inner edge, the solid band and the soft outer edge between them.
		const float InnerRadius = FMath::Max(Radius - FMath::Max(1.0f / Scale, RingWidth), 0.0f);
		if (InnerRadius - Feather > 0.0f)
		{
			Mesh.AddCircleRing(Centre, InnerRadius - Feather, Segments, MarkCleared(RingColor), Inner);
			Mesh.AddCircleRing(Centre, InnerRadius + Feather, Segments, RingColor, Outer);
			Mesh.AddRingStrip(Inner, Outer);
		}
		else
		{
			// A ring that reaches the centre fills the disc: it has no inner edge to soften.
			const int32 Middle = Mesh.AddVertex(Centre, RingColor);
			Mesh.AddCircleRing(Centre, InnerRadius + Feather, Segments, RingColor, Outer);
			AddCircleFan(Mesh, Middle, Outer);
		}
		Swap(Inner, Outer);
		Mesh.AddCircleRing(Centre, Radius - Feather, Segments, RingColor, Outer);
		Mesh.AddRingStrip(Inner, Outer);
		Swap(Inner, Outer);
		Mesh.AddCircleRing(Centre, Radius + Feather, Segments, MarkCleared(RingColor), Outer);
		Mesh.AddRingStrip(Inner, Outer);
	}
	Mesh.Submit(Elements, Layer);
}

void ZQPaint::DrawArc(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Centre, float Radius, float StartDegrees, float SweepDegrees,
	float Width, const FLinearColor& Color)
{
	if (!(Radius > 0.0f) || !(FMath::Abs(SweepDegrees) > 1e-8f) || !(Color.A > MarkVisibleAlpha))
	{
		return;
	}
	const float Sweep = FMath::Clamp(SweepDegrees, -360.0f, 360.0f);
	const int32 Segments = FMath::Clamp(FMath::CeilToInt(FMath::Abs(Sweep) / 5.0f), 2, 96);
	// Kept for the next arc, so that a frame of marks allocates none.
	static thread_local TArray<FVector2f> Points;
	Points.Reset();
	for (int32 Index = 0; Index <= Segments; ++Index)
	{
		// 0 degrees is straight up; angles grow clockwise on screen.
		const float Radians = FMath::DegreesToRadians(StartDegrees + static_cast<float>(Index) * Sweep / static_cast<float>(Segments) - 90.0f);
		Points.Add(Centre + FVector2f(FMath::Cos(Radians), FMath::Sin(Radians)) * Radius);
	}
	DrawLines(Elements, Layer, Geometry, Points, Width, Color);
}

void ZQPaint::DrawChevron(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Centre, float Size, float Direction, float Width,
	const FLinearColor& Color)
{
	if (!(Size > 0.0f))
	{
		return;
	}
	const float Reach = Direction >= 0.0f ? Size * 0.25f : -Size * 0.25f;
	const FVector2f Points[3] = {
		FVector2f(Centre.X - Reach, Centre.Y - Size * 0.5f),
		FVector2f(Centre.X + Reach, Centre.Y),
		FVector2f(Centre.X - Reach, Centre.Y + Size * 0.5f),
	};
	DrawPolyline(Elements, Layer, Geometry, TArrayView<const FVector2f>(Points, 3), Width, Color, false);
}
