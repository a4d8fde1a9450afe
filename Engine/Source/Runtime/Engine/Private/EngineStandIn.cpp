/*
 * Runs a small engine step by step under the caller's control. StartGame builds the engine if
 * needed, then a game instance with its context, world, viewport and local players; TickEngine
 * advances one frame, LoadMap and SeamlessTravel exchange the world, and StopEngine takes
 * everything down. RequestMapChange merely notes a map name, which the next TickEngine hands to
 * LoadMap. Recorded calls, received input and the pending change live in function-local statics
 * that outlast an engine, until ResetEngine clears them. The access structs collect the reads and
 * writes of engine class members that the StandIn functions need.
 */
#include "StandIn/EngineStandIn.h"

#include "MapChanges.h"

#include "Camera/PlayerCameraManager.h"
#include "Components/InputComponent.h"
#include "ContentAssets.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Level.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetDriver.h"
#include "Engine/PendingNetGame.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "InputKeyEventArgs.h"
#include "Misc/CoreDelegates.h"
#include "Misc/Paths.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "Slate/SceneViewport.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SViewport.h"
#include "Widgets/SWindow.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/ObjectStandIn.h"
#include "UObject/Package.h"

namespace StandIn
{
	struct FInputAccess
	{
		static UPlayerInput* Input(const APlayerController* Controller)
		{
			// The controller must already have its PlayerInput, so asking for the flush count
			// earlier than that asserts.
			check(Controller && Controller->PlayerInput);
			return Controller->PlayerInput;
		}
		static int32 FlushCount(const APlayerController* Controller) { return Input(Controller)->FlushCount; }
		static TSharedPtr<SWidget> WidgetToFocus(const APlayerController* Controller) { return Controller->InputModeWidgetToFocus; }
		static int32 ModeChanges(const APlayerController* Controller) { return Controller->InputModeChanges; }
		static const FString& ModeName(const APlayerController* Controller) { return Controller->CurrentInputModeDebugString; }
		static const TArray<TWeakObjectPtr<UInputComponent>>& Stack(const APlayerController* Controller) { return Controller->CurrentInputStack; }
	};

	struct FViewportAccess
	{
		// The game window: window, viewport widget, and the overlay content goes into as its content.
		static void OpenViewport(UGameViewportClient& Client, FIntPoint Size)
		{
			const FVector2D ClientSize(Size.X, Size.Y);
			TSharedPtr<SViewport> ViewportWidget;
			TSharedPtr<SOverlay> Overlay;
			// SAssignNew fills ViewportWidget and Overlay while the nested expression is
			// evaluated, so both are valid from the next line on.
			TSharedRef<SWindow> Window = SNew(SWindow).ClientSize(ClientSize)[SAssignNew(ViewportWidget, SViewport)[SAssignNew(Overlay, SOverlay)]];
			// The scene viewport needs the widget to be constructed and the widget needs the
			// viewport as its interface, so the link back is made in a second step below.
			Client.OwnedViewport = MakeShared<FSceneViewport>(&Client, ViewportWidget);
			// A plain pointer into OwnedViewport, valid only as long as that holds the same
			// object.
			Client.Viewport = Client.OwnedViewport.Get();
			ViewportWidget->SetViewportInterface(Client.OwnedViewport.ToSharedRef());
			Client.OwnedWindow = Window;
			Client.GameViewportWidget = ViewportWidget;
			Client.SetViewportOverlayWidget(Window, Overlay.ToSharedRef());
			// As the game engine does, so that Slate's frame paints the game window and hit-tests it.
			if (FSlateApplication::IsInitialized())
			{
				FSlateApplication::Get().AddWindow(Window);
			}
		}
		static TArray<FViewportContent> Content(const UGameViewportClient& Client)
		{
			TArray<FViewportContent> Result;
			// The client's reference to the overlay is weak; once the overlay is gone the result
			// is simply empty.
			if (const TSharedPtr<SOverlay> Overlay = Client.ViewportOverlayWidget.Pin())
			{
				for (int32 Index = 0; Index < Overlay->GetNumWidgets(); ++Index)
				{
					Result.Add(FViewportContent{Overlay->GetSlot(Index).GetWidget(), Overlay->GetSlot(Index).GetZOrder()});
				}
			}
			return Result;
		}
		// Changes Window alone; OwnedWindow keeps the window that OpenViewport made.
		static void SetWindow(UGameViewportClient& Client, TSharedPtr<SWindow> Window) { Client.Window = Window; }
		static void SetGameViewportWidget(UGameViewportClient& Client, TSharedPtr<SViewport> Widget) { Client.GameViewportWidget = Widget; }
	};

