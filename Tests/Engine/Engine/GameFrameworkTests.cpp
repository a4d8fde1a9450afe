// The game framework: the engine's order of subsystem lifecycles, lookups by class, world
// subsystems by world type, world contexts, and local players joining and leaving.

#include "Camera/PlayerCameraManager.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineTestHarness.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "LifecycleSubsystems.h"
#include "Misc/CoreDelegates.h"
#include "StandIn/EngineStandIn.h"

class FGameFrameworkTest : public FEngineTest
{
protected:
	void SetUp() override
	{
		// The journal is static, so whatever an earlier test left in it must go first.
		FLifecycleJournal::Get().Reset();
		// The delegates write to the subsystems' journal so that one comparison shows where they
		// fall between the subsystem calls.
		FCoreDelegates::OnPostEngineInit.AddLambda([] { FLifecycleJournal::Get().Add(TEXT("OnPostEngineInit")); });
		FCoreDelegates::OnEnginePreExit.AddLambda([] { FLifecycleJournal::Get().Add(TEXT("OnEnginePreExit")); });
		FCoreDelegates::OnPreExit.AddLambda([] { FLifecycleJournal::Get().Add(TEXT("OnPreExit")); });
	}

	// Hands over the entries and clears the journal, so a second call with nothing in between
	// gives an empty array.
	static TArray<FString> TakeJournal()
	{
		TArray<FString> Entries = FLifecycleJournal::Get();
		FLifecycleJournal::Get().Reset();
		return Entries;
	}

	static StandIn::FGameStartOptions Players(int32 Count)
	{
		StandIn::FGameStartOptions Options;
		Options.NumLocalPlayers = Count;
		return Options;
	}
};

TEST_F(FGameFrameworkTest, StartAndStopRunTheLifecyclesInTheEnginesOrder)
{
	UGameInstance* GameInstance = StandIn::StartGame(Players(2));
	ASSERT_NE(GameInstance, nullptr);
	// The order is engine, world, game instance, then players by index. The editor world subsystem
	// is also made for this game world, but it writes no entries and so does not appear.
	EXPECT_EQ(TakeJournal(), TArray<FString>({
								 TEXT("Initialize UJournalEngineSubsystem"),
								 TEXT("Initialize UJournalWorldSubsystem"),
								 TEXT("PostInitialize UJournalWorldSubsystem"),
								 // The demo subsystem is found first and asks for the menu subsystem.
								 TEXT("Initialize UJournalMenuSubsystem"),
								 TEXT("Initialize UJournalDemoSubsystem"),
								 TEXT("Initialize UJournalPlayerSubsystem 0"),
								 TEXT("Initialize UJournalPlayerSubsystem 1"),
								 TEXT("OnPostEngineInit"),
								 // The controllers are spawned once the actors are initialised, before play.
								 TEXT("ControllerChanged UJournalPlayerSubsystem 0"),
								 TEXT("ControllerChanged UJournalPlayerSubsystem 1"),
								 TEXT("BeginPlay UJournalWorldSubsystem"),
							 }));
	EXPECT_TRUE(GEngine->bIsInitialized);

	// Taken before the stop, because afterwards there is no engine or player left to ask.
	const TWeakObjectPtr<UJournalPlayerSubsystem> PlayerSubsystem = GameInstance->GetFirstGamePlayer()->GetSubsystem<UJournalPlayerSubsystem>();
	StandIn::StopEngine();
	// Players go last first and owners follow from the game instance out to the engine. The demo
	// subsystem was made first and created the menu subsystem during its own Initialize, so it
	// goes first here although its Initialize entry came second.
	EXPECT_EQ(TakeJournal(), TArray<FString>({
								 TEXT("OnEnginePreExit"),
								 TEXT("Deinitialize UJournalPlayerSubsystem 1"),
								 TEXT("Deinitialize UJournalPlayerSubsystem 0"),
								 // Game-instance subsystems go in the order they were made.
								 TEXT("Deinitialize UJournalDemoSubsystem"),
								 TEXT("Deinitialize UJournalMenuSubsystem"),
								 TEXT("Deinitialize UJournalWorldSubsystem"),
								 TEXT("Deinitialize UJournalEngineSubsystem"),
								 TEXT("OnPreExit"),
							 }));
	EXPECT_EQ(GEngine, nullptr);
	EXPECT_FALSE(PlayerSubsystem.IsValid());

	// Stopping an engine that is already stopped does nothing and writes nothing.
	StandIn::StopEngine();
	EXPECT_EQ(TakeJournal(), TArray<FString>());
}

