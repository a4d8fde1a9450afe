// The menus' paint primitives as recorded draw elements: rectangle fills through the engine's boxes
// and gradients or a mesh, box styles layer by layer, corner brackets and diamonds, circles, arcs
// and chevrons, the filled shape, and what draws nothing.
#include "EngineTestHarness.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "SkinTestSupport.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQMeshBuilder.h"
#include "UI/ZQOutlines.h"
#include "UI/ZQPaintMarks.h"
#include "UI/ZQPaintShapes.h"
#include "UI/ZQStyleRecords.h"

#include <cmath>
#include <cstring>

using namespace SkinTest;

namespace
{
	const FLinearColor PaintRed(1.0f, 0.0f, 0.0f, 1.0f);
	const FLinearColor PaintBlue(0.0f, 0.0f, 1.0f, 1.0f);
	const FLinearColor PaintWhite(1.0f, 1.0f, 1.0f, 1.0f);

	// Prints three decimals and trims them, so that expected texts can be written as short
	// literals: 100 gives "100.000" and then "100", 0.25 gives "0.250" and then "0.25".
	// Differences below the third decimal do not show in a comparison.
	std::string PaintNumber(double Value)
	{
		char Buffer[32];
		// Values that would round to zero are replaced by 0.0 first; a tiny negative such as
		// -0.0001 would otherwise print as "-0.000", be trimmed to "-0" and fail against "0".
		std::snprintf(Buffer, sizeof(Buffer), "%.3f", std::abs(Value) < 0.0005 ? 0.0 : Value);
		std::string Text = Buffer;
		// The zeros go before the dot. The dot stops the first trim, so the zeros of "100."
		// survive, and the second trim then removes the dot itself.
		Text.erase(Text.find_last_not_of('0') + 1);
		Text.erase(Text.find_last_not_of('.') + 1);
		return Text;
	}

	// The components stay linear floats, red to alpha, so a faded colour shows its exact alpha,
	// such as 0.25 for 0.5 at half opacity.
	std::string PaintColor(const FLinearColor& Color)
	{
		return "(" + PaintNumber(Color.R) + "," + PaintNumber(Color.G) + "," + PaintNumber(Color.B) + "," + PaintNumber(Color.A) + ")";
	}

	std::string PaintPoint(const FVector2D& Point)
	{
		return PaintNumber(Point.X) + "," + PaintNumber(Point.Y);
	}

	// One line per element, "; " between them: its kind, layer, window position and local size,
	// and what its kind records.
	std::string DescribePaint(const FSlateWindowElementList& Elements)
	{
		std::string Out;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			const std::string Layer = " L" + std::to_string(Element.GetLayer());
			const std::string Place = " " + PaintPoint(Element.GetPosition()) + " " + PaintNumber(Element.GetLocalSize().X) + "x" + PaintNumber(Element.GetLocalSize().Y);
			std::string Line;
			switch (Element.GetElementType())
			{
			case FSlateDrawElement::EElementType::ET_Box:
				Line = "box" + Layer + Place + " " + PaintColor(Element.Tint);
				break;
			case FSlateDrawElement::EElementType::ET_RoundedBox:
			{
				// The radii run clockwise from the top left: X top left, Y top right, Z bottom
				// right, W bottom left. A bar on the left edge rounded on its outer side therefore
				// reads "r1.5,0,0,1.5".
				const FVector4 Radii = Element.Brush.OutlineSettings.CornerRadii;
				Line = "rounded" + Layer + Place + " r" + PaintNumber(Radii.X) + "," + PaintNumber(Radii.Y) + "," + PaintNumber(Radii.Z) + "," + PaintNumber(Radii.W) + " " +
					PaintColor(Element.Tint);
				// A fill and a border both come as rounded boxes. The outline is written only when
				// it has a width, which tells the two apart in the expected text.
				if (Element.Brush.OutlineSettings.Width > 0.0f)
				{
					Line += " outline " + PaintNumber(Element.Brush.OutlineSettings.Width) + " " + PaintColor(Element.Brush.OutlineSettings.Color.GetSpecifiedColor());
				}
				break;
			}
			case FSlateDrawElement::EElementType::ET_Gradient:
			{
				// Slate names the orientation after the direction of the colour bands, not of the
				// change: with Orient_Vertical the colours change along X, and the stops are read
				// from Position.X.
				const bool bAlongX = Element.GradientType == Orient_Vertical;
				Line = "gradient" + Layer + Place + (bAlongX ? " along x" : " along y");
				for (const FSlateGradientStop& Stop : Element.GradientStops)
				{
					// Stop positions are distances in local units, not fractions, so the last stop
					// of a 100-wide box prints as "@100".
					Line += " " + PaintColor(Stop.Color) + "@" + PaintNumber(bAlongX ? Stop.Position.X : Stop.Position.Y);
				}
				const FVector4 Radii = Element.CornerRadius;
				if (Radii != FVector4(0.0, 0.0, 0.0, 0.0))
				{
					Line += " r" + PaintNumber(Radii.X) + "," + PaintNumber(Radii.Y) + "," + PaintNumber(Radii.Z) + "," + PaintNumber(Radii.W);
				}
				break;
			}
			case FSlateDrawElement::EElementType::ET_CustomVerts:
				// A mesh is told by its vertex and index counts alone, so "12/30" is 12 vertices
				// and 10 triangles. Where positions or colours matter, a test has to read the
				// vertices itself.
				Line = "mesh" + Layer + " " + std::to_string(Element.Vertices.Num()) + "/" + std::to_string(Element.Indices.Num());
				break;
			case FSlateDrawElement::EElementType::ET_Line:
				Line = "lines" + Layer + " t" + PaintNumber(Element.Thickness);
				for (const FVector2D& Point : Element.Points)
				{
					Line += " " + PaintPoint(Point);
				}
				break;
			default:
				// No expected text contains "other", so an element of an unforeseen kind fails the
				// comparison instead of going unnoticed.
				Line = "other";
				break;
			}
			// An empty list gives an empty string, which is how the tables below say that nothing
			// was drawn.
			Out += (Out.empty() ? "" : "; ") + Line;
		}
		return Out;
	}

	// A 400 x 300 root at the window's origin. Scale multiplies window positions, while the sizes
	// in the descriptions stay local: at scale 2, a box at local (10, 20) is described at 20,40
	// with its size unchanged.
	FGeometry PaintRoot(float Scale = 1.0f)
	{
		return FGeometry::MakeRoot(FVector2D(400.0, 300.0), FSlateLayoutTransform(Scale, FVector2D(0.0, 0.0)));
	}

	// Needs at least one stop, because the first is also copied into Color. The angle is in
	// degrees: 0 runs left to right and 90 runs top to bottom.
	FZQFill Gradient(float Angle, std::initializer_list<FLinearColor> Stops)
	{
		FZQFill Fill;
		Fill.Kind = FZQFill::KindGradient;
		Fill.Stops = Stops;
		Fill.Color = *Stops.begin();
		Fill.Angle = Angle;
		return Fill;
	}
}

