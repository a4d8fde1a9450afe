// Mirrors the engine's GenericPlatform/IInputDeviceMapper.h: IPlatformInputDeviceMapper.
#pragma once

#include "Containers/Array.h"
#include "Delegates/Delegate.h"
#include "Misc/CoreMiscDefines.h"

enum class EInputDeviceConnectionState : uint8
{
	Invalid,
	Unknown,
	Disconnected,
	Connected
};

// Maps input devices to platform users. Device N belongs to user N and is user N's primary device,
// unless the stand-in was told otherwise (StandIn/InputDeviceMapperStandIn.h).
class IPlatformInputDeviceMapper
{
public:
	static IPlatformInputDeviceMapper& Get();

	DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnUserInputDeviceConnectionChange, EInputDeviceConnectionState, FPlatformUserId, FInputDeviceId);
	// Raised when a device connects or disconnects, with its new state, its user and its id.
	FOnUserInputDeviceConnectionChange& GetOnInputDeviceConnectionChange() { return OnInputDeviceConnectionChange; }

	// The device's user; none for an invalid device.
	FPlatformUserId GetUserForInputDevice(FInputDeviceId DeviceId) const;
	FInputDeviceId GetPrimaryInputDeviceForUser(FPlatformUserId UserId) const;
	int32 GetAllInputDevicesForUser(FPlatformUserId UserId, TArray<FInputDeviceId>& OutInputDevices) const;
	FPlatformUserId GetPrimaryPlatformUser() const { return FPlatformUserId::CreateFromInternalId(0); }
	FInputDeviceId GetDefaultInputDevice() const { return FInputDeviceId::CreateFromInternalId(0); }
	FPlatformUserId GetPlatformUserForUserIndex(int32 LocalUserIndex) const;
	int32 GetUserIndexForPlatformUser(FPlatformUserId UserId) const { return UserId.GetInternalId(); }
	bool RemapControllerIdToPlatformUserAndDevice(int32 ControllerId, FPlatformUserId& OutPlatformUser, FInputDeviceId& OutInputDevice) const;
	EInputDeviceConnectionState GetInputDeviceConnectionState(FInputDeviceId DeviceId) const;

	// The stand-in's own table of devices that tests placed; others follow the one-to-one rule.
	struct FDeviceEntry
	{
		FInputDeviceId DeviceId;
		FPlatformUserId UserId;
		EInputDeviceConnectionState State = EInputDeviceConnectionState::Connected;
	};
	void SetDeviceEntry(const FDeviceEntry& Entry);
	void ResetDevices();

private:
	const FDeviceEntry* FindDevice(FInputDeviceId DeviceId) const;

	TArray<FDeviceEntry> Devices;
	FOnUserInputDeviceConnectionChange OnInputDeviceConnectionChange;
};
