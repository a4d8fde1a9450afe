// The menus' shape primitives as recorded draw elements: box outlines with rounded and cut corners,
// polygon offsets, shadows, glows, ring bands, filled polygons and lines.
#include "EngineTestHarness.h"
#include "Framework/Application/SlateApplication.h"
#include "Layout/Geometry.h"
#include "Layout/SlateRect.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderer.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "UI/ZQMeshBuilder.h"
#include "UI/ZQOutlines.h"
#include "UI/ZQPaintShapes.h"
#include "UI/ZQStyleRecords.h"

namespace
{
	// Prints a coordinate with no more decimals than it needs: 1.500 becomes "1.5" and 10.000
	// becomes "10". Magnitudes under 0.0005 are set to 0 first, because a tiny negative left by
	// rounding would otherwise print as "-0" and fail the text comparison.
	FString ShapeNumber(float Value)
	{
		FString Text = FString::Printf(TEXT("%.3f"), FMath::Abs(Value) < 0.0005f ? 0.0f : Value);
		// The format writes three decimals, so for a finite value the stripping stops at the point
		// at the latest. The zeros of 100 therefore survive, and the point itself is removed
		// afterwards.
		while (Text.EndsWith(TEXT("0")))
		{
			Text.LeftChopInline(1);
		}
		Text.RemoveFromEnd(TEXT("."));
		return Text;
	}

	// "x,y x,y ..." with at most three decimals.
	FString DescribePoints(TArrayView<const FVector2f> Points)
	{
		TArray<FString> Parts;
		for (const FVector2f& Point : Points)
		{
			Parts.Add(ShapeNumber(Point.X) + TEXT(",") + ShapeNumber(Point.Y));
		}
		return FString::Join(Parts, TEXT(" "));
	}

	// Builds a box with the same radius at its four corners. The low four bits of Mask choose the
	// corners that a chamfer cuts, clockwise from bit 0 at the top left, so 0x05 cuts the top-left
	// and bottom-right ones. With a chamfer of 0 the mask has no effect.
	FZQBoxShape MakeBox(float X, float Y, float Width, float Height, float Radius = 0.0f, float Chamfer = 0.0f, uint8 Mask = 0x0F)
	{
		FZQBoxShape Shape;
		Shape.Position = FVector2f(X, Y);
		Shape.Size = FVector2f(Width, Height);
		for (float& Corner : Shape.Radius)
		{
			Corner = Radius;
		}
		Shape.Chamfer = Chamfer;
		Shape.CornerMask = Mask;
		return Shape;
	}

	// A 400 x 300 root without an offset, so a local point times Scale is its pixel.
	// RenderShapeMesh renders an image of the same numbers, which the shapes drawn at scale 1 fit
	// into directly.
	FGeometry ShapeRoot(float Scale = 1.0f)
	{
		return FGeometry::MakeRoot(FVector2D(400.0, 300.0), FSlateLayoutTransform(Scale, FVector2D(0.0, 0.0)));
	}

	// The kind of each recorded element with its layer and counts: "verts L3 72/210", "lines L1 2 t0.5".
	FString DescribeShapeElements(const FSlateWindowElementList& Elements)
	{
		TArray<FString> Parts;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			switch (Element.GetElementType())
			{
			case FSlateDrawElement::EElementType::ET_CustomVerts:
				Parts.Add(FString::Printf(TEXT("verts L%d %d/%d"), Element.GetLayer(), Element.Vertices.Num(), Element.Indices.Num()));
				break;
			case FSlateDrawElement::EElementType::ET_Line:
				// Anti-aliasing is the expected case and prints nothing; a line that lost it shows
				// up as " aliased" and breaks the comparison.
				Parts.Add(FString::Printf(TEXT("lines L%d %d t%s%s"), Element.GetLayer(), Element.Points.Num(), *ShapeNumber(Element.Thickness),
					Element.bAntialias ? TEXT("") : TEXT(" aliased")));
				break;
			default:
				Parts.Add(TEXT("other"));
				break;
			}
		}
		return FString::Join(Parts, TEXT(", "));
	}

	// Alpha is the vertex's byte, 0 to 255, returned as a float. A mesh without vertices gives 255
	// here and 0 in MaxVertexAlpha, so neither result alone tells that something was drawn.
	float MinVertexAlpha(const FZQMeshBuilder& Mesh)
	{
		uint8 Alpha = 255;
		for (const FSlateVertex& Vertex : Mesh.Vertices)
		{
			Alpha = FMath::Min(Alpha, Vertex.Color.A);
		}
		return Alpha;
	}

	float MaxVertexAlpha(const FZQMeshBuilder& Mesh)
	{
		uint8 Alpha = 0;
		for (const FSlateVertex& Vertex : Mesh.Vertices)
		{
			Alpha = FMath::Max(Alpha, Vertex.Color.A);
		}
		return Alpha;
	}
}

// Holds no state: each test builds its own meshes and element lists, so the tests do not depend on
// their order.
class FMenuShapeTest : public FEngineTest
{
};

