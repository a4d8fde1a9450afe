// Mirrors the engine's Kismet/BlueprintAsyncActionBase.h: UBlueprintAsyncActionBase.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "BlueprintAsyncActionBase.generated.h"

class UGameInstance;

// An action a Blueprint node starts and that finishes later; the game instance keeps it alive
// while it is registered.
UCLASS()
class ENGINE_API UBlueprintAsyncActionBase : public UObject
{
	GENERATED_BODY()

public:
	// The Blueprint node runs: the action starts its work.
	virtual void Activate() {}

	// The game instance of the object's world keeps the action alive; a registration with another
	// game instance ends.
	virtual void RegisterWithGameInstance(const UObject* WorldContextObject);
	virtual void RegisterWithGameInstance(UGameInstance* GameInstance);
	// The action is done: its game instance lets it go.
	virtual void SetReadyToDestroy();

protected:
	TWeakObjectPtr<UGameInstance> RegisteredWithGameInstance;
};
