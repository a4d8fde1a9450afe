// A picture of the menu look drawn by the stand-in's software renderer from a small theme: one part
// in each of its states, a gradient, a chamfered and a glowing box, a circle, an arc, chevrons,
// brackets and a diamond. Pixel facts are asserted; the PNG goes to the build tree's
// pictures/menu-look.
#include "EngineTestHarness.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "SkinTestSupport.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQColor.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPaintMarks.h"
#include "UI/ZQPaintShapes.h"
#include "ZQTheme.h"

using namespace SkinTest;

namespace
{
	const FLinearColor LookBackground(0.02f, 0.025f, 0.04f, 1.0f);

	// The part in five states, each with its own background, and three boxes of other looks.
	const char* const SheetTheme = R"(zqset 1
theme sheet {
  palette { normal #3A6EA5; lit #4F8FD0; focused #E0A030; pushed #C04040; off #707070 }
  style button { bg normal; radius 10; border 2 #FFFFFF
    hover { bg lit } focus { bg focused } pressed { bg pushed } disabled { bg off } }
  style badge { bg gradient(right, #FF0000, #0000FF) }
  style keycap { bg #30A050; chamfer 18 }
  style toast { bg #202840; radius 12; glow 14 #40C0FF; shadow 0 8 16 #000000C0 }
}
)";

	FString LookPictureFile(const TCHAR* Name)
	{
		const FString Folder = FString(TEXT(TAVRO_PICTURES_DIR)) / TEXT("menu-look");
		IFileManager::Get().MakeDirectory(*Folder, true);
		return Folder / Name;
	}

	// The largest difference of one colour channel.
	int32 LookDistance(const FColor& A, const FColor& B)
	{
		return FMath::Max(FMath::Max(FMath::Abs(A.R - B.R), FMath::Abs(A.G - B.G)), FMath::Abs(A.B - B.B));
	}

	int32 LookBrightness(const FColor& Color)
	{
		return Color.R + Color.G + Color.B;
	}

	// A hex colour of the theme as 8-bit sRGB.
	FColor Hex(uint32 Rgb)
	{
		return FColor(uint8(Rgb >> 16), uint8(Rgb >> 8), uint8(Rgb), 255);
	}
}

class FMenuLookPictureTest : public FEngineTest
{
protected:
	void SetUp() override
	{
		FEngineTest::SetUp();
		FSlateApplication::Create();
	}
};

TEST_F(FMenuLookPictureTest, ASheetOfStatesBoxesAndMarksFromAThemeShowsWhatTheLookDraws)
{
	const zq::Compilation Compilation = CompileRecipe(SheetTheme);
	const zq::Theme* Theme = zq::ThemeSet::Find(Compilation.themes, "sheet");
	ASSERT_NE(Theme, nullptr);
	const TSharedRef<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
	Skin->SetTheme(*Theme, false, FZQPalette(), FString(), 1.0f);
	const FZQStyleParts& Parts = FZQStyleParts::Get();

	const int32 Width = 760;
	const int32 Height = 360;
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(Width, Height), FSlateLayoutTransform());
	FSlateWindowElementList Elements;

	// Row 1: the button in its normal, hover, focus, pressed and disabled states.
	struct FState
	{
		uint32 States;
		FColor Color;
	};
	const FState States[] = {
		{EZQStyleState::None, Hex(0x3A6EA5)},
		{EZQStyleState::Hover, Hex(0x4F8FD0)},
		{EZQStyleState::Focus, Hex(0xE0A030)},
		{EZQStyleState::Pressed, Hex(0xC04040)},
		{EZQStyleState::Disabled, Hex(0x707070)},
	};
	const FVector2f StateSize(120.0f, 60.0f);
	for (int32 Index = 0; Index < 5; ++Index)
	{
		EXPECT_EQ(ZQPaint::DrawBox(Elements, 0, Geometry, FVector2f(20.0f + 145.0f * Index, 30.0f), StateSize, Skin->GetBoxStyle(Parts.Button, States[Index].States), 1.0f), 3);
	}

	// Row 2: a gradient from red to blue, a box cut at every corner, a box with a glow and a shadow.
	const FVector2f GradientAt(20.0f, 140.0f);
	const FVector2f GradientSize(160.0f, 80.0f);
	const FVector2f CutAt(230.0f, 140.0f);
	const FVector2f CutSize(140.0f, 80.0f);
	const FVector2f GlowAt(440.0f, 150.0f);
	const FVector2f GlowSize(160.0f, 60.0f);
	ZQPaint::DrawBox(Elements, 0, Geometry, GradientAt, GradientSize, Skin->GetBoxStyle(Parts.Badge), 1.0f);
	ZQPaint::DrawBox(Elements, 0, Geometry, CutAt, CutSize, Skin->GetBoxStyle(Parts.Keycap), 1.0f);
	ZQPaint::DrawBox(Elements, 0, Geometry, GlowAt, GlowSize, Skin->GetBoxStyle(Parts.Toast), 1.0f);

	// Row 3: a ringed circle, a three-quarter arc, chevrons both ways, corner brackets, a diamond.
	const FLinearColor Ink(0.9f, 0.9f, 0.95f, 1.0f);
	const FLinearColor Accent = ZQColor::SRGBToLinear(FLinearColor(0.878f, 0.627f, 0.188f, 1.0f));
	ZQPaint::DrawCircle(Elements, 3, Geometry, FVector2f(60.0f, 300.0f), 28.0f, FLinearColor(0.1f, 0.2f, 0.5f, 1.0f), 4.0f, Accent);
	ZQPaint::DrawArc(Elements, 3, Geometry, FVector2f(160.0f, 300.0f), 28.0f, 0.0f, 270.0f, 4.0f, Accent);
	ZQPaint::DrawChevron(Elements, 3, Geometry, FVector2f(240.0f, 300.0f), 28.0f, 1.0f, 3.0f, Ink);
	ZQPaint::DrawChevron(Elements, 3, Geometry, FVector2f(280.0f, 300.0f), 28.0f, -1.0f, 3.0f, Ink);
	ZQPaint::DrawCornerBrackets(Elements, 3, Geometry, FVector2f(330.0f, 260.0f), FVector2f(80.0f, 80.0f), 20.0f, 3.0f, Ink);
	ZQPaint::DrawDiamond(Elements, 3, Geometry, FVector2f(480.0f, 300.0f), 40.0f, Accent);

	StandIn::FRenderedImage Image;
	StandIn::FRenderOptions Options;
	Options.ClearColor = LookBackground;
	ASSERT_TRUE(StandIn::RenderFrame(Elements, Width, Height, Options, Image));
	ASSERT_TRUE(StandIn::WritePng(LookPictureFile(TEXT("primitives.png")), Image.Width, Image.Height, Image.Pixels));
	const FColor Background = Image.GetPixel(2, 2);
	EXPECT_LE(LookDistance(Background, LookBackground.ToFColor(true)), 1);

	// The centre of each state's box holds that state's theme colour.
	for (int32 Index = 0; Index < 5; ++Index)
	{
		const FColor Centre = Image.GetPixel(20 + 145 * Index + 60, 60);
		EXPECT_LE(LookDistance(Centre, States[Index].Color), 2) << "state " << Index << ": " << int32(Centre.R) << "," << int32(Centre.G) << "," << int32(Centre.B);
	}
	// The gradient's two ends hold its first and last stops.
	EXPECT_LE(LookDistance(Image.GetPixel(int32(GradientAt.X), 180), FColor(255, 0, 0)), 2);
	EXPECT_LE(LookDistance(Image.GetPixel(int32(GradientAt.X + GradientSize.X) - 1, 180), FColor(0, 0, 255)), 2);
	// A cut corner holds the background; the middle of the cut box its fill.
	EXPECT_EQ(LookDistance(Image.GetPixel(int32(CutAt.X) + 2, int32(CutAt.Y) + 2), Background), 0);
	EXPECT_EQ(LookDistance(Image.GetPixel(int32(CutAt.X + CutSize.X) - 3, int32(CutAt.Y + CutSize.Y) - 3), Background), 0);
	EXPECT_LE(LookDistance(Image.GetPixel(300, 180), Hex(0x30A050)), 2);
	// Just outside the glowing box the glow lies over the background, lighter than it and darker
	// than the glow's own colour; past the glow there is the background again.
	const FColor Outside = Image.GetPixel(int32(GlowAt.X + GlowSize.X) + 3, 180);
	EXPECT_GT(LookBrightness(Outside), LookBrightness(Background) + 20);
	EXPECT_LT(LookBrightness(Outside), LookBrightness(Hex(0x40C0FF)));
	EXPECT_EQ(LookDistance(Image.GetPixel(int32(GlowAt.X + GlowSize.X) + 20, 180), Background), 0);
	// The marks: the circle's ring and fill, the arc's open quarter, the diamond's middle.
	EXPECT_LE(LookDistance(Image.GetPixel(60, 300), FLinearColor(0.1f, 0.2f, 0.5f, 1.0f).ToFColor(true)), 2);
	EXPECT_LE(LookDistance(Image.GetPixel(60, 273), Accent.ToFColor(true)), 2);
	EXPECT_LE(LookDistance(Image.GetPixel(160, 272), Accent.ToFColor(true)), 2) << "the arc starts straight up";
	EXPECT_EQ(LookDistance(Image.GetPixel(140, 280), Background), 0) << "and leaves the last quarter open";
	EXPECT_LE(LookDistance(Image.GetPixel(480, 300), Accent.ToFColor(true)), 2);
}
