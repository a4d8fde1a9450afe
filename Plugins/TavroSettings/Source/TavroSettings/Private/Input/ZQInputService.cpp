// The input service's players: choosing and re-synchronising their entries, attaching them, their
// saved bindings (restored, migrated, committed and handed to the runtime), the resets, and the
// row views and category texts the menus and translators read.
#include "Input/ZQInputService.h"

#include "Containers/Ticker.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "GameFramework/PlayerController.h"
#include "Input/ZQInputNames.h"
#include "Input/ZQInputRelay.h"
#include "Runtime/IZQRuntimeServices.h"
#include "TavroSettingsLog.h"
#include "UserSettings/EnhancedInputUserSettings.h"
#include "Views/ZQPageViews.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <algorithm>

namespace
{
	// The text's letters A to Z in lower case, every other character as it is.
	void LowerAsciiInline(FString& Text)
	{
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			// Only the 26 ASCII letters change: "É" stays as it is, whatever the culture.
			if (Text[Index] >= TCHAR('A') && Text[Index] <= TCHAR('Z'))
			{
				Text[Index] = TCHAR(Text[Index] - TCHAR('A') + TCHAR('a'));
			}
		}
	}
}

FZQInputService::FZQInputService(IZQRuntimeServices* InRuntime) : Bridge(*InRuntime), Runtime(InRuntime)
{
}

FZQInputService::~FZQInputService()
{
	// The relays' callbacks and the pending ticker capture this service, so they must not outlive
	// it.
	Unhook();
}

void FZQInputService::RefreshPlayer(ULocalPlayer* Player)
{
	if (Player && !Bridge.IsPrimaryPlayer(Player))
	{
		SyncEntry(Bridge.FindOrAddPlayer(Player));
	}
}

// Compares the runtime's rows with those last exchanged, not with the entry's overrides, so it
// reacts only to a change made on the runtime's side. The primary entry and an entry whose player
// is gone are left alone.
bool FZQInputService::SyncEntry(FZQPlayerInput& Entry)
{
	ULocalPlayer* Player = Entry.OwnerPlayer.Get();
	if (&Entry == &Bridge.PrimaryEntry || !Player)
	{
		return false;
	}
	const zq::BindingOverrides* Bindings = Runtime->FindPlayerKeyBindings(Player);
	// bSynced tells an entry that was never synchronised from one synchronised with no rows;
	// without it, a first empty set would count as unchanged.
	if (!Bindings || (Entry.bSynced && *Bindings == Entry.SyncedRows))
	{
		return false;
	}
	// Recorded before applying, because applying broadcasts: a listener that refreshes this player
	// then finds equal rows and does not start again.
	Entry.SyncedRows = *Bindings;
	Entry.bSynced = true;
	// A copy: applying may hand the rows back to the runtime's entry.
	const zq::BindingOverrides Rows = Entry.SyncedRows;
	ApplyPlayerRows(Entry, Rows);
	return true;
}

