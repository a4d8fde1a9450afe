// The settings page as the software renderer draws it at 1920 x 1080 in the shipped base look: a
// rail layout, a tab layout, fourteen pages overflowing the strip and the rail, and a page change
// half way; with the indicator, title, selected tab, chevrons, faded edge and page title checked.
#include "Rendering/DrawElements.h"
#include "SettingsMenuTest.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "UI/ZQMenuSkin.h"
#include "ZQCompile.h"
#include "UI/ZQStyleKey.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
	// Eight pages (or fourteen), the first with forty rows of every kind, and the base look as a
	// tab strip and as a rail.
	std::string PageRecipe(int32 PageCount)
	{
		std::string Text = R"(zqset 1
theme pic_tabs "Picture Tabs" extends base { }
theme pic_rail "Picture Rail" extends base {
  layout rail { }
}
page video "Video" {
  section display "Display" {
)";
		for (int32 Row = 0; Row < 40; ++Row)
		{
			const std::string Id = "r" + std::to_string(Row);
			switch (Row % 4)
			{
			case 0:
				Text += "    toggle " + Id + " \"Vertical Sync " + std::to_string(Row) + "\"\n";
				break;
			case 1:
				Text += "    slider " + Id + " \"Brightness " + std::to_string(Row) + "\" {\n      range 0 .. 100\n      default 50\n    }\n";
				break;
			case 2:
				Text += "    choice " + Id + " \"Quality " + std::to_string(Row) + "\" {\n      options {\n        low \"Low\"\n        high \"High\"\n      }\n      default low\n    }\n";
				break;
			default:
				Text += "    button " + Id + " \"Benchmark " + std::to_string(Row) + "\" {\n      action event \"Run\"\n    }\n";
				break;
			}
		}
		Text += "  }\n}\n";
		const char* const Names[] = {"Audio", "Controls", "Gameplay", "Interface", "Accessibility", "Network", "Camera", "Language", "Subtitles", "Privacy", "Storage",
			"Performance", "Credits"};
		for (int32 Page = 1; Page < PageCount; ++Page)
		{
			const std::string Id = "p" + std::to_string(Page);
			// Past eight pages the names grow, so that fourteen overflow the strip.
			const std::string Name = std::string(Names[Page - 1]) + (PageCount > 8 ? " Options" : "");
			Text += "page " + Id + " \"" + Name + "\" {\n  toggle " + Id + "_t \"" + Names[Page - 1] + " Hints\"\n}\n";
		}
		return Text;
	}

	bool WritePagePicture(const StandIn::FRenderedImage& Image, const char* Name)
	{
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "settings-page";
		std::error_code Error;
		std::filesystem::create_directories(Folder, Error);
		const std::string File = (Folder / (std::string(Name) + ".png")).string();
		return StandIn::WritePng(FString(UTF8_TO_TCHAR(File.c_str())), Image.Width, Image.Height, Image.Pixels);
	}

	int32 Difference(const FColor& A, const FColor& B)
	{
		return FMath::Max3(FMath::Abs(int32(A.R) - int32(B.R)), FMath::Abs(int32(A.G) - int32(B.G)), FMath::Abs(int32(A.B) - int32(B.B)));
	}

	// Pixels of the rectangle within the tolerance of the colour.
	int32 CountNear(const StandIn::FRenderedImage& Image, const FZQMenuRect& Rect, const FColor& Color, int32 Tolerance)
	{
		int32 Count = 0;
		for (int32 Y = FMath::Max(0, FMath::FloorToInt32(Rect.Y)); Y < FMath::Min(Image.Height, FMath::CeilToInt32(Rect.Bottom())); ++Y)
		{
			for (int32 X = FMath::Max(0, FMath::FloorToInt32(Rect.X)); X < FMath::Min(Image.Width, FMath::CeilToInt32(Rect.Right())); ++X)
			{
				Count += Difference(Image.GetPixel(X, Y), Color) <= Tolerance ? 1 : 0;
			}
		}
		return Count;
	}

	// How far the rectangle's pixels stand out from the colour, summed.
	int64 SumDifference(const StandIn::FRenderedImage& Image, const FZQMenuRect& Rect, const FColor& Color)
	{
		int64 Sum = 0;
		for (int32 Y = FMath::Max(0, FMath::FloorToInt32(Rect.Y)); Y < FMath::Min(Image.Height, FMath::CeilToInt32(Rect.Bottom())); ++Y)
		{
			for (int32 X = FMath::Max(0, FMath::FloorToInt32(Rect.X)); X < FMath::Min(Image.Width, FMath::CeilToInt32(Rect.Right())); ++X)
			{
				Sum += Difference(Image.GetPixel(X, Y), Color);
			}
		}
		return Sum;
	}

	FColor ToPixel(const FLinearColor& Color)
	{
		return Color.ToFColor(true);
	}
}

