/*
 * Finds the world an object belongs to and keeps controllers and pawns paired. World lookups climb
 * outwards: a component asks its owning actor, the actor asks the level that is its outer, and the
 * level names its world.
 */
#include "Components/ActorComponent.h"
#include "Engine/Level.h"
#include "Engine/Player.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Controller.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

ULevel* AActor::GetLevel() const
{
	return Cast<ULevel>(GetOuter());
}

UWorld* AActor::GetWorld() const
{
	const ULevel* Level = GetLevel();
	return Level ? Level->OwningWorld.Get() : nullptr;
}

bool AActor::Destroy()
{
	if (bActorIsBeingDestroyed)
	{
		return true;
	}
	UWorld* World = GetWorld();
	return World && World->DestroyActor(this);
}

void AActor::BeginPlay()
{
	bActorHasBegunPlay = true;
}

void AActor::EndPlay()
{
	bActorHasBegunPlay = false;
}

void AController::Possess(APawn* InPawn)
{
	if (!InPawn || InPawn == Pawn)
	{
		return;
	}
	if (AController* Previous = InPawn->GetController())
	{
		// The previous controller lets go first, or its Pawn would still point at a pawn that
		// answers to this one.
		Previous->UnPossess();
	}
	UnPossess();
	Pawn = InPawn;
	InPawn->Controller = this;
}

void AController::UnPossess()
{
	// The pawn's back pointer is cleared only while it still names this controller.
	if (Pawn && Pawn->Controller == this)
	{
		Pawn->Controller = nullptr;
	}
	Pawn = nullptr;
}

AActor* UActorComponent::GetOwner() const
{
	return GetTypedOuter<AActor>();
}

UWorld* UActorComponent::GetWorld() const
{
	const AActor* Owner = GetOwner();
	return Owner ? Owner->GetWorld() : nullptr;
}

APlayerController* UPlayer::GetPlayerController(const UWorld* const InWorld) const
{
	if (!PlayerController || (InWorld && PlayerController->GetWorld() != InWorld))
	{
		return nullptr;
	}
	return PlayerController;
}
