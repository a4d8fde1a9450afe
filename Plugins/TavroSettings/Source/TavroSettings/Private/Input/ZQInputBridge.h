// The input service's engine-facing state: the bindable rows and their tables, the mapping
// contexts taken in, the relays, and one input entry per local player.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Input/ZQBindingRows.h"
#include "Input/ZQPlayerInput.h"
#include "UObject/GCObject.h"
#include "UObject/WeakObjectPtr.h"

class APlayerController;
class IZQRuntimeServices;
class ULocalPlayer;
class UInputMappingContext;
class UZQInputRelay;
class FZQDevicesProcessor;

// A key the plugin wrote into a loaded context in memory, to be put back.
struct FZQContextKeyEdit
{
	TWeakObjectPtr<UInputMappingContext> Context;
	int32 MappingIndex = INDEX_NONE;
	FKey OriginalKey;
};

class FZQInputBridge : public FGCObject
{
public:
	explicit FZQInputBridge(IZQRuntimeServices& InRuntime) : Runtime(InRuntime) {}
	FZQInputBridge(const FZQInputBridge&) = delete;
	FZQInputBridge& operator=(const FZQInputBridge&) = delete;

	// FGCObject: the relays and the contexts kept loaded.
	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return TEXT("FZQInputBridge"); }

	// The entry to write to for a player, made when needed; entries of players who left are
	// dropped when a new one is made.
	FZQPlayerInput& FindOrAddPlayer(ULocalPlayer* Player);
	// Whether the player reads and writes PrimaryEntry. A null player is primary.
	bool IsPrimaryPlayer(const ULocalPlayer* Player) const;
	// The entry a read of the player's bindings uses: its own, else the primary or the secondary
	// entry; nothing is made.
	const FZQPlayerInput& FindEntryFor(const ULocalPlayer* Player) const;
	FZQPlayerInput* FindOwnEntry(const ULocalPlayer* Player) const;

	// Takes a context in under its path; true when it was new there or replaced another object.
	bool RememberContext(UInputMappingContext* Context);
	// Puts back the keys the plugin wrote into loaded contexts and empties the list.
	void RestoreContextKeys();

	TArray<FZQBindingRowDef> RowDefs;
	// Row id to its place in RowDefs; ids compare exactly, as the binding table's do.
	TMap<FString, int32, FDefaultSetAllocator, TZQCaseSensitiveKeyFuncs<int32>> RowIndex;
	// The contexts taken in, by path, and their paths in the order taken, each once.
	TMap<FString, TWeakObjectPtr<UInputMappingContext>> LoadedContexts;
	TArray<FString> ContextPaths;
	TArray<TObjectPtr<UZQInputRelay>> Relays;
	// Context assets kept loaded while the set-up stands.
	TArray<TObjectPtr<UObject>> ContextRefs;
	// The primary player's entry, and the one of no player.
	FZQPlayerInput PrimaryEntry;
	// Own entries of non-primary players.
	TArray<TUniquePtr<FZQPlayerInput>> PlayerEntries;
	// Shared by non-primary players without an entry of their own.
	FZQPlayerInput SecondaryEntry;
	TArray<FZQConflictGroup> ConflictGroups;
	// Context path to conflict group; -1 for the shared contexts.
	TMap<FString, int32> ContextGroupIndex;
	FDelegateHandle ResetEventHandle;
	// The controller each player had when it was last attached.
	TMap<TWeakObjectPtr<ULocalPlayer>, TWeakObjectPtr<APlayerController>> PlayerControllers;
	// Players waiting for the deferred re-apply, each once.
	TArray<TWeakObjectPtr<ULocalPlayer>> PendingPlayers;
	FTSTicker::FDelegateHandle PendingTicker;
	TArray<FZQContextKeyEdit> ContextKeyEdits;
	// Platform user id to the device kind it used last, and to the input device id of its last gamepad.
	TMap<int32, uint8> UserDevices;
	TMap<int32, int32> UserControllers;
	// The "TavroSettingsDevices" pre-processor, and the binding on the device mapper's
	// connection-change event.
	TSharedPtr<FZQDevicesProcessor> DevicesProcessor;
	FDelegateHandle DeviceConnectionHandle;
	// Keys no row may take.
	TSet<FName> ReservedKeys;
	// Categories the recipes do not list, by order of first appearance; kept across builds.
	TMap<FString, int32> CategoryOrder;
	// The plugin manages key bindings and its set-up stands.
	bool bManaged = false;
	bool bUnmanagedNoticeShown = false;
	bool bUserSettingsOffNoticeShown = false;

private:
	IZQRuntimeServices& Runtime;
};
