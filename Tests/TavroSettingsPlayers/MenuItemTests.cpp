// Menu items that act: each action of an item run for a player, the conditions that refuse an
// item, arrow steps, play with and without a play map, restarts and level travels under each net
// mode, and the return to the main menu's targets.
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQMenus.h"
#include "Flow/ZQTravelFade.h"
#include "GameMapsSettings.h"
#include "PlayersTest.h"
#include "StandIn/EngineStandIn.h"
#include "TavroMenuSubsystem.h"
#include "UObject/Package.h"

namespace
{
	const char* const ItemsRecipe = R"(zqset 1
page video "Video" {
  toggle vsync "VSync" {
    default true
  }
}
menu main {
  item play "Play" {
    action play
  }
  item arena "Arena" {
    action open_level "/Game/Maps/Arena"
  }
  item options "Options" {
    action settings video
  }
  item difficulty "Difficulty" {
    action event "difficulty"
    arrows "easier" "harder"
  }
  item locked "Locked" {
    action event "locked"
    arrows "back" "forth"
    enabled when game.unlocked else "Later."
  }
  item secret "Secret" {
    action event "secret"
    visible when game.shown
  }
  item quit "Quit" {
    action quit
  }
}
menu pause {
  item resume "Resume" {
    action resume
  }
  item restart "Restart" {
    action restart
  }
  item main_menu "Main Menu" {
    action main_menu
  }
}
)";
}

// Fixture for tests of acting items. It adds access to the running game's menu subsystem and
// controller, and keeps the flow recorders alive for as long as the test runs.
class FMenuItemTest : public FPlayersTest
{
protected:
	void SetUp() override
	{
		FPlayersTest::SetUp();
		// Empties the call record so that TakeCalls reports nothing from before this test.
		StandIn::ClearRecordedCalls();
	}

	void TearDown() override
	{
		// These settings are a class default object shared by the whole process. A map left in it
		// would make a later test travel where it expects to play in place, or return to another
		// map.
		UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
		Project->PlayMap.Reset();
		Project->MainMenuMap.Reset();
		FPlayersTest::TearDown();
	}

	UTavroMenuSubsystem& Menus() const
	{
		UTavroMenuSubsystem* Found = GetGameInstance() ? GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>() : nullptr;
		if (!Found || !Found->GetMenuController())
		{
			ADD_FAILURE() << "no menu subsystem";
			// ADD_FAILURE records the failure and goes on. The method has to return a reference,
			// so without the abort it would dereference null.
			std::abort();
		}
		return *Found;
	}
	FZQMenuController& Controller() const { return *Menus().GetMenuController(); }

	// Records the menu subsystem's OnMenuEvent and OnPlay into the journal's own lines.
	UPlayersTestFlowRecorder* RecordFlow()
	{
		// Needs a running game, because Menus aborts without one; tests therefore call this after
		// the start. A second call would bind a second recorder with lines of its own.
		UPlayersTestFlowRecorder* Recorder = NewObject<UPlayersTestFlowRecorder>();
		FlowRecorders.Emplace(Recorder);
		Menus().OnMenuEvent.AddDynamic(Recorder, &UPlayersTestFlowRecorder::MenuEvent);
		Menus().OnPlay.AddDynamic(Recorder, &UPlayersTestFlowRecorder::Play);
		return Recorder;
	}

	// The journal without the screens' focus lines, which follow the screens' own retries.
	std::string TakeOpensAndCloses()
	{
		// Removes the focus lines from Journal itself, so they are gone for later reads too. The
		// spaces around the word limit the match to a separate word inside a line.
		Journal.RemoveAll([](const FString& Line) { return Line.Contains(TEXT(" focus ")); });
		return TakeJournal();
	}


	// Dynamic delegates refer to their objects weakly, so these strong pointers are what keeps a
	// recorder from garbage collection while the game runs.
	TArray<TStrongObjectPtr<UPlayersTestFlowRecorder>> FlowRecorders;
};

