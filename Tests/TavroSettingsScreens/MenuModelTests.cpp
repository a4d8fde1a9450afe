// The menu model as the menu screens read it: the recipe's items in order with their states for a
// player, the title, the title image of the main menu and the icons of the items.
#include "Engine/Texture2D.h"
#include "Flow/ZQMenus.h"
#include "GameFramework/PlayerController.h"
#include "GeneralProjectSettings.h"
#include "TavroMenuSubsystem.h"
#include "ZQModel.h"
#include "ScreensTest.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQValue.h"

// Runs the menu functions of ZQMenus and the menu subsystem against small recipes and compares the
// answers as compact text. A test starts a game through the fixture, sets facts, recipes or
// project settings, and asks for items, titles or icons, so the expected text shows how each input
// changes the answer. Conditions are read from the runtime's facts, while the title and its image
// also depend on the project settings. Those settings are class default objects shared by the
// whole test process, so the tests that write them set them back before they end.
class FMenuModelTest : public FScreensTest
{
protected:
	// Joins one part per item in the order BuildMenuItems returns them, so a single comparison
	// checks order, visibility and state together. A disabled item reads like main.online "Online"
	// off(Sign in to play online.), and a kind without items gives an empty string. A null runtime
	// is passed on together with a null player.
	std::string Describe(FZQRuntime* Runtime, ETavroScreen Kind)
	{
		TArray<FString> Parts;
		for (const FTavroMenuItemView& Item : ZQMenus::BuildMenuItems(Runtime, Kind, Runtime ? GetLocalPlayer(0) : nullptr))
		{
			FString Part = Item.Id.ToString() + TEXT(" \"") + Item.Label.ToString() + TEXT("\"");
			// The concatenation binds tighter than the conditional, so the closing bracket belongs
			// to the disabled branch and an enabled item adds nothing.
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
	// Dialog and Settings are no recipe menus, and a null runtime has no recipe to read; all three
	// must give an empty list rather than fail.
	EXPECT_EQ(Describe(&Runtime, ETavroScreen::Dialog), "");
	EXPECT_EQ(Describe(&Runtime, ETavroScreen::Settings), "");
	EXPECT_EQ(Describe(nullptr, ETavroScreen::MainMenu), "");

	// The two facts act differently. Without game.online the item is listed but off with its
	// reason, while without game.extra the item is left out altogether. The same runtime is asked
	// again, so the items must come from the current facts and not from the first answer.
	Runtime.SetFactValue(TEXT("game.online"), zq::Value::FromBool(true));
	Runtime.SetFactValue(TEXT("game.extra"), zq::Value::FromBool(true));
	EXPECT_EQ(Describe(&Runtime, ETavroScreen::MainMenu),
		"main.play \"Play\", main.difficulty \"Difficulty\" arrows, main.online \"Online\", main.extra \"Extra\", main.quit \"Quit\" destructive");
}

TEST_F(FMenuModelTest, TheTitleIsTheRecipesElseTheGamesNameForTheMainMenuOnly)
{
	// Only the pause menu has a title line here, which separates a title taken from the recipe
	// from the main menu's fallback.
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
	// No title image is set in this test, so the last argument makes no difference and both values
	// give the project's name.
	EXPECT_EQ(ScreensTest::U8(ZQMenus::BuildMenuTitle(&Runtime, ETavroScreen::MainMenu, nullptr, false).ToString()), ScreensTest::U8(FApp::GetProjectName()));
	// The fallback to the game's name is not for the pause menu: without a runtime there is no
	// title line, and the title stays empty.
	EXPECT_TRUE(ZQMenus::BuildMenuTitle(nullptr, ETavroScreen::PauseMenu, nullptr, false).IsEmpty());
}

TEST_F(FMenuModelTest, TheTitleImageBelongsToTheMainMenuOnly)
{
	StartScreensGame();
	UTavroSettingsProjectSettings* Settings = GetMutableDefault<UTavroSettingsProjectSettings>();
	UTexture2D* Logo = NewObject<UTexture2D>();
	Settings->TitleImage = Logo;
	// Get on a soft pointer finds an object already in memory and loads nothing, which is enough
	// for the texture made above.
	EXPECT_EQ(ZQMenus::GetTitleImage(ETavroScreen::MainMenu).Get(), Logo);
	EXPECT_TRUE(ZQMenus::GetTitleImage(ETavroScreen::PauseMenu).IsNull());
	EXPECT_TRUE(ZQMenus::GetTitleImage(ETavroScreen::Dialog).IsNull());
	// The default object outlives this test, and an image left in it could replace the main menu's
	// title text in later tests. The checks above are EXPECTs, so a failed one still reaches this
	// reset.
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
	// Several actions share an icon: Resume uses that of Play, and MainMenu that of Quit. For
	// Event the id decides, so main.continue has an icon and main.credits has none. "None" is the
	// text of an empty FName.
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
		// Only the id and the action are filled in, so the icon has to follow from these two
		// alone.
		FTavroMenuItemView Item;
		Item.Id = FName(Case.Id);
		Item.Action = Case.Action;
		EXPECT_EQ(ScreensTest::U8(ZQMenus::GetItemIdNames(Item).ToString()), Case.Icon) << ScreensTest::U8(Case.Id);
	}
}

TEST_F(FMenuModelTest, AnItemsViewFallsBackToALabelFromItsIdAndHasArrowsOnlyWithBothEvents)
{
	FZQRuntime& Runtime = StartScreensGame();
	struct FCase
	{
		const char* Id;
		const char* Label;
		uint8 Action;
		const char* Left;
		const char* Right;
		bool bEnabled;
		const char* View;
	};
	// An empty label is made from the part of the id after the dot, with underscores as spaces and
	// a capital first letter: pause.leave_game gives "Leave game". An id without a dot is used
	// whole, and a leading digit stays as it is. Action 12 lies beyond the last known number, 7,
	// and must become Event. Arrows need both a left and a right event; one alone gives none.
	const FCase Cases[] = {
		{"main.play", "", 0, "", "", true, "main.play \"Play\" Play"},
		{"pause.leave_game", "", 6, "", "", true, "pause.leave_game \"Leave game\" Quit"},
		{"pause.main_menu", "", 5, "", "", true, "pause.main_menu \"Main menu\" MainMenu"},
		{"credits", "", 7, "", "", true, "credits \"Credits\" Event"},
		{"main.9lives", "", 7, "", "", true, "main.9lives \"9lives\" Event"},
		{"main.odd", "Odd", 12, "", "", true, "main.odd \"Odd\" Event"},
		{"main.difficulty", "Difficulty", 7, "easier", "harder", true, "main.difficulty \"Difficulty\" Event arrows"},
		{"main.left", "Left", 7, "easier", "", true, "main.left \"Left\" Event"},
		{"main.right", "Right", 7, "", "harder", true, "main.right \"Right\" Event"},
		{"main.online", "Online", 7, "", "", false, "main.online \"Online\" Event off(Sign in.)"},
	};
	// Indexed by the view's action, so the order must match the values of ETavroMenuAction: 6 has
	// to land on Quit and 7 on Event. A new action needs its name here, or the lookup below reads
	// the wrong entry or past the end.
	const TCHAR* const ActionNames[] = {TEXT("Play"), TEXT("Resume"), TEXT("Settings"), TEXT("OpenLevel"), TEXT("Restart"), TEXT("MainMenu"), TEXT("Quit"), TEXT("Event")};
	for (const FCase& Case : Cases)
	{
		zq::MenuItem Item;
		Item.id = Case.Id;
		// An empty label leaves the source untouched, so the fallback is tested on an item that
		// has no label text at all.
		if (*Case.Label)
		{
			Item.label.source = zq::ModelText(Case.Label);
		}
		Item.action = Case.Action;
		Item.arrowLeft = Case.Left;
		Item.arrowRight = Case.Right;
		// The reason is passed in every case, but the text below prints it only for a disabled
		// view.
		zq::Text Reason;
		Reason.source = zq::ModelText("Sign in.");
		const FTavroMenuItemView View = ZQMenus::MakeItemView(Runtime, Item, Case.bEnabled, Reason);
		FString Text = View.Id.ToString() + TEXT(" \"") + View.Label.ToString() + TEXT("\" ") + ActionNames[int32(View.Action)];
		Text += View.bEnabled ? TEXT("") : TEXT(" off(") + View.DisabledReason.ToString() + TEXT(")");
		Text += View.bArrows ? TEXT(" arrows") : TEXT("");
		EXPECT_EQ(ScreensTest::U8(Text), Case.View);
	}
}

TEST_F(FMenuModelTest, TheMainMenusTitleIsTheFirstMatchingLineElseTheGamesDisplayedTitleAndTheImageStandsInForIt)
{
	UGeneralProjectSettings* General = GetMutableDefault<UGeneralProjectSettings>();
	UTavroSettingsProjectSettings* Settings = GetMutableDefault<UTavroSettingsProjectSettings>();
	const FString SavedName = General->ProjectName;
	const FText SavedTitle = General->ProjectDisplayedTitle;
	// A fixed name makes the expected fallback titles independent of the project the tests run in.
	General->ProjectName = TEXT("Skyreach");
	// The order of the title lines matters: the one without a condition matches at any time, so it
	// has to come after the conditional one to leave that a chance.
	const char* const TitledRecipe = R"(zqset 1
menu main {
  title "Welcome back" when game.returning
  title "Skyreach Deluxe"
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
)";
	// Without title lines the main menu has to fall back to the project settings, and the pause
	// menu to nothing.
	const char* const UntitledRecipe = R"(zqset 1
menu main {
  item play "Play" {
    action play
  }
}
menu pause {
  item resume "Resume" {
    action resume
  }
}
)";
	struct FCase
	{
		const char* Name;
		const char* Recipe;
		bool bReturning;
		const TCHAR* DisplayedTitle;
		bool bImage;
		bool bImageNotShown;
		ETavroScreen Kind;
		const char* Title;
	};
	// The title is left empty for an image only when one is set, the screen can show it and the
	// kind is the main menu. In a displayed title {GameName} is filled in and the other
	// placeholders become empty, so "{GameName} ({BuildConfiguration})" gives "Skyreach ()". The
	// result is trimmed, and three spaces trim to nothing, which falls back to the project's name.
	const FCase Cases[] = {
		{"the first line whose condition holds", TitledRecipe, true, TEXT(""), false, true, ETavroScreen::MainMenu, "Welcome back"},
		{"the line without a condition", TitledRecipe, false, TEXT(""), false, true, ETavroScreen::MainMenu, "Skyreach Deluxe"},
		{"the image stands in for it", TitledRecipe, false, TEXT(""), true, false, ETavroScreen::MainMenu, ""},
		{"an image the screen cannot show", TitledRecipe, false, TEXT(""), true, true, ETavroScreen::MainMenu, "Skyreach Deluxe"},
		{"the pause menu keeps its title under an image", TitledRecipe, false, TEXT(""), true, false, ETavroScreen::PauseMenu, "Paused"},
		{"no line: the displayed title", UntitledRecipe, false, TEXT("Skyreach: Director's Cut"), false, true, ETavroScreen::MainMenu, "Skyreach: Director's Cut"},
		{"{GameName} is the project's name", UntitledRecipe, false, TEXT("{GameName} ({BuildConfiguration})"), false, true, ETavroScreen::MainMenu, "Skyreach ()"},
		{"trimmed", UntitledRecipe, false, TEXT("  {GameName}{RHIName}  "), false, true, ETavroScreen::MainMenu, "Skyreach"},
		{"a blank title is the project's name", UntitledRecipe, false, TEXT("   "), false, true, ETavroScreen::MainMenu, "Skyreach"},
		{"no displayed title", UntitledRecipe, false, TEXT(""), false, true, ETavroScreen::MainMenu, "Skyreach"},
		{"no pause title line: none", UntitledRecipe, false, TEXT("Skyreach"), false, true, ETavroScreen::PauseMenu, ""},
		{"other kinds have none", TitledRecipe, false, TEXT("Skyreach"), false, true, ETavroScreen::Settings, ""},
	};
	FZQRuntime& Runtime = StartScreensGame();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(UseScreensRecipe(Runtime, Case.Recipe));
		// Set in both directions for each case, as the runtime is shared and the first case's true
		// would otherwise be able to reach the second.
		Runtime.SetFactValue(TEXT("game.returning"), zq::Value::FromBool(Case.bReturning));
		General->ProjectDisplayedTitle = FText::FromString(Case.DisplayedTitle);
		// The soft pointer holds only a path, so an image counts as set without a texture being
		// loaded.
		Settings->TitleImage = Case.bImage ? TSoftObjectPtr<UTexture2D>(FSoftObjectPath(TEXT("/Game/UI/Logo.Logo"))) : TSoftObjectPtr<UTexture2D>();
		EXPECT_EQ(ScreensTest::U8(ZQMenus::BuildMenuTitle(&Runtime, Case.Kind, GetLocalPlayer(0), Case.bImageNotShown).ToString()), Case.Title);
	}
	Settings->TitleImage.Reset();
	General->ProjectName = SavedName;
	General->ProjectDisplayedTitle = SavedTitle;
}