	struct FCameraAccess
	{
		static void SetRefuse(APlayerCameraManager& Manager, bool bRefuse) { Manager.bRefuseNewModifiers = bRefuse; }
	};

	struct FGameInstanceAccess
	{
		// Hands out the live array, so InsertNullLocalPlayer edits the game instance's own list.
		static TArray<ULocalPlayer*>& Players(UGameInstance& GameInstance) { return GameInstance.LocalPlayers; }
		static const TArray<UObject*>& Referenced(const UGameInstance& GameInstance) { return GameInstance.ReferencedObjects; }
	};

	struct FNetAccess
	{
		static void SetServer(UNetDriver& Driver, bool bIsServer) { Driver.bIsServer = bIsServer; }
	};

	struct FTravelAccess
	{
		// SeamlessTravel steps through three states: (true, false) when travel starts, (true,
		// true) from the transition on, and (false, false) when it is over.
		static void Set(FSeamlessTravelHandler& Handler, bool bInTransition, bool bSwitchedToDefaultMap)
		{
			Handler.bTransitionInProgress = bInTransition;
			Handler.bSwitchedToDefaultMap = bSwitchedToDefaultMap;
		}
	};
}

namespace
{
	// Before Core's own reset (order 0), so that the subsystems go down against live core state.
	constexpr int32 EngineResetOrder = -10;

	TArray<FString>& RecordedCalls()
	{
		// A function-local static is constructed on first use, so calls made during static
		// initialization find a valid array.
		static TArray<FString> Calls;
		return Calls;
	}

	// The map change a travel call asked for, performed by the next engine frame when enabled.
	struct FPendingMapChange
	{
		// While this is off, RequestMapChange drops what it is given.
		bool bPerform = false;
		// Weak, so a game instance destroyed before the next frame cancels the change.
		TWeakObjectPtr<UGameInstance> GameInstance;
		// An empty name means that nothing is pending.
		FString MapName;
	};

	FPendingMapChange& PendingMapChange()
	{
		static FPendingMapChange Pending;
		return Pending;
	}

	// What the game viewport passed to each controller; controllers are not reused within a world.
	TMap<const APlayerController*, TArray<FString>>& ReceivedInput()
	{
		static TMap<const APlayerController*, TArray<FString>> Lines;
		return Lines;
	}

	void ResetEngine()
	{
		// Stopping comes first: the shutdown broadcasts still need their listeners, and anything
		// recorded during it is cleared by the lines that follow.
		StandIn::StopEngine();
		RecordedCalls().Reset();
		PendingMapChange() = FPendingMapChange();
		ReceivedInput().Empty();
		FWorldDelegates::OnWorldInitializedActors.Clear();
		FWorldDelegates::OnWorldBeginTearDown.Clear();
		FWorldDelegates::OnWorldCleanup.Clear();
		FWorldDelegates::OnPostWorldCleanup.Clear();
		FWorldDelegates::OnSeamlessTravelStart.Clear();
		FWorldDelegates::OnSeamlessTravelTransition.Clear();
		FCoreUObjectDelegates::PreLoadMapWithContext.Clear();
		FCoreUObjectDelegates::PostLoadMapWithWorld.Clear();
		FViewport::ViewportResizedEvent.Clear();
	}


	// As the engine does once play begins: the game viewport becomes the game's viewport and each
	// local player's Slate user focuses it.
	void FocusGameViewport(const FWorldContext& Context)
	{
		const UGameViewportClient* Client = Context.GameViewport;
		const TSharedPtr<SViewport> ViewportWidget = Client ? Client->GetGameViewportWidget() : nullptr;
		// Leaves quietly without Slate or without a viewport, as for a dedicated server or a game
		// started with bCreateViewport off.
		if (!FSlateApplication::IsInitialized() || !ViewportWidget.IsValid())
		{
			return;
		}
		FSlateApplication::Get().RegisterGameViewport(ViewportWidget.ToSharedRef());
		// Entries can be null, see InsertNullLocalPlayer, and a player may have no Slate user;
		// both are skipped.
		for (ULocalPlayer* Player : Context.OwningGameInstance->GetLocalPlayers())
		{
			if (const TSharedPtr<FSlateUser> SlateUser = Player ? Player->GetSlateUser() : nullptr)
			{
				FSlateApplication::Get().SetUserFocus(static_cast<uint32>(SlateUser->GetUserIndex()), ViewportWidget);
			}
		}
	}

