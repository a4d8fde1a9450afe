// Mirrors the engine's Engine/Level.h: ULevel.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Level.generated.h"

class AActor;
class UWorld;

// The actors of one world, in the order they were spawned.
UCLASS()
class ENGINE_API ULevel : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TArray<TObjectPtr<AActor>> Actors;

	UPROPERTY()
	TObjectPtr<UWorld> OwningWorld;

	UWorld* GetWorld() const override { return OwningWorld; }
};
