/*
 * Keeps the main submix's chain of sound effects: the device owns one submix for its lifetime and
 * forwards effect changes to it.
 */
#include "AudioMixerDevice.h"

#include "AudioMixer.h"
#include "AudioMixerSubmix.h"

namespace Audio
{
	void FMixerSubmix::AddSoundEffectSubmix(FSoundEffectSubmixPtr InSoundEffectSubmix)
	{
		// Null effects and repeats are ignored, so the chain holds each effect once;
		// RemoveSoundEffectSubmix dereferences entries without a check because of this.
		if (InSoundEffectSubmix.IsValid() && !EffectChain.Contains(InSoundEffectSubmix))
		{
			EffectChain.Add(InSoundEffectSubmix);
		}
	}

	void FMixerSubmix::RemoveSoundEffectSubmix(uint32 SubmixPresetId)
	{
		// Removes every effect made from that preset, and does nothing if none match.
		EffectChain.RemoveAll([SubmixPresetId](const FSoundEffectSubmixPtr& Effect) { return Effect->GetParentPresetId() == SubmixPresetId; });
	}

	FMixerDevice::FMixerDevice(IAudioMixerPlatformInterface* InAudioMixerPlatform)
		: AudioMixerPlatform(InAudioMixerPlatform)
		, MainSubmix(MakeShared<FMixerSubmix, ESPMode::ThreadSafe>())
	{
	}

	FMixerDevice::~FMixerDevice() = default;

	FMixerSubmixWeakPtr FMixerDevice::GetMainSubmix()
	{
		// The caller gets a weak pointer, which does not keep the submix alive.
		return MainSubmix;
	}

	void FMixerDevice::AddMainSubmixEffect(FSoundEffectSubmixPtr SoundEffect)
	{
		MainSubmix->AddSoundEffectSubmix(SoundEffect);
	}

	void FMixerDevice::RemoveMainSubmixEffect(uint32 SubmixEffectId)
	{
		MainSubmix->RemoveSoundEffectSubmix(SubmixEffectId);
	}

	void FMixerDevice::ClearMainSubmixEffects()
	{
		MainSubmix->ClearSoundEffectSubmixes();
	}
}