	void RegisterEngineReset()
	{
		// Several entry points call this function; the static makes sure that the reset is
		// registered once.
		static const bool bRegistered = [] {
			StandIn::RegisterWorldReset(TEXT("Engine"), EngineResetOrder, &ResetEngine);
			return true;
		}();
		(void)bRegistered;
	}
	// At start-up too, so that the world events are cleared even for tests that never start an engine.
	const bool bEngineResetAtStartUp = (RegisterEngineReset(), true);

	UEngine* MakeEngine()
	{
		RegisterEngineReset();
		// Done before Init, so the project's assets are registered by the time the subsystems
		// start.
		UE::Engine::Private::RegisterContentAssets();
		// GEngine is assigned before Init runs, so code started by Init can already reach the
		// engine through it.
		GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("GameEngine")));
		// Rooted so that garbage collection leaves the engine alone; StopEngine removes the root
		// again.
		GEngine->AddToRoot();
		GEngine->Init(nullptr);
		return GEngine;
	}

	// A map's world: "/Game/Maps/Arena" as given, a bare name under "/Game/Maps/"; play-in-editor
	// worlds get the editor's "UEDPIE_<instance>_" prefix on the short name.
	UWorld* MakeMapWorld(EWorldType::Type WorldType, const FString& MapName, int32 PIEInstance)
	{
		// Without a name there is no package to pass on, and NewWorld picks a free "Untitled_<n>"
		// one. Such a world gets no play-in-editor prefix.
		if (MapName.IsEmpty())
		{
			return StandIn::FWorldAccess::NewWorld(WorldType, NAME_None, nullptr);
		}
		FString PackageName = MapName.StartsWith(TEXT("/")) ? MapName : TEXT("/Game/Maps/") + MapName;
		if (WorldType == EWorldType::PIE)
		{
			const FString Folder = FPaths::GetPath(PackageName);
			// The path operator binds tighter than the plus, so "/Game/Maps/Arena" in instance 1
			// becomes "/Game/Maps/UEDPIE_1_" and then "/Game/Maps/UEDPIE_1_Arena". A negative
			// instance counts as 0.
			PackageName = Folder / FString::Printf(TEXT("UEDPIE_%d_"), FMath::Max(PIEInstance, 0)) + FPaths::GetBaseFilename(PackageName);
		}
		return StandIn::FWorldAccess::NewWorld(WorldType, NAME_None, CreatePackage(*PackageName));
	}

	void SpawnControllers(UGameInstance& GameInstance, UWorld& World)
	{
		for (ULocalPlayer* Player : GameInstance.GetLocalPlayers())
		{
			if (Player)
			{
				FString Error;
				Player->SpawnPlayActor(FString(), Error, &World);
			}
		}
	}

	void DestroyControllers(UGameInstance& GameInstance)
	{
		for (ULocalPlayer* Player : GameInstance.GetLocalPlayers())
		{
			if (Player && Player->PlayerController)
			{
				Player->PlayerController->Destroy();
				// Cleared so that the player does not go on pointing at a destroyed actor until
				// SpawnControllers runs.
				Player->PlayerController = nullptr;
			}
		}
	}

	// The new world becomes the context's, its game instance's and its viewport's.
	void EnterWorld(FWorldContext& Context, UGameInstance& GameInstance, UWorld& World, ENetMode NetMode)
	{
		// Callers run InitWorld after this function, so the world already knows its net mode and
		// game instance when it initializes.
		StandIn::FWorldAccess::SetNetMode(World, NetMode);
		Context.SetCurrentWorld(&World);
		World.SetGameInstance(&GameInstance);
		// StartGame creates its viewport only after this call, so the branch serves the later
		// world changes.
		if (Context.GameViewport)
		{
			Context.GameViewport->World = &World;
		}
	}

	FWorldContext& ContextOf(UGameInstance* GameInstance)
	{
		// Travel starts from an existing world, so a game instance without a context or a current
		// world is a caller's error.
		check(GameInstance && GameInstance->GetWorldContext() && GameInstance->GetWorldContext()->World());
		return *GameInstance->GetWorldContext();
	}
}

