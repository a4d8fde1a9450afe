// The stand-in's own test harness; no engine header.
#pragma once

// The fixture for tests that run a game on the stand-in engine.
//
//   class FMyTest : public FEngineGameTest {};
//   TEST_F(FMyTest, Something) { StartGame(2); TickFrames(3); Travel(TEXT("Arena")); ... }
//
// Every frame of Tick, TickFrames and AdvanceTime also ticks the engine (StandIn::TickEngine).
// Tear-down stops the engine in the engine's order before the world resets.

#include "EngineTestHarness.h"
#include "StandIn/EngineStandIn.h"

class APlayerController;
class UGameInstance;
class UGameViewportClient;
class ULocalPlayer;
class UWorld;

class FEngineGameTest : public FEngineTest
{
protected:
	FEngineGameTest();

	// A game with that many local players (each with a controller) in a world of that type; play
	// has begun unless the options say otherwise. The game becomes the fixture's current game.
	UGameInstance* StartGame(int32 NumLocalPlayers = 1, EWorldType::Type WorldType = EWorldType::Game);
	UGameInstance* StartGame(const StandIn::FGameStartOptions& Options);

	// The current game and its parts (null when there is none).
	UGameInstance* GetGameInstance() const { return GameInstance; }
	UWorld* GetGameWorld() const;
	ULocalPlayer* GetLocalPlayer(int32 Index = 0) const;
	APlayerController* GetPlayerController(int32 Index = 0) const;
	UGameViewportClient* GetViewportClient() const;

	// A map load, or a seamless travel, of the current game; returns the new world.
	UWorld* Travel(const FString& MapName);
	UWorld* SeamlessTravel(const FString& MapName, bool bNewControllers = false);

	// The engine stops in the engine's order; the fixture has no game afterwards.
	void StopGame();

	void TearDown() override;

private:
	UGameInstance* GameInstance = nullptr;
};
