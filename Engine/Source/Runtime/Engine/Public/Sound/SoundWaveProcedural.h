// Mirrors the engine's Sound/SoundWaveProcedural.h: USoundWaveProcedural.
#pragma once

#include "CoreMinimal.h"
#include "Sound/SoundWave.h"
#include "SoundWaveProcedural.generated.h"

// A sound wave whose samples are made while it plays: queued as 16-bit PCM or rendered by a
// sound generator of a subclass.
UCLASS()
class ENGINE_API USoundWaveProcedural : public USoundWave
{
	GENERATED_BODY()

public:
	USoundWaveProcedural();

	// Appends 16-bit interleaved samples to the queue that playback reads.
	void QueueAudio(const uint8* AudioData, const int32 BufferSize);
	void ResetAudio();
	int32 GetAvailableAudioByteCount() const { return QueuedAudio.Num(); }

private:
	TArray<uint8> QueuedAudio;
};
