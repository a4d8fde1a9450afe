// The least forms of the input service's key capture and of the devices recorded per platform user:
// the menus read and end a capture through them until key capture and the input devices land.
#include "Input/ZQInputService.h"

#include "Runtime/IZQRuntimeServices.h"
#include "Views/ZQPageViews.h"

FZQKeyCapture FZQInputService::GetCapture(const ULocalPlayer* Player) const
{
	if (!Player)
	{
		return SharedCapture;
	}
	const FZQKeyCapture* Found = PlayerCaptures.Find(const_cast<ULocalPlayer*>(Player));
	return Found ? *Found : FZQKeyCapture();
}

bool FZQInputService::IsCapturing(const ULocalPlayer* Player) const
{
	if (!Player)
	{
		return !SharedCapture.IsIdle();
	}
	const FZQKeyCapture* Found = PlayerCaptures.Find(const_cast<ULocalPlayer*>(Player));
	return Found && !Found->IsIdle();
}

void FZQInputService::BeginCapture(const FZQSettingView& Row, int32 KeySlot, uint8 DeviceKind, ULocalPlayer* Player)
{
	if (Row.Kind != 5 || Row.bLocked || Row.Id.IsEmpty() || KeySlot < 0)
	{
		return;
	}
	FZQKeyCapture& Capture = Player ? PlayerCaptures.FindOrAdd(Player) : SharedCapture;
	Capture.Reset();
	Capture.CaptureState = 1;
	Capture.RowId = Row.Id;
	Capture.KeySlot = KeySlot;
	Capture.DeviceKind = DeviceKind;
}

void FZQInputService::CancelKeyCapture(ULocalPlayer* Player)
{
	FZQKeyCapture* Capture = Player ? PlayerCaptures.Find(Player) : &SharedCapture;
	if (!Capture || Capture->IsIdle())
	{
		return;
	}
	Capture->Reset();
	Runtime->OnValuesChanged().Broadcast();
}

bool FZQInputService::FindUserDevice(FPlatformUserId UserId, uint8& OutDeviceKind) const
{
	const FZQUserDevice* Found = UserDevices.Find(UserId.GetInternalId());
	if (!Found)
	{
		return false;
	}
	OutDeviceKind = Found->DeviceKind;
	return true;
}

int32 FZQInputService::GetControllerIndex(FPlatformUserId UserId) const
{
	const FZQUserDevice* Found = UserDevices.Find(UserId.GetInternalId());
	return Found ? Found->ControllerIndex : -1;
}

void FZQInputService::RecordUserDevice(FPlatformUserId UserId, uint8 DeviceKind, int32 ControllerIndex)
{
	if (UserId.IsValid())
	{
		UserDevices.Add(UserId.GetInternalId(), FZQUserDevice{DeviceKind, ControllerIndex});
	}
}
