// A local player's part of the runtime: where its values live, its store and document, its facts
// and key bindings; and what a reader of values gets for a local player.
#pragma once

#include "CoreMinimal.h"
#include "Runtime/ZQFactMap.h"
#include "Values/ZQValueScope.h"
#include "ZQInputBindings.h"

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

// A local player's part of the runtime, owned by the runtime's player entries: the scope of its
// own values (its store keeps the per-player ids over the shared store, none for Shared) and what
// else belongs to the player.
struct FZQPlayerEntry : public FZQValueScope
{
	// Its document starts without an extra object.
	FZQPlayerEntry() : FZQValueScope(false) { GetDocument(zq::SettingScope::User).Extra = zq::JsonValue(); }

	bool SavesDocument() const override { return Mode == EZQPlayerMode::OwnDocument; }
	void KeepAside(const std::string& Id, const zq::Value& Value) override { AsideValues[Id] = Value; }

	EZQPlayerMode Mode = EZQPlayerMode::InMemory;
	// The user index of its own document; -1 until the document is first read.
	int32 DocumentNumber = -1;
	// player.index, player.primary and the input and menu facts set for this player.
	FZQFactMap Facts;
	zq::BindingOverrides BindingOverrides;
	// Values of its document whose ids are not per player at the moment: written back with the
	// document, and returned to the store when the id is per player again.
	std::map<std::string, zq::Value> AsideValues;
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
