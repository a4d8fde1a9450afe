// Mirrors the engine's Subsystems/WorldSubsystem.h: UWorldSubsystem.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Subsystems/Subsystem.h"
#include "WorldSubsystem.generated.h"

class UWorld;

// Lives from its world's initialisation to its clean-up. Made only for the world types it
// supports: game and play-in-editor worlds unless a subclass says otherwise.
UCLASS(Abstract, Within = World)
class ENGINE_API UWorldSubsystem : public USubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	UWorld* GetWorld() const override;
	UWorld& GetWorldRef() const;

	// Once every world subsystem is initialised.
	virtual void PostInitialize() {}
	// When the world begins play.
	virtual void OnWorldBeginPlay(UWorld& InWorld) { (void)InWorld; }

protected:
	virtual bool DoesSupportWorldType(const EWorldType::Type WorldType) const;
};
