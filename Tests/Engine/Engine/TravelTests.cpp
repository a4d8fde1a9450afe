// Travel: map loads and seamless travels with their events in the engine's order, play-in-editor
// map names, the recorded travel calls, pausing, and network and travel failures.

#include "SlateTestWidgets.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetDriver.h"
#include "Engine/PendingNetGame.h"
#include "Engine/World.h"
#include "EngineGameTest.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "LifecycleSubsystems.h"
#include "Widgets/SWidget.h"

// Checks travel by turning engine events into lines of text and comparing them with expected
// lists. SetUp hooks the map and world delegates to one shared journal, where the test subsystems
// write too, so a single list shows how engine events and subsystem calls interleave. A test
// starts a game, empties the journal, travels, and takes the journal again to see just what the
// travel caused. Other tests leave the journal aside and look at recorded calls, pause state or
// failure handlers. The last test turns on real map changes, after which a requested map loads on
// the next tick.
class FTravelTest : public FEngineGameTest
{
protected:
	// Every map and world event goes to the lifecycle journal, next to the subsystems' entries.
	void SetUp() override
	{
		// The journal is reached through a shared accessor, so entries left by an earlier test
		// would otherwise end up in this one's lists.
		FLifecycleJournal::Get().Reset();
		// Write captures nothing and is copied into each handler below, because the delegates call
		// the handlers long after SetUp has returned.
		auto Write = [](const FString& Entry) { FLifecycleJournal::Get().Add(Entry); };
		// At this point the context still holds the world being left, so one entry names both ends
		// of the load: going from Menu to Arena gives "PreLoadMap Arena from Menu".
		FCoreUObjectDelegates::PreLoadMapWithContext.AddLambda([Write](const FWorldContext& Context, const FString& MapName) {
			Write(FString::Printf(TEXT("PreLoadMap %s from %s"), *MapName, *Context.World()->GetMapName()));
		});
		FCoreUObjectDelegates::PostLoadMapWithWorld.AddLambda([Write](UWorld* World) { Write(TEXT("PostLoadMap ") + World->GetMapName()); });
		FWorldDelegates::OnWorldBeginTearDown.AddLambda([Write](UWorld* World) { Write(TEXT("BeginTearDown ") + World->GetMapName()); });
		// The two flags are printed as 0 or 1. They tell the two kinds of travel apart: a map load
		// ends the session (session-ended=1), a seamless travel does not (session-ended=0).
		FWorldDelegates::OnWorldCleanup.AddLambda([Write](UWorld* World, bool bSessionEnded, bool bCleanupResources) {
			Write(FString::Printf(TEXT("Cleanup %s session-ended=%d resources=%d"), *World->GetMapName(), bSessionEnded, bCleanupResources));
		});
		FWorldDelegates::OnPostWorldCleanup.AddLambda([Write](UWorld* World, bool, bool) { Write(TEXT("PostCleanup ") + World->GetMapName()); });
		FWorldDelegates::OnWorldInitializedActors.AddLambda([Write](const FActorsInitializedParams& Params) { Write(TEXT("ActorsInitialized ") + Params.World->GetMapName()); });
		// The travel handler belongs to the world context, not to the world, so it is looked up
		// through the world being left. Its switched flag reads 0 here and 1 by the time of the
		// transition event.
		FWorldDelegates::OnSeamlessTravelStart.AddLambda([Write](UWorld* World, const FString& LevelName) {
			const FSeamlessTravelHandler& Handler = GEngine->GetWorldContextFromWorld(World)->SeamlessTravelHandler;
			Write(FString::Printf(TEXT("SeamlessTravelStart %s to %s switched=%d"), *World->GetMapName(), *LevelName, Handler.HasSwitchedToDefaultMap()));
		});
		FWorldDelegates::OnSeamlessTravelTransition.AddLambda([Write](UWorld* World) {
			Write(FString::Printf(TEXT("SeamlessTravelTransition %s switched=%d"), *World->GetMapName(), GEngine->GetWorldContextFromWorld(World)->SeamlessTravelHandler.HasSwitchedToDefaultMap()));
		});
	}

