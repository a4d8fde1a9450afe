// The device kind and the gamepad each platform user used last, as the input service records them,
// in the least form the menus read them through.
#include "Input/ZQInputService.h"

void FZQInputService::SetUserDevice(int32 PlatformUserId, uint8 DeviceKind, int32 InputDeviceId)
{
	Bridge.UserDevices.Add(PlatformUserId, DeviceKind);
	if (DeviceKind == 1 && InputDeviceId >= 0)
	{
		Bridge.UserControllers.Add(PlatformUserId, InputDeviceId);
	}
}

bool FZQInputService::FindUserDevice(int32 PlatformUserId, uint8& OutDeviceKind) const
{
	const uint8* Found = Bridge.UserDevices.Find(PlatformUserId);
	if (!Found)
	{
		return false;
	}
	OutDeviceKind = *Found;
	return true;
}

int32 FZQInputService::GetControllerIndex(int32 PlatformUserId) const
{
	const int32* Found = Bridge.UserControllers.Find(PlatformUserId);
	return Found ? *Found : -1;
}