void FZQInputService::AttachPlayer(ULocalPlayer* Player)
{
	if (!Player || !Bridge.bManaged || !Runtime->ManagesKeyBindings())
	{
		return;
	}
	if (!Bridge.IsPrimaryPlayer(Player))
	{
		SyncEntry(Bridge.FindOrAddPlayer(Player));
	}
	// HandleWorldActorsInitialized compares against this record to decide whether the player must
	// be attached again.
	Bridge.PlayerControllers.Add(Player, Player->PlayerController.Get());
	if (UEnhancedInputLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player))
	{
		bool bServed = false;
		// Runs backwards so that RemoveAt does not shift entries still to be visited; dead relays
		// are dropped on the way.
		for (int32 Index = Bridge.Relays.Num() - 1; Index >= 0; --Index)
		{
			UZQInputRelay* Relay = Bridge.Relays[Index];
			if (!Relay)
			{
				Bridge.Relays.RemoveAt(Index);
			}
			else if (!Relay->Player.IsValid())
			{
				Relay->Unbind();
				Bridge.Relays.RemoveAt(Index);
			}
			else if (Relay->Subsystem.Get() == Subsystem)
			{
				bServed = true;
			}
		}
		if (!bServed)
		{
			UZQInputRelay* Relay = NewObject<UZQInputRelay>();
			// Set before Bind, which skips events without a callback. The rebuild callback stays
			// unset here, so that event is not bound.
			Relay->OnContextAdded = [this](ULocalPlayer* AddedFor, const UInputMappingContext* Context) { HandleContextAdded(AddedFor, Context); };
			Relay->Bind(Subsystem, Player);
			Bridge.Relays.Add(Relay);
		}
	}
	// Two players attached in one frame share one ticker: the rows are built once and then applied
	// for each of the two.
	Bridge.PendingPlayers.AddUnique(Player);
	if (!Bridge.PendingTicker.IsValid())
	{
		Bridge.PendingTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettingsInputAttach"), 0.0f, [this](float) {
			ReapplyPendingPlayers();
			// Returning false removes the ticker after its single run.
			return false;
		});
	}
}

void FZQInputService::ReapplyPendingPlayers()
{
	// The handle and the list are cleared before any work, so a player attached while the rows are
	// applied queues a fresh tick instead of being lost.
	Bridge.PendingTicker.Reset();
	const TArray<TWeakObjectPtr<ULocalPlayer>> Players = MoveTemp(Bridge.PendingPlayers);
	Bridge.PendingPlayers.Reset();
	BuildBindableRows();
	for (const TWeakObjectPtr<ULocalPlayer>& Player : Players)
	{
		if (Player.IsValid())
		{
			ApplyKeyProfile(Player.Get());
		}
	}
	Runtime->OnValuesChanged().Broadcast();
}

void FZQInputService::HandleWorldActorsInitialized(const FActorsInitializedParams&)
{
	ZQInput::ForEachLocalPlayer([this](ULocalPlayer* Player) {
		const TWeakObjectPtr<APlayerController>* Recorded = Bridge.PlayerControllers.Find(Player);
		// A recorded controller that has been destroyed reads as null, so its replacement counts
		// as a change; a player without a controller before and now does not.
		if (!Recorded || Recorded->Get() != Player->PlayerController.Get())
		{
			AttachPlayer(Player);
		}
	});
}

void FZQInputService::HandleBindingsReset(ULocalPlayer* Player, TOptional<uint8> DeviceKind)
{
	if (!Player)
	{
		return;
	}
	if (DeviceKind.IsSet())
	{
		ResetDeviceBindings(DeviceKind.GetValue(), Player);
		return;
	}
	// Each call commits by itself, so resetting both kinds applies and announces twice.
	ResetDeviceBindings(0, Player);
	ResetDeviceBindings(1, Player);
}

zq::BindingOverrides FZQInputService::GetSavedBindings(const ULocalPlayer* Player) const
{
	const FZQPlayerInput& Entry = Bridge.FindEntryFor(Player);
	if (Entry.ProfileRows.empty())
	{
		return Entry.Overrides;
	}
	zq::BindingOverrides Saved = Entry.Overrides;
	for (const auto& [RowId, Keys] : Entry.ProfileRows)
	{
		// With overrides A and B, of which B came from the engine profile, only A is returned; the
		// entry itself keeps both.
		Saved.erase(RowId);
	}
	return Saved;
}

void FZQInputService::RestoreSavedBindings(const zq::BindingOverrides& Overrides, ULocalPlayer* Player)
{
	FZQPlayerInput& Entry = Bridge.FindOrAddPlayer(Player);
	if (&Entry != &Bridge.PrimaryEntry && Player)
	{
		if (const zq::BindingOverrides* Own = Runtime->FindPlayerKeyBindings(Player))
		{
			// Marks the runtime's present rows as seen, so that a synchronisation triggered by the
			// broadcasts in ApplyPlayerRows does not replace the restored rows before they are
			// handed over.
			Entry.SyncedRows = *Own;
			Entry.bSynced = true;
		}
	}
	ApplyPlayerRows(Entry, Overrides);
	HandOverPlayerRows(Entry);
}

