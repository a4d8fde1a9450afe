// Travel events and failures through the menu controller on the engine's own events: map loads and
// seamless travels of the game (values dropped, menus closed, OnTravelStarted), failures reported
// with their message in the next world, and the menus waiting for the loading screen.
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQTravelEvents.h"
#include "Flow/ZQTravelFade.h"
#include "Framework/Application/SlateApplication.h"
#include "Players/ZQDialogQueue.h"
#include "Players/ZQPlayerScreens.h"
#include "RuntimeTestFixtures.h"
#include "Runtime/ZQRuntime.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "TavroMenuSubsystem.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "TravelTest.h"
#include "TravelTestTypes.h"
#include "UI/SZQScreenHost.h"
#include "UI/SZQToastStack.h"
#include "UObject/StrongObjectPtr.h"

using TravelTest::U8;

namespace
{
	// Drives a whole game through map loads, seamless travels and failures, and checks what each
	// leaves behind. StartFlow starts the game with this one-slider recipe and binds a recorder to
	// the menu subsystem's events; tests then push plain screens, set a pending value and travel.
	// The results are read back as text: DescribePlayer gives a player's screens and toasts,
	// TakeJournal the events since it was last called. Project settings must be written before the
	// game starts, and TearDown puts them back.
	const char* const FlowRecipe = "zqset 1\npage p \"P\" {\n  slider volume \"Volume\" {\n    range 0 .. 1\n    default 0.5\n    apply pending\n  }\n}\n";

	const TCHAR* ScreenKindName(ETavroScreen Kind)
	{
		// Indexed by the enum's number, so the names must stay in the order of ETavroScreen.
		const TCHAR* const Names[] = {TEXT("Settings"), TEXT("MainMenu"), TEXT("PauseMenu"), TEXT("Dialog")};
		return Names[int32(Kind)];
	}
}

class FTravelFlowTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		FSlateApplication::Create();
	}

	void TearDown() override
	{
		// These settings live on the class's default object and would carry over into later tests,
		// so both are put back.
		UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
		Project->bMainMenu = false;
		Project->bKeepMenusOpenOnSeamlessTravel = true;
		FTavroRuntimeTest::TearDown();
	}

	// The main menu flag is written first because the first world already acts on it. The recorder
	// is bound only after the start, so events raised while the game starts are not in the
	// journal.
	FZQRuntime& StartFlow(int32 NumPlayers, bool bMainMenu = false)
	{
		GetMutableDefault<UTavroSettingsProjectSettings>()->bMainMenu = bMainMenu;
		FZQRuntime& Runtime = StartGameWithRecipe(NumPlayers, FlowRecipe);
		// A dynamic delegate holds its object weakly. The strong pointer keeps the recorder alive
		// if garbage is collected during a travel; without it events could go missing.
		Recorder.Reset(NewObject<UTravelTestRecorder>());
		UTavroMenuSubsystem& Menus = GetMenus();
		Menus.OnTravelStarted.AddDynamic(Recorder.Get(), &UTravelTestRecorder::TravelStarted);
		Menus.OnConnectionLost.AddDynamic(Recorder.Get(), &UTravelTestRecorder::ConnectionLost);
		Menus.OnLoadingScreenVisibilityChanged.AddDynamic(Recorder.Get(), &UTravelTestRecorder::Visible);
		return Runtime;
	}

	UTavroMenuSubsystem& GetMenus() const { return *GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>(); }
	FZQMenuController& GetController() const { return *GetMenus().GetMenuController(); }
	UTavroSettingsPlayerSubsystem& Player(int32 Index) const { return *UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(Index)); }

	// Pushes a plain screen straight onto the player's stack, past the subsystem's own open calls
	// and their refusals, so a test can set up a stack those calls might not allow.
	void Open(int32 PlayerIndex, ETavroScreen Kind)
	{
		FZQPlayerScreens& Stack = *Player(PlayerIndex).GetScreens();
		const TSharedRef<FZQScreenEntry> Entry = MakeShared<FZQScreenEntry>();
		Entry->Id = Stack.TakeNextId();
		Entry->Kind = Kind;
		Entry->Screen = MakeShared<TravelTest::FPlainScreen>(Kind);
		if (Kind == ETavroScreen::Dialog)
		{
			// A dialog also needs an entry in the dialog queue, marked as shown under the screen's
			// id. The queue closes dialogs itself on a map load and has to know which screen
			// belongs to which dialog.
			FZQDialogQueue& Queue = *Player(PlayerIndex).GetDialogQueue();
			Entry->DialogId = Queue.Add();
			Queue.MarkShown(Entry->DialogId, Entry->Id);
		}
		EXPECT_TRUE(Stack.Push(Entry));
	}

	// "<kinds on the stack> / <live toasts>" of a player.
	FString DescribePlayer(int32 Index) const
	{
		TArray<FString> Kinds;
		for (const TSharedRef<FZQScreenEntry>& Entry : Player(Index).GetScreens()->GetEntries())
		{
			Kinds.Add(ScreenKindName(Entry->Kind));
		}
		TArray<FString> Toasts;
		const TSharedPtr<SZQScreenHost>& Host = Player(Index).GetScreens()->GetHost();
		// A player without a host or toast stack simply counts as having no toasts.
		if (const SZQToastStack* Stack = Host ? Host->GetToastStack() : nullptr)
		{
			// Shown and queued toasts are both read, so a message still waiting its turn is not
			// missed.
			for (const TArray<TSharedPtr<FZQToastEntry>>* List : {&Stack->GetLive(), &Stack->GetQueue()})
			{
				for (const TSharedPtr<FZQToastEntry>& Toast : *List)
				{
					// A dismissed toast can still be in the list, so it is left out.
					if (!Toast->bDismissed)
					{
						const TCHAR* const KindNames[] = {TEXT("Info"), TEXT("Success"), TEXT("Warning"), TEXT("Error")};
						Toasts.Add(FString(KindNames[int32(Toast->Kind)]) + TEXT(" ") + Toast->Message.ToString());
					}
				}
			}
		}
		// An empty half is written as "-". A player with two menus and no toast reads "MainMenu
		// PauseMenu / -", and one with nothing at all "- / -".
		return (Kinds.IsEmpty() ? FString(TEXT("-")) : FString::Join(Kinds, TEXT(" "))) + TEXT(" / ") + (Toasts.IsEmpty() ? FString(TEXT("-")) : FString::Join(Toasts, TEXT(", ")));
	}

	// Emptying the journal on each read means a check sees only the events since the one before.
	FString TakeJournal()
	{
		const FString Joined = FString::Join(Recorder->Journal, TEXT(", "));
		Recorder->Journal.Reset();
		return Joined;
	}

	TStrongObjectPtr<UTravelTestRecorder> Recorder;
};

