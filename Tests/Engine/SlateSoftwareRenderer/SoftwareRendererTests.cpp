// The software renderer against pixels computed by hand: area coverage at a box's half-pixel edge,
// a rounded corner and an outline inside the edge (shown under a clear tint), a gradient's midpoint, nested clips, alpha over
// a colour, a mesh on the top-left rule, a glyph against FreeType's own bitmap of it, a blurred
// single white pixel, and textures stretched bilinearly or tiled.

#include "Brushes/SlateColorBrush.h"
#include "Brushes/SlateImageBrush.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "Engine/Texture2D.h"
#include "EngineTestHarness.h"
#include "Fonts/FontCache.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateFontStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "Styling/CoreStyle.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

namespace
{
	// The position goes into the layout transform and the size into the geometry, at scale 1, so
	// fractions such as a width of 10.5 reach the renderer unrounded.
	FPaintGeometry RectAt(double X, double Y, double Width, double Height)
	{
		return FGeometry::MakeRoot(FVector2D(Width, Height), FSlateLayoutTransform(FVector2D(X, Y))).ToPaintGeometry();
	}

	StandIn::FRenderedImage Render(const FSlateWindowElementList& Elements, int32 Width, int32 Height, const FLinearColor& Clear = FLinearColor::Black)
	{
		StandIn::FRenderOptions Options;
		Options.ClearColor = Clear;
		StandIn::FRenderedImage Image;
		StandIn::RenderFrame(Elements, Width, Height, Options, Image);
		return Image;
	}

	// One pixel as "r,g,b".
	FString PixelText(const StandIn::FRenderedImage& Image, int32 X, int32 Y)
	{
		const FColor Pixel = Image.GetPixel(X, Y);
		// Alpha is left out, so expected texts speak of the three colour channels alone.
		return FString::Printf(TEXT("%d,%d,%d"), Pixel.R, Pixel.G, Pixel.B);
	}

	struct FPixelCase
	{
		int32 X;
		int32 Y;
		const TCHAR* Expected;
	};

	// Uses EXPECT, so one wrong pixel does not hide the others, and names the pixel because all
	// cases of a call report from the same place.
	void ExpectPixels(const StandIn::FRenderedImage& Image, std::initializer_list<FPixelCase> Cases)
	{
		for (const FPixelCase& Case : Cases)
		{
			EXPECT_FSTREQ(PixelText(Image, Case.X, Case.Y), FString(Case.Expected)) << "pixel " << Case.X << "," << Case.Y;
		}
	}

	// Sets position and colour and nothing else, which is enough for the mesh test because it
	// passes an empty resource handle.
	FSlateVertex Vertex(float X, float Y, const FColor& Color)
	{
		FSlateVertex Made;
		Made.Position = FVector2f(X, Y);
		Made.Color = Color;
		return Made;
	}
}

class FSoftwareRendererTest : public FEngineTest
{
};

TEST_F(FSoftwareRendererTest, BoxEdgesTakeTheCoveredShareOfTheColour)
{
	FSlateWindowElementList Elements;
	const FSlateColorBrush White(FLinearColor::White);
	// Coverage is the product of the shares along x and y, applied straight to the 8-bit value.
	// Column 10 is half covered (127.5, so 128), row 2 a quarter (63.75, so 64), and the pixel
	// where they meet an eighth (31.9, so 32).
	FSlateDrawElement::MakeBox(Elements, 0, RectAt(0.0, 0.0, 10.5, 2.25), &White);
	ExpectPixels(Render(Elements, 12, 4), {
		{9, 0, TEXT("255,255,255")},
		{10, 0, TEXT("128,128,128")},
		{11, 0, TEXT("0,0,0")},
		{0, 2, TEXT("64,64,64")},
		{10, 2, TEXT("32,32,32")},
		{0, 3, TEXT("0,0,0")},
	});
}

