// Pictures of the menu primitives drawn by the stand-in's software renderer: a sheet of boxes with
// shadows and glows, each ornament kind and themed text, and the backdrop over a test background.
// Pixel facts are asserted; the PNGs go to the build tree's pictures/menu-primitives.
#include "EngineTestHarness.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "Layout/Geometry.h"
#include "Misc/Paths.h"
#include "Rendering/DrawElements.h"
#include "SkinTestSupport.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateFontStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "UI/SZQBackdrop.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQMeshBuilder.h"
#include "UI/ZQOutlines.h"
#include "UI/ZQTextPaint.h"

namespace
{
	// Dark but not black: the shadow check later needs a blue value above zero, or no pixel could
	// come out darker than the background.
	const FLinearColor SheetBackground(0.02f, 0.025f, 0.04f, 1.0f);

	FString PictureFile(const TCHAR* Name)
	{
		const FString Folder = FString(TEXT(TAVRO_PICTURES_DIR)) / TEXT("menu-primitives");
		// The second argument creates missing parent folders too, so the pictures can be written
		// into a fresh build tree.
		IFileManager::Get().MakeDirectory(*Folder, true);
		return Folder / Name;
	}

	// The largest difference of one channel, colour channels only.
	int32 SheetColorDistance(const FColor& A, const FColor& B)
	{
		// The channels are bytes, but the subtraction is done in int, so a negative difference
		// survives until Abs. Taking the maximum means that a limit of 1 holds for red, green and
		// blue separately, not for their sum.
		return FMath::Max(FMath::Max(FMath::Abs(A.R - B.R), FMath::Abs(A.G - B.G)), FMath::Abs(A.B - B.B));
	}

	// A box as a painter composes it from the primitives: glow and shadow on the layer, the fill above.
	void PaintSheetBox(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FZQBoxShape& Shape, const FLinearColor& Fill,
		const FLinearColor& ShadowColor, const FVector2f& ShadowOffset, float ShadowBlur, float GlowSize, const FLinearColor& GlowColor)
	{
		// One box uses two layers: glow and shadow share a mesh on Layer, and the fill goes to
		// Layer + 1. Row 1 passes 0 for each box and so takes layers 0 and 1, which is why the
		// panels start at 2.
		FZQMeshBuilder Under(Geometry);
		if (GlowSize > 0.0f)
		{
			Under.AddGlow(Shape, GlowSize, GlowColor);
		}
		// Passing FLinearColor::Transparent therefore means "no shadow", just as a GlowSize of 0
		// means "no glow".
		if (ShadowColor.A > 0.001f)
		{
			Under.AddShadow(Shape, ShadowOffset, ShadowBlur, ShadowColor, 1.0f);
		}
		Under.Submit(Elements, Layer);
		FZQMeshBuilder Body(Geometry);
		TArray<FVector2f> Outline;
		// The segment count follows the largest corner radius and the geometry's scale.
		ZQPaint::BuildRectPath(Shape, 0.0f, ZQPaint::GetCornerSegments(Shape.GetMaxRadius(), Body.GetScale()), Outline);
		ZQPaint::BuildShapeMesh(Body, Outline, FZQMeshPaint::MakeFlat(Fill), 1.0f, true);
		Body.Submit(Elements, Layer + 1);
	}

	// Each box is 160 by 100, so columns 200 apart leave a gap of 40 in which the shadow and glow
	// can be probed. The default mask sets all four corner bits.
	FZQBoxShape SheetShape(float X, float Y, float Radius, float Chamfer = 0.0f, uint8 Mask = 0x0F)
	{
		FZQBoxShape Shape;
		Shape.Position = FVector2f(X, Y);
		Shape.Size = FVector2f(160.0f, 100.0f);
		for (float& Corner : Shape.Radius)
		{
			Corner = Radius;
		}
		Shape.Chamfer = Chamfer;
		Shape.CornerMask = Mask;
		return Shape;
	}
}

// Sets up Slate and real font measuring for each test, since the first one compares measured text
// with the pixels drawn.
class FZQMenuPrimitivePictureTest : public FEngineTest
{
protected:
	void SetUp() override
	{
		FEngineTest::SetUp();
		FSlateApplication::Create();
		StandIn::SetFontMeasurer(StandIn::EFontMeasurer::RealFonts);
	}
};

