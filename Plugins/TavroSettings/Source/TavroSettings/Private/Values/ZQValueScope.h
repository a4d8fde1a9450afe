// One set of values and where it is kept: the shared values (the machine's and player 1's) or one
// local player's own. The runtime holds one scope for the shared values and one per player entry,
// and runs every change, application, reset and read-back over a scope.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "ZQJson.h"
#include "ZQModel.h"
#include "ZQStore.h"

#include <string>
#include <utility>
#include <vector>

class ULocalPlayer;

// Why a set of changed values is applied; the numbers are those the saved documents and the
// change notifications have always used.
enum class EZQChangeOrigin : uint8
{
	// An ordinary change.
	Change = 0,
	// A change made with bApplyNow.
	ApplyNow = 1,
	Reset = 3,
	// The saved values applied when the runtime starts.
	Startup = 4,
	// Values the engine changed by itself, read again.
	EngineReread = 5,
};

// The settings of one change, in the order they changed.
using FZQChangeSet = TArray<const zq::Setting*, TInlineAllocator<4>>;
// The pending-or-current value of every preset setting of the shared values, in model order.
using FZQPresetSnapshot = std::vector<std::pair<std::string, zq::Value>>;

namespace ZQValues
{
	// Every origin but the start-up application and an engine re-read makes the values saved and
	// schedules a save.
	inline bool KeepsValues(EZQChangeOrigin Origin)
	{
		return Origin != EZQChangeOrigin::Startup && Origin != EZQChangeOrigin::EngineReread;
	}
}

// What the runtime knows of one stored document between its loads and saves.
struct FZQScopeDocument
{
	// The extra object of the document last read: its "unknown" member keeps the values of ids
	// the model no longer knows. Written back with every save.
	zq::JsonValue Extra = zq::JsonValue::MakeObject();
	// A document exists in storage: one was found at start, readable or not, or written since.
	bool bPresent = false;
	// The document found at start could neither be read nor set aside: it is never written
	// while the runtime lives, so that it stays as it is.
	bool bKeepBad = false;
	// The text of the last successful write, without its save time; empty at start.
	std::string LastText;
};

class FZQValueScope
{
public:
	// The shared values, or (with false) a player's own.
	explicit FZQValueScope(bool bInShared) : bShared(bInShared) {}
	virtual ~FZQValueScope() = default;
	FZQValueScope(const FZQValueScope&) = delete;
	FZQValueScope& operator=(const FZQValueScope&) = delete;

	bool IsShared() const { return bShared; }
	// The player whose own values these are; null for the shared values and for a player that is gone.
	ULocalPlayer* GetPlayer() const { return Player.Get(); }
	// True when this scope, not another, holds the id's value: the shared scope holds every id, a
	// player's store the ids it keeps over the shared one.
	bool Holds(const std::string& Id) const { return bShared || (Store && Store->GetParent() && Store->Serves(Id)); }
	// The machine's or the user's document.
	FZQScopeDocument& GetDocument(zq::SettingScope Scope) { return Documents[Scope == zq::SettingScope::Machine ? 0 : 1]; }
	// Whether changes of these values are saved: the shared values', and a player's kept in a document
	// of its own.
	virtual bool SavesDocument() const { return bShared; }
	// A saved value of an id the scope does not hold now: a player's document keeps it until the id
	// is held again; the shared values hold every id.
	virtual void KeepAside(const std::string& /*Id*/, const zq::Value& /*Value*/) {}
	const FZQScopeDocument& GetDocument(zq::SettingScope Scope) const { return Documents[Scope == zq::SettingScope::Machine ? 0 : 1]; }

	TWeakObjectPtr<ULocalPlayer> Player;
	// The values, over the model in force: every compile replaces the store, so look it up for each
	// use and keep no pointer to it. A player's store is a layer over the shared one.
	TUniquePtr<zq::Store> Store;

private:
	bool bShared;
	// A player's values have a user document only.
	FZQScopeDocument Documents[2];
};