TEST_F(FSoftwareRendererTest, RoundedBoxesCurveTheirCornersAndDrawTheOutlineInsideTheEdge)
{
	FSlateWindowElementList Circle;
	const FSlateRoundedBoxBrush Round(FLinearColor::White, 10.0f);
	// A radius of half the side makes the box a circle around (10, 10). Coverage is the radius
	// plus 0.5 less the distance of the pixel centre, held to 0 to 1: pixel (0, 10) lies 9.51
	// away, so 0.99 of 255 gives 252.
	FSlateDrawElement::MakeBox(Circle, 0, RectAt(0.0, 0.0, 20.0, 20.0), &Round);
	// Pixel centres 10.61 and 9.93 from the centre of a circle of radius 10: 0 and 0.57 covered.
	ExpectPixels(Render(Circle, 20, 20), {
		{0, 0, TEXT("0,0,0")},
		{2, 2, TEXT("0,0,0")},
		{2, 3, TEXT("147,147,147")},
		{3, 3, TEXT("255,255,255")},
		{0, 10, TEXT("252,252,252")},
		{10, 10, TEXT("255,255,255")},
	});

	FSlateWindowElementList Outlined;
	const FSlateRoundedBoxBrush Framed(FLinearColor::White, 4.0f, FLinearColor(1.0f, 0.0f, 0.0f), 2.0f);
	// The 2-pixel outline takes rows 0, 1, 8 and 9 and leaves rows 2 to 7 of the middle columns to
	// the fill. Pixel (0, 0) is 4.95 from the centre of its corner's circle of radius 4, too far
	// to be touched.
	FSlateDrawElement::MakeBox(Outlined, 0, RectAt(0.0, 0.0, 20.0, 10.0), &Framed);
	ExpectPixels(Render(Outlined, 20, 10), {
		{10, 0, TEXT("255,0,0")},
		{10, 1, TEXT("255,0,0")},
		{10, 2, TEXT("255,255,255")},
		{10, 7, TEXT("255,255,255")},
		{10, 9, TEXT("255,0,0")},
		{1, 5, TEXT("255,0,0")},
		{0, 0, TEXT("0,0,0")},
	});

	// A clear tint leaves the outline alone, unless the outline is told to take the tint's alpha.
	FSlateWindowElementList Frames;
	const FSlateRoundedBoxBrush Frame(FLinearColor::White, 4.0f, FLinearColor(0.0f, 1.0f, 0.0f), 2.0f);
	// Differs from Frame in the one flag set below, so any difference between the two boxes comes
	// from that flag.
	FSlateRoundedBoxBrush Faded = Frame;
	Faded.OutlineSettings.bUseBrushTransparency = true;
	FSlateDrawElement::MakeBox(Frames, 0, RectAt(0.0, 0.0, 20.0, 10.0), &Frame, ESlateDrawEffect::None, FLinearColor::Transparent);
	FSlateDrawElement::MakeBox(Frames, 0, RectAt(0.0, 10.0, 20.0, 10.0), &Faded, ESlateDrawEffect::None, FLinearColor::Transparent);
	// The second box is not even recorded: with the outline following the tint's alpha, nothing of
	// it is visible. Pixel (10, 19) below lies where its bottom outline would have been.
	EXPECT_EQ(Frames.Num(), 1);
	ExpectPixels(Render(Frames, 20, 20), {
		{10, 0, TEXT("0,255,0")},
		{10, 5, TEXT("0,0,0")},
		{10, 19, TEXT("0,0,0")},
	});
}

TEST_F(FSoftwareRendererTest, GradientsInterpolateTheirStopsInSrgbAlongTheirDirection)
{
	// The stops move along both axes at once, so one list serves both directions: each gradient
	// reads the coordinate it runs along. Eleven pixels put a pixel centre exactly at the
	// midpoint.
	const TArray<FSlateGradientStop> Stops = {FSlateGradientStop(FVector2D(0.0, 0.0), FLinearColor(1.0f, 0.0f, 0.0f)), FSlateGradientStop(FVector2D(11.0, 11.0), FLinearColor(0.0f, 0.0f, 1.0f))};
	FSlateWindowElementList AlongX;
	FSlateDrawElement::MakeGradient(AlongX, 0, RectAt(0.0, 0.0, 11.0, 11.0), Stops, Orient_Vertical);
	// Orient_Vertical makes the colour change along x. The first pixel centre is 0.5 of 11 along,
	// so red is 0.955 of 255 (243) and blue 0.045 (12). The middle is 128 because the mix is made
	// on sRGB values; mixed in linear light it would be about 188.
	ExpectPixels(Render(AlongX, 11, 11), {{0, 5, TEXT("243,0,12")}, {5, 0, TEXT("128,0,128")}, {10, 5, TEXT("12,0,243")}});

	FSlateWindowElementList AlongY;
	FSlateDrawElement::MakeGradient(AlongY, 0, RectAt(0.0, 0.0, 11.0, 11.0), Stops, Orient_Horizontal);
	ExpectPixels(Render(AlongY, 11, 11), {{5, 0, TEXT("243,0,12")}, {0, 5, TEXT("128,0,128")}});
}