	// Copies the entries before clearing the journal, so that the caller keeps them. Each call
	// therefore returns what happened since the one before, and a call whose result is ignored
	// marks the start of a new stretch to observe.
	static TArray<FString> TakeJournal()
	{
		TArray<FString> Entries = FLifecycleJournal::Get();
		FLifecycleJournal::Get().Reset();
		return Entries;
	}

	// Sets the map and the number of players and leaves the other options at their defaults;
	// callers change further ones, such as WorldType, on the returned copy.
	static StandIn::FGameStartOptions InMap(const TCHAR* MapName, int32 NumPlayers = 1)
	{
		StandIn::FGameStartOptions Options;
		Options.MapName = MapName;
		Options.NumLocalPlayers = NumPlayers;
		return Options;
	}
};

TEST_F(FTravelTest, AMapLoadReplacesTheWorldInTheEnginesOrder)
{
	StartGame(InMap(TEXT("Menu")));
	UWorld* OldWorld = GetGameWorld();
	// A weak pointer doesn't keep the controller alive, so after the load it can tell whether the
	// old controller was really destroyed.
	const TWeakObjectPtr<APlayerController> OldController = GetPlayerController();
	// Gives the viewport one widget, so that the empty content found after the load means
	// something was dropped.
	GetViewportClient()->AddViewportWidgetContent(SNew(STestLeaf), 250);
	// Throws away the entries from starting the game; the list below has to begin with the load
	// itself.
	TakeJournal();

	UWorld* NewWorld = Travel(TEXT("Arena"));
	// The whole list is compared, so an extra, missing or moved entry fails. The old world is
	// cleaned up completely before the new world's subsystem initializes, the player has its new
	// controller before play begins, and PostLoadMap comes last, when the new world is already
	// playing.
	EXPECT_EQ(TakeJournal(), TArray<FString>({
								 TEXT("PreLoadMap Arena from Menu"),
								 TEXT("BeginTearDown Menu"),
								 TEXT("Cleanup Menu session-ended=1 resources=1"),
								 TEXT("Deinitialize UJournalWorldSubsystem"),
								 TEXT("PostCleanup Menu"),
								 TEXT("Initialize UJournalWorldSubsystem"),
								 TEXT("PostInitialize UJournalWorldSubsystem"),
								 TEXT("ActorsInitialized Arena"),
								 TEXT("ControllerChanged UJournalPlayerSubsystem 0"),
								 TEXT("BeginPlay UJournalWorldSubsystem"),
								 TEXT("PostLoadMap Arena"),
							 }));
	// The checks that follow compare old and new, and would prove nothing if both pointers named
	// the same world.
	ASSERT_NE(NewWorld, OldWorld);
	EXPECT_FSTREQ(NewWorld->GetOutermost()->GetName(), TEXT("/Game/Maps/Arena"));
	EXPECT_EQ(GetGameWorld(), NewWorld);
	EXPECT_EQ(NewWorld->GetGameInstance(), GetGameInstance());
	EXPECT_TRUE(NewWorld->HasBegunPlay());
	EXPECT_TRUE(OldWorld->bIsTearingDown);
	EXPECT_EQ(GetViewportClient()->GetWorld(), NewWorld);

	// The player got a controller of the new world; the old one is gone, and so is the content.
	EXPECT_FALSE(OldController.IsValid());
	ASSERT_NE(GetPlayerController(), nullptr);
	EXPECT_EQ(GetPlayerController()->GetWorld(), NewWorld);
	EXPECT_EQ(GetGameInstance()->GetFirstLocalPlayerController(), GetPlayerController());
	EXPECT_EQ(StandIn::GetViewportContent(GetViewportClient()).Num(), 0);
	// The player subsystem lives as long as its local player, not its world, so it has seen two
	// controllers: the one from the start in Menu and the one made for Arena.
	EXPECT_EQ(GetLocalPlayer()->GetSubsystem<UJournalPlayerSubsystem>()->Controllers.Num(), 2);

	// The engine's own subsystems and the game's keep running across the load.
	StopGame();
	const TArray<FString> Shutdown = TakeJournal();
	// The filter catches both "Cleanup" and "PostCleanup" entries. Only Arena may appear, since
	// Menu was already cleaned up during the load and must not be cleaned up again at shutdown.
	EXPECT_EQ(Shutdown.FilterByPredicate([](const FString& Entry) { return Entry.Contains(TEXT("Cleanup")); }),
		TArray<FString>({TEXT("Cleanup Arena session-ended=1 resources=1"), TEXT("PostCleanup Arena")}));
}