TEST_F(FGameFrameworkTest, AnEngineLeftRunningIsStoppedByTheWorldReset)
{
	StandIn::StartGame(Players(1));
	// Drops the entries of the start, so that what is read below comes from the reset.
	TakeJournal();
	StandIn::ResetWorld();
	EXPECT_EQ(GEngine, nullptr);
	const TArray<FString> Journal = TakeJournal();
	EXPECT_TRUE(Journal.Contains(TEXT("Deinitialize UJournalPlayerSubsystem 0")));
	EXPECT_TRUE(Journal.Contains(TEXT("Deinitialize UJournalEngineSubsystem")));
}

TEST_F(FGameFrameworkTest, SubsystemsAreFoundByTheirClassOrABaseClass)
{
	UGameInstance* GameInstance = StandIn::StartGame(Players(2));
	UWorld* World = GameInstance->GetWorld();
	ULocalPlayer* First = GameInstance->GetLocalPlayerByIndex(0);
	ULocalPlayer* Second = GameInstance->GetLocalPlayerByIndex(1);

	UJournalEngineSubsystem* EngineSubsystem = GEngine->GetEngineSubsystem<UJournalEngineSubsystem>();
	ASSERT_NE(EngineSubsystem, nullptr);
	// Asking for the abstract base returns the one concrete instance, and the array lookup below
	// counts it once.
	EXPECT_EQ(GEngine->GetEngineSubsystem<UJournalAbstractEngineSubsystem>(), EngineSubsystem);
	EXPECT_EQ(GEngine->GetEngineSubsystemBase(UJournalEngineSubsystem::StaticClass()), EngineSubsystem);
	EXPECT_EQ(GEngine->GetEngineSubsystemBase(nullptr), nullptr);
	EXPECT_EQ(GEngine->GetEngineSubsystemArray<UJournalAbstractEngineSubsystem>().Num(), 1);
	EXPECT_EQ(EngineSubsystem->GetOuter(), GEngine);

	UJournalDemoSubsystem* Demo = GameInstance->GetSubsystem<UJournalDemoSubsystem>();
	UJournalMenuSubsystem* Menu = UGameInstance::GetSubsystem<UJournalMenuSubsystem>(GameInstance);
	ASSERT_NE(Demo, nullptr);
	ASSERT_NE(Menu, nullptr);
	EXPECT_EQ(Demo->Menu, Menu);
	EXPECT_EQ(Demo->GetGameInstance(), GameInstance);
	EXPECT_EQ(Demo->GetWorld(), World);
	// The array follows the order of creation, demo then menu, and not the order in which their
	// Initialize calls finished.
	EXPECT_EQ(GameInstance->GetSubsystemArray<UGameInstanceSubsystem>(), TArray<UGameInstanceSubsystem*>({Demo, Menu}));
	// The static form accepts a null game instance and answers null, so callers need not check
	// first.
	EXPECT_EQ(UGameInstance::GetSubsystem<UJournalMenuSubsystem>(nullptr), nullptr);

	UJournalPlayerSubsystem* FirstSubsystem = First->GetSubsystem<UJournalPlayerSubsystem>();
	UJournalPlayerSubsystem* SecondSubsystem = ULocalPlayer::GetSubsystem<UJournalPlayerSubsystem>(Second);
	ASSERT_NE(FirstSubsystem, nullptr);
	ASSERT_NE(SecondSubsystem, nullptr);
	EXPECT_NE(FirstSubsystem, SecondSubsystem);
	EXPECT_EQ(FirstSubsystem->GetLocalPlayer(), First);
	EXPECT_EQ(SecondSubsystem->GetLocalPlayer<ULocalPlayer>(), Second);
	EXPECT_EQ(SecondSubsystem->GetWorld(), World);
	EXPECT_EQ(First->GetSubsystemBase(UJournalPlayerSubsystem::StaticClass()), FirstSubsystem);

	UJournalWorldSubsystem* WorldSubsystem = World->GetSubsystem<UJournalWorldSubsystem>();
	ASSERT_NE(WorldSubsystem, nullptr);
	EXPECT_EQ(&WorldSubsystem->GetWorldRef(), World);
	EXPECT_EQ(UWorld::GetSubsystem<UJournalWorldSubsystem>(World), WorldSubsystem);
	// The two are the plain world subsystem and the editor one, which supports game worlds as
	// well.
	EXPECT_EQ(World->GetSubsystemArray<UWorldSubsystem>().Num(), 2);

	// A kind of subsystem never lands in another kind's collection.
	EXPECT_EQ(GameInstance->GetSubsystemBase(UJournalPlayerSubsystem::StaticClass()), nullptr);
	EXPECT_EQ(First->GetSubsystemBase(UJournalMenuSubsystem::StaticClass()), nullptr);
}

