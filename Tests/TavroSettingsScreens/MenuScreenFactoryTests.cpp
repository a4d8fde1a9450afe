// The menu screen object of the screen factory: the editor's test-pause rule, the widget it builds
// for a kind, and its open amount.
#include "Engine/World.h"
#include "Screens/ZQMenuScreenFactory.h"
#include "ScreensTest.h"
#include "TavroSettingsProjectSettings.h"

// Checks the screen object that wraps a menu widget, from its parameters to its closing. One test
// starts a game per world type and asks whether a pause menu there counts as an editor test; the
// other builds a screen for each kind and drives its widget. The project setting they depend on is
// shared by the process, so the fixture keeps its value and restores it.
class FMenuScreenFactoryTest : public FScreensTest
{
protected:
	void TearDown() override
	{
		GetMutableDefault<UTavroSettingsProjectSettings>()->bTestPauseInEditor = bSavedTestPause;
		FScreensTest::TearDown();
	}

	// Read when the fixture is constructed, before the test body can change the setting; TearDown
	// restores it even after a fatal assertion.
	bool bSavedTestPause = GetDefault<UTavroSettingsProjectSettings>()->bTestPauseInEditor;
};

TEST_F(FMenuScreenFactoryTest, OnlyAPauseMenuInAPlayInEditorWorldIsAnEditorTestWhileTheProjectAsks)
{
	struct FCase
	{
		EWorldType::Type World;
		ETavroScreen Kind;
		bool bSetting;
		bool bTestPause;
	};
	const FCase Cases[] = {
		{EWorldType::PIE, ETavroScreen::PauseMenu, true, true},
		{EWorldType::PIE, ETavroScreen::PauseMenu, false, false},
		{EWorldType::PIE, ETavroScreen::MainMenu, true, false},
		{EWorldType::Game, ETavroScreen::PauseMenu, true, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(int32(Case.World) * 10 + int32(Case.Kind));
		StartGame(1, Case.World);
		GetMutableDefault<UTavroSettingsProjectSettings>()->bTestPauseInEditor = Case.bSetting;
		EXPECT_EQ(FZQMenuScreen::IsTestPause(Case.Kind, GetGameWorld()), Case.bTestPause);
		StopGame();
	}
	// Without a world there is nothing to test in, so the answer is false.
	EXPECT_FALSE(FZQMenuScreen::IsTestPause(ETavroScreen::PauseMenu, nullptr));
}

TEST_F(FMenuScreenFactoryTest, TheScreenObjectBuildsTheKindsWidgetAndKeepsBackForThePauseMenu)
{
	FZQRuntime& Runtime = StartScreensGame();
	for (const ETavroScreen Kind : {ETavroScreen::MainMenu, ETavroScreen::PauseMenu, ETavroScreen::Dialog})
	{
		SCOPED_TRACE(int32(Kind));
		FZQMenuScreenParams Params;
		Params.Runtime = Runtime.AsShared();
		Params.Kind = Kind;
		Params.ThemeId = TEXT("tabs_look");
		Params.Player = GetLocalPlayer(0);
		Params.UserIndex = 0;
		Params.bTestPause = true;
		Params.bMuteSounds = true;
		Params.OnBack = FSimpleDelegate::CreateLambda([this]() { Journal.Add(TEXT("back")); });
		Params.OnItemActivated = FZQOnMenuItemActivated::CreateLambda([this](FName Id) { Journal.Add(TEXT("activate ") + Id.ToString()); });
		FZQMenuScreen Screen(Params);
		const bool bPause = Kind == ETavroScreen::PauseMenu;
		// Any kind but the pause menu is built as a main menu, so Dialog becomes one.
		EXPECT_EQ(Screen.GetKind(), bPause ? ETavroScreen::PauseMenu : ETavroScreen::MainMenu);
		EXPECT_EQ(Screen.GetWidget()->GetTestMark().IsValid(), bPause);
		// OnBack is bound for all kinds, yet only the pause menu uses it.
		EXPECT_EQ(Screen.GetWidget()->Back(), bPause);
		Screen.GetWidget()->ActivateItem(0);
		EXPECT_EQ(TakeJournal(), bPause ? "back, activate pause.resume" : "activate main.play");

		Screen.Open();
		// Opening starts at 0 and advances with frames.
		EXPECT_EQ(Screen.GetOpenAmount(), 0.0f);
		Frames(*Screen.GetWidget(), 30);
		EXPECT_EQ(Screen.GetOpenAmount(), 1.0f);
		bool bClosed = false;
		// The callback waits for the closing animation, so frames must run before the check.
		Screen.Close([&bClosed]() { bClosed = true; });
		Frames(*Screen.GetWidget(), 30);
		EXPECT_TRUE(bClosed);
	}
}
