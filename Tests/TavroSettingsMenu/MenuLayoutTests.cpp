// The settings menu's layout: the theme's arrangements and the compact fallback for viewport sizes,
// safe areas, split-screen shares, screen profiles and theme kinds, and bad sizes.
#include "SettingsMenuTest.h"
#include "UI/SZQPaintBox.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleRecords.h"
#include "Widgets/Layout/SBox.h"

#include <cmath>
#include <cstdio>

namespace
{
	// One page of rows and a theme per layout kind; rows are 60 high, headings 56, prompts 56.
	const char* const LayoutRecipe = R"(zqset 1
theme lay_tabs "Tabs" {
  layout tabs { }
}
theme lay_frame "Frame" {
  layout frame { }
}
theme lay_cinema "Cinema" {
  layout cinema { }
}
theme lay_rail "Rail" {
  layout rail { }
}
theme lay_short "Short tabs" {
  layout tabs { tab_height 30 }
}
theme lay_tall "Tall tabs" {
  layout tabs { tab_height 100 }
}
page video "Video" {
  section basics "Basics" {
    toggle vsync "Vertical Sync"
    slider bright "Brightness" {
      range 0 .. 1
      default 0.5
    }
  }
}
)";

	// Rounds to a tenth and lets %g drop trailing zeros, so 43.2000008 prints as 43.2 and 250.0 as
	// 250. The expected strings then don't depend on float noise.
	std::string LayoutNum(float Value)
	{
		char Text[32];
		std::snprintf(Text, sizeof(Text), "%g", std::round(Value * 10.0) / 10.0);
		return Text;
	}

	// Gives "x,y wxh" with the same rounding as LayoutNum, for example "250,43.2 1420x917.6". With
	// %g even the 1e30 screens below stay short enough for the buffer.
	std::string Rect(const FZQMenuRect& R)
	{
		char Text[96];
		std::snprintf(Text, sizeof(Text), "%g,%g %gx%g", std::round(R.X * 10.0) / 10.0, std::round(R.Y * 10.0) / 10.0, std::round(R.W * 10.0) / 10.0, std::round(R.H * 10.0) / 10.0);
		return Text;
	}
}

// Shares the recipe start, the menu for a theme and the text form of a layout among the tests
// below, which compare whole layouts as one string.
class FMenuLayoutTest : public FSettingsMenuTest
{
protected:
	// Has to run before MakeThemedMenu, which needs the runtime returned here and the themes of
	// LayoutRecipe.
	FZQRuntime& StartLayoutGame()
	{
		FZQRuntime& Runtime = StartGameWithRecipe(1, LayoutRecipe);
		Runtime.GetRecipes().ResetStyleSet();
		return Runtime;
	}

	// A menu of the theme; "grid" is the tabs theme with a layout kind of no arrangement.
	TSharedRef<SZQMenu> MakeThemedMenu(FZQRuntime& Runtime, const FString& Theme, ULocalPlayer* Player = nullptr, bool bFixedDesign = false)
	{
		MenuTest::FMenuOptions Options;
		Options.ThemeId = Theme == TEXT("grid") ? FString(TEXT("lay_tabs")) : Theme;
		Options.bFixedDesign = bFixedDesign;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, Player, Options);
		if (Theme == TEXT("grid"))
		{
			FZQMenuSkin& Skin = *CoreOf(*Menu).Skin;
			// The loaded theme is copied, its kind changed and the copy handed back through
			// SetTheme. Everything but the kind stays that of lay_tabs, so the case can expect the
			// same rectangles as the tabs theme.
			zq::Theme Grid = *Skin.GetTheme();
			Grid.LayoutKind = "grid";
			Skin.SetTheme(Grid, false, {}, Skin.GetPluginFolder(), 1.0f);
		}
		return Menu;
	}

	// A part the arrangement doesn't place prints as "0,0 0x0", so the string also shows which
	// parts are absent. Header, Title, PageHeader and Band are not in it; the test of bad sizes
	// checks those for finite, non-negative sides.
	static std::string DescribeLayout(const FZQMenuLayout& Layout)
	{
		return MenuTest::U8(Layout.Describe()) + " | panel " + Rect(Layout.Panel) + " | tabs " + Rect(Layout.Tabs) + " | rail " + Rect(Layout.Rail) + " | list " + Rect(Layout.List) +
			" | detail " + Rect(Layout.Detail) + " | prompts " + Rect(Layout.Prompts);
	}
};

