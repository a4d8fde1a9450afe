// A picture of the travel fade half way out over the main menu: the frame under the layer darkens
// by the layer's alpha.
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQTravelFade.h"
#include "Framework/Application/SlateApplication.h"
#include "Rendering/DrawElements.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "TavroMenuSubsystem.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "TravelTest.h"
#include "UI/SZQTravelFadeLayer.h"
#include "Widgets/SWindow.h"

#include <filesystem>

using TravelTest::U8;

// Paints the main menu twice with the software renderer, once plain and once under a half-done
// travel fade, and compares the centre pixel of the two images. The fixture creates Slate for the
// test, and RenderFrame lays out the viewport's window, renders it and also saves it as a PNG.
// Both frames share size, scale and clear colour, so the fade layer is what sets them apart.
class FTravelFadePictureTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		FSlateApplication::Create();
	}
	void TearDown() override
	{
		// The flag sits on the settings class's default object, which outlives the test, so it is
		// put back here.
		GetMutableDefault<UTavroSettingsProjectSettings>()->bMainMenu = false;
		FTavroRuntimeTest::TearDown();
	}

	StandIn::FRenderedImage RenderFrame(const TCHAR* File)
	{
		const TSharedPtr<SWindow> Window = GetViewportClient()->GetWindow();
		check(Window.IsValid());
		FSlateWindowElementList Elements;
		// Layout runs at scale 1 and at the size of the image, so one Slate unit is one pixel and
		// (480, 270) is the centre.
		StandIn::LayOutAndPaint(*Window, FVector2D(960.0, 540.0), 1.0f, Elements);
		StandIn::FRenderOptions Options;
		Options.ClearColor = FLinearColor(0.3f, 0.45f, 0.6f, 1.0f);
		StandIn::FRenderedImage Image;
		EXPECT_TRUE(StandIn::RenderFrame(Elements, 960, 540, Options, Image));
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "travel";
		std::filesystem::create_directories(Folder);
		EXPECT_TRUE(StandIn::WritePng(FString(UTF8_TO_TCHAR((Folder / U8(File)).string().c_str())), Image.Width, Image.Height, Image.Pixels));
		return Image;
	}
};

TEST_F(FTravelFadePictureTest, HalfWayOutTheMainMenuIsDarkenedByTheFadesAlpha)
{
	GetMutableDefault<UTavroSettingsProjectSettings>()->bMainMenu = true;
	StartGameWithRecipe(1, "zqset 1\npage p \"P\" {\n  toggle t \"T\" {\n    default true\n  }\n}\n");
	// The menu gets 90 frames to open; one still moving would change between the two pictures and
	// upset the comparison.
	TickFrames(90);
	ASSERT_TRUE(UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(0))->IsScreenOpen(ETavroScreen::MainMenu));
	const StandIn::FRenderedImage Menu = RenderFrame(TEXT("main-menu.png"));

	// (t / 0.18)^3 = 0.5 a little over 0.1428 s after the fade began.
	FZQTravelFade& Fade = *GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>()->GetMenuController()->GetTravelFade();
	ASSERT_TRUE(Fade.Begin(TEXT("Arena"), GetGameWorld(), [] {}));
	Tick(0.18f * FMath::Pow(0.5f, 1.0f / 3.0f));
	ASSERT_EQ(Fade.GetState(), FZQTravelFade::EState::FadingOut);
	const float Alpha = Fade.GetLayer()->Alpha;
	EXPECT_NEAR(Alpha, 0.5f, 0.01f);
	const StandIn::FRenderedImage Faded = RenderFrame(TEXT("fade-half-over-main-menu.png"));

	const FColor Before = Menu.GetPixel(480, 270);
	const FColor After = Faded.GetPixel(480, 270);
	// A black pixel stays black under any alpha, so the check needs some brightness to mean
	// anything.
	EXPECT_GT(int32(Before.R) + Before.G + Before.B, 30) << U8(Before.ToString());
	for (const TPair<uint8, uint8>& Channel : {TPair<uint8, uint8>(Before.R, After.R), TPair<uint8, uint8>(Before.G, After.G), TPair<uint8, uint8>(Before.B, After.B)})
	{
		// Black at alpha a leaves a channel at (1 - a) of its value: 200 under 0.5 becomes 100.
		// The tolerance absorbs 8-bit rounding.
		EXPECT_NEAR(float(Channel.Value), float(Channel.Key) * (1.0f - Alpha), 1.5f) << U8(Before.ToString()) << " -> " << U8(After.ToString());
	}
}
