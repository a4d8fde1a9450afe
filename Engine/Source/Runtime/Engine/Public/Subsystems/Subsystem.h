// Mirrors the engine's Subsystems/Subsystem.h: USubsystem.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Subsystem.generated.h"

class FSubsystemCollectionBase;

// An object whose lifetime follows its owner's (the engine, a game instance, a local player or a
// world): the owner's collection makes one of every non-abstract subclass that agrees to be made.
UCLASS(Abstract)
class ENGINE_API USubsystem : public UObject
{
	GENERATED_BODY()

public:
	// Asked of the class default object with the would-be owner before the subsystem is made.
	virtual bool ShouldCreateSubsystem(UObject* Outer) const;
	virtual void Initialize(FSubsystemCollectionBase& Collection);
	virtual void Deinitialize();
};
