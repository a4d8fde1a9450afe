// Mapping contexts of a player input and the rebuild of its mappings.
#include "EnhancedInputSubsystemInterface.h"

#include "Algo/StableSort.h"
#include "EnhancedInputLog.h"
#include "EnhancedPlayerInput.h"
#include "InputMappingContext.h"
#include "UserSettings/EnhancedInputUserSettings.h"

// Keeps the contexts applied to a player input with their priorities and turns them into one flat
// list of key mappings. Adding, removing or clearing contexts edits the map and records a pending
// rebuild, which runs when ApplyPendingRebuild is called or at once if the options force it. The
// rebuild orders the contexts, swaps in the player's own keys from the active profile and hands
// the list to the player input. Without a player input, a change of contexts has no effect.
void IEnhancedInputSubsystemInterface::AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority, const FModifyContextOptions& Options)
{
	if (!MappingContext)
	{
		return;
	}
	UEnhancedPlayerInput* PlayerInput = GetPlayerInput();
	if (!PlayerInput)
	{
		UE_LOG(LogEnhancedInput, Warning, TEXT("Cannot add the mapping context %s: the player has no Enhanced Input player input."), *MappingContext->GetName());
		return;
	}
	// Adding a context that is already applied replaces its priority, since the map holds one
	// entry per context.
	PlayerInput->AppliedInputContexts.Add(MappingContext, Priority);
	if (Options.bNotifyUserSettings)
	{
		if (UEnhancedInputUserSettings* UserSettings = GetUserSettings())
		{
			UserSettings->RegisterInputMappingContext(MappingContext);
		}
	}
	RequestRebuildControlMappings(Options);
}

void IEnhancedInputSubsystemInterface::RemoveMappingContext(const UInputMappingContext* MappingContext, const FModifyContextOptions& Options)
{
	UEnhancedPlayerInput* PlayerInput = GetPlayerInput();
	// The count returned by Remove decides, so removing a context that was not applied asks for no
	// rebuild.
	if (MappingContext && PlayerInput && PlayerInput->AppliedInputContexts.Remove(MappingContext) > 0)
	{
		RequestRebuildControlMappings(Options);
	}
}

void IEnhancedInputSubsystemInterface::ClearAllMappings()
{
	if (UEnhancedPlayerInput* PlayerInput = GetPlayerInput())
	{
		PlayerInput->AppliedInputContexts.Empty();
		RequestRebuildControlMappings();
	}
}

void IEnhancedInputSubsystemInterface::RequestRebuildControlMappings(const FModifyContextOptions& Options, EInputMappingRebuildType RebuildType)
{
	if (RebuildType == EInputMappingRebuildType::None)
	{
		return;
	}
	// Requests made before a rebuild merge into one. The kind with the higher enum value wins, and
	// a later, lower one cannot weaken it.
	if (static_cast<uint8>(RebuildType) > static_cast<uint8>(PendingRebuild))
	{
		PendingRebuild = RebuildType;
	}
	// Stays set until the rebuild: one request that wants pressed keys ignored is enough, whatever
	// the others say.
	bIgnorePressedKeysOnRebuild |= Options.bIgnoreAllPressedKeysUntilRelease;
	if (Options.bForceImmediately)
	{
		RebuildControlMappings();
	}
}

bool IEnhancedInputSubsystemInterface::HasMappingContext(const UInputMappingContext* MappingContext) const
{
	int32 Priority = 0;
	return HasMappingContext(MappingContext, Priority);
}

bool IEnhancedInputSubsystemInterface::HasMappingContext(const UInputMappingContext* MappingContext, int32& OutFoundPriority) const
{
	const UEnhancedPlayerInput* PlayerInput = GetPlayerInput();
	const int32* Priority = PlayerInput && MappingContext ? PlayerInput->AppliedInputContexts.Find(MappingContext) : nullptr;
	if (Priority)
	{
		// Written only on success; a caller's value stays as it was when the context is not
		// applied.
		OutFoundPriority = *Priority;
	}
	return Priority != nullptr;
}

