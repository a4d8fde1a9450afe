// The settings menu as the software renderer draws it: the backdrop over the whole menu and the
// detail pane of the focused row inside the layout's Detail rectangle.
#include "Recipes/ZQRecipesInForce.h"
#include "SettingsMenuTest.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "Rendering/DrawElements.h"

#include <filesystem>

namespace
{
	bool WriteMenuPicture(const StandIn::FRenderedImage& Image, const char* Name)
	{
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "settings-menu-core";
		std::error_code Error;
		std::filesystem::create_directories(Folder, Error);
		const std::string File = (Folder / (std::string(Name) + ".png")).string();
		return StandIn::WritePng(FString(UTF8_TO_TCHAR(File.c_str())), Image.Width, Image.Height, Image.Pixels);
	}

	bool SameColor(const FColor& A, const FColor& B, int32 Tolerance)
	{
		return FMath::Abs(int32(A.R) - int32(B.R)) <= Tolerance && FMath::Abs(int32(A.G) - int32(B.G)) <= Tolerance && FMath::Abs(int32(A.B) - int32(B.B)) <= Tolerance;
	}
}

class FMenuPictureTest : public FSettingsMenuTest
{
};

TEST_F(FMenuPictureTest, TheMenuDrawsItsBackdropAndTheFocusedRowsDetailsInsideTheDetailRectangle)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, MenuTest::Recipe);
	// The recipe's own theme is the menu's, not the shipped styles.
	Runtime.GetRecipes().ResetStyleSet();
	struct FCase
	{
		const char* Picture;
		bool bFixedDesign;
		// The layout's units per window pixel.
		float UnitsPerPixel;
	};
	const FCase Cases[] = {
		{"menu-detail-pane", false, 1.0f},
		// 1920 x 1080 design units scaled to fit 1280 x 720 pixels.
		{"menu-detail-pane-fixed-design", true, 1.5f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Picture);
		MenuTest::FMenuOptions Options;
		Options.ThemeId = TEXT("menu");
		Options.bFixedDesign = Case.bFixedDesign;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, nullptr, Options);
		const FVector2D Pixels(1280.0, 720.0);
		FSlateWindowElementList Elements;
		// The first frame lays the menu out, the later ones paint it as laid out until the focused
		// row's details have faded in.
		for (int32 Pass = 0; Pass < 30; ++Pass)
		{
			Frame(*Menu, Pixels);
			StandIn::LayOutAndPaint(*Menu, Pixels, 1.0f, Elements);
		}
		const FZQMenuCore& Core = CoreOf(*Menu);
		ASSERT_EQ(DescribeRows(Core).substr(0, 36), "section:video.basics video.vsync* vi");
		EXPECT_FLOAT_EQ(Core.Layout.ViewportSize.X / float(Pixels.X), Case.UnitsPerPixel);
		StandIn::FRenderOptions Render;
		Render.ClearColor = FLinearColor(1.0f, 0.0f, 1.0f, 1.0f);
		StandIn::FRenderedImage Image;
		ASSERT_TRUE(StandIn::RenderFrame(Elements, int32(Pixels.X), int32(Pixels.Y), Render, Image));
		EXPECT_TRUE(WriteMenuPicture(Image, Case.Picture));

		const double Scale = 1.0 / double(Case.UnitsPerPixel);
		const FZQMenuRect& Detail = Core.Layout.Detail;
		ASSERT_TRUE(Detail.HasArea());
		const FIntRect DetailPixels(FMath::FloorToInt32(Detail.X * Scale), FMath::FloorToInt32(Detail.Y * Scale), FMath::CeilToInt32((Detail.X + Detail.W) * Scale),
			FMath::CeilToInt32((Detail.Y + Detail.H) * Scale));
		int32 TitlePixels = 0;
		int32 StrayPixels = 0;
		int32 BackdropPixels = 0;
		for (int32 Y = 0; Y < Image.Height; ++Y)
		{
			for (int32 X = 0; X < Image.Width; ++X)
			{
				const FColor Pixel = Image.GetPixel(X, Y);
				const bool bInside = X >= DetailPixels.Min.X && X < DetailPixels.Max.X && Y >= DetailPixels.Min.Y && Y < DetailPixels.Max.Y;
				if (SameColor(Pixel, MenuTest::Ground, 0))
				{
					++BackdropPixels;
				}
				else if (SameColor(Pixel, MenuTest::Ink, 8))
				{
					// The page area paints its header and tabs too; only the detail title is ink.
					++(bInside ? TitlePixels : StrayPixels);
				}
			}
		}
		EXPECT_GT(TitlePixels, 50);
		EXPECT_EQ(StrayPixels, 0);
		EXPECT_GT(BackdropPixels, (Image.Width * Image.Height - DetailPixels.Area()) * 9 / 10);
	}
}
