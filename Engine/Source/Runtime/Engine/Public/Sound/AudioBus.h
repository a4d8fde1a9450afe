// Mirrors the engine's Sound/AudioBus.h: UAudioBus.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "AudioBus.generated.h"

// A bus that carries audio from sources to effects that listen to it.
UCLASS(BlueprintType)
class ENGINE_API UAudioBus : public UObject
{
	GENERATED_BODY()
};
