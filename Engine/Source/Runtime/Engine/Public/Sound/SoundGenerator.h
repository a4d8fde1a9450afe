// Mirrors the engine's Sound/SoundGenerator.h: FSoundGeneratorInitParams, ISoundGenerator.
#pragma once

#include "CoreMinimal.h"

// What the audio renderer tells a generator about the sound it renders.
struct FSoundGeneratorInitParams
{
	uint64 InstanceID = 0;
	float SampleRate = 0.0f;
	int32 AudioMixerNumOutputFrames = 0;
	int32 NumChannels = 0;
	int32 NumFramesPerCallback = 0;
	uint64 AudioComponentId = 0;
	bool bIsPreviewSound = false;
};

// Renders a sound's samples on the audio render thread, a block at a time.
class ISoundGenerator
{
public:
	virtual ~ISoundGenerator() = default;

	// Writes NumSamples interleaved samples and returns how many it wrote.
	virtual int32 OnGenerateAudio(float* OutAudio, int32 NumSamples) = 0;
	virtual int32 GetDesiredNumSamplesToRenderPerCallback() const { return 1024; }
	virtual void OnBeginGenerate() {}
	virtual void OnEndGenerate() {}
	// True once the sound has nothing more to render.
	virtual bool IsFinished() const { return false; }
};

using ISoundGeneratorPtr = TSharedPtr<ISoundGenerator, ESPMode::ThreadSafe>;