// Compares whole outlines as text, which fixes the order and number of the points as well as their
// places. Repeated points count too: a square corner with one segment gives its corner twice.
TEST_F(FMenuShapeTest, BoxOutlinesRoundAndCutTheirCornersClockwiseFromTheTopLeft)
{
	struct FCase
	{
		const char* Name;
		FZQBoxShape Shape;
		float Outset;
		int32 Segments;
		const TCHAR* Expected;
	};
	// The grown cut works out as follows: its length goes from 10 to 10 + 2 - 1.414 = 10.586,
	// measured from the outline's new corner at -1, which puts its ends at 9.586. Zero segments
	// leave the other three corners one point each, the start of their arc, such as 100,-1.
	const FCase Cases[] = {
		{"radius 30 on a 100 x 40 box is clamped to 20, the outline spans the box's own height", MakeBox(0, 0, 100, 40, 30), 0.0f, 1,
			TEXT("0,20 20,0 80,0 100,20 100,20 80,40 20,40 0,20")},
		{"square corners", MakeBox(10, 20, 30, 40), 0.0f, 1, TEXT("10,20 10,20 40,20 40,20 40,60 40,60 10,60 10,60")},
		{"grown by 2: arcs of radius 2 round the square corners", MakeBox(0, 0, 10, 10), 2.0f, 1, TEXT("-2,0 0,-2 10,-2 12,0 12,10 10,12 0,12 -2,10")},
		{"shrunk by 3: radius 5 becomes 2 about the same centre", MakeBox(0, 0, 20, 20, 5), -3.0f, 1, TEXT("3,5 5,3 15,3 17,5 17,15 15,17 5,17 3,15")},
		{"shrunk past the radius: the arcs start inside the corner", MakeBox(0, 0, 20, 20, 1), -3.0f, 1, TEXT("3,3 3,3 17,3 17,3 17,17 17,17 3,17 3,17")},
		{"chamfer 10 on every corner", MakeBox(0, 0, 100, 40, 0, 10), 0.0f, 4, TEXT("0,10 10,0 90,0 100,10 100,30 90,40 10,40 0,30")},
		{"chamfer longer than half the shorter side cuts at most half of it", MakeBox(0, 0, 12, 12, 0, 10), 0.0f, 1, TEXT("0,6 6,0 6,0 12,6 12,6 6,12 6,12 0,6")},
		{"a cut grown by 1 moves out and lengthens by 2 - sqrt 2", MakeBox(0, 0, 100, 40, 0, 10, 0x01), 1.0f, 0,
			TEXT("-1,9.586 9.586,-1 100,-1 101,40 0,41")},
		{"negative segments leave rounded corners out and keep the cuts", MakeBox(0, 0, 100, 40, 8, 10, 0x0F), 0.0f, -1, TEXT("0,10 10,0 90,0 100,10 100,30 90,40 10,40 0,30")},
		{"negative segments without a cut give nothing", MakeBox(0, 0, 100, 40, 8), 0.0f, -1, TEXT("")},
		{"no width", MakeBox(0, 0, 0, 40, 8), 0.0f, 2, TEXT("")},
		{"negative height", MakeBox(0, 0, 40, -10), 0.0f, 2, TEXT("")},
		{"a radius that is not a number", MakeBox(0, 0, 40, 40, NAN), 0.0f, 2, TEXT("")},
		{"a position that is not a number", MakeBox(NAN, 0, 40, 40), 0.0f, 2, TEXT("")},
		{"an infinite outset", MakeBox(0, 0, 40, 40), INFINITY, 2, TEXT("")},
	};
	TArray<FVector2f> Points;
	for (const FCase& Case : Cases)
	{
		// Points is shared by the cases on purpose. BuildRectPath has to replace what the last
		// case left, and for a bad shape it has to leave the array empty, or the cases that expect
		// no text would show old points.
		ZQPaint::BuildRectPath(Case.Shape, Case.Outset, Case.Segments, Points);
		EXPECT_FSTREQ(DescribePoints(Points), Case.Expected) << Case.Name;
	}

	// Points per corner: chamfered 2, rounded segments + 1.
	ZQPaint::BuildRectPath(MakeBox(0, 0, 100, 40, 6, 10, 0x05), 0.0f, 4, Points);
	EXPECT_EQ(Points.Num(), 2 + 5 + 2 + 5);
	// The slice skips the two points of the top-left cut and takes the whole top-right arc. Four
	// segments step by 22.5 degrees, so its second point is 94 + 6 sin 22.5 = 96.296 across and 6
	// - 6 cos 22.5 = 0.457 down.
	EXPECT_FSTREQ(DescribePoints(TArrayView<const FVector2f>(Points).Slice(2, 5)), TEXT("94,0 96.296,0.457 98.243,1.757 99.543,3.704 100,6"));
}

TEST_F(FMenuShapeTest, CornerSegmentsGrowWithTheSquareRootOfTheRadiusOnScreen)
{
	// What counts is extent times scale: 8 at scale 2 is a radius of 16 pixels, and going from 4
	// to 16 pixels raises the count from 4 to 7, not fourfold. Results stay within 2 to 16, with
	// NaN and negative extents at the lower end and infinity at the upper.
	const struct
	{
		float Extent;
		float Scale;
		int32 Expected;
	} Cases[] = {{0.0f, 1.0f, 2}, {1.0f, 1.0f, 2}, {4.0f, 1.0f, 4}, {8.0f, 2.0f, 7}, {100.0f, 1.0f, 16}, {1e30f, 1.0f, 16}, {-5.0f, 1.0f, 2}, {NAN, 1.0f, 2}, {INFINITY, 1.0f, 16}};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(ZQPaint::GetCornerSegments(Case.Extent, Case.Scale), Case.Expected) << Case.Extent << " at " << Case.Scale;
	}
}