// Can be called repeatedly: an existing engine is returned as it is, without a second
// OnPostEngineInit broadcast.
UEngine* StandIn::StartEngine()
{
	if (!GEngine)
	{
		MakeEngine();
		FCoreDelegates::OnPostEngineInit.Broadcast();
	}
	return GEngine;
}

UGameInstance* StandIn::StartGame(const FGameStartOptions& Options)
{
	// Remembered because OnPostEngineInit is sent late, and only if this call made the engine.
	const bool bMakeEngine = GEngine == nullptr;
	UEngine* Engine = bMakeEngine ? MakeEngine() : GEngine;

	UClass* GameInstanceClass = Options.GameInstanceClass.Get() ? Options.GameInstanceClass.Get() : UGameInstance::StaticClass();
	UGameInstance* GameInstance = NewObject<UGameInstance>(Engine, GameInstanceClass);
	FWorldContext& Context = Engine->CreateNewWorldContext(Options.WorldType);
	Context.OwningGameInstance = GameInstance;
	if (Options.WorldType == EWorldType::PIE)
	{
		int32 Instance = 0;
		for (const FWorldContext& Other : Engine->GetWorldContexts())
		{
			// Counts the other play-in-editor contexts, so the first gets instance 0 and the
			// second 1. The new context is already in the list and has to be left out by address.
			Instance += (&Other != &Context && Other.WorldType == EWorldType::PIE) ? 1 : 0;
		}
		Context.PIEInstance = Instance;
	}
	// The link back from the game instance; ContextOf relies on it for later travel.
	GameInstance->SetWorldContext(&Context);

	UWorld* World = MakeMapWorld(Options.WorldType, Options.MapName, Context.PIEInstance);
	EnterWorld(Context, *GameInstance, *World, Options.NetMode);
	World->InitWorld();

	if (Options.bCreateViewport && Options.NetMode != NM_DedicatedServer)
	{
		UGameViewportClient* Client = NewObject<UGameViewportClient>(Engine, Engine->GameViewportClientClass.Get());
		Client->Init(Context, GameInstance);
		FViewportAccess::OpenViewport(*Client, Options.ViewportSize);
		Context.GameViewport = Client;
		// The first viewport of a Game world becomes the engine's own. Later ones and those of
		// play-in-editor worlds are reachable through their context.
		if (!Engine->GameViewport && Options.WorldType == EWorldType::Game)
		{
			Engine->GameViewport = Client;
		}
	}

	GameInstance->Init();
	for (int32 ControllerId = 0; ControllerId < Options.NumLocalPlayers; ++ControllerId)
	{
		FString Error;
		// The last argument holds back the player controller, since the world's actors are not
		// initialized yet; SpawnControllers makes it further down. Ids run from 0 to
		// NumLocalPlayers - 1.
		const ULocalPlayer* Player = GameInstance->CreateLocalPlayer(ControllerId, Error, false);
		checkf(Player, TEXT("Cannot create local player %d: %s"), ControllerId, *Error);
	}
	if (bMakeEngine)
	{
		// Listeners find the game instance, the world and its local players in place, but no actor
		// initialized and no controller spawned by this function.
		FCoreDelegates::OnPostEngineInit.Broadcast();
	}
	World->InitializeActorsForPlay();
	SpawnControllers(*GameInstance, *World);
	// If play does not begin here, the viewport gets no focus and TickEngine passes the world over
	// until it has begun play.
	if (Options.bBeginPlay)
	{
		World->BeginPlay();
		FocusGameViewport(Context);
	}
	return GameInstance;
}

void StandIn::StopEngine()
{
	UEngine* Engine = GEngine;
	if (!Engine)
	{
		return;
	}
	// The two broadcasts enclose PreExit: listeners of the first still find contexts and
	// subsystems, those of the second find them gone while GEngine is still set.
	FCoreDelegates::OnEnginePreExit.Broadcast();
	Engine->PreExit();
	FCoreDelegates::OnPreExit.Broadcast();
	// Cleared before the object is destroyed, so code that runs during destruction does not find a
	// dying engine through it.
	GEngine = nullptr;
	Engine->RemoveFromRoot();
	StandIn::DestroyObject(Engine);
}

