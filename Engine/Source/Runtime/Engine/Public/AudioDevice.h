// Mirrors the engine's AudioDevice.h: FSoundMixState, FSoundMixClassOverride, FAudioDevice.
#pragma once

#include "ActiveSound.h"
#include "AudioDeviceManager.h"
#include "CoreMinimal.h"

class USoundClass;
class USoundMix;

// How a sound mix is held on a device: pushes not yet popped.
struct FSoundMixState
{
	int32 ActiveRefCount = 0;
	int32 PassiveRefCount = 0;
};

// A sound class's adjustment inside one sound mix, replacing what the mix asset says.
struct FSoundMixClassOverride
{
	float VolumeAdjuster = 1.0f;
	float PitchAdjuster = 1.0f;
	float FadeInTime = 0.0f;
	bool bApplyToChildren = false;
};

// One audio device: the sound mixes pushed on it, class overrides inside those mixes, and the
// sounds it was asked to play. The stand-in's devices are audio mixer devices (AudioMixerDevice.h).
class ENGINE_API FAudioDevice
{
public:
	virtual ~FAudioDevice();
	FAudioDevice(const FAudioDevice&) = delete;
	FAudioDevice& operator=(const FAudioDevice&) = delete;

	Audio::FDeviceId GetDeviceID() const { return DeviceID; }
	float GetSampleRate() const { return SampleRate; }
	virtual bool IsAudioMixerEnabled() const { return false; }

	// Every push counts; the mix stays active until as many pops took it off.
	void PushSoundMixModifier(USoundMix* SoundMix, bool bIsPassive = false, bool bIsRetrigger = false);
	void PopSoundMixModifier(USoundMix* SoundMix, bool bIsPassive = false);
	void ClearSoundMixModifier(USoundMix* SoundMix);
	void ClearSoundMixModifiers();
	const TMap<USoundMix*, FSoundMixState>& GetSoundMixModifiers() const { return SoundMixModifiers; }

	void SetSoundMixClassOverride(USoundMix* InSoundMix, USoundClass* InSoundClass, float Volume, float Pitch, float FadeInTime, bool bApplyToChildren);
	void ClearSoundMixClassOverride(USoundMix* InSoundMix, USoundClass* InSoundClass, float FadeOutTime);

	// Starts a sound without a component; the stand-in records it (StandIn/AudioStandIn.h).
	void AddNewActiveSound(const FActiveSound& NewActiveSound);

public:
	Audio::FDeviceId DeviceID = 0;

protected:
	explicit FAudioDevice(float InSampleRate = 48000.0f) : SampleRate(InSampleRate) {}

private:
	friend struct FAudioDeviceAccess;
	float SampleRate;
	TMap<USoundMix*, FSoundMixState> SoundMixModifiers;
	TMap<const USoundMix*, TMap<const USoundClass*, FSoundMixClassOverride>> SoundMixClassOverrides;
	TArray<FActiveSound> ActiveSounds;
	// Fade-out times of the class overrides cleared, in order.
	TArray<float> ClearedOverrideFadeOutTimes;
};
