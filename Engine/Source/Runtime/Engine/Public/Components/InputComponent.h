// Mirrors the engine's Components/InputComponent.h: UInputComponent.
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "InputComponent.generated.h"

// Input bindings that a controller's input stack consults, highest priority first.
UCLASS(Transient)
class ENGINE_API UInputComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	int32 Priority = 0;
	// Input that this component takes stops here instead of reaching lower components.
	bool bBlockInput = false;

	virtual void ClearActionBindings() {}
	virtual bool HasBindings() const { return false; }
};
