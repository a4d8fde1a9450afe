// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// Test-facing control of the stand-in's game framework. Engine-side code never includes this
// header; tests do.

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "InputCoreTypes.h"
#include "Math/IntPoint.h"
#include "Templates/SubclassOf.h"

class APlayerCameraManager;
class APlayerController;
class SOverlay;
class SViewport;
class SWindow;
class SWidget;
class UEngine;
class UGameInstance;
class UGameViewportClient;
class UInputComponent;
class UNetDriver;
class UPackage;
class UWorld;
struct FInputKeyEventArgs;
struct FWorldContext;

namespace StandIn
{
	// GEngine, made and initialised (its engine subsystems up), then FCoreDelegates::OnPostEngineInit.
	// Returns the running engine when there is one.
	ENGINE_API UEngine* StartEngine();

	struct FGameStartOptions
	{
		TSubclassOf<UGameInstance> GameInstanceClass;
		EWorldType::Type WorldType = EWorldType::Game;
		ENetMode NetMode = NM_Standalone;
		// Players with controller ids (and platform users) 0 to N-1, each with a player controller.
		int32 NumLocalPlayers = 1;
		bool bBeginPlay = true;
		// A game viewport client with a viewport of ViewportSize; never for a dedicated server.
		bool bCreateViewport = true;
		FIntPoint ViewportSize = FIntPoint(1920, 1080);
		// The map the game starts in, named as for LoadMap; "/Temp/Untitled_N" when empty.
		FString MapName;
	};

	// A game in the engine's order: the engine when none runs (engine subsystems), a world context
	// of the given type owned by a new game instance, its viewport client, its world (world
	// subsystems), the game instance's Init (game-instance subsystems), the local players (their
	// subsystems, then their controllers), OnPostEngineInit when the engine was made here, then the
	// actors are initialised (OnWorldInitializedActors) and play begins (OnWorldBeginPlay).
	ENGINE_API UGameInstance* StartGame(const FGameStartOptions& Options = FGameStartOptions());

	// Shuts down in the engine's order: FCoreDelegates::OnEnginePreExit, UEngine::PreExit (each
	// world tears down, its game instance shuts down, the world is cleaned up, then the engine
	// subsystems go), FCoreDelegates::OnPreExit; the engine object is destroyed and GEngine is null.
	// Does nothing without an engine; the world reset does it for tests that leave an engine running.
	ENGINE_API void StopEngine();

	// One engine frame for every running world: each player's camera updates. The test fixture's
	// Tick runs it between the core ticker and the end of the frame.
	ENGINE_API void TickEngine(float DeltaSeconds);

	// A map load of the game, in the engine's order: PreLoadMapWithContext (context, map name), the
	// viewport's widgets are removed, OnWorldBeginTearDown, the controllers are destroyed,
	// OnWorldCleanup, the old world's subsystems go, OnPostWorldCleanup; the new world (world
	// subsystems) in the package MapName ("/Game/Maps/<MapName>" for a bare name; play-in-editor
	// worlds get the "UEDPIE_<instance>_" prefix), OnWorldInitializedActors, new controllers for the
	// players (their subsystems hear of them), BeginPlay, then PostLoadMapWithWorld. Returns the new world.
	ENGINE_API UWorld* LoadMap(UGameInstance* GameInstance, const FString& MapName);

	// A seamless travel: OnSeamlessTravelStart (old world, map name); the handler reaches the
	// transition map (OnSeamlessTravelTransition); the controllers move into the new world, or are
	// destroyed when bNewControllers; OnWorldCleanup of the old world (session not ended), its
	// subsystems go, OnPostWorldCleanup; the new world's subsystems, OnWorldInitializedActors, new
	// controllers when asked for, BeginPlay, PostLoadMapWithWorld; the handler's transition ends.
	// The viewport keeps its widgets. Returns the new world.
	ENGINE_API UWorld* SeamlessTravel(UGameInstance* GameInstance, const FString& MapName, bool bNewControllers = false);

	// Calls the engine recorded instead of running: OpenLevel, ServerTravel, ReturnToMainMenu,
	// QuitGame and console commands, one line each, in order, for example
	// "OpenLevel Arena absolute=true options=", "ServerTravel /Game/Maps/Arena absolute=false notify=true",
	// "ReturnToMainMenu", "QuitGame Quit ignorerestrictions=false", "ConsoleCommand quit".
	ENGINE_API const TArray<FString>& GetRecordedCalls();
	ENGINE_API void ClearRecordedCalls();
	ENGINE_API void RecordCall(const FString& Call);

