// Mirrors the engine's AudioMixerDevice.h: Audio::FMixerDevice (its submixes are in AudioMixerSubmix.h).
#pragma once

#include "AudioDevice.h"
#include "CoreMinimal.h"
#include "Sound/SoundEffectSubmix.h"

namespace Audio
{
	class IAudioMixerPlatformInterface;

	class FMixerSubmix;

	using FMixerSubmixPtr = TSharedPtr<FMixerSubmix, ESPMode::ThreadSafe>;
	using FMixerSubmixWeakPtr = TWeakPtr<FMixerSubmix, ESPMode::ThreadSafe>;

	// An audio device that mixes in software and plays through its platform interface.
	class AUDIOMIXER_API FMixerDevice : public FAudioDevice
	{
	public:
		explicit FMixerDevice(IAudioMixerPlatformInterface* InAudioMixerPlatform);
		~FMixerDevice() override;

		bool IsAudioMixerEnabled() const override { return true; }
		IAudioMixerPlatformInterface* GetAudioMixerPlatform() const { return AudioMixerPlatform.Get(); }

		FMixerSubmixWeakPtr GetMainSubmix();
		void AddMainSubmixEffect(FSoundEffectSubmixPtr SoundEffect);
		void RemoveMainSubmixEffect(uint32 SubmixEffectId);
		void ClearMainSubmixEffects();

	private:
		TUniquePtr<IAudioMixerPlatformInterface> AudioMixerPlatform;
		FMixerSubmixPtr MainSubmix;
	};
}