class FMenuPaintTest : public FEngineTest
{
};

// Each row is one FillRect call into a fresh list, compared as text. The rows move from solid
// fills to gradients along an axis, which become engine gradients, then to a gradient off the
// axes, which becomes a mesh, and end with input that must add no element.
TEST_F(FMenuPaintTest, FillsAreEngineBoxesAndAxisGradientsAndMeshesAtOtherAngles)
{
	const FVector4f Square(0.0f, 0.0f, 0.0f, 0.0f);
	const FLinearColor HalfRed(1.0f, 0.0f, 0.0f, 0.5f);
	struct FCase
	{
		const char* Name;
		FVector2f Position;
		FVector2f Size;
		FZQFill Fill;
		FVector4f Radii;
		float Opacity;
		// The layout scale of the geometry. It matters for thin rules, since the least width is
		// one pixel on screen and not one local unit.
		float Scale;
		const char* Expected;
	};
	// Thin rules widen about their centre: 0.4 at x 10 has its centre at 10.2, so one pixel starts
	// at 9.7. At scale 2 a pixel is 0.5 units, so the rule at y 20 starts at 19.95, or 39.9 in the
	// window. Radii stop at half the shorter side, here 20 of the 50 asked for. Angles within
	// about half a degree of an axis snap to it: 89.6 does and 89.4 does not.
	const FCase Cases[] = {
		{"a square fill is the white brush tinted", {10, 20}, {100, 40}, FZQFill::MakeSolid(PaintRed), Square, 1.0f, 1.0f, "box L2 10,20 100x40 (1,0,0,1)"},
		{"radii make a rounded box, each at most half the shorter side", {10, 20}, {100, 40}, FZQFill::MakeSolid(PaintRed), FVector4f(4, 0, 8, 50), 1.0f, 1.0f,
			"rounded L2 10,20 100x40 r4,0,8,20 (1,0,0,1)"},
		{"the opacity scales the tint", {10, 20}, {100, 40}, FZQFill::MakeSolid(HalfRed), Square, 0.5f, 1.0f, "box L2 10,20 100x40 (1,0,0,0.25)"},
		{"a 0.4-wide rule is one pixel wide about its centre, square", {10, 20}, {0.4f, 40}, FZQFill::MakeSolid(PaintRed), FVector4f(3, 3, 3, 3), 1.0f, 1.0f,
			"box L2 9.7,20 1x40 (1,0,0,1)"},
		{"at scale 2 a rule of 0.4 is widened to half a unit", {10, 20}, {100, 0.4f}, FZQFill::MakeSolid(PaintRed), Square, 1.0f, 2.0f, "box L2 20,39.9 100x0.5 (1,0,0,1)"},
		{"a gradient of one stop is that stop", {10, 20}, {100, 40}, Gradient(45, {PaintBlue}), Square, 1.0f, 1.0f, "box L2 10,20 100x40 (0,0,1,1)"},
		{"0 degrees: left to right", {10, 20}, {100, 40}, Gradient(0, {PaintRed, PaintBlue}), Square, 1.0f, 1.0f, "gradient L2 10,20 100x40 along x (1,0,0,1)@0 (0,0,1,1)@100"},
		{"180 degrees: the stops reversed, blue on the left", {10, 20}, {100, 40}, Gradient(180, {PaintRed, PaintBlue}), Square, 1.0f, 1.0f,
			"gradient L2 10,20 100x40 along x (0,0,1,1)@0 (1,0,0,1)@100"},
		{"90 degrees: top to bottom, rounded", {10, 20}, {100, 40}, Gradient(90, {PaintRed, PaintBlue}), FVector4f(6, 6, 0, 0), 1.0f, 1.0f,
			"gradient L2 10,20 100x40 along y (1,0,0,1)@0 (0,0,1,1)@40 r6,6,0,0"},
		{"270 degrees: reversed, red at the bottom", {10, 20}, {100, 40}, Gradient(270, {PaintRed, PaintBlue}), Square, 1.0f, 1.0f,
			"gradient L2 10,20 100x40 along y (0,0,1,1)@0 (1,0,0,1)@40"},
		{"-90 degrees is 270", {10, 20}, {100, 40}, Gradient(-90, {PaintRed, PaintBlue}), Square, 1.0f, 1.0f, "gradient L2 10,20 100x40 along y (0,0,1,1)@0 (1,0,0,1)@40"},
		{"89.6 degrees draws as 90", {10, 20}, {100, 40}, Gradient(89.6f, {PaintRed, PaintBlue}), Square, 1.0f, 1.0f,
			"gradient L2 10,20 100x40 along y (1,0,0,1)@0 (0,0,1,1)@40"},
		{"359.7 degrees draws as 0", {10, 20}, {100, 40}, Gradient(359.7f, {PaintRed, PaintBlue}), Square, 1.0f, 1.0f,
			"gradient L2 10,20 100x40 along x (1,0,0,1)@0 (0,0,1,1)@100"},
		{"89.4 degrees is a mesh: the four corners, anti-aliased", {10, 20}, {100, 40}, Gradient(89.4f, {PaintRed, PaintBlue}), Square, 1.0f, 1.0f, "mesh L2 12/30"},
		{"three stops evenly spaced, faded by the opacity", {10, 20}, {100, 40}, Gradient(0, {PaintRed, PaintWhite, PaintBlue}), Square, 0.5f, 1.0f,
			"gradient L2 10,20 100x40 along x (1,0,0,0.5)@0 (1,1,1,0.5)@50 (0,0,1,0.5)@100"},
		{"no width", {10, 20}, {0, 40}, FZQFill::MakeSolid(PaintRed), Square, 1.0f, 1.0f, ""},
		{"a negative height", {10, 20}, {100, -4}, FZQFill::MakeSolid(PaintRed), Square, 1.0f, 1.0f, ""},
		{"a width that is not a number", {10, 20}, {NAN, 40}, FZQFill::MakeSolid(PaintRed), Square, 1.0f, 1.0f, ""},
		{"a position that is not a number", {NAN, 20}, {100, 40}, FZQFill::MakeSolid(PaintRed), Square, 1.0f, 1.0f, ""},
		{"opacity 0.001", {10, 20}, {100, 40}, FZQFill::MakeSolid(PaintRed), Square, 0.001f, 1.0f, ""},
		{"no fill", {10, 20}, {100, 40}, FZQFill(), Square, 1.0f, 1.0f, ""},
		{"a gradient of clear stops", {10, 20}, {100, 40}, Gradient(0, {FLinearColor::Transparent, FLinearColor(0, 0, 1, 0)}), Square, 1.0f, 1.0f, ""},
	};
	for (const FCase& Case : Cases)
	{
		FSlateWindowElementList Elements;
		ZQPaint::FillRect(Elements, 2, PaintRoot(Case.Scale), Case.Position, Case.Size, Case.Fill, Case.Radii, Case.Opacity);
		EXPECT_EQ(DescribePaint(Elements), Case.Expected) << Case.Name;
	}
}