void StandIn::TickEngine(float DeltaSeconds)
{
	if (!GEngine)
	{
		return;
	}
	// As the engine's world travel at the start of its frame.
	if (FPendingMapChange& Pending = PendingMapChange(); !Pending.MapName.IsEmpty())
	{
		UGameInstance* GameInstance = Pending.GameInstance.Get();
		// The request is taken out and cleared before LoadMap runs. A new request made during the
		// load therefore survives for the next frame, and one whose game instance is gone is
		// dropped.
		const FString MapName = MoveTemp(Pending.MapName);
		Pending.MapName.Empty();
		Pending.GameInstance.Reset();
		if (GameInstance)
		{
			LoadMap(GameInstance, MapName);
		}
	}
	for (const FWorldContext& Context : GEngine->GetWorldContexts())
	{
		const UWorld* World = Context.World();
		// Worlds that have not begun play or are being torn down get no tick.
		if (!World || !World->PersistentLevel || !World->HasBegunPlay() || World->bIsTearingDown)
		{
			continue;
		}
		// By index over the level, so that a frame allocates nothing and actors spawned during it wait.
		const TArray<TObjectPtr<AActor>>& Actors = World->PersistentLevel->Actors;
		const int32 NumActors = Actors.Num();
		// Both limits are needed. With 5 actors at the start, a sixth spawned meanwhile waits for
		// the next frame; if ticking shrinks the array to 3, the second test stops the loop before
		// it reads past the end.
		for (int32 Index = 0; Index < NumActors && Index < Actors.Num(); ++Index)
		{
			APlayerController* Controller = Cast<APlayerController>(Actors[Index]);
			// Local player controllers are the only actors this loop ticks.
			if (!IsValid(Controller) || !Controller->IsLocalController())
			{
				continue;
			}
			Controller->PlayerTick(DeltaSeconds);
			// The camera follows the controller's tick, so it uses the input of the same frame.
			if (Controller->PlayerCameraManager)
			{
				Controller->PlayerCameraManager->UpdateCamera(DeltaSeconds);
			}
		}
	}
	// Slate's frame follows the engine's.
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().Tick();
	}
}

// Performs a hard map change: the old world is torn down and cleaned up before the new one is
// made, and controllers are destroyed and spawned afresh. The game instance, its local players and
// the viewport client carry over.
UWorld* StandIn::LoadMap(UGameInstance* GameInstance, const FString& MapName)
{
	FWorldContext& Context = ContextOf(GameInstance);
	UWorld* OldWorld = Context.World();
	// Read now because the old world is cleaned up before EnterWorld gives the mode to the new
	// one.
	const ENetMode NetMode = OldWorld->GetNetMode();

	// At this point the old world is still current and untouched, so listeners can read from it.
	FCoreUObjectDelegates::PreLoadMapWithContext.Broadcast(Context, MapName);
	if (Context.GameViewport)
	{
		Context.GameViewport->RemoveAllViewportWidgets();
	}
	OldWorld->BeginTearingDown();
	// The controllers go while their world still exists, ahead of its clean-up.
	DestroyControllers(*GameInstance);
	OldWorld->CleanupWorld(true, true);

	UWorld* NewWorld = MakeMapWorld(Context.WorldType, MapName, Context.PIEInstance);
	EnterWorld(Context, *GameInstance, *NewWorld, NetMode);
	NewWorld->InitWorld();
	NewWorld->InitializeActorsForPlay();
	SpawnControllers(*GameInstance, *NewWorld);
	NewWorld->BeginPlay();
	FocusGameViewport(Context);
	// Sent last, so listeners see a world that is in play and has its controllers.
	FCoreUObjectDelegates::PostLoadMapWithWorld.Broadcast(NewWorld);
	return NewWorld;
}

