// The settings menu's arrangements as the software renderer draws them: the detail pane's text
// inside the layout's Detail rectangle and nothing but the backdrop outside the safe area.
#include "Rendering/DrawElements.h"
#include "SettingsMenuTest.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"

#include <filesystem>

namespace
{
	// The backdrop dims to ground; boxes are blue-greys; only the detail title is ink.
	const char* const PictureRecipe = R"(zqset 1
theme pic_tabs "Tabs" {
  palette { ground #203040; ink #FFD040 }
  backdrop { dim ground }
  layout tabs { }
  style panel { bg #2A3C50 }
  style tabs { bg #16222E }
  style tab { bg #34495E }
  style row { bg #34495E; height 60 }
  style list { gap 6 }
  style prompts { bg #16222E }
  style detail.title { color ink; size 40 }
}
theme pic_frame "Frame" {
  palette { ground #203040; ink #FFD040 }
  backdrop { dim ground }
  layout frame { }
  style panel { bg #2A3C50 }
  style tabs { bg #16222E }
  style tab { bg #34495E }
  style row { bg #34495E; height 60 }
  style list { gap 6 }
  style prompts { bg #16222E }
  style detail.title { color ink; size 40 }
}
theme pic_rail "Rail" {
  palette { ground #203040; ink #FFD040 }
  backdrop { dim ground }
  layout rail { }
  style rail { bg #16222E }
  style rail.item { bg #34495E }
  style row { bg #34495E; height 60 }
  style list { gap 6 }
  style prompts { bg #16222E }
  style detail.title { color ink; size 40 }
}
page video "Video" {
  section basics "Basics" {
    toggle vsync "Vertical Sync"
    toggle grain "Film Grain"
    toggle blur "Motion Blur"
    toggle hdr "HDR Output"
    toggle bloom "Bloom"
  }
}
page audio "Audio" {
  toggle mute "Mute"
}
)";

	// The folder is made on demand with the error_code overload, which reports a failure through
	// Error instead of throwing. A folder that already exists is no error. The result tells only
	// whether the PNG was written.
	bool WriteLayoutPicture(const StandIn::FRenderedImage& Image, const char* Name)
	{
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "settings-menu-layout";
		std::error_code Error;
		std::filesystem::create_directories(Folder, Error);
		const std::string File = (Folder / (std::string(Name) + ".png")).string();
		return StandIn::WritePng(FString(UTF8_TO_TCHAR(File.c_str())), Image.Width, Image.Height, Image.Pixels);
	}

	// Compares red, green and blue separately and leaves alpha out. A tolerance of 0 asks for the
	// exact colour.
	bool IsNearColor(const FColor& A, const FColor& B, int32 Tolerance)
	{
		return FMath::Abs(int32(A.R) - int32(B.R)) <= Tolerance && FMath::Abs(int32(A.G) - int32(B.G)) <= Tolerance && FMath::Abs(int32(A.B) - int32(B.B)) <= Tolerance;
	}
}

class FMenuLayoutPictureTest : public FSettingsMenuTest
{
};

// Lays out and renders one menu per case, then sorts the pixels by colour and place. Ink belongs
// only to the detail title, so counting it shows where the detail text landed without reading any
// glyphs.
TEST_F(FMenuLayoutPictureTest, EachArrangementDrawsItsDetailsInsideTheDetailRectangleAndNothingOutsideTheSafeArea)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, PictureRecipe);
	Runtime.GetRecipes().ResetStyleSet();
	ULocalPlayer* const Player = GetLocalPlayer(0);
	struct FCase
	{
		const char* Picture;
		const TCHAR* Theme;
		FVector2D Pixels;
		std::string Expected;
		float SafeMargin = 0.0f;
		// The player's share of the screen; none when its size is 0.
		FVector2D ShareOrigin = FVector2D(0.0, 0.0);
		FVector2D ShareSize = FVector2D(0.0, 0.0);
		bool bHandheld = false;
		bool bDetailsOnDemand = false;
		bool bDetailOpen = false;
		// The safe area as kept: left, top, right, bottom.
		FMargin Kept = FMargin();
	};
	// Kept holds the margins that should survive in a split screen. The top-left quarter keeps 40
	// at its left and top, which are edges of the screen, and 0 at its right and bottom, which
	// border the other shares.
	const FCase Cases[] = {
		{"wide-detail-column", TEXT("pic_tabs"), {1920.0, 1080.0}, "tabs, detail column, narrow", 48.0f, {}, {}, false, false, false, FMargin(48.0f)},
		{"wide-band-with-side-column", TEXT("pic_frame"), {1920.0, 1080.0}, "frame, detail band, wide"},
		{"narrow-band", TEXT("pic_rail"), {1024.0, 768.0}, "rail, detail band, no title, narrow", 24.0f, {}, {}, false, false, false, FMargin(24.0f)},
		{"compact", TEXT("pic_tabs"), {800.0, 640.0}, "compact, detail band, narrow", 16.0f, {}, {}, false, false, false, FMargin(16.0f)},
		{"split-screen-quarter", TEXT("pic_tabs"), {960.0, 640.0}, "compact, detail band, wide", 40.0f, {0.0, 0.0}, {0.5, 0.5}, false, false, false, FMargin(40.0f, 40.0f, 0.0f, 0.0f)},
		{"handheld-drawer", TEXT("pic_rail"), {1280.0, 800.0}, "rail, details on demand, facts on the rows, wide", 0.0f, {}, {}, true, true, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Picture);
		Player->Origin = Case.ShareOrigin;
		Player->Size = Case.ShareSize;
		MenuTest::FMenuOptions Options;
		Options.ThemeId = Case.Theme;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, Player, Options);
		FZQMenuCore& Core = CoreOf(*Menu);
		FSlateWindowElementList Elements;
		// The frames run before the Screen fields are written, so the values below are the ones
		// ComputeLayout reads. From there on the test calls the layout steps itself and runs no
		// further Frame.
		Frame(*Menu, Case.Pixels);
		Frame(*Menu, Case.Pixels);
		// The screen as the case has it, laid out as the frame does.
		Core.Screen.SafeMargin = FMargin(Case.SafeMargin);
		Core.Screen.Profile = Case.bHandheld ? ETavroScreenProfile::Handheld : ETavroScreenProfile::Desktop;
		Core.Screen.bDetailsOnDemand = Case.bDetailsOnDemand;
		Core.bDetailOpen = Case.bDetailOpen;
		Core.ComputeLayout(FVector2f(Case.Pixels));
		// This needs the rectangle ComputeLayout has just made. A column is never wide, whatever
		// its width; a band is wide from 760 units on.
		Core.SetWideLayout(Core.Layout.bDetailBand && Core.Layout.Detail.W >= 760.0f);
		Core.MeasureRowColumns();
		Core.ScrollToFocused(true);
		Core.RefreshDetailPane(true);
		// The details at rest: their fade-in and the drawer's opening have ended.
		Core.DetailFadeT = 1.0f;
		Core.DetailOpenT = Core.bDetailOpen ? 1.0f : 0.0f;
		Core.ApplyTransitions();
		StandIn::LayOutAndPaint(*Menu, Case.Pixels, 1.0f, Elements);
		StandIn::LayOutAndPaint(*Menu, Case.Pixels, 1.0f, Elements);
		EXPECT_EQ(MenuTest::U8(Core.Layout.Describe()) + (Core.bWide ? ", wide" : ", narrow"), Case.Expected);

		StandIn::FRenderOptions Render;
		// Magenta is neither the recipe's ground nor its ink, so a pixel outside the safe area
		// that the backdrop left bare counts as drawn there and fails the test.
		Render.ClearColor = FLinearColor(1.0f, 0.0f, 1.0f, 1.0f);
		StandIn::FRenderedImage Image;
		ASSERT_TRUE(StandIn::RenderFrame(Elements, int32(Case.Pixels.X), int32(Case.Pixels.Y), Render, Image));
		EXPECT_TRUE(WriteLayoutPicture(Image, Case.Picture));

		const FZQMenuRect& Detail = Core.Layout.Detail;
		ASSERT_TRUE(Detail.HasArea());
		// Rounded outwards, so a pixel the rectangle covers only in part still counts as inside. A
		// left edge of 20.5 gives 20 and a right edge of 779.5 gives 780, which the half-open test
		// below excludes.
		const FIntRect DetailPixels(FMath::FloorToInt32(Detail.X), FMath::FloorToInt32(Detail.Y), FMath::CeilToInt32(Detail.Right()), FMath::CeilToInt32(Detail.Bottom()));
		// For the 1920 x 1080 case with 48 on each side this is 48, 48 to 1872, 1032. Cases that
		// keep no margin get the whole image, so their count outside the safe area is 0 by
		// definition.
		const FIntRect Safe(FMath::FloorToInt32(Case.Kept.Left), FMath::FloorToInt32(Case.Kept.Top), Image.Width - FMath::FloorToInt32(Case.Kept.Right),
			Image.Height - FMath::FloorToInt32(Case.Kept.Bottom));
		int32 InkInside = 0;
		int32 InkOutside = 0;
		int32 DrawnOutsideSafe = 0;
		for (int32 Y = 0; Y < Image.Height; ++Y)
		{
			for (int32 X = 0; X < Image.Width; ++X)
			{
				const FColor Pixel = Image.GetPixel(X, Y);
				// The tolerance of 8 takes in small rounding differences, while the blended pixels
				// at glyph edges mostly fall out. The backdrop is compared with 0 below, since
				// even a faint tint outside the safe area has to count.
				const bool bInk = IsNearColor(Pixel, MenuTest::Ink, 8);
				const bool bInDetail = X >= DetailPixels.Min.X && X < DetailPixels.Max.X && Y >= DetailPixels.Min.Y && Y < DetailPixels.Max.Y;
				InkInside += bInk && bInDetail ? 1 : 0;
				InkOutside += bInk && !bInDetail ? 1 : 0;
				const bool bInSafe = X >= Safe.Min.X && X < Safe.Max.X && Y >= Safe.Min.Y && Y < Safe.Max.Y;
				DrawnOutsideSafe += !bInSafe && !IsNearColor(Pixel, MenuTest::Ground, 0) ? 1 : 0;
			}
		}
		// Without this lower bound a title that was not drawn at all would pass, as it would leave
		// no ink outside either.
		EXPECT_GT(InkInside, 50);
		EXPECT_EQ(InkOutside, 0);
		EXPECT_EQ(DrawnOutsideSafe, 0);
	}
	// The player outlives the cases' menus, so its share is set back to none after the last case.
	Player->Origin = FVector2D(0.0, 0.0);
	Player->Size = FVector2D(0.0, 0.0);
}