TEST_F(FMenuShapeTest, ConvexPolygonsGrowAndShrinkWithMitredCorners)
{
	struct FCase
	{
		const char* Name;
		TArray<FVector2f> Points;
		float Distance;
		const TCHAR* Expected;
	};
	// The points run clockwise on screen, the order BuildRectPath gives, and a positive distance
	// moves the edges outwards. At the sharp tip the full mitre would reach x = 107.5, but the
	// limit of four holds it at 104, while the two blunter corners keep their full mitre.
	const FCase Cases[] = {
		{"a square grown by 2 moves each corner 2 sqrt 2 along its diagonal", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2.0f, TEXT("-2,-2 12,-2 12,12 -2,12")},
		{"shrunk by 1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, -1.0f, TEXT("1,1 9,1 9,9 1,9")},
		{"two points are kept as they are", {{0, 0}, {10, 0}}, 5.0f, TEXT("0,0 10,0")},
		{"a repeated point takes the normal of its other edge", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}, 1.0f, TEXT("-1,-1 10,-1 11,0 11,11 -1,11")},
		// The mitre of this 15-degree tip would be 7.5 times the distance; it stops at four.
		{"a sharp tip is mitred within four times the distance", {{0, 0}, {100, 13.397f}, {0, 26.795f}}, 1.0f, TEXT("-1,-1.143 104,13.397 -1,27.938")},
	};
	TArray<FVector2f> Out;
	for (const FCase& Case : Cases)
	{
		// Out is reused like the outline array above, so each call has to replace the previous
		// polygon. That includes the two-point case, where the input is copied unchanged.
		ZQPaint::OffsetPolygon(Case.Points, Case.Distance, Out);
		EXPECT_FSTREQ(DescribePoints(Out), Case.Expected) << Case.Name;
	}
}

TEST_F(FMenuShapeTest, ShadowsAreSharpUpToOnePhysicalPixelOfBlurAndFeatheredOverSevenRingsBeyond)
{
	// A 100 x 40 box with radius 8 and a half-transparent black shadow moved by (2, 4).
	const FZQBoxShape Shape = MakeBox(10, 10, 100, 40, 8);
	// Both this alpha and the opacity passed to AddShadow scale the result; the cases pass 1, so
	// the strongest vertex is 0.5, stored as 127.
	const FLinearColor Shadow(0.0f, 0.0f, 0.0f, 0.5f);
	struct FCase
	{
		const char* Name;
		float Scale;
		float Blur;
		// Vertices and indices: sharp, the fill (24 points anti-aliased: 24 + 48 vertices, 22 + 48
		// triangles); feathered, a centre and seven rings of n, the first the fan's outline, joined by
		// six bands; where a ring's corners shrink to points, four vertices for the ring.
		int32 Vertices;
		int32 Indices;
		uint8 MaxAlpha;
	};
	// The choice between sharp and feathered depends on blur times scale, not on blur alone: 0.75
	// would be sharp at scale 1, but covers 1.5 pixels at scale 2. The segment count comes from
	// the outermost ring, radius plus half the blur, and a corner of n segments has n + 1 points:
	// 5 segments give rings of 24.
	const FCase Cases[] = {
		{"blur 0.5 at scale 1: sharp", 1.0f, 0.5f, 72, 210, 127},
		{"blur 1 at scale 1: still one pixel, sharp", 1.0f, 1.0f, 72, 210, 127},
		{"blur 1.5 at scale 1: 5 segments a corner from radius 8.75, rings of 24", 1.0f, 1.5f, 1 + 7 * 24, 3 * (24 + 6 * 2 * 24), 127},
		{"blur 0.75 at scale 2 spans 1.5 pixels: 7 segments a corner from 8.375 x 2", 2.0f, 0.75f, 1 + 7 * 32, 3 * (32 + 6 * 2 * 32), 127},
		// Rings 0 to 2 lie 100, 66.7 and 33.3 inside radius 8: four points each, joined to each other
		// by two triangles a side and to ring 3 by a fan of 16 at each corner.
		{"blur 200 at scale 1: 16 segments a corner at most", 1.0f, 200.0f, 1 + 3 * 4 + 4 * 68, 3 * (4 + 2 * 8 + (4 * 16 + 8) + 3 * 2 * 68), 127},
	};
	for (const FCase& Case : Cases)
	{
		FZQMeshBuilder Mesh(ShapeRoot(Case.Scale));
		Mesh.AddShadow(Shape, FVector2f(2.0f, 4.0f), Case.Blur, Shadow, 1.0f);
		EXPECT_EQ(Mesh.Vertices.Num(), Case.Vertices) << Case.Name;
		EXPECT_EQ(Mesh.Indices.Num(), Case.Indices) << Case.Name;
		EXPECT_EQ(MaxVertexAlpha(Mesh), Case.MaxAlpha) << Case.Name;
		// Holds for both kinds of shadow: a feathered one ends in a ring of alpha 0, a sharp one
		// in the outer ring of its anti-aliased fill.
		EXPECT_EQ(MinVertexAlpha(Mesh), 0) << Case.Name << ": the outer edge fades to nothing";
	}

	// The feathered shadow: its fan fills the outline grown by -blur/2, moved by the offset, and its
	// ring alphas fall by smoothstep from the box alpha to 0. The middle ring (102) lies on the
	// straight falloff from 151 to 53 and is left out.
	FZQMeshBuilder Mesh(ShapeRoot());
	Mesh.AddShadow(Shape, FVector2f(2.0f, 4.0f), 6.0f, FLinearColor::Black, 0.8f);
	// One vertex is the fan's centre and the rest are six rings of equal size. The division would
	// hide a remainder, so the next check multiplies back.
	const int32 Ring = (Mesh.Vertices.Num() - 1) / 6;
	EXPECT_EQ(Mesh.Vertices.Num(), 1 + 6 * Ring);
	// The fan has one triangle for each outline point, and each of the five bands between
	// neighbouring rings has two.
	EXPECT_EQ(Mesh.Indices.Num(), 3 * (Ring + 5 * 2 * Ring));
	TArray<FString> RingAlphas;
	// Starts at 1 to skip the centre, then steps by a whole ring, so it reads the first point of
	// each ring from the inside out.
	for (int32 Index = 1; Index < Mesh.Vertices.Num(); Index += Ring)
	{
		RingAlphas.Add(FString::FromInt(Mesh.Vertices[Index].Color.A));
	}
	// Smoothstep one sixth of the way out is 1 - 3/36 + 2/216 = 0.926; times the opacity 0.8 that
	// is 0.741, stored as 189. Both ends are exact: the full 0.8 is 204, and the last ring is 0.
	EXPECT_EQ(RingAlphas, TArray<FString>({TEXT("204"), TEXT("189"), TEXT("151"), TEXT("53"), TEXT("15"), TEXT("0")}));
	// The fan's first outline point: the top-left arc's start at (10 + 3, 10 + 8) plus (2, 4).
	EXPECT_FLOAT_EQ(Mesh.Vertices[1].Position.X, 15.0f);
	EXPECT_FLOAT_EQ(Mesh.Vertices[1].Position.Y, 22.0f);
	// The box's middle is (10 + 50, 10 + 20) = (60, 30); the shadow's offset (2, 4) moves it to
	// (62, 34).
	EXPECT_FLOAT_EQ(Mesh.Vertices[0].Position.X, 62.0f) << "the fan's centre is the outline's centroid, moved";
	EXPECT_FLOAT_EQ(Mesh.Vertices[0].Position.Y, 34.0f);
}

