// Applying the players' key bindings to Enhanced Input: through each player's key profiles when
// Enhanced Input's user settings are on, into the loaded mapping contexts when they are off.
#include "Input/ZQInputService.h"

#include "Engine/LocalPlayer.h"
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "GameplayTagContainer.h"
#include "Input/ZQInputNames.h"
#include "Input/ZQKeyProfile.h"
#include "InputMappingContext.h"
#include "Runtime/IZQRuntimeServices.h"
#include "TavroSettingsLog.h"
#include "UserSettings/EnhancedInputUserSettings.h"
#include "ZQText.h"

namespace
{
	constexpr uint8 UnspecifiedProfileSlot = 7;

	// A key held down during the rebuild is ignored until it is released, so the press that chose
	// a binding does not also trigger the action it now belongs to. The rebuild is left to the
	// subsystem's own update instead of running inside the call.
	FModifyContextOptions MakeRebuildOptions()
	{
		FModifyContextOptions Options;
		Options.bIgnoreAllPressedKeysUntilRelease = true;
		Options.bForceImmediately = false;
		Options.bNotifyUserSettings = false;
		return Options;
	}

	// Rows of these ids never reach the plugin's key profile: profile rows go to the player's
	// active profile, pause rows belong to the pause input.
	bool IsProfileOrPauseRowId(const FString& Id)
	{
		return Id.StartsWith(TEXT("ei:"), ESearchCase::IgnoreCase) || Id.StartsWith(TEXT("zq:pause:"), ESearchCase::IgnoreCase);
	}

	// The same arguments find, map and unmap a player mapping. NewKey is left unset, so a caller
	// that maps a key must fill it in first.
	FMapPlayerKeyArgs MakeMapArgs(const FZQBindingRowDef& Row, const FZQProfileSlot& Slot, const FString& ProfileId)
	{
		FMapPlayerKeyArgs Args;
		Args.MappingName = Row.MappingName;
		Args.Slot = static_cast<EPlayerMappableKeySlot>(Slot.Slot);
		Args.HardwareDeviceId = Slot.HardwareDevice;
		Args.ProfileIdString = ProfileId;
		Args.bCreateMatchingSlotIfNeeded = true;
		Args.bDeferOnSettingsChangedBroadcast = false;
		return Args;
	}
}

bool FZQInputService::MayApply() const
{
	return Bridge.bManaged && Runtime->CanApplyEngineValues() && Runtime->ManagesKeyBindings();
}

bool FZQInputService::AreUserSettingsOn()
{
	const UEnhancedInputDeveloperSettings* Developer = GetDefault<UEnhancedInputDeveloperSettings>();
	return Developer && Developer->bEnableUserSettings;
}

// The entry is told apart by its address. Several local players can share the primary entry, so
// each player that reads it gets its profile applied; another entry reaches only its owner, and
// nothing happens once that owner has gone.
void FZQInputService::ApplyPlayerEntry(FZQPlayerInput& Entry)
{
	if (!MayApply())
	{
		return;
	}
	const bool bPrimary = &Entry == &Bridge.PrimaryEntry;
	if (!AreUserSettingsOn())
	{
		// The contexts in memory are every player's: only the primary entry writes them.
		if (bPrimary)
		{
			ApplyToMappingContexts();
		}
		return;
	}
	if (bPrimary)
	{
		ZQInput::ForEachLocalPlayer([this](ULocalPlayer* Player) {
			if (Bridge.IsPrimaryPlayer(Player))
			{
				ApplyKeyProfile(Player);
			}
		});
	}
	else if (ULocalPlayer* Player = Entry.OwnerPlayer.Get())
	{
		ApplyKeyProfile(Player);
	}
}

void FZQInputService::ApplyAllPlayers()
{
	if (!MayApply())
	{
		return;
	}
	// The contexts are shared by all players, so one write covers everyone and no loop over the
	// players is needed.
	if (!AreUserSettingsOn())
	{
		ApplyToMappingContexts();
		return;
	}
	ZQInput::ForEachLocalPlayer([this](ULocalPlayer* Player) { ApplyKeyProfile(Player); });
}

