// Mirrors the engine's Engine/Player.h: UPlayer.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Player.generated.h"

class APlayerController;
class UWorld;

// A player the engine knows of, with the controller it plays through.
UCLASS(Abstract)
class ENGINE_API UPlayer : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TObjectPtr<APlayerController> PlayerController;

	// The player's controller when it lives in InWorld (any world for null).
	APlayerController* GetPlayerController(const UWorld* const InWorld) const;
};
