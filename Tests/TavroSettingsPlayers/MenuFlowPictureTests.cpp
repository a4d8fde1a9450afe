// The menu flow as the software renderer draws the game's viewport: the main menu the first world
// opens by itself, the pause menu over a game frame and the settings screen on its first page.
// Pictures go to the build tree's pictures/menu-flow.
#include "Brushes/SlateColorBrush.h"
#include "MenuScreensTest.h"
#include "Rendering/DrawElements.h"
#include "Screens/ZQMenuScreenFactory.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "Widgets/SWindow.h"
#include "UI/SZQMenu.h"
#include "UI/SZQMenuScreen.h"
#include "UI/ZQMenuCore.h"
#include "UI/SZQPaintBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SOverlay.h"

#include <filesystem>

namespace
{
	// Expected colours, compared with a tolerance: Backdrop behind the screens, Focus as the fill
	// of the focused item's row, and Grass as the game frame that the pause menu has to cover.
	const FColor Backdrop(0x10, 0x18, 0x20);
	const FColor Focus(0x40, 0xC0, 0xFF);
	const FColor Grass(0x30, 0x70, 0x28);

	// Every channel has to lie within the tolerance on its own; alpha is ignored. With a tolerance
	// of 6, Backdrop's red of 16 accepts 10 to 22.
	bool Near(const FColor& A, const FColor& B, int32 Tolerance)
	{
		return FMath::Abs(int32(A.R) - int32(B.R)) <= Tolerance && FMath::Abs(int32(A.G) - int32(B.G)) <= Tolerance && FMath::Abs(int32(A.B) - int32(B.B)) <= Tolerance;
	}

	// The area is clipped to the image and its maximum edge is excluded, so an area partly or
	// wholly outside is allowed and one without pixels counts 0.
	int32 CountNear(const StandIn::FRenderedImage& Image, const FIntRect& Area, const FColor& Color, int32 Tolerance)
	{
		int32 Count = 0;
		for (int32 Y = FMath::Max(Area.Min.Y, 0); Y < FMath::Min(Area.Max.Y, Image.Height); ++Y)
		{
			for (int32 X = FMath::Max(Area.Min.X, 0); X < FMath::Min(Area.Max.X, Image.Width); ++X)
			{
				Count += Near(Image.GetPixel(X, Y), Color, Tolerance) ? 1 : 0;
			}
		}
		return Count;
	}

	// Pixels much brighter than the darkest of the area: a label's strokes on its row.
	int32 CountInk(const StandIn::FRenderedImage& Image, const FIntRect& Area)
	{
		auto Luma = [](const FColor& Pixel) { return 0.2126f * Pixel.R + 0.7152f * Pixel.G + 0.0722f * Pixel.B; };
		// 255 is the highest brightness the formula can give, so the first pixel read already
		// replaces or equals it.
		float Darkest = 255.0f;
		for (int32 Y = FMath::Max(Area.Min.Y, 0); Y < FMath::Min(Area.Max.Y, Image.Height); ++Y)
		{
			for (int32 X = FMath::Max(Area.Min.X, 0); X < FMath::Min(Area.Max.X, Image.Width); ++X)
			{
				Darkest = FMath::Min(Darkest, Luma(Image.GetPixel(X, Y)));
			}
		}
		int32 Count = 0;
		for (int32 Y = FMath::Max(Area.Min.Y, 0); Y < FMath::Min(Area.Max.Y, Image.Height); ++Y)
		{
			for (int32 X = FMath::Max(Area.Min.X, 0); X < FMath::Min(Area.Max.X, Image.Width); ++X)
			{
				// The threshold is relative to the area's own darkest pixel, so an evenly filled
				// area counts 0. On Backdrop, whose brightness is about 22.9, a pixel counts above
				// about 112.9.
				Count += Luma(Image.GetPixel(X, Y)) > Darkest + 90.0f ? 1 : 0;
			}
		}
		return Count;
	}

