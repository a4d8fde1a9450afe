// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// Test-facing control of the stand-in's audio device manager and audio thread. Engine-side code
// never includes this header. Devices are made by StandIn/AudioMixerStandIn.h (AudioMixer).
// A fresh world has no audio device manager, no queued commands and no notification listeners.

#include "AudioDevice.h"
#include "CoreMinimal.h"

class FSoundEffectSubmix;
struct FSoundEffectSubmixInitData;
class USoundClass;
class USoundMix;
class USoundWave;

namespace StandIn
{
	// The engine's audio device manager, made without devices; returns the existing one when made.
	ENGINE_API FAudioDeviceManager& CreateAudioDeviceManager();
	// Destroys the manager and its devices (raising no notifications), as an engine without audio.
	ENGINE_API void DestroyAudioDeviceManager();

	// Hands a device to the manager (made when missing) and raises OnAudioDeviceCreated on the
	// calling thread. The first device, or one added with bMakeMain, becomes the main device.
	ENGINE_API Audio::FDeviceId AddAudioDevice(TUniquePtr<FAudioDevice> Device, bool bMakeMain = false);
	// Takes the device out of the manager, raises OnAudioDeviceDestroyed on the calling thread,
	// then destroys it. The main device id stays, so the main device then reads as missing.
	ENGINE_API bool RemoveAudioDevice(Audio::FDeviceId DeviceId);

	// What a device holds: the override of a class in a mix (null when none), the sounds it was
	// asked to play, and the fade-out times of the class overrides cleared, in order.
	ENGINE_API const FSoundMixClassOverride* FindSoundMixClassOverride(const FAudioDevice& Device, const USoundMix* SoundMix, const USoundClass* SoundClass);
	ENGINE_API const TArray<FActiveSound>& GetActiveSounds(const FAudioDevice& Device);
	ENGINE_API const TArray<float>& GetClearedClassOverrideFadeOutTimes(const FAudioDevice& Device);

	// What the submix effect was set up with.
	ENGINE_API const FSoundEffectSubmixInitData& GetSubmixEffectInitData(const FSoundEffectSubmix& Effect);

	// Runs the queued audio-thread commands in order on the audio thread, including commands they
	// queue; returns how many ran. The harness also runs them at the start of every frame.
	ENGINE_API int32 RunAudioThreadCommands();
	ENGINE_API int32 GetNumPendingAudioThreadCommands();

	// Renders a wave through its sound generator as the audio renderer does: begin, then blocks
	// of the generator's desired size until it is finished (at most MaxCallbacks), then end.
	// Empty when the wave has no generator.
	struct FRenderedSound
	{
		TArray<float> Samples;
		int32 NumCallbacks = 0;
		bool bFinished = false;
	};
	ENGINE_API FRenderedSound RenderSoundWave(USoundWave& Wave, int32 MaxCallbacks = 1000);
}