	// While set (the headless runner sets it), OpenLevel, ServerTravel and ReturnToMainMenu also change
	// the map as the engine does, besides their recorded line: the next engine frame (TickEngine,
	// before its worlds tick) runs LoadMap of OpenLevel's level, of ServerTravel's URL without its
	// options, or of the game default map for ReturnToMainMenu; a later call before that frame
	// replaces an earlier one. Off by default: a test reads the recorded lines and travels itself.
	ENGINE_API void SetPerformMapChanges(bool bPerform);
	// The map the next engine frame loads; empty when none waits.
	ENGINE_API FString GetPendingMapChange();

	ENGINE_API void SetNetMode(UWorld* World, ENetMode NetMode);
	ENGINE_API void SetWorldPaused(UWorld* World, bool bPaused);

	// A net driver the world's context runs (the world's own driver when Name is NAME_GameNetDriver).
	ENGINE_API UNetDriver* AddNetDriver(UWorld* World, FName Name, bool bIsServer);
	// A pending network game of the context with a client driver named NAME_PendingNetDriver; null
	// clears it. Returns the driver.
	ENGINE_API UNetDriver* SetPendingNetGame(FWorldContext& Context, bool bPending = true);

	// Keys held on a controller's player input until released or flushed.
	ENGINE_API void PressKey(APlayerController* Controller, const FKey& Key);
	ENGINE_API void ReleaseKey(APlayerController* Controller, const FKey& Key);
	ENGINE_API int32 GetFlushPressedKeysCount(const APlayerController* Controller);
	// The controller's last input mode as it names itself ("GameAndUI", "GameOnly", "UIOnly"; empty
	// before the first), the widget that mode asked to focus, and how many modes it applied.
	ENGINE_API FString GetInputModeName(const APlayerController* Controller);
	ENGINE_API TSharedPtr<SWidget> GetInputModeWidgetToFocus(const APlayerController* Controller);
	ENGINE_API int32 GetInputModeChangeCount(const APlayerController* Controller);
	// The input events the game viewport passed to the controller's player input, one line each, in
	// order: "Pressed SpaceBar", "Repeat SpaceBar", "Released SpaceBar", "Axis Gamepad_LeftX 0.50".
	ENGINE_API TArray<FString> GetReceivedInput(const APlayerController* Controller);
	ENGINE_API void RecordPlayerInput(const APlayerController* Controller, const FInputKeyEventArgs& EventArgs);
	// The controller's input stack, the top last; components that are gone read as null.
	ENGINE_API TArray<UInputComponent*> GetInputStack(const APlayerController* Controller);

	// The slots of the client's viewport overlay, lowest z order first (same z: in the order added).
	struct FViewportContent
	{
		TSharedRef<SWidget> Widget;
		int32 ZOrder;
	};
	ENGINE_API TArray<FViewportContent> GetViewportContent(const UGameViewportClient* Client);
	// A new overlay becomes the viewport widget's content and the client's overlay, as when the
	// engine rebuilds the viewport widget; the old one keeps its slots.
	ENGINE_API void SetViewportOverlay(UGameViewportClient* Client, TSharedRef<SOverlay> Overlay);
	// The viewport takes the new size and FViewport::ViewportResizedEvent fires.
	ENGINE_API void ResizeViewport(UGameViewportClient* Client, FIntPoint NewSize);
	ENGINE_API void SetGameViewportWidget(UGameViewportClient* Client, TSharedPtr<SViewport> ViewportWidget);
	// The window the client's viewport is in, as the engine gives it when it opens the game window
	// (the client holds it weakly).
	ENGINE_API void SetGameWindow(UGameViewportClient* Client, TSharedPtr<SWindow> Window);

	// While set, the camera manager refuses new modifiers (AddNewCameraModifier returns null).
	ENGINE_API void SetRefuseNewCameraModifiers(APlayerCameraManager* CameraManager, bool bRefuse);

	// An empty slot in the game instance's player list, as the engine can leave one.
	ENGINE_API void InsertNullLocalPlayer(UGameInstance* GameInstance, int32 Index);
	// The objects the game instance keeps alive for others (asynchronous actions).
	ENGINE_API TArray<UObject*> GetReferencedObjects(const UGameInstance* GameInstance);

	// The file behind a save-game slot.
	ENGINE_API FString GetSaveGamePath(const FString& SlotName, int32 UserIndex);

	// The stand-in's own access to world state that the engine derives from things it lacks.
	struct ENGINE_API FWorldAccess
	{
		// A world in a package of its own ("/Temp/Untitled_N" unless named), not yet initialised.
		static UWorld* NewWorld(EWorldType::Type WorldType, FName WorldName, UPackage* WorldPackage);
		static void SetNetMode(UWorld& World, ENetMode NetMode);
		static void SetPaused(UWorld& World, bool bPaused);
	};
}
