#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

class FAudioDevice;

namespace Audio
{
	using FDeviceId = uint32;
}

// An audio device with its id; empty when the device does not exist. Unlike the engine's, the
// stand-in's handle does not keep the device alive: hold ids across frames, not handles.
class ENGINE_API FAudioDeviceHandle
{
public:
	FAudioDeviceHandle() = default;

	bool IsValid() const { return Device != nullptr; }
	explicit operator bool() const { return IsValid(); }
	FAudioDevice* GetAudioDevice() const { return Device; }
	Audio::FDeviceId GetDeviceID() const { return DeviceId; }
	FAudioDevice* operator->() const { return Device; }
	FAudioDevice& operator*() const { return *Device; }

private:
	friend class FAudioDeviceManager;
	FAudioDeviceHandle(FAudioDevice* InDevice, Audio::FDeviceId InDeviceId) : Device(InDevice), DeviceId(InDeviceId) {}

	FAudioDevice* Device = nullptr;
	Audio::FDeviceId DeviceId = 0;
};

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
	FAudioDeviceHandle GetMainAudioDeviceHandle() const { return GetAudioDevice(MainAudioDeviceId); }
	FAudioDevice* GetMainAudioDeviceRaw() const { return GetAudioDeviceRaw(MainAudioDeviceId); }

	FAudioDeviceHandle GetAudioDevice(Audio::FDeviceId Handle) const;
	FAudioDevice* GetAudioDeviceRaw(Audio::FDeviceId Handle) const;
	bool IsValidAudioDevice(Audio::FDeviceId Handle) const { return GetAudioDeviceRaw(Handle) != nullptr; }
	int32 GetNumActiveAudioDevices() const { return Devices.Num(); }

	// Calls the function for every device, in the order they were made.
	void IterateOverAllDevices(TUniqueFunction<void(Audio::FDeviceId, FAudioDevice*)> ForEachDevice);
	void IterateOverAllDevices(TUniqueFunction<void(Audio::FDeviceId, const FAudioDevice*)> ForEachDevice) const;

	~FAudioDeviceManager();

private:
	friend struct FAudioDeviceManagerAccess;
	FAudioDeviceManager() = default;

	struct FEntry
	{
		Audio::FDeviceId Id = 0;
		TUniquePtr<FAudioDevice> Device;
	};
	TArray<FEntry> Devices;
	Audio::FDeviceId MainAudioDeviceId = 0;
	Audio::FDeviceId NextDeviceId = 1;
};