TEST_F(FTravelTest, ASeamlessTravelKeepsTheControllersUnlessTheGameReplacesThem)
{
	StartGame(InMap(TEXT("Lobby")));
	const TWeakObjectPtr<APlayerController> Controller = GetPlayerController();
	const TSharedRef<SWidget> Overlay = SNew(STestLeaf);
	// This widget is expected to survive, unlike the one in the map load test above.
	GetViewportClient()->AddViewportWidgetContent(Overlay, 255);
	TakeJournal();

	UWorld* NewWorld = SeamlessTravel(TEXT("Arena"));
	// Compared with a map load there is no PreLoadMap, no BeginTearDown and no ControllerChanged
	// entry, and the session does not end. The new world's subsystem still starts only after the
	// old world's has been deinitialized.
	EXPECT_EQ(TakeJournal(), TArray<FString>({
								 TEXT("SeamlessTravelStart Lobby to Arena switched=0"),
								 TEXT("SeamlessTravelTransition Lobby switched=1"),
								 TEXT("Cleanup Lobby session-ended=0 resources=1"),
								 TEXT("Deinitialize UJournalWorldSubsystem"),
								 TEXT("PostCleanup Lobby"),
								 TEXT("Initialize UJournalWorldSubsystem"),
								 TEXT("PostInitialize UJournalWorldSubsystem"),
								 TEXT("ActorsInitialized Arena"),
								 TEXT("BeginPlay UJournalWorldSubsystem"),
								 TEXT("PostLoadMap Arena"),
							 }));
	// The controller is dereferenced from here on, so the test has to stop if it did not survive.
	ASSERT_TRUE(Controller.IsValid());
	EXPECT_EQ(GetPlayerController(), Controller.Get());
	EXPECT_EQ(Controller->GetWorld(), NewWorld);
	EXPECT_EQ(Controller->PlayerCameraManager->GetWorld(), NewWorld);
	// Comparing the full list also shows that the new world did not make a second controller
	// beside the one carried over.
	EXPECT_EQ(NewWorld->GetPlayerControllers(), TArray<APlayerController*>({Controller.Get()}));
	EXPECT_FALSE(GetGameInstance()->GetWorldContext()->SeamlessTravelHandler.IsInTransition());
	// The viewport keeps its widgets through a seamless travel.
	EXPECT_EQ(StandIn::GetViewportContent(GetViewportClient()).Num(), 1);

	// With true as second argument the travel replaces the controllers: the old one dies and the
	// player subsystem hears of a new one, which the first travel did not cause.
	SeamlessTravel(TEXT("Finale"), true);
	EXPECT_FALSE(Controller.IsValid());
	EXPECT_NE(GetPlayerController(), nullptr);
	EXPECT_TRUE(TakeJournal().Contains(TEXT("ControllerChanged UJournalPlayerSubsystem 0")));
}