TEST_F(FTravelFlowTest, AMapLoadDropsPendingValuesClosesTheMenusAndAnnouncesTheTravel)
{
	FZQRuntime& Runtime = StartFlow(2);
	TickFrames(3);
	Open(0, ETavroScreen::PauseMenu);
	Open(0, ETavroScreen::Settings);
	Open(1, ETavroScreen::Dialog);
	// 0.8 differs from the default 0.5, and the slider is marked "apply pending", so the value
	// waits and the travel has something to drop.
	ASSERT_EQ(Runtime.SetSettingValue(TEXT("p.volume"), zq::Value::FromNumber(0.8), false, GetLocalPlayer(0)), 2);
	ClearLog();
	Travel(TEXT("Arena"));
	EXPECT_FALSE(Runtime.HasPending(GetLocalPlayer(0)));
	// Only this player had a pending value, so only this player is told about the discard; the
	// other player's toasts stay empty.
	EXPECT_FSTREQ(DescribePlayer(0), TEXT("- / Info Changes that were not applied were discarded."));
	// The menus leave for the travel; the dialog goes with the dialog queue's own map-load close.
	EXPECT_FSTREQ(DescribePlayer(1), TEXT("- / -"));
	EXPECT_FSTREQ(TakeJournal(), TEXT("travel map"));
}