namespace
{
	// A feathered shadow built in full: seven rings of the outline grown by (i / 6 - 0.5) x blur with
	// alphas by smoothstep, a fan from the centroid over the first, every point its own vertex and
	// every band's triangles all drawn.
	void AddFullShadowRings(FZQMeshBuilder& Mesh, const FZQBoxShape& Shape, const FVector2f& Offset, float Blur, const FLinearColor& Color, float Alpha)
	{
		// The count is taken once, from the largest ring, and used for all seven. The bands below
		// join point K of one ring to point K of the next, which needs rings of equal length.
		const int32 Segments = ZQPaint::GetCornerSegments(Shape.GetMaxRadius() + Blur * 0.5f, Mesh.GetScale());
		TArray<FVector2f> Outline;
		// These hold the mesh indices of the last ring and of the one being added, not positions,
		// because AddTriangle takes indices.
		TArray<int32> Previous;
		TArray<int32> Current;
		for (int32 I = 0; I < 7; ++I)
		{
			const float U = static_cast<float>(I) / 6.0f;
			// U runs from 0 to 1, so the outset runs from minus half the blur to plus half. The
			// box's own edge is the middle ring.
			ZQPaint::BuildRectPath(Shape, (U - 0.5f) * Blur, Segments, Outline);
			FLinearColor Ring = Color;
			// Alpha falls by smoothstep: the full value at U = 0, half at U = 0.5 and nothing at U
			// = 1. The colour channels keep their values, so a tinted shadow fades without
			// darkening.
			Ring.A *= Alpha * (1.0f - 3.0f * U * U + 2.0f * U * U * U);
			int32 Centre = INDEX_NONE;
			if (I == 0)
			{
				FVector2f Centroid(0.0f, 0.0f);
				for (const FVector2f& Point : Outline)
				{
					Centroid += Point;
				}
				// The mean of the outline's points, which is the middle for these symmetric
				// shapes. It divides by the point count, so the shape must give an outline.
				Centroid /= static_cast<float>(Outline.Num());
				// Added before the ring's own points, with the same alpha, so the fan inside the
				// first ring is evenly filled.
				Centre = Mesh.AddVertex(Centroid + Offset, Ring);
			}
			Current.Reset();
			for (const FVector2f& Point : Outline)
			{
				Current.Add(Mesh.AddVertex(Point + Offset, Ring));
			}
			const int32 Count = Current.Num();
			for (int32 K = 0; K < Count; ++K)
			{
				// Wraps the last point back to the first, which closes the ring.
				const int32 J = (K + 1) % Count;
				if (I == 0)
				{
					// The first ring has no ring inside it to join to, so it is filled from the
					// centre instead.
					Mesh.AddTriangle(Centre, Current[K], Current[J]);
					continue;
				}
				// Each side of the band is split from the inner point K to the outer point J, the
				// same diagonal AddRingStrip uses. Colours are interpolated within each triangle,
				// so the other diagonal could shade some pixels differently.
				Mesh.AddTriangle(Previous[K], Current[K], Current[J]);
				Mesh.AddTriangle(Previous[K], Current[J], Previous[J]);
			}
			// The ring just added becomes the inner one of the next band. Current then holds the
			// older indices until the next round resets it.
			Swap(Previous, Current);
		}
	}

	// Draws the mesh alone over an opaque grey-blue, light enough for a black shadow to change the
	// pixels. At 400 x 300 the image holds the cases' shapes and their blur, including the one at
	// scale 2.
	StandIn::FRenderedImage RenderShapeMesh(const FZQMeshBuilder& Mesh)
	{
		FSlateWindowElementList Elements;
		Mesh.Submit(Elements, 0);
		StandIn::FRenderOptions Options;
		Options.ClearColor = FLinearColor(0.3f, 0.35f, 0.4f, 1.0f);
		StandIn::FRenderedImage Image;
		StandIn::RenderFrame(Elements, 400, 300, Options, Image);
		return Image;
	}
}

