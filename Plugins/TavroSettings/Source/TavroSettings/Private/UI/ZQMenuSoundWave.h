// Menu sounds from WAV files: the reader of 16-bit PCM files, the transient sound wave that plays
// the samples, and the sound generator that streams them to the audio mixer.
#pragma once

#include "CoreMinimal.h"
#include "Sound/SoundGenerator.h"
#include "Sound/SoundWaveProcedural.h"
#include "ZQMenuSoundWave.generated.h"

// Interleaved 16-bit samples, never changed once made; shared by a wave and its generators.
using FZQMenuSoundSamples = TSharedPtr<const TArray<int16>, ESPMode::ThreadSafe>;

namespace ZQWav
{
	// Reads a RIFF WAVE file of uncompressed 16-bit PCM (1 to 8 channels, 8 to 192 kHz, at least
	// 16 frames): its sample bytes, rate and channel count. Null on success, else the reason.
	const TCHAR* Read(TConstArrayView<uint8> Bytes, TArray<uint8>& OutPcm, int32& OutSampleRate, int32& OutChannels);
}

// Renders a menu sound's samples as floats, on the audio render thread.
class FZQMenuSoundGenerator final : public ISoundGenerator
{
public:
	FZQMenuSoundGenerator(FZQMenuSoundSamples InSamples, int32 InChannels);

	int32 OnGenerateAudio(float* OutAudio, int32 NumSamples) override;
	int32 GetDesiredNumSamplesToRenderPerCallback() const override { return Channels * 256; }
	bool IsFinished() const override;

private:
	FZQMenuSoundSamples Samples;
	int32 Channels = 1;
	int32 Position = 0;
};

// A menu sound decoded from a WAV file, made for one play.
UCLASS(Transient)
class UZQMenuSoundWave : public USoundWaveProcedural
{
	GENERATED_BODY()

public:
	// Takes the samples (16-bit little-endian bytes, interleaved) with their rate and channels, and
	// sets the duration from them.
	void SetSamples(const TArray<uint8>& Pcm, int32 InSampleRate, int32 InChannels);
	const FZQMenuSoundSamples& GetSamples() const { return Samples; }

	ISoundGeneratorPtr CreateSoundGenerator(const FSoundGeneratorInitParams& InParams) override;

private:
	FZQMenuSoundSamples Samples;
};