TEST_F(FGameFrameworkTest, SubsystemsSurviveGarbageCollectionWhileTheirOwnersRun)
{
	UGameInstance* GameInstance = StandIn::StartGame(Players(1));
	// The subsystems are held weakly here, so only their owners can carry them through the
	// collection.
	const TWeakObjectPtr<UJournalMenuSubsystem> Menu = GameInstance->GetSubsystem<UJournalMenuSubsystem>();
	const TWeakObjectPtr<UJournalPlayerSubsystem> Player = GameInstance->GetFirstGamePlayer()->GetSubsystem<UJournalPlayerSubsystem>();
	const TWeakObjectPtr<UJournalWorldSubsystem> WorldSubsystem = GameInstance->GetWorld()->GetSubsystem<UJournalWorldSubsystem>();
	const TWeakObjectPtr<UJournalEngineSubsystem> EngineSubsystem = GEngine->GetEngineSubsystem<UJournalEngineSubsystem>();
	// So do the player's controller with its input and camera, and the game's viewport client.
	APlayerController* Controller = GameInstance->GetFirstLocalPlayerController();
	ASSERT_NE(Controller, nullptr);
	// A member that was null to begin with would also fail the validity check below, so the loop
	// proves that these objects were made as well as kept.
	const TWeakObjectPtr<UObject> Kept[] = {Controller, Controller->PlayerInput.Get(), Controller->PlayerCameraManager.Get(), GameInstance->GetGameViewportClient()};
	CollectGarbage(RF_NoFlags);
	for (const TWeakObjectPtr<UObject>& Object : Kept)
	{
		EXPECT_TRUE(Object.IsValid());
	}
	EXPECT_TRUE(Menu.IsValid());
	EXPECT_TRUE(Player.IsValid());
	EXPECT_TRUE(WorldSubsystem.IsValid());
	EXPECT_TRUE(EngineSubsystem.IsValid());
	EXPECT_EQ(GEngine->GetWorldContexts()[0].OwningGameInstance, GameInstance);
	EXPECT_EQ(GameInstance->GetNumLocalPlayers(), 1);
}

