// The procedural sound wave that plays a menu sound decoded from a WAV file.
#pragma once

#include "CoreMinimal.h"
#include "Sound/SoundWaveProcedural.h"
#include "ZQMenuSoundWave.generated.h"

UCLASS(Transient)
class UZQMenuSoundWave : public USoundWaveProcedural
{
	GENERATED_BODY()
};