TEST_F(FSoftwareRendererTest, ClipZonesCutAtTheNearestPixelEdgeAndNest)
{
	FSlateWindowElementList Elements;
	const FSlateColorBrush White(FLinearColor::White);
	Elements.PushClip(FSlateClippingZone(FSlateRect(2.0f, 2.0f, 8.0f, 8.0f)));
	// The edges 5.4 and 6.6 go to 5 and 7. Together with the outer zone that leaves x from 5 up to
	// 8 and y from 2 up to 7, so (7, 6) is the last pixel drawn.
	Elements.PushClip(FSlateClippingZone(FSlateRect(5.4f, 0.0f, 20.0f, 6.6f)));
	FSlateDrawElement::MakeBox(Elements, 0, RectAt(0.0, 0.0, 10.0, 10.0), &White);
	// Takes off the inner zone alone. The next box is drawn under the outer one, and would show at
	// (0, 9) if this pop had emptied the stack.
	Elements.PopClip();
	FSlateDrawElement::MakeBox(Elements, 1, RectAt(0.0, 9.0, 1.0, 1.0), &White);
	Elements.PopClip();
	ExpectPixels(Render(Elements, 10, 10), {
		{4, 4, TEXT("0,0,0")},
		{5, 4, TEXT("255,255,255")},
		{7, 6, TEXT("255,255,255")},
		{7, 7, TEXT("0,0,0")},
		{8, 4, TEXT("0,0,0")},
		{6, 1, TEXT("0,0,0")},
		// Outside the outer zone: cut.
		{0, 9, TEXT("0,0,0")},
	});
}

