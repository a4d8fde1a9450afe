// Mirrors the engine's AudioMixerSubmix.h: Audio::FMixerSubmix.
#pragma once

#include "CoreMinimal.h"
#include "Sound/SoundEffectSubmix.h"

namespace Audio
{
	// A submix of a mixer device: its output volume and its chain of effects.
	class AUDIOMIXER_API FMixerSubmix
	{
	public:
		void SetOutputVolume(float InOutputVolume) { OutputVolume = InOutputVolume; }
		float GetOutputVolume() const { return OutputVolume; }

		// Effects process in chain order; an effect already in the chain is not added again.
		void AddSoundEffectSubmix(FSoundEffectSubmixPtr InSoundEffectSubmix);
		// Removes every effect made from the preset with this unique id.
		void RemoveSoundEffectSubmix(uint32 SubmixPresetId);
		void ClearSoundEffectSubmixes() { EffectChain.Reset(); }

	private:
		friend struct FMixerSubmixAccess;
		float OutputVolume = 1.0f;
		TArray<FSoundEffectSubmixPtr> EffectChain;
	};

	using FMixerSubmixPtr = TSharedPtr<FMixerSubmix, ESPMode::ThreadSafe>;
	using FMixerSubmixWeakPtr = TWeakPtr<FMixerSubmix, ESPMode::ThreadSafe>;
}