TArray<FKey> IEnhancedInputSubsystemInterface::QueryKeysMappedToAction(const UInputAction* Action) const
{
	TArray<FKey> Keys;
	if (const UEnhancedPlayerInput* PlayerInput = GetPlayerInput())
	{
		for (const FEnhancedActionKeyMapping& Mapping : PlayerInput->GetEnhancedActionMappingsView())
		{
			if (Action && Mapping.Action == Action)
			{
				// An action mapped to the same key in two contexts lists that key once.
				Keys.AddUnique(Mapping.Key);
			}
		}
	}
	return Keys;
}

void IEnhancedInputSubsystemInterface::ApplyPendingRebuild()
{
	if (PendingRebuild != EInputMappingRebuildType::None)
	{
		RebuildControlMappings();
	}
}

void IEnhancedInputSubsystemInterface::RebuildControlMappings()
{
	// The pending state is copied and cleared before any work, so a request made during the
	// rebuild, for example by a listener of the final notification, is kept for the next one and
	// not wiped.
	const EInputMappingRebuildType RebuildType = PendingRebuild;
	const bool bIgnorePressedKeys = bIgnorePressedKeysOnRebuild;
	PendingRebuild = EInputMappingRebuildType::None;
	bIgnorePressedKeysOnRebuild = false;

	UEnhancedPlayerInput* PlayerInput = GetPlayerInput();
	if (!PlayerInput)
	{
		return;
	}
	if (RebuildType == EInputMappingRebuildType::RebuildWithFlush)
	{
		PlayerInput->FlushPressedKeys();
	}

	// Highest priority first; contexts of equal priority in the order they were added.
	TArray<TPair<const UInputMappingContext*, int32>> Contexts;
	Contexts.Reserve(PlayerInput->AppliedInputContexts.Num());
	int32 NumMappings = 0;
	for (const TPair<TObjectPtr<const UInputMappingContext>, int32>& Pair : PlayerInput->AppliedInputContexts)
	{
		if (const UInputMappingContext* Context = Pair.Key.Get())
		{
			Contexts.Add(TPair<const UInputMappingContext*, int32>(Context, Pair.Value));
			NumMappings += Context->GetMappings().Num();
		}
	}
	Algo::StableSort(Contexts, [](const TPair<const UInputMappingContext*, int32>& A, const TPair<const UInputMappingContext*, int32>& B) { return A.Value > B.Value; });

	const UEnhancedInputUserSettings* UserSettings = GetUserSettings();
	const UEnhancedPlayerMappableKeyProfile* Profile = UserSettings ? UserSettings->GetActiveKeyProfile() : nullptr;
	TArray<FEnhancedActionKeyMapping> NewMappings;
	NewMappings.Reserve(NumMappings);
	TArray<FKey> PlayerKeys;
	for (const TPair<const UInputMappingContext*, int32>& Context : Contexts)
	{
		for (const FEnhancedActionKeyMapping& Mapping : Context.Key->GetMappings())
		{
			if (!Mapping.Action)
			{
				continue;
			}
			// Without this, the keys found for the previous mapping would be given to this one
			// too.
			PlayerKeys.Reset();
			// Every mapping is offered to the active profile; the engine's own profile finds player
			// keys only for player-mappable names.
			if (Profile)
			{
				Profile->GetPlayerMappedKeysForRebuildControlMappings(Mapping, PlayerKeys);
			}
			// An empty list means the profile knows nothing of this mapping, so the context's key
			// applies. A key the player has cleared arrives as an invalid key instead: the list is
			// not empty, the default does not come back, and the validity check below drops the
			// mapping.
			if (PlayerKeys.IsEmpty())
			{
				PlayerKeys.Add(Mapping.Key);
			}
			for (const FKey& Key : PlayerKeys)
			{
				if (Key.IsValid())
				{
					// A mapping with two player keys becomes two entries that differ only in their
					// key.
					FEnhancedActionKeyMapping& Copy = NewMappings.Add_GetRef(Mapping);
					Copy.Key = Key;
				}
			}
		}
	}
	PlayerInput->ApplyRebuiltMappings(MoveTemp(NewMappings), bIgnorePressedKeys);
	ControlMappingsRebuiltThisFrame();
}
