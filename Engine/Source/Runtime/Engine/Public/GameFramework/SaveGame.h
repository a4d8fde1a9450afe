// Mirrors the engine's GameFramework/SaveGame.h: USaveGame.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SaveGame.generated.h"

// The base of objects a game saves to a save-game slot.
UCLASS(Abstract, Blueprintable, BlueprintType)
class ENGINE_API USaveGame : public UObject
{
	GENERATED_BODY()
};