// DrawBox stacks its parts on fixed layers above the one it is given: from 3, glow and shadow lie
// on 3, the background on 4 and borders on 5, and 6 is returned. A caller can therefore draw the
// box's content at the returned layer without covering or being covered by the wrong part.
TEST_F(FMenuPaintTest, BoxStylesPaintGlowAndShadowThenBackgroundThenBorders)
{
	struct FCase
	{
		const char* Lines;
		float Opacity;
		// The layer DrawBox returns. It is 6 even for "pad 4", which paints nothing, but stays 3
		// when the opacity hides the whole box.
		int32 Layer;
		const char* Expected;
	};
	// A 100 x 40 box at (10, 20) from layer 3.
	const FCase Cases[] = {
		{"bg #FF0000", 1.0f, 6, "box L4 10,20 100x40 (1,0,0,1)"},
		{"bg #FF0000; radius 30", 1.0f, 6, "rounded L4 10,20 100x40 r20,20,20,20 (1,0,0,1)"},
		{"bg #FF0000; radius 8; border 2 #FFFFFF", 1.0f, 6,
			"rounded L4 10,20 100x40 r8,8,8,8 (1,0,0,1); rounded L5 10,20 100x40 r8,8,8,8 (0,0,0,0) outline 2 (1,1,1,1)"},
		{"bg #FF0000; radius 8; border 2 #FFFFFF", 0.5f, 6,
			"rounded L4 10,20 100x40 r8,8,8,8 (1,0,0,0.5); rounded L5 10,20 100x40 r8,8,8,8 (0,0,0,0) outline 2 (1,1,1,0.5)"},
		{"border 50 #FFFFFF", 1.0f, 6, "rounded L5 10,20 100x40 r0,0,0,0 (0,0,0,0) outline 20 (1,1,1,1)"},
		{"radius 8; border 2 gradient(right, #FF0000, #0000FF)", 1.0f, 6, "mesh L5 96/432"},
		{"bg gradient(down, #FF0000, #0000FF); radius 4", 1.0f, 6, "gradient L4 10,20 100x40 along y (1,0,0,1)@0 (0,0,1,1)@40 r4,4,4,4"},
		{"bg #FF0000; chamfer 10", 1.0f, 6, "mesh L4 24/66"},
		{"bg #FF0000; chamfer 10; border 2 #FFFFFF", 1.0f, 6, "mesh L4 24/66; mesh L5 32/144"},
		{"bg #FF0000; glow 6 #00FF00; shadow 0 4 12 #00000080", 1.0f, 6, "mesh L3 185/972; box L4 10,20 100x40 (1,0,0,1)"},
		{"bg #FF0000; scale 0.5; offset_x 5; offset_y -2", 1.0f, 6, "box L4 40,28 50x20 (1,0,0,1)"},
		{"bg #FF0000; radius 8; border_left 3 #FFFFFF; border_bottom 2 #0000FF", 1.0f, 6,
			"rounded L4 10,20 100x40 r8,8,8,8 (1,0,0,1); rounded L5 10,20 3x40 r1.5,0,0,1.5 (1,1,1,1); rounded L5 10,58 100x2 r0,0,1,1 (0,0,1,1)"},
		{"border_top 0.4 #FFFFFF", 1.0f, 6, "box L5 10,19.7 100x1 (1,1,1,1)"},
		{"pad 4", 1.0f, 6, ""},
		{"bg #FF0000; opacity 0", 1.0f, 3, ""},
		{"bg #FF0000", 0.001f, 3, ""},
	};
	// Some rows traced. Scale 0.5 shrinks the box about its centre (60, 40) to 50 x 20 at (35,
	// 30), and the offsets 5 and -2 move it to (40, 28). A border of 50 stops at 20, half the
	// shorter side. The left bar is 3 wide, so its radius of 8 stops at 1.5. With a chamfer the
	// outline has 8 points: the fill takes 24 vertices, three for each, and the border 32, four
	// for each.
	for (const FCase& Case : Cases)
	{
		FSlateWindowElementList Elements;
		const FZQBoxStyle Style = FZQBoxStyle::Read(CompileStyle("row", Case.Lines));
		EXPECT_EQ(ZQPaint::DrawBox(Elements, 3, PaintRoot(), FVector2f(10, 20), FVector2f(100, 40), Style, Case.Opacity), Case.Layer) << Case.Lines;
		EXPECT_EQ(DescribePaint(Elements), Case.Expected) << Case.Lines << " at " << Case.Opacity;
	}

	// A mask of 0 under a chamfer rounds the corners by the radii instead.
	FZQBoxStyle Masked = FZQBoxStyle::Read(CompileStyle("row", "bg #FF0000; chamfer 10; radius 6"));
	Masked.CornerMask = 0;
	FSlateWindowElementList Rounded;
	ZQPaint::DrawBox(Rounded, 0, PaintRoot(), FVector2f(0, 0), FVector2f(40, 40), Masked, 1.0f);
	EXPECT_EQ(DescribePaint(Rounded), "rounded L1 0,0 40x40 r6,6,6,6 (1,0,0,1)");

	// Sizes and positions that are not positive finite numbers draw nothing and keep the layer.
	const FZQBoxStyle Plain = FZQBoxStyle::Read(CompileStyle("row", "bg #FF0000; glow 4 #FFFFFF"));
	// The style has a glow as well as a background, so both the mesh and the plain box have to
	// reject these values.
	const FVector2f Bad[][2] = {{{0, 0}, {0, 10}}, {{0, 0}, {10, -1}}, {{0, 0}, {NAN, 10}}, {{NAN, 0}, {10, 10}}, {{INFINITY, 0}, {10, 10}}};
	for (const auto& Box : Bad)
	{
		FSlateWindowElementList Elements;
		// A box that can be drawn would return 10 here. Getting 7 back means that no layers were
		// taken for it.
		EXPECT_EQ(ZQPaint::DrawBox(Elements, 7, PaintRoot(), Box[0], Box[1], Plain, 1.0f), 7) << Box[0].X << "," << Box[0].Y << " " << Box[1].X << "x" << Box[1].Y;
		EXPECT_EQ(Elements.Num(), 0);
	}
}