TEST_F(FTravelFlowTest, TheFirstMapOfTheGameChangesNothingButTheFade)
{
	GetMutableDefault<UTavroSettingsProjectSettings>()->bMainMenu = false;
	StandIn::FGameStartOptions Options;
	// The start stops short of begin play, so the Travel call below is the first map load the game
	// sees. StartFlow has no such option, which is why the setup is done by hand here.
	Options.bBeginPlay = false;
	StartGame(Options);
	FZQRuntime& Runtime = RequireEngineRuntime();
	ASSERT_TRUE(UseRecipe(Runtime, FlowRecipe));
	Recorder.Reset(NewObject<UTravelTestRecorder>());
	GetMenus().OnTravelStarted.AddDynamic(Recorder.Get(), &UTravelTestRecorder::TravelStarted);
	FZQTravelFade& Fade = *GetController().GetTravelFade();
	// The callback is empty: the fade runs, but nothing travels until the test does so itself.
	ASSERT_TRUE(Fade.Begin(TEXT("Arena"), GetGameWorld(), [] {}));
	Tick();
	Open(0, ETavroScreen::PauseMenu);
	ASSERT_EQ(Runtime.SetSettingValue(TEXT("p.volume"), zq::Value::FromNumber(0.8), false, GetLocalPlayer(0)), 2);
	Travel(TEXT("Arena"));
	// The load does reach the fade, which goes to HeldBlack, while the pending value, the journal
	// and the flag show that the other travel steps were skipped.
	EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::HeldBlack);
	EXPECT_TRUE(Runtime.HasPending(GetLocalPlayer(0)));
	EXPECT_FSTREQ(TakeJournal(), TEXT(""));
	EXPECT_FALSE(GetController().Flags.bTravelStarted);
}

