// What the per-player drivers share: the local players of every game and their entries keyed by
// player.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

class ULocalPlayer;

namespace ZQDrivers
{
	// Every local player of every game instance of the engine's world contexts, each once, in order.
	TArray<ULocalPlayer*> GetAllLocalPlayers();

	// The player's entry; a new one (made by MakeEntry) is added after the entries of departed
	// players are removed.
	template <typename EntryType, typename MakeEntryType>
	EntryType& FindOrAddPlayerEntry(TMap<TWeakObjectPtr<ULocalPlayer>, EntryType>& Entries, ULocalPlayer* Player, MakeEntryType&& MakeEntry)
	{
		if (EntryType* Found = Entries.Find(Player))
		{
			return *Found;
		}
		for (auto It = Entries.CreateIterator(); It; ++It)
		{
			if (!It.Key().IsValid())
			{
				It.RemoveCurrent();
			}
		}
		return Entries.Add(Player, MakeEntry());
	}
}