// Glow and shadow meshes are kept between paints: whatever changed since a box was last painted,
// the mesh it gets is the one built afresh for it.
TEST_F(FMenuPaintTest, AShadowedBoxPaintedAgainGetsTheMeshBuiltAfreshForIt)
{
	struct FCase
	{
		const char* Name;
		const char* Lines;
		FVector2f Position;
		float Opacity;
		float Scale;
	};
	// Each later row differs from the first in something the mesh depends on: position, opacity,
	// scale, a colour, a size, a radius, or which of glow and shadow is present. If what
	// identifies a kept mesh left one of these out, that row would be given another row's mesh. A
	// new input to the mesh needs a row here.
	const FCase Cases[] = {
		{"first", "glow 6 #00FF00; shadow 0 4 12 #00000080; radius 8", FVector2f(10, 20), 1.0f, 1.0f},
		{"moved", "glow 6 #00FF00; shadow 0 4 12 #00000080; radius 8", FVector2f(11, 20), 1.0f, 1.0f},
		{"fainter", "glow 6 #00FF00; shadow 0 4 12 #00000080; radius 8", FVector2f(10, 20), 0.5f, 1.0f},
		{"scaled", "glow 6 #00FF00; shadow 0 4 12 #00000080; radius 8", FVector2f(10, 20), 1.0f, 2.0f},
		{"another shadow colour", "glow 6 #00FF00; shadow 0 4 12 #FF000080; radius 8", FVector2f(10, 20), 1.0f, 1.0f},
		{"another glow size", "glow 5 #00FF00; shadow 0 4 12 #00000080; radius 8", FVector2f(10, 20), 1.0f, 1.0f},
		{"another radius", "glow 6 #00FF00; shadow 0 4 12 #00000080; radius 7", FVector2f(10, 20), 1.0f, 1.0f},
		{"glow alone", "glow 6 #00FF00; radius 8", FVector2f(10, 20), 1.0f, 1.0f},
		{"shadow alone", "shadow 0 4 12 #00000080; radius 8", FVector2f(10, 20), 1.0f, 1.0f},
	};
	const FVector2f Size(100, 40);
	// Each case twice in a row, then the whole table again, so that every paint after the first
	// may come from a kept mesh.
	for (int32 Round = 0; Round < 2; ++Round)
	{
		for (const FCase& Case : Cases)
		{
			const FZQBoxStyle Style = FZQBoxStyle::Read(CompileStyle("row", Case.Lines));
			const FGeometry Geometry = PaintRoot(Case.Scale);
			// The reference mesh is built directly, without DrawBox, so it cannot come from a kept
			// mesh. It has to add the glow before the shadow, as DrawBox does, because the
			// vertices and indices are compared in order.
			FZQMeshBuilder Fresh(Geometry);
			FZQBoxShape Shape;
			Shape.Position = Case.Position;
			Shape.Size = Size;
			for (float& Radius : Shape.Radius)
			{
				// The styles give one radius for all corners, so the first stands for the four. At
				// 7 or 8 it is below 20, half the shorter side, and needs no limiting here.
				Radius = Style.Radius[0];
			}
			if (Style.GlowSize > 0.0f)
			{
				FLinearColor Glow = Style.GlowColor;
				// AddGlow takes a colour that is already faded, whereas AddShadow below takes the
				// opacity as an argument. Multiplying the shadow's alpha here too would fade it
				// twice.
				Glow.A *= Case.Opacity;
				Fresh.AddGlow(Shape, Style.GlowSize, Glow);
			}
			if (Style.ShadowColor.A > 0.0f)
			{
				Fresh.AddShadow(Shape, Style.ShadowOffset, Style.ShadowBlur, Style.ShadowColor, Case.Opacity);
			}
			// An empty reference would leave nothing to compare.
			ASSERT_GT(Fresh.Vertices.Num(), 0) << Case.Name;
			for (int32 Paint = 0; Paint < 2; ++Paint)
			{
				FSlateWindowElementList Elements;
				ZQPaint::DrawBox(Elements, 0, Geometry, Case.Position, Size, Style, Case.Opacity);
				// Glow and shadow share one mesh element, and these styles have no background or
				// border that would add another.
				ASSERT_EQ(Elements.Num(), 1) << Case.Name;
				const FSlateDrawElement& Mesh = Elements.GetElement(0);
				// The counts are asserted before the bytes are compared: memcmp reads as many
				// bytes as the fresh mesh has, which would run past the end of a shorter painted
				// one.
				ASSERT_EQ(Mesh.Vertices.Num(), Fresh.Vertices.Num()) << Case.Name << " round " << Round << " paint " << Paint;
				ASSERT_EQ(Mesh.Indices.Num(), Fresh.Indices.Num()) << Case.Name;
				// Compared byte for byte, without a tolerance: a kept mesh must be identical to a
				// fresh one, not merely close to it.
				EXPECT_EQ(std::memcmp(Mesh.Vertices.GetData(), Fresh.Vertices.GetData(), sizeof(FSlateVertex) * size_t(Fresh.Vertices.Num())), 0)
					<< Case.Name << " round " << Round << " paint " << Paint;
				EXPECT_EQ(std::memcmp(Mesh.Indices.GetData(), Fresh.Indices.GetData(), sizeof(SlateIndex) * size_t(Fresh.Indices.Num())), 0) << Case.Name;
			}
		}
	}
}

