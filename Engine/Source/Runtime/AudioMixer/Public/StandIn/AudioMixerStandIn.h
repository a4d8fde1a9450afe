// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// Test-facing control of the stand-in's audio mixer devices and their platform. Engine-side code
// never includes this header. The manager and the audio thread are in StandIn/AudioStandIn.h.

#include "AudioMixer.h"
#include "AudioMixerDevice.h"
#include "CoreMinimal.h"
#include "StandIn/AudioStandIn.h"
#include "SubmixEffects/SubmixEffectDynamicsProcessor.h"

namespace StandIn
{
	// An output device the platform lists.
	struct FOutputDevice
	{
		FString Id;
		FString Name;
		bool bIsSystemDefault = false;
		// GetOutputDeviceInfo fails for this device's index.
		bool bInfoQueryFails = false;
	};

	struct FDeviceSwapRequest
	{
		FString DeviceId;
		bool bForce = false;
		FString Reason;
		bool bOnAudioThread = false;
	};

	// The platform of a stand-in mixer device: tests set its devices and answers and read the
	// swap requests it received.
	class AUDIOMIXER_API FAudioMixerPlatform : public Audio::IAudioMixerPlatformInterface
	{
	public:
		FAudioMixerPlatform();
		~FAudioMixerPlatform() override;

		bool GetNumOutputDevices(uint32& OutNumOutputDevices) override;
		bool GetOutputDeviceInfo(const uint32 InDeviceIndex, Audio::FAudioPlatformDeviceInfo& OutInfo) override;
		bool RequestDeviceSwap(const FString& DeviceID, bool bInForce, const TCHAR* InReason = nullptr) override;
		Audio::IAudioPlatformDeviceInfoCache* GetDeviceInfoCache() const override;

		TArray<FOutputDevice> OutputDevices;
		// With a cache the devices are read from it and the per-index queries are not asked.
		bool bHasDeviceInfoCache = false;
		bool bDeviceCountFails = false;
		// Swaps are refused while this is false (and always for an id no output device has).
		bool bAcceptDeviceSwaps = true;
		TArray<FDeviceSwapRequest> DeviceSwapRequests;
		// The device playback moved to last ("" is the system default).
		FString CurrentDeviceId;
		int32 NumDeviceInfoQueries = 0;

	private:
		class FDeviceInfoCache;
		TUniquePtr<FDeviceInfoCache> Cache;
	};

	// A new mixer device with a platform of its own (see AddAudioDevice for the notification).
	AUDIOMIXER_API Audio::FDeviceId AddMixerDevice(bool bMakeMain = false);
	// The audio device manager with one mixer device as the main device; returns its id.
	AUDIOMIXER_API Audio::FDeviceId StartAudio();

	// The effects of the device's main submix in chain order; empty when the device does not exist.
	AUDIOMIXER_API TArray<FSoundEffectSubmixPtr> GetMainSubmixEffects(Audio::FDeviceId DeviceId);
	// The settings a running dynamics processor works with: its preset's as of the last change.
	AUDIOMIXER_API const FSubmixEffectDynamicsProcessorSettings& GetAppliedDynamicsSettings(const FSubmixEffectDynamicsProcessor& Effect);

	// Null when the device does not exist.
	AUDIOMIXER_API Audio::FMixerDevice* GetMixerDevice(Audio::FDeviceId DeviceId);
	AUDIOMIXER_API FAudioMixerPlatform* GetAudioMixerPlatform(Audio::FDeviceId DeviceId);
}