TEST_F(FGameFrameworkTest, WorldSubsystemsAreMadeOnlyForTheWorldTypesTheySupport)
{
	struct FCase
	{
		EWorldType::Type WorldType;
		bool bGameOnlySubsystem;
		bool bEditorToo;
		bool bGameWorld;
	};
	// Being a game world and having these subsystems are separate questions: GamePreview counts as
	// a game world, yet neither subsystem is made for it. Editor is the reverse, with one
	// subsystem but no game world.
	const FCase Cases[] = {
		{EWorldType::Game, true, true, true},
		{EWorldType::PIE, true, true, true},
		{EWorldType::Editor, false, true, false},
		{EWorldType::EditorPreview, false, false, false},
		{EWorldType::GamePreview, false, false, true},
		{EWorldType::Inactive, false, false, false},
		{EWorldType::None, false, false, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(static_cast<int32>(Case.WorldType));
		UWorld* World = UWorld::CreateWorld(Case.WorldType, false);
		ASSERT_NE(World, nullptr);
		EXPECT_TRUE(World->IsInitialized());
		EXPECT_EQ(World->GetSubsystem<UJournalWorldSubsystem>() != nullptr, Case.bGameOnlySubsystem);
		EXPECT_EQ(World->GetSubsystem<UJournalEditorWorldSubsystem>() != nullptr, Case.bEditorToo);
		EXPECT_EQ(World->IsGameWorld(), Case.bGameWorld);
		World->CleanupWorld();
		// Cleanup takes the subsystems away while the world object can still be asked. For types
		// that never had one, this holds from the start.
		EXPECT_EQ(World->GetSubsystem<UJournalEditorWorldSubsystem>(), nullptr);
	}
}

TEST_F(FGameFrameworkTest, WorldsBeginPlayOnceAndAfterTheirSubsystemsHearOfIt)
{
	StandIn::FGameStartOptions Options;
	// Keeps the start from going into play, so that the test can make that call itself.
	Options.bBeginPlay = false;
	UWorld* World = StandIn::StartGame(Options)->GetWorld();
	EXPECT_FALSE(World->HasBegunPlay());
	TakeJournal();

	World->BeginPlay();
	// The repeated call is deliberate: the journal below must still hold a single BeginPlay entry.
	World->BeginPlay();
	EXPECT_TRUE(World->HasBegunPlay());
	// Subsystems are told before the world counts as playing. The field starts as true, so reading
	// false also proves that the call arrived.
	EXPECT_FALSE(World->GetSubsystem<UJournalWorldSubsystem>()->bSawBegunPlay);
	EXPECT_EQ(TakeJournal(), TArray<FString>({TEXT("BeginPlay UJournalWorldSubsystem")}));

	EXPECT_FALSE(World->IsPaused());
	StandIn::SetWorldPaused(World, true);
	EXPECT_TRUE(World->IsPaused());
	EXPECT_EQ(World->GetNetMode(), NM_Standalone);
	StandIn::SetNetMode(World, NM_Client);
	EXPECT_TRUE(World->IsNetMode(NM_Client));

	EXPECT_FALSE(World->bIsTearingDown);
	// Runs inside StopEngine: the world is not yet tearing down when the pre-exit delegate fires,
	// but it is once the stop has finished.
	FCoreDelegates::OnEnginePreExit.AddLambda([World] { EXPECT_FALSE(World->bIsTearingDown); });
	StandIn::StopEngine();
	EXPECT_TRUE(World->bIsTearingDown);
}

TEST_F(FGameFrameworkTest, WorldContextsKeepTheirGamesApart)
{
	UGameInstance* Game = StandIn::StartGame(Players(1));
	// The second game differs in world type and player count, so a lookup that mixed up the two
	// games would be noticed.
	StandIn::FGameStartOptions PlayInEditor = Players(2);
	PlayInEditor.WorldType = EWorldType::PIE;
	UGameInstance* Editor = StandIn::StartGame(PlayInEditor);
	UWorld* GameWorld = Game->GetWorld();
	UWorld* EditorWorld = Editor->GetWorld();
	ASSERT_NE(GameWorld, EditorWorld);

	const TIndirectArray<FWorldContext>& Contexts = GEngine->GetWorldContexts();
	// Contexts are listed in the order the games were started, which the indices below depend on.
	ASSERT_EQ(Contexts.Num(), 2);
	EXPECT_EQ(Contexts[0].WorldType, EWorldType::Game);
	EXPECT_EQ(Contexts[0].OwningGameInstance, Game);
	EXPECT_EQ(Contexts[0].World(), GameWorld);
	EXPECT_EQ(Contexts[1].WorldType, EWorldType::PIE);
	EXPECT_EQ(Contexts[1].OwningGameInstance, Editor);
	EXPECT_TRUE(EditorWorld->IsPlayInEditor());
	EXPECT_EQ(GameWorld->GetGameInstance(), Game);
	EXPECT_EQ(EditorWorld->GetGameInstance<UGameInstance>(), Editor);
	// Both routes must lead to the same context object, so pointers are compared and not contents.
	EXPECT_EQ(Game->GetWorldContext(), GEngine->GetWorldContextFromWorld(GameWorld));
	EXPECT_EQ(Editor->GetWorldContext(), GEngine->GetWorldContextFromGameInstance(Editor));

	EXPECT_EQ(GEngine->GetFirstGamePlayer(GameWorld), Game->GetFirstGamePlayer());
	EXPECT_EQ(GEngine->GetFirstGamePlayer(EditorWorld), Editor->GetFirstGamePlayer());
	EXPECT_NE(Game->GetFirstGamePlayer(), Editor->GetFirstGamePlayer());
	// This world was created without a game instance, so there is no player to find, and a null
	// world is answered the same way.
	EXPECT_EQ(GEngine->GetFirstGamePlayer(UWorld::CreateWorld(EWorldType::Game, false)), nullptr);
	EXPECT_EQ(GEngine->GetFirstGamePlayer(nullptr), nullptr);
	// Each game has its own subsystems.
	EXPECT_NE(Game->GetSubsystem<UJournalMenuSubsystem>(), Editor->GetSubsystem<UJournalMenuSubsystem>());

	// The remaining context moves from index 1 to 0. The first game instance still exists, but
	// without its context it no longer reaches a world.
	GEngine->DestroyWorldContext(GameWorld);
	ASSERT_EQ(GEngine->GetWorldContexts().Num(), 1);
	EXPECT_EQ(GEngine->GetWorldContexts()[0].OwningGameInstance, Editor);
	EXPECT_EQ(Game->GetWorldContext(), nullptr);
	EXPECT_EQ(Game->GetWorld(), nullptr);
}

TEST_F(FGameFrameworkTest, ContextObjectsLeadToTheirWorld)
{
	UGameInstance* GameInstance = StandIn::StartGame(Players(1));
	UWorld* World = GameInstance->GetWorld();
	ULocalPlayer* Player = GameInstance->GetFirstGamePlayer();
	// The class alone does not lead to a world: this menu subsystem sits in the transient package
	// and not in a game instance.
	UObject* Loose = NewObject<UJournalMenuSubsystem>(GetTransientPackage());

	struct FCase
	{
		const char* Name;
		const UObject* Object;
		UWorld* Expected;
	};
	// An engine subsystem belongs to no single world, so it gives null just like the loose object
	// and the null pointer.
	const FCase Cases[] = {
		{"world", World, World},
		{"game instance", GameInstance, World},
		{"local player", Player, World},
		{"player subsystem", Player->GetSubsystem<UJournalPlayerSubsystem>(), World},
		{"game-instance subsystem", GameInstance->GetSubsystem<UJournalMenuSubsystem>(), World},
		{"world subsystem", World->GetSubsystem<UJournalWorldSubsystem>(), World},
		{"engine subsystem", GEngine->GetEngineSubsystem<UJournalEngineSubsystem>(), nullptr},
		{"object outside any game", Loose, nullptr},
		{"null", nullptr, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(GEngine->GetWorldFromContextObject(Case.Object, EGetWorldErrorMode::ReturnNull), Case.Expected);
	}
	// The failing rows above used ReturnNull, which stays silent; LogAndReturnNull gives the same
	// result below but adds one line.
	EXPECT_EQ(CountLogLinesContaining(TEXT("No world was found")), 0);
	EXPECT_EQ(GEngine->GetWorldFromContextObject(Loose, EGetWorldErrorMode::LogAndReturnNull), nullptr);
	EXPECT_EQ(CountLogLinesContaining(TEXT("No world was found for object")), 1);
}

TEST_F(FGameFrameworkTest, PlayersJoinAndLeaveWithTheirSubsystems)
{
	UGameInstance* GameInstance = StandIn::StartGame(Players(1));
	TArray<FString> Events;
	// Bound after the start, so the first player's joining is not recorded, though its removal at
	// shutdown will be.
	GameInstance->OnLocalPlayerAddedEvent.AddLambda([&Events](ULocalPlayer* Player) { Events.Add(FString::Printf(TEXT("added %d"), Player->GetControllerId())); });
	GameInstance->OnLocalPlayerRemovedEvent.AddLambda([&Events](ULocalPlayer* Player) { Events.Add(FString::Printf(TEXT("removed %d"), Player->GetControllerId())); });
	TakeJournal();

	struct FJoin
	{
		int32 ControllerId;
		const TCHAR* Error;
	};
	// The game starts with controller 0, so 2, 5 and 1 fill the four places. The second row fails
	// because 0 is taken. The last one has an unused id but finds the game full.
	const FJoin Joins[] = {
		{2, TEXT("")},
		{0, TEXT("A local player already exists for PlatformUserId 0,")},
		{5, TEXT("")},
		{1, TEXT("")},
		{3, TEXT("Maximum number of players (4) already created.  Unable to create more.")},
	};
	for (const FJoin& Join : Joins)
	{
		SCOPED_TRACE(Join.ControllerId);
		// The old text shows that a successful call clears the error, since the rows that succeed
		// expect it to be empty.
		FString Error = TEXT("stale");
		ULocalPlayer* Player = GameInstance->CreateLocalPlayer(Join.ControllerId, Error, true);
		EXPECT_FSTREQ(Error, Join.Error);
		// A player comes back exactly when there is no error text; the first character tells
		// whether the row expects one.
		EXPECT_EQ(Player == nullptr, *Join.Error != TEXT('\0'));
	}
	// This is a copy, so Joined keeps the original order after a removal, and Joined[2] goes on
	// meaning the player with controller 5.
	const TArray<ULocalPlayer*> Joined = GameInstance->GetLocalPlayers();
	ASSERT_EQ(Joined.Num(), 4);
	// The index follows the order of joining and has no tie to the controller id: index 1 has
	// controller 2, and index 3 has controller 1.
	const int32 ExpectedControllers[] = {0, 2, 5, 1};
	for (int32 Index = 0; Index < Joined.Num(); ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_EQ(Joined[Index]->GetLocalPlayerIndex(), Index);
		EXPECT_EQ(Joined[Index]->GetControllerId(), ExpectedControllers[Index]);
		EXPECT_EQ(Joined[Index]->GetPlatformUserId(), FPlatformUserId::CreateFromInternalId(ExpectedControllers[Index]));
		EXPECT_EQ(Joined[Index]->GetPlatformUserIndex(), ExpectedControllers[Index]);
		EXPECT_EQ(GameInstance->FindLocalPlayerFromControllerId(ExpectedControllers[Index]), Joined[Index]);
		EXPECT_EQ(Joined[Index]->GetGameInstance(), GameInstance);
	}
	// A player that joins a running game gets its controller at once.
	EXPECT_EQ(TakeJournal(), TArray<FString>({
								 TEXT("Initialize UJournalPlayerSubsystem 1"),
								 TEXT("ControllerChanged UJournalPlayerSubsystem 1"),
								 TEXT("Initialize UJournalPlayerSubsystem 2"),
								 TEXT("ControllerChanged UJournalPlayerSubsystem 2"),
								 TEXT("Initialize UJournalPlayerSubsystem 3"),
								 TEXT("ControllerChanged UJournalPlayerSubsystem 3"),
							 }));

	// The leaving player's subsystem goes down while the player still has its index.
	ULocalPlayer* Leaving = Joined[1];
	EXPECT_TRUE(GameInstance->RemoveLocalPlayer(Leaving));
	EXPECT_EQ(TakeJournal(), TArray<FString>({TEXT("Deinitialize UJournalPlayerSubsystem 1")}));
	// Once removed, the player has no index and no subsystem, and those behind it move up: the
	// player with controller 5 goes from index 2 to 1.
	EXPECT_EQ(Leaving->GetLocalPlayerIndex(), INDEX_NONE);
	EXPECT_EQ(Leaving->GetSubsystem<UJournalPlayerSubsystem>(), nullptr);
	EXPECT_EQ(Joined[2]->GetLocalPlayerIndex(), 1);
	EXPECT_EQ(GameInstance->GetLocalPlayerByIndex(1), Joined[2]);
	// A player that has already left, or null, is refused with false.
	EXPECT_FALSE(GameInstance->RemoveLocalPlayer(Leaving));
	EXPECT_FALSE(GameInstance->RemoveLocalPlayer(nullptr));

	// The freed place can be taken again.
	FString Error;
	// Controller 2 is free again, but the player is appended after 0, 5 and 1, so it gets index 3
	// and not its old 1.
	ULocalPlayer* Rejoined = GameInstance->CreateLocalPlayer(2, Error, true);
	ASSERT_NE(Rejoined, nullptr) << TCHAR_TO_UTF8(*Error);
	EXPECT_EQ(Rejoined->GetLocalPlayerIndex(), 3);
	EXPECT_NE(Rejoined->GetSubsystem<UJournalPlayerSubsystem>(), nullptr);

	EXPECT_EQ(GEngine->GetFirstGamePlayer(GameInstance->GetWorld()), Joined[0]);

	// Shutdown lets the players leave, last first.
	StandIn::StopEngine();
	// After the rejoin the controllers stand as 0, 5, 1, 2. Taking them from the end gives the
	// last four removals: 2, 1, 5, 0.
	EXPECT_EQ(Events, TArray<FString>({TEXT("added 2"), TEXT("added 5"), TEXT("added 1"), TEXT("removed 2"), TEXT("added 2"), TEXT("removed 2"),
						  TEXT("removed 1"), TEXT("removed 5"), TEXT("removed 0")}));
}

TEST_F(FGameFrameworkTest, ADedicatedServerHasNoPlayersAndSkipsClientSubsystems)
{
	StandIn::FGameStartOptions Options = Players(0);
	// Must be set before the start, because the demo subsystem asks whether this is a dedicated
	// server when the game instance decides what to make.
	Options.NetMode = NM_DedicatedServer;
	UGameInstance* GameInstance = StandIn::StartGame(Options);
	EXPECT_TRUE(GameInstance->IsDedicatedServerInstance());
	EXPECT_EQ(GameInstance->GetSubsystem<UJournalDemoSubsystem>(), nullptr);
	// The menu subsystem is made in its own right, so it exists even when the demo that would
	// request it does not.
	EXPECT_NE(GameInstance->GetSubsystem<UJournalMenuSubsystem>(), nullptr);

	FString Error;
	EXPECT_EQ(GameInstance->CreateLocalPlayer(0, Error, true), nullptr);
	EXPECT_FSTREQ(Error, TEXT("Dedicated server cannot have local players"));
	EXPECT_EQ(GEngine->GetFirstGamePlayer(GameInstance->GetWorld()), nullptr);
}

TEST_F(FGameFrameworkTest, DependenciesAreForInitializeOnly)
{
	StandIn::StartGame(Players(0));
	// This collection is built by hand and is not initialising any subsystem, so the request
	// returns null and logs a message instead of making one.
	FSubsystemCollection<UGameInstanceSubsystem> Collection;
	EXPECT_EQ(Collection.InitializeDependency<UJournalMenuSubsystem>(), nullptr);
	EXPECT_EQ(CountLogLinesContaining(TEXT("InitializeDependency(JournalMenuSubsystem) is called outside a subsystem's Initialize")), 1);
}

TEST_F(FGameFrameworkTest, WorldsAreNamedAfterTheirPackages)
{
	struct FCase
	{
		const char* Name;
		UWorld* World;
		const TCHAR* PathName;
	};
	// The worlds are created while the table is built. Initialisers in braces run from first to
	// last, which fixes the numbers 1 and 2 of the untitled worlds. In the last row no name is
	// given, so the world takes the last part of its package's path, Lobby.
	const FCase Cases[] = {
		{"first untitled", UWorld::CreateWorld(EWorldType::Game, false), TEXT("/Temp/Untitled_1.Untitled_1")},
		{"second untitled", UWorld::CreateWorld(EWorldType::Game, false), TEXT("/Temp/Untitled_2.Untitled_2")},
		{"named", UWorld::CreateWorld(EWorldType::Game, false, FName(TEXT("Arena"))), TEXT("/Temp/Arena.Arena")},
		{"in a map package", UWorld::CreateWorld(EWorldType::Game, false, NAME_None, CreatePackage(TEXT("/Game/Maps/Lobby"))), TEXT("/Game/Maps/Lobby.Lobby")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_NE(Case.World, nullptr);
		EXPECT_FSTREQ(Case.World->GetPathName(), Case.PathName);
	}
}

TEST_F(FGameFrameworkTest, EmptyPlayerSlotsAreSkippedWhereTheEngineSkipsThem)
{
	UGameInstance* GameInstance = StandIn::StartGame(Players(2));
	ULocalPlayer* First = GameInstance->GetLocalPlayerByIndex(0);
	ULocalPlayer* Second = GameInstance->GetLocalPlayerByIndex(1);
	// The empty slot goes in front, so the two players move to indices 1 and 2 and the count
	// becomes 3.
	StandIn::InsertNullLocalPlayer(GameInstance, 0);
	ASSERT_EQ(GameInstance->GetNumLocalPlayers(), 3);

	// The first slot is what the engine calls the first player, even when it is empty.
	EXPECT_EQ(GameInstance->GetFirstGamePlayer(), nullptr);
	// Unlike the call above, this one passes over empty slots and reaches the controller of the
	// player now at index 1.
	EXPECT_EQ(GameInstance->GetFirstLocalPlayerController(), First->PlayerController);
	// The search also passes over the empty slot. The second player keeps controller id 1 even
	// though its index has become 2.
	EXPECT_EQ(GameInstance->FindLocalPlayerFromControllerId(1), Second);
	EXPECT_EQ(Second->GetLocalPlayerIndex(), 2);
	// Null is refused even while the list holds a null entry, so this call cannot be used to clear
	// an empty slot.
	EXPECT_FALSE(GameInstance->RemoveLocalPlayer(nullptr));

	// Shutting down passes over the empty slot.
	TakeJournal();
	StandIn::StopEngine();
	const TArray<FString> Journal = TakeJournal();
	// The entries name 1 and 2, not 0 and 1, because each subsystem looks up its player's index as
	// it goes down and the empty slot still counts.
	EXPECT_TRUE(Journal.Contains(TEXT("Deinitialize UJournalPlayerSubsystem 1")));
	EXPECT_TRUE(Journal.Contains(TEXT("Deinitialize UJournalPlayerSubsystem 2")));
}
