// The menu controller of a game instance: the game's own facts and the net mode of its world,
// handed to each local player's facts.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "UObject/WeakObjectPtr.h"

class UGameInstance;
class ULocalPlayer;
class UWorld;

class FZQMenuController
{
public:
	explicit FZQMenuController(UGameInstance& InGameInstance) : GameInstance(&InGameInstance) {}

	// Binding the world events publishes the project's menu flags.
	void BindWorldEvents();
	// A world of this game instance began play: its net mode is the one the player facts carry.
	void HandleWorldBeginPlay(const UWorld& World);
	// Sets the player's net and game facts; false when the runtime is missing or the player has no
	// entry in it.
	bool UpdatePlayerFacts(ULocalPlayer* Player) const;

	UGameInstance* GetGameInstance() const { return GameInstance.Get(); }

	// The game's own facts, published as game.<name> to every local player.
	TMap<FString, bool> GameFacts;
	// Standalone until a world of this game instance began play.
	ENetMode NetMode = NM_Standalone;

private:
	TWeakObjectPtr<UGameInstance> GameInstance;
};
