#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"

IPlatformInputDeviceMapper& IPlatformInputDeviceMapper::Get()
{
	static IPlatformInputDeviceMapper Mapper;
	return Mapper;
}

FPlatformUserId IPlatformInputDeviceMapper::GetUserForInputDevice(FInputDeviceId DeviceId) const
{
	return DeviceId.IsValid() ? FPlatformUserId::CreateFromInternalId(DeviceId.GetId()) : PLATFORMUSERID_NONE;
}

FInputDeviceId IPlatformInputDeviceMapper::GetPrimaryInputDeviceForUser(FPlatformUserId UserId) const
{
	return UserId.IsValid() ? FInputDeviceId::CreateFromInternalId(UserId.GetInternalId()) : INPUTDEVICEID_NONE;
}

int32 IPlatformInputDeviceMapper::GetAllInputDevicesForUser(FPlatformUserId UserId, TArray<FInputDeviceId>& OutInputDevices) const
{
	OutInputDevices.Reset();
	if (UserId.IsValid())
	{
		OutInputDevices.Add(GetPrimaryInputDeviceForUser(UserId));
	}
	return OutInputDevices.Num();
}

FPlatformUserId IPlatformInputDeviceMapper::GetPlatformUserForUserIndex(int32 LocalUserIndex) const
{
	return LocalUserIndex >= 0 ? FPlatformUserId::CreateFromInternalId(LocalUserIndex) : PLATFORMUSERID_NONE;
}

bool IPlatformInputDeviceMapper::RemapControllerIdToPlatformUserAndDevice(int32 ControllerId, FPlatformUserId& OutPlatformUser, FInputDeviceId& OutInputDevice) const
{
	OutPlatformUser = GetPlatformUserForUserIndex(ControllerId);
	OutInputDevice = ControllerId >= 0 ? FInputDeviceId::CreateFromInternalId(ControllerId) : INPUTDEVICEID_NONE;
	return ControllerId >= 0;
}

EInputDeviceConnectionState IPlatformInputDeviceMapper::GetInputDeviceConnectionState(FInputDeviceId DeviceId) const
{
	return DeviceId.IsValid() ? EInputDeviceConnectionState::Connected : EInputDeviceConnectionState::Invalid;
}