TEST_F(FMenuItemTest, AnItemRunsItsActionForThePlayerUnlessItsConditionsRefuseIt)
{
	// This maker writes the options down before it returns the screen. That is why the settings
	// case expects the "settings page=..." line ahead of "settings open".
	ZQScreens::SetSettingsScreenMaker([this](const FZQScreenContext&, const FTavroSettingsOpenOptions& Options) {
		Journal.Add(FString::Printf(TEXT("settings page=%s pause=%d main=%d z=%d player=%s"), *Options.Page, Options.bPauseGame, Options.bFromMainMenu, Options.ZOrder,
			Options.Player ? TEXT("yes") : TEXT("no")));
		return MakeShared<PlayersTest::FTestScreen>(ETavroScreen::Settings, TEXT("settings"), Journal);
	});
	StartGameWithRecipe(2, ItemsRecipe);
	UPlayersTestFlowRecorder* Flow = RecordFlow();
	ULocalPlayer* Second = GetLocalPlayer(1);
	struct FCase
	{
		const char* Name;
		const TCHAR* ItemId;
		ULocalPlayer* Player;
		bool bRan;
		// The flow events, the engine calls and the journal.
		const char* Events;
		const char* Calls;
		const char* Journal;
	};
	const FCase Cases[] = {
		{"an event item, for player 2", TEXT("main.difficulty"), Second, true, "event difficulty player=1", "", ""},
		{"an event item, for no player: the first", TEXT("main.difficulty"), nullptr, true, "event difficulty player=0", "", ""},
		{"the id's letter case does not matter", TEXT("Main.Difficulty"), nullptr, true, "event difficulty player=0", "", ""},
		{"an unknown item", TEXT("main.nothing"), nullptr, false, "", "", ""},
		{"the none name", TEXT(""), nullptr, false, "", "", ""},
		{"a disabled item", TEXT("main.locked"), nullptr, false, "", "", ""},
		{"a hidden item", TEXT("main.secret"), nullptr, false, "", "", ""},
		{"open level, standalone", TEXT("main.arena"), nullptr, true, "", "OpenLevel /Game/Maps/Arena absolute=true options=", ""},
		{"settings on the item's page, over the menus, not paused", TEXT("main.options"), Second, true, "", "",
			"settings page=video pause=0 main=0 z=10000 player=yes, settings open"},
		{"quit", TEXT("main.quit"), nullptr, true, "", "QuitGame Quit ignorerestrictions=false, ConsoleCommand quit", ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Controller().RunItem(FName(Case.ItemId), Case.Player), Case.bRan);
		// Several lines come back joined by a comma and a space, so the two calls of the quit item
		// are compared as one string. Checking all three outputs in every case also shows that an
		// item has no side effect beyond its own action.
		EXPECT_EQ(Take(Flow->Lines), Case.Events);
		EXPECT_EQ(TakeCalls(), Case.Calls);
		EXPECT_EQ(TakeOpensAndCloses(), Case.Journal);
	}

	// The conditions are the player's: a fact set for the game enables the item.
	Menus().SetMenuFact(FName(TEXT("unlocked")), true);
	// The recipe reads the fact as game.unlocked. The table above had this item refused as
	// disabled, so the run now shows that the condition is evaluated when the item runs and not
	// once at the start. The player controller of player 2 comes out as player=1, since indices
	// start at zero.
	EXPECT_TRUE(Menus().RunMenuItem(FName(TEXT("main.locked")), GetPlayerController(1)));
	EXPECT_EQ(Take(Flow->Lines), "event locked player=1");

	// An event item without an argument sends the last part of its id; Resume closes the pause menu.
	Controller().RunAction(nullptr, uint8(ETavroMenuAction::Event), TEXT(""), FName(TEXT("main.continue")));
	// The id has no dot, so the whole of it is the last part and "solo" is sent. With
	// main.continue just above, "continue" is sent.
	Controller().RunAction(Second, uint8(ETavroMenuAction::Event), TEXT(""), FName(TEXT("solo")));
	// The action number 200 comes out as an event too. The argument "custom" wins over the id,
	// which would have given "x".
	Controller().RunAction(nullptr, 200, TEXT("custom"), FName(TEXT("main.x")));
	EXPECT_EQ(Take(Flow->Lines), "event continue player=0, event solo player=1, event custom player=0");
	UPlayersTestRecorder* Screens = RecordScreens(1);
	Push(1, ETavroScreen::PauseMenu, TEXT("pause"));
	EXPECT_TRUE(Menus().RunMenuItem(FName(TEXT("pause.resume")), GetPlayerController(1)));
	// The close reason is Player and not Code: resuming counts as the player's own choice.
	EXPECT_EQ(Take(Screens->Lines), "opened PauseMenu, closed PauseMenu Player");
}

