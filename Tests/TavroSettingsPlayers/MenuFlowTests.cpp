// The menu flow of a game instance on the stand-in: which worlds open the main menu by themselves
// and when, the retries of a refused opening, the play announcement, the travel's end, the net and
// game facts of every player, a failure's toast, two game instances side by side, and a stopped
// game's controller.
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQTravelFlags.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "PlayersTest.h"
#include "TavroMenuSubsystem.h"
#include "UI/SZQToastStack.h"
#include "ZQStore.h"
#include "ZQValue.h"

namespace
{
	// Two items hang on facts that the tests change: online is always listed but enabled only by
	// game.online, and host is left out of the list until net.host holds.
	const char* const MenuFlowRecipe = R"(zqset 1
menu main {
  title "Flow Test"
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
}
menu pause {
  item resume "Resume" {
    action resume
  }
}
)";

	// What is marked in the flow record before the next world: a return to the main menu, a failure
	// or a play travel.
	enum class EBefore : uint8
	{
		Nothing,
		Return,
		Failure,
		Play,
	};
}

// Tests change the project settings before a game starts, mark the controller's travel record
// where needed, load worlds with Travel and count ticks, since the controller acts some ticks
// after a world begins.
class FMenuFlowTest : public FPlayersTest
{
protected:
	void TearDown() override
	{
		// These settings belong to the class default object and outlast the game, so every one
		// that UseMainMenuSettings changes is put back here.
		UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
		Project->bMainMenu = false;
		Project->bMainMenuInEditor = true;
		Project->MainMenuMap.Reset();
		FPlayersTest::TearDown();
	}

	static void UseMainMenuSettings(bool bMainMenu, const TCHAR* MainMenuMap, bool bInEditor)
	{
		UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
		Project->bMainMenu = bMainMenu;
		Project->bMainMenuInEditor = bInEditor;
		// A null name stands for a project without a main-menu map. Otherwise only the path is
		// stored, and nothing is loaded for it here.
		Project->MainMenuMap = MainMenuMap ? TSoftObjectPtr<UWorld>(FSoftObjectPath(MainMenuMap)) : TSoftObjectPtr<UWorld>();
	}

	UTavroMenuSubsystem* GetMenus(UGameInstance* Game = nullptr) const { return UTavroMenuSubsystem::Get(Game ? Game : GetGameInstance()); }
	FZQMenuController& Controller() const
	{
		// The return type cannot express a missing controller, and ADD_FAILURE alone would carry
		// on to a null dereference, so the whole run is aborted after the message.
		FZQMenuController* Found = GetMenus() ? GetMenus()->GetMenuController() : nullptr;
		if (!Found)
		{
			ADD_FAILURE() << "no menu controller";
			std::abort();
		}
		return *Found;
	}

	// Subscribes to the current game's subsystem, so it has to be called after StartGame and hears
	// nothing that happened before. Play and travel events end up in the shared Journal in the
	// order they arrive.
	UPlayersTestRecorder* RecordMenus()
	{
		UPlayersTestRecorder* Recorder = NewObject<UPlayersTestRecorder>();
		Recorders.Emplace(Recorder);
		Recorder->Sink = &Journal;
		GetMenus()->OnPlay.AddDynamic(Recorder, &UPlayersTestRecorder::Play);
		GetMenus()->OnTravelFinished.AddDynamic(Recorder, &UPlayersTestRecorder::TravelFinished);
		return Recorder;
	}

	// Writes to the running controller's record, which the next world reads; it therefore has to
	// come before Travel.
	void Mark(EBefore Before)
	{
		FZQTravelFlags& Flags = Controller().Flags;
		switch (Before)
		{
		case EBefore::Return:
			Flags.Set();
			break;
		case EBefore::Failure:
			Flags.MarkFailure(0);
			break;
		case EBefore::Play:
			Flags.MarkPlayTravel(true);
			break;
		default:
			break;
		}
	}

	bool IsMainMenuOpen(int32 PlayerIndex = 0) const { return Subsystem(PlayerIndex).IsScreenOpen(ETavroScreen::MainMenu); }
};

