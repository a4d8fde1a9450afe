// The mesh builder of the menu painters: vertices, ring bands, filled shapes, shadows and glows,
// and the custom-vertex element they end in.
#include "UI/ZQMeshBuilder.h"

#include "Application/SlateApplicationBase.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderer.h"
#include "UI/ZQColor.h"
#include "UI/ZQPaintShapes.h"
#include "UI/ZQStyleRecords.h"

float FZQBoxShape::GetMaxRadius() const
{
	return FMath::Max(FMath::Max(Radius[0], Radius[1]), FMath::Max(Radius[2], Radius[3]));
}

FZQMeshPaint FZQMeshPaint::MakeFlat(const FLinearColor& InColor)
{
	FZQMeshPaint Paint;
	Paint.Color = InColor;
	return Paint;
}

FZQMeshPaint FZQMeshPaint::FromFill(const FZQFill& Fill, const FVector2f& Position, const FVector2f& Size)
{
	if (Fill.Kind == FZQFill::KindGradient && Fill.Stops.Num() > 1)
	{
		FZQMeshPaint Paint;
		Paint.Kind = 1;
		Paint.Stops = Fill.Stops;
		Paint.Direction = ZQPaint::GetDirection(Fill.Angle);
		const float Cos = Paint.Direction.X;
		const float Sin = Paint.Direction.Y;
		Paint.Center = Position + Size * 0.5f;
		// The rectangle's length along the direction, so that t runs from 0 to 1 across it.
		Paint.Extent = FMath::Max(FMath::Abs(Size.X * Cos) + FMath::Abs(Size.Y * Sin), 0.001f);
		return Paint;
	}
	if (Fill.Kind == FZQFill::KindGradient && Fill.Stops.Num() == 1)
	{
		return MakeFlat(Fill.Stops[0]);
	}
	return MakeFlat(Fill.Color);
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

int32 FZQMeshBuilder::AddVertex(const FVector2f& Position, const FLinearColor& Color)
{
	const FLinearColor Clamped(Color.R, Color.G, Color.B, FMath::Clamp(Color.A, 0.0f, 1.0f));
	Vertices.Add(FSlateVertex::Make(RenderTransform, Position, FVector2f(0.0f, 0.0f), Clamped.ToFColor(true)));
	return Vertices.Num() - 1;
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
	for (int32 I = 0; I < Count; ++I)
	{
		const int32 J = (I + 1) % Count;
		AddTriangle(A[I], B[I], B[J]);
		AddTriangle(A[I], B[J], A[J]);
	}
}

void FZQMeshBuilder::AddOutlineVertices(TArrayView<const FVector2f> Points, float Opacity, const FZQMeshPaint& Paint, const FVector2f& Shift, TArray<int32>& OutRing)
{
	OutRing.Reset();
	for (const FVector2f& Point : Points)
	{
		FLinearColor Color = Paint.ColorAt(Point);
		Color.A *= Opacity;
		OutRing.Add(AddVertex(Point + Shift, Color));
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
	for (int32 I = 0; I < RingA.Num(); ++I)
	{
		AddTriangle(CentreIndex, RingA[I], RingA[(I + 1) % RingA.Num()]);
	}
}

void FZQMeshBuilder::AddRings(const FZQBoxShape& Shape, int32 Segments, TArrayView<const float> Offsets, TArrayView<const float> Alphas, const FZQMeshPaint& Paint,
	const FVector2f& Shift)
{
	RingA.Reset();
	for (int32 Ring = 0; Ring < Offsets.Num(); ++Ring)
	{
		ZQPaint::BuildRectPath(Shape, Offsets[Ring], Segments, Outline);
		if (Outline.Num() < 3)
		{
			return;
		}
		AddOutlineVertices(Outline, Ring < Alphas.Num() ? Alphas[Ring] : 0.0f, Paint, Shift, RingB);
		if (Ring > 0)
		{
			AddRingStrip(RingA, RingB);
		}
		Swap(RingA, RingB);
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
		AddFilledShape(Shape, Segments, Offsets[0], Alpha, Paint, Offset);
		AddRings(Shape, Segments, TArrayView<const float>(Offsets, 7), TArrayView<const float>(Alphas, 7), Paint, Offset);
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
	FSlateDrawElement::MakeCustomVerts(Elements, static_cast<uint32>(Layer), Handle, Vertices, Indices, nullptr, 0, 0);
}