	// The pixel rectangle of item Index's row, from the last paint.
	FIntRect ItemPixels(const SZQMenuScreen& Screen, int32 Index)
	{
		// The rectangles are recorded by painting, so the screen has to be painted before this is
		// called, and Index has to be within them.
		const SZQMenuScreen::FItemRect& Rect = Screen.GetItemRects()[Index];
		const FGeometry& Geometry = Screen.GetItemsPainter()->GetPaintedGeometry();
		const FVector2D Min = Geometry.LocalToAbsolute(FVector2D(Rect.X0, Rect.Y0));
		const FVector2D Max = Geometry.LocalToAbsolute(FVector2D(Rect.X1, Rect.Y1));
		// Rounded inwards, so that edge pixels the row covers only partly are left out: 10.4 to
		// 50.6 becomes 11 to 50.
		return FIntRect(FMath::CeilToInt32(Min.X), FMath::CeilToInt32(Min.Y), FMath::FloorToInt32(Max.X), FMath::FloorToInt32(Max.Y));
	}
}

class FMenuFlowPictureTest : public FMenuScreensTest
{
protected:
	void TearDown() override
	{
		// The setting lives on the class default object, which the whole process shares; left on,
		// it would open main menus in later tests.
		GetMutableDefault<UTavroSettingsProjectSettings>()->bMainMenu = false;
		FMenuScreensTest::TearDown();
	}

	// Frames of the game, each laying the viewport's window out and painting it (which ticks its
	// widgets); the last one is rendered and written.
	StandIn::FRenderedImage Render(const char* Picture, int32 FrameCount = 40)
	{
		const TSharedPtr<SWindow> Window = GetViewportClient()->GetWindow();
		EXPECT_TRUE(Window.IsValid());
		FSlateWindowElementList Elements;
		// EXPECT_TRUE does not leave the function, so the loop checks the window itself and a
		// missing one gives an empty picture instead of a crash.
		for (int32 Frame = 0; Window && Frame < FrameCount; ++Frame)
		{
			Tick();
			StandIn::LayOutAndPaint(*Window, Size, 1.0f, Elements);
		}
		StandIn::FRenderOptions Options;
		// Black lies further from Backdrop than the tests' tolerance of 6, so a spot that nothing
		// painted cannot pass as the menu's background.
		Options.ClearColor = FLinearColor::Black;
		StandIn::FRenderedImage Image;
		EXPECT_TRUE(StandIn::RenderFrame(Elements, int32(Size.X), int32(Size.Y), Options, Image));
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "menu-flow";
		std::filesystem::create_directories(Folder);
		// Written before the callers check any pixel, so the picture is there to look at when
		// their checks fail.
		EXPECT_TRUE(StandIn::WritePng(FString(UTF8_TO_TCHAR((Folder / (std::string(Picture) + ".png")).string().c_str())), Image.Width, Image.Height, Image.Pixels));
		return Image;
	}

	// Each item's row holds ink; only the focused one has the focus fill.
	void ExpectItemRows(const StandIn::FRenderedImage& Image, const SZQMenuScreen& Screen, int32 ExpectedCount)
	{
		// Guards the indexing below. A failed ASSERT leaves only this helper; the calling test
		// goes on.
		ASSERT_EQ(Screen.GetItemRects().Num(), ExpectedCount);
		for (int32 Index = 0; Index < ExpectedCount; ++Index)
		{
			SCOPED_TRACE(Index);
			const FIntRect Row = ItemPixels(Screen, Index);
			EXPECT_GT(CountInk(Image, Row), 40) << "the label's text";
			// The focused row has to be more than half filled, which leaves room for its label,
			// while a single pixel of the focus colour fails any other row.
			const int32 Filled = CountNear(Image, Row, Focus, 12);
			if (Index == Screen.GetFocusIndex())
			{
				EXPECT_GT(Filled, Row.Area() / 2);
			}
			else
			{
				EXPECT_EQ(Filled, 0);
			}
		}
	}

	FVector2D Size = FVector2D(1280.0, 720.0);
	// SBorder keeps a pointer to its brush, so the brushes are members and outlive the widgets
	// that the base class tears down.
	FSlateColorBrush GrassBrush = FSlateColorBrush(FLinearColor(Grass));
	FSlateColorBrush HillBrush = FSlateColorBrush(FLinearColor(0.55f, 0.35f, 0.15f));
};

