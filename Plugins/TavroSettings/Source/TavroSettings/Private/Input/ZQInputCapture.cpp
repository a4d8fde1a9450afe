// The input service's key capture in the least form the menus read and end it through: a capture
// starts on a row's slot and ends when cancelled.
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