void FZQInputService::ApplyPlayerRows(FZQPlayerInput& Entry, const zq::BindingOverrides& Rows)
{
	// The rows are replaced: every row the framework applied is applied again from the new ones.
	for (const auto& [RowId, Keys] : Entry.Overrides)
	{
		// Rows that came from the engine profile are left out, as the framework did not apply
		// them.
		if (!Entry.ProfileRows.count(RowId))
		{
			Entry.ChangedRows.Add(ZQText::ToFString(RowId));
		}
	}
	Entry.ProfileRows.clear();
	zq::BindingOverrides Taken = Rows;
	// Saved rows are outside text: the binding table has no slot beyond the sixteenth.
	for (auto& [RowId, Names] : Taken)
	{
		if (Names.size() > size_t(zq::MaxBindingSlots))
		{
			Names.resize(size_t(zq::MaxBindingSlots));
		}
	}
	Entry.Overrides = MoveTemp(Taken);
	// Without management the new rows are still kept in the entry, but nothing is filtered,
	// migrated, applied or announced.
	if (!Runtime->ManagesKeyBindings())
	{
		Entry.ChangedRows.Empty();
		Entry.KeyCapture.Reset();
		return;
	}
	// A row holding a reserved key goes whole, so that its defaults apply again.
	for (auto Row = Entry.Overrides.begin(); Row != Entry.Overrides.end();)
	{
		const bool bReserved = std::any_of(Row->second.begin(), Row->second.end(), [this](const std::string& Name) {
			if (Name.empty())
			{
				return false;
			}
			// Looked up without adding to the name table; a name it does not hold is no reserved key.
			const FName Found(ZQText::ToFString(Name), FNAME_Find);
			return !Found.IsNone() && Bridge.ReservedKeys.Contains(Found);
		});
		if (bReserved)
		{
			// Marked as changed although its override goes, so that the row is applied again with
			// its defaults.
			Entry.ChangedRows.Add(ZQText::ToFString(Row->first));
			Row = Entry.Overrides.erase(Row);
		}
		else
		{
			++Row;
		}
	}
	// Must follow the reserved-key filter, or a reserved key saved under an old id could move into
	// a current row.
	MigrateSavedRows(Entry);
	Entry.KeyCapture.Reset();
	ApplyPlayerEntry(Entry);
	Runtime->OnValuesChanged().Broadcast();
	OnPlayerBindingsChanged.Broadcast(Entry.OwnerPlayer.Get());
}

