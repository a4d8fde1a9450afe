// The settings menu of the shipped catalog drawn by the software renderer at 1920 x 1080 in English
// and in German, and the keep-display question in German: the page labels hold text, the German
// picture is not the English one, and the modal asks in German. PNGs under the build tree's
// pictures/translations.
#include "Internationalization/Internationalization.h"
#include "Rendering/DrawElements.h"
#include "SettingsMenuTest.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "Views/ZQPageViews.h"
#include "Widgets/Text/STextBlock.h"

#include <filesystem>

namespace
{
	// The error code keeps create_directories from throwing; only the result of writing the PNG
	// reaches the caller, which expects it to be true.
	bool WriteTranslationPicture(const StandIn::FRenderedImage& Image, const char* Name)
	{
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "translations";
		std::error_code Error;
		std::filesystem::create_directories(Folder, Error);
		const std::string File = (Folder / (std::string(Name) + ".png")).string();
		return StandIn::WritePng(FString(UTF8_TO_TCHAR(File.c_str())), Image.Width, Image.Height, Image.Pixels);
	}

	// The largest difference in any one colour channel, from 0 to 255, with alpha left out: (10,
	// 20, 30) against (12, 80, 25) gives 60.
	int32 Spread(const FColor& A, const FColor& B)
	{
		return FMath::Max3(FMath::Abs(int32(A.R) - int32(B.R)), FMath::Abs(int32(A.G) - int32(B.G)), FMath::Abs(int32(A.B) - int32(B.B)));
	}

	// Pixels of the rectangle that stand out from its first pixel: the text drawn over its ground.
	int32 CountMarked(const StandIn::FRenderedImage& Image, const FZQMenuRect& Rect)
	{
		// Rounds outwards so that partly covered pixels count: a rectangle from 10.4 to 20.2 takes
		// in columns 10 to 20. Its first pixel must be bare ground, since every other pixel is
		// measured against it.
		const int32 X0 = FMath::Max(0, FMath::FloorToInt32(Rect.X));
		const int32 Y0 = FMath::Max(0, FMath::FloorToInt32(Rect.Y));
		const FColor Ground = Image.GetPixel(X0, Y0);
		int32 Count = 0;
		for (int32 Y = Y0; Y < FMath::Min(Image.Height, FMath::CeilToInt32(Rect.Bottom())); ++Y)
		{
			for (int32 X = X0; X < FMath::Min(Image.Width, FMath::CeilToInt32(Rect.Right())); ++X)
			{
				// The threshold leaves out slight shading and the faintest edges of the letters,
				// so an empty label does not pass as text.
				Count += Spread(Image.GetPixel(X, Y), Ground) > 48 ? 1 : 0;
			}
		}
		return Count;
	}

	// Walks the size of A, so B must be at least as large; both pictures compared here are
	// rendered at the fixture's one size.
	int64 CountDifferent(const StandIn::FRenderedImage& A, const StandIn::FRenderedImage& B)
	{
		int64 Count = 0;
		for (int32 Y = 0; Y < A.Height; ++Y)
		{
			for (int32 X = 0; X < A.Width; ++X)
			{
				Count += A.GetPixel(X, Y) != B.GetPixel(X, Y) ? 1 : 0;
			}
		}
		return Count;
	}
}

class FMenuTranslationPictureTest : public FSettingsMenuTest
{
protected:
	void SetUp() override
	{
		FSettingsMenuTest::SetUp();
		// This changes the class's default object, which outlives the test, so TearDown has to set
		// it back.
		GetMutableDefault<UTavroSettingsProjectSettings>()->DisplayConfirmSeconds = 10.0f;
	}

	void TearDown() override
	{
		// The culture is global and the test ends in German; without this, later tests in the same
		// process would read German texts.
		FInternationalization::Get().SetCurrentCulture(TEXT("en"));
		GetMutableDefault<UTavroSettingsProjectSettings>()->DisplayConfirmSeconds = 15.0f;
		FSettingsMenuTest::TearDown();
	}