// Builds the new world while the old one still exists, so that player controllers and camera
// managers can move across, or are replaced if bNewControllers is set. Unlike LoadMap it leaves
// the viewport's widgets in place and does not mark the old world as tearing down.
UWorld* StandIn::SeamlessTravel(UGameInstance* GameInstance, const FString& MapName, bool bNewControllers)
{
	FWorldContext& Context = ContextOf(GameInstance);
	UWorld* OldWorld = Context.World();
	const ENetMode NetMode = OldWorld->GetNetMode();

	FTravelAccess::Set(Context.SeamlessTravelHandler, true, false);
	FWorldDelegates::OnSeamlessTravelStart.Broadcast(OldWorld, MapName);
	FTravelAccess::Set(Context.SeamlessTravelHandler, true, true);
	FWorldDelegates::OnSeamlessTravelTransition.Broadcast(OldWorld);

	UWorld* NewWorld = MakeMapWorld(Context.WorldType, MapName, Context.PIEInstance);
	// The level is made by hand ahead of InitWorld, because the travelling actors need it as their
	// new outer before the old world is cleaned up.
	NewWorld->PersistentLevel = NewObject<ULevel>(NewWorld, FName(TEXT("PersistentLevel")));
	NewWorld->PersistentLevel->OwningWorld = NewWorld;
	if (bNewControllers)
	{
		DestroyControllers(*GameInstance);
	}
	else
	{
		// The controllers and their cameras travel along into the new world's level.
		const TArray<TObjectPtr<AActor>> Actors = OldWorld->PersistentLevel ? OldWorld->PersistentLevel->Actors : TArray<TObjectPtr<AActor>>();
		// Walks a copy, since the loop removes entries from the old level's array.
		for (AActor* Actor : Actors)
		{
			const bool bTravels = Actor && (Actor->IsA<APlayerController>() || Actor->IsA<APlayerCameraManager>());
			// A null name keeps the actor's name and changes just its outer. If the rename fails,
			// the actor stays listed in the old level.
			if (bTravels && Actor->Rename(nullptr, NewWorld->PersistentLevel))
			{
				// Taken out of the old level before its clean-up, so that an actor belongs to one
				// level's list at a time.
				OldWorld->PersistentLevel->Actors.Remove(Actor);
				NewWorld->PersistentLevel->Actors.Add(Actor);
			}
		}
	}
	// The first argument is false because the session goes on in the new world; LoadMap passes
	// true.
	OldWorld->CleanupWorld(false, true);

	EnterWorld(Context, *GameInstance, *NewWorld, NetMode);
	NewWorld->InitWorld();
	NewWorld->InitializeActorsForPlay();
	// Controllers that travelled along still belong to their local players, so new ones are
	// spawned only after the old were destroyed.
	if (bNewControllers)
	{
		SpawnControllers(*GameInstance, *NewWorld);
	}
	NewWorld->BeginPlay();
	FCoreUObjectDelegates::PostLoadMapWithWorld.Broadcast(NewWorld);
	// Reset after the broadcast, so PostLoadMapWithWorld listeners still see the travel as in
	// progress.
	FTravelAccess::Set(Context.SeamlessTravelHandler, false, false);
	return NewWorld;
}

const TArray<FString>& StandIn::GetRecordedCalls()
{
	return RecordedCalls();
}

void StandIn::ClearRecordedCalls()
{
	RecordedCalls().Reset();
}

void StandIn::RecordCall(const FString& Call)
{
	// Also covers a call made during static initialization, before the start-up registration has
	// run.
	RegisterEngineReset();
	RecordedCalls().Add(Call);
}

void StandIn::SetPerformMapChanges(bool bPerform)
{
	RegisterEngineReset();
	// Affects later requests only; one that is already pending is still performed by the next
	// frame.
	PendingMapChange().bPerform = bPerform;
}

FString StandIn::GetPendingMapChange()
{
	return PendingMapChange().MapName;
}

// Keeps one request at a time, the latest. It is ignored without notice while map changes are off,
// or if the game instance is null or the name empty.
void StandIn::RequestMapChange(UGameInstance* GameInstance, const FString& MapName)
{
	FPendingMapChange& Pending = PendingMapChange();
	if (Pending.bPerform && GameInstance && !MapName.IsEmpty())
	{
		Pending.GameInstance = GameInstance;
		Pending.MapName = MapName;
	}
}

void StandIn::SetNetMode(UWorld* World, ENetMode NetMode)
{
	check(World);
	FWorldAccess::SetNetMode(*World, NetMode);
}

void StandIn::SetWorldPaused(UWorld* World, bool bPaused)
{
	check(World);
	FWorldAccess::SetPaused(*World, bPaused);
}

