// The overlay as drawn: the panel's card in the style's surface colour before and after a switch,
// each swatch in its own style's accent, the version badge's text.
#include "DemoTest.h"
#include "TavroSettingsLibrary.h"

#include <gtest/gtest.h>

class FDemoPictureTest : public FDemoTest
{
protected:
	FColor PixelAt(const StandIn::FRenderedImage& Image, const FVector2D& Point) const
	{
		return Image.GetPixel(FMath::Clamp(int32(Point.X), 0, Image.Width - 1), FMath::Clamp(int32(Point.Y), 0, Image.Height - 1));
	}

	// A point inside the card, clear of its outline and its texts.
	FVector2D InsideCard() const { return Overlay().GetPanelCard()->GetPaintSpaceGeometry().LocalToAbsolute(FVector2D(10.0, 10.0)); }

	// The middle of a row's swatch.
	FVector2D SwatchOf(int32 Row) const
	{
		const FGeometry& Geometry = Overlay().GetRowWidgets()[Row]->GetPaintSpaceGeometry();
		return Geometry.LocalToAbsolute(FVector2D(10.0 + 14.0 + 7.0, Geometry.GetLocalSize().Y * 0.5));
	}
};

TEST_F(FDemoPictureTest, ThePanelTakesTheStylesColoursAndEachSwatchItsOwnAccent)
{
	StartDemo();
	Push(ETavroScreen::PauseMenu);
	RequestOverlay();
	Tick();
	ASSERT_TRUE(Overlay().IsShown());
	for (const TCHAR* Style : {TEXT("noir"), TEXT("vanguard")})
	{
		SCOPED_TRACE(DemoTest::U8(Style));
		if (FString(Style) != TEXT("noir"))
		{
			Demo().ApplyStyleAt(0);
			Tick();
		}
		const StandIn::FRenderedImage Image = Render((DemoTest::U8(FString(TEXT("overlay-")) + Style) + ".png").c_str());
		const FLinearColor Surface = UTavroSettingsLibrary::GetThemeColor(TEXT("surface"), Style);
		EXPECT_TRUE(IsNear(PixelAt(Image, InsideCard()), Surface)) << DemoTest::U8(PixelAt(Image, InsideCard()).ToString());
		for (const int32 Row : {0, 1, 7, 19})
		{
			const FLinearColor Accent = UTavroSettingsLibrary::GetThemeColor(TEXT("accent"), UTavroDemoSubsystem::GetStyleIds()[Row].Id);
			EXPECT_TRUE(IsNear(PixelAt(Image, SwatchOf(Row)), Accent, 10)) << Row << " " << DemoTest::U8(PixelAt(Image, SwatchOf(Row)).ToString());
		}
	}
}

TEST_F(FDemoPictureTest, TheVersionBadgeHoldsTextOnTheMainMenu)
{
	StartDemo();
	Push(ETavroScreen::MainMenu);
	TickFrames(2);
	ASSERT_TRUE(Overlay().IsVersionBadgeShown());
	const StandIn::FRenderedImage Image = Render("badge-main-menu.png");
	// The badge sits at the bottom left: its text differs from its own backing.
	const FLinearColor Muted = UTavroSettingsLibrary::GetThemeColor(TEXT("muted"), TEXT("noir"));
	int32 TextPixels = 0;
	for (int32 Y = Image.Height - 110; Y < Image.Height - 40; ++Y)
	{
		for (int32 X = 56; X < 500; ++X)
		{
			TextPixels += IsNear(Image.GetPixel(X, Y), Muted, 24) ? 1 : 0;
		}
	}
	EXPECT_GT(TextPixels, 40);
}
