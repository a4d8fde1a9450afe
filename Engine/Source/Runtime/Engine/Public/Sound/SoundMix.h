// Mirrors the engine's Sound/SoundMix.h: USoundMix.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SoundMix.generated.h"

// Adjustments of sound classes that apply while the mix is pushed on a device.
UCLASS(BlueprintType)
class ENGINE_API USoundMix : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	float FadeInTime = 0.2f;

	UPROPERTY(EditAnywhere)
	float FadeOutTime = 0.2f;

	// Seconds the mix stays active after a push; -1 until popped.
	UPROPERTY(EditAnywhere)
	float Duration = -1.0f;
};
