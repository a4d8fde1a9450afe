// Mirrors the engine's GameFramework/Controller.h: AController.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Controller.generated.h"

class APawn;

// Controls a pawn.
UCLASS(Abstract)
class ENGINE_API AController : public AActor
{
	GENERATED_BODY()

public:
	APawn* GetPawn() const { return Pawn; }
	template <class T>
	T* GetPawn() const
	{
		return Cast<T>(Pawn);
	}
	// Takes the pawn from its former controller.
	virtual void Possess(APawn* InPawn);
	virtual void UnPossess();

	virtual bool IsLocalController() const { return false; }

private:
	UPROPERTY()
	TObjectPtr<APawn> Pawn;
};