TEST_F(FSoftwareRendererTest, TranslucentTintsBlendOverWhatLiesUnder)
{
	FSlateWindowElementList Elements;
	const FSlateColorBrush White(FLinearColor::White);
	// Layers in ascending order: the quarter-white box on layer 2 goes over the red one on layer 1, though recorded first.
	FSlateDrawElement::MakeBox(Elements, 2, RectAt(0.0, 0.0, 4.0, 1.0), &White, ESlateDrawEffect::None, FLinearColor(1.0f, 1.0f, 1.0f, 0.25f));
	FSlateDrawElement::MakeBox(Elements, 1, RectAt(2.0, 0.0, 2.0, 1.0), &White, ESlateDrawEffect::None, FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	// At x = 0 a quarter of white over blue gives 64,64,255. At x = 3 the opaque red has replaced
	// the blue first, giving 255,64,64; in the order of recording, red would cover the white and
	// leave 255,0,0.
	ExpectPixels(Render(Elements, 4, 1, FLinearColor(0.0f, 0.0f, 1.0f)), {{0, 0, TEXT("64,64,255")}, {3, 0, TEXT("255,64,64")}});
}

TEST_F(FSoftwareRendererTest, MeshesFillPixelCentresOnTheTopLeftRule)
{
	// The half alpha is what betrays double drawing: one layer over black gives 128, two would
	// give about 192.
	const FColor Half(255, 255, 255, 128);
	struct FCase
	{
		float Offset;
		int32 FirstDrawn;
		int32 LastDrawn;
	};
	// Edges on pixel edges, then edges through pixel centres: the left and top take them, the right and bottom do not.
	for (const FCase& Case : {FCase{0.0f, 0, 3}, FCase{0.5f, 0, 3}})
	{
		FSlateWindowElementList Elements;
		const float A = Case.Offset;
		const float B = Case.Offset + 4.0f;
		const TArray<FSlateVertex> Vertices = {Vertex(A, A, Half), Vertex(B, A, Half), Vertex(B, B, Half), Vertex(A, B, Half)};
		// The triangles share the diagonal from vertex 0 to vertex 2, which runs through pixel
		// centres at both offsets, so the fill rule has to give each of those pixels to one
		// triangle.
		const TArray<SlateIndex> Indices = {0, 1, 2, 0, 2, 3};
		FSlateDrawElement::MakeCustomVerts(Elements, 0, FSlateResourceHandle(), Vertices, Indices, nullptr, 0, 0);
		const StandIn::FRenderedImage Image = Render(Elements, 6, 6);
		for (int32 Y = 0; Y < 6; ++Y)
		{
			for (int32 X = 0; X < 6; ++X)
			{
				const bool bInside = X >= Case.FirstDrawn && X <= Case.LastDrawn && Y >= Case.FirstDrawn && Y <= Case.LastDrawn;
				// Drawn once: half white over black; the diagonal both triangles share is not drawn twice.
				EXPECT_FSTREQ(PixelText(Image, X, Y), FString(bInside ? TEXT("128,128,128") : TEXT("0,0,0"))) << "offset " << Case.Offset << " pixel " << X << "," << Y;
			}
		}
	}
}

TEST_F(FSoftwareRendererTest, AGlyphIsFreeTypesOwnBitmapOfIt)
{
	StandIn::SetFontMeasurer(StandIn::EFontMeasurer::RealFonts);
	const FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 12.0f);
	const FShapedGlyphSequenceRef Sequence = FSlateFontCache().ShapeBidirectionalText(TEXT("A"), Font, 1.0f, TextBiDi::ETextDirection::LeftToRight, ETextShapingMethod::Auto);
	FSlateWindowElementList Elements;
	// Placed on whole pixels, so the glyph's bitmap can be compared pixel for pixel without
	// resampling.
	FSlateDrawElement::MakeShapedText(Elements, 0, RectAt(3.0, 2.0, 12.0, 20.0), Sequence, ESlateDrawEffect::None, FLinearColor::White, FLinearColor::Transparent);
	const StandIn::FRenderedImage Image = Render(Elements, 24, 26);

	StandIn::FGlyphBitmap Bitmap;
	ASSERT_TRUE(StandIn::RasterizeGlyph(Sequence->GetGlyphsToRender()[0], 0.0f, Bitmap));
	// The box top plus the line height is the bottom of the line; the baseline is a signed offset
	// from there.
	const int32 BaselineY = 2 + Sequence->GetMaxTextHeight() + Sequence->GetTextBaseline();
	int32 NumInked = 0;
	for (int32 Y = 0; Y < Image.Height; ++Y)
	{
		for (int32 X = 0; X < Image.Width; ++X)
		{
			// Turns an image pixel into a bitmap pixel by taking off the text's x of 3 and the
			// bitmap's own offset. Top is subtracted as a downward offset, so a bitmap starting
			// above the baseline has a negative one.
			const int32 U = X - 3 - Bitmap.Left;
			const int32 V = Y - BaselineY - Bitmap.Top;
			// The bounds are tested before the index is formed. Rows lie one after another, Width
			// bytes each, and outside the bitmap the image must stay black.
			const int32 Expected = U >= 0 && V >= 0 && U < Bitmap.Width && V < Bitmap.Height ? Bitmap.Coverage[V * Bitmap.Width + U] : 0;
			NumInked += Expected > 0 ? 1 : 0;
			EXPECT_EQ(Image.GetPixel(X, Y).G, Expected) << "pixel " << X << "," << Y;
		}
	}
	// Keeps the comparison from passing on nothing: with an empty bitmap and a blank image, every
	// pixel above would match.
	EXPECT_GT(NumInked, 20);
}

