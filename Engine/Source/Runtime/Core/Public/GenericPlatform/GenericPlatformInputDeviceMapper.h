#pragma once

#include "Containers/Array.h"
#include "Misc/CoreMiscDefines.h"

enum class EInputDeviceConnectionState : uint8
{
	Invalid,
	Unknown,
	Disconnected,
	Connected
};

// Maps input devices to platform users. The stand-in pairs them one to one: device N belongs to
// user N, and user N's primary device is device N.
class IPlatformInputDeviceMapper
{
public:
	static IPlatformInputDeviceMapper& Get();

	FPlatformUserId GetUserForInputDevice(FInputDeviceId DeviceId) const;
	FInputDeviceId GetPrimaryInputDeviceForUser(FPlatformUserId UserId) const;
	int32 GetAllInputDevicesForUser(FPlatformUserId UserId, TArray<FInputDeviceId>& OutInputDevices) const;
	FPlatformUserId GetPrimaryPlatformUser() const { return FPlatformUserId::CreateFromInternalId(0); }
	FInputDeviceId GetDefaultInputDevice() const { return FInputDeviceId::CreateFromInternalId(0); }
	FPlatformUserId GetPlatformUserForUserIndex(int32 LocalUserIndex) const;
	int32 GetUserIndexForPlatformUser(FPlatformUserId UserId) const { return UserId.GetInternalId(); }
	bool RemapControllerIdToPlatformUserAndDevice(int32 ControllerId, FPlatformUserId& OutPlatformUser, FInputDeviceId& OutInputDevice) const;
	EInputDeviceConnectionState GetInputDeviceConnectionState(FInputDeviceId DeviceId) const;
};