TEST_F(FMenuFlowPictureTest, TheFirstWorldShowsTheMainMenuWithItsTitleAndItems)
{
	// Set before the game starts, because the first world decides by itself whether to open the
	// menu.
	GetMutableDefault<UTavroSettingsProjectSettings>()->bMainMenu = true;
	StartMenusGame();
	const StandIn::FRenderedImage Image = Render("main-menu");
	const TSharedPtr<FZQScreenEntry> Entry = FindEntry(ETavroScreen::MainMenu);
	ASSERT_TRUE(Entry.IsValid()) << "the first world opened it by itself";
	const SZQMenuScreen& Screen = *static_cast<FZQMenuScreen*>(Entry->Screen.Get())->GetMenuWidget();
	EXPECT_EQ(PlayersTest::U8(Screen.GetTitle().ToString()), "Screens Test");
	// 10 pixels in from the top right corner of the 1280 x 720 picture, away from the title and
	// the items.
	EXPECT_TRUE(Near(Image.GetPixel(1270, 10), Backdrop, 6)) << PlayersTest::U8(Image.GetPixel(1270, 10).ToString());
	ExpectItemRows(Image, Screen, 3);
}

TEST_F(FMenuFlowPictureTest, ThePauseMenuCoversTheGameFrameWithTheThemesBackdrop)
{
	StartMenusGame();
	// A game frame: grass with a hill, under the player's screens.
	GetViewportClient()->AddViewportWidgetContent(SNew(SOverlay)
		+ SOverlay::Slot()[SNew(SBorder).BorderImage(&GrassBrush)]
		+ SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Bottom).Padding(FMargin(80.0f, 0.0f))[SNew(SBox).WidthOverride(420.0f).HeightOverride(260.0f)[SNew(SBorder).BorderImage(&HillBrush)]],
		0);
	// The same spot is checked before the menu opens. That it shows grass here proves that the
	// Backdrop found there later was drawn by the pause menu.
	const StandIn::FRenderedImage Before = Render("game-frame", 2);
	EXPECT_TRUE(Near(Before.GetPixel(1270, 10), Grass, 6));
	ASSERT_TRUE(Subsystem().OpenPauseMenu());
	const StandIn::FRenderedImage Image = Render("pause-menu");
	const TSharedPtr<FZQScreenEntry> Entry = FindEntry(ETavroScreen::PauseMenu);
	ASSERT_TRUE(Entry.IsValid());
	const SZQMenuScreen& Screen = *static_cast<FZQMenuScreen*>(Entry->Screen.Get())->GetMenuWidget();
	ExpectItemRows(Image, Screen, 2);
	EXPECT_EQ(PlayersTest::U8(Screen.GetItems()[1].Label.ToString()), "Leave game");
	// The theme's backdrop covers the game frame.
	EXPECT_TRUE(Near(Image.GetPixel(1270, 10), Backdrop, 6)) << PlayersTest::U8(Image.GetPixel(1270, 10).ToString());
	// The hill spans x 80 to 500 and y 460 to 720, so this pixel lies on it, as the corner pixel
	// lies on grass. Both colours of the game frame have to be hidden.
	EXPECT_TRUE(Near(Image.GetPixel(200, 600), Backdrop, 6)) << PlayersTest::U8(Image.GetPixel(200, 600).ToString());
}

TEST_F(FMenuFlowPictureTest, TheSettingsScreenOpensOnItsFirstPage)
{
	StartMenusGame();
	FTavroSettingsOpenOptions Options;
	Options.Theme = TEXT("plain");
	ASSERT_TRUE(Subsystem().OpenSettings(Options));
	const StandIn::FRenderedImage Image = Render("settings-screen", 60);
	const FZQSettingsScreen* Screen = FindSettingsScreen();
	ASSERT_NE(Screen, nullptr);
	EXPECT_EQ(PlayersTest::U8(Screen->GetMenu()->GetCore()->CurrentPageId), "video");
	// Exactly 1 means that the opening has finished within the 60 frames, so the pixels below are
	// those of the settled screen.
	EXPECT_EQ(Screen->GetOpenProgress(), 1.0f);
	EXPECT_TRUE(Near(Image.GetPixel(4, 716), Backdrop, 6)) << PlayersTest::U8(Image.GetPixel(4, 716).ToString());
	EXPECT_GT(CountInk(Image, FIntRect(0, 0, 1280, 720)), 500) << "the page's tabs and rows";
}