TEST_F(FSoftwareRendererTest, LinesCoverThePixelsTheirWidthCrosses)
{
	struct FCase
	{
		double Y;
		float Thickness;
		const TCHAR* Column;
	};
	// A horizontal line from x = 1 to 7: rows 0 to 4 of column 4, as "r r r r r".
	const FCase Cases[] = {
		{2.5, 1.0f, TEXT("0 0 255 0 0")},
		{2.0, 1.0f, TEXT("0 128 128 0 0")},
		{2.5, 2.0f, TEXT("0 128 255 128 0")},
		// At least half a pixel wide.
		{2.5, 0.2f, TEXT("0 0 128 0 0")},
	};
	for (const FCase& Case : Cases)
	{
		FSlateWindowElementList Elements;
		FSlateDrawElement::MakeLines(Elements, 0, RectAt(0.0, 0.0, 8.0, 5.0), {FVector2D(1.0, Case.Y), FVector2D(7.0, Case.Y)}, ESlateDrawEffect::None, FLinearColor::White, true,
			Case.Thickness);
		const StandIn::FRenderedImage Image = Render(Elements, 8, 5);
		FString Column;
		for (int32 Y = 0; Y < 5; ++Y)
		{
			// Column 4 is well away from both ends of the line, so the values depend on y and
			// thickness alone.
			Column += FString::Printf(TEXT("%s%d"), Y > 0 ? TEXT(" ") : TEXT(""), Image.GetPixel(4, Y).R);
		}
		EXPECT_FSTREQ(Column, FString(Case.Column)) << "y " << Case.Y << " thickness " << Case.Thickness;
	}

	// Two segments meeting at a right angle fill the corner; the free ends stop at their points.
	FSlateWindowElementList Bent;
	// The upright strip spans x 1 to 3 from y 2 down, the level one y 1 to 3 from x 2 on. Pixel
	// (1, 1) is in neither and is filled by the join; (6, 1) and (1, 6) lie just past the free
	// ends.
	FSlateDrawElement::MakeLines(Bent, 0, RectAt(0.0, 0.0, 8.0, 8.0), {FVector2D(2.0, 6.0), FVector2D(2.0, 2.0), FVector2D(6.0, 2.0)}, ESlateDrawEffect::None, FLinearColor::White,
		true, 2.0f);
	ExpectPixels(Render(Bent, 8, 8), {
		{1, 1, TEXT("255,255,255")},
		{2, 2, TEXT("255,255,255")},
		{5, 1, TEXT("255,255,255")},
		{6, 1, TEXT("0,0,0")},
		{1, 6, TEXT("0,0,0")},
	});
}

TEST_F(FSoftwareRendererTest, ATextOutlineIsFreeTypesStrokeUnderTheFill)
{
	StandIn::SetFontMeasurer(StandIn::EFontMeasurer::RealFonts);
	FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 12.0f, FFontOutlineSettings(2, FLinearColor(1.0f, 0.0f, 0.0f)));
	const FShapedGlyphSequenceRef Sequence = FSlateFontCache().ShapeBidirectionalText(TEXT("O"), Font, 1.0f, TextBiDi::ETextDirection::LeftToRight, ETextShapingMethod::Auto);
	FSlateWindowElementList Elements;
	FSlateDrawElement::MakeShapedText(Elements, 0, RectAt(4.0, 2.0, 20.0, 24.0), Sequence, ESlateDrawEffect::None, FLinearColor::White, FLinearColor(1.0f, 0.0f, 0.0f));
	const StandIn::FRenderedImage Image = Render(Elements, 28, 30);

	StandIn::FGlyphBitmap Fill;
	StandIn::FGlyphBitmap Outline;
	ASSERT_TRUE(StandIn::RasterizeGlyph(Sequence->GetGlyphsToRender()[0], 0.0f, Fill));
	// The same glyph again, with a radius that must match the outline size of 2 given to the font,
	// as the text is shaped at scale 1.
	ASSERT_TRUE(StandIn::RasterizeGlyph(Sequence->GetGlyphsToRender()[0], 2.0f, Outline));
	const int32 BaselineY = 2 + Sequence->GetMaxTextHeight() + Sequence->GetTextBaseline();
	// Takes the bitmap as a parameter because fill and outline have their own Left and Top, so one
	// image pixel falls on different places in the two. The 4 is the x at which the text was
	// drawn.
	auto CoverageAt = [&](const StandIn::FGlyphBitmap& Bitmap, int32 X, int32 Y) {
		const int32 U = X - 4 - Bitmap.Left;
		const int32 V = Y - BaselineY - Bitmap.Top;
		return U >= 0 && V >= 0 && U < Bitmap.Width && V < Bitmap.Height ? Bitmap.Coverage[V * Bitmap.Width + U] : 0;
	};
	int32 NumOutlineOnly = 0;
	for (int32 Y = 0; Y < Image.Height; ++Y)
	{
		for (int32 X = 0; X < Image.Width; ++X)
		{
			// Red at the outline's coverage over black, then white at the fill's coverage over that.
			const int32 Red = CoverageAt(Outline, X, Y);
			const int32 White = CoverageAt(Fill, X, Y);
			// With both coverages at 128, red is 128 + 127 * 0.502 + 0.5, cut to 192, and green is
			// 128. Green comes from the white fill alone, as the outline is pure red.
			const int32 ExpectedR = static_cast<int32>(Red + (255.0f - Red) * (White / 255.0f) + 0.5f);
			const int32 ExpectedG = static_cast<int32>(255.0f * (White / 255.0f) + 0.5f);
			NumOutlineOnly += Red == 255 && White == 0 ? 1 : 0;
			// One step of tolerance: the formula rounds once at the end, while drawing in two
			// layers may round after each.
			EXPECT_NEAR(Image.GetPixel(X, Y).R, ExpectedR, 1) << "pixel " << X << "," << Y;
			EXPECT_NEAR(Image.GetPixel(X, Y).G, ExpectedG, 1) << "pixel " << X << "," << Y;
		}
	}
	// Asks for pixels of pure outline, so the test cannot pass with an outline hidden entirely
	// under the fill.
	EXPECT_GT(NumOutlineOnly, 10);
}

