// The bindable row: one input action (or player-mappable mapping name) on one device kind, with its
// key slots, label, category and conflict group.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/WeakObjectPtr.h"

class UInputAction;
class UInputMappingContext;

// Map keys of row ids: compared exactly, as the core binding table and the players' overrides do
// (the string hash ignores case, which equal ids share all the same).
template <typename ValueType>
struct TZQCaseSensitiveKeyFuncs : TDefaultMapHashableKeyFuncs<FString, ValueType, false>
{
	static bool Matches(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::CaseSensitive); }
	static uint32 GetKeyHash(const FString& Key) { return GetTypeHash(Key); }
};

// One key slot of a row taken from the player's Enhanced Input key profile.
struct FZQProfileSlot
{
	// The Enhanced Input key slot of the player mapping, 0 to 6; 7 when unspecified.
	uint8 Slot = 7;
	// None when no player mapping stands behind the slot.
	FName HardwareDevice;
	FKey Key;
};

// One context mapping merged into a context row, in key-slot order.
struct FZQRowMapping
{
	// The mapping's index in its context's mapping list.
	int32 MappingIndex = INDEX_NONE;
	// The single-key row id of that mapping; saved rows under it move to the merged row.
	FString KeyRowId;
};

struct FZQBindingRowDef
{
	FString Id;
	// What recipe rules and labels match: the action's object name, a profile row's mapping name
	// when it has no action, "ZQ_Pause" for the pause rows.
	FString Name;
	// Profile rows only.
	FName MappingName;
	uint8 bPlayerMappable = 0;
	uint8 bLocked = 0;
	// 0 keyboard and mouse, 1 gamepad.
	uint8 Device = 0;
	FText Label;
	FText Category;
	// The category came from the Enhanced Input data, so no recipe label replaces it.
	uint8 bCategoryGiven = 0;
	// The source string of Category: rows are ordered and categories exported by it.
	FString CategoryName;
	// A recipe category's order, else 1000000 plus the order of first appearance; -1 while built.
	int32 CategoryOrder = -1;
	int32 Sequence = 0;
	// Into the bridge's conflict groups; -1 when the row belongs to no single group.
	int32 GroupIndex = -1;
	// One entry per key slot of the device; empty keys for slots without one.
	TArray<FKey> DefaultKeys;
	// Profile rows: parallel to DefaultKeys.
	TArray<FZQProfileSlot> ProfileSlots;
	TArray<FString> ContextPaths;
	// Context rows: the context whose mappings form the row.
	TWeakObjectPtr<UInputMappingContext> Context;
	// Null for the pause rows and for profile rows whose player mappings name no action.
	TWeakObjectPtr<const UInputAction> Action;
	TArray<FZQRowMapping> ContextMappings;
};

// A conflict group of the recipes.
struct FZQConflictGroup
{
	FString Id;
	FText Label;
};