// First maps each single mapping's id to its current row and slot, then splits every outdated
// saved id into such pieces and moves the key saved for each piece to its slot. Old ids with no
// known piece stay untouched.
void FZQInputService::MigrateSavedRows(FZQPlayerInput& Entry)
{
	struct FTarget
	{
		int32 Row = 0;
		int32 Slot = 0;
	};
	TMap<FString, FTarget, FDefaultSetAllocator, TZQCaseSensitiveKeyFuncs<FTarget>> Targets;
	for (int32 RowAt = 0; RowAt < Bridge.RowDefs.Num(); ++RowAt)
	{
		const TArray<FZQRowMapping>& Mappings = Bridge.RowDefs[RowAt].ContextMappings;
		for (int32 Slot = 0; Slot < Mappings.Num(); ++Slot)
		{
			Targets.Add(Mappings[Slot].KeyRowId, FTarget{RowAt, Slot});
		}
	}
	if (Targets.IsEmpty() || Entry.Overrides.empty())
	{
		return;
	}
	TArray<FString> Pieces;
	TArray<std::string> OldIds;
	for (const auto& [StdId, Names] : Entry.Overrides)
	{
		const FString Id = ZQText::ToFString(StdId);
		if (Id.StartsWith(TEXT("ei:"), ESearchCase::IgnoreCase) || Bridge.RowIndex.Contains(Id))
		{
			continue;
		}
		ZQInput::SplitMergedRowId(Id, Pieces);
		if (Pieces.ContainsByPredicate([&Targets](const FString& Piece) { return Targets.Contains(Piece); }))
		{
			// Collected first, because the moving loop below erases from and inserts into the
			// overrides, which must not happen while they are being iterated.
			OldIds.Add(StdId);
		}
	}
	if (OldIds.IsEmpty())
	{
		return;
	}
	int32 Extra = 0;
	TSet<int32> Filled;
	for (const std::string& OldId : OldIds)
	{
		const std::vector<std::string> Names = MoveTemp(Entry.Overrides[OldId]);
		Entry.Overrides.erase(OldId);
		ZQInput::SplitMergedRowId(ZQText::ToFString(OldId), Pieces);
		// Piece and name pair up by position. With three pieces and two names, the third piece has
		// no saved key and its slot is not written.
		for (int32 Piece = 0; Piece < Pieces.Num() && Piece < int32(Names.size()); ++Piece)
		{
			const FTarget* Target = Targets.Find(Pieces[Piece]);
			if (!Target)
			{
				Extra += Names[size_t(Piece)].empty() ? 0 : 1;
				continue;
			}
			const FZQBindingRowDef& Row = Bridge.RowDefs[Target->Row];
			const std::string RowId = ZQText::ToStdString(Row.Id);
			// A row the player saved under its own id keeps what was saved.
			if (!Filled.Contains(Target->Row) && Entry.Overrides.count(RowId))
			{
				continue;
			}
			std::vector<std::string>& Into = Entry.Overrides[RowId];
			if (!Filled.Contains(Target->Row))
			{
				Filled.Add(Target->Row);
				// The row starts from its defaults, so slots that no old row covers keep their
				// default keys instead of becoming unbound.
				Into.clear();
				for (const FKey& Key : Row.DefaultKeys)
				{
					Into.push_back(ZQInput::KeyToName(Key));
				}
			}
			if (Into.size() <= size_t(Target->Slot))
			{
				Into.resize(size_t(Target->Slot) + 1);
			}
			Into[size_t(Target->Slot)] = Names[size_t(Piece)];
			// The extra names belong to the old row as a whole, so they are handled once, with its
			// first piece.
			if (Piece != 0)
			{
				continue;
			}
			// The old row's names beyond its pieces were extra keys: they take the free extra slots.
			for (size_t Beyond = size_t(Pieces.Num()); Beyond < Names.size(); ++Beyond)
			{
				if (Names[Beyond].empty())
				{
					continue;
				}
				bool bPlaced = false;
				// Slots below the number of mappings belong to those mappings. In a row with two
				// mappings and four slots, an extra key can go only to slot 2 or 3, and only if
				// that is empty.
				for (size_t Slot = size_t(Row.ContextMappings.Num()); Slot < Into.size(); ++Slot)
				{
					if (Into[Slot].empty())
					{
						Into[Slot] = Names[Beyond];
						bPlaced = true;
						break;
					}
				}
				Extra += bPlaced ? 0 : 1;
			}
		}
	}
	UE_LOG(LogTavroSettings, Log, TEXT("Key bindings: %d saved rows moved to the rows that group the keys of one direction%s."), OldIds.Num(),
		Extra >= 1 ? *FString::Printf(TEXT(" (%d extra keys had no free slot left)"), Extra) : TEXT(""));
}