TEST_F(FMenuPaintTest, AChamferCutsAtMostHalfTheShorterSide)
{
	// A chamfer of 10 on a 12 x 12 box cuts 6 along each edge: the box becomes a diamond. Every
	// opaque vertex lies inside it, half a pixel in from its edge.
	const FZQBoxStyle Style = FZQBoxStyle::Read(CompileStyle("row", "bg #FF0000; chamfer 10"));
	FSlateWindowElementList Elements;
	ZQPaint::DrawBox(Elements, 0, PaintRoot(), FVector2f(0, 0), FVector2f(12, 12), Style, 1.0f);
	ASSERT_EQ(Elements.Num(), 1);
	float Widest = 0.0f;
	for (const FSlateVertex& Vertex : Elements.GetElement(0).Vertices)
	{
		// Vertices that are not fully opaque belong to the soft edge and are left out of the
		// measure.
		if (Vertex.Color.A == 255)
		{
			// The sum of the horizontal and vertical distances from the centre (6, 6) is the same
			// all along a diamond's edge, and is 6 on the edge of this one.
			Widest = FMath::Max(Widest, FMath::Abs(Vertex.Position.X - 6.0f) + FMath::Abs(Vertex.Position.Y - 6.0f));
		}
	}
	// Moving a 45-degree edge inwards by half a pixel lowers that sum by 0.5 times the root of 2,
	// so about 5.293 is expected.
	EXPECT_NEAR(Widest, 6.0f - 0.5f * FMath::Sqrt(2.0f), 0.001f);
}