TEST_F(FTravelFlowTest, ASeamlessTravelKeepsPendingValuesAndClosesTheMenusAsTheProjectSays)
{
	struct FCase
	{
		const char* Name;
		bool bKeepMenus;
		bool bPlayRequested;
		const TCHAR* Player1;
	};
	// The dialog stays in all three cases, unlike on a map load. When menus are kept, a requested
	// play still clears them, and the pause menu goes along with the main menu.
	const FCase Cases[] = {
		{"menus close", false, false, TEXT("Dialog / -")},
		{"menus stay", true, false, TEXT("MainMenu PauseMenu Dialog / -")},
		{"menus stay, but the main menu goes for play", true, true, TEXT("Dialog / -")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case runs a full game of its own, from this reset to StopGame, so screens and
		// pending values do not leak into the next.
		StandIn::ResetWorld();
		GetMutableDefault<UTavroSettingsProjectSettings>()->bKeepMenusOpenOnSeamlessTravel = Case.bKeepMenus;
		FZQRuntime& Runtime = StartFlow(1);
		TickFrames(3);
		Open(0, ETavroScreen::MainMenu);
		Open(0, ETavroScreen::PauseMenu);
		Open(0, ETavroScreen::Dialog);
		GetController().Flags.bPlayTravel = Case.bPlayRequested;
		ASSERT_EQ(Runtime.SetSettingValue(TEXT("p.volume"), zq::Value::FromNumber(0.8), false, GetLocalPlayer(0)), 2);
		// The log is cleared just before the travel so that the count of 1 below covers this
		// travel alone.
		ClearLog();
		SeamlessTravel(TEXT("Arena"));
		// Unlike a map load, a seamless travel keeps the values that were not applied.
		EXPECT_TRUE(Runtime.HasPending(GetLocalPlayer(0)));
		EXPECT_FSTREQ(DescribePlayer(0), Case.Player1);
		EXPECT_FSTREQ(TakeJournal(), TEXT("travel seamless"));
		EXPECT_EQ(CountLogLines(TEXT("Seamless travel without a Transition Map: the engine loads an empty map between the two. Set one in Project Settings > Maps & Modes.")), 1);
		StopGame();
	}
}

TEST_F(FTravelFlowTest, AFailureIsReportedWithItsTextAndShownInTheNextWorld)
{
	struct FCase
	{
		const char* Name;
		bool bMainMenu;
		// Raises the failure on the game's world.
		TFunction<void(UWorld*)> Fail;
		// OnConnectionLost, then player 1 after the next world's first frames.
		FString Lost;
		FString Player1;
	};
	const FString Lost = TEXT("The connection to the game was lost. Check your connection, then join again.");
	const FString Version = TEXT("Your game version does not match the host's. Update the game, then join again.");
	const FString Join = TEXT("The game could not be joined. Check your connection, then try again.");
	const FString Level = TEXT("The level could not be opened. Try again; if it fails again, verify the game files.");
	// The first two rows differ only in the last argument of AddNetDriver, false for a client and
	// true for a listen server. An empty expected event means the failure is to be ignored.
	const FCase Cases[] = {
		{"a client's timeout", true,
			[](UWorld* World) { GEngine->BroadcastNetworkFailure(World, StandIn::AddNetDriver(World, NAME_GameNetDriver, false), ENetworkFailure::ConnectionTimeout); },
			TEXT("lost ") + Lost, TEXT("MainMenu / Error ") + Lost},
		{"a listen server's own timeout", true,
			[](UWorld* World) { GEngine->BroadcastNetworkFailure(World, StandIn::AddNetDriver(World, NAME_GameNetDriver, true), ENetworkFailure::ConnectionTimeout); },
			TEXT(""), TEXT("- / -")},
		{"a beacon", true,
			[](UWorld* World) {
				GEngine->BroadcastNetworkFailure(World, StandIn::AddNetDriver(World, FName(TEXT("BeaconNetDriver")), false), ENetworkFailure::ConnectionLost);
			},
			TEXT(""), TEXT("- / -")},
		{"an outdated client", true,
			[](UWorld* World) { GEngine->BroadcastNetworkFailure(World, StandIn::AddNetDriver(World, NAME_GameNetDriver, false), ENetworkFailure::OutdatedClient); },
			TEXT("lost ") + Version, TEXT("MainMenu / Error ") + Version},
		{"a missing package", true, [](UWorld* World) { GEngine->BroadcastTravelFailure(World, ETravelFailure::PackageMissing); }, TEXT("lost ") + Version,
			TEXT("MainMenu / Error ") + Version},
		{"a join that cannot be made", true, [](UWorld* World) { GEngine->BroadcastTravelFailure(World, ETravelFailure::PendingNetGameCreateFailure); },
			TEXT("lost ") + Join, TEXT("MainMenu / Error ") + Join},
		{"a map that fails to load, without the main menu", false, [](UWorld* World) { GEngine->BroadcastTravelFailure(World, ETravelFailure::LoadMapFailure); },
			TEXT("lost ") + Level, TEXT("- / -")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StandIn::ResetWorld();
		StartFlow(1, Case.bMainMenu);
		// The first world opens the main menu when there is one; it goes before the failure.
		TickFrames(3);
		// Clearing the stack and pushing one pause menu gives every case the same starting point,
		// so the empty stack checked below is the work of the failure.
		Player(0).CloseAllScreens();
		Open(0, ETavroScreen::PauseMenu);
		Case.Fail(GetGameWorld());
		EXPECT_FSTREQ(TakeJournal(), Case.Lost);
		// Only a reported failure has to close the menus at once; for an ignored one nothing is
		// checked before the travel.
		if (!Case.Lost.IsEmpty())
		{
			EXPECT_FSTREQ(DescribePlayer(0), TEXT("- / -"));
		}
		// The next world: the main menu opens, then its failure toast.
		Travel(TEXT("Next"));
		TickFrames(5);
		// The main menu comes back in the next world only after a reported failure, even where the
		// project has one. Without a main menu no toast appears either, and the event is the only
		// report.
		EXPECT_FSTREQ(DescribePlayer(0), Case.Player1);
		StopGame();
	}
}

TEST_F(FTravelFlowTest, TheMenusWaitForTheLoadingScreen)
{
	ASSERT_TRUE(StandIn::RegisterLoadingScreenBridge(StandIn::ELoadingScreenBridge::Conforming));
	StandIn::RegisterLoadingScreenOwnerFeature();
	StandIn::FLoadingScreenBridgeState& Bridge = StandIn::GetLoadingScreenBridgeState();
	// The loading screen covers the first world: the main menu waits, well past the 10 s retry limit.
	Bridge.bVisible = true;
	Bridge.Phase = 2;
	StartFlow(1, true);
	AdvanceTime(15.0, 0.5f);
	EXPECT_FALSE(Player(0).IsScreenOpen(ETavroScreen::MainMenu));
	// Opening, holding or any larger phase: the main menu is refused too.
	for (const uint8 Phase : {1, 2, 3, 7})
	{
		// 7 lies beyond the phases used elsewhere here and must still count as covering the
		// screen.
		Bridge.Phase = Phase;
		EXPECT_FALSE(Player(0).OpenMainMenu()) << int32(Phase);
		Tick();
	}
	// At Closing the waiting main menu opens by itself; at Hidden it opens when asked.
	Bridge.Phase = 4;
	// bVisible is still true at this point, so the main menu goes by the phase and not by
	// visibility.
	TickFrames(2);
	EXPECT_TRUE(Player(0).IsScreenOpen(ETavroScreen::MainMenu));
	// The stack is emptied so that the next OpenMainMenu has to open the menu anew.
	Player(0).CloseAllScreens();
	Tick();
	Bridge.Phase = 0;
	EXPECT_TRUE(Player(0).OpenMainMenu());
	Player(0).CloseAllScreens();
	Tick();

	// The pause menu is refused while the loading screen is visible, and while the travel fade runs.
	Bridge.bVisible = true;
	// The phase is still 0 here, which let the main menu open above; for the pause menu,
	// visibility alone is enough to refuse.
	EXPECT_FALSE(Player(0).OpenPauseMenu());
	Bridge.bVisible = false;
	FZQTravelFade& Fade = *GetController().GetTravelFade();
	ASSERT_TRUE(Fade.Begin(TEXT("Arena"), GetGameWorld(), [] {}));
	EXPECT_FALSE(Player(0).OpenPauseMenu());
	Fade.End();
	// Ending the fade lifts the refusal at once, with no tick in between.
	EXPECT_TRUE(Player(0).OpenPauseMenu());
}

TEST_F(FTravelFlowTest, AMenuTravelGoesBehindTheLoadingScreenOrTheFade)
{
	StartFlow(1);
	TickFrames(3);
	TArray<FString> Travels;
	// Takes the place of the real travel and only notes map, url and kind. No map is loaded, so
	// World stays valid through the rest of the test.
	const ZQTravelEvents::FTravelNow TravelNow = [&Travels](UWorld& World, const FString& Url, uint8 Kind) {
		Travels.Add(FString::Printf(TEXT("%s %s %d"), *World.GetMapName(), *Url, int32(Kind)));
	};
	FZQTravelFade& Fade = *GetController().GetTravelFade();
	UWorld* World = Travel(TEXT("Arena"));
	TickFrames(3);
	const FString Map = World->GetMapName();

	// Without a provider: "?restart" behind the fade, which keeps the map's name; the travel runs at
	// full black with the url as given. A second request meanwhile is dropped.
	ZQTravelEvents::TravelBehindCover(*World, TEXT("?restart"), 1, &Fade, TravelNow);
	EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::FadingOut);
	// "?restart" names no map, so the fade is given the path of the current one, while the travel
	// itself still receives "?restart".
	EXPECT_FSTREQ(Fade.GetUrl(), TEXT("/Game/Maps/Arena"));
	ZQTravelEvents::TravelBehindCover(*World, TEXT("Other"), 0, &Fade, TravelNow);
	EXPECT_EQ(Travels.Num(), 0);
	TickFrames(20);
	// A single entry proves two things: the travel waited for the fade, and the request for
	// "Other" was dropped rather than queued.
	EXPECT_FSTREQ(FString::Join(Travels, TEXT(", ")), Map + TEXT(" ?restart 1"));
	// The fade is ended so that it is Idle for the provider cases, which check that it stays so.
	Fade.End();
	Travels.Reset();

	// No fade to go behind: at once.
	ZQTravelEvents::TravelBehindCover(*World, TEXT("Arena"), 0, nullptr, TravelNow);
	EXPECT_FSTREQ(FString::Join(Travels, TEXT(", ")), Map + TEXT(" Arena 0"));
	Travels.Reset();

	// With a provider the plugin travels; when it declines, the game instance's own return runs.
	ASSERT_TRUE(StandIn::RegisterLoadingScreenBridge(StandIn::ELoadingScreenBridge::Conforming));
	StandIn::RegisterLoadingScreenOwnerFeature();
	StandIn::FLoadingScreenBridgeState& Bridge = StandIn::GetLoadingScreenBridgeState();
	for (const bool bPluginTravels : {true, false})
	{
		SCOPED_TRACE(bPluginTravels);
		Bridge.bTravelAnswer = bPluginTravels;
		Bridge.Calls.Reset();
		Travels.Reset();
		ZQTravelEvents::TravelBehindCover(*World, TEXT("/Game/Maps/Menu"), 2, &Fade, TravelNow);
		FString Asked;
		// The bridge records its other calls too, so the travel request is picked out by name.
		for (const StandIn::FLoadingScreenBridgeCall& Call : Bridge.Calls)
		{
			if (Call.Function == TEXT("TravelBehindLoadingScreen"))
			{
				Asked = FString::Printf(TEXT("%s %s %d"), Call.Object ? *Call.Object->GetName() : TEXT("null"), *Call.Text, int32(Call.Kind));
			}
		}
		EXPECT_FSTREQ(Asked, World->GetName() + TEXT(" /Game/Maps/Menu 2"));
		// The provider is asked in both cases; the direct travel runs only when it answers false.
		EXPECT_FSTREQ(FString::Join(Travels, TEXT(", ")), bPluginTravels ? FString() : Map + TEXT(" /Game/Maps/Menu 2"));
		// The fade is passed in but stays unused once a provider exists, even when that provider
		// declines.
		EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::Idle);
	}
}
