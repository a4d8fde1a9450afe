// A local player's key capture as the input service reports it: idle, waiting for a key, or
// holding a key that other rows use.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

// A row that already uses the captured key.
struct FZQKeyConflict
{
	FString RowId;
	int32 KeySlot = 0;
	// Names the row in messages.
	FText Label;
};

struct FZQKeyCapture
{
	// 0 idle, 1 capturing, 2 conflict waiting for an answer.
	uint8 CaptureState = 0;
	FString RowId;
	int32 KeySlot = 0;
	// 0 keyboard and mouse, 1 gamepad.
	uint8 DeviceKind = 0;
	FKey CapturedKey;
	TArray<FZQKeyConflict> Conflicts;
	FText Message;

	void Reset() { *this = FZQKeyCapture(); }
	bool IsIdle() const { return CaptureState == 0; }
};