TEST_F(FMenuPaintTest, BracketsMeetInTheMiddleAndDiamondsAreFilled)
{
	struct FCase
	{
		const char* Name;
		// Each row makes its own paint call, which lets brackets and diamonds, with their
		// different arguments, share one table.
		TFunction<void(FSlateWindowElementList&)> Draw;
		const char* Expected;
	};
	// Brackets are four lines of three points, clockwise from the top left. They are moved in by
	// half the thickness so that the stroke stays inside the rectangle: at thickness 2 a 30 x 30
	// rectangle has its corners at 1 and 29. Arms are measured from there, so an arm of 5 from 11
	// ends at 16, while an arm of 40 stops at the middle, 15.
	const FCase Cases[] = {
		{"arms of 40 on a 30 x 30 rectangle meet in the middle of each side",
			[](FSlateWindowElementList& E) { ZQPaint::DrawCornerBrackets(E, 1, PaintRoot(), FVector2f(0, 0), FVector2f(30, 30), 40.0f, 2.0f, PaintWhite); },
			"lines L1 t2 1,15 1,1 15,1; lines L1 t2 15,1 29,1 29,15; lines L1 t2 29,15 29,29 15,29; lines L1 t2 15,29 1,29 1,15"},
		{"arms of 5", [](FSlateWindowElementList& E) { ZQPaint::DrawCornerBrackets(E, 1, PaintRoot(), FVector2f(10, 10), FVector2f(30, 20), 5.0f, 2.0f, PaintWhite); },
			"lines L1 t2 11,16 11,11 16,11; lines L1 t2 34,11 39,11 39,16; lines L1 t2 39,24 39,29 34,29; lines L1 t2 16,29 11,29 11,24"},
		{"no thickness", [](FSlateWindowElementList& E) { ZQPaint::DrawCornerBrackets(E, 1, PaintRoot(), FVector2f(0, 0), FVector2f(30, 30), 5.0f, 0.0f, PaintWhite); }, ""},
		{"a negative size", [](FSlateWindowElementList& E) { ZQPaint::DrawCornerBrackets(E, 1, PaintRoot(), FVector2f(0, 0), FVector2f(-30, 30), 5.0f, 2.0f, PaintWhite); }, ""},
		{"a size that is not a number",
			[](FSlateWindowElementList& E) { ZQPaint::DrawCornerBrackets(E, 1, PaintRoot(), FVector2f(0, 0), FVector2f(30, NAN), 5.0f, 2.0f, PaintWhite); }, ""},
		{"a diamond: four points, anti-aliased", [](FSlateWindowElementList& E) { ZQPaint::DrawDiamond(E, 2, PaintRoot(), FVector2f(20, 20), 10.0f, PaintWhite); },
			"mesh L2 12/30"},
		{"a diamond of size 0", [](FSlateWindowElementList& E) { ZQPaint::DrawDiamond(E, 2, PaintRoot(), FVector2f(20, 20), 0.0f, PaintWhite); }, ""},
		{"a diamond of negative size", [](FSlateWindowElementList& E) { ZQPaint::DrawDiamond(E, 2, PaintRoot(), FVector2f(20, 20), -10.0f, PaintWhite); }, ""},
		{"a diamond of unknown size", [](FSlateWindowElementList& E) { ZQPaint::DrawDiamond(E, 2, PaintRoot(), FVector2f(20, 20), NAN, PaintWhite); }, ""},
		{"a diamond whose points coincide", [](FSlateWindowElementList& E) { ZQPaint::DrawDiamond(E, 2, PaintRoot(), FVector2f(20, 20), 0.004f, PaintWhite); }, ""},
	};
	for (const FCase& Case : Cases)
	{
		FSlateWindowElementList Elements;
		Case.Draw(Elements);
		EXPECT_EQ(DescribePaint(Elements), Case.Expected) << Case.Name;
	}
}

