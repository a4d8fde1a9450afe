#include "GenericPlatform/IInputDeviceMapper.h"

#include "StandIn/CoreStandIn.h"
#include "StandIn/InputDeviceMapperStandIn.h"

IPlatformInputDeviceMapper& IPlatformInputDeviceMapper::Get()
{
	static IPlatformInputDeviceMapper Mapper;
	static const bool bResetRegistered = [] {
		StandIn::RegisterWorldReset(TEXT("InputDeviceMapper"), 10, [] {
			Mapper.ResetDevices();
			Mapper.OnInputDeviceConnectionChange.Clear();
		});
		return true;
	}();
	(void)bResetRegistered;
	return Mapper;
}

const IPlatformInputDeviceMapper::FDeviceEntry* IPlatformInputDeviceMapper::FindDevice(FInputDeviceId DeviceId) const
{
	return Devices.FindByPredicate([DeviceId](const FDeviceEntry& Entry) { return Entry.DeviceId == DeviceId; });
}

FPlatformUserId IPlatformInputDeviceMapper::GetUserForInputDevice(FInputDeviceId DeviceId) const
{
	if (!DeviceId.IsValid())
	{
		return PLATFORMUSERID_NONE;
	}
	const FDeviceEntry* Entry = FindDevice(DeviceId);
	return Entry ? Entry->UserId : FPlatformUserId::CreateFromInternalId(DeviceId.GetId());
}

FInputDeviceId IPlatformInputDeviceMapper::GetPrimaryInputDeviceForUser(FPlatformUserId UserId) const
{
	TArray<FInputDeviceId> UserDevices;
	return GetAllInputDevicesForUser(UserId, UserDevices) > 0 ? UserDevices[0] : INPUTDEVICEID_NONE;
}

int32 IPlatformInputDeviceMapper::GetAllInputDevicesForUser(FPlatformUserId UserId, TArray<FInputDeviceId>& OutInputDevices) const
{
	OutInputDevices.Reset();
	if (!UserId.IsValid())
	{
		return 0;
	}
	// The user's one-to-one device first unless it was placed elsewhere, then the placed ones.
	const FInputDeviceId OwnDevice = FInputDeviceId::CreateFromInternalId(UserId.GetInternalId());
	if (!FindDevice(OwnDevice))
	{
		OutInputDevices.Add(OwnDevice);
	}
	for (const FDeviceEntry& Entry : Devices)
	{
		if (Entry.UserId == UserId)
		{
			OutInputDevices.Add(Entry.DeviceId);
		}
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
	if (!DeviceId.IsValid())
	{
		return EInputDeviceConnectionState::Invalid;
	}
	const FDeviceEntry* Entry = FindDevice(DeviceId);
	return Entry ? Entry->State : EInputDeviceConnectionState::Connected;
}

void IPlatformInputDeviceMapper::SetDeviceEntry(const FDeviceEntry& Entry)
{
	Devices.RemoveAll([&Entry](const FDeviceEntry& Existing) { return Existing.DeviceId == Entry.DeviceId; });
	Devices.Add(Entry);
}

void IPlatformInputDeviceMapper::ResetDevices()
{
	Devices.Reset();
}

void StandIn::SetInputDevice(FInputDeviceId DeviceId, FPlatformUserId UserId, EInputDeviceConnectionState State)
{
	IPlatformInputDeviceMapper::Get().SetDeviceEntry({DeviceId, UserId, State});
}

void StandIn::ConnectInputDevice(FInputDeviceId DeviceId, FPlatformUserId UserId)
{
	IPlatformInputDeviceMapper& Mapper = IPlatformInputDeviceMapper::Get();
	Mapper.SetDeviceEntry({DeviceId, UserId, EInputDeviceConnectionState::Connected});
	Mapper.GetOnInputDeviceConnectionChange().Broadcast(EInputDeviceConnectionState::Connected, UserId, DeviceId);
}

void StandIn::DisconnectInputDevice(FInputDeviceId DeviceId)
{
	IPlatformInputDeviceMapper& Mapper = IPlatformInputDeviceMapper::Get();
	const FPlatformUserId UserId = Mapper.GetUserForInputDevice(DeviceId);
	Mapper.SetDeviceEntry({DeviceId, UserId, EInputDeviceConnectionState::Disconnected});
	Mapper.GetOnInputDeviceConnectionChange().Broadcast(EInputDeviceConnectionState::Disconnected, UserId, DeviceId);
}
