// Mirrors the engine's Engine/PendingNetGame.h: UPendingNetGame.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "PendingNetGame.generated.h"

class UNetDriver;

// A game that is still joining its server, with the net driver that joins it.
UCLASS(Transient)
class ENGINE_API UPendingNetGame : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TObjectPtr<UNetDriver> NetDriver;

	UNetDriver* GetNetDriver() const { return NetDriver; }
};