// All three rows go into one element list, which is rendered once and then probed at fixed pixels.
// The probe coordinates are worked out from the positions and sizes given here, so moving or
// resizing a shape means recalculating them.
TEST_F(FZQMenuPrimitivePictureTest, ASheetOfBoxesOrnamentsAndTextShowsWhatThePrimitivesDraw)
{
	const int32 Width = 820;
	const int32 Height = 560;
	// The root geometry has an identity transform, so one local unit is one pixel and shape
	// coordinates can be passed to GetPixel directly.
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(Width, Height), FSlateLayoutTransform());
	FSlateWindowElementList Elements;

	// Row 1: rounded with a soft shadow, chamfered with a glow, two corners cut with a sharp shadow, plain rounded.
	const FLinearColor Orange(0.8f, 0.25f, 0.05f, 1.0f);
	const FLinearColor Blue(0.05f, 0.2f, 0.7f, 1.0f);
	const FLinearColor Green(0.1f, 0.6f, 0.2f, 1.0f);
	const FLinearColor Grey(0.5f, 0.5f, 0.5f, 1.0f);
	const FZQBoxShape Soft = SheetShape(30, 40, 16);
	const FZQBoxShape Cut = SheetShape(230, 40, 0, 18);
	// 0x05 sets bits 0 and 2 only; the checks below expect the top-left corner cut and the
	// top-right one square.
	const FZQBoxShape Masked = SheetShape(430, 40, 0, 24, 0x05);
	const FZQBoxShape Plain = SheetShape(630, 40, 20);
	PaintSheetBox(Elements, 0, Geometry, Soft, Orange, FLinearColor(0, 0, 0, 0.8f), FVector2f(0, 8), 16.0f, 0.0f, FLinearColor::Transparent);
	PaintSheetBox(Elements, 0, Geometry, Cut, Blue, FLinearColor::Transparent, FVector2f(0, 0), 0.0f, 14.0f, FLinearColor(0.2f, 0.8f, 1.0f, 0.7f));
	PaintSheetBox(Elements, 0, Geometry, Masked, Green, FLinearColor(0, 0, 0, 0.7f), FVector2f(6, 6), 0.5f, 0.0f, FLinearColor::Transparent);
	PaintSheetBox(Elements, 0, Geometry, Plain, Grey, FLinearColor::Transparent, FVector2f(0, 0), 0.0f, 0.0f, FLinearColor::Transparent);

	// Row 2: each ornament kind over a panel.
	const char* const Kinds[] = {"kind double_rule", "kind corners", "corners bracket\nrules 1", "kind diamonds\nrules 1"};
	// Holds a reference to each skin until the test ends, so the skins outlive the RenderFrame
	// call that reads what they drew.
	TArray<TSharedRef<FZQMenuSkin>> Skins;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		const zq::Compilation Compiled =
			SkinTest::CompileRecipe(std::string("zqset 1\ntheme t {\n  palette { accent #E8C170 }\n  style ornament {\n") + Kinds[Index] + "\n  }\n}\n");
		// Stops the test here if the recipe gave no theme, before themes[0] is read.
		ASSERT_EQ(Compiled.themes.size(), 1u);
		const TSharedRef<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
		Skin->SetTheme(Compiled.themes[0], false, FZQPalette(), FString(), 1.0f);
		Skins.Add(Skin);
		// Panels start at x 30, 230, 430 and 630; the last ends at 810, inside the width of 820.
		const FVector2f Position(30.0f + 200.0f * Index, 190.0f);
		const FVector2f PanelSize(180.0f, 140.0f);
		ZQPaint::FillRect(Elements, 2, Geometry, Position, PanelSize, FZQFill::MakeSolid(FLinearColor(0.06f, 0.05f, 0.08f, 1.0f)), FVector4f(6, 6, 6, 6), 1.0f);
		// Drawing starts at layer 3 and is expected to return 5 for each kind, which leaves layer
		// 6 for the text.
		EXPECT_EQ(Skin->DrawOrnament(Elements, 3, Geometry, Position, PanelSize, 1.0f), 5) << Kinds[Index];
	}

	// Row 3: themed text with tracking, outline and shadow; plain text to measure against.
	FZQTextStyle Title;
	Title.Size = 48.0f;
	Title.bUpper = true;
	Title.Tracking = 0.12f;
	Title.Color = FLinearColor(1.0f, 0.85f, 0.5f, 1.0f);
	Title.OutlineSize = 2.0f;
	Title.OutlineColor = FLinearColor(0.15f, 0.02f, 0.0f, 1.0f);
	Title.ShadowOffset = FVector2f(3.0f, 4.0f);
	Title.ShadowColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.8f);
	ZQPaint::DrawText(Elements, 6, Geometry, FVector2f(30.0f, 370.0f), FVector2f(480.0f, 70.0f), FText::FromString(TEXT("Settings")), Title, FZQFontResolver(), 1.0f, 1.0f);
	FZQTextStyle Body;
	Body.Size = 28.0f;
	Body.Color = FLinearColor(0.9f, 0.9f, 0.95f, 1.0f);
	const FText Play = FText::FromString(TEXT("Play the game"));
	const FVector2f PlayAt(30.0f, 460.0f);
	const FVector2f PlayBox(400.0f, 60.0f);
	ZQPaint::DrawText(Elements, 6, Geometry, PlayAt, PlayBox, Play, Body, FZQFontResolver(), 1.0f, 1.0f);
	FZQTextStyle Right = Body;
	Right.Align = 2;
	Right.Color = FLinearColor(0.4f, 0.8f, 1.0f, 1.0f);
	ZQPaint::DrawText(Elements, 6, Geometry, FVector2f(440.0f, 460.0f), FVector2f(350.0f, 60.0f), FText::FromString(TEXT("Right")), Right, FZQFontResolver(), 1.0f, 0.6f);

	StandIn::FRenderedImage Image;
	StandIn::FRenderOptions Options;
	Options.ClearColor = SheetBackground;
	ASSERT_TRUE(StandIn::RenderFrame(Elements, Width, Height, Options, Image));
	// Written before the pixel checks, so a failed check still leaves a picture to look at.
	ASSERT_TRUE(StandIn::WritePng(PictureFile(TEXT("primitives.png")), Image.Width, Image.Height, Image.Pixels));
	// The clear colour as the renderer wrote it, from a corner nothing covers.
	const FColor Background = Image.GetPixel(2, 2);
	// Only this check allows for rounding in the colour conversion. The later background checks
	// compare with the rendered pixel itself and can ask for a distance of 0.
	EXPECT_LE(SheetColorDistance(Background, SheetBackground.ToFColor(true)), 1);

	// Box centres hold their fill within 1/255.
	const TPair<const FZQBoxShape*, FLinearColor> Centres[] = {{&Soft, Orange}, {&Cut, Blue}, {&Masked, Green}, {&Plain, Grey}};
	for (const TPair<const FZQBoxShape*, FLinearColor>& Centre : Centres)
	{
		const FVector2f Middle = Centre.Key->Position + Centre.Key->Size * 0.5f;
		EXPECT_LE(SheetColorDistance(Image.GetPixel(int32(Middle.X), int32(Middle.Y)), Centre.Value.ToFColor(true)), 1) << Middle.X;
	}
	// Past a rounded corner and a cut corner lies the background; the uncut corner of the masked box is filled.
	EXPECT_EQ(SheetColorDistance(Image.GetPixel(631, 41), Background), 0) << "outside the plain box's radius 20";
	// Two pixels in from each side of the corner at (430, 40), well within the cut of 24. The
	// shadow is shifted by (6, 6), away from this corner.
	EXPECT_EQ(SheetColorDistance(Image.GetPixel(432, 42), Background), 0) << "the cut top-left corner of the masked box";
	EXPECT_LE(SheetColorDistance(Image.GetPixel(588, 41), Green.ToFColor(true)), 1) << "its square top-right corner";
	// The soft shadow fades outward below the box; the glow lightens what lies past the cut box's edge.
	int32 Previous = 255;
	// Column 110 is the middle of the soft box. Its bottom edge is at 140; the offset of 8 and the
	// blur of 16 take the shadow to about 164, so the loop walks the whole fade. Previous starts
	// at the largest possible distance, and equal neighbours are allowed.
	for (int32 Y = 141; Y <= 165; ++Y)
	{
		const int32 Darkness = SheetColorDistance(Image.GetPixel(110, Y), Background);
		EXPECT_LE(Darkness, Previous) << "y " << Y;
		Previous = Darkness;
	}
	EXPECT_LT(Image.GetPixel(110, 145).B, Background.B) << "a shadow darkens";
	EXPECT_EQ(SheetColorDistance(Image.GetPixel(110, 170), Background), 0) << "beyond the blur";
	// The cut box ends at x 390 and its glow is 14 wide, reaching about 404: 396 lies inside it,
	// while 420 lies past it and still short of the next box at 430.
	EXPECT_GT(Image.GetPixel(396, 90).B, Background.B + 20) << "the glow just outside the cut box";
	EXPECT_EQ(SheetColorDistance(Image.GetPixel(420, 90), Background), 0) << "beyond the glow";
	// The plain text's pixels lie inside its measured box.
	const FVector2f Measured = ZQPaint::MeasureText(Play, Body, FZQFontResolver(), 1.0f);
	// Assumes the text is centred vertically in its box: a measured height of 40 would give 460 +
	// (60 - 40) / 2 = 470.
	const float Top = PlayAt.Y + (PlayBox.Y - Measured.Y) * 0.5f;
	int32 Inked = 0;
	int32 Outside = 0;
	// Scans the whole text box, x 30 to 429, which stops short of the right-hand text's box at
	// 440. The threshold of 8 skips very faint edge pixels, and the bounds allow one pixel of
	// slack.
	for (int32 Y = int32(PlayAt.Y); Y < int32(PlayAt.Y + PlayBox.Y); ++Y)
	{
		for (int32 X = int32(PlayAt.X); X < int32(PlayAt.X + PlayBox.X); ++X)
		{
			if (SheetColorDistance(Image.GetPixel(X, Y), Background) > 8)
			{
				++Inked;
				Outside += X < PlayAt.X - 1 || X > PlayAt.X + Measured.X + 1 || Y < Top - 1 || Y > Top + Measured.Y + 1 ? 1 : 0;
			}
		}
	}
	// Without a minimum of inked pixels, text that was not drawn at all would pass the next check.
	EXPECT_GT(Inked, 200);
	EXPECT_EQ(Outside, 0) << "measured " << Measured.X << " x " << Measured.Y;
}

