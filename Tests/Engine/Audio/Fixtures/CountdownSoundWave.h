#pragma once

// A procedural wave whose generator renders a fixed number of samples, 1, 2, 3 ..., and journals
// the renderer's calls.

#include "CoreMinimal.h"
#include "Sound/SoundWaveProcedural.h"
#include "CountdownSoundWave.generated.h"

UCLASS()
class UCountdownSoundWave : public USoundWaveProcedural
{
	GENERATED_BODY()

public:
	ISoundGeneratorPtr CreateSoundGenerator(const FSoundGeneratorInitParams& InParams) override;

	int32 NumSamplesToRender = 0;
	TArray<FString> Journal;
};