TEST_F(FMenuItemTest, AnArrowStepSendsTheEventOfItsSideOnlyForAnEnabledItemWithBothEvents)
{
	StartGameWithRecipe(2, ItemsRecipe);
	UPlayersTestFlowRecorder* Flow = RecordFlow();
	struct FCase
	{
		const TCHAR* ItemId;
		int32 Direction;
		ULocalPlayer* Player;
		const char* Event;
	};
	// The sign of the direction picks the side: -1 sends "easier", 3 sends "harder" just as 1
	// would, and 0 sends nothing. The locked item has both arrow events but is disabled, and the
	// play item is enabled but has no arrows, so both are refused.
	const FCase Cases[] = {
		{TEXT("main.difficulty"), -1, nullptr, "event easier player=0"},
		{TEXT("main.difficulty"), 3, GetLocalPlayer(1), "event harder player=1"},
		{TEXT("main.difficulty"), 0, nullptr, ""},
		{TEXT("main.locked"), 1, nullptr, ""},
		{TEXT("main.play"), 1, nullptr, ""},
		{TEXT("main.nothing"), 1, nullptr, ""},
	};
	for (const FCase& Case : Cases)
	{
		const bool bSent = Controller().StepItem(FName(Case.ItemId), Case.Direction, Case.Player);
		EXPECT_EQ(Take(Flow->Lines), Case.Event) << PlayersTest::U8(Case.ItemId) << " " << Case.Direction;
		// The return value has to agree with the event: true exactly when the case expects one.
		EXPECT_EQ(bSent, *Case.Event != '\0');
	}
	// The subsystem offers a step by player controller and a step by local player. A null local
	// player falls back to the first, hence player=0 for the second call.
	EXPECT_TRUE(Menus().StepMenuItem(FName(TEXT("main.difficulty")), 1, GetPlayerController(1)));
	EXPECT_TRUE(Menus().StepMenuItemForPlayer(FName(TEXT("main.difficulty")), -1, nullptr));
	EXPECT_EQ(Take(Flow->Lines), "event harder player=1, event easier player=0");
}

