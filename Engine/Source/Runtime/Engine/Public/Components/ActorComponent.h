// Mirrors the engine's Components/ActorComponent.h: UActorComponent.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ActorComponent.generated.h"

class AActor;

// A part of an actor: the actor it is made in, when it is made in one.
UCLASS(Abstract)
class ENGINE_API UActorComponent : public UObject
{
	GENERATED_BODY()

public:
	AActor* GetOwner() const;
	UWorld* GetWorld() const override;
};