void FZQInputService::HandOverPlayerRows(FZQPlayerInput& Entry)
{
	ULocalPlayer* Player = Entry.OwnerPlayer.Get();
	// The primary entry has no rows of its own in the runtime to update; GetSavedBindings reads
	// them from the entry.
	if (&Entry == &Bridge.PrimaryEntry || !Player)
	{
		return;
	}
	// Rows read back from the engine profile stay with Enhanced Input, which saves them itself.
	const zq::BindingOverrides* Rows = &Entry.Overrides;
	if (!Entry.ProfileRows.empty())
	{
		Entry.ScratchRows = Entry.Overrides;
		for (const auto& [RowId, Names] : Entry.ProfileRows)
		{
			Entry.ScratchRows.erase(RowId);
		}
		Rows = &Entry.ScratchRows;
	}
	// Recorded as synchronised along with the hand-over, so the next SyncEntry finds equal rows
	// and does not apply them a second time.
	Entry.SyncedRows = *Rows;
	Entry.bSynced = true;
	Runtime->SetPlayerKeyBindings(Player, Entry.SyncedRows);
}

void FZQInputService::CommitPlayerRows(FZQPlayerInput& Entry)
{
	// A row from the engine profile that the player changed here is the framework's from now on.
	for (auto Row = Entry.ProfileRows.begin(); Row != Entry.ProfileRows.end();)
	{
		const std::vector<std::string>* Now = Entry.Overrides.Find(Row->first);
		// A row missing from the overrides, as after a reset, counts as changed too.
		if (Now && *Now == Row->second)
		{
			++Row;
			continue;
		}
		Entry.ChangedRows.Add(ZQText::ToFString(Row->first));
		Row = Entry.ProfileRows.erase(Row);
	}
	// An override equal to the defaults is never kept.
	for (const FZQBindingRowDef& Row : Bridge.RowDefs)
	{
		const std::string RowId = ZQText::ToStdString(Row.Id);
		if (!Entry.Overrides.count(RowId) || Entry.ProfileRows.count(RowId))
		{
			continue;
		}
		bool bDefaults = true;
		for (int32 Slot = 0; Slot < Row.DefaultKeys.Num() && bDefaults; ++Slot)
		{
			// With defaults W and Up, an override that still gives W and Up is erased, while W
			// with an unbound second slot is kept.
			bDefaults = BindingTable.GetKey(Entry.Overrides, RowId, Slot) == ZQInput::KeyToName(Row.DefaultKeys[Slot]);
		}
		if (bDefaults)
		{
			Entry.ChangedRows.Add(Row.Id);
			Entry.Overrides.erase(RowId);
		}
	}
	// Listeners are told last, when Enhanced Input and the runtime already have the new rows.
	ApplyPlayerEntry(Entry);
	HandOverPlayerRows(Entry);
	Runtime->MarkDirty();
	Runtime->OnValuesChanged().Broadcast();
	OnPlayerBindingsChanged.Broadcast(Entry.OwnerPlayer.Get());
}

void FZQInputService::ResetDeviceBindings(uint8 DeviceKind, ULocalPlayer* Player)
{
	if (!Runtime->ManagesKeyBindings())
	{
		return;
	}
	FZQPlayerInput& Entry = Bridge.FindOrAddPlayer(Player);
	// Takes in newer rows from the runtime first; otherwise the commit would overwrite them with
	// this entry's older ones.
	SyncEntry(Entry);
	BindingTable.ResetDevice(Entry.Overrides, DeviceKind);
	for (const FZQBindingRowDef& Row : Bridge.RowDefs)
	{
		if (Row.Device == DeviceKind)
		{
			Entry.ChangedRows.Add(Row.Id);
		}
	}
	CommitPlayerRows(Entry);
}