// The number of segments follows the radius in pixels, from 16 up to 128: radius 30 at scale 2 is
// 60 pixels and takes 45. The counts in the expected text show which parts were built, and the
// second half of the test checks where a thin ring's vertices lie.
TEST_F(FMenuPaintTest, CirclesTakeSegmentsByTheirSizeOnScreenAndRingsNeverVanish)
{
	const FLinearColor Clear = FLinearColor::Transparent;
	struct FCase
	{
		const char* Name;
		float Radius;
		float Scale;
		FLinearColor Fill;
		float RingWidth;
		FLinearColor Ring;
		// Segments n: a fill alone is a centre, a ring and a soft edge (1 + 2n vertices, 3n
		// triangles); a ring is four rings joined by three bands (4n, 6n).
		const char* Expected;
	};
	// With 16 segments, a fill under a ring is only a centre and one rim (17 vertices, 16
	// triangles) because the ring covers its edge; the ring's 64 and 96 make 81/336. A ring of 50
	// on radius 20 has no hole left: its inner edge becomes a centre point with three rings around
	// it, 49 vertices and 80 triangles. With a clear ring the fill gets its own soft edge back.
	const FCase Cases[] = {
		{"radius 2 still has 16 segments", 2.0f, 1.0f, PaintWhite, 0.0f, Clear, "mesh L1 33/144"},
		{"radius 400 has 128", 400.0f, 1.0f, PaintWhite, 0.0f, Clear, "mesh L1 257/1152"},
		{"radius 30 at scale 2 has 45", 30.0f, 2.0f, PaintWhite, 0.0f, Clear, "mesh L1 91/405"},
		{"a fill under a ring", 20.0f, 1.0f, PaintWhite, 4.0f, PaintRed, "mesh L1 81/336"},
		{"a ring alone", 20.0f, 1.0f, Clear, 4.0f, PaintRed, "mesh L1 64/288"},
		{"a ring wider than the radius fills the disc from the centre", 20.0f, 1.0f, Clear, 50.0f, PaintRed, "mesh L1 49/240"},
		{"a clear ring is left out", 20.0f, 1.0f, PaintWhite, 4.0f, Clear, "mesh L1 33/144"},
		{"nothing to draw", 20.0f, 1.0f, Clear, 0.0f, PaintRed, ""},
		{"radius 0", 0.0f, 1.0f, PaintWhite, 2.0f, PaintRed, ""},
		{"a negative radius", -5.0f, 1.0f, PaintWhite, 2.0f, PaintRed, ""},
		{"a radius that is not a number", NAN, 1.0f, PaintWhite, 2.0f, PaintRed, ""},
	};
	for (const FCase& Case : Cases)
	{
		FSlateWindowElementList Elements;
		ZQPaint::DrawCircle(Elements, 1, PaintRoot(Case.Scale), FVector2f(50, 50), Case.Radius, Case.Fill, Case.RingWidth, Case.Ring);
		EXPECT_EQ(DescribePaint(Elements), Case.Expected) << Case.Name;
	}

	// The radii of the four rings: a ring of 0.2 is one pixel wide, each edge soft over one pixel.
	FSlateWindowElementList Elements;
	// The ring lies inside the radius. Widened to one pixel it covers 19 to 20, and each edge
	// fades from half a pixel outside to half a pixel inside: 18.5 to 19.5 and 20.5 to 19.5. The
	// two opaque rings meet at 19.5.
	ZQPaint::DrawCircle(Elements, 1, PaintRoot(), FVector2f(50, 50), 20.0f, FLinearColor::Transparent, 0.2f, PaintRed);
	ASSERT_EQ(Elements.Num(), 1);
	const TArray<FSlateVertex>& Vertices = Elements.GetElement(0).Vertices;
	ASSERT_EQ(Vertices.Num(), 64);
	std::string Rings;
	for (int32 Ring = 0; Ring < 4; ++Ring)
	{
		// The vertices are stored ring by ring from the inside out, 16 to a ring. The first of
		// each lies directly right of the centre, so its X distance is the ring's radius.
		const FSlateVertex& First = Vertices[Ring * 16];
		Rings += (Ring > 0 ? " " : "") + PaintNumber(First.Position.X - 50.0f) + "@" + std::to_string(First.Color.A);
	}
	EXPECT_EQ(Rings, "18.5@0 19.5@255 19.5@255 20.5@0");
}

TEST_F(FMenuPaintTest, ArcsSweepClockwiseFromStraightUp)
{
	struct FCase
	{
		const char* Name;
		// In degrees, with 0 straight up. A positive sweep goes clockwise and a negative one
		// anticlockwise.
		float Start;
		float Sweep;
		float Radius;
		// Points, then the first and the last.
		const char* Expected;
	};
	// At this radius a segment spans about 5 degrees: 90 degrees take 18 segments and so 19
	// points, and a full turn takes 72 and 73. A sweep of 3 still gets two segments and ends at 50
	// + 10 sin 3 = 50.523 and 50 - 10 cos 3 = 40.014. Sweeps beyond a turn stop at 360, so the
	// last point closes on the first.
	const FCase Cases[] = {
		{"a quarter clockwise from the top to the right", 0.0f, 90.0f, 10.0f, "19 50,40 60,50"},
		{"a sweep of 720 is one full turn", 0.0f, 720.0f, 10.0f, "73 50,40 50,40"},
		{"a sweep of -90 from 0 runs from the top to the left", 0.0f, -90.0f, 10.0f, "19 50,40 40,50"},
		{"from the bottom a half turn", 180.0f, 180.0f, 10.0f, "37 50,60 50,40"},
		{"a small sweep still has two segments", 0.0f, 3.0f, 10.0f, "3 50,40 50.523,40.014"},
		{"a sweep just short of a turn", 0.0f, 359.0f, 10.0f, "73 50,40 49.825,40.002"},
		{"no sweep", 0.0f, 1e-9f, 10.0f, ""},
		{"radius 0", 0.0f, 90.0f, 0.0f, ""},
		{"a start that is not a number", NAN, 90.0f, 10.0f, ""},
	};
	for (const FCase& Case : Cases)
	{
		FSlateWindowElementList Elements;
		ZQPaint::DrawArc(Elements, 0, PaintRoot(), FVector2f(50, 50), Case.Radius, Case.Start, Case.Sweep, 3.0f, PaintWhite);
		// An arc is a single line element; when nothing is drawn this stays empty and matches the
		// rows that expect "".
		std::string Got;
		if (Elements.Num() == 1)
		{
			const TArray<FVector2D>& Points = Elements.GetElement(0).Points;
			Got = std::to_string(Points.Num()) + " " + PaintPoint(Points[0]) + " " + PaintPoint(Points.Last());
			EXPECT_EQ(Elements.GetElement(0).Thickness, 3.0f);
		}
		EXPECT_EQ(Got, Case.Expected) << Case.Name;
	}
	FSlateWindowElementList Clear;
	// The same quarter arc as in the first row, but with an alpha of 0.001, which counts as
	// invisible.
	ZQPaint::DrawArc(Clear, 0, PaintRoot(), FVector2f(50, 50), 10.0f, 0.0f, 90.0f, 3.0f, FLinearColor(1, 1, 1, 0.001f));
	EXPECT_EQ(Clear.Num(), 0);
}

