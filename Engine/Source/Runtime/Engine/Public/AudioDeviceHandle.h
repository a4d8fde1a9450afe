// Mirrors the engine's AudioDeviceHandle.h: FAudioDeviceHandle.
#pragma once

#include "CoreMinimal.h"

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
