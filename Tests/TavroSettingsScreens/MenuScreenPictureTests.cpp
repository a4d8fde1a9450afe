// The main and pause menus as the software renderer draws them in each layout kind of the test
// looks, with a focused and a disabled item and with the title image, and the test-pause marker.
#include "Engine/Texture2D.h"
#include "ScreensTest.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/ZQMenuSkin.h"

namespace
{
	// Compares channel by channel and ignores alpha. With a tolerance of 6, a channel of 60
	// matches 66 but not 67.
	bool Near(const FColor& A, const FColor& B, int32 Tolerance)
	{
		return FMath::Abs(int32(A.R) - int32(B.R)) <= Tolerance && FMath::Abs(int32(A.G) - int32(B.G)) <= Tolerance && FMath::Abs(int32(A.B) - int32(B.B)) <= Tolerance;
	}

	// The pixel rectangle of item Index's row, from the last paint.
	FIntRect ItemPixels(const SZQMenuScreen& Screen, int32 Index)
	{
		const SZQMenuScreen::FItemRect& Rect = Screen.GetItemRects()[Index];
		const FGeometry& Geometry = Screen.GetItemsPainter()->GetPaintedGeometry();
		const FVector2D Min = Geometry.LocalToAbsolute(FVector2D(Rect.X0, Rect.Y0));
		const FVector2D Max = Geometry.LocalToAbsolute(FVector2D(Rect.X1, Rect.Y1));
		// Row rectangles are in the painter's local units and are mapped to screen pixels first.
		// Rounding the near edges up and the far edges down keeps only pixels that lie wholly
		// inside the row: 10.2 to 50.7 becomes 11 to 50, so no blended edge pixel is counted.
		return FIntRect(FMath::CeilToInt32(Min.X), FMath::CeilToInt32(Min.Y), FMath::FloorToInt32(Max.X), FMath::FloorToInt32(Max.Y));
	}

	// The area is clipped to the image before any pixel is read, and its far edges are exclusive.
	// An area that lies outside the image counts 0.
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

	// The brightest pixel's luminance within the area: a label's ink.
	float BrightestIn(const StandIn::FRenderedImage& Image, const FIntRect& Area)
	{
		float Best = 0.0f;
		for (int32 Y = FMath::Max(Area.Min.Y, 0); Y < FMath::Min(Area.Max.Y, Image.Height); ++Y)
		{
			for (int32 X = FMath::Max(Area.Min.X, 0); X < FMath::Min(Area.Max.X, Image.Width); ++X)
			{
				const FColor Pixel = Image.GetPixel(X, Y);
				// The weights add up to 1, so the result lies on the 0 to 255 scale of the
				// channels and white gives 255. An empty area leaves 0.
				Best = FMath::Max(Best, 0.2126f * Pixel.R + 0.7152f * Pixel.G + 0.0722f * Pixel.B);
			}
		}
		return Best;
	}
}

class FMenuScreenPictureTest : public FScreensTest
{
};

TEST_F(FMenuScreenPictureTest, MainAndPauseMenusDrawTheFocusColourOnTheFocusedItemAndDimDisabledLabels)
{
	FZQRuntime& Runtime = StartScreensGame();
	struct FCase
	{
		const char* Picture;
		ETavroScreen Kind;
		const TCHAR* Theme;
		const char* Focus;
		bool bTestPause;
	};
	// The focus colours are written out here and not read from the skin, so a look that resolves
	// to the wrong colour fails.
	const FCase Cases[] = {
		{"main-tabs", ETavroScreen::MainMenu, TEXT("tabs_look"), "#3CB4FF", false},
		{"main-frame", ETavroScreen::MainMenu, TEXT("frame_look"), "#E8A030", false},
		{"main-rail", ETavroScreen::MainMenu, TEXT("rail_look"), "#30E090", false},
		{"pause-tabs", ETavroScreen::PauseMenu, TEXT("tabs_look"), "#3CB4FF", true},
		{"pause-frame", ETavroScreen::PauseMenu, TEXT("frame_look"), "#E8A030", true},
		{"pause-rail", ETavroScreen::PauseMenu, TEXT("rail_look"), "#30E090", false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Picture);
		FScreenOptions Options;
		Options.Kind = Case.Kind;
		Options.ThemeId = Case.Theme;
		Options.bTestPause = Case.bTestPause;
		const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime, Options);
		Screen->Open();
		// Lets the opening animation finish, so the colours are not measured while rows are still
		// fading or moving in.
		Frames(*Screen, 40);
		// The checks below index rows 0 to 2.
		ASSERT_GE(Screen->GetItems().Num(), 3);
		const StandIn::FRenderedImage Image = Render(Case.Picture);

		const FColor Focus = FColor::FromHex(Case.Focus);
		const FIntRect Focused = ItemPixels(*Screen, Screen->GetFocusIndex());
		// Half the row is enough: the label and the row's edges cover part of the fill.
		EXPECT_GT(CountNear(Image, Focused, Focus, 6), Focused.Area() / 2) << "the focused row holds the look's focus colour";
		// Picks a row that does not have the focus: row 0 if the focus is on row 1, else row 1.
		const int32 Other = Screen->GetFocusIndex() == 1 ? 0 : 1;
		EXPECT_LT(CountNear(Image, ItemPixels(*Screen, Other), Focus, 6), 10) << "an unfocused row does not";
		if (Case.Kind == ETavroScreen::MainMenu)
		{
			// Online waits for game.online; Play is enabled and unfocused once focus moved to Quit.
			EXPECT_LT(BrightestIn(Image, ItemPixels(*Screen, 2)), BrightestIn(Image, ItemPixels(*Screen, 1)) - 40.0f) << "a disabled label is dimmer";
		}
	}
}

