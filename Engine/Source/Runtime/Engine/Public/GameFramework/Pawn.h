// Mirrors the engine's GameFramework/Pawn.h: APawn.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Pawn.generated.h"

class AController;

// An actor that a controller possesses.
UCLASS()
class ENGINE_API APawn : public AActor
{
	GENERATED_BODY()

public:
	AController* GetController() const { return Controller; }
	template <class T>
	T* GetController() const
	{
		return Cast<T>(Controller);
	}

	UPROPERTY()
	TObjectPtr<AController> Controller;
};
