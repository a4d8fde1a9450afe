/*
 * Runs a game inside an engine test: StartGame stores the game instance, the accessors and travel
 * calls work from it, and StopGame stops the engine and forgets it. The constructor installs the
 * engine's tick as the frame step, so the inherited Tick drives the engine too.
 */
#include "EngineGameTest.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"

FEngineGameTest::FEngineGameTest()
{
	SetFrameStep([](float DeltaSeconds) { StandIn::TickEngine(DeltaSeconds); });
}

UGameInstance* FEngineGameTest::StartGame(int32 NumLocalPlayers, EWorldType::Type WorldType)
{
	StandIn::FGameStartOptions Options;
	Options.NumLocalPlayers = NumLocalPlayers;
	Options.WorldType = WorldType;
	return StartGame(Options);
}

UGameInstance* FEngineGameTest::StartGame(const StandIn::FGameStartOptions& Options)
{
	GameInstance = StandIn::StartGame(Options);
	return GameInstance;
}

UWorld* FEngineGameTest::GetGameWorld() const
{
	// Without an engine or a started game the answer is null; GEngine is tested before the stored
	// instance is touched.
	return GEngine && GameInstance ? GameInstance->GetWorld() : nullptr;
}

ULocalPlayer* FEngineGameTest::GetLocalPlayer(int32 Index) const
{
	return GEngine && GameInstance ? GameInstance->GetLocalPlayerByIndex(Index) : nullptr;
}

APlayerController* FEngineGameTest::GetPlayerController(int32 Index) const
{
	const ULocalPlayer* Player = GetLocalPlayer(Index);
	return Player ? Player->PlayerController.Get() : nullptr;
}

UGameViewportClient* FEngineGameTest::GetViewportClient() const
{
	return GEngine && GameInstance ? GameInstance->GetGameViewportClient() : nullptr;
}

UWorld* FEngineGameTest::Travel(const FString& MapName)
{
	return StandIn::LoadMap(GameInstance, MapName);
}

UWorld* FEngineGameTest::SeamlessTravel(const FString& MapName, bool bNewControllers)
{
	return StandIn::SeamlessTravel(GameInstance, MapName, bNewControllers);
}

void FEngineGameTest::StopGame()
{
	StandIn::StopEngine();
	GameInstance = nullptr;
}

void FEngineGameTest::TearDown()
{
	// The game stops first, so what it logs while stopping is still in the log the base class
	// prints for a failed test.
	StopGame();
	FEngineTest::TearDown();
}