UNetDriver* StandIn::AddNetDriver(UWorld* World, FName Name, bool bIsServer)
{
	check(World);
	UNetDriver* Driver = NewObject<UNetDriver>(World, UNetDriver::StaticClass());
	// FindNamedNetDriver compares this member, so the driver cannot be found by name without it.
	Driver->NetDriverName = Name;
	FNetAccess::SetServer(*Driver, bIsServer);
	// Drivers of other names are listed in the context but leave the world's NetDriver alone.
	if (Name == NAME_GameNetDriver)
	{
		World->NetDriver = Driver;
	}
	// Without an engine, or for a world that has no context, the driver is created and returned
	// but not listed.
	if (FWorldContext* Context = GEngine ? GEngine->GetWorldContextFromWorld(World) : nullptr)
	{
		FNamedNetDriver Named;
		Named.NetDriver = Driver;
		Context->ActiveNetDrivers.Add(Named);
	}
	return Driver;
}

UNetDriver* StandIn::SetPendingNetGame(FWorldContext& Context, bool bPending)
{
	if (!bPending)
	{
		Context.PendingNetGame = nullptr;
		return nullptr;
	}
	check(GEngine);
	UPendingNetGame* Pending = NewObject<UPendingNetGame>(GEngine, UPendingNetGame::StaticClass());
	// The driver belongs to the pending game and is not added to ActiveNetDrivers, so
	// FindNamedNetDriver does not find it through this call.
	UNetDriver* Driver = NewObject<UNetDriver>(Pending, UNetDriver::StaticClass());
	Driver->NetDriverName = NAME_PendingNetDriver;
	Pending->NetDriver = Driver;
	Context.PendingNetGame = Pending;
	return Driver;
}

void StandIn::PressKey(APlayerController* Controller, const FKey& Key)
{
	check(Controller);
	// The event goes straight to the controller with no viewport, passing by Slate and the
	// viewport client.
	Controller->InputKey(FInputKeyEventArgs(nullptr, 0, Key, IE_Pressed));
}

void StandIn::ReleaseKey(APlayerController* Controller, const FKey& Key)
{
	check(Controller);
	Controller->InputKey(FInputKeyEventArgs(nullptr, 0, Key, IE_Released));
}

int32 StandIn::GetFlushPressedKeysCount(const APlayerController* Controller)
{
	return FInputAccess::FlushCount(Controller);
}

FString StandIn::GetInputModeName(const APlayerController* Controller)
{
	check(Controller);
	return FInputAccess::ModeName(Controller);
}

TSharedPtr<SWidget> StandIn::GetInputModeWidgetToFocus(const APlayerController* Controller)
{
	check(Controller);
	return FInputAccess::WidgetToFocus(Controller);
}

int32 StandIn::GetInputModeChangeCount(const APlayerController* Controller)
{
	check(Controller);
	return FInputAccess::ModeChanges(Controller);
}

TArray<UInputComponent*> StandIn::GetInputStack(const APlayerController* Controller)
{
	check(Controller);
	TArray<UInputComponent*> Stack;
	for (const TWeakObjectPtr<UInputComponent>& Entry : FInputAccess::Stack(Controller))
	{
		// Components that no longer exist come out as null, so positions and length match the
		// controller's stack.
		Stack.Add(Entry.Get());
	}
	return Stack;
}

TArray<StandIn::FViewportContent> StandIn::GetViewportContent(const UGameViewportClient* Client)
{
	check(Client);
	return FViewportAccess::Content(*Client);
}

TArray<FString> StandIn::GetReceivedInput(const APlayerController* Controller)
{
	// An unknown controller yields an empty array, and the lookup adds no entry for it.
	return ReceivedInput().FindRef(Controller);
}

void StandIn::RecordPlayerInput(const APlayerController* Controller, const FInputKeyEventArgs& EventArgs)
{
	// Indexed by the event's value, so the order must follow the EInputEvent enumerators; a value
	// from IE_MAX up is written as Pressed.
	static const TCHAR* const EventNames[] = {TEXT("Pressed"), TEXT("Released"), TEXT("Repeat"), TEXT("DoubleClick"), TEXT("Axis")};
	FString Line = FString(EventNames[EventArgs.Event < IE_MAX ? EventArgs.Event : IE_Pressed]) + TEXT(" ") + EventArgs.Key.ToString();
	if (EventArgs.Event == IE_Axis)
	{
		// Only axis lines carry an amount, with two decimals: 0.5 on MouseX reads "Axis MouseX
		// 0.50".
		Line += FString::Printf(TEXT(" %.2f"), EventArgs.AmountDepressed);
	}
	ReceivedInput().FindOrAdd(Controller).Add(Line);
}

