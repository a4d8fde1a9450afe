// The settings menu's opening, closing and transitions: the body's scale, offset and opacity while
// it opens and closes (reduced motion only fades), close completions that run once and in order,
// also with a close of no time, the panel menu never opened, the modal box's shake and fade, and
// the modal layer's own progress. Pictures of the menu half open and half closed go to the build
// tree's pictures/settings-menu-input.
#include "SettingsMenuTest.h"
#include "StandIn/AudioMixerStandIn.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "Rendering/DrawElements.h"
#include "UI/ZQMenuSounds.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"

#include <filesystem>

namespace
{
	// Opening takes 0.2 s and closing 0.1 s; "instant" closes in no time.
	const char* const MotionRecipe = R"(zqset 1
theme timed "Timed" {
  palette { ground #203040; ink #FFD040; slab #405060 }
  backdrop { dim ground }
  style panel { bg slab }
  style detail.title { color ink; size 40 }
  motion {
    open 200ms out_cubic
    close 100ms in_cubic
  }
}
theme instant "Instant" {
  motion {
    open 200ms out_cubic
    close 0ms in_cubic
  }
}
page video "Video" {
  section basics "Basics" {
    toggle vsync "Vertical Sync" {
      desc "Waits for the display."
    }
    toggle grain "Grain"
  }
}
)";

	std::string Fixed(float Value)
	{
		return FString::Printf(TEXT("%.3f"), Value).IsEmpty() ? std::string() : MenuTest::U8(FString::Printf(TEXT("%.3f"), Value));
	}

	double ScaleOf(const FSlateRenderTransform& Transform)
	{
		return Transform.GetMatrix().TransformPoint(FVector2D(1.0, 0.0)).X;
	}

	// The body's transform and opacity as "scale s, offset y, opacity o".
	std::string DescribeBody(const FZQMenuCore& Core)
	{
		const TOptional<FSlateRenderTransform> Transform = Core.BodyOverlay->GetRenderTransform();
		const FSlateRenderTransform Shown = Transform.Get(FSlateRenderTransform());
		return "scale " + Fixed(float(ScaleOf(Shown))) + ", offset " + Fixed(float(Shown.GetTranslation().Y)) + ", opacity "
			+ Fixed(Core.BodyOverlay->GetRenderOpacity());
	}

	bool WriteInputPicture(const StandIn::FRenderedImage& Image, const char* Name)
	{
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "settings-menu-input";
		std::error_code Error;
		std::filesystem::create_directories(Folder, Error);
		const std::string File = (Folder / (std::string(Name) + ".png")).string();
		return StandIn::WritePng(FString(UTF8_TO_TCHAR(File.c_str())), Image.Width, Image.Height, Image.Pixels);
	}
}

class FMenuTransitionTest : public FSettingsMenuTest
{
protected:
	FZQRuntime& StartMotionGame()
	{
		StandIn::StartAudio();
		FZQRuntime& Runtime = StartGameWithRecipe(1, MotionRecipe);
		Runtime.GetRecipes().ResetStyleSet();
		return Runtime;
	}

	TSharedRef<SZQMenu> MakeTimedMenu(FZQRuntime& Runtime, const TCHAR* Theme = TEXT("timed"))
	{
		MenuTest::FMenuOptions Options;
		Options.ThemeId = Theme;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, nullptr, Options);
		FZQMenuSounds& Sounds = CoreOf(*Menu).Sounds;
		Sounds.bMuted = false;
		for (const FName Event : FZQMenuSounds::GetEvents())
		{
			Sounds.Sounds.Add(Event).Event = Event;
		}
		return Menu;
	}

	void Frames(SZQMenu& Menu, int32 Count, FVector2D Pixels = FVector2D(1920.0, 1080.0))
	{
		for (int32 Each = 0; Each < Count; ++Each)
		{
			Frame(Menu, Pixels, 1.0f, 0.025f);
		}
	}
};

