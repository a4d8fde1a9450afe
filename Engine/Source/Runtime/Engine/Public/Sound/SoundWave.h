// Mirrors the engine's Sound/SoundWave.h: USoundWave.
#pragma once

#include "CoreMinimal.h"
#include "Sound/SoundBase.h"
#include "Sound/SoundGenerator.h"
#include "SoundWave.generated.h"

// A sound made of samples. A subclass may render them itself through a sound generator.
UCLASS(BlueprintType)
class ENGINE_API USoundWave : public USoundBase
{
	GENERATED_BODY()

public:
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	int32 NumChannels = 0;

	UPROPERTY(EditAnywhere)
	bool bLooping = false;

	UPROPERTY()
	bool bProcedural = false;

	void SetSampleRate(uint32 InSampleRate) { SampleRate = static_cast<int32>(InSampleRate); }
	float GetSampleRateForCurrentPlatform() const { return static_cast<float>(SampleRate); }

	// The generator that renders this wave, or null when the wave's own samples play.
	virtual ISoundGeneratorPtr CreateSoundGenerator(const FSoundGeneratorInitParams& InParams);

protected:
	UPROPERTY()
	int32 SampleRate = 0;
};