// Draws every case twice, once through AddShadow and once through AddFullShadowRings, and compares
// the images pixel by pixel. AddShadow may leave out vertices only where that changes no pixel.
TEST_F(FMenuShapeTest, ShadowMeshesPaintThePixelsOfTheirSevenFullRingsWithFewerVertices)
{
	struct FCase
	{
		const char* Name;
		FZQBoxShape Shape;
		FVector2f Offset;
		float Blur;
		FLinearColor Color;
		float Alpha;
		float Scale;
	};
	const FLinearColor Black50(0.0f, 0.0f, 0.0f, 128.0f / 255.0f);
	const FCase Cases[] = {
		{"a panel's shadow: inner corners shrink to points, the middle ring lies on the straight falloff", MakeBox(60, 50, 260, 160, 10), FVector2f(0, 18), 48.0f,
			Black50, 1.0f, 1.0f},
		{"a square box: its corners turn from points to arcs at the middle ring", MakeBox(40, 40, 200, 120), FVector2f(0, 4), 12.0f, Black50, 1.0f, 1.0f},
		{"a switch's knob: a circle, its sides of no length", MakeBox(100, 100, 24, 24, 12), FVector2f(0, 2), 4.0f, FLinearColor(0, 0, 0, 0.25f), 1.0f, 1.0f},
		{"a pill", MakeBox(80, 120, 160, 32, 16), FVector2f(0, 3), 10.0f, FLinearColor(0, 0, 0, 0.6f), 1.0f, 1.0f},
		{"a faint shadow: its outer rings are clear", MakeBox(60, 60, 200, 100, 8), FVector2f(4, 4), 30.0f, FLinearColor(0, 0, 0, 0.02f), 1.0f, 1.0f},
		{"coloured, at half opacity", MakeBox(50, 50, 220, 140, 24), FVector2f(6, -4), 20.0f, FLinearColor(0.2f, 0.5f, 1.0f, 0.9f), 0.5f, 1.0f},
		{"cut corners", MakeBox(70, 60, 200, 120, 0, 14), FVector2f(0, 6), 16.0f, FLinearColor(0, 0, 0, 0.7f), 1.0f, 1.0f},
		{"at scale 2", MakeBox(30, 30, 120, 80, 6), FVector2f(0, 4), 10.0f, Black50, 1.0f, 2.0f},
	};
	for (const FCase& Case : Cases)
	{
		FZQMeshBuilder Mesh(ShapeRoot(Case.Scale));
		Mesh.AddShadow(Case.Shape, Case.Offset, Case.Blur, Case.Color, Case.Alpha);
		FZQMeshBuilder Full(ShapeRoot(Case.Scale));
		AddFullShadowRings(Full, Case.Shape, Case.Offset, Case.Blur, Case.Color, Case.Alpha);
		// The vertex count has to be smaller in every case, while the triangles may stay as many:
		// merging points that coincide saves vertices first.
		EXPECT_LT(Mesh.Vertices.Num(), Full.Vertices.Num()) << Case.Name;
		EXPECT_LE(Mesh.Indices.Num(), Full.Indices.Num()) << Case.Name;
		const StandIn::FRenderedImage Drawn = RenderShapeMesh(Mesh);
		const StandIn::FRenderedImage Expected = RenderShapeMesh(Full);
		// Has to stop the test on a mismatch, since the loop below reads both images by one index.
		ASSERT_EQ(Drawn.Pixels.Num(), Expected.Pixels.Num()) << Case.Name;
		int32 Different = 0;
		int32 Shaded = 0;
		for (int32 Index = 0; Index < Expected.Pixels.Num(); ++Index)
		{
			Different += Drawn.Pixels[Index] != Expected.Pixels[Index] ? 1 : 0;
			// Pixel 0, the top-left corner, lies outside every shadow here and stands for the
			// background. Counting the pixels that differ from it keeps two blank images from
			// passing as equal.
			Shaded += Expected.Pixels[Index] != Expected.Pixels[0] ? 1 : 0;
		}
		EXPECT_EQ(Different, 0) << Case.Name;
		EXPECT_GT(Shaded, 100) << Case.Name << ": the shadow shows";
	}
}

// The glow starts half a unit inside the edge with alpha 0, reaches its full alpha on the edge and
// fades to 0 over its width. The short inner ramp softens the edge where the glow meets the box.
TEST_F(FMenuShapeTest, GlowsFadeOutwardFromHalfAPixelInsideTheEdge)
{
	FZQMeshBuilder Mesh(ShapeRoot());
	Mesh.AddGlow(MakeBox(50, 50, 100, 40, 8), 10.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.5f));
	// 7 segments a corner from radius 18: rings of 32, seven of them, six bands.
	ASSERT_EQ(Mesh.Vertices.Num(), 7 * 32);
	EXPECT_EQ(Mesh.Indices.Num(), 6 * 32 * 2 * 3);
	TArray<int32> Alphas;
	TArray<FString> Lefts;
	for (int32 Ring = 0; Ring < 7; ++Ring)
	{
		// The first point of each ring starts the top-left arc on the left edge.
		Alphas.Add(Mesh.Vertices[Ring * 32].Color.A);
		Lefts.Add(ShapeNumber(Mesh.Vertices[Ring * 32].Position.X));
	}
	// Beyond the edge the alpha follows the square of the width that is left: 2 of 10 out leaves
	// 0.8, and 0.8 x 0.8 x 0.5 = 0.32 is stored as 81; 4 out leaves 0.6, stored as 46.
	EXPECT_EQ(Alphas, TArray<int32>({0, 127, 81, 46, 20, 5, 0}));
	// The edge is at 50, and the width of 10 is split into five steps of 2.
	EXPECT_EQ(Lefts, TArray<FString>({TEXT("50.5"), TEXT("50"), TEXT("48"), TEXT("46"), TEXT("44"), TEXT("42"), TEXT("40")}));

	// No shape, no glow.
	FZQMeshBuilder Empty(ShapeRoot());
	Empty.AddGlow(MakeBox(0, 0, 0, 40), 10.0f, FLinearColor::White);
	// A blur of 4 takes the feathered path and the 0.5 below the sharp one, so both have to refuse
	// a bad shape without leaving a vertex behind.
	Empty.AddShadow(MakeBox(0, 0, 40, 40, NAN), FVector2f(0.0f, 0.0f), 4.0f, FLinearColor::Black, 1.0f);
	Empty.AddShadow(MakeBox(0, 0, -40, 40), FVector2f(0.0f, 0.0f), 0.5f, FLinearColor::Black, 1.0f);
	EXPECT_EQ(Empty.Vertices.Num(), 0);
	EXPECT_EQ(Empty.Indices.Num(), 0);
}