class FMenuPagePictureTest : public FSettingsMenuTest
{
protected:
	// The game started on the recipe beside the shipped base look it extends.
	FZQRuntime& StartWithBaseLook(int32 PageCount)
	{
		StartGame(1);
		FZQRuntime& Runtime = RequireEngineRuntime();
		std::ifstream File(std::filesystem::path(TAVRO_THEMES_DIR) / "base.zqset");
		std::stringstream Base;
		Base << File.rdbuf();
		zq::SourceSet Sources;
		Sources.sources.push_back({"base.zqset", Base.str()});
		Sources.sources.push_back({"test.zqset", PageRecipe(PageCount)});
		zq::Compilation Compilation;
		EXPECT_TRUE(Sources.Compile(Compilation, zq::CompileOptions()));
		for (const zq::Diagnostic& Diagnostic : Compilation.diagnostics)
		{
			EXPECT_NE(Diagnostic.severity, zq::Severity::Error) << Diagnostic.ToText();
		}
		Runtime.UseCompilation(MoveTemp(Compilation), false);
		// The recipe's themes in force, not the plugin's own style set.
		Runtime.GetRecipes().ResetStyleSet();
		return Runtime;
	}

	TSharedRef<SZQMenu> OpenMenu(FZQRuntime& Runtime, const TCHAR* Theme)
	{
		MenuTest::FMenuOptions Options;
		Options.ThemeId = Theme;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, GetLocalPlayer(0), Options);
		Frame(*Menu, Pixels);
		Frame(*Menu, Pixels);
		return Menu;
	}

	StandIn::FRenderedImage Render(SZQMenu& Menu, const char* Picture)
	{
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(Menu, Pixels, 1.0f, Elements);
		StandIn::FRenderOptions Options;
		Options.ClearColor = FLinearColor(0.02f, 0.02f, 0.03f, 1.0f);
		StandIn::FRenderedImage Image;
		EXPECT_TRUE(StandIn::RenderFrame(Elements, int32(Pixels.X), int32(Pixels.Y), Options, Image));
		EXPECT_TRUE(WritePagePicture(Image, Picture));
		return Image;
	}

	// A second of frames: the page change, the tab ramps and the strip's springs come to rest.
	void Settle(SZQMenu& Menu)
	{
		for (int32 Step = 0; Step < 60; ++Step)
		{
			Frame(Menu, Pixels);
		}
	}

	const FVector2D Pixels = FVector2D(1920.0, 1080.0);
};

