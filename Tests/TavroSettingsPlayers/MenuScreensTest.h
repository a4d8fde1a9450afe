// What the tests of the plugin's own menu screens share: a recipe with looks of different open
// motions, three pages and both menus, a game that loads the module and uses it, and lookups of the
// first player's entries.
#pragma once

#include "Modules/ModuleManager.h"
#include "PlayersTest.h"
#include "Recipes/ZQRecipesInForce.h"
#include "Screens/ZQSettingsScreen.h"

namespace MenuScreensTest
{
	// Three looks with different open motions, two pages besides the first, a main and a pause menu.
	inline const char* const Recipe = R"(zqset 1
theme plain "Plain" {
  palette { bg #101820; surface #1C2836; ink #F0F0F0; text #C0C8D0; muted #607080; accent #40C0FF; danger #FF5040 }
  backdrop { dim #101820 }
  style mainmenu { align left; valign center; bg none; pad 40; width 560 }
  style mainmenu.title { size 64; color ink }
  style mainmenu.item { height 56; pad 0 20; size 26; color text; focus { bg #40C0FF; color #101820 } }
  style pause { align center; valign center; bg surface; pad 40; width 520 }
  style pause.title { size 44; color ink; align center }
  style pause.item { height 52; pad 0 20; size 22; color text; focus { bg #40C0FF; color #101820 } }
}
theme bouncy "Bouncy" extends plain {
  motion { open 300ms out_back }
}
theme springy "Springy" extends plain {
  motion { open 300ms spring 4 1 }
}
theme slow "Slow" extends plain {
  motion { open 300ms in_quad }
}
page video "Video" {
  toggle vsync "Vertical Sync"
}
page audio "Audio" {
  slider volume "Volume" {
    range 0 .. 1
    default 0.5
  }
}
page hud "HUD" {
  toggle hints "Hints"
}
menu main {
  title "Screens Test"
  item play "Play" {
    action play
  }
  item settings "Settings" {
    action settings
  }
  item quit "Quit" {
    action quit
  }
}
menu pause {
  title "Paused"
  item resume "Resume" {
    action resume
  }
  item leave_game {
    action quit
  }
}
)";
}

class FMenuScreensTest : public FPlayersTest
{
protected:
	void SetUp() override
	{
		FPlayersTest::SetUp();
		// The module installs the plugin's settings screen as the engine loads it.
		FModuleManager::Get().LoadModule(TEXT("TavroSettings"));
	}

	void TearDown() override
	{
		GetMutableDefault<UTavroSettingsProjectSettings>()->Theme = SavedTheme;
		FPlayersTest::TearDown();
	}

	FZQRuntime& StartMenusGame(const StandIn::FGameStartOptions& Options = StandIn::FGameStartOptions())
	{
		StartGame(Options);
		GetMutableDefault<UTavroSettingsProjectSettings>()->Theme = TEXT("plain");
		FZQRuntime& Runtime = RequireEngineRuntime();
		EXPECT_TRUE(UseRecipe(Runtime, MenuScreensTest::Recipe));
		Runtime.GetRecipes().ResetStyleSet();
		return Runtime;
	}

	// The newest entry of that kind on the first player's stack; null when there is none.
	TSharedPtr<FZQScreenEntry> FindEntry(ETavroScreen Kind) const
	{
		const TArray<TSharedRef<FZQScreenEntry>>& Entries = Screens().GetEntries();
		for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
		{
			if (Entries[Index]->Kind == Kind)
			{
				return Entries[Index];
			}
		}
		return nullptr;
	}

	FZQSettingsScreen* FindSettingsScreen() const
	{
		const TSharedPtr<FZQScreenEntry> Entry = FindEntry(ETavroScreen::Settings);
		return Entry ? static_cast<FZQSettingsScreen*>(Entry->Screen.Get()) : nullptr;
	}

	std::string DescribeKinds() const
	{
		TArray<FString> Kinds;
		for (const TSharedRef<FZQScreenEntry>& Entry : Screens().GetEntries())
		{
			Kinds.Add(PlayersTest::KindName(Entry->Kind));
		}
		return PlayersTest::U8(FString::Join(Kinds, TEXT(" ")));
	}

	FString SavedTheme = GetDefault<UTavroSettingsProjectSettings>()->Theme;
};
