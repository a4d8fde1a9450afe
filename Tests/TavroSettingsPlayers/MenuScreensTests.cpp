// The plugin's own main, pause and settings screens on a player's stack: the settings screen the
// module's maker builds, the page it opens on and its open progress, back on each menu, the pause
// key's three paths and the rules that refuse the pause menu.
#include "Flow/ZQMenuController.h"
#include "Engine/World.h"
#include "Flow/ZQTravelFade.h"
#include "Kismet/GameplayStatics.h"
#include "MenuScreensTest.h"
#include "Screens/ZQMenuScreenFactory.h"
#include "TavroMenuSubsystem.h"
#include "UI/SZQMenu.h"
#include "UI/ZQMenuCore.h"
#include "ZQValue.h"

// Opens the plugin's real main, pause and settings screens on a player's stack and checks what
// shows, how it closes and what prevents it. The tests start a game with the shared recipe, open a
// screen through the player subsystem, then look up its entry on the stack to reach the widget or
// the settings core behind it. Closing can take several frames, so cases that open screens tick
// the game before the next one begins. Recorders write openings and closings with their reasons to
// the journal, and the last test swaps the registered menu flow for one that writes down its
// requests.
TEST_F(FMenuScreensTest, TheModulesSettingsScreenOpensOnTheOptionsPageOrThePlayersLastPage)
{
	FZQRuntime& Runtime = StartMenusGame();
	struct FCase
	{
		const char* Name;
		const TCHAR* Page;
		const char* LastPage;
		const char* Shown;
	};
	const FCase Cases[] = {
		{"the first page", TEXT(""), nullptr, "video"},
		{"the page asked for", TEXT("audio"), nullptr, "audio"},
		{"the last page the player had open", TEXT(""), "hud", "hud"},
		{"the page asked for over the last one", TEXT("audio"), "hud", "audio"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The fact belongs to the player and outlasts the screen. A case without a last page
		// writes an empty value, so that no page remembered from an earlier case can decide.
		Runtime.SetPlayerFact(GetLocalPlayer(0), TEXT("menu.last_page"), Case.LastPage ? zq::Value::FromString(Case.LastPage) : zq::Value());
		FTavroSettingsOpenOptions Options;
		Options.Page = Case.Page;
		Options.Theme = TEXT("plain");
		ASSERT_TRUE(Subsystem().OpenSettings(Options));
		const FZQSettingsScreen* Screen = FindSettingsScreen();
		// ASSERT and not EXPECT, because the next line dereferences the screen.
		ASSERT_NE(Screen, nullptr);
		EXPECT_EQ(PlayersTest::U8(Screen->GetMenu()->GetCore()->CurrentPageId), Case.Shown);
		EXPECT_EQ(FindEntry(ETavroScreen::Settings)->Theme, TEXT("plain"));
		Subsystem().CloseAllScreens();
		TickFrames(90);
	}
	// Without the maker no settings screen is built.
	ZQScreens::SetSettingsScreenMaker(nullptr);
	EXPECT_FALSE(Subsystem().OpenSettings(FTavroSettingsOpenOptions()));
}

TEST_F(FMenuScreensTest, TheSettingsScreensOpenProgressFollowsTheSkinsOpenMotionEasedOutCubicUnderReducedMotion)
{
	FZQRuntime& Runtime = StartMenusGame();
	struct FCase
	{
		const char* Name;
		const TCHAR* Theme;
		bool bReduceMotion;
		float T;
		float Progress;
	};
	// At half time ease out cubic gives 1 - 0.5 * 0.5 * 0.5 = 0.875 and in quad gives 0.5 * 0.5 =
	// 0.25. Reduced motion replaces the back and spring curves with ease out cubic but leaves in
	// quad alone. The bouncy theme still has to begin at exactly 0 and end at 1.
	const FCase Cases[] = {
		{"no open motion: ease out cubic", TEXT("plain"), false, 0.5f, 0.875f},
		{"in quad", TEXT("slow"), false, 0.5f, 0.25f},
		{"in quad under reduced motion stays", TEXT("slow"), true, 0.5f, 0.25f},
		{"back under reduced motion", TEXT("bouncy"), true, 0.5f, 0.875f},
		{"spring under reduced motion", TEXT("springy"), true, 0.5f, 0.875f},
		{"the start", TEXT("bouncy"), false, 0.0f, 0.0f},
		{"the end", TEXT("bouncy"), false, 1.0f, 1.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Written for every case, since the fact stays in the runtime after the screen has closed.
		Runtime.SetFactValue(TEXT("access.reduce_motion"), zq::Value::FromBool(Case.bReduceMotion));
		FTavroSettingsOpenOptions Options;
		Options.Theme = Case.Theme;
		ASSERT_TRUE(Subsystem().OpenSettings(Options));
		FZQSettingsScreen* Screen = FindSettingsScreen();
		ASSERT_NE(Screen, nullptr);
		FZQMenuCore& Core = *Screen->GetMenu()->GetCore();
		EXPECT_EQ(Screen->GetOpenProgress(), 0.0f) << "the open animation starts";
		// Sets the animation's position by hand instead of ticking, so the expected progress does
		// not depend on frame times.
		Core.OpenT = Case.T;
		EXPECT_NEAR(Screen->GetOpenProgress(), Case.Progress, 1e-5f);
		// OpenT keeps the case's value, so a progress of 1 can come from the cleared flag alone.
		Core.bOpening = false;
		EXPECT_EQ(Screen->GetOpenProgress(), 1.0f) << "no open animation runs";
		Subsystem().CloseAllScreens();
		TickFrames(90);
	}

	// A bouncing open overshoots unless motion is reduced.
	Runtime.SetFactValue(TEXT("access.reduce_motion"), zq::Value::FromBool(false));
	FTavroSettingsOpenOptions Options;
	Options.Theme = TEXT("bouncy");
	ASSERT_TRUE(Subsystem().OpenSettings(Options));
	FindSettingsScreen()->GetMenu()->GetCore()->OpenT = 0.6f;
	// Ease out cubic would give 1 - 0.4 * 0.4 * 0.4 = 0.936 at this point, so a value above 1
	// shows that the back curve is in use.
	EXPECT_GT(FindSettingsScreen()->GetOpenProgress(), 1.0f);
}

TEST_F(FMenuScreensTest, BackDoesNothingOnTheMainMenuAndClosesThePauseMenuForThePlayer)
{
	StartMenusGame();
	UPlayersTestRecorder* Recorder = RecordScreens();
	// Sends the recorder's lines to the fixture's journal, where TakeJournal reads them.
	Recorder->Sink = &Journal;
	UTavroSettingsPlayerSubsystem& Player = Subsystem();

	ASSERT_TRUE(Player.OpenMainMenu());
	const TSharedPtr<FZQScreenEntry> Main = FindEntry(ETavroScreen::MainMenu);
	SZQMenuScreen& MainWidget = *static_cast<FZQMenuScreen*>(Main->Screen.Get())->GetMenuWidget();
	// The widget reports that it did nothing, while the two player calls below return true: they
	// count the input as handled although the menu stays open.
	EXPECT_FALSE(MainWidget.Back());
	EXPECT_TRUE(Player.BackFromTopScreen());
	EXPECT_TRUE(Player.HandlePauseKey());
	EXPECT_EQ(DescribeKinds(), "MainMenu");
	Player.CloseAllScreens();
	EXPECT_EQ(TakeJournal(), "opened MainMenu, closed MainMenu Code");

	struct FCase
	{
		const char* Name;
		TFunction<void()> Back;
	};
	const FCase Cases[] = {
		{"the widget's own back", [this] {
			 // Looked up inside the lambda because every case opens a new pause menu, with a new
			 // entry and widget.
			 const TSharedPtr<FZQScreenEntry> Pause = FindEntry(ETavroScreen::PauseMenu);
			 EXPECT_TRUE(static_cast<FZQMenuScreen*>(Pause->Screen.Get())->GetMenuWidget()->Back());
		 }},
		{"back on the top screen", [&Player] { EXPECT_TRUE(Player.BackFromTopScreen()); }},
		{"the pause key", [&Player] { EXPECT_TRUE(Player.HandlePauseKey()); }},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(Player.OpenPauseMenu());
		Case.Back();
		EXPECT_EQ(DescribeKinds(), "");
		// All three ways must end with the reason Player, unlike CloseAllScreens above, which
		// gives Code.
		EXPECT_EQ(TakeJournal(), "opened PauseMenu, closed PauseMenu Player");
		TickFrames(90);
	}
}

TEST_F(FMenuScreensTest, ThePauseKeyOpensThePauseMenuClosesItAndSendsBackToTheSettingsScreenOverIt)
{
	struct FCase
	{
		const char* Name;
		bool bPauseGameInStandalone;
		ENetMode NetMode;
		bool bPaused;
	};
	const FCase Cases[] = {
		{"standalone, pausing", true, NM_Standalone, true},
		{"standalone, not pausing", false, NM_Standalone, false},
		{"listen server", true, NM_ListenServer, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Set before the game starts, so the whole case runs under the same setting.
		GetMutableDefault<UTavroSettingsProjectSettings>()->bPauseGameInStandalone = Case.bPauseGameInStandalone;
		StandIn::FGameStartOptions Options;
		Options.NetMode = Case.NetMode;
		StartMenusGame(Options);
		UPlayersTestRecorder* Recorder = RecordScreens();
		Recorder->Sink = &Journal;
		UTavroSettingsPlayerSubsystem& Player = Subsystem();
		// Drops the lines logged so far, so the count below covers this case's pause menu alone.
		ClearLog();

		EXPECT_TRUE(Player.HandlePauseKey());
		EXPECT_EQ(DescribeKinds(), "PauseMenu");
		EXPECT_EQ(UGameplayStatics::IsGamePaused(GetGameWorld()), Case.bPaused);
		// The line is about the network and not about the setting: standalone play logs nothing
		// even when it is set not to pause.
		EXPECT_EQ(CountLogLines(TEXT("The pause menu does not pause a networked game.")), Case.NetMode == NM_Standalone ? 0 : 1);
		ASSERT_TRUE(Player.OpenSettings(FTavroSettingsOpenOptions()));
		EXPECT_EQ(DescribeKinds(), "PauseMenu Settings");

		// Back on the settings screen makes it leave; its leave closes it for the player.
		EXPECT_TRUE(Player.HandlePauseKey());
		// The settings screen leaves over several frames, and its entry comes off the stack at the
		// end of that. Without the ticks the check below could still find it.
		TickFrames(90);
		EXPECT_EQ(DescribeKinds(), "PauseMenu");
		EXPECT_TRUE(Player.HandlePauseKey());
		EXPECT_EQ(DescribeKinds(), "");
		TickFrames(90);
		EXPECT_FALSE(UGameplayStatics::IsGamePaused(GetGameWorld()));
		EXPECT_EQ(TakeJournal(), "opened PauseMenu, opened Settings, closed Settings Player, closed PauseMenu Player");
		// Each case starts a game of its own under another net mode, so this one has to end first.
		StopGame();
	}
}

TEST_F(FMenuScreensTest, ThePauseMenuIsRefusedWhileADialogWaitsOrTheTravelFadeRuns)
{
	StartMenusGame();
	UTavroSettingsPlayerSubsystem& Player = Subsystem();
	FZQDialogQueue& Queue = *Player.GetDialogQueue();
	FZQTravelFade& Fade = *UTavroMenuSubsystem::Get(GetGameInstance())->GetMenuController()->GetTravelFade();
	struct FCase
	{
		const char* Name;
		bool bDialog;
		FZQTravelFade::EState Fade;
		bool bOpens;
	};
	const FCase Cases[] = {
		{"nothing in the way", false, FZQTravelFade::EState::Idle, true},
		{"a dialog without its screen yet", true, FZQTravelFade::EState::Idle, false},
		{"fading out", false, FZQTravelFade::EState::FadingOut, false},
		{"held black", false, FZQTravelFade::EState::HeldBlack, false},
		{"revealing", false, FZQTravelFade::EState::Revealing, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Adds a dialog to the queue without opening a screen for it, so a refusal has to come
		// from the queue and not from the stack. The -1 stands for no dialog and is skipped by the
		// clean-up below.
		const int32 DialogId = Case.bDialog ? Queue.Add() : -1;
		Fade.SetFade(Case.Fade, 0.5f);
		// Revealing counts as active here. The pause menu is thus refused during the reveal as
		// well, although menu items already run again by then.
		EXPECT_EQ(UTavroMenuSubsystem::Get(GetGameInstance())->IsTravelFadeActive(), Case.Fade != FZQTravelFade::EState::Idle);
		EXPECT_EQ(Player.OpenPauseMenu(), Case.bOpens);
		Player.CloseAllScreens();
		Fade.End();
		if (DialogId > 0)
		{
			// A dialog left waiting would refuse the pause menu in the cases after it, whatever
			// their fade.
			Queue.Finish(DialogId, NAME_None, ETavroScreenCloseReason::Code);
		}
		TickFrames(90);
	}
	// With the dialog finished and the fade ended, the menu opens again: the refusals have left
	// nothing behind.
	EXPECT_TRUE(Player.OpenPauseMenu());
}

namespace
{
	// A menu flow that writes what it was asked to "run <id> <player>" and "step <id> <direction>".
	class FRecordingMenuFlow final : public IZQMenuFlow
	{
	public:
		explicit FRecordingMenuFlow(TArray<FString>& InJournal) : Journal(InJournal) {}

		bool IsTravelFadeActive() const override { return Fade != FZQTravelFade::EState::Idle; }
		// Covers the two dark states and leaves out Revealing, which is active but not covering.
		bool IsTravelFadeCovering() const override { return Fade == FZQTravelFade::EState::FadingOut || Fade == FZQTravelFade::EState::HeldBlack; }
		bool RunItem(FName ItemId, ULocalPlayer* Player) override
		{
			// Writes -1 for a null player, so a request without a player can be told from one for
			// the first, whose id is 0.
			Journal.Add(FString::Printf(TEXT("run %s %d"), *ItemId.ToString(), Player ? Player->GetControllerId() : -1));
			return true;
		}
		bool StepItem(FName ItemId, int32 Direction, ULocalPlayer* /*Player*/) override
		{
			Journal.Add(FString::Printf(TEXT("step %s %d"), *ItemId.ToString(), Direction));
			return true;
		}

		// A reference to the caller's array, which must therefore outlive the flow.
		TArray<FString>& Journal;
		FZQTravelFade::EState Fade = FZQTravelFade::EState::Idle;
	};
}

TEST_F(FMenuScreensTest, TheMenusItemsRunThroughThePlayersMenuFlowExceptWhileTheTravelFadeDarkensTheScreen)
{
	StartMenusGame();
	FZQMenuController* Controller = UTavroMenuSubsystem::Get(GetGameInstance())->GetMenuController();
	FRecordingMenuFlow Flow(Journal);
	// The game's own controller is taken out before the recording flow goes in, so that requests
	// for this game instance reach the recorder.
	ZQMenuFlow::Unregister(Controller);
	ZQMenuFlow::Register(GetGameInstance(), &Flow);
	ASSERT_TRUE(Subsystem().OpenMainMenu());
	SZQMenuScreen& Widget = *static_cast<FZQMenuScreen*>(FindEntry(ETavroScreen::MainMenu)->Screen.Get())->GetMenuWidget();
	struct FCase
	{
		FZQTravelFade::EState Fade;
		const char* Journal;
	};
	const FCase Cases[] = {
		{FZQTravelFade::EState::Idle, "run main.play 0, step main.play 1"},
		{FZQTravelFade::EState::FadingOut, ""},
		{FZQTravelFade::EState::HeldBlack, ""},
		{FZQTravelFade::EState::Revealing, "run main.play 0, step main.play 1"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(int32(Case.Fade));
		Flow.Fade = Case.Fade;
		// Called directly, without the widget, so the fade check being tested is the one on the
		// way from a screen to the flow. The recording flow itself refuses nothing.
		ZQScreens::RunItemForScreen(GetLocalPlayer(0), TEXT("main.play"));
		ZQScreens::StepItemForScreen(GetLocalPlayer(0), TEXT("main.play"), 1);
		EXPECT_EQ(TakeJournal(), Case.Journal);
	}
	// The widget's own choice goes the same way; a player that is gone asks for nothing.
	Flow.Fade = FZQTravelFade::EState::Idle;
	// Index 0 is the recipe's first main menu item, main.play.
	Widget.ActivateItem(0);
	EXPECT_EQ(TakeJournal(), "run main.play 0");
	ZQScreens::RunItemForScreen(nullptr, TEXT("main.play"));
	EXPECT_EQ(TakeJournal(), "");
	// The flow is a local object, so it must be unregistered before it goes out of scope. The
	// controller is then put back, and the last check confirms that lookups find it again.
	ZQMenuFlow::Unregister(&Flow);
	ZQMenuFlow::Register(GetGameInstance(), Controller);
	EXPECT_EQ(ZQMenuFlow::Find(GetGameInstance()), Controller);
}