TEST_F(FSoftwareRendererTest, ABlurSpreadsASingleWhitePixelByThreeBoxPasses)
{
	FSlateWindowElementList Elements;
	const FSlateColorBrush White(FLinearColor::White);
	FSlateDrawElement::MakeBox(Elements, 0, RectAt(20.0, 20.0, 1.0, 1.0), &White);
	// On layer 1, so that the pixel on layer 0 is already there to be blurred. The kernel reaches
	// 4 pixels and the white one has 20 on each side, so the borders play no part. The centre gets
	// 9/45 * 9/45 of 255, which is 10.2; (22, 22) gets 6/45 * 6/45, 4.5, so 5; (25, 20) is out of
	// reach.
	FSlateDrawElement::MakePostProcessPass(Elements, 1, RectAt(0.0, 0.0, 41.0, 41.0), FVector4f(0.0f, 2.0f, 41.0f, 41.0f), 0);
	// Sigma 2 takes boxes of 3, 3 and 5: the kernel (1 3 6 8 9 8 6 3 1) / 45 along each axis.
	ExpectPixels(Render(Elements, 41, 41), {
		{20, 20, TEXT("10,10,10")},
		{21, 20, TEXT("9,9,9")},
		{20, 22, TEXT("7,7,7")},
		{22, 22, TEXT("5,5,5")},
		{24, 20, TEXT("1,1,1")},
		{25, 20, TEXT("0,0,0")},
		{16, 20, TEXT("1,1,1")},
	});
}

TEST_F(FSoftwareRendererTest, ImagesStretchBilinearlyOrTileAtTheirImageSize)
{
	// The strong pointer keeps the texture from being garbage collected while the brushes below
	// use it.
	const TStrongObjectPtr<UTexture2D> Texture(NewObject<UTexture2D>(GetTransientPackage()));
	ASSERT_TRUE(StandIn::SetTexturePixels(*Texture, 2, 1, {FColor(0, 0, 0), FColor(255, 255, 255)}));
	struct FCase
	{
		ESlateBrushTileType Tiling;
		const TCHAR* Expected;
	};
	// Stretched, pixel centres fall at texels -0.25, 0.25, 0.75, 1.25 (edges clamp); tiled every 2 pixels, at 0 and 1.
	for (const FCase& Case : {FCase{ESlateBrushTileType::NoTile, TEXT("0 64 191 255")}, FCase{ESlateBrushTileType::Both, TEXT("0 255 0 255")}})
	{
		// The image size of 2 by 1 is the size of a tile, so Both repeats the texture twice across
		// the box. NoTile stretches it over all 4 pixels, where texel 0.25 gives 64 and 0.75 gives
		// 191.
		const FSlateImageBrush Brush(Texture.Get(), FVector2D(2.0, 1.0), FLinearColor::White, Case.Tiling);
		FSlateWindowElementList Elements;
		FSlateDrawElement::MakeBox(Elements, 0, RectAt(0.0, 0.0, 4.0, 1.0), &Brush);
		const StandIn::FRenderedImage Image = Render(Elements, 4, 1);
		FString Row;
		for (int32 X = 0; X < 4; ++X)
		{
			// The texture is grey, so green stands for all three channels.
			Row += FString::Printf(TEXT("%s%d"), X > 0 ? TEXT(" ") : TEXT(""), Image.GetPixel(X, 0).G);
		}
		EXPECT_FSTREQ(Row, FString(Case.Expected)) << static_cast<int>(Case.Tiling);
	}
}