TEST_F(FMenuScreenPictureTest, TheTitleImageDrawsItsPixelsWhereTheTitleStands)
{
	FZQRuntime& Runtime = StartScreensGame();
	UTavroSettingsProjectSettings* Settings = GetMutableDefault<UTavroSettingsProjectSettings>();
	// A 4:1 logo, magenta on its left half and yellow on its right.
	UTexture2D* Logo = NewObject<UTexture2D>();
	TArray<FColor> Pixels;
	Pixels.SetNumZeroed(256 * 64);
	for (int32 Y = 0; Y < 64; ++Y)
	{
		for (int32 X = 0; X < 256; ++X)
		{
			// Two different halves make a flipped or shifted image visible, which a single colour
			// would not. Pixels are stored row by row, 256 to a row.
			Pixels[Y * 256 + X] = X < 128 ? FColor(230, 30, 200) : FColor(250, 220, 30);
		}
	}
	ASSERT_TRUE(StandIn::SetTexturePixels(*Logo, 256, 64, Pixels));
	// The setting lives on the class's default object and outlasts this test, so it is cleared
	// again at the end.
	Settings->TitleImage = Logo;
	for (const TCHAR* Theme : {TEXT("tabs_look"), TEXT("frame_look")})
	{
		SCOPED_TRACE(ScreensTest::U8(Theme));
		FScreenOptions Options;
		Options.ThemeId = Theme;
		const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime, Options);
		Screen->Open();
		Frames(*Screen, 40);
		const StandIn::FRenderedImage Image = Render(FString(Theme) == TEXT("tabs_look") ? "main-tabs-title-image" : "main-frame-title-image");
		const FGeometry& Title = Screen->GetTitleWidget()->GetPaintSpaceGeometry();
		const FVector2D Min = Title.LocalToAbsolute(FVector2D(0.0, 0.0));
		const FVector2D Size = Title.GetLocalSize();
		// 640 x 160 wanted; the inner panel width (560 - 2 x 40, 600 - 2 x 48) takes less.
		EXPECT_NEAR(Size.X, FString(Theme) == TEXT("tabs_look") ? 480.0 : 504.0, 1.0);
		// The height must follow from the fitted width at 4:1: 480 gives 120 and 504 gives 126.
		EXPECT_NEAR(Size.Y, Size.X / 4.0, 1.0);
		// Each half is drawn in by 4 pixels on every side, which keeps the outer edge and the seam
		// in the middle, where filtering can blend colours, out of the count. At 480 by 120 a half
		// of 240 by 120 leaves about 232 by 112 pixels.
		const FIntRect LeftHalf(int32(Min.X) + 4, int32(Min.Y) + 4, int32(Min.X + Size.X * 0.5) - 4, int32(Min.Y + Size.Y) - 4);
		const FIntRect RightHalf(int32(Min.X + Size.X * 0.5) + 4, int32(Min.Y) + 4, int32(Min.X + Size.X) - 4, int32(Min.Y + Size.Y) - 4);
		// Every pixel of the half has to match, so a tint or an overlay on the image fails as well
		// as a wrong position.
		EXPECT_EQ(CountNear(Image, LeftHalf, FColor(230, 30, 200), 4), LeftHalf.Area());
		EXPECT_EQ(CountNear(Image, RightHalf, FColor(250, 220, 30), 4), RightHalf.Area());
	}
	Settings->TitleImage.Reset();
}