TEST_F(FMenuPagePictureTest, RailAndTabLayoutsShowTheIndicatorInTheAccentAndTheTitleAndSelectedTabInTheTextColour)
{
	FZQRuntime& Runtime = StartWithBaseLook(8);
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	for (const TCHAR* Theme : {TEXT("pic_rail"), TEXT("pic_tabs")})
	{
		SCOPED_TRACE(MenuTest::U8(Theme));
		const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, Theme);
		FZQMenuCore& Core = CoreOf(*Menu);
		const bool bTabs = FString(Theme) == TEXT("pic_tabs");
		Core.SwitchPage(2, 1);
		Settle(*Menu);
		const StandIn::FRenderedImage Image = Render(*Menu, bTabs ? "tab-layout" : "rail-layout");
		ASSERT_EQ(Core.Layout.bTabs, bTabs);
		ASSERT_EQ(Core.PageList.Pages.Num(), 8);
		const FColor Accent = ToPixel(Core.Skin->GetColor("accent", FLinearColor::White));
		const FColor Ink = ToPixel(Core.Skin->GetTextStyle(Parts.Title).Color);

		// The indicator: the underline under the current tab, or the bar at the rail's left edge.
		FZQMenuRect Indicator;
		if (bTabs)
		{
			const FZQMenuRect& Tab = Core.TabRects[Core.CurrentPageIndex];
			Indicator = FZQMenuRect{Tab.X + 12.0f, Core.Layout.Tabs.Bottom() - 3.0f, Tab.W - 24.0f, 3.0f};
		}
		else
		{
			const FZQHitRegion* Item = Core.HitRegions.FindByPredicate([&Core](const FZQHitRegion& Region) { return Region.Kind == EZQHitKind::PageItem && Region.Index == Core.CurrentPageIndex; });
			ASSERT_NE(Item, nullptr);
			Indicator = FZQMenuRect{Item->X, Item->Y + 6.0f, 3.0f, Item->H - 12.0f};
		}
		const int32 IndicatorPixels = FMath::FloorToInt32(Indicator.W) * FMath::FloorToInt32(Indicator.H);
		// Round ends and edges that fall between pixels blend into the strip.
		EXPECT_GE(CountNear(Image, Indicator, Accent, 24), IndicatorPixels / 2);

		EXPECT_GT(CountNear(Image, Core.Layout.Title, Ink, 40), 100);
		if (bTabs)
		{
			const FColor Selected = ToPixel(Core.Skin->GetTextStyle(Parts.Tab, EZQStyleState::Selected).Color);
			EXPECT_GT(CountNear(Image, Core.TabRects[Core.CurrentPageIndex], Selected, 40), 40);
			// The other tabs are written in the muted colour, never the selected one.
			EXPECT_EQ(CountNear(Image, Core.TabRects[Core.CurrentPageIndex + 1], Selected, 12), 0);
		}
	}
}