TEST_F(FMenuModelTest, ItemsAreFoundByTheirExactIdFirstThenIgnoringTheCaseOfLatinLetters)
{
	FZQRuntime& Runtime = StartScreensGame();
	struct FCase
	{
		const TCHAR* Name;
		const char* Found;
	};
	const FCase Cases[] = {
		{TEXT("pause.main_menu"), "pause.main_menu"},
		{TEXT("Pause.Main_Menu"), "pause.main_menu"},
		{TEXT("MAIN.PLAY"), "main.play"},
		{TEXT("main.play "), "none"},
		{TEXT("play"), "none"},
		{TEXT("None"), "none"},
	};
	for (const FCase& Case : Cases)
	{
		// FNames that differ only in case are equal, and the text of one may come back in the
		// spelling first registered, so an id from a name cannot be expected to have the recipe's
		// case. Nothing else is forgiven: a trailing space or a missing menu prefix finds no item.
		const zq::MenuItem* Item = ZQMenus::FindMenuItem(Runtime, FName(Case.Name));
		EXPECT_EQ(Item ? Item->id : std::string("none"), Case.Found) << ScreensTest::U8(Case.Name);
	}
	// The lookups that take plain text compare exactly, unlike the one by FName above.
	EXPECT_EQ(ZQMenus::FindMenuItemExact(Runtime.GetModel(), "Main.Play"), nullptr);
	ASSERT_NE(ZQMenus::FindMenu(Runtime.GetModel(), "pause"), nullptr);
	EXPECT_EQ(ZQMenus::FindMenu(Runtime.GetModel(), "Pause"), nullptr);
	// The ids come from the model and not from a player's view, so main.extra is listed although
	// its condition does not hold.
	EXPECT_EQ(ScreensTest::U8(FString::Join(ZQMenus::GetMenuItemIds(Runtime.GetModel()), TEXT(" "))),
		"main.play main.difficulty main.online main.extra main.quit pause.resume pause.settings pause.main_menu");

	// The second recipe has no main menu. Lookups must follow the recipe now in use: pause.quit is
	// found in another case, and main.play from the first recipe is gone.
	ASSERT_TRUE(UseScreensRecipe(Runtime, R"(zqset 1
menu pause {
  item resume "Resume" {
    action resume
  }
  item quit "Quit" {
    action quit
  }
}
)"));
	const zq::MenuItem* Quit = ZQMenus::FindMenuItem(Runtime, FName(TEXT("Pause.Quit")));
	EXPECT_EQ(Quit ? Quit->id : std::string("none"), "pause.quit");
	EXPECT_EQ(ZQMenus::FindMenuItem(Runtime, FName(TEXT("main.play"))), nullptr);
}

TEST_F(FMenuModelTest, TheMenuSubsystemGivesThePlayersItemsAndTitleAndNothingForTheOtherKinds)
{
	FZQRuntime& Runtime = StartScreensGame(2);
	UTavroMenuSubsystem* Menus = UTavroMenuSubsystem::Get(GetGameInstance());
	ASSERT_NE(Menus, nullptr);
	// Shorter than Describe: ids only, with "(off)" after a disabled one.
	auto Ids = [](const TArray<FTavroMenuItemView>& Items) {
		TArray<FString> Parts;
		for (const FTavroMenuItemView& Item : Items)
		{
			Parts.Add(Item.Id.ToString() + (Item.bEnabled ? TEXT("") : TEXT("(off)")));
		}
		return ScreensTest::U8(FString::Join(Parts, TEXT(" ")));
	};
	// The game's facts reach the conditions of the player's menus.
	Menus->SetMenuFact(TEXT("online"), true);
	// main.online without "(off)" shows that the fact set as "online" is the one the recipe's
	// condition reads. main.extra stays out, as its own fact was not set.
	EXPECT_EQ(Ids(Menus->GetMenuItems(ETavroScreen::MainMenu, GetPlayerController(1))), "main.play main.difficulty main.online main.quit");
	// A null player controller still gives the full pause menu.
	EXPECT_EQ(Ids(Menus->GetMenuItems(ETavroScreen::PauseMenu, nullptr)), "pause.resume pause.settings pause.main_menu");
	EXPECT_EQ(Ids(Menus->GetMenuItems(ETavroScreen::Settings, nullptr)), "");
	EXPECT_EQ(Ids(Menus->GetMenuItems(ETavroScreen::Dialog, GetPlayerController(0))), "");
	EXPECT_EQ(ScreensTest::U8(Menus->GetMenuTitle(ETavroScreen::PauseMenu, nullptr).ToString()), "Paused");
	EXPECT_EQ(ScreensTest::U8(Menus->GetMenuTitle(ETavroScreen::MainMenu, GetPlayerController(0)).ToString()), "Tavro Test");
	EXPECT_TRUE(Menus->GetMenuTitle(ETavroScreen::Settings, nullptr).IsEmpty());
	EXPECT_TRUE(Menus->GetMenuTitle(ETavroScreen::Dialog, nullptr).IsEmpty());
	(void)Runtime;
}
