// Mirrors the engine's AudioDeviceManager.h: FAudioDeviceManagerDelegates, FAudioDeviceManager.
#pragma once

#include "AudioDeviceHandle.h"
#include "CoreMinimal.h"
#include "Templates/Function.h"

// Notifications of audio devices coming and going. They are raised on the thread that made or
// destroyed the device, which need not be the game thread.
struct ENGINE_API FAudioDeviceManagerDelegates
{
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnAudioDeviceCreated, Audio::FDeviceId);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnAudioDeviceDestroyed, Audio::FDeviceId);
	static FOnAudioDeviceCreated OnAudioDeviceCreated;
	static FOnAudioDeviceDestroyed OnAudioDeviceDestroyed;
};

// The audio devices the engine runs, by id; one of them is the main device. The stand-in's
// devices are made and removed by tests (StandIn/AudioStandIn.h of the AudioMixer module).
class ENGINE_API FAudioDeviceManager
{
public:
	// The engine's manager, or null when the engine runs without audio.
	static FAudioDeviceManager* Get();

	Audio::FDeviceId GetMainAudioDeviceID() const { return MainAudioDeviceId; }
	// The main device's handle, empty while there is none.
	const FAudioDeviceHandle& GetMainAudioDeviceHandle() const;
	FAudioDevice* GetMainAudioDeviceRaw() const { return FindDevice(MainAudioDeviceId); }

	FAudioDeviceHandle GetAudioDevice(Audio::FDeviceId Handle) const;
	FAudioDevice* GetAudioDeviceRaw(Audio::FDeviceId InDeviceID) { return FindDevice(InDeviceID); }
	const FAudioDevice* GetAudioDeviceRaw(Audio::FDeviceId InDeviceID) const { return FindDevice(InDeviceID); }
	bool IsValidAudioDevice(Audio::FDeviceId Handle) const { return FindDevice(Handle) != nullptr; }
	int32 GetNumActiveAudioDevices() const { return Devices.Num(); }

	// Calls the function for every device, in the order they were made.
	void IterateOverAllDevices(TUniqueFunction<void(Audio::FDeviceId, FAudioDevice*)> ForEachDevice);
	void IterateOverAllDevices(TUniqueFunction<void(Audio::FDeviceId, const FAudioDevice*)> ForEachDevice) const;

	~FAudioDeviceManager();

private:
	friend struct FAudioDeviceManagerAccess;
	FAudioDeviceManager() = default;

	FAudioDevice* FindDevice(Audio::FDeviceId DeviceId) const;

	struct FEntry
	{
		Audio::FDeviceId Id = 0;
		TUniquePtr<FAudioDevice> Device;
	};
	TArray<FEntry> Devices;
	Audio::FDeviceId MainAudioDeviceId = 0;
	Audio::FDeviceId NextDeviceId = 1;
	// Refreshed by GetMainAudioDeviceHandle, which hands out a reference to it.
	mutable FAudioDeviceHandle MainAudioDeviceHandle;
};