TEST_F(FTravelTest, PlayInEditorMapsCarryTheEditorsPrefix)
{
	// The second play-in-editor session is instance 1.
	StandIn::FGameStartOptions First = InMap(TEXT("Menu"));
	First.WorldType = EWorldType::PIE;
	StartGame(First);
	EXPECT_FSTREQ(GetGameWorld()->GetOutermost()->GetName(), TEXT("/Game/Maps/UEDPIE_0_Menu"));
	// A full path this time. The prefix goes on the map's own name and the folder stays as it is,
	// so /Game/Levels/Arena becomes /Game/Levels/UEDPIE_1_Arena, while GetMapName gives plain
	// Arena again.
	StandIn::FGameStartOptions Second = InMap(TEXT("/Game/Levels/Arena"));
	Second.WorldType = EWorldType::PIE;
	StartGame(Second);
	EXPECT_FSTREQ(GetGameWorld()->GetOutermost()->GetName(), TEXT("/Game/Levels/UEDPIE_1_Arena"));
	EXPECT_FSTREQ(GetGameWorld()->GetMapName(), TEXT("Arena"));
	EXPECT_TRUE(GetGameWorld()->IsPlayInEditor());
	EXPECT_TRUE(GetGameWorld()->AllowAudioPlayback());

	struct FCase
	{
		const TCHAR* Source;
		const TCHAR* Expected;
		int32 Instance;
	};
	// The prefix counts only at the start of the last path part and only with a number in it.
	// UEDPIE_12_Menu gives Menu and 12, but MyUEDPIE_0_Menu has it in the middle and UEDPIE_Menu
	// has no number, so both come back unchanged with INDEX_NONE.
	const FCase Cases[] = {
		{TEXT("/Game/Levels/UEDPIE_1_Arena"), TEXT("/Game/Levels/Arena"), 1},
		{TEXT("UEDPIE_0_Menu"), TEXT("Menu"), 0},
		{TEXT("UEDPIE_12_Menu"), TEXT("Menu"), 12},
		{TEXT("/Game/Maps/Menu"), TEXT("/Game/Maps/Menu"), INDEX_NONE},
		{TEXT("/Game/Maps/MyUEDPIE_0_Menu"), TEXT("/Game/Maps/MyUEDPIE_0_Menu"), INDEX_NONE},
		{TEXT("UEDPIE_Menu"), TEXT("UEDPIE_Menu"), INDEX_NONE},
		{TEXT(""), TEXT(""), INDEX_NONE},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Source));
		// No row expects 99, so a row that expects INDEX_NONE also proves that the function writes
		// the instance when it finds no prefix.
		int32 Instance = 99;
		EXPECT_FSTREQ(UWorld::RemovePIEPrefix(Case.Source, &Instance), Case.Expected);
		EXPECT_EQ(Instance, Case.Instance);
	}
}

