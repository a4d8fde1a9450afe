// Mirrors the engine's AudioMixer.h: Audio::FAudioPlatformDeviceInfo, Audio::IAudioPlatformDeviceInfoCache, Audio::IAudioMixerPlatformInterface.
#pragma once

#include "CoreMinimal.h"

namespace Audio
{
	// One output device as the platform reports it.
	struct FAudioPlatformDeviceInfo
	{
		FString Name;
		FString DeviceId;
		int32 NumChannels = 2;
		int32 SampleRate = 48000;
		bool bIsSystemDefault = false;
	};

	// The platform's list of active output devices, kept up to date as devices come and go.
	class IAudioPlatformDeviceInfoCache
	{
	public:
		virtual ~IAudioPlatformDeviceInfoCache() = default;
		virtual TArray<FAudioPlatformDeviceInfo> GetAllActiveOutputDevices() const = 0;
		virtual TOptional<FAudioPlatformDeviceInfo> FindActiveOutputDevice(FName InDeviceID) const = 0;
	};

	// The platform side of an audio mixer device: its output devices and the device it plays on.
	// The stand-in's platform is configured by tests (StandIn/AudioStandIn.h).
	class IAudioMixerPlatformInterface
	{
	public:
		virtual ~IAudioMixerPlatformInterface() = default;

		virtual bool GetNumOutputDevices(uint32& OutNumOutputDevices) = 0;
		virtual bool GetOutputDeviceInfo(const uint32 InDeviceIndex, FAudioPlatformDeviceInfo& OutInfo) = 0;
		// Asks to move playback to the device (an empty id means the system default); false
		// when the request is refused.
		virtual bool RequestDeviceSwap(const FString& DeviceID, bool bInForce, const TCHAR* InReason = nullptr) = 0;
		// Null when the platform keeps no cache and devices must be asked for one by one.
		virtual IAudioPlatformDeviceInfoCache* GetDeviceInfoCache() const { return nullptr; }
	};
}
