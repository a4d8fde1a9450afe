// One local player's input state: its key overrides, the rows it changed and its key capture.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/WeakObjectPtr.h"
#include "ZQInputBindings.h"

class ULocalPlayer;

// A row that already uses the captured key.
struct FZQKeyConflict
{
	FString RowId;
	int32 KeySlot = 0;
	// Names the row in messages.
	FText Label;
};

// A player's key capture: idle, waiting for a key, or holding a key other rows use.
struct FZQKeyCapture
{
	// 0 idle, 1 capturing, 2 conflict waiting for an answer.
	uint8 CaptureState = 0;
	FString RowId;
	int32 KeySlot = 0;
	uint8 DeviceKind = 0;
	FKey CapturedKey;
	TArray<FZQKeyConflict> Conflicts;
	FText Message;

	void Reset() { *this = FZQKeyCapture(); }
	bool IsIdle() const { return CaptureState == 0; }
};

struct FZQPlayerInput
{
	// Null in the primary and the secondary entry.
	TWeakObjectPtr<ULocalPlayer> OwnerPlayer;
	// Row id to key name per slot.
	zq::BindingOverrides Overrides;
	FZQKeyCapture KeyCapture;
	// Rows changed since they were last applied.
	TSet<FString> ChangedRows;
	// Rows taken over from the player's engine key profile: Enhanced Input saves those itself.
	zq::BindingOverrides ProfileRows;
	// Overrides without ProfileRows, rebuilt when the rows are handed to the runtime.
	zq::BindingOverrides ScratchRows;
	// The runtime's bindings for this player as last taken in or handed over.
	zq::BindingOverrides SyncedRows;
	bool bSynced = false;
};
