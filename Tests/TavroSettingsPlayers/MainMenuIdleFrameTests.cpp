// The main menu as the menu flow opens it by itself in a world: once it has settled, an idle frame
// (the flow's tick, the screen's upkeep and the window's paint) allocates nothing but the blocks the
// engine's gradient and line elements take for their stops and points, whatever its menu and its look
// hold (a sweeping, cut or gradient focus too), and the items and title still follow the facts, values
// and recipes that change them.
#include "AllocationCounter.h"
#include "MenuScreensTest.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateStandIn.h"
#include "TavroMenuSubsystem.h"
#include "Screens/ZQMenuScreenFactory.h"
#include "UI/SZQMenuScreen.h"
#include "ZQValue.h"

#include <string>

namespace
{
	// A titled menu whose items hang on facts and values: one hidden, one disabled with a reason.
	const char* const FactsRecipe = R"(zqset 1
theme plain "Plain" {
  palette { bg #101820; surface #1C2836; ink #F0F0F0; text #C0C8D0; muted #607080; accent #40C0FF; danger #FF5040 }
  style mainmenu { align left; valign center; bg none; pad 40; width 560 }
  style mainmenu.title { size 64; color ink }
  style mainmenu.item { height 56; pad 0 20; size 26; color text; focus { bg #40C0FF; color #101820 } }
}
page hud "HUD" {
  toggle hints "Hints"
}
menu main {
  title "Hinted" when hud.hints
  title "Facts Test"
  item play "Play" {
    action play
  }
  item online "Online" {
    action event "online"
    enabled when game.online else "Sign in first."
  }
  item host "Host" {
    action event "host"
    visible when net.host
  }
  item quit {
    action quit
  }
}
)";

	// A look that paints much every frame: a backdrop of glow, vignette and scan lines under a
	// gradient dim, upper-cased items.
	const char* const RichLookRecipe = R"(zqset 1
theme plain "Plain" {
  palette { bg #101820; surface #1C2836; ink #F0F0F0; text #C0C8D0; muted #607080; accent #40C0FF; danger #FF5040 }
  backdrop {
    fallback alpha(bg, 0.96)
    dim alpha(bg, 0.62)
    vignette 0.6
    scanlines 14 #00000030
  }
  style mainmenu { align left; valign bottom; pad 72 }
  style mainmenu.title { size 96; case upper }
  style mainmenu.item { case upper; tracking 0.14; size 22; focus { bg accent; color bg } }
}
menu main {
  title "Rich Look"
  item play "Play" {
    action play
  }
  item quit "Quit" {
    action quit
  }
}
)";

	// The same under a gradient dim: an axis gradient is the engine's gradient element, which takes
	// its stops by value, one block a paint.
	std::string GradientDimRecipe()
	{
		std::string Recipe = RichLookRecipe;
		const std::string Plain = "style mainmenu { align left; valign bottom; pad 72 }";
		Recipe.replace(Recipe.find(Plain), Plain.size(), "style mainmenu { align left; valign bottom; dim gradient(right, alpha(bg, 0.92), alpha(bg, 0.35)); pad 72 }");
		return Recipe;
	}

	// Looks that move or cut their focus every frame: a light sweeping across bracketed items, cut
	// item corners, a gradient focus box and a gradient border.
	std::string MovingFocusRecipe(const char* Styles)
	{
		return std::string(R"(zqset 1
theme plain "Plain" {
  palette { bg #101820; surface #1C2836; ink #F0F0F0; text #C0C8D0; muted #607080; accent #40C0FF; danger #FF5040 }
  motion { sweep 600ms linear }
)") + Styles + R"(
}
menu main {
  title "Moving Focus"
  item play "Play" {
    action play
  }
  item quit "Quit" {
    action quit
  }
}
)";
	}

	// A menu without a title of its own: it shows the game's title.
	const char* const UntitledRecipe = R"(zqset 1
theme plain "Plain" {
  palette { bg #101820; surface #1C2836; ink #F0F0F0; text #C0C8D0; muted #607080; accent #40C0FF; danger #FF5040 }
}
menu main {
  item play "Play" {
    action play
  }
  item quit "Quit" {
    action quit
  }
}
)";
}

class FMainMenuIdleFrameTest : public FMenuScreensTest
{
protected:
	void TearDown() override
	{
		UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
		Project->bMainMenu = false;
		Project->bMainMenuInEditor = true;
		FMenuScreensTest::TearDown();
	}

	// A game whose world opens the main menu by itself, run until its opening has settled.
	SZQMenuScreen& StartOnMainMenu(const char* Recipe)
	{
		UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
		Project->bMainMenu = true;
		Project->bMainMenuInEditor = true;
		StartGame();
		Project->Theme = TEXT("plain");
		FZQRuntime& Runtime = RequireEngineRuntime();
		EXPECT_TRUE(UseRecipe(Runtime, Recipe));
		Runtime.GetRecipes().ResetStyleSet();
		TickFrames(120);
		const TSharedPtr<FZQScreenEntry> Entry = FindEntry(ETavroScreen::MainMenu);
		if (!Entry)
		{
			ADD_FAILURE() << "the world did not open the main menu";
			std::abort();
		}
		return *static_cast<FZQMenuScreen*>(Entry->Screen.Get())->GetMenuWidget();
	}

	// The heap allocations of that many frames.
	int64 CountFrames(int32 Frames)
	{
		int64 Allocations = 0;
		for (int32 Measured = 0; Measured < Frames; ++Measured)
		{
			const FAllocationCounter Counter;
			Tick();
			Allocations += Counter.GetCount();
		}
		return Allocations;
	}

	// Some frames' heap blocks, their gradient and line elements (whose stops and points the engine
	// takes by value, a block each) and how many drew a gradient clear at both ends.
	struct FElementTally
	{
		int64 Blocks = 0;
		int64 ByValueElements = 0;
		int32 ClearEndedFrames = 0;
	};

	FElementTally CountFramesAndElements(int32 Frames)
	{
		using EType = FSlateDrawElement::EElementType;
		FElementTally Tally;
		const TSharedPtr<SWindow> Window = GetViewportClient()->GetWindow();
		for (int32 Measured = 0; Measured < Frames; ++Measured)
		{
			{
				const FAllocationCounter Counter;
				Tick();
				Tally.Blocks += Counter.GetCount();
			}
			const FSlateWindowElementList& Elements = *StandIn::GetLastDrawElements(*Window);
			bool bClearEnded = false;
			for (int32 Index = 0; Index < Elements.Num(); ++Index)
			{
				const FSlateDrawElement& Element = Elements.GetElement(Index);
				const TArray<FSlateGradientStop>& Stops = Element.GradientStops;
				Tally.ByValueElements += Element.GetElementType() == EType::ET_Gradient || Element.GetElementType() == EType::ET_Line ? 1 : 0;
				bClearEnded |= Element.GetElementType() == EType::ET_Gradient && Stops.Num() == 3 && Stops[0].Color.A == 0.0f && Stops[2].Color.A == 0.0f;
			}
			Tally.ClearEndedFrames += bClearEnded ? 1 : 0;
		}
		return Tally;
	}

	static std::string DescribeMenu(const SZQMenuScreen& Widget)
	{
		FString Shown = Widget.GetTitle().ToString();
		for (const FTavroMenuItemView& Item : Widget.GetItems())
		{
			Shown += FString::Printf(TEXT(" | %s%s"), *Item.Label.ToString(), Item.bEnabled ? TEXT("") : *(TEXT(" (") + Item.DisabledReason.ToString() + TEXT(")")));
		}
		return PlayersTest::U8(Shown);
	}
};

TEST_F(FMainMenuIdleFrameTest, AnIdleFrameOnTheMainMenuTheWorldOpenedAllocatesNothing)
{
	struct FCase
	{
		const char* Name;
		std::string Recipe;
		int64 Allocations;
	};
	const FCase Cases[] = {
		{"plain items under the menu's title", MenuScreensTest::Recipe, 0},
		{"items on facts, a disabled reason, a fallback label", FactsRecipe, 0},
		{"the game's title for a menu without one", UntitledRecipe, 0},
		{"a backdrop and upper-cased texts", RichLookRecipe, 0},
		{"a gradient dim: only the engine's gradient stops", GradientDimRecipe(), 10},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StartOnMainMenu(Case.Recipe.c_str());
		EXPECT_EQ(CountFrames(10), Case.Allocations);
		StopGame();
	}
}

TEST_F(FMainMenuIdleFrameTest, AnIdleFrameOfAMovingOrCutFocusAllocatesOnlyTheEnginesElementBlocks)
{
	struct FCase
	{
		const char* Name;
		const char* Styles;
		// How many of the 60 frames measured draw a gradient clear at both ends: the sweep's band
		// in part of every 0.6 s period, a focus box of that gradient in all of them.
		int32 MinClearEnded;
		int32 MaxClearEnded;
	};
	const FCase Cases[] = {
		{"a light sweeping across bracketed items",
			"style focus { kind brackets; width 2; length 16; sweep gradient(right, alpha(ink, 0), alpha(ink, 0.3), alpha(ink, 0)); sweep_width 160 }", 1, 59},
		{"cut item corners, a solid focus box", "style mainmenu.item { chamfer 10 tr bl; focus { bg accent; color bg } }\n  style focus { kind bar }", 0, 0},
		{"a gradient focus box in a gradient border",
			"style mainmenu.item { size 26; focus { bg gradient(right, alpha(accent, 0), alpha(accent, 0.4), alpha(accent, 0)); border 2 gradient(down, accent, danger) } }",
			60, 60},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StartOnMainMenu(MovingFocusRecipe(Case.Styles).c_str());
		const FElementTally Tally = CountFramesAndElements(60);
		EXPECT_EQ(Tally.Blocks, Tally.ByValueElements);
		EXPECT_GE(Tally.ClearEndedFrames, Case.MinClearEnded);
		EXPECT_LE(Tally.ClearEndedFrames, Case.MaxClearEnded);
		StopGame();
	}
}

TEST_F(FMainMenuIdleFrameTest, TheIdleMainMenuStillFollowsTheFactsValuesAndRecipesThatChangeIt)
{
	SZQMenuScreen& Widget = StartOnMainMenu(FactsRecipe);
	UTavroMenuSubsystem& Menus = *UTavroMenuSubsystem::Get(GetGameInstance());
	FZQRuntime& Runtime = RequireEngineRuntime();
	EXPECT_EQ(DescribeMenu(Widget), "Facts Test | Play | Online (Sign in first.) | Quit");

	struct FCase
	{
		const char* Name;
		TFunction<void()> Change;
		const char* Shown;
	};
	const FCase Cases[] = {
		{"a game fact enables an item", [&Menus] { Menus.SetMenuFact(TEXT("online"), true); }, "Facts Test | Play | Online | Quit"},
		{"a net mode shows an item", [this] { StandIn::SetNetMode(GetGameWorld(), NM_ListenServer); }, "Facts Test | Play | Online | Host | Quit"},
		{"a value picks another title", [&Runtime] { Runtime.SetSettingValue(TEXT("hud.hints"), zq::Value::FromBool(true), true, nullptr); }, "Hinted | Play | Online | Host | Quit"},
		{"a fact taken back disables it again", [&Menus] { Menus.SetMenuFact(TEXT("online"), false); }, "Hinted | Play | Online (Sign in first.) | Host | Quit"},
		{"a new recipe", [this, &Runtime] { EXPECT_TRUE(UseRecipe(Runtime, UntitledRecipe)); }, "TavroSettingsDemo | Play | Quit"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Case.Change();
		Tick();
		EXPECT_EQ(DescribeMenu(Widget), Case.Shown);
		TickFrames(30);
		EXPECT_EQ(CountFrames(5), 0);
	}
}