void FZQInputService::ApplyKeyProfile(ULocalPlayer* Player)
{
	if (!Player || !MayApply())
	{
		return;
	}
	if (!AreUserSettingsOn())
	{
		ApplyToMappingContexts();
		return;
	}
	UEnhancedInputLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player);
	UEnhancedInputUserSettings* Settings = Subsystem ? Subsystem->GetUserSettings() : nullptr;
	if (!Settings)
	{
		return;
	}
	FZQPlayerInput& Entry = Bridge.FindOrAddPlayer(Player);
	// Taking in the runtime's bindings of the player applied the entry already.
	if (SyncEntry(Entry))
	{
		return;
	}
	// Enhanced Input builds its player mappings from registered contexts, so registration has to
	// come before the profile work below. Contexts that are no longer loaded are skipped.
	for (const FString& Path : Bridge.ContextPaths)
	{
		const TWeakObjectPtr<UInputMappingContext>* Loaded = Bridge.LoadedContexts.Find(Path);
		const UInputMappingContext* Context = Loaded ? Loaded->Get() : nullptr;
		if (Context && !Settings->IsMappingContextRegistered(Context))
		{
			Settings->RegisterInputMappingContext(Context);
		}
	}

	// The keys of the context rows, by single-key context row id.
	TMap<FString, TArray<FKey>> RowKeys;
	TArray<FString> Pieces;
	for (const auto& [StdId, Names] : Entry.Overrides)
	{
		const FString Id = ZQText::ToFString(StdId);
		if (IsProfileOrPauseRowId(Id))
		{
			continue;
		}
		const int32* RowAt = Bridge.RowIndex.Find(Id);
		if (!RowAt)
		{
			// A saved row the current rows do not hold: its keys go to its single-key ids, so they
			// still reach mappings that match them.
			ZQInput::SplitMergedRowId(Id, Pieces);
			for (const FString& Piece : Pieces)
			{
				// Each id gets an entry before any key is added: FindChecked below needs it to
				// exist, and a saved row without valid keys still reaches SetRows as an empty
				// list.
				RowKeys.FindOrAdd(Piece);
			}
			for (int32 Slot = 0; Slot < int32(Names.size()); ++Slot)
			{
				const FKey Key = ZQInput::KeyFromName(Names[size_t(Slot)]);
				if (Key.IsValid())
				{
					// With two ids and three saved keys, keys 0 and 1 go to ids 0 and 1, and key 2
					// joins id 0.
					RowKeys.FindChecked(Pieces[Slot < Pieces.Num() ? Slot : 0]).AddUnique(Key);
				}
			}
			continue;
		}
		const FZQBindingRowDef& Row = Bridge.RowDefs[*RowAt];
		if (Row.bLocked)
		{
			continue;
		}
		// Slot i goes to mapping i; the slots beyond the mappings go to the first one.
		const int32 MappingCount = FMath::Max(Row.ContextMappings.Num(), 1);
		for (int32 MappingIndex = 0; MappingIndex < MappingCount; ++MappingIndex)
		{
			TArray<FKey> Keys;
			bool bChanged = false;
			for (int32 Slot = 0; Slot < Row.DefaultKeys.Num(); ++Slot)
			{
				// With two mappings and three slots, mapping 0 takes slots 0 and 2 and mapping 1
				// takes slot 1.
				if (Slot != MappingIndex && (MappingIndex != 0 || Slot < MappingCount))
				{
					continue;
				}
				const std::string Name = BindingTable.GetKey(Entry.Overrides, StdId, Slot);
				const FKey Key = ZQInput::KeyFromName(Name);
				if (Key.IsValid())
				{
					Keys.AddUnique(Key);
				}
				// Names are compared even when the key is invalid, so a slot the player cleared
				// counts as changed although it adds no key.
				bChanged |= Name != ZQInput::KeyToName(Row.DefaultKeys[Slot]);
			}
			if (bChanged)
			{
				// Only mappings that differ from their defaults are handed over. A row without
				// context mappings still makes one pass, as MappingCount is at least 1, and goes
				// under its own id.
				RowKeys.Add(Row.ContextMappings.IsValidIndex(MappingIndex) ? Row.ContextMappings[MappingIndex].KeyRowId : Row.Id, MoveTemp(Keys));
			}
		}
	}

	UZQKeyProfile* Profile = Cast<UZQKeyProfile>(Settings->GetKeyProfileWithId(UZQKeyProfile::ProfileId));
	bool bChanged = false;
	// With no changed context rows there is no reason to move the player to the plugin's profile.
	// A profile that already exists still receives the map, even an empty one, so that it does not
	// keep rows from an earlier pass.
	if (RowKeys.IsEmpty() || Settings->GetActiveKeyProfileId().Equals(UZQKeyProfile::ProfileId, ESearchCase::IgnoreCase))
	{
		if (Profile)
		{
			Profile->SetRows(RowKeys);
		}
	}
	else
	{
		// Read before the switch below, after which the active profile would be the plugin's own.
		const UEnhancedPlayerMappableKeyProfile* Previous = Settings->GetActiveKeyProfile();
		if (!Profile)
		{
			FPlayerMappableKeyProfileCreationArgs Args;
			Args.ProfileType = UZQKeyProfile::StaticClass();
			Args.ProfileStringIdentifier = UZQKeyProfile::ProfileId;
			Args.UserId = Player->GetPlatformUserId();
			Args.DisplayName = Runtime->GetText(TEXT("input_profile"), TEXT("Custom"));
			// The new profile becomes active only after the player's remappings have been copied
			// into it.
			Args.bSetAsCurrentProfile = false;
			Profile = Cast<UZQKeyProfile>(Settings->CreateNewKeyProfile(Args));
		}
		if (!Profile)
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("The key profile of Tavro Settings could not be created: actions that are not player-mappable keep their keys."));
		}
		else
		{
			// The player's own remapping in the profile it had comes along.
			if (Previous && Previous != Profile)
			{
				FGameplayTagContainer Failure;
				for (const TPair<FName, FKeyMappingRow>& MappingRow : Previous->GetPlayerMappingRows())
				{
					for (const FPlayerKeyMapping& Mapping : MappingRow.Value.Mappings)
					{
						// Mappings the player never customized are not copied, so they go on
						// following the defaults in the new profile.
						if (!Mapping.IsCustomized())
						{
							continue;
						}
						FMapPlayerKeyArgs Args;
						Args.MappingName = Mapping.GetMappingName();
						Args.Slot = Mapping.GetSlot();
						Args.HardwareDeviceId = Mapping.GetHardwareDeviceId().HardwareDeviceIdentifier;
						Args.NewKey = Mapping.GetCurrentKey();
						Args.ProfileIdString = UZQKeyProfile::ProfileId;
						Args.bCreateMatchingSlotIfNeeded = true;
						Settings->MapPlayerKey(Args, Failure);
					}
				}
			}
			Settings->SetActiveKeyProfile(UZQKeyProfile::ProfileId);
			bChanged = true;
			Profile->SetRows(RowKeys);
		}
	}

	// Profile rows: the framework's changes are mapped in the active profile; rows it never
	// changed are read back from it.
	if (const UEnhancedPlayerMappableKeyProfile* Active = Settings->GetActiveKeyProfile())
	{
		const FString ActiveId = Active->GetProfileIdString();
		FGameplayTagContainer Failure;
		for (const FZQBindingRowDef& Row : Bridge.RowDefs)
		{
			if (!Row.bPlayerMappable || Row.bLocked)
			{
				continue;
			}
			const std::string StdId = ZQText::ToStdString(Row.Id);
			// ProfileRows marks the overrides that were only read back from the profile. An
			// override without that mark came from elsewhere and is written to the profile, as is
			// a row listed in ChangedRows; the remaining rows take the read-back path below.
			const bool bApplied = Entry.ChangedRows.Contains(Row.Id) || (Entry.Overrides.count(StdId) && !Entry.ProfileRows.count(StdId));
			if (bApplied)
			{
				for (int32 Slot = 0; Slot < Row.ProfileSlots.Num(); ++Slot)
				{
					if (Row.ProfileSlots[Slot].Slot == UnspecifiedProfileSlot)
					{
						continue;
					}
					const FKey Key = ZQInput::KeyFromName(BindingTable.GetKey(Entry.Overrides, StdId, Slot));
					FMapPlayerKeyArgs Args = MakeMapArgs(Row, Row.ProfileSlots[Slot], ActiveId);
					const FPlayerKeyMapping* Mapping = Active->FindKeyMapping(Args);
					if (!Mapping)
					{
						// An empty key with no mapping behind it needs no work. A valid key is
						// mapped, and bCreateMatchingSlotIfNeeded lets the missing slot be made.
						if (Key.IsValid())
						{
							Args.NewKey = Key;
							Settings->MapPlayerKey(Args, Failure);
							bChanged = true;
						}
					}
					else if (Mapping->GetCurrentKey() != Key)
					{
						// Back to the default is an unmap, so the mapping follows the game's key again.
						if (Key != Mapping->GetDefaultKey())
						{
							Args.NewKey = Key;
							Settings->MapPlayerKey(Args, Failure);
						}
						else
						{
							Settings->UnMapPlayerKey(Args, Failure);
						}
						// Set only when the profile's key differed, so a repeated pass over equal
						// keys does not cause another save.
						bChanged = true;
					}
				}
				continue;
			}
			std::vector<std::string> Names;
			bool bCustomized = false;
			for (int32 Slot = 0; Slot < Row.ProfileSlots.Num(); ++Slot)
			{
				// The list covers each slot of the row, not just the customized ones. With
				// defaults E and F and only slot 1 remapped to G, the names stored are those of E
				// and G.
				FKey Key = Row.DefaultKeys.IsValidIndex(Slot) ? Row.DefaultKeys[Slot] : FKey();
				if (Row.ProfileSlots[Slot].Slot != UnspecifiedProfileSlot)
				{
					if (const FPlayerKeyMapping* Mapping = Active->FindKeyMapping(MakeMapArgs(Row, Row.ProfileSlots[Slot], ActiveId)))
					{
						Key = Mapping->GetCurrentKey();
						bCustomized |= Mapping->IsCustomized();
					}
				}
				Names.push_back(ZQInput::KeyToName(Key));
			}
			if (bCustomized)
			{
				// Overrides takes a copy before the move into ProfileRows; in the other order it
				// would receive an emptied list.
				Entry.Overrides[StdId] = Names;
				Entry.ProfileRows[StdId] = MoveTemp(Names);
			}
			else if (Entry.ProfileRows.erase(StdId) > 0)
			{
				Entry.Overrides.erase(StdId);
			}
		}
	}

	// Saving follows a profile switch or a changed player mapping. New context rows passed to
	// SetRows alone do not cause a save.
	if (bChanged)
	{
		Settings->ApplySettings();
		Settings->AsyncSaveSettings();
	}
	// Requested even when bChanged is false, because SetRows may have received different context
	// keys.
	Subsystem->RequestRebuildControlMappings(MakeRebuildOptions(), EInputMappingRebuildType::Rebuild);
}

