// Mirrors the engine's Subsystems/LocalPlayerSubsystem.h: ULocalPlayerSubsystem.
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "LocalPlayerSubsystem.generated.h"

class APlayerController;
class ULocalPlayer;

// Lives while its local player is part of a game instance: from the player's joining to its leaving.
UCLASS(Abstract, Within = LocalPlayer)
class ENGINE_API ULocalPlayerSubsystem : public USubsystem
{
	GENERATED_BODY()

public:
	template <typename T = ULocalPlayer>
	T* GetLocalPlayer() const
	{
		return Cast<T>(GetOuter());
	}
	UWorld* GetWorld() const override;

	// The player has a new controller: spawned at the start of play or after a map load.
	virtual void PlayerControllerChanged(APlayerController* NewPlayerController) { (void)NewPlayerController; }
};
