// Compile-only: the submix the audio drivers set the volume of is complete with its own header
// alone, as the engine declares it in AudioMixerSubmix.h.
#include "AudioMixerSubmix.h"

namespace HeaderUses
{
	void SetMainSubmixVolume(const Audio::FMixerSubmixPtr& Submix, float Volume);

	void SetMainSubmixVolume(const Audio::FMixerSubmixPtr& Submix, float Volume)
	{
		Submix->SetOutputVolume(Volume);
	}
}