TEST_F(FMenuItemTest, WhileATravelDarkensTheScreenTheMenuSubsystemRunsAndStepsNothing)
{
	StartGameWithRecipe(1, ItemsRecipe);
	UPlayersTestFlowRecorder* Flow = RecordFlow();
	FZQTravelFade& Fade = *Controller().GetTravelFade();
	struct FCase
	{
		FZQTravelFade::EState State;
		bool bWorks;
	};
	// The line runs between a dark screen and a clearing one. Revealing is still part of the fade,
	// yet items work again there, as they do when idle.
	const FCase Cases[] = {
		{FZQTravelFade::EState::FadingOut, false},
		{FZQTravelFade::EState::HeldBlack, false},
		{FZQTravelFade::EState::Revealing, true},
		{FZQTravelFade::EState::Idle, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(int32(Case.State));
		// Forces the state directly, so no travel has to run to reach it.
		Fade.SetFade(Case.State, 0.5f);
		EXPECT_EQ(Menus().RunMenuItem(FName(TEXT("main.difficulty"))), Case.bWorks);
		EXPECT_EQ(Menus().StepMenuItem(FName(TEXT("main.difficulty")), 1), Case.bWorks);
		EXPECT_EQ(Menus().RunMenuItemForPlayer(FName(TEXT("main.difficulty")), GetLocalPlayer(0)), Case.bWorks);
		EXPECT_EQ(Menus().StepMenuItemForPlayer(FName(TEXT("main.difficulty")), -1, GetLocalPlayer(0)), Case.bWorks);
		// One string covers the four calls in order: run, step by 1, run for a player, step by -1.
		// A working state must yield all four events, and a darkened one must let none through.
		EXPECT_EQ(Take(Flow->Lines), Case.bWorks ? "event difficulty player=0, event harder player=0, event difficulty player=0, event easier player=0" : "");
	}
}

TEST_F(FMenuItemTest, RestartsAndLevelTravelsFollowTheNetMode)
{
	StandIn::FGameStartOptions Options;
	Options.WorldType = EWorldType::PIE;
	Options.MapName = TEXT("/Game/Maps/Dunes");
	StartGame(Options);
	// The recipe is put in after the start here because this game needs its own world type and map
	// name.
	UseRecipe(RequireEngineRuntime(), ItemsRecipe);
	struct FCase
	{
		ENetMode NetMode;
		const TCHAR* ItemId;
		const char* Calls;
	};
	// Standalone play opens the level directly, while a listen server uses ServerTravel, which
	// takes the connected clients along. Clients and dedicated servers make no engine call for
	// these items.
	const FCase Cases[] = {
		// The play-in-editor prefix of the world's package is left out.
		{NM_Standalone, TEXT("pause.restart"), "OpenLevel /Game/Maps/Dunes absolute=true options="},
		{NM_ListenServer, TEXT("pause.restart"), "ServerTravel ?restart absolute=false notify=true"},
		{NM_Client, TEXT("pause.restart"), ""},
		{NM_DedicatedServer, TEXT("pause.restart"), ""},
		{NM_Standalone, TEXT("main.arena"), "OpenLevel /Game/Maps/Arena absolute=true options="},
		{NM_ListenServer, TEXT("main.arena"), "ServerTravel /Game/Maps/Arena absolute=false notify=true"},
		{NM_Client, TEXT("main.arena"), ""},
	};
	for (const FCase& Case : Cases)
	{
		StandIn::SetNetMode(GetGameWorld(), Case.NetMode);
		// True even where no travel follows: the item was found and its conditions let it run, and
		// the net mode then stopped the action. The empty call list is what shows that no travel
		// was asked for.
		EXPECT_TRUE(Controller().RunItem(FName(Case.ItemId), nullptr));
		EXPECT_EQ(TakeCalls(), Case.Calls) << PlayersTest::U8(Case.ItemId) << " net mode " << int32(Case.NetMode);
	}
}

TEST_F(FMenuItemTest, PlayHereClosesEveryMainMenuAndAnnouncesPlayWhileAPlayMapIsTravelledTo)
{
	StartGameWithRecipe(2, ItemsRecipe);
	UPlayersTestFlowRecorder* Flow = RecordFlow();
	// Both players get a main menu although player 2 alone chooses Play, so the journal can show
	// that the menus of both are closed.
	Push(0, ETavroScreen::MainMenu, TEXT("main0"));
	Push(1, ETavroScreen::MainMenu, TEXT("main1"));
	// Set beforehand so that the later check finds it cleared by playing, and not merely unset
	// from the start.
	Controller().Flags.bReturnToMainMenu = true;
	EXPECT_TRUE(Menus().RunMenuItem(FName(TEXT("main.play")), GetPlayerController(1)));
	EXPECT_EQ(TakeOpensAndCloses(), "main0 open, main1 open, main0 close, main1 close");
	EXPECT_EQ(Take(Flow->Lines), "play player=1");
	EXPECT_EQ(TakeCalls(), "");
	// With no play map there is no travel, so no request to play is left for a next world.
	EXPECT_FALSE(Controller().Flags.bPlayTravel);

	// From here on there is a play map, so playing means travelling to it first.
	GetMutableDefault<UTavroSettingsProjectSettings>()->PlayMap = TSoftObjectPtr<UWorld>(FSoftObjectPath(TEXT("/Game/Maps/Arena.Arena")));
	Menus().StartPlaying();
	EXPECT_EQ(TakeCalls(), "OpenLevel /Game/Maps/Arena absolute=true options=");
	// No play event yet: the announcement is not made in the world being left. The bPlayTravel
	// flag carries the request instead.
	EXPECT_EQ(Take(Flow->Lines), "");
	EXPECT_TRUE(Controller().Flags.bPlayTravel);
	EXPECT_FALSE(Controller().Flags.bReturnToMainMenu);

	// A client may not travel: play stays requested for the next world.
	Controller().Flags.bPlayTravel = false;
	StandIn::SetNetMode(GetGameWorld(), NM_Client);
	Menus().StartPlaying();
	EXPECT_EQ(TakeCalls(), "");
	EXPECT_TRUE(Controller().Flags.bPlayTravel);
	// While a travel darkens the screen a play travel is not even asked for.
	StandIn::SetNetMode(GetGameWorld(), NM_Standalone);
	// The client step above left the flag set. It is cleared so that the last check can tell
	// whether Play sets it again.
	Controller().Flags.bPlayTravel = false;
	Controller().GetTravelFade()->SetFade(FZQTravelFade::EState::HeldBlack, 1.0f);
	Controller().Play(nullptr);
	EXPECT_EQ(TakeCalls(), "");
	EXPECT_FALSE(Controller().Flags.bPlayTravel);
	// Takes the fade out of its forced state before the fixture tears the game down.
	Controller().GetTravelFade()->End();
}

TEST_F(FMenuItemTest, TheReturnToTheMainMenuGoesToTheMainMenuMapElseTheStartMapElseTheDefaultMapAndNetworkedThroughTheGameInstance)
{
	UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
	UGameMapsSettings* Maps = GetMutableDefault<UGameMapsSettings>();
	// The fixture resets the plugin's own maps but not this engine setting, so the test restores
	// it on its last line. The checks in between are EXPECT, which continue after a failure; an
	// ASSERT would return early and leave the changed map to later tests.
	const FSoftObjectPath SavedDefaultMap = Maps->GameDefaultMap;
	Maps->GameDefaultMap = FSoftObjectPath(TEXT("/Game/Maps/Entry.Entry"));
	StandIn::FGameStartOptions Options;
	Options.MapName = TEXT("/Game/Maps/Start");
	StartGame(Options);
	UseRecipe(RequireEngineRuntime(), ItemsRecipe);
	struct FCase
	{
		const char* Name;
		ENetMode NetMode;
		const TCHAR* MainMenuMap;
		const char* Calls;
		bool bWarned;
	};
	// In a networked game the engine's ReturnToMainMenu is called whatever map is set, and the
	// setting decides just whether a warning is logged. The fourth row differs from the default
	// map in letter case alone, which counts as the same map, so it logs nothing.
	const FCase Cases[] = {
		{"the main-menu map", NM_Standalone, TEXT("/Game/Maps/Menu.Menu"), "OpenLevel /Game/Maps/Menu absolute=true options=", false},
		{"the map the game started on", NM_Standalone, TEXT(""), "OpenLevel /Game/Maps/Start absolute=true options=", false},
		{"networked with another main-menu map", NM_ListenServer, TEXT("/Game/Maps/Menu.Menu"), "ReturnToMainMenu", true},
		{"networked with the same one", NM_Client, TEXT("/Game/Maps/entry.entry"), "ReturnToMainMenu", false},
		{"networked without one", NM_Client, TEXT(""), "ReturnToMainMenu", false},
	};
	const FString Warning = TEXT("Networked game: Return to Main Menu goes to the Game Default Map (/Game/Maps/Entry), not to Main Menu Map (/Game/Maps/Menu).");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StandIn::SetNetMode(GetGameWorld(), Case.NetMode);
		// An empty string in the table clears the setting, so the map of the row before does not
		// carry over.
		Project->MainMenuMap = *Case.MainMenuMap ? TSoftObjectPtr<UWorld>(FSoftObjectPath(Case.MainMenuMap)) : TSoftObjectPtr<UWorld>();
		// Set again for each row, so that every return has a waiting play request to cancel.
		Controller().Flags.bPlayTravel = true;
		// The log keeps growing over the rows, so the count before the run is subtracted from the
		// count after it.
		const int32 Warnings = CountLogLinesContaining(Warning);
		EXPECT_TRUE(Controller().RunItem(FName(TEXT("pause.main_menu")), nullptr));
		EXPECT_EQ(TakeCalls(), Case.Calls);
		EXPECT_EQ(CountLogLinesContaining(Warning) - Warnings, Case.bWarned ? 1 : 0);
		EXPECT_TRUE(Controller().Flags.bReturnToMainMenu);
		EXPECT_FALSE(Controller().Flags.bPlayTravel);
	}
	// A return asked for while a travel darkens the screen changes nothing at all; during the reveal it travels.
	StandIn::SetNetMode(GetGameWorld(), NM_Standalone);
	Project->MainMenuMap.Reset();
	// The table left this flag true. It must be false here to show that a refused return does not
	// set it.
	Controller().Flags.bReturnToMainMenu = false;
	Controller().GetTravelFade()->SetFade(FZQTravelFade::EState::FadingOut, 0.5f);
	Menus().ReturnToMainMenu(false);
	EXPECT_EQ(TakeCalls(), "");
	EXPECT_FALSE(Controller().Flags.bReturnToMainMenu);
	Controller().GetTravelFade()->SetFade(FZQTravelFade::EState::Revealing, 0.5f);
	Menus().ReturnToMainMenu(false);
	EXPECT_EQ(TakeCalls(), "OpenLevel /Game/Maps/Start absolute=true options=");
	Controller().GetTravelFade()->End();

	// Before any world began play there is no start map: the game default map.
	Options.bBeginPlay = false;
	// The map name is still /Game/Maps/Start, yet the travel goes to Entry: a map counts as the
	// start map once play has begun in it, not because the game was started with it.
	StartGame(Options);
	Menus().ReturnToMainMenu(false);
	EXPECT_EQ(TakeCalls(), "OpenLevel /Game/Maps/Entry absolute=true options=");
	Maps->GameDefaultMap = SavedDefaultMap;
}

