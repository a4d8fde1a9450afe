// A local player's part of the runtime: where its values live, its store and document, its facts
// and key bindings; and what a reader of values gets for a local player.
#pragma once

#include "CoreMinimal.h"
#include "Runtime/ZQFactMap.h"
#include "UObject/WeakObjectPtr.h"
#include "ZQInputBindings.h"
#include "ZQJson.h"
#include "ZQStore.h"

#include <map>
#include <string>

class ULocalPlayer;

// Where a local player's values live.
enum class EZQPlayerMode : uint8
{
	// Player 1: the shared values.
	Shared,
	// Own values, saved in a document of its own.
	OwnDocument,
	// Own values kept in memory only: a player of another game of this process.
	InMemory,
};

// A local player's part of the runtime, owned by Players. Every compile rebuilds Store: look it
// up for each use and keep no pointer to it.
struct FZQPlayerEntry
{
	TWeakObjectPtr<ULocalPlayer> Player;
	EZQPlayerMode Mode = EZQPlayerMode::InMemory;
	// The user index of its own document; -1 until the document is first read.
	int32 DocumentNumber = -1;
	// player.index, player.primary and the input and menu facts set for this player.
	FZQFactMap Facts;
	// A layer over the shared store that keeps the per-player ids (none for Shared).
	TUniquePtr<zq::Store> Store;
	// The state of its own document, as for a shared scope.
	zq::JsonValue Extra;
	bool bPresent = false;
	bool bKeepBad = false;
	std::string LastText;
	zq::BindingOverrides BindingOverrides;
	// Values of its document whose ids are not per player at the moment: written back with the
	// document, and returned to the store when the id is per player again.
	std::map<std::string, zq::Value> AsideValues;

	// True when its own store, not the shared one, holds the id.
	bool Keeps(const std::string& Id) const { return Store && Store->GetParent() && Store->Serves(Id); }
};

// What a reader of values gets for a local player.
struct FZQPlayerContext
{
	// The player's entry store, or the shared store.
	zq::Store* Store = nullptr;
	FZQPlayerEntry* Entry = nullptr;
	// The player sees shared values but may not change them.
	bool bSharedReadOnly = false;
	bool bSharedHidden = false;
};