TEST_F(FMenuTransitionTest, TheBodyRisesAndGrowsIntoPlaceAndSinksAwayOrOnlyFadesUnderReducedMotion)
{
	FZQRuntime& Runtime = StartMotionGame();
	struct FCase
	{
		bool bReduceMotion;
		// Never opened, half way through opening (0.1 s), open, half way through closing (0.05 s).
		const char* Expected[4];
	};
	const FCase Cases[] = {
		{false,
			{"scale 1.000, offset 0.000, opacity 1.000", "scale 0.998, offset 1.750, opacity 0.875", "scale 1.000, offset 0.000, opacity 1.000",
				"scale 0.998, offset 0.875, opacity 0.875"}},
		// Reduced motion opens in at most 0.12 s (0.05 s in, 0.42 of the way) and closes in at most 0.1 s.
		{true,
			{"scale 1.000, offset 0.000, opacity 1.000", "scale 1.000, offset 0.000, opacity 0.802", "scale 1.000, offset 0.000, opacity 1.000",
				"scale 1.000, offset 0.000, opacity 0.875"}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.bReduceMotion ? "reduced motion" : "full motion");
		const TSharedRef<SZQMenu> Menu = MakeTimedMenu(Runtime);
		FZQMenuCore& Core = CoreOf(*Menu);
		Core.bReduceMotion = Case.bReduceMotion;
		// The panel menu, never opened, shows fully on its first frame.
		Frame(*Menu, FVector2D(1920.0, 1080.0), 1.0f, 0.025f);
		EXPECT_EQ(DescribeBody(Core), Case.Expected[0]);
		Core.Sounds.LastPlayed.Empty();
		Menu->Open();
		EXPECT_TRUE(Core.Sounds.LastPlayed.Contains(TEXT("open")));
		Frames(*Menu, Case.bReduceMotion ? 2 : 4);
		EXPECT_EQ(DescribeBody(Core), Case.Expected[1]);
		Frames(*Menu, 8);
		EXPECT_EQ(DescribeBody(Core), Case.Expected[2]);
		Menu->Close(nullptr);
		EXPECT_TRUE(Core.Sounds.LastPlayed.Contains(TEXT("close")));
		EXPECT_EQ(Menu->GetVisibility(), EVisibility::HitTestInvisible);
		Frames(*Menu, 2);
		EXPECT_EQ(DescribeBody(Core), Case.Expected[3]);
	}
}

