// Mirrors the engine's GameFramework/Actor.h: AActor.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Actor.generated.h"

class UInputComponent;
class ULevel;
class UWorld;

// Something placed in a world's level: its owner, its world and whether it is going away.
UCLASS()
class ENGINE_API AActor : public UObject
{
	GENERATED_BODY()

public:
	AActor* GetOwner() const { return Owner; }
	template <class T>
	T* GetOwner() const
	{
		return Cast<T>(Owner);
	}
	virtual void SetOwner(AActor* NewOwner) { Owner = NewOwner; }

	ULevel* GetLevel() const;
	UWorld* GetWorld() const override;

	bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
	// Leaves its level; the object is garbage from then on.
	bool Destroy();
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
	bool IsPendingKillPending() const { return bActorIsBeingDestroyed || IsGarbage(); }

	// Called by the world as play begins (or at spawn once it has begun) and when the actor leaves it.
	virtual void BeginPlay();
	virtual void EndPlay();
	// Once, as the world takes the actor out of its level.
	virtual void Destroyed() {}

	// Once, after the world has spawned the actor and before play begins for it.
	virtual void PostInitializeComponents() {}

	// The actor's own input bindings; a player controller makes one of the class the input settings name.
	UPROPERTY()
	TObjectPtr<UInputComponent> InputComponent;

protected:
	UPROPERTY()
	TObjectPtr<AActor> Owner;

private:
	friend class UWorld;

	bool bActorHasBegunPlay = false;
	bool bActorIsBeingDestroyed = false;
};