// Runs ComputeLayout alone, without a Frame, on a fresh menu per case. No case opens the details,
// so "details on demand" goes with an empty detail rectangle and a list that takes the room.
TEST_F(FMenuLayoutTest, EachArrangementPlacesItsPartsForTheScreenItIsGiven)
{
	FZQRuntime& Runtime = StartLayoutGame();
	ULocalPlayer* const Player = GetLocalPlayer(0);
	struct FCase
	{
		const char* Name;
		const TCHAR* Theme;
		// The area the menu itself is given. The split-screen cases therefore pass 1920 x 1080 for
		// the quarter, not for the whole screen.
		FVector2f Size;
		std::string Expected;
		// The same margin on all four sides. A margin of 96 moves the panel's top from 43.2 to
		// 139.2 and the prompts' top from 980.8 to 884.8. A margin of 5000 is cut to a quarter of
		// each side, 480 and 270, which leaves 960 x 540 and so a compact layout.
		float SafeMargin = 0.0f;
		// The player's share of the screen, origin and size as fractions; none when 0.
		FVector2D ShareOrigin = FVector2D(0.0, 0.0);
		// Decides which margins count. With 60 in the top-left quarter, 1860 x 1020 remain from
		// (60, 60), so the 1420 wide panel starts at 60 + (1860 - 1420) / 2 = 280. In the
		// bottom-right quarter the left margin falls away and it starts at 220.
		FVector2D ShareSize = FVector2D(0.0, 0.0);
		bool bHandheld = false;
		// On by default, yet a desktop screen with enough room still shows its details. At 879 x
		// 600 it matters: when on, the list is 408 high and there is no detail; when off, a band
		// of 144 stays and the list shrinks to 256.
		bool bDetailsOnDemand = true;
		// The largest area the layout uses; a bigger screen centres it. On 3840 x 2160 the offset
		// is (960, 540), which turns the panel's 250,43.2 into 1210,583.2 at the same size.
		FVector2D StageMax = FVector2D(1920.0, 1080.0);
	};
	// Pairs of cases sit on either side of a limit. 879 wide or 559 high is compact, while 880 x
	// 560 still is not, though it has no title. Compact tabs are held between 44 and 64 high: a
	// tab_height of 30 gives 44 and one of 100 gives 64, and the list starts 8 below, at 102 or
	// 122, with its bottom at 448 both times.
	const FCase Cases[] = {
		{"tabs at 1920 x 1080", TEXT("lay_tabs"), {1920, 1080},
			"tabs, detail column | panel 250,43.2 1420x917.6 | tabs 250,151.2 1420x64 | rail 0,0 0x0 | list 250,239.2 860x721.6 | detail 1150,239.2 520x721.6 | prompts 250,980.8 1420x56"},
		{"frame at 1920 x 1080", TEXT("lay_frame"), {1920, 1080},
			"frame, detail band | panel 340,64 1240x880 | tabs 340,155.8 1240x60 | rail 0,0 0x0 | list 490,235.8 940x520.2 | detail 340,776 1240x168 | prompts 340,960 1240x56"},
		{"cinema at 1920 x 1080", TEXT("lay_cinema"), {1920, 1080},
			"cinema, detail column | panel 0,0 0x0 | tabs 160,179.6 1600x83.6 | rail 0,0 0x0 | list 160,271.2 760x685.6 | detail 1140,271.2 620x685.6 | prompts 160,980.8 1600x56"},
		{"rail at 1920 x 1080", TEXT("lay_rail"), {1920, 1080},
			"rail, detail column | panel 0,0 0x0 | tabs 0,0 0x0 | rail 100,183.2 300x777.6 | list 440,183.2 860x777.6 | detail 1340,183.2 480x777.6 | prompts 100,980.8 1720x56"},
		{"a kind of no arrangement is tabs", TEXT("grid"), {1920, 1080},
			"grid, detail column | panel 250,43.2 1420x917.6 | tabs 250,151.2 1420x64 | rail 0,0 0x0 | list 250,239.2 860x721.6 | detail 1150,239.2 520x721.6 | prompts 250,980.8 1420x56"},
		{"tabs at 1280 x 720 shrink the detail column", TEXT("lay_tabs"), {1280, 720},
			"tabs, detail column | panel 36,43.2 1208x557.6 | tabs 36,115.2 1208x64 | rail 0,0 0x0 | list 36,203.2 808x397.6 | detail 884,203.2 360x397.6 | prompts 36,620.8 1208x56"},
		{"cinema at 1280 x 720", TEXT("lay_cinema"), {1280, 720},
			"cinema, detail column | panel 0,0 0x0 | tabs 72,136.9 1136x57.5 | rail 0,0 0x0 | list 72,202.4 560x394.4 | detail 768,202.4 440x394.4 | prompts 72,620.8 1136x56"},
		{"rail at 1024 x 768 loses its column", TEXT("lay_rail"), {1024, 768},
			"rail, detail band | panel 0,0 0x0 | tabs 0,0 0x0 | rail 36,143 220x505.8 | list 296,143 692x316.8 | detail 296,479.8 692x169 | prompts 36,668.8 952x56"},
		{"frame at 1024 x 768", TEXT("lay_frame"), {1024, 768},
			"frame, detail band, no title | panel 36,43.2 952x609.6 | tabs 36,43.2 952x60 | rail 0,0 0x0 | list 60,123.2 904x341.6 | detail 36,484.8 952x168 | prompts 36,668.8 952x56"},
		{"879 wide is compact", TEXT("lay_tabs"), {879, 600},
			"compact, details on demand | panel 0,0 0x0 | tabs 22,51 835x56 | rail 0,0 0x0 | list 22,115 811x408 | detail 0,0 0x0 | prompts 22,533 835x56"},
		{"879 wide with details always shown keeps the band", TEXT("lay_tabs"), {879, 600},
			"compact, detail band | panel 0,0 0x0 | tabs 22,51 835x56 | rail 0,0 0x0 | list 22,115 811x256 | detail 22,381 835x144 | prompts 22,533 835x56", 0.0f, {}, {}, false, false},
		{"559 high is compact without a title", TEXT("lay_tabs"), {880, 559},
			"compact, details on demand, no title | panel 0,0 0x0 | tabs 22,11 836x56 | rail 0,0 0x0 | list 22,75 812x407 | detail 0,0 0x0 | prompts 22,492 836x56"},
		{"880 x 560 drops the title before the band", TEXT("lay_tabs"), {880, 560},
			"tabs, details on demand, no title | panel 36,43.2 808x397.6 | tabs 36,43.2 808x64 | rail 0,0 0x0 | list 36,131.2 808x309.6 | detail 0,0 0x0 | prompts 36,460.8 808x56"},
		{"a 4K screen lays out on its largest stage", TEXT("lay_tabs"), {3840, 2160},
			"tabs, detail column | panel 1210,583.2 1420x917.6 | tabs 1210,691.2 1420x64 | rail 0,0 0x0 | list 1210,779.2 860x721.6 | detail 2110,779.2 520x721.6 | prompts 1210,1520.8 1420x56", 0.0f, {}, {}, false, true, {1920, 1080}},
		{"a safe area", TEXT("lay_tabs"), {1920, 1080},
			"tabs, detail column | panel 250,139.2 1420x725.6 | tabs 250,228 1420x64 | rail 0,0 0x0 | list 250,316 860x548.8 | detail 1150,316 520x548.8 | prompts 250,884.8 1420x56", 96.0f},
		{"safe margins past a quarter are cut to it", TEXT("lay_tabs"), {1920, 1080},
			"compact, details on demand, no title | panel 0,0 0x0 | tabs 504,282 912x56 | rail 0,0 0x0 | list 504,346 888x386 | detail 0,0 0x0 | prompts 504,742 912x56", 5000.0f},
		{"the top-left quarter keeps its outer insets", TEXT("lay_tabs"), {1920, 1080},
			"tabs, detail column | panel 280,103.2 1420x857.6 | tabs 280,205.2 1420x64 | rail 0,0 0x0 | list 280,293.2 860x667.6 | detail 1180,293.2 520x667.6 | prompts 280,980.8 1420x56", 60.0f, {0.0, 0.0}, {0.5, 0.5}},
		{"the bottom-right quarter keeps its outer insets", TEXT("lay_tabs"), {1920, 1080},
			"tabs, detail column | panel 220,43.2 1420x857.6 | tabs 220,145.2 1420x64 | rail 0,0 0x0 | list 220,233.2 860x667.6 | detail 1120,233.2 520x667.6 | prompts 220,920.8 1420x56", 60.0f, {0.5, 0.5}, {0.5, 0.5}},
		{"a handheld rail has details on demand and facts on the rows", TEXT("lay_rail"), {1280, 800},
			"rail, details on demand, facts on the rows | panel 0,0 0x0 | tabs 0,0 0x0 | rail 24,124 300x580 | list 364,124 892x580 | detail 0,0 0x0 | prompts 24,724 1232x56", 0.0f, {}, {}, true, true},
		{"a handheld without details on demand", TEXT("lay_rail"), {1280, 800},
			"rail, detail column | panel 0,0 0x0 | tabs 0,0 0x0 | rail 24,124 232x580 | list 296,124 560x580 | detail 896,124 360x580 | prompts 24,724 1232x56", 0.0f, {}, {}, true, false},
		{"short compact tabs are 44 high", TEXT("lay_short"), {800, 700},
			"compact, detail band | panel 0,0 0x0 | tabs 20,50 760x44 | rail 0,0 0x0 | list 20,102 736x346 | detail 20,458 760x168 | prompts 20,634 760x56"},
		{"tall compact tabs are 64 high", TEXT("lay_tall"), {800, 700},
			"compact, detail band | panel 0,0 0x0 | tabs 20,50 760x64 | rail 0,0 0x0 | list 20,122 736x326 | detail 20,458 760x168 | prompts 20,634 760x56"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case writes both fields, including those without a share, so a quarter from the
		// case before doesn't carry over.
		Player->Origin = Case.ShareOrigin;
		Player->Size = Case.ShareSize;
		const TSharedRef<SZQMenu> Menu = MakeThemedMenu(Runtime, Case.Theme, Player);
		FZQMenuCore& Core = CoreOf(*Menu);
		Core.Screen.SafeMargin = FMargin(Case.SafeMargin);
		Core.Screen.Profile = Case.bHandheld ? ETavroScreenProfile::Handheld : ETavroScreenProfile::Desktop;
		Core.Screen.bDetailsOnDemand = Case.bDetailsOnDemand;
		Core.Screen.StageMax = Case.StageMax;
		// Reads the Screen fields and the player's share, so they all have to be set before this
		// call.
		Core.ComputeLayout(Case.Size);
		EXPECT_EQ(DescribeLayout(Core.Layout), Case.Expected);
	}
	// Clears the share the last case set, so the player doesn't leave this test with part of a
	// screen.
	Player->Origin = FVector2D(0.0, 0.0);
	Player->Size = FVector2D(0.0, 0.0);
}


// Expects the same rectangles as the tabs theme at 1920 x 1080 without margins, whatever pixels
// the frame is given.
TEST_F(FMenuLayoutTest, AFixedDesignLaysOutOn1920By1080WhateverTheScreen)
{
	FZQRuntime& Runtime = StartLayoutGame();
	const TSharedRef<SZQMenu> Menu = MakeThemedMenu(Runtime, TEXT("lay_tabs"), nullptr, true);
	FZQMenuCore& Core = CoreOf(*Menu);
	// Neither the safe area nor a handheld profile reach a fixed design.
	Core.Screen.SafeMargin = FMargin(100.0f);
	Core.Screen.Profile = ETavroScreenProfile::Handheld;
	// The second size differs in shape as well as scale, and its 800 width would be compact for a
	// menu that follows the screen. The fixed design keeps its title and detail column in both.
	for (const FVector2D Pixels : {FVector2D(1280.0, 720.0), FVector2D(800.0, 600.0)})
	{
		Frame(*Menu, Pixels);
		EXPECT_EQ(DescribeLayout(Core.Layout),
			"tabs, detail column | panel 250,43.2 1420x917.6 | tabs 250,151.2 1420x64 | rail 0,0 0x0 | list 250,239.2 860x721.6 | detail 1150,239.2 520x721.6 | prompts 250,980.8 1420x56");
		EXPECT_EQ(Core.Layout.ViewportSize, FVector2f(1920.0f, 1080.0f));
	}
}

// One menu takes all the sizes in turn. A size that can't be laid out gives no areas, while
// margins that make no sense still leave a usable layout.
TEST_F(FMenuLayoutTest, BadSizesGiveRectanglesOfNoNegativeOrUnknownSide)
{
	FZQRuntime& Runtime = StartLayoutGame();
	const TSharedRef<SZQMenu> Menu = MakeThemedMenu(Runtime, TEXT("lay_rail"));
	FZQMenuCore& Core = CoreOf(*Menu);
	// Adding a comparable amount to this value or doubling it overflows to infinity, so it shows
	// whether the layout limits a size before it calculates with it.
	const float Huge = TNumericLimits<float>::Max();
	struct FCase
	{
		const char* Name;
		FVector2f Size;
		float SafeMargin;
		// "empty": nothing is placed; otherwise the summary (a sliver is compact with no room at all).
		std::string Expected;
	};
	// A size of NaN places nothing, but an infinite width is still laid out. Negative and NaN
	// margins give the same summary as no margins. Margins of 1e9 are cut to a quarter of each
	// side, as in the test above, and leave a compact 960 x 540.
	const FCase Cases[] = {
		{"zero", {0.0f, 0.0f}, 0.0f, "empty"},
		{"one unit", {1.0f, 1.0f}, 0.0f, "empty"},
		{"negative", {-1920.0f, 1080.0f}, 0.0f, "empty"},
		{"a width that is not a number", {NAN, 1080.0f}, 0.0f, "empty"},
		{"a height that is not a number", {1920.0f, NAN}, 0.0f, "empty"},
		{"an infinite width", {INFINITY, 1080.0f}, 0.0f, "rail, detail column"},
		{"the largest float", {Huge, Huge}, 0.0f, "rail, detail column"},
		{"a very large screen", {1.0e30f, 1.0e30f}, 0.0f, "rail, detail column"},
		{"safe margins past the screen", {1920.0f, 1080.0f}, 1.0e9f, "compact, details on demand, no title"},
		{"negative safe margins", {1920.0f, 1080.0f}, -500.0f, "rail, detail column"},
		{"safe margins that are not a number", {1920.0f, 1080.0f}, NAN, "rail, detail column"},
		{"a sliver", {3.0f, 2000.0f}, 0.0f, "compact, detail band"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.Screen.SafeMargin = FMargin(Case.SafeMargin);
		// A largest stage of zero is not taken as a stage without room: the 1920 x 1080 cases here
		// still expect a rail with a detail column.
		Core.Screen.StageMax = FVector2D(0.0, 0.0);
		Core.ComputeLayout(Case.Size);
		const FZQMenuLayout& Layout = Core.Layout;
		bool bAnyArea = false;
		for (const FZQMenuRect* Part : {&Layout.Panel, &Layout.Header, &Layout.Title, &Layout.PageHeader, &Layout.Tabs, &Layout.Rail, &Layout.List, &Layout.Detail, &Layout.Band, &Layout.Prompts})
		{
			// The sign check below would let positive infinity through, so finiteness is asked for
			// separately, and of the positions too.
			EXPECT_TRUE(FMath::IsFinite(Part->X) && FMath::IsFinite(Part->Y) && FMath::IsFinite(Part->W) && FMath::IsFinite(Part->H)) << Rect(*Part);
			EXPECT_TRUE(Part->W >= 0.0f && Part->H >= 0.0f) << Rect(*Part);
			bAnyArea = bAnyArea || Part->HasArea();
		}
		// The condition groups as (bAnyArea || bCompact) before the choice. A compact layout is
		// thus described even if none of its parts has an area, and "empty" is left for a layout
		// that is neither.
		EXPECT_EQ(bAnyArea || Layout.bCompact ? MenuTest::U8(Layout.Describe()) : std::string("empty"), Case.Expected);
	}
}

// All cases share one menu, so each sets the profile, the open state and the growth anew. The
// growth moves the edge between list and detail: what the detail gains the list loses, and the gap
// of 20 between them stays.
TEST_F(FMenuLayoutTest, OpenDetailsOnDemandTakeADrawerAndABandGrowsIntoTheList)
{
	FZQRuntime& Runtime = StartLayoutGame();
	const TSharedRef<SZQMenu> Menu = MakeThemedMenu(Runtime, TEXT("lay_rail"));
	FZQMenuCore& Core = CoreOf(*Menu);
	struct FCase
	{
		const char* Name;
		FVector2f Size;
		bool bHandheld;
		bool bOpen;
		// The growth asked for, in layout units. The "growth" in Expected is another number: the
		// most the detail may grow, which stays 252 for the drawer whether 0, 100 or 1000 is asked
		// for.
		float Growth;
		std::string Expected;
	};
	// The handheld rail's list is 892 x 580 at (364, 124): a drawer of min(580 - 20 - 120, 348, 96)
	// = 96 over its bottom, 20 above it, leaving the list 464; it may grow 348 - 96 = 252.
	const FCase Cases[] = {
		{"closed details on demand", {1280, 800}, true, false, 0.0f, "list 364,124 892x580 | detail 0,0 0x0 | growth 0 | open no"},
		{"open details on demand", {1280, 800}, true, true, 0.0f, "list 364,124 892x464 | detail 364,608 892x96 | growth 252 | open yes"},
		{"a drawer grown by 100", {1280, 800}, true, true, 100.0f, "list 364,124 892x364 | detail 364,508 892x196 | growth 252 | open yes"},
		{"a drawer grows no further than it may", {1280, 800}, true, true, 1000.0f, "list 364,124 892x212 | detail 364,356 892x348 | growth 252 | open yes"},
		// The rail at 1024 x 768 has a band of 169 under a 316.8 list: it may grow 316.8 - 296 = 20.8.
		{"a band grown by 10", {1024, 768}, false, false, 10.0f, "list 296,143 692x306.8 | detail 296,469.8 692x179 | growth 20.8 | open no"},
		{"details always shown close", {1024, 768}, false, true, 0.0f, "list 296,143 692x316.8 | detail 296,479.8 692x169 | growth 20.8 | open no"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.Screen.Profile = Case.bHandheld ? ETavroScreenProfile::Handheld : ETavroScreenProfile::Desktop;
		// ComputeLayout can change this flag, so it is both input and result. On the desktop rail,
		// where the band is always shown, the last case sets it to true and expects "open no"
		// afterwards.
		Core.bDetailOpen = Case.bOpen;
		// An open drawer is laid out at its full height only when this is 1, so the cases start
		// with the opening already finished.
		Core.DetailOpenT = Case.bOpen ? 1.0f : 0.0f;
		// ComputeLayout takes the growth from here and cuts it to what is allowed. Asked for 1000,
		// the drawer gets 252: its height goes from 96 to 348 and the list's from 464 to 212.
		Core.DetailBand = zq::Spring{Case.Growth, 0.0f, Case.Growth};
		Core.ComputeLayout(Case.Size);
		const FZQMenuLayout& Layout = Core.Layout;
		char Growth[32];
		std::snprintf(Growth, sizeof(Growth), "%g", std::round(Layout.BandGrowth * 10.0) / 10.0);
		EXPECT_EQ("list " + Rect(Layout.List) + " | detail " + Rect(Layout.Detail) + " | growth " + Growth + " | open " + (Core.bDetailOpen ? "yes" : "no"), Case.Expected);
	}
}

// Covers both conditions for the wide arrangement, being a band and being at least 760 wide, and
// then where the cost pane ends up in the widget tree.
TEST_F(FMenuLayoutTest, TheDetailPartsMoveToTheSideOfABandAtLeast760Wide)
{
	FZQRuntime& Runtime = StartLayoutGame();
	struct FCase
	{
		const char* Name;
		const TCHAR* Theme;
		FVector2D Pixels;
		// The two numbers are the detail's left edge and its width, not a size: "1150 x 520"
		// starts at 1150 and is 520 wide.
		std::string Expected;
	};
	// The compact band has 20 on each side, so 800 pixels leave 760 and 799 leave 759, one unit
	// either side of the limit. The column case is narrow because it is no band.
	const FCase Cases[] = {
		{"a detail column", TEXT("lay_tabs"), {1920.0, 1080.0}, "1150 x 520 column, narrow"},
		{"a band 1240 wide", TEXT("lay_frame"), {1920.0, 1080.0}, "340 x 1240 band, wide"},
		{"a compact band 760 wide", TEXT("lay_short"), {800.0, 700.0}, "20 x 760 band, wide"},
		{"a compact band 759 wide", TEXT("lay_short"), {799.0, 700.0}, "20 x 759 band, narrow"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const TSharedRef<SZQMenu> Menu = MakeThemedMenu(Runtime, Case.Theme);
		FZQMenuCore& Core = CoreOf(*Menu);
		// A whole Frame is needed, not ComputeLayout alone, because the checks read bWide and the
		// parent of the cost pane as the menu itself has set them.
		Frame(*Menu, Case.Pixels);
		const FZQMenuRect& Detail = Core.Layout.Detail;
		EXPECT_EQ(LayoutNum(Detail.X) + " x " + LayoutNum(Detail.W) + (Core.Layout.bDetailBand ? " band" : " column") + (Core.bWide ? ", wide" : ", narrow"), Case.Expected);
		// Checks both directions: in a wide band the pane's parent has to be WideSlot1, and in a
		// narrow layout it must not be. A pane left behind in the side slot would fail even if
		// bWide were right.
		EXPECT_EQ(Core.CostPane->GetParentWidget().Get() == static_cast<SWidget*>(Core.WideSlot1.Get()), Core.bWide) << "the cost pane sits in the side column of a wide band";
	}
}