TEST_F(FMenuShapeTest, RingStripsJoinTwoRingsOverTheSmallerCount)
{
	FZQMeshBuilder Mesh(ShapeRoot());
	// The inner ring has three points and the outer four. The strip pairs the first three of each
	// and closes back to 0 and 3, so point 6 is left unused rather than read past the shorter
	// ring. The indices are compared alone, without vertices behind them.
	Mesh.AddRingStrip(TArray<int32>({0, 1, 2}), TArray<int32>({3, 4, 5, 6}));
	EXPECT_EQ(Mesh.Indices, TArray<SlateIndex>({0, 3, 4, 0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 3, 2, 3, 0}));
}

TEST_F(FMenuShapeTest, MeshesAreSubmittedAsCustomVerticesOnTheWhiteBrush)
{
	// Vertices go through the geometry's render transform, alpha clamped, colours as sRGB.
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(100.0, 100.0), FSlateLayoutTransform(2.0f, FVector2D(10.0, 20.0)));
	FZQMeshBuilder Mesh(Geometry);
	EXPECT_EQ(Mesh.AddVertex(FVector2f(1.0f, 2.0f), FLinearColor(1.0f, 0.0f, 0.0f, 1.5f)), 0);
	// Scale first, then offset: 1 x 2 + 10 = 12 and 2 x 2 + 20 = 24. The vertex is stored already
	// transformed.
	EXPECT_EQ(Mesh.Vertices[0].Position, FVector2f(12.0f, 24.0f));
	EXPECT_EQ(Mesh.Vertices[0].Color, FColor(255, 0, 0, 255));
	EXPECT_EQ(Mesh.Vertices[0].TexCoords[2], 1.0f);

	FSlateWindowElementList Elements;
	Mesh.AddVertex(FVector2f(5.0f, 2.0f), FLinearColor::White);
	// This flat triangle already supplies three indices, so it is the missing third vertex that
	// keeps the first Submit from adding an element.
	Mesh.AddTriangle(0, 1, 1);
	Mesh.Submit(Elements, 4);
	EXPECT_FSTREQ(DescribeShapeElements(Elements), TEXT("")) << "two vertices are not a mesh";
	Mesh.AddVertex(FVector2f(5.0f, 9.0f), FLinearColor::White);
	// Submitting leaves the mesh intact: it grows by one vertex here and is submitted once more
	// below.
	Mesh.Submit(Elements, 4);
	ASSERT_FSTREQ(DescribeShapeElements(Elements), TEXT("verts L4 3/3"));
	EXPECT_FALSE(Elements.GetElement(0).ResourceHandle.IsValid()) << "without a renderer the handle is empty";

	// Created only now, because the check above needs a process state without a renderer. From
	// here on, Submit can resolve the white brush to a real handle.
	FSlateApplication::Create();
	FSlateWindowElementList Rendered;
	Mesh.Submit(Rendered, 1);
	ASSERT_EQ(Rendered.Num(), 1);
	const FSlateResourceHandle White = FSlateApplication::Get().GetRenderer()->GetResourceHandle(*ZQPaint::GetWhiteBrushResource());
	EXPECT_TRUE(White.IsValid());
	EXPECT_TRUE(Rendered.GetElement(0).ResourceHandle == White);
}

