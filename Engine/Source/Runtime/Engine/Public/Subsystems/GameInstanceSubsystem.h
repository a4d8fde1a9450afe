// Mirrors the engine's Subsystems/GameInstanceSubsystem.h: UGameInstanceSubsystem.
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "GameInstanceSubsystem.generated.h"

class UGameInstance;

// Lives from its game instance's Init to its Shutdown.
UCLASS(Abstract, Within = GameInstance)
class ENGINE_API UGameInstanceSubsystem : public USubsystem
{
	GENERATED_BODY()

public:
	UGameInstance* GetGameInstance() const;
	UWorld* GetWorld() const override;
};
