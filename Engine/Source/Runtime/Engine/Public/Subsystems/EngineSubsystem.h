// Mirrors the engine's Subsystems/EngineSubsystem.h: UEngineSubsystem.
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "EngineSubsystem.generated.h"

// Lives from the engine's initialisation to its shutdown.
UCLASS(Abstract)
class ENGINE_API UEngineSubsystem : public USubsystem
{
	GENERATED_BODY()
};
