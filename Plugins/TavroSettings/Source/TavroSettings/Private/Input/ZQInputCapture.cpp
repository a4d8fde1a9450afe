// The input service's key capture records and the devices recorded per platform user, in the least
// form the menus read and end them through.
#include "Input/ZQInputService.h"

#include "Runtime/IZQRuntimeServices.h"

void FZQInputService::BeginCapture(const FString& RowId, int32 KeySlot, ULocalPlayer* Player)
{
	const int32* RowAt = Bridge.RowIndex.Find(RowId);
	if (!RowAt || KeySlot < 0 || Bridge.RowDefs[*RowAt].bLocked)
	{
		return;
	}
	FZQKeyCapture& Capture = Bridge.FindOrAddPlayer(Player).KeyCapture;
	Capture.Reset();
	Capture.CaptureState = 1;
	Capture.RowId = RowId;
	Capture.KeySlot = KeySlot;
	Capture.DeviceKind = Bridge.RowDefs[*RowAt].Device;
}

void FZQInputService::CancelKeyCapture(ULocalPlayer* Player)
{
	FZQKeyCapture& Capture = Bridge.FindOrAddPlayer(Player).KeyCapture;
	if (Capture.IsIdle())
	{
		return;
	}
	Capture.Reset();
	Runtime->OnValuesChanged().Broadcast();
}

FZQKeyCapture FZQInputService::GetCapture(const ULocalPlayer* Player) const
{
	return Bridge.FindEntryFor(Player).KeyCapture;
}

bool FZQInputService::IsCapturing(const ULocalPlayer* Player) const
{
	return !Bridge.FindEntryFor(Player).KeyCapture.IsIdle();
}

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