// Each case runs a list of worlds through one game, since the decision depends on what came
// before: whether it is the game's first world and what was marked on the way. For each world the
// menu has to be closed after the begin play and the first tick, and as expected after the second.
TEST_F(FMenuFlowTest, AWorldOpensTheMainMenuOnItsSecondReadyTickAsTheSettingsAndTheFlowRecordSay)
{
	struct FWorld
	{
		EBefore Before;
		const TCHAR* Map;
		// Whether the main menu has to be open after this world's second tick.
		bool bMainMenu;
	};
	struct FCase
	{
		const char* Name;
		bool bMainMenu;
		const TCHAR* MainMenuMap;
		bool bInEditor;
		EWorldType::Type WorldType;
		ENetMode NetMode;
		TArray<FWorld> Worlds;
	};
	// In the second case Arena opens the menu as the first world though it is not the main-menu
	// map, and later does so only after a return. Menu opens it on each plain visit, but a play
	// mark wins over the matching map. A client stays without it even after a return.
	const FCase Cases[] = {
		{"no main-menu map: the first world, then only after a return or a failure", true, nullptr, true, EWorldType::Game, NM_Standalone,
			{{EBefore::Nothing, TEXT("Entry"), true}, {EBefore::Nothing, TEXT("Arena"), false}, {EBefore::Return, TEXT("Arena"), true}, {EBefore::Failure, TEXT("Arena"), true},
				{EBefore::Play, TEXT("Arena"), false}}},
		{"every visit of the main-menu map, in any letter case, unless play was asked for", true, TEXT("/Game/Maps/Menu.Menu"), true, EWorldType::Game, NM_Standalone,
			{{EBefore::Nothing, TEXT("Arena"), true}, {EBefore::Nothing, TEXT("Menu"), true}, {EBefore::Nothing, TEXT("/Game/Maps/MENU"), true},
				{EBefore::Play, TEXT("Menu"), false}, {EBefore::Nothing, TEXT("Arena"), false}, {EBefore::Return, TEXT("Arena"), true}}},
		{"the main menu switched off", false, TEXT("/Game/Maps/Menu.Menu"), true, EWorldType::Game, NM_Standalone,
			{{EBefore::Nothing, TEXT("Menu"), false}, {EBefore::Return, TEXT("Arena"), false}}},
		{"play in editor, asked for: the prefix is not part of the map", true, TEXT("/Game/Maps/Menu.Menu"), true, EWorldType::PIE, NM_Standalone,
			{{EBefore::Nothing, TEXT("Arena"), true}, {EBefore::Nothing, TEXT("Menu"), true}}},
		{"play in editor, not asked for", true, TEXT("/Game/Maps/Menu.Menu"), false, EWorldType::PIE, NM_Standalone,
			{{EBefore::Nothing, TEXT("Menu"), false}, {EBefore::Return, TEXT("Menu"), false}}},
		{"a client never", true, TEXT("/Game/Maps/Menu.Menu"), true, EWorldType::Game, NM_Client, {{EBefore::Nothing, TEXT("Menu"), false}, {EBefore::Return, TEXT("Menu"), false}}},
		{"a listen server as a standalone game", true, nullptr, true, EWorldType::Game, NM_ListenServer, {{EBefore::Nothing, TEXT("Entry"), true}}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UseMainMenuSettings(Case.bMainMenu, Case.MainMenuMap, Case.bInEditor);
		for (int32 Index = 0; Index < Case.Worlds.Num(); ++Index)
		{
			const FWorld& World = Case.Worlds[Index];
			SCOPED_TRACE(Index);
			if (Index == 0)
			{
				StandIn::FGameStartOptions Options;
				Options.WorldType = Case.WorldType;
				Options.NetMode = Case.NetMode;
				Options.MapName = World.Map;
				StartGame(Options);
				RequireEngineRuntime();
				UseRecipe(RequireEngineRuntime(), MenuFlowRecipe);
			}
			else
			{
				// The menu of the previous world is closed first, so that an open one found later
				// can only come from the new world.
				Subsystem().CloseAllScreens();
				TickFrames(2);
				Mark(World.Before);
				UWorld* NewWorld = Travel(World.Map);
				if (Case.NetMode != NM_Standalone)
				{
					// The net mode belongs to the world, so a newly loaded one has to be given it
					// again before it ticks.
					StandIn::SetNetMode(NewWorld, Case.NetMode);
				}
			}
			EXPECT_FALSE(IsMainMenuOpen());
			Tick();
			EXPECT_FALSE(IsMainMenuOpen()) << "never on the first ready tick";
			Tick();
			EXPECT_EQ(IsMainMenuOpen(), World.bMainMenu);
		}
		// Stopping here gives the next case a new controller, for which the first world is a first
		// world again.
		StopGame();
	}
}

TEST_F(FMenuFlowTest, ADedicatedServerHasNoMenuSubsystemAndAClientsWorldIsNotTheStartupMap)
{
	StandIn::FGameStartOptions Server;
	Server.NetMode = NM_DedicatedServer;
	Server.NumLocalPlayers = 0;
	Server.bCreateViewport = false;
	StartGame(Server);
	// There is no subsystem at all on a dedicated server, so callers have to expect null from Get.
	EXPECT_EQ(GetMenus(), nullptr);
	StopGame();

	StandIn::FGameStartOptions Client;
	Client.NetMode = NM_Client;
	Client.MapName = TEXT("Lobby");
	StartGame(Client);
	// A client reports an empty startup map although its world is called Lobby.
	EXPECT_EQ(PlayersTest::U8(Controller().GetStartupMap()), "");
	StopGame();

	StandIn::FGameStartOptions Editor;
	Editor.WorldType = EWorldType::PIE;
	Editor.MapName = TEXT("Lobby");
	StartGame(Editor);
	// The full package path, without the prefix that play in editor puts on a world's name.
	EXPECT_EQ(PlayersTest::U8(Controller().GetStartupMap()), "/Game/Maps/Lobby");
	EXPECT_EQ(UTavroMenuSubsystem::GetForContext(GetPlayerController(0)), GetMenus());
	EXPECT_EQ(UTavroMenuSubsystem::GetForContext(nullptr), nullptr);
}

// The window is taken away so that the first try fails, and given back after a set time. The menu
// has to open when that is within ten seconds of the failed try and stay closed when it is later.
TEST_F(FMenuFlowTest, ARefusedMainMenuIsTriedAgainUntilTenSecondsAfterTheFirstFailedTry)
{
	struct FCase
	{
		const char* Name;
		double WindowBackAfter;
		bool bOpened;
	};
	const FCase Cases[] = {
		{"back after 5 s", 5.0, true},
		{"back after 9.9 s", 9.9, true},
		{"back after 10.5 s", 10.5, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UseMainMenuSettings(true, nullptr, true);
		StandIn::FGameStartOptions Options;
		// The begin play is held back so that the window can be removed before the world has
		// anything to open.
		Options.bBeginPlay = false;
		StartGame(Options);
		UseRecipe(RequireEngineRuntime(), MenuFlowRecipe);
		// Without its window the viewport takes no screen.
		UGameViewportClient* Client = GetViewportClient();
		// This reference keeps the window alive while the viewport has none, so the same one can
		// be handed back.
		const TSharedPtr<SWindow> Window = Client->GetWindow();
		StandIn::SetGameWindow(Client, nullptr);
		GetGameWorld()->BeginPlay();
		// The second of these ticks makes the first try, which fails and starts the ten seconds.
		TickFrames(2);
		EXPECT_FALSE(IsMainMenuOpen());
		// One frame of 1/60 s is left for the tick after it: 9.9 s advances about 9.883 s and the
		// next tick completes it, still inside the limit, whereas 10.5 s is beyond it.
		AdvanceTime(Case.WindowBackAfter - 1.0 / 60.0);
		StandIn::SetGameWindow(Client, Window);
		TickFrames(2);
		EXPECT_EQ(IsMainMenuOpen(), Case.bOpened);
		// Holds for every row: the action is finished when the menu opened and given up when the
		// time ran out.
		EXPECT_FALSE(Controller().GetPendingWorldAction().bPending);
		StopGame();
	}
}

// The same map is visited twice, first plainly and then with a play mark. The first visit opens
// the menu and announces nothing; the second announces play and opens no menu.
TEST_F(FMenuFlowTest, PlayIsAnnouncedOnceOnTheSecondReadyTickOfTheWorldAPlayTravelReaches)
{
	UseMainMenuSettings(true, TEXT("/Game/Maps/Menu.Menu"), true);
	StandIn::FGameStartOptions Options;
	Options.MapName = TEXT("Menu");
	StartGame(Options);
	UseRecipe(RequireEngineRuntime(), MenuFlowRecipe);
	RecordMenus();
	TickFrames(2);
	EXPECT_TRUE(IsMainMenuOpen());
	EXPECT_EQ(TakeJournal(), "");

	Subsystem().CloseAllScreens();
	// Without this mark the next visit to Menu, the configured main-menu map, would open the main
	// menu again.
	EXPECT_FALSE(Controller().Flags.MarkPlayTravel(true));
	Travel(TEXT("Menu"));
	// The map load's end comes at the begin play, before anything the world does.
	EXPECT_EQ(TakeJournal(), "travel finished");
	Tick();
	EXPECT_EQ(TakeJournal(), "");
	Tick();
	EXPECT_EQ(TakeJournal(), "play 0");
	// Ten more ticks show that the announcement is not repeated.
	TickFrames(10);
	EXPECT_EQ(TakeJournal(), "");
	EXPECT_FALSE(IsMainMenuOpen());

	// A world replaced before its player was ready drops what it had to do.
	Controller().Flags.MarkPlayTravel(true);
	// This world gets one tick, one short of the announcement, before it is replaced. The play has
	// to be dropped and not passed on to the second Arena, so only the two travel ends are
	// recorded.
	Travel(TEXT("Arena"));
	Tick();
	Travel(TEXT("Arena"));
	TickFrames(5);
	EXPECT_EQ(TakeJournal(), "travel finished, travel finished");
}

TEST_F(FMenuFlowTest, TheNetAndGameFactsReachEveryPlayerAndANetModeChangeRepublishesThemOnce)
{
	StartGameWithRecipe(2, MenuFlowRecipe);
	FZQRuntime& Runtime = RequireEngineRuntime();
	// A game's fact set as "online" is read by the recipe and the stores as "game.online".
	GetMenus()->SetMenuFact(TEXT("online"), true);
	TickFrames(2);
	// Writes a player's four facts as one line in a fixed order. Without a store each would be
	// read from a default value.
	auto Facts = [&Runtime, this](int32 PlayerIndex) {
		zq::Store* Store = Runtime.FindPlayerStore(GetLocalPlayer(PlayerIndex));
		std::string Text;
		for (const char* Name : {"net.standalone", "net.client", "net.host", "game.online"})
		{
			const zq::Value Value = Store ? Store->ResolveValue(Name) : zq::Value();
			Text += std::string(Text.empty() ? "" : " ") + Name + "=" + (Value.IsTruthy() ? "1" : "0");
		}
		return Text;
	};
	EXPECT_EQ(Facts(0), "net.standalone=1 net.client=0 net.host=0 game.online=1");
	EXPECT_EQ(Facts(1), "net.standalone=1 net.client=0 net.host=0 game.online=1");

	int32 Broadcasts = 0;
	const FDelegateHandle Counter = Runtime.OnValuesChanged().AddLambda([&Broadcasts] { ++Broadcasts; });
	TickFrames(5);
	EXPECT_EQ(Broadcasts, 0) << "the steady state publishes nothing";
	// Only the world's net mode is changed, with no event sent, so the controller has to notice it
	// while ticking.
	StandIn::SetNetMode(GetGameWorld(), NM_ListenServer);
	TickFrames(5);
	// Two facts change for two players, yet listeners are told once.
	EXPECT_EQ(Broadcasts, 1);
	EXPECT_EQ(Facts(0), "net.standalone=0 net.client=0 net.host=1 game.online=1");
	EXPECT_EQ(Facts(1), "net.standalone=0 net.client=0 net.host=1 game.online=1");
	// The menus see it: the host's item shows.
	const TArray<FTavroMenuItemView> Items = GetMenus()->GetMenuItems(ETavroScreen::MainMenu, GetPlayerController(1));
	// Without net.host the hidden host item would leave two. The count is asserted because the
	// next lines index the list.
	ASSERT_EQ(Items.Num(), 3);
	EXPECT_EQ(Items[2].Id, FName(TEXT("main.host")));
	EXPECT_TRUE(Items[1].bEnabled);
	// The lambda refers to the local counter, so it is removed before that goes out of scope.
	Runtime.OnValuesChanged().Remove(Counter);
}

TEST_F(FMenuFlowTest, TwoGameInstancesInOneProcessIgnoreEachOthersWorlds)
{
	UseMainMenuSettings(true, nullptr, true);
	UGameInstance* First = StartGame(1);
	UseRecipe(RequireEngineRuntime(), MenuFlowRecipe);
	TickFrames(2);
	ASSERT_TRUE(IsMainMenuOpen());
	Subsystem().CloseAllScreens();
	// Taken before the second game starts, because Controller() without an argument follows the
	// fixture's current game.
	FZQMenuController& FirstController = Controller();

	UGameInstance* Second = StartGame(1);
	ASSERT_NE(First, Second);
	FZQMenuController* SecondController = GetMenus(Second)->GetMenuController();
	ASSERT_NE(SecondController, &FirstController);
	// The second game's first world is its own first world, and nothing of the first game's.
	FirstController.HandleWorldBeginPlay(*GetGameWorld());
	// The first controller was just handed a world of the other game directly. It has to turn it
	// down by its owner, even though the engine's world events reach every controller in the
	// process.
	EXPECT_FALSE(FirstController.GetPendingWorldAction().bPending);
	EXPECT_TRUE(SecondController->GetPendingWorldAction().bPending);
	EXPECT_FALSE(FirstController.Flags.bTravelStarted);
	// A real travel of the second game repeats the check through the engine's own events: only the
	// second controller may record it.
	Travel(TEXT("Arena"));
	EXPECT_FALSE(FirstController.Flags.bTravelStarted);
	EXPECT_FALSE(FirstController.GetPendingWorldAction().bPending);
	EXPECT_TRUE(SecondController->Flags.bWorldBegun);
}

// The failure is marked in one world and shown in the next. Each row's text joins the open menu
// and the toasts, "<menu>; <toasts>", so an empty side shows as nothing before or after the
// semicolon.
TEST_F(FMenuFlowTest, AFailureShowsItsTextAsAnErrorToastInTheNextWorldAfterTheMainMenuOpened)
{
	struct FCase
	{
		const char* Name;
		bool bMainMenu;
		ENetMode NetMode;
		const char* Shown;
	};
	const FCase Cases[] = {
		{"with the main menu", true, NM_Standalone, "MainMenu; Error: The connection was lost."},
		{"a client's world, which opens no main menu", true, NM_Client, "; Error: The connection was lost."},
		{"dropped without a main menu", false, NM_Standalone, "; "},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UseMainMenuSettings(Case.bMainMenu, nullptr, true);
		StandIn::FGameStartOptions Options;
		Options.NetMode = Case.NetMode;
		StartGame(Options);
		UseRecipe(RequireEngineRuntime(), MenuFlowRecipe);
		TickFrames(2);
		Subsystem().CloseAllScreens();
		// The text and the mark are separate, and both have to be set before the travel that
		// follows.
		Controller().FailureMessage = FText::FromString(TEXT("The connection was lost."));
		Controller().Flags.MarkFailure(0);
		Travel(TEXT("Arena"));
		TickFrames(2);
		EXPECT_FALSE(Controller().GetPendingWorldAction().bPending);
		std::string Toasts;
		const SZQToastStack* Stack = Screens().GetHost().IsValid() ? Screens().GetHost()->GetToastStack() : nullptr;
		// One index runs over the live toasts and then the queued ones. With 1 live and 2 queued,
		// index 0 is the live one and index 2 is the queue's entry 1. Without a host or stack the
		// loop does not run.
		for (int32 Index = 0; Stack && Index < Stack->GetLive().Num() + Stack->GetQueue().Num(); ++Index)
		{
			const TSharedPtr<FZQToastEntry>& Toast = Index < Stack->GetLive().Num() ? Stack->GetLive()[Index] : Stack->GetQueue()[Index - Stack->GetLive().Num()];
			Toasts += (Toast->Kind == uint8(ETavroToastKind::Error) ? "Error: " : "Other: ") + PlayersTest::U8(Toast->Message.ToString());
		}
		EXPECT_EQ((IsMainMenuOpen() ? std::string("MainMenu") : std::string()) + "; " + Toasts, Case.Shown);
		// The text is cleared in every row, also where it was dropped unseen, so it cannot turn up
		// in a later world.
		EXPECT_TRUE(Controller().FailureMessage.IsEmpty());
		StopGame();
	}
}

TEST_F(FMenuFlowTest, AStoppedGamesControllerHearsNoMoreEngineEvents)
{
	UseMainMenuSettings(true, nullptr, true);
	UGameInstance* Game = StartGame(1);
	// Shows that the lookup does find a running game's controller, which gives the null after the
	// stop its meaning.
	ASSERT_NE(ZQMenuFlow::Find(Game), nullptr);
	TickFrames(2);
	StopGame();
	EXPECT_EQ(ZQMenuFlow::Find(Game), nullptr);
	// The map, travel and ticker bindings went with the controller: these reach nothing of it.
	FWorldContext Context;
	// These delegates are global to the process and are fired by hand after the game has gone. No
	// expectation follows: a binding left behind would call into a destroyed controller, and
	// getting through to the end is the result.
	FCoreUObjectDelegates::PreLoadMapWithContext.Broadcast(Context, TEXT("/Game/Maps/Arena"));
	FCoreUObjectDelegates::PostLoadMapWithWorld.Broadcast(nullptr);
	FWorldDelegates::OnSeamlessTravelStart.Broadcast(nullptr, TEXT("/Game/Maps/Arena"));
	// Runs the tickers once more without a game, for the same reason.
	TickFrames(2);
}