TEST_F(FMenuPaintTest, ChevronsPointByTheirDirection)
{
	struct FCase
	{
		const char* Name;
		float Size;
		float Direction;
		const char* Expected;
	};
	// The size is the height and the chevron is half as wide, both centred on the given point:
	// size 8 at (20, 20) spans 16 to 24 down and 18 to 22 across. Only the sign of the direction
	// matters, so 3 draws the same as 0.
	const FCase Cases[] = {
		{"direction 0 points right", 8.0f, 0.0f, "lines L4 t2 18,16 22,20 18,24"},
		{"a positive direction points right", 8.0f, 3.0f, "lines L4 t2 18,16 22,20 18,24"},
		{"a negative direction points left", 8.0f, -1.0f, "lines L4 t2 22,16 18,20 22,24"},
		{"size 0", 0.0f, 1.0f, ""},
		{"a negative size", -8.0f, 1.0f, ""},
		{"a size that is not a number", NAN, 1.0f, ""},
	};
	for (const FCase& Case : Cases)
	{
		FSlateWindowElementList Elements;
		ZQPaint::DrawChevron(Elements, 4, PaintRoot(), FVector2f(20, 20), Case.Size, Case.Direction, 2.0f, PaintWhite);
		EXPECT_EQ(DescribePaint(Elements), Case.Expected) << Case.Name;
	}
}

TEST_F(FMenuPaintTest, AFilledShapeIsAFanColouredByItsPaintAndMovedByTheShift)
{
	FZQBoxShape Shape;
	Shape.Position = FVector2f(0, 0);
	Shape.Size = FVector2f(100, 40);
	for (float& Radius : Shape.Radius)
	{
		Radius = 8.0f;
	}
	// Red at the top, blue at the bottom, mixed in linear colour; half the alpha. Vertex colours are
	// 8-bit sRGB, quantized as the engine does (0.5 is 127).
	const FZQMeshPaint Paint = FZQMeshPaint::FromFill(Gradient(90, {PaintRed, PaintBlue}), Shape.Position, Shape.Size);
	FZQMeshBuilder Mesh(PaintRoot());
	// Two segments for each corner give three points, the opacity of 0.5 halves the alpha, and the
	// last argument moves the vertices by (5, 7).
	Mesh.AddFilledShape(Shape, 2, 0.0f, 0.5f, Paint, FVector2f(5, 7));
	// A centre and four corners of three points; a triangle per edge, the last joining the first.
	ASSERT_EQ(Mesh.Vertices.Num(), 13);
	EXPECT_EQ(Mesh.Indices.Num(), 36);
	// Vertex 0 is the centre, so the rim starts at 1. The last triangle has to return to 1, or the
	// left side between (0, 32) and (0, 8) would stay open.
	EXPECT_EQ(Mesh.Indices.Last(), 1);
	// Green is left out because both stops have none.
	const auto Vertex = [&Mesh](int32 Index) {
		const FSlateVertex& V = Mesh.Vertices[Index];
		return PaintNumber(V.Position.X) + "," + PaintNumber(V.Position.Y) + " " + std::to_string(V.Color.R) + "," + std::to_string(V.Color.B) + "," + std::to_string(V.Color.A);
	};
	// The centre (50, 20) moves to (55, 27), but its colour is taken at the unmoved height: 20 of
	// 40 is an even mix, and 0.5 linear is 188 in sRGB. Taken at 27, it would hold more blue than
	// red.
	EXPECT_EQ(Vertex(0), "55,27 188,188,127");
	// The top-left arc starts at (0, 8) and ends at (8, 0); the bottom-left one ends at (0, 32).
	EXPECT_EQ(Vertex(3), "13,7 255,0,127");
	// At height 32 of 40 the mix is 0.2 red and 0.8 blue, which become 124 and 232 in sRGB. The
	// position (0, 32) moves to (5, 39).
	EXPECT_EQ(Vertex(12), "5,39 124,232,127");
}
