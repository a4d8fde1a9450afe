// The menu model as the menu screens read it: the recipe's items in order with their states for a
// player, the title, the title image of the main menu and the icons of the items.
#include "Engine/Texture2D.h"
#include "Flow/ZQMenus.h"
#include "ScreensTest.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQValue.h"

class FMenuModelTest : public FScreensTest
{
protected:
	std::string Describe(FZQRuntime* Runtime, ETavroScreen Kind)
	{
		TArray<FString> Parts;
		for (const FTavroMenuItemView& Item : ZQMenus::BuildMenuItems(Runtime, Kind, Runtime ? GetLocalPlayer(0) : nullptr))
		{
			FString Part = Item.Id.ToString() + TEXT(" \"") + Item.Label.ToString() + TEXT("\"");
			Part += Item.bEnabled ? TEXT("") : TEXT(" off(") + Item.DisabledReason.ToString() + TEXT(")");
			Part += Item.bDestructive ? TEXT(" destructive") : TEXT("");
			Part += Item.bArrows ? TEXT(" arrows") : TEXT("");
			Parts.Add(Part);
		}
		return ScreensTest::U8(FString::Join(Parts, TEXT(", ")));
	}
};

TEST_F(FMenuModelTest, TheItemsOfEachKindFollowTheRecipesOrderVisibilityAndEnabledConditions)
{
	FZQRuntime& Runtime = StartScreensGame();
	EXPECT_EQ(Describe(&Runtime, ETavroScreen::MainMenu),
		"main.play \"Play\", main.difficulty \"Difficulty\" arrows, main.online \"Online\" off(Sign in to play online.), main.quit \"Quit\" destructive");
	EXPECT_EQ(Describe(&Runtime, ETavroScreen::PauseMenu), "pause.resume \"Resume\", pause.settings \"Settings\", pause.main_menu \"Main Menu\" destructive");
	EXPECT_EQ(Describe(&Runtime, ETavroScreen::Dialog), "");
	EXPECT_EQ(Describe(&Runtime, ETavroScreen::Settings), "");
	EXPECT_EQ(Describe(nullptr, ETavroScreen::MainMenu), "");

	Runtime.SetFactValue(TEXT("game.online"), zq::Value::FromBool(true));
	Runtime.SetFactValue(TEXT("game.extra"), zq::Value::FromBool(true));
	EXPECT_EQ(Describe(&Runtime, ETavroScreen::MainMenu),
		"main.play \"Play\", main.difficulty \"Difficulty\" arrows, main.online \"Online\", main.extra \"Extra\", main.quit \"Quit\" destructive");
}

TEST_F(FMenuModelTest, TheTitleIsTheRecipesElseTheGamesNameOnlyWhenAskedFor)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, R"(zqset 1
menu main {
  item play "Play" {
    action play
  }
}
menu pause {
  title "Paused"
  item resume "Resume" {
    action resume
  }
}
)");
	EXPECT_EQ(ScreensTest::U8(ZQMenus::BuildMenuTitle(&Runtime, ETavroScreen::PauseMenu, nullptr, true).ToString()), "Paused");
	EXPECT_EQ(ScreensTest::U8(ZQMenus::BuildMenuTitle(&Runtime, ETavroScreen::MainMenu, nullptr, true).ToString()), ScreensTest::U8(FApp::GetProjectName()));
	EXPECT_TRUE(ZQMenus::BuildMenuTitle(&Runtime, ETavroScreen::MainMenu, nullptr, false).IsEmpty());
	EXPECT_TRUE(ZQMenus::BuildMenuTitle(nullptr, ETavroScreen::PauseMenu, nullptr, false).IsEmpty());
}

TEST_F(FMenuModelTest, TheTitleImageBelongsToTheMainMenuOnly)
{
	StartScreensGame();
	UTavroSettingsProjectSettings* Settings = GetMutableDefault<UTavroSettingsProjectSettings>();
	UTexture2D* Logo = NewObject<UTexture2D>();
	Settings->TitleImage = Logo;
	EXPECT_EQ(ZQMenus::GetTitleImage(ETavroScreen::MainMenu).Get(), Logo);
	EXPECT_TRUE(ZQMenus::GetTitleImage(ETavroScreen::PauseMenu).IsNull());
	EXPECT_TRUE(ZQMenus::GetTitleImage(ETavroScreen::Dialog).IsNull());
	Settings->TitleImage.Reset();
}

TEST_F(FMenuModelTest, AnItemsIconFollowsItsAction)
{
	struct FCase
	{
		ETavroMenuAction Action;
		const TCHAR* Id;
		const char* Icon;
	};
	const FCase Cases[] = {
		{ETavroMenuAction::Play, TEXT("main.play"), "play"},
		{ETavroMenuAction::Resume, TEXT("pause.resume"), "play"},
		{ETavroMenuAction::Restart, TEXT("pause.restart"), "restart"},
		{ETavroMenuAction::MainMenu, TEXT("pause.main_menu"), "quit"},
		{ETavroMenuAction::Quit, TEXT("main.quit"), "quit"},
		{ETavroMenuAction::Event, TEXT("main.continue"), "continue"},
		{ETavroMenuAction::Event, TEXT("main.credits"), "None"},
		{ETavroMenuAction::Settings, TEXT("main.settings"), "None"},
		{ETavroMenuAction::OpenLevel, TEXT("main.arena"), "None"},
	};
	for (const FCase& Case : Cases)
	{
		FTavroMenuItemView Item;
		Item.Id = FName(Case.Id);
		Item.Action = Case.Action;
		EXPECT_EQ(ScreensTest::U8(ZQMenus::GetItemIdNames(Item).ToString()), Case.Icon) << ScreensTest::U8(Case.Id);
	}
}