TEST_F(FMenuPagePictureTest, FourteenPagesOverflowWithChevronsOnTheStripAndAFadedRailEdge)
{
	FZQRuntime& Runtime = StartWithBaseLook(14);
	{
		const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, TEXT("pic_tabs"));
		FZQMenuCore& Core = CoreOf(*Menu);
		Core.SwitchPage(11, 1);
		Settle(*Menu);
		const StandIn::FRenderedImage Image = Render(*Menu, "tab-layout-overflow");
		const FZQNamedRegion* Start = Core.FindNamedRegion(TEXT("TABS|start"));
		const FZQNamedRegion* End = Core.FindNamedRegion(TEXT("tabs|end"));
		ASSERT_NE(Start, nullptr);
		ASSERT_NE(End, nullptr);
		// The strip's own background, sampled just inside its top edge between the glyph and
		// the chevron.
		const FZQMenuRect& Strip = Core.Layout.Tabs;
		const FColor Background = Image.GetPixel(FMath::FloorToInt32(Start->Rect.X) - 4, FMath::FloorToInt32(Strip.Y) + 3);
		for (const FZQNamedRegion* Region : {Start, End})
		{
			SCOPED_TRACE(MenuTest::U8(Region->Name));
			EXPECT_GT(SumDifference(Image, Region->Rect, Background), 2000);
		}
		// Whole tabs only: every tab shown lies inside the span between the chevrons.
		for (int32 Tab = 0; Tab < Core.TabRects.Num(); ++Tab)
		{
			if (Core.TabOpacity[Tab] > 0.5f)
			{
				EXPECT_GE(Core.TabRects[Tab].X, Start->Rect.Right()) << Tab;
				EXPECT_LE(Core.TabRects[Tab].Right(), End->Rect.X) << Tab;
			}
		}
	}
	{
		const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, TEXT("pic_rail"));
		FZQMenuCore& Core = CoreOf(*Menu);
		const FZQMenuRect& Rail = Core.Layout.Rail;
		const StandIn::FRenderedImage Image = Render(*Menu, "rail-layout-overflow");
		// At the first page only the rail's end fades; at the last page it has scrolled to the
		// end and the last item is whole. That item's strongest pixel is fainter in the fade.
		const FZQBoxStyle& RailBox = Core.Skin->GetBoxStyle(FZQStyleParts::Get().Rail);
		const auto LastItemPeak = [&](const StandIn::FRenderedImage& Picture) {
			const FZQHitRegion* Item = Core.HitRegions.FindByPredicate([](const FZQHitRegion& Region) { return Region.Kind == EZQHitKind::PageItem && Region.Index == 13; });
			int32 Strongest = 0;
			if (!Item)
			{
				return Strongest;
			}
			const FColor Background = Picture.GetPixel(FMath::FloorToInt32(Rail.X) + 4, FMath::FloorToInt32(Rail.Bottom() - RailBox.Padding.Bottom) + 2);
			for (int32 Y = FMath::CeilToInt32(Item->Y); Y < FMath::FloorToInt32(Item->Y + Item->H); ++Y)
			{
				for (int32 X = FMath::CeilToInt32(Rail.X) + 8; X < FMath::FloorToInt32(Rail.Right()) - 8; ++X)
				{
					Strongest = FMath::Max(Strongest, Difference(Picture.GetPixel(X, Y), Background));
				}
			}
			return Strongest;
		};
		ASSERT_GT(Core.Layout.Rail.H, 0.0f);
		const int32 Faded = LastItemPeak(Image);
		EXPECT_GT(Core.HitRegions.FindByPredicate([](const FZQHitRegion& Region) { return Region.Kind == EZQHitKind::PageItem && Region.Index == 13; })->H, 12.0f);
		Core.SwitchPage(13, 1);
		Settle(*Menu);
		const StandIn::FRenderedImage Scrolled = Render(*Menu, "rail-layout-overflow-end");
		const int32 Whole = LastItemPeak(Scrolled);
		EXPECT_GT(Faded, 10);
		EXPECT_LT(Faded, Whole);
	}
}

TEST_F(FMenuPagePictureTest, HalfWayThroughAPageChangeThePageTitleIsFainterThanAtRest)
{
	FZQRuntime& Runtime = StartWithBaseLook(8);
	const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, TEXT("pic_rail"));
	FZQMenuCore& Core = CoreOf(*Menu);
	Core.SwitchPage(2, 1);
	Settle(*Menu);
	const StandIn::FRenderedImage Rest = Render(*Menu, "page-change-rest");
	// The same page arriving again, half way.
	Core.OldRows = Core.Rows;
	Core.OldSettingViews = Core.SettingViews;
	Core.bPageTransition = true;
	Core.PageT = 0.5f;
	const StandIn::FRenderedImage Half = Render(*Menu, "page-change-half-way");
	const FZQMenuRect& Title = Core.Layout.PageHeader;
	ASSERT_TRUE(Title.HasArea());
	const FColor Panel = Rest.GetPixel(FMath::FloorToInt32(Title.Right()) - 2, FMath::FloorToInt32(Title.Y) + 2);
	const int64 AtRest = SumDifference(Rest, Title, Panel);
	const int64 HalfWay = SumDifference(Half, Title, Panel);
	EXPECT_GT(AtRest, 5000);
	EXPECT_LT(HalfWay, AtRest);
	EXPECT_GT(HalfWay, AtRest / 2);
}
