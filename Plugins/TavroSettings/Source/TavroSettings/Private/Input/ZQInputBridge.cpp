// The input service's engine-facing state: player entries, the primary-player test and the
// contexts taken in.
#include "Input/ZQInputBridge.h"

#include "Engine/LocalPlayer.h"
#include "Input/ZQInputNames.h"
#include "Input/ZQInputRelay.h"
#include "InputMappingContext.h"
#include "Runtime/IZQRuntimeServices.h"
#include "UObject/UObjectGlobals.h"

// LoadedContexts holds weak pointers only. These two arrays are what keep the relays and context
// assets from garbage collection.
void FZQInputBridge::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObjects(Relays);
	Collector.AddReferencedObjects(ContextRefs);
}

FZQPlayerInput* FZQInputBridge::FindOwnEntry(const ULocalPlayer* Player) const
{
	if (!Player)
	{
		return nullptr;
	}
	for (const TUniquePtr<FZQPlayerInput>& Entry : PlayerEntries)
	{
		if (Entry->OwnerPlayer.Get() == Player)
		{
			return Entry.Get();
		}
	}
	return nullptr;
}

FZQPlayerInput& FZQInputBridge::FindOrAddPlayer(ULocalPlayer* Player)
{
	if (FZQPlayerInput* Own = FindOwnEntry(Player))
	{
		return *Own;
	}
	if (IsPrimaryPlayer(Player))
	{
		return PrimaryEntry;
	}
	// Walking backwards keeps the indices still to be visited right after a removal. Entries sit
	// behind unique pointers, so growing the array does not move those already handed out by
	// reference.
	for (int32 Index = PlayerEntries.Num() - 1; Index >= 0; --Index)
	{
		if (!PlayerEntries[Index]->OwnerPlayer.IsValid())
		{
			PlayerEntries.RemoveAt(Index);
		}
	}
	TUniquePtr<FZQPlayerInput>& Added = PlayerEntries.Add_GetRef(MakeUnique<FZQPlayerInput>());
	Added->OwnerPlayer = Player;
	return *Added;
}

bool FZQInputBridge::IsPrimaryPlayer(const ULocalPlayer* Player) const
{
	if (!Player)
	{
		return true;
	}
	// An entry of its own outranks the other tests. After that, a player with a store is primary
	// only if it has no key bindings of its own, and a player without a store only at local index
	// 0.
	if (FindOwnEntry(Player))
	{
		return false;
	}
	if (Runtime.FindPlayerStore(Player))
	{
		return Runtime.FindPlayerKeyBindings(Player) == nullptr;
	}
	return Player->GetLocalPlayerIndex() == 0;
}

const FZQPlayerInput& FZQInputBridge::FindEntryFor(const ULocalPlayer* Player) const
{
	if (const FZQPlayerInput* Own = FindOwnEntry(Player))
	{
		return *Own;
	}
	return IsPrimaryPlayer(Player) ? PrimaryEntry : SecondaryEntry;
}

bool FZQInputBridge::RememberContext(UInputMappingContext* Context)
{
	if (!Context)
	{
		return false;
	}
	const FString Path = ZQInput::GetContextPath(Context);
	bool bChanged = true;
	if (const TWeakObjectPtr<UInputMappingContext>* Known = LoadedContexts.Find(Path))
	{
		// Passing true also returns an object already marked for destruction, so its reference can
		// still be dropped when another context takes over the path.
		UInputMappingContext* Before = Known->Get(true);
		if (Before == Context)
		{
			bChanged = false;
		}
		else if (Before)
		{
			ContextRefs.Remove(Before);
		}
	}
	if (bChanged)
	{
		LoadedContexts.Add(Path, Context);
		ContextPaths.AddUnique(Path);
	}
	// An asset stays loaded while the set-up stands; contexts made at run time belong to the game.
	if (ZQInput::IsAssetObject(Context))
	{
		ContextRefs.AddUnique(Context);
	}
	return bChanged;
}

// Contexts that have gone and indices that no longer exist are skipped. The list is emptied
// afterwards, so a second call writes nothing.
void FZQInputBridge::RestoreContextKeys()
{
	for (const FZQContextKeyEdit& Edit : ContextKeyEdits)
	{
		UInputMappingContext* Context = Edit.Context.Get();
		if (Context && Context->GetMappings().IsValidIndex(Edit.MappingIndex))
		{
			Context->GetMapping(Edit.MappingIndex).Key = Edit.OriginalKey;
		}
	}
	ContextKeyEdits.Empty();
}
