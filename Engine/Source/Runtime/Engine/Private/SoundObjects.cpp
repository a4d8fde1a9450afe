// Sound waves, procedural sound waves and effect presets.

#include "Sound/SoundEffectPreset.h"
#include "Sound/SoundEffectSubmix.h"
#include "Sound/SoundWave.h"
#include "Sound/SoundWaveProcedural.h"
#include "StandIn/AudioStandIn.h"

// A plain wave has no generator; RenderSoundWave then returns an empty result.
ISoundGeneratorPtr USoundWave::CreateSoundGenerator(const FSoundGeneratorInitParams& InParams)
{
	(void)InParams;
	return nullptr;
}

USoundWaveProcedural::USoundWaveProcedural()
{
	bProcedural = true;
	// Plays until stopped: the samples are made as it goes.
	Duration = 10000.0f;
}

// Appends raw bytes behind those already queued. A null pointer or a size of zero or less leaves
// the queue unchanged.
void USoundWaveProcedural::QueueAudio(const uint8* AudioData, const int32 BufferSize)
{
	if (AudioData && BufferSize > 0)
	{
		QueuedAudio.Append(AudioData, BufferSize);
	}
}

void USoundWaveProcedural::ResetAudio()
{
	QueuedAudio.Reset();
}

// Registers an instance at most once and holds it weakly, so the preset does not keep the effect
// alive.
void USoundEffectPreset::AddEffectInstance(FSoundEffectBasePtr& InEffectPtr)
{
	if (!InEffectPtr.IsValid())
	{
		return;
	}
	for (const TWeakPtr<FSoundEffectBase, ESPMode::ThreadSafe>& Instance : Instances)
	{
		// An expired entry pins to null and cannot match, since a null InEffectPtr has already
		// been turned away.
		if (Instance.Pin() == InEffectPtr)
		{
			return;
		}
	}
	Instances.Add(InEffectPtr);
}

void USoundEffectPreset::RemoveEffectInstance(FSoundEffectBasePtr& InEffectPtr)
{
	// Expired instances are swept out along with the requested one, so the list is also pruned
	// here.
	Instances.RemoveAll([&InEffectPtr](const TWeakPtr<FSoundEffectBase, ESPMode::ThreadSafe>& Instance) {
		const FSoundEffectBasePtr Effect = Instance.Pin();
		return !Effect.IsValid() || Effect == InEffectPtr;
	});
}

void USoundEffectPreset::Update()
{
	IterateEffects<FSoundEffectBase>([](FSoundEffectBase& Effect) { Effect.OnPresetChanged(); });
}

// Drives a generator by hand, with no audio device, until it finishes or MaxCallbacks is reached.
// OnBeginGenerate and OnEndGenerate bracket the callbacks, even when none of them runs.
StandIn::FRenderedSound StandIn::RenderSoundWave(USoundWave& Wave, int32 MaxCallbacks)
{
	FRenderedSound Rendered;
	FSoundGeneratorInitParams Params;
	Params.SampleRate = Wave.GetSampleRateForCurrentPlatform();
	Params.NumChannels = Wave.NumChannels;
	Params.NumFramesPerCallback = 256;
	Params.AudioMixerNumOutputFrames = 256;
	const ISoundGeneratorPtr Generator = Wave.CreateSoundGenerator(Params);
	if (!Generator)
	{
		return Rendered;
	}
	Generator->OnBeginGenerate();
	while (Rendered.NumCallbacks < MaxCallbacks && !Generator->IsFinished())
	{
		// At least one sample is requested, even if the generator asks for zero or fewer.
		const int32 NumSamples = FMath::Max(Generator->GetDesiredNumSamplesToRenderPerCallback(), 1);
		const int32 Start = Rendered.Samples.Num();
		Rendered.Samples.AddZeroed(NumSamples);
		const int32 Written = Generator->OnGenerateAudio(Rendered.Samples.GetData() + Start, NumSamples);
		// Cuts the buffer back to what was written, so the next callback continues without a gap:
		// with 512 requested and 300 written, 212 zeroed samples go and the next start is 300
		// further on.
		Rendered.Samples.SetNum(Start + FMath::Clamp(Written, 0, NumSamples));
		// Callbacks that write nothing count too, which lets MaxCallbacks end the loop for a
		// generator that never finishes.
		++Rendered.NumCallbacks;
	}
	Rendered.bFinished = Generator->IsFinished();
	Generator->OnEndGenerate();
	return Rendered;
}

struct FSoundEffectSubmixAccess
{
	static const FSoundEffectSubmixInitData& InitData(const FSoundEffectSubmix& Effect) { return Effect.InitData; }
};

const FSoundEffectSubmixInitData& StandIn::GetSubmixEffectInitData(const FSoundEffectSubmix& Effect)
{
	return FSoundEffectSubmixAccess::InitData(Effect);
}