TEST_F(FMenuItemTest, TheSettingsMenuOpensForThePlayerBehindTheContextElseForTheViewportsPlayer)
{
	// Puts the player's index and the page into the screen's name, so one journal line shows whose
	// screen opened and where: "settings1:video" is the second player's video page. An index of -1
	// would mean a context without a player.
	ZQScreens::SetSettingsScreenMaker([this](const FZQScreenContext& Context, const FTavroSettingsOpenOptions& Options) {
		const int32 Index = Context.LocalPlayer.IsValid() ? Context.LocalPlayer->GetLocalPlayerIndex() : -1;
		return MakeShared<PlayersTest::FTestScreen>(ETavroScreen::Settings, FString::Printf(TEXT("settings%d:%s"), Index, *Options.Page), Journal);
	});
	StartGameWithRecipe(2, ItemsRecipe);
	UPlayersTestUserWidget* SecondsWidget = CreateWidget<UPlayersTestUserWidget>(GetPlayerController(1));
	// An object in the transient package leads to no world and no player, which forces the
	// fallback.
	UObject* Nowhere = NewObject<UPlayersTestRecorder>(GetTransientPackage());
	const UTavroSettingsSubsystem* Settings = UTavroSettingsSubsystem::Get();
	FTavroSettingsOpenOptions Options;
	Options.Page = TEXT("video");
	struct FCase
	{
		const char* Name;
		const UObject* Context;
		const char* Opened;
	};
	const FCase Cases[] = {
		{"player 2's widget", SecondsWidget, "settings1:video open"},
		{"no context: the viewport's player", nullptr, "settings0:video open"},
		{"a context of no player: the viewport's player", Nowhere, "settings0:video open"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_TRUE(ZQMenus::OpenSettingsMenuFor(Settings, Case.Context, Options));
		// Just the first line is compared, since focus lines may follow it. The check on Num turns
		// an empty journal into a failed comparison instead of a read out of bounds.
		EXPECT_EQ(PlayersTest::U8(Journal.Num() > 0 ? Journal[0] : FString()), Case.Opened);
		Journal.Reset();
		Subsystem(0).CloseAllScreens();
		Subsystem(1).CloseAllScreens();
		// Closing the screens writes lines of its own, which would otherwise come first in the
		// next case.
		Journal.Reset();
	}
	EXPECT_FALSE(ZQMenus::OpenSettingsMenuFor(nullptr, nullptr, Options));
}

TEST_F(FMenuItemTest, TheSettingsMenuWithNoPlayerYetOpensNothingAndSaysWhen)
{
	StandIn::FGameStartOptions Options;
	Options.NumLocalPlayers = 0;
	StartGame(Options);
	// The world is a valid context here, so the refusal comes from the missing player and not from
	// a missing world.
	EXPECT_FALSE(ZQMenus::OpenSettingsMenuFor(UTavroSettingsSubsystem::Get(), GetGameWorld(), FTavroSettingsOpenOptions()));
	EXPECT_EQ(CountLogLines(TEXT("OpenSettingsMenu: no local player to show the menu to yet. Call it after Begin Play.")), 1);
}

// The return value tells whether a menu was opened by this call, not whether one is showing: the
// second call returns false while the first menu is still up.
TEST_F(FMenuItemTest, ShowMainMenuOpensTheFirstPlayersMainMenuOnce)
{
	StartGameWithRecipe(2, ItemsRecipe);
	EXPECT_TRUE(Menus().ShowMainMenu());
	EXPECT_TRUE(Subsystem(0).IsScreenOpen(ETavroScreen::MainMenu));
	EXPECT_FALSE(Subsystem(1).IsScreenOpen(ETavroScreen::MainMenu));
	// Already open: the player subsystem refuses a second one.
	EXPECT_FALSE(Menus().ShowMainMenu());
}
