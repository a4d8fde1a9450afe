// The world subsystem that hands a world's begin-play to the menu flow.
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/WorldSubsystem.h"
#include "ZQMenuWorldSubsystem.generated.h"

// Made for game and play-in-editor worlds only; the menu flow decides what a world's begin-play means.
UCLASS()
class UZQMenuWorldSubsystem : public UWorldSubsystem
{
	GENERATED_BODY()

public:
	void OnWorldBeginPlay(UWorld& InWorld) override;

protected:
	bool DoesSupportWorldType(const EWorldType::Type WorldType) const override;
};
