#pragma once

// Test-facing control of the stand-in's game framework. Engine-side code never includes this
// header; tests do.

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Templates/SubclassOf.h"

class UEngine;
class UGameInstance;
class UPackage;
class UWorld;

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
		// Players with controller ids (and platform users) 0 to N-1.
		int32 NumLocalPlayers = 1;
		bool bBeginPlay = true;
	};

	// A game in the engine's order: the engine when none runs (engine subsystems), a world context
	// of the given type owned by a new game instance, its world (world subsystems), the game
	// instance's Init (game-instance subsystems), the local players (their subsystems),
	// OnPostEngineInit when the engine was made here, then begin play (OnWorldBeginPlay).
	ENGINE_API UGameInstance* StartGame(const FGameStartOptions& Options = FGameStartOptions());

	// Shuts down in the engine's order: FCoreDelegates::OnEnginePreExit, UEngine::PreExit (each
	// world tears down, its game instance shuts down, the world is cleaned up, then the engine
	// subsystems go), FCoreDelegates::OnPreExit; the engine object is destroyed and GEngine is null.
	// Does nothing without an engine; the world reset does it for tests that leave an engine running.
	ENGINE_API void StopEngine();

	ENGINE_API void SetNetMode(UWorld* World, ENetMode NetMode);
	ENGINE_API void SetWorldPaused(UWorld* World, bool bPaused);

	// The stand-in's own access to world state that the engine derives from things it lacks.
	struct ENGINE_API FWorldAccess
	{
		// A world in a package of its own ("/Temp/Untitled_N" unless named), not yet initialised.
		static UWorld* NewWorld(EWorldType::Type WorldType, FName WorldName, UPackage* WorldPackage);
		static void SetNetMode(UWorld& World, ENetMode NetMode);
		static void SetPaused(UWorld& World, bool bPaused);
	};
}
