// Mirrors the engine's Sound/SoundSubmix.h: USoundSubmixBase, USoundSubmix.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SoundSubmix.generated.h"

// A bus that sounds are mixed into before they reach the output.
UCLASS(Abstract)
class ENGINE_API USoundSubmixBase : public UObject
{
	GENERATED_BODY()
};

UCLASS(BlueprintType)
class ENGINE_API USoundSubmix : public USoundSubmixBase
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float OutputVolume = 1.0f;
};
