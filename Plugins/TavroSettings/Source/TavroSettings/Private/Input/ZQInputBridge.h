// The input service's records of the players' key bindings: one per player that keeps its own,
// one for the primary player and one for the other players.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "ZQInputBindings.h"

class IZQRuntimeServices;
class ULocalPlayer;

// One player's key bindings as the input service holds them.
struct FZQInputRecord
{
	zq::BindingOverrides Overrides;
	// Rows changed in the menu and not yet committed, in the form of Overrides.
	zq::BindingOverrides UncommittedRows;
	// The overrides came from a document or an import.
	bool bLoaded = false;
};

class FZQInputBridge
{
public:
	explicit FZQInputBridge(const IZQRuntimeServices& InRuntime) : Runtime(InRuntime) {}

	// A null player is primary; a player with values of its own is not.
	bool IsPrimaryPlayer(const ULocalPlayer* Player) const;
	// The player's own record, or null.
	const FZQInputRecord* FindPlayerRecord(const ULocalPlayer* Player) const;
	FZQInputRecord& FindOrAddPlayerRecord(ULocalPlayer* Player);
	// The player's own record, else the primary or the other players' record.
	const FZQInputRecord& FindRecordFor(const ULocalPlayer* Player) const;

	FZQInputRecord PrimaryRecord;
	FZQInputRecord OtherPlayersRecord;
	TMap<TWeakObjectPtr<ULocalPlayer>, FZQInputRecord> PlayerRecords;

private:
	const IZQRuntimeServices& Runtime;
};