void FZQInputService::ResetActionBindings(const FString& RowId, ULocalPlayer* Player)
{
	if (!Runtime->ManagesKeyBindings())
	{
		return;
	}
	FZQPlayerInput& Entry = Bridge.FindOrAddPlayer(Player);
	// Synchronised before the edit for the same reason as in ResetDeviceBindings: the commit hands
	// over the entry's whole set of rows, not just this one.
	SyncEntry(Entry);
	BindingTable.ResetAction(Entry.Overrides, ZQText::ToStdString(RowId));
	Entry.ChangedRows.Add(RowId);
	CommitPlayerRows(Entry);
}

TArray<FZQSettingView> FZQInputService::BuildBindingRowViews(bool bGamepad, ULocalPlayer* Player) const
{
	const FZQPlayerInput& Entry = Bridge.FindEntryFor(Player);
	const uint8 Device = bGamepad ? 1 : 0;
	TArray<FZQSettingView> Views;
	for (const FZQBindingRowDef& Row : Bridge.RowDefs)
	{
		if (Row.Device != Device)
		{
			continue;
		}
		FZQSettingView& View = Views.AddDefaulted_GetRef();
		View.Id = Row.Id;
		View.Kind = 5;
		View.Label = Row.Label;
		View.Category = Row.Category;
		View.Device = Row.Device;
		View.bLocked = Row.bLocked != 0;
		if (Bridge.ConflictGroups.IsValidIndex(Row.GroupIndex))
		{
			View.GroupId = Bridge.ConflictGroups[Row.GroupIndex].Id;
			View.GroupLabel = Bridge.ConflictGroups[Row.GroupIndex].Label;
		}
		FString Search = Row.Label.ToString() + TEXT(" ") + Row.Category.ToString();
		const std::string RowId = ZQText::ToStdString(Row.Id);
		// The default keys set the number of slots, so Keys and DefaultKeys have equal length and
		// match by index; an unbound slot still takes its place.
		for (int32 Slot = 0; Slot < Row.DefaultKeys.Num(); ++Slot)
		{
			const std::string KeyName = BindingTable.GetKey(Entry.Overrides, RowId, Slot);
			const FKey Key = ZQInput::KeyFromName(KeyName);
			View.Keys.Add(Key);
			View.DefaultKeys.Add(Row.DefaultKeys[Slot]);
			// One differing slot is enough to mark the whole row as changed.
			View.bChanged |= KeyName != ZQInput::KeyToName(Row.DefaultKeys[Slot]);
			if (Key.IsValid())
			{
				Search += TEXT(" ") + Key.GetDisplayName(true).ToString();
			}
		}
		// A row labelled "Jump" in category "Movement" and bound to the space bar gives "jump
		// movement space bar".
		LowerAsciiInline(Search);
		View.SearchText = FText::FromString(MoveTemp(Search));
	}
	return Views;
}

std::vector<zq::Text> FZQInputService::GetBindingCategories() const
{
	std::vector<zq::Text> Categories;
	TSet<FString> Offered;
	const std::vector<zq::InputCategory>& RecipeCategories = Runtime->GetModel().input.categories;
	auto Offer = [&](const FString& Name) {
		bool bOffered = false;
		// FString set keys ignore letter case, so "movement" after "Movement" is not offered
		// again.
		Offered.Add(Name, &bOffered);
		if (bOffered)
		{
			return;
		}
		// A category the recipes label goes out with the recipes' own texts.
		for (const zq::InputCategory& Category : RecipeCategories)
		{
			if (!Category.label.source.empty() && ZQText::ToFString(Category.name).Equals(Name, ESearchCase::IgnoreCase))
			{
				// The name stays in Offered, so later rows with this category stop at the check
				// above.
				return;
			}
		}
		Categories.push_back(ZQInput::MakeCategoryText(Name));
	};
	Offer(TEXT("General"));
	for (const FZQBindingRowDef& Row : Bridge.RowDefs)
	{
		// Rows flagged as having a given category, and rows with no category name, contribute
		// nothing.
		if (!Row.bCategoryGiven && !Row.CategoryName.IsEmpty())
		{
			Offer(Row.CategoryName);
		}
	}
	return Categories;
}