TEST_F(FZQMenuPrimitivePictureTest, TheBackdropBlursDimsAndDecoratesATestBackgroundAndItsGrainTiles)
{
	const int32 Width = 640;
	const int32 Height = 360;
	// A test background: coloured stripes and squares, so that the blur and the dim show.
	TArray<FColor> Pixels;
	Pixels.SetNum(Width * Height);
	for (int32 Y = 0; Y < Height; ++Y)
	{
		for (int32 X = 0; X < Width; ++X)
		{
			// Cells are 40 pixels wide. Those with an even column plus row are yellow; in the
			// others red rises to the right and blue falls downward.
			const bool bSquare = ((X / 40) + (Y / 40)) % 2 == 0;
			Pixels[Y * Width + X] = bSquare ? FColor(230, 180, 40, 255) : FColor(uint8(X * 255 / Width), 60, uint8(255 - Y * 255 / Height), 255);
		}
	}
	// The renderer takes its background as a PNG path, so the pixels go to disk first.
	const FString Background = GetRootDir() + TEXT("background.png");
	ASSERT_TRUE(StandIn::WritePng(Background, Width, Height, Pixels));

	FZQBackdropStyle Style;
	Style.Blur = 9.0f;
	Style.Dim.Kind = FZQFill::KindGradient;
	Style.Dim.Stops = {FLinearColor(0.0f, 0.0f, 0.02f, 0.55f), FLinearColor(0.0f, 0.0f, 0.0f, 0.8f)};
	Style.Dim.Color = Style.Dim.Stops[0];
	Style.Dim.Angle = 90.0f;
	Style.Glows.Add({FLinearColor(0.9f, 0.3f, 0.1f, 0.5f), 220.0f, 0.2f, 0.3f});
	Style.Glows.Add({FLinearColor(0.1f, 0.4f, 1.0f, 0.4f), 260.0f, 0.85f, 0.8f});
	Style.GridSpacing = 32.0f;
	Style.GridColor = FLinearColor(1.0f, 1.0f, 1.0f, 0.06f);
	Style.ScanlineSpacing = 3.0f;
	Style.ScanlineColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.15f);
	Style.Vignette = 0.7f;
	Style.Noise = 0.6f;
	const TSharedRef<SZQBackdrop> Backdrop = MakeShared<SZQBackdrop>();
	// The widget is made with MakeShared instead of SNew, so Construct has to be called by hand.
	Backdrop->Construct(SZQBackdrop::FArguments());
	Backdrop->SetStyle(Style);
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Backdrop, FVector2D(Width, Height), 1.0f, Elements);
	StandIn::FRenderOptions Options;
	Options.BackgroundPng = Background;
	StandIn::FRenderedImage Image;
	ASSERT_TRUE(StandIn::RenderFrame(Elements, Width, Height, Options, Image));
	ASSERT_TRUE(StandIn::WritePng(PictureFile(TEXT("backdrop.png")), Image.Width, Image.Height, Image.Pixels));
	// The blur softens the squares' edges, the dim darkens, the vignette darkens the corners most.
	const FColor Centre = Image.GetPixel(Width / 2, Height / 2);
	// The centre pixel falls in cell (8, 4), a yellow one with a red of 230 before the backdrop is
	// drawn.
	EXPECT_LT(Centre.R, 200);
	// Pixel (4, 4) is in cell (0, 0), also yellow, so both sums start from the same colour and the
	// difference comes from the backdrop.
	EXPECT_LT(int32(Image.GetPixel(4, 4).R) + Image.GetPixel(4, 4).G + Image.GetPixel(4, 4).B, int32(Centre.R) + Centre.G + Centre.B);

	// The grain alone over a flat grey repeats every 128 pixels.
	FZQBackdropStyle GrainOnly;
	// Only the noise is set. An effect that varies across the screen, such as a vignette, would
	// make the tiles differ.
	GrainOnly.Noise = 1.0f;
	const TSharedRef<SZQBackdrop> Grain = MakeShared<SZQBackdrop>();
	Grain->Construct(SZQBackdrop::FArguments());
	Grain->SetStyle(GrainOnly);
	StandIn::LayOutAndPaint(*Grain, FVector2D(Width, Height), 1.0f, Elements);
	StandIn::FRenderOptions Grey;
	Grey.ClearColor = FLinearColor(0.2f, 0.2f, 0.2f, 1.0f);
	ASSERT_TRUE(StandIn::RenderFrame(Elements, Width, Height, Grey, Image));
	ASSERT_TRUE(StandIn::WritePng(PictureFile(TEXT("grain.png")), Image.Width, Image.Height, Image.Pixels));
	int32 Differing = 0;
	int32 Speckled = 0;
	// The reference is the red value of pixel (0, 0) repeated in all three channels, so Speckled
	// counts the pixels that differ from that.
	const FColor Flat = FColor(Image.GetPixel(0, 0).R, Image.GetPixel(0, 0).R, Image.GetPixel(0, 0).R, 255);
	for (int32 Y = 0; Y < 128; ++Y)
	{
		for (int32 X = 0; X < 128; ++X)
		{
			// Compares each pixel with the one a tile to the right, and with the one two tiles
			// right and one down, which covers the vertical repeat. The furthest read is (383,
			// 255), inside the 640 by 360 image.
			Differing += Image.GetPixel(X, Y) == Image.GetPixel(X + 128, Y) && Image.GetPixel(X, Y) == Image.GetPixel(X + 256, Y + 128) ? 0 : 1;
			Speckled += Image.GetPixel(X, Y) == Flat ? 0 : 1;
		}
	}
	EXPECT_EQ(Differing, 0);
	// A picture with no grain would also repeat perfectly, so more than 8192 of the 16384 pixels
	// must differ from the reference.
	EXPECT_GT(Speckled, 128 * 128 / 2) << "most pixels carry a speck";
}