void FZQInputService::ApplyToMappingContexts()
{
	if (!Bridge.bUserSettingsOffNoticeShown)
	{
		Bridge.bUserSettingsOffNoticeShown = true;
		UE_LOG(LogTavroSettings, Log,
			TEXT("Enhanced Input user settings are disabled (bEnableUserSettings=false): key bindings are applied to the loaded mapping contexts in memory (one key per mapping, the same for every local player; extra slots and per-player keys need the user settings)."));
	}
	// Each write starts from the contexts' own keys, so a key written before is never kept.
	Bridge.RestoreContextKeys();
	const FZQPlayerInput& Entry = Bridge.PrimaryEntry;
	for (const FZQBindingRowDef& Row : Bridge.RowDefs)
	{
		UInputMappingContext* Context = Row.Context.Get();
		if (Row.bLocked || !Context)
		{
			continue;
		}
		const std::string StdId = ZQText::ToStdString(Row.Id);
		// A context mapping holds one key, so slots beyond the mappings have nowhere to go: with
		// three slots and one mapping only slot 0 is written.
		const int32 Slots = FMath::Min(Row.DefaultKeys.Num(), Row.ContextMappings.Num());
		for (int32 Slot = 0; Slot < Slots; ++Slot)
		{
			const int32 MappingIndex = Row.ContextMappings[Slot].MappingIndex;
			if (!Context->GetMappings().IsValidIndex(MappingIndex))
			{
				continue;
			}
			const std::string Name = BindingTable.GetKey(Entry.Overrides, StdId, Slot);
			if (Name == ZQInput::KeyToName(Row.DefaultKeys[Slot]))
			{
				continue;
			}
			FEnhancedActionKeyMapping& Mapping = Context->GetMapping(MappingIndex);
			// The context's list may have changed since the rows were built. The index is trusted
			// only if it still holds the row's action and default key; otherwise another mapping
			// could be overwritten.
			if (Mapping.Action.Get() != Row.Action.Get() || Mapping.Key != Row.DefaultKeys[Slot])
			{
				continue;
			}
			// The original key is recorded before it is overwritten, because RestoreContextKeys
			// has only this list to put keys back from.
			Bridge.ContextKeyEdits.Add(FZQContextKeyEdit{Context, MappingIndex, Mapping.Key});
			Mapping.Key = ZQInput::KeyFromName(Name);
		}
	}
	// The contexts just written serve all local players, so each player's subsystem has to
	// rebuild.
	ZQInput::ForEachLocalPlayer([](ULocalPlayer* Player) {
		if (UEnhancedInputLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player))
		{
			Subsystem->RequestRebuildControlMappings(MakeRebuildOptions(), EInputMappingRebuildType::Rebuild);
		}
	});
}