TEST_F(FMenuShapeTest, FilledPolygonsAndLinesSkipWhatWouldDrawNothing)
{
	const FLinearColor Red(1.0f, 0.0f, 0.0f, 1.0f);
	struct FCase
	{
		const char* Name;
		// The lambdas capture Red by reference and run further down in the same test, while it is
		// still alive.
		TFunction<void(FSlateWindowElementList&)> Draw;
		const TCHAR* Expected;
	};
	// Anti-aliasing adds two ring vertices and two triangles for each side: a triangle has 3 + 6
	// vertices and 3 x (1 + 6) = 21 indices, a square 4 + 8 and 3 x (2 + 8) = 30. Counting the
	// repeated fifth point would give 15 vertices. A point 0.004 away from its neighbour still
	// counts as the same point.
	const FCase Cases[] = {
		{"a triangle, anti-aliased: 3 inner and 6 ring vertices",
			[&](FSlateWindowElementList& E) { ZQPaint::FillPolygon(E, 2, ShapeRoot(), TArray<FVector2f>({{0, 0}, {10, 0}, {0, 10}}), Red); }, TEXT("verts L2 9/21")},
		{"points that all coincide", [&](FSlateWindowElementList& E) { ZQPaint::FillPolygon(E, 2, ShapeRoot(), TArray<FVector2f>({{5, 5}, {5, 5}, {5.004f, 5}, {5, 5}}), Red); }, TEXT("")},
		{"a square whose last point repeats the first is a square",
			[&](FSlateWindowElementList& E) { ZQPaint::FillPolygon(E, 2, ShapeRoot(), TArray<FVector2f>({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), Red); }, TEXT("verts L2 12/30")},
		{"a point that is not a number", [&](FSlateWindowElementList& E) { ZQPaint::FillPolygon(E, 2, ShapeRoot(), TArray<FVector2f>({{0, 0}, {NAN, 0}, {0, 10}}), Red); }, TEXT("")},
		{"two points", [&](FSlateWindowElementList& E) { ZQPaint::FillPolygon(E, 2, ShapeRoot(), TArray<FVector2f>({{0, 0}, {10, 0}}), Red); }, TEXT("")},
		{"transparent", [&](FSlateWindowElementList& E) { ZQPaint::FillPolygon(E, 2, ShapeRoot(), TArray<FVector2f>({{0, 0}, {10, 0}, {0, 10}}), FLinearColor::Transparent); }, TEXT("")},
		{"a closed polyline of two points stays open",
			[&](FSlateWindowElementList& E) { ZQPaint::DrawPolyline(E, 1, ShapeRoot(), TArray<FVector2f>({{0, 0}, {10, 0}}), 2.0f, Red, true); }, TEXT("lines L1 2 t2")},
		{"a closed polyline of three points returns to its first",
			[&](FSlateWindowElementList& E) { ZQPaint::DrawPolyline(E, 1, ShapeRoot(), TArray<FVector2f>({{0, 0}, {10, 0}, {5, 5}}), 2.0f, Red, true); }, TEXT("lines L1 4 t2")},
		{"a line of 0.2 draws 0.5 wide", [&](FSlateWindowElementList& E) { ZQPaint::DrawLines(E, 1, ShapeRoot(), TArray<FVector2f>({{0, 0}, {10, 0}}), 0.2f, Red); }, TEXT("lines L1 2 t0.5")},
		{"thickness follows the geometry's scale", [&](FSlateWindowElementList& E) { ZQPaint::DrawLines(E, 1, ShapeRoot(1.5f), TArray<FVector2f>({{0, 0}, {10, 0}}), 2.0f, Red); },
			TEXT("lines L1 2 t3")},
		{"one point", [&](FSlateWindowElementList& E) { ZQPaint::DrawLines(E, 1, ShapeRoot(), TArray<FVector2f>({{0, 0}}), 2.0f, Red); }, TEXT("")},
		{"thickness 0", [&](FSlateWindowElementList& E) { ZQPaint::DrawLines(E, 1, ShapeRoot(), TArray<FVector2f>({{0, 0}, {10, 0}}), 0.0f, Red); }, TEXT("")},
		{"thickness not a number", [&](FSlateWindowElementList& E) { ZQPaint::DrawLines(E, 1, ShapeRoot(), TArray<FVector2f>({{0, 0}, {10, 0}}), NAN, Red); }, TEXT("")},
		{"alpha 0.001", [&](FSlateWindowElementList& E) { ZQPaint::DrawLines(E, 1, ShapeRoot(), TArray<FVector2f>({{0, 0}, {10, 0}}), 1.0f, FLinearColor(1, 0, 0, 0.001f)); }, TEXT("")},
		{"a point at infinity", [&](FSlateWindowElementList& E) { ZQPaint::DrawLines(E, 1, ShapeRoot(), TArray<FVector2f>({{0, 0}, {INFINITY, 0}}), 1.0f, Red); }, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		// A fresh list for each case, so an empty description means that this call drew nothing.
		FSlateWindowElementList Elements;
		Case.Draw(Elements);
		EXPECT_FSTREQ(DescribeShapeElements(Elements), Case.Expected) << Case.Name;
	}

	// Line points stay in the widget's local space, over its paint geometry.
	FSlateWindowElementList Elements;
	ZQPaint::DrawLines(Elements, 0, FGeometry::MakeRoot(FVector2D(50.0, 50.0), FSlateLayoutTransform(1.0f, FVector2D(30.0, 40.0))), TArray<FVector2f>({{1, 2}, {3, 4}}), 1.0f, Red);
	ASSERT_EQ(Elements.Num(), 1);
	// Unlike mesh vertices, which are stored transformed, the points keep their local values and
	// the element's position carries the (30, 40). Applying the offset to both would move the line
	// twice.
	EXPECT_EQ(Elements.GetElement(0).Points, TArray<FVector2D>({FVector2D(1.0, 2.0), FVector2D(3.0, 4.0)}));
	EXPECT_EQ(Elements.GetElement(0).GetPosition(), FVector2D(30.0, 40.0));
	EXPECT_EQ(Elements.GetElement(0).Tint, Red);
}

TEST_F(FMenuShapeTest, AnglesAreReducedIntoOneTurn)
{
	// Results lie from 0 up to but not including 360, so a full turn is 0 in either direction. For
	// example, 1000.5 - 720 = 280.5 and -90 + 360 = 270.
	const struct
	{
		float Degrees;
		float Expected;
	} Cases[] = {{0.0f, 0.0f}, {90.0f, 90.0f}, {360.0f, 0.0f}, {370.0f, 10.0f}, {-90.0f, 270.0f}, {-720.0f, 0.0f}, {1000.5f, 280.5f}};
	for (const auto& Case : Cases)
	{
		EXPECT_FLOAT_EQ(ZQPaint::NormalizeAngle(Case.Degrees), Case.Expected) << Case.Degrees;
	}
}

TEST_F(FMenuShapeTest, FillsBecomeMeshPaintsSpanningTheirRectangle)
{
	const FLinearColor Red(1.0f, 0.0f, 0.0f, 1.0f);
	const FLinearColor Green(0.0f, 1.0f, 0.0f, 1.0f);
	const FLinearColor Blue(0.0f, 0.0f, 1.0f, 1.0f);
	const auto Gradient = [](TArray<FLinearColor> Stops, float Angle) {
		FZQFill Fill;
		Fill.Kind = FZQFill::KindGradient;
		// Reads the first stop before the next line moves the array away. Without stops the fill
		// keeps a colour of its own, which the "no stops" case expects back.
		Fill.Color = Stops.Num() > 0 ? Stops[0] : FLinearColor(0.2f, 0.4f, 0.6f, 1.0f);
		Fill.Stops = MoveTemp(Stops);
		Fill.Angle = Angle;
		return Fill;
	};
	const auto DescribePaint = [](const FZQMeshPaint& Paint) {
		if (!Paint.IsGradient())
		{
			return FString::Printf(TEXT("flat %s %s %s %s"), *ShapeNumber(Paint.Color.R), *ShapeNumber(Paint.Color.G), *ShapeNumber(Paint.Color.B), *ShapeNumber(Paint.Color.A));
		}
		return FString::Printf(TEXT("%d stops, direction %s,%s, centre %s,%s, extent %s"), Paint.Stops.Num(), *ShapeNumber(Paint.Direction.X), *ShapeNumber(Paint.Direction.Y),
			*ShapeNumber(Paint.Center.X), *ShapeNumber(Paint.Center.Y), *ShapeNumber(Paint.Extent));
	};
	struct FCase
	{
		const char* Name;
		FZQFill Fill;
		const TCHAR* Expected;
	};
	// The centre is the rectangle's middle, (10 + 100, 20 + 25). The extent is its size projected
	// onto the direction: at 45 degrees 200 x 0.7071 + 50 x 0.7071 = 176.777, so the end stops
	// fall on the corners.
	const FCase Cases[] = {
		{"90 degrees over 200 x 50 runs down over its height", Gradient({Red, Blue}, 90.0f), TEXT("2 stops, direction 0,1, centre 110,45, extent 50")},
		{"0 degrees runs across its width", Gradient({Red, Green, Blue}, 0.0f), TEXT("3 stops, direction 1,0, centre 110,45, extent 200")},
		{"-90 is 270: upwards", Gradient({Red, Blue}, -90.0f), TEXT("2 stops, direction 0,-1, centre 110,45, extent 50")},
		{"45 degrees: the rectangle's length along the diagonal", Gradient({Red, Blue}, 45.0f), TEXT("2 stops, direction 0.707,0.707, centre 110,45, extent 176.777")},
		{"one stop is that stop", Gradient({Green}, 30.0f), TEXT("flat 0 1 0 1")},
		{"no stops: the fill's colour", Gradient({}, 30.0f), TEXT("flat 0.2 0.4 0.6 1")},
		{"solid", FZQFill::MakeSolid(Blue), TEXT("flat 0 0 1 1")},
		{"none", FZQFill(), TEXT("flat 0 0 0 0")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_FSTREQ(DescribePaint(FZQMeshPaint::FromFill(Case.Fill, FVector2f(10.0f, 20.0f), FVector2f(200.0f, 50.0f))), Case.Expected) << Case.Name;
	}
	// A gradient too thin to measure along its direction keeps a length.
	EXPECT_FLOAT_EQ(FZQMeshPaint::FromFill(Gradient({Red, Blue}, 0.0f), FVector2f(0.0f, 0.0f), FVector2f(0.0f, 5.0f)).Extent, 0.001f);

	// Colours along the gradient, a transparent end keeping the other end's hue.
	const FZQMeshPaint Three = FZQMeshPaint::FromFill(Gradient({Red, Green, Blue}, 0.0f), FVector2f(0.0f, 0.0f), FVector2f(200.0f, 50.0f));
	EXPECT_EQ(Three.ColorAt(FVector2f(-50.0f, 0.0f)), Red);
	EXPECT_EQ(Three.ColorAt(FVector2f(100.0f, 10.0f)), Green);
	// A quarter of the way along three stops is halfway between the first two, mixed in linear
	// colour. Points before the start or past the end take the end stops, as the checks around
	// this one show.
	EXPECT_EQ(Three.ColorAt(FVector2f(50.0f, 10.0f)), FLinearColor(0.5f, 0.5f, 0.0f, 1.0f));
	EXPECT_EQ(Three.ColorAt(FVector2f(900.0f, 10.0f)), Blue);
	const FZQMeshPaint Fading = FZQMeshPaint::FromFill(Gradient({Red, FLinearColor::Transparent}, 0.0f), FVector2f(0.0f, 0.0f), FVector2f(200.0f, 50.0f));
	// FLinearColor::Transparent is black with alpha 0, so plain mixing would give half-dark red
	// here. Only the alpha may fade.
	EXPECT_EQ(Fading.ColorAt(FVector2f(100.0f, 0.0f)), FLinearColor(1.0f, 0.0f, 0.0f, 0.5f));

	// Three stops cut the shape at the middle stop, so its colour lies exactly on the cut.
	FZQMeshBuilder Mesh(ShapeRoot());
	const TArray<FVector2f> Rectangle({{0, 0}, {200, 0}, {200, 50}, {0, 50}});
	ZQPaint::BuildShapeMesh(Mesh, Rectangle, Three, 1.0f, false);
	// The cut at x = 100 leaves two rectangles of four vertices and two triangles each, without an
	// anti-aliasing ring. Interpolating across one uncut rectangle would miss the green in the
	// middle.
	EXPECT_EQ(Mesh.Vertices.Num(), 8);
	EXPECT_EQ(Mesh.Indices.Num(), 12);
	int32 OnTheCut = 0;
	for (const FSlateVertex& Vertex : Mesh.Vertices)
	{
		if (Vertex.Position.X == 100.0f)
		{
			++OnTheCut;
			EXPECT_EQ(Vertex.Color, FColor(0, 255, 0, 255));
		}
	}
	// The cut has two ends, and both pieces own a vertex at each.
	EXPECT_EQ(OnTheCut, 4);
}

TEST_F(FMenuShapeTest, AGeometryIsVisibleWhenItOverlapsTheCullingRectByOneWholePixel)
{
	// Covers the pixels from (10, 10) to (110, 60). Edges are rounded to whole pixels before the
	// overlap is measured, so a sliver under half a pixel may count as nothing.
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(100.0, 50.0), FSlateLayoutTransform(1.0f, FVector2D(10.0, 10.0)));
	const struct
	{
		const char* Name;
		FSlateRect Culling;
		bool bExpected;
	} Cases[] = {
		{"the same rectangle", FSlateRect(10, 10, 110, 60), true},
		{"an edge 109.6 rounds to 110: no whole pixel", FSlateRect(109.6f, 10, 300, 60), false},
		{"an edge 109.4 rounds to 109: one pixel", FSlateRect(109.4f, 10, 300, 60), true},
		{"one pixel high", FSlateRect(0, 59, 300, 300), true},
		{"elsewhere", FSlateRect(200, 200, 300, 300), false},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(ZQPaint::IsVisibleInClip(Geometry, Case.Culling), Case.bExpected) << Case.Name;
	}
}