void StandIn::SetViewportOverlay(UGameViewportClient* Client, TSharedRef<SOverlay> Overlay)
{
	check(Client);
	if (const TSharedPtr<SViewport> ViewportWidget = Client->GetGameViewportWidget())
	{
		// The widget and the client must both switch to the new overlay; otherwise content added
		// through the client would land in an overlay that is not shown.
		ViewportWidget->SetContent(Overlay);
	}
	Client->SetViewportOverlayWidget(Client->GetWindow(), Overlay);
}

void StandIn::ResizeViewport(UGameViewportClient* Client, FIntPoint NewSize)
{
	check(Client && Client->GetGameViewport());
	// The sizes must not be negative, as the casts would turn them into huge unsigned values.
	Client->GetGameViewport()->ResizeViewport(static_cast<uint32>(NewSize.X), static_cast<uint32>(NewSize.Y));
}

void StandIn::SetGameWindow(UGameViewportClient* Client, TSharedPtr<SWindow> Window)
{
	check(Client);
	FViewportAccess::SetWindow(*Client, Window);
}

void StandIn::SetGameViewportWidget(UGameViewportClient* Client, TSharedPtr<SViewport> ViewportWidget)
{
	check(Client);
	FViewportAccess::SetGameViewportWidget(*Client, ViewportWidget);
}

void StandIn::SetRefuseNewCameraModifiers(APlayerCameraManager* CameraManager, bool bRefuse)
{
	check(CameraManager);
	FCameraAccess::SetRefuse(*CameraManager, bRefuse);
}

void StandIn::InsertNullLocalPlayer(UGameInstance* GameInstance, int32 Index)
{
	check(GameInstance);
	TArray<ULocalPlayer*>& Players = FGameInstanceAccess::Players(*GameInstance);
	// The index is brought into range: with 2 players, -1 inserts at 0 and 9 appends at 2.
	Players.Insert(nullptr, FMath::Clamp(Index, 0, Players.Num()));
}

TArray<UObject*> StandIn::GetReferencedObjects(const UGameInstance* GameInstance)
{
	check(GameInstance);
	return FGameInstanceAccess::Referenced(*GameInstance);
}

// Makes a rooted world of the given type. A given package is used as it is and lends its short
// name to a world without one; without a package, one is created under "/Temp/" from the given
// name or the next free "Untitled_<n>".
UWorld* StandIn::FWorldAccess::NewWorld(EWorldType::Type WorldType, FName WorldName, UPackage* WorldPackage)
{
	FString Name = WorldName.ToString();
	UPackage* Package = WorldPackage;
	if (!Package)
	{
		if (WorldName.IsNone())
		{
			for (int32 Number = 1;; ++Number)
			{
				Name = FString::Printf(TEXT("Untitled_%d"), Number);
				// Takes the first number whose package is not in memory: while "/Temp/Untitled_1"
				// exists, the world becomes Untitled_2.
				if (!FindPackage(nullptr, *(FString(TEXT("/Temp/")) + Name)))
				{
					break;
				}
			}
		}
		Package = CreatePackage(*(FString(TEXT("/Temp/")) + Name));
	}
	else if (WorldName.IsNone())
	{
		// The world takes its package's short name, as a map's world does.
		Name = FPaths::GetBaseFilename(Package->GetName());
	}
	UWorld* World = NewObject<UWorld>(Package, FName(*Name), RF_Public | RF_Standalone);
	World->WorldType = WorldType;
	// Kept alive until its clean-up, as the engine roots the worlds it makes.
	World->AddToRoot();
	return World;
}

void StandIn::FWorldAccess::SetNetMode(UWorld& World, ENetMode NetMode)
{
	World.NetMode = NetMode;
}

void StandIn::FWorldAccess::SetPaused(UWorld& World, bool bPaused)
{
	World.bPaused = bPaused;
}