	// The menu of the shipped catalog on the display page, every spring at rest.
	TSharedRef<SZQMenu> OpenDisplayPage(FZQRuntime& Runtime)
	{
		MenuTest::FMenuOptions Options;
		Options.InitialPage = TEXT("display");
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, nullptr, Options);
		Settle(*Menu);
		return Menu;
	}

	// Sixty frames of 1/60 s move the clock by one second, with a layout and paint after each
	// tick. That stays well under the ten seconds set in SetUp, so the keep-display question is
	// still open after settling.
	void Settle(SZQMenu& Menu)
	{
		for (int32 Step = 0; Step < 60; ++Step)
		{
			Frame(Menu, Pixels);
			FSlateWindowElementList Elements;
			StandIn::LayOutAndPaint(Menu, Pixels, 1.0f, Elements);
		}
	}

	// Paints without ticking, so the picture shows the menu just as the last frame left it. A
	// failed render or write fails the test but still returns the image.
	StandIn::FRenderedImage Render(SZQMenu& Menu, const char* Picture)
	{
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(Menu, Pixels, 1.0f, Elements);
		StandIn::FRenderOptions Options;
		Options.ClearColor = FLinearColor(0.02f, 0.02f, 0.03f, 1.0f);
		StandIn::FRenderedImage Image;
		EXPECT_TRUE(StandIn::RenderFrame(Elements, int32(Pixels.X), int32(Pixels.Y), Options, Image));
		EXPECT_TRUE(WriteTranslationPicture(Image, Picture));
		return Image;
	}

	static std::string PageLabels(const FZQMenuCore& Core)
	{
		TArray<FString> Labels;
		for (const FZQPageView& Page : Core.PageList.Pages)
		{
			Labels.Add(Page.Label.ToString());
		}
		return MenuTest::U8(FString::Join(Labels, TEXT("|")));
	}

	// Used at scale 1, so the menu's rectangles and the widgets' absolute geometry can be read
	// directly as image pixels.
	const FVector2D Pixels = FVector2D(1920.0, 1080.0);
};

TEST_F(FMenuTranslationPictureTest, TheGermanMenuShowsGermanPageLabelsAndAsksToKeepTheDisplayInGerman)
{
	StartGame(1);
	FZQRuntime& Runtime = RequireEngineRuntime();
	struct FCase
	{
		const TCHAR* Culture;
		const char* Picture;
		const char* Pages;
	};
	const FCase Cases[] = {
		{TEXT("en"), "menu-en", "Graphics|Display|Audio|Controls|Accessibility"},
		{TEXT("de"), "menu-de", "Grafik|Anzeige|Audio|Steuerung|Barrierefreiheit"},
	};
	TArray<StandIn::FRenderedImage> Pictures;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Culture));
		ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(Case.Culture));
		// Built after the culture is set, and anew for each culture, while the runtime is shared:
		// the labels must follow the current culture and not the one the runtime started in.
		const TSharedRef<SZQMenu> Menu = OpenDisplayPage(Runtime);
		FZQMenuCore& Core = CoreOf(*Menu);
		EXPECT_EQ(PageLabels(Core), Case.Pages);
		const StandIn::FRenderedImage Image = Render(*Menu, Case.Picture);
		// Stops the test on a mismatch, as the loop below takes each tab's index for its page's.
		ASSERT_EQ(Core.TabRects.Num(), Core.PageList.Pages.Num());
		for (int32 Tab = 0; Tab < Core.TabRects.Num(); ++Tab)
		{
			EXPECT_GT(CountMarked(Image, Core.TabRects[Tab]), 30) << "the label of page " << Tab << " holds text";
		}
		Pictures.Add(Image);
	}
	ASSERT_EQ(Pictures.Num(), 2);
	EXPECT_GT(CountDifferent(Pictures[0], Pictures[1]), 2000) << "the German picture is not the English one";

	// A display change made through the German menu asks, in German, whether to keep it.
	ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(TEXT("de")));
	const TSharedRef<SZQMenu> Menu = OpenDisplayPage(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	// Found by id, so the test does not depend on where the catalog places the row.
	const int32 Window = Core.Rows.IndexOfByPredicate([](const FZQMenuRow& Row) { return Row.Id == TEXT("display.window_mode"); });
	ASSERT_NE(Window, INDEX_NONE);
	// One step back changes the window mode, which must bring up the question, seen below as modal
	// kind 1.
	Core.AdjustValue(Window, -1, false);
	Settle(*Menu);
	ASSERT_EQ(Core.ModalKind, 1);
	ASSERT_TRUE(Core.ModalTitle.IsValid());
	EXPECT_EQ(MenuTest::U8(Core.ModalTitle->GetText().ToString()), "Diese Anzeigeeinstellungen beibehalten?");
	const StandIn::FRenderedImage Keep = Render(*Menu, "keep-display-de");
	// This geometry comes from painting, so it is read only after the menu has been settled and
	// rendered.
	const FGeometry& Title = Core.ModalTitle->GetPaintSpaceGeometry();
	const FZQMenuRect TitleRect{float(Title.GetAbsolutePosition().X), float(Title.GetAbsolutePosition().Y), float(Title.GetAbsoluteSize().X), float(Title.GetAbsoluteSize().Y)};
	// A title block without real width would make the pixel count below meaningless.
	EXPECT_GT(TitleRect.W, 100.0f);
	EXPECT_GT(CountMarked(Keep, TitleRect), 200) << "the German question is drawn in the title block";
	// Answering must close the question, which takes the modal kind back to 0.
	Core.PressInlineModalButton(1);
	Settle(*Menu);
	EXPECT_EQ(Core.ModalKind, 0);
}