TEST_F(FMenuTransitionTest, EveryCloseCompletionRunsOnceInOrderWhenTheCloseEnds)
{
	FZQRuntime& Runtime = StartMotionGame();
	struct FCase
	{
		const char* Name;
		const TCHAR* Theme;
		// Closes asked for before the frames run; each appends its letter when it runs.
		int32 Closes;
		// Frames of 25 ms run, then the letters written so far, frame by frame.
		const char* Expected;
	};
	const FCase Cases[] = {
		{"one close of 0.1 s", TEXT("timed"), 1, "- - - a a a"},
		{"a second close chained to the first", TEXT("timed"), 2, "- - - ab ab ab"},
		{"a close of no time", TEXT("instant"), 1, "a a a a a a"},
		{"three closes of no time", TEXT("instant"), 3, "abc abc abc abc abc abc"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const TSharedRef<SZQMenu> Menu = MakeTimedMenu(Runtime, Case.Theme);
		Frame(*Menu);
		std::string Ran;
		for (int32 Close = 0; Close < Case.Closes; ++Close)
		{
			Menu->Close([&Ran, Close] { Ran += char('a' + Close); });
		}
		EXPECT_EQ(Ran, "") << "nothing runs before a frame";
		std::string Trail;
		for (int32 Each = 0; Each < 6; ++Each)
		{
			Frame(*Menu, FVector2D(1920.0, 1080.0), 1.0f, 0.025f);
			Trail += (Trail.empty() ? "" : " ") + (Ran.empty() ? std::string("-") : Ran);
		}
		EXPECT_EQ(Trail, Case.Expected);
		// A close that ended takes a late completion on the next frame.
		Menu->Close([&Ran] { Ran += 'z'; });
		Frame(*Menu);
		Frame(*Menu);
		EXPECT_EQ(Ran.back(), 'z');
		EXPECT_EQ(std::count(Ran.begin(), Ran.end(), 'z'), 1);
	}
	// Without a core the completion runs at once.
	const TSharedRef<SZQMenu> Bare = MakeShared<SZQMenu>();
	bool bRan = false;
	Bare->Close([&bRan] { bRan = true; });
	EXPECT_TRUE(bRan);
}

TEST_F(FMenuTransitionTest, ClosingEndsInputAndAClosingMenuIgnoresKeysAndCannotReopen)
{
	FZQRuntime& Runtime = StartMotionGame();
	const TSharedRef<SZQMenu> Menu = MakeTimedMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	Frame(*Menu);
	Core.HandleKeyDown(FKeyEvent(EKeys::Down, FModifierKeysState(), 0, false, 0, 0));
	ASSERT_TRUE(Core.bNavRepeat);
	Core.bPressed = true;
	Core.bSliderDrag = true;
	Menu->Close(nullptr);
	EXPECT_FALSE(Core.bNavRepeat || Core.bPressed || Core.bSliderDrag || Core.bAdjustRepeat);
	EXPECT_FALSE(Core.HandleKeyDown(FKeyEvent(EKeys::Up, FModifierKeysState(), 0, false, 0, 0)).IsEventHandled());
	Menu->Open();
	Frames(*Menu, 6);
	EXPECT_TRUE(Core.bClosing);
	EXPECT_EQ(Core.OpenAmount, 0.0f);
}

TEST_F(FMenuTransitionTest, TheModalBoxScalesShakesAndFadesAndTheLayerHidesWhenItHasFaded)
{
	FZQRuntime& Runtime = StartMotionGame();
	for (const bool bReduceMotion : {false, true})
	{
		SCOPED_TRACE(bReduceMotion ? "reduced motion" : "full motion");
		const TSharedRef<SZQMenu> Menu = MakeTimedMenu(Runtime);
		FZQMenuCore& Core = CoreOf(*Menu);
		Core.bReduceMotion = bReduceMotion;
		Core.ModalBox = SNew(SBox);
		Frame(*Menu);
		EXPECT_EQ(Core.ModalLayer->GetVisibility(), EVisibility::Collapsed);
		Core.OpenInlineModal(3, FString());
		Core.ModalShakeSeconds = 0.3f;
		Frame(*Menu, FVector2D(1920.0, 1080.0), 1.0f, 0.025f);
		EXPECT_EQ(Core.ModalLayer->GetVisibility(), EVisibility::HitTestInvisible);
		const FSlateRenderTransform Box = Core.ModalBox->GetRenderTransform().Get(FSlateRenderTransform());
		// The modal motion's default 0.2 s, at most 0.1 s under reduced motion.
		EXPECT_NEAR(Core.ModalOpenAmount, bReduceMotion ? 0.25f : 0.125f, 1e-4f);
		EXPECT_EQ(Box.GetTranslation().X != 0.0, !bReduceMotion) << "the box shakes only in full motion";
		EXPECT_EQ(ScaleOf(Box) < 1.0, !bReduceMotion);
		EXPECT_GT(Core.ModalBox->GetRenderOpacity(), 0.0f);
		EXPECT_NEAR(Core.ModalShakeSeconds, 0.275f, 1e-5f);
		// The focused button's weight rises, the others stay down.
		EXPECT_GT(Core.ModalButtonFocus[0], 0.9f);
		Core.MoveModalButtonFocus(1);
		Frame(*Menu, FVector2D(1920.0, 1080.0), 1.0f, 0.025f);
		EXPECT_LT(Core.ModalButtonFocus[0], 1.0f);
		EXPECT_GT(Core.ModalButtonFocus[1], 0.0f);
		// Closing takes three quarters of the opening time, then the layer collapses.
		Frames(*Menu, 12);
		Core.ClearInlineModal();
		const float Open = Core.ModalOpenAmount;
		Frame(*Menu, FVector2D(1920.0, 1080.0), 1.0f, 0.025f);
		EXPECT_NEAR(Open - Core.ModalOpenAmount, FMath::Min(Open, 1.3333334f * 0.025f / (bReduceMotion ? 0.1f : 0.2f)), 1e-4f);
		Frames(*Menu, 12);
		EXPECT_EQ(Core.ModalOpenAmount, 0.0f);
		EXPECT_EQ(Core.ModalLayer->GetVisibility(), EVisibility::Collapsed);
	}
}

TEST_F(FMenuTransitionTest, HalfOpenAndHalfClosedTheBodyAndBackdropShowPartly)
{
	FZQRuntime& Runtime = StartMotionGame();
	const FVector2D Pixels(1280.0, 720.0);
	const FColor Clear(255, 0, 255, 255);
	const auto Render = [&](SZQMenu& Menu, const char* Picture) {
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(Menu, Pixels, 1.0f, Elements);
		StandIn::FRenderOptions Options;
		Options.ClearColor = FLinearColor(Clear);
		StandIn::FRenderedImage Image;
		EXPECT_TRUE(StandIn::RenderFrame(Elements, int32(Pixels.X), int32(Pixels.Y), Options, Image));
		EXPECT_TRUE(WriteInputPicture(Image, Picture));
		return Image;
	};
	// The brightest detail-title pixel: the body's text at the body's opacity over the panel.
	const auto TitleInk = [](const StandIn::FRenderedImage& Image, const FZQMenuCore& Core) {
		int32 Best = 0;
		const FZQMenuRect& Detail = Core.Layout.Detail;
		for (int32 Y = FMath::Max(0, int32(Detail.Y)); Y < FMath::Min(Image.Height, int32(Detail.Y + Detail.H)); ++Y)
		{
			for (int32 X = FMath::Max(0, int32(Detail.X)); X < FMath::Min(Image.Width, int32(Detail.X + Detail.W)); ++X)
			{
				Best = FMath::Max(Best, int32(Image.GetPixel(X, Y).R));
			}
		}
		return Best;
	};

	const TSharedRef<SZQMenu> Menu = MakeTimedMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	for (int32 Each = 0; Each < 20; ++Each)
	{
		Frame(*Menu, Pixels, 1.0f, 0.025f);
	}
	const StandIn::FRenderedImage Open = Render(*Menu, "menu-open");
	const FColor OpenBackdrop = Open.GetPixel(2, 2);
	const int32 OpenInk = TitleInk(Open, Core);
	EXPECT_EQ(OpenBackdrop, MenuTest::Ground);
	EXPECT_GT(OpenInk, 0xF0);

	Menu->Open();
	for (int32 Each = 0; Each < 4; ++Each)
	{
		Frame(*Menu, Pixels, 1.0f, 0.025f);
	}
	const StandIn::FRenderedImage HalfOpen = Render(*Menu, "menu-half-open");
	const float OpenedAmount = Core.OpenAmount;
	for (int32 Each = 0; Each < 10; ++Each)
	{
		Frame(*Menu, Pixels, 1.0f, 0.025f);
	}
	Menu->Close(nullptr);
	for (int32 Each = 0; Each < 2; ++Each)
	{
		Frame(*Menu, Pixels, 1.0f, 0.025f);
	}
	const StandIn::FRenderedImage HalfClosed = Render(*Menu, "menu-half-closed");
	const float ClosedAmount = Core.OpenAmount;

	struct FCase
	{
		const char* Name;
		const StandIn::FRenderedImage* Image;
		float Amount;
	};
	const FCase Cases[] = {{"half open", &HalfOpen, OpenedAmount}, {"half closed", &HalfClosed, ClosedAmount}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_GT(Case.Amount, 0.05f);
		ASSERT_LT(Case.Amount, 0.95f);
		// The backdrop's dim lies between the clear colour and its own colour, at the open amount.
		const FColor Backdrop = Case.Image->GetPixel(2, 2);
		EXPECT_LT(Backdrop.R, Clear.R);
		EXPECT_GT(Backdrop.R, MenuTest::Ground.R);
		// The body's title lies between the panel under it and its ink.
		const int32 Ink = TitleInk(*Case.Image, Core);
		EXPECT_LT(Ink, OpenInk);
		EXPECT_GT(Ink, 0x40);
	}
}

TEST_F(FMenuTransitionTest, TheDetailDrawerAndTheDetailContentFadeAndRiseIntoPlace)
{
	FZQRuntime& Runtime = StartMotionGame();
	const TSharedRef<SZQMenu> Menu = MakeTimedMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	Frame(*Menu);
	struct FCase
	{
		bool bDrawer;
		float DetailOpenT;
		float DetailFadeT;
		bool bReduceMotion;
		// The detail area's opacity and offset, then the content row's.
		const char* Expected;
	};
	const FCase Cases[] = {
		{false, 0.0f, 1.0f, false, "area 1.000 at 0.000, content 1.000 at 0.000"},
		{true, 0.0f, 1.0f, false, "area 0.000 at 12.000, content 1.000 at 0.000"},
		{true, 1.0f, 0.0f, false, "area 1.000 at 0.000, content 0.250 at 6.000"},
		{true, 0.0f, 0.0f, true, "area 0.000 at 0.000, content 0.250 at 0.000"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << (Case.bDrawer ? "drawer" : "pane") << " open " << Case.DetailOpenT << " fade " << Case.DetailFadeT
										<< (Case.bReduceMotion ? " reduced" : ""));
		Core.Layout.bDetailDrawer = Case.bDrawer;
		Core.DetailOpenT = Case.DetailOpenT;
		Core.DetailFadeT = Case.DetailFadeT;
		Core.bReduceMotion = Case.bReduceMotion;
		Core.ApplyTransitions();
		const auto Offset = [](const SWidget& Widget) { return Fixed(float(Widget.GetRenderTransform().Get(FSlateRenderTransform()).GetTranslation().Y)); };
		EXPECT_EQ("area " + Fixed(Core.DetailArea->GetRenderOpacity()) + " at " + Offset(*Core.DetailArea) + ", content " + Fixed(Core.ContentRow->GetRenderOpacity()) + " at "
				+ Offset(*Core.ContentRow),
			Case.Expected);
	}
}