TEST_F(FTravelTest, TravelRequestsAreRecordedForTestsToCarryOut)
{
	StartGame(InMap(TEXT("Menu")));
	UWorld* World = GetGameWorld();
	struct FCase
	{
		const char* Name;
		TFunction<void()> Call;
		const TCHAR* Recorded;
	};
	// The third argument of ServerTravel asks to skip the notification while the record says
	// whether to notify, so passing true is recorded as notify=false. The rows may share one
	// captured World because none of these calls replaces it.
	const FCase Cases[] = {
		{"open level", [World] { UGameplayStatics::OpenLevel(World, FName(TEXT("Arena"))); }, TEXT("OpenLevel Arena absolute=true options=")},
		{"open level with options", [World] { UGameplayStatics::OpenLevel(World, FName(TEXT("Arena")), false, TEXT("?listen")); }, TEXT("OpenLevel Arena absolute=false options=?listen")},
		{"server travel", [World] { World->ServerTravel(TEXT("/Game/Maps/Arena")); }, TEXT("ServerTravel /Game/Maps/Arena absolute=false notify=true")},
		{"server travel without notifying", [World] { World->ServerTravel(TEXT("?restart"), true, true); }, TEXT("ServerTravel ?restart absolute=true notify=false")},
		{"return to the main menu", [this] { GetGameInstance()->ReturnToMainMenu(); }, TEXT("ReturnToMainMenu")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Without this the records of earlier rows would pile up, and each row expects exactly
		// one.
		StandIn::ClearRecordedCalls();
		Case.Call();
		EXPECT_EQ(StandIn::GetRecordedCalls(), TArray<FString>({Case.Recorded}));
	}
	// Nothing travels by itself.
	EXPECT_EQ(GetGameWorld(), World);

	// Open level needs a world.
	StandIn::ClearRecordedCalls();
	UGameplayStatics::OpenLevel(nullptr, FName(TEXT("Arena")));
	EXPECT_EQ(StandIn::GetRecordedCalls(), TArray<FString>());
}

TEST_F(FTravelTest, PausingNeedsTheAuthorityOverTheWorld)
{
	StartGame(1);
	UWorld* World = GetGameWorld();
	EXPECT_FALSE(UGameplayStatics::IsGamePaused(World));
	// Any object that leads to a world will do as context; here the local player leads to the same
	// world that is then checked directly.
	EXPECT_TRUE(UGameplayStatics::SetGamePaused(GetLocalPlayer(), true));
	EXPECT_TRUE(World->IsPaused());
	EXPECT_TRUE(UGameplayStatics::IsGamePaused(World));
	EXPECT_TRUE(UGameplayStatics::SetGamePaused(World, false));
	EXPECT_FALSE(World->IsPaused());

	// The game is running unpaused when it turns into a client, so the refused request must both
	// return false and leave the world unpaused.
	StandIn::SetNetMode(World, NM_Client);
	EXPECT_FALSE(UGameplayStatics::SetGamePaused(World, true));
	EXPECT_FALSE(World->IsPaused());
	EXPECT_FALSE(UGameplayStatics::SetGamePaused(nullptr, true));
}

TEST_F(FTravelTest, FailuresReachTheirHandlersWithTheWorldAndTheDriver)
{
	StandIn::FGameStartOptions Client;
	Client.NetMode = NM_Client;
	StartGame(Client);
	UWorld* World = GetGameWorld();
	// The last argument decides whether the driver acts as a server: false for the game's driver,
	// true for the beacon's, as the IsServer checks below confirm. The world's own driver is the
	// one named NAME_GameNetDriver.
	UNetDriver* Game = StandIn::AddNetDriver(World, NAME_GameNetDriver, false);
	UNetDriver* Beacon = StandIn::AddNetDriver(World, FName(TEXT("BeaconNetDriver")), true);
	EXPECT_EQ(World->GetNetDriver(), Game);
	EXPECT_EQ(GEngine->FindNamedNetDriver(World, NAME_GameNetDriver), Game);
	EXPECT_EQ(GEngine->FindNamedNetDriver(World, FName(TEXT("BeaconNetDriver"))), Beacon);
	EXPECT_EQ(GEngine->FindNamedNetDriver(World, NAME_PendingNetDriver), nullptr);
	EXPECT_EQ(GEngine->FindNamedNetDriver(nullptr, NAME_GameNetDriver), nullptr);
	EXPECT_FALSE(Game->IsServer());
	EXPECT_TRUE(Beacon->IsServer());

	// A pending connection hangs on the world context rather than on a world, as the world to be
	// joined doesn't exist yet.
	FWorldContext& Context = *GetGameInstance()->GetWorldContext();
	UNetDriver* Pending = StandIn::SetPendingNetGame(Context);
	ASSERT_NE(Context.PendingNetGame, nullptr);
	EXPECT_EQ(Context.PendingNetGame->NetDriver, Pending);
	EXPECT_EQ(Pending->NetDriverName, NAME_PendingNetDriver);

	TArray<FString> Heard;
	// Each handler puts what it was given into one line. The world is compared by identity and a
	// missing world or driver is written as "none", so the handler copes with a failure that has
	// no world.
	GEngine->OnNetworkFailure().AddLambda([&Heard, World](UWorld* FailedWorld, UNetDriver* Driver, ENetworkFailure::Type Type, const FString& Error) {
		Heard.Add(FString::Printf(TEXT("network %s %s %s %s"), FailedWorld == World ? TEXT("world") : FailedWorld ? TEXT("other") : TEXT("none"), Driver ? *Driver->NetDriverName.ToString() : TEXT("none"), ENetworkFailure::ToString(Type), *Error));
	});
	GEngine->OnTravelFailure().AddLambda([&Heard, World](UWorld* FailedWorld, ETravelFailure::Type Type, const FString& Error) {
		Heard.Add(FString::Printf(TEXT("travel %s %s %s"), FailedWorld == World ? TEXT("world") : TEXT("none"), ETravelFailure::ToString(Type), *Error));
	});
	GEngine->BroadcastNetworkFailure(World, Game, ENetworkFailure::ConnectionLost, TEXT("lost"));
	// Fails without a world and without an error text. The entry therefore reads "none" for the
	// world, is known by its driver's name, and ends with the blank that the format puts before
	// the error.
	GEngine->BroadcastNetworkFailure(nullptr, Pending, ENetworkFailure::PendingConnectionFailure);
	GEngine->BroadcastTravelFailure(World, ETravelFailure::ServerTravelFailure, TEXT("no map"));
	EXPECT_EQ(Heard, TArray<FString>({TEXT("network world GameNetDriver ConnectionLost lost"), TEXT("network none PendingNetDriver PendingConnectionFailure "),
						 TEXT("travel world ServerTravelFailure no map")}));

	StandIn::SetPendingNetGame(Context, false);
	EXPECT_EQ(Context.PendingNetGame, nullptr);
}

TEST_F(FTravelTest, WithMapChangesPerformedATravelCallLoadsItsMapOnTheNextFrame)
{
	// Gives ReturnToMainMenu its destination. The setting names package and object, Start.Start,
	// while the map is requested by its package alone, /Game/Maps/Start.
	WriteProjectFile(TEXT("Config/DefaultEngine.ini"), TEXT("[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=/Game/Maps/Start.Start\n"));
	// Without this the travel calls are only recorded, as in the test of the recorded requests.
	StandIn::SetPerformMapChanges(true);
	StartGame(InMap(TEXT("Menu")));
	struct FCase
	{
		const char* Name;
		TFunction<void()> Call;
		const TCHAR* Recorded;
		// The map as LoadMap is given it, and the package of the world it makes.
		const TCHAR* Requested;
		const TCHAR* Loaded;
	};
	// The rows run in one game and build on each other: "?restart" expects Arena because the row
	// before it loaded Arena, so their order matters. Each lambda asks for the current world when
	// it runs, since every row replaces it. Options such as "?listen" stay in the record but are
	// cut from the requested map.
	const FCase Cases[] = {
		{"open level by name", [this] { UGameplayStatics::OpenLevel(GetGameWorld(), FName(TEXT("Arena"))); }, TEXT("OpenLevel Arena absolute=true options="), TEXT("Arena"), TEXT("/Game/Maps/Arena")},
		{"open level by path", [this] { UGameplayStatics::OpenLevel(GetGameWorld(), FName(TEXT("/Game/Maps/Play"))); }, TEXT("OpenLevel /Game/Maps/Play absolute=true options="), TEXT("/Game/Maps/Play"), TEXT("/Game/Maps/Play")},
		{"server travel with options", [this] { GetGameWorld()->ServerTravel(TEXT("/Game/Maps/Arena?listen")); }, TEXT("ServerTravel /Game/Maps/Arena?listen absolute=false notify=true"), TEXT("/Game/Maps/Arena"), TEXT("/Game/Maps/Arena")},
		{"server travel restarting the map", [this] { GetGameWorld()->ServerTravel(TEXT("?restart")); }, TEXT("ServerTravel ?restart absolute=false notify=true"), TEXT("/Game/Maps/Arena"), TEXT("/Game/Maps/Arena")},
		{"return to the main menu", [this] { GetGameInstance()->ReturnToMainMenu(); }, TEXT("ReturnToMainMenu"), TEXT("/Game/Maps/Start"), TEXT("/Game/Maps/Start")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UWorld* Before = GetGameWorld();
		// Kept as a copy from before the tick, because the journal names the map that was left and
		// the load replaces its world.
		const FString BeforeMap = Before->GetMapName();
		StandIn::ClearRecordedCalls();
		TakeJournal();
		Case.Call();
		EXPECT_EQ(StandIn::GetRecordedCalls(), TArray<FString>({Case.Recorded}));
		// The map loads with the engine's next frame, not inside the call.
		EXPECT_EQ(GetGameWorld(), Before);
		EXPECT_FSTREQ(StandIn::GetPendingMapChange(), Case.Requested);
		Tick();
		EXPECT_FSTREQ(GetGameWorld()->GetOutermost()->GetName(), Case.Loaded);
		EXPECT_TRUE(StandIn::GetPendingMapChange().IsEmpty());
		const TArray<FString> Journal = TakeJournal();
		// Guards the reads of the first and last entries below.
		ASSERT_FALSE(Journal.IsEmpty());
		// Only the two ends are checked; the full order between them is covered by the map load
		// test.
		EXPECT_FSTREQ(Journal[0], FString::Printf(TEXT("PreLoadMap %s from %s"), Case.Requested, *BeforeMap));
		EXPECT_FSTREQ(Journal.Last(), TEXT("PostLoadMap ") + GetGameWorld()->GetMapName());
	}
	// A later call before the frame replaces an earlier one.
	UGameplayStatics::OpenLevel(GetGameWorld(), FName(TEXT("Arena")));
	// Two requests are made before a single tick, and the map of the second one, Start, has to be
	// the one in place afterwards.
	GetGameInstance()->ReturnToMainMenu();
	Tick();
	EXPECT_FSTREQ(GetGameWorld()->GetOutermost()->GetName(), TEXT("/Game/Maps/Start"));
}
