// The runtime's player entries: joining and leaving, each entry's store over the shared one, the
// per-player ids and the values that move when they change, player contexts, facts and key bindings.
#include "Drivers/ZQSettingDriver.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Reflection/ZQReflection.h"
#include "Runtime/ZQRuntime.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// Callers read OwningGameInstance without testing it again, so the null check here is part of
	// the contract. Editor, preview and other world types are left out.
	bool IsGameWorldContext(const FWorldContext& Context)
	{
		return (Context.WorldType == EWorldType::Game || Context.WorldType == EWorldType::PIE) && Context.OwningGameInstance;
	}

	const TCHAR* const PlayerIndexFact = TEXT("player.index");
	const TCHAR* const PlayerPrimaryFact = TEXT("player.primary");

	// Fact names are lower-case dotted words: the store compares them exactly.
	std::string StoreFactName(const FString& Name)
	{
		return ZQText::ToStdString(Name.ToLower());
	}

	// Keeps the fact in two places: the entry's own map, from which MakePlayerStore fills a new
	// store, and the live store if there is one. A None value clears the fact: it leaves the map,
	// and the store receives None.
	void SetEntryFact(FZQRuntime::FZQPlayerEntry& Entry, const FString& Name, const zq::Value& Value)
	{
		if (Value.kind != zq::ValueKind::None)
		{
			Entry.Facts.Add(Name, Value);
		}
		else
		{
			Entry.Facts.Remove(Name);
		}
		if (Entry.Store)
		{
			Entry.Store->SetFact(StoreFactName(Name), Value);
		}
	}
}

// A null Object matches nothing, not even an entry whose player is gone. RemovePlayer(nullptr)
// relies on this to leave living players alone.
bool ZQWeakEquals(const TWeakObjectPtr<ULocalPlayer>& Weak, const ULocalPlayer* Object)
{
	return Object && Weak.Get() == Object;
}

FZQRuntime::FZQPlayerEntry* FZQRuntime::FindPlayerEntry(const ULocalPlayer* Player) const
{
	for (const TUniquePtr<FZQPlayerEntry>& Entry : Players)
	{
		if (ZQWeakEquals(Entry->Player, Player))
		{
			return Entry.Get();
		}
	}
	return nullptr;
}

// A player without an entry, and a null player, count as using the shared values.
bool FZQRuntime::UsesSharedValues(const ULocalPlayer* Player) const
{
	const FZQPlayerEntry* Entry = Player ? FindPlayerEntry(Player) : nullptr;
	return !Entry || Entry->Mode == EZQPlayerMode::Shared;
}

// Returns the player's store, making the entry on the first call; a second call for the same
// player returns the existing store and changes nothing. The order matters: mode and facts are set
// before MakePlayerStore, which reads both, and the document is loaded into the store after that.
zq::Store* FZQRuntime::AddPlayer(ULocalPlayer* Player)
{
	if (!Player)
	{
		return nullptr;
	}
	if (FZQPlayerEntry* Existing = FindPlayerEntry(Player))
	{
		return Existing->Store.Get();
	}
	// Entries of players that are gone leave first.
	RemovePlayer(nullptr);

	TUniquePtr<FZQPlayerEntry> NewEntry = MakeUnique<FZQPlayerEntry>();
	// The entry lives on the heap, so this reference stays good after the pointer is moved into
	// Players.
	FZQPlayerEntry& Entry = *NewEntry;
	Entry.Player = Player;
	const int32 Index = Player->GetLocalPlayerIndex();
	// A player of any other game instance keeps the mode a new entry starts with. In the first
	// instance, index 0 takes the shared values unless a living player already has them; then even
	// index 0 gets a document of its own, so two living players are not made shared here.
	if (IsFirstGameInstance(Player->GetGameInstance()))
	{
		Entry.Mode = Index == 0 && !FindSharedPlayer() ? EZQPlayerMode::Shared : EZQPlayerMode::OwnDocument;
	}
	Entry.Facts.Add(PlayerIndexFact, zq::Value::FromNumber(Index));
	Entry.Facts.Add(PlayerPrimaryFact, zq::Value::FromBool(Index == 0));
	Entry.Store = MakePlayerStore(Entry);
	Players.Add(MoveTemp(NewEntry));

	// Before the start there is no document to read yet, so the entry joins with defaults and
	// facts alone. The shared player's saved values are not applied from here.
	if (bStarted)
	{
		LoadPlayerDocument(Entry);
		const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
		if (Entry.Mode != EZQPlayerMode::Shared && (HasStorageFolder() || (ProjectSettings && ProjectSettings->bApplySavedSettingsAtStartup)))
		{
			ApplyScopeSavedValues(Entry);
		}
	}

	switch (Entry.Mode)
	{
	case EZQPlayerMode::Shared:
		UE_LOG(LogTavroSettings, Log, TEXT("Local player %d joined: player 1, the shared values."), Index);
		break;
	case EZQPlayerMode::OwnDocument:
		if (Entry.DocumentNumber != -1)
		{
			UE_LOG(LogTavroSettings, Log, TEXT("Local player %d joined: own values in document %d."), Index, Entry.DocumentNumber);
		}
		else
		{
			UE_LOG(LogTavroSettings, Log, TEXT("Local player %d joined: own values (its document is read when the settings start)."), Index);
		}
		break;
	case EZQPlayerMode::InMemory:
		UE_LOG(LogTavroSettings, Log, TEXT("Local player %d joined: own values in memory (another game of this process, nothing saved)."), Index);
		break;
	}
	OnValuesChanged().Broadcast();
	return Entry.Store.Get();
}

FZQPlayerEntry& FZQRuntime::AdoptPlayerEntry(TUniquePtr<FZQPlayerEntry> Entry)
{
	return *Players.Add_GetRef(MoveTemp(Entry));
}

// Removes the given player's entry and, on the same pass, those whose player object no longer
// exists. With null it is a silent purge of the latter: no facts are updated and nothing is
// broadcast, which suits AddPlayer, as it broadcasts once its new entry is complete.
void FZQRuntime::RemovePlayer(ULocalPlayer* Player)
{
	bool bRemoved = false;
	// Walking backwards keeps the indices still to be visited right after RemoveAt.
	for (int32 Index = Players.Num() - 1; Index >= 0; --Index)
	{
		FZQPlayerEntry& Entry = *Players[Index];
		if (Entry.Player.IsValid() && !ZQWeakEquals(Entry.Player, Player))
		{
			// An entry is skipped when its player is alive and is not the one leaving. The others
			// are saved first, because the store holding their values goes with the entry.
			continue;
		}
		// A leaving entry goes even when its document could not be written.
		if (!SavePlayerDocument(Entry))
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("A leaving local player's settings could not be saved."));
		}
		Players.RemoveAt(Index);
		bRemoved = true;
	}
	if (Player && bRemoved)
	{
		// The players that remain may have moved up: when index 1 of three leaves, the former
		// index 2 becomes 1 and its player.index fact must follow.
		UpdatePlayerFacts();
		OnValuesChanged().Broadcast();
	}
}

// Builds a store over the current model with the shared store as its parent. The mode decides
// which ids the store serves itself; the rest come from the parent. Facts and engine defaults are
// copied in because a new store has none of them. The caller puts the saved values in afterwards.
TUniquePtr<zq::Store> FZQRuntime::MakePlayerStore(FZQPlayerEntry& Entry)
{
	TUniquePtr<zq::Store> Store = MakeUnique<zq::Store>(GetModel());
	Store->Host = this;
	Store->SetPlatforms(Facts.GetPlatformTags());
	if (Entry.Mode == EZQPlayerMode::Shared)
	{
		// Facts of its own, every value from the shared store.
		zq::SetParentLayer(*Store, SharedValues.Store.Get(), [](const std::string&) { return false; });
	}
	else
	{
		// The filter reads the runtime's set as it is at each call, so it follows every change.
		zq::SetParentLayer(*Store, SharedValues.Store.Get(), [this](const std::string& Id) { return PerPlayerIds.count(Id) > 0; });
	}
	for (const TPair<FString, zq::Value>& Fact : Entry.Facts)
	{
		Store->SetFact(StoreFactName(Fact.Key), Fact.Value);
	}
	for (const auto& [Id, Value] : EngineDefaults)
	{
		// EngineDefaults can still hold ids from a model loaded earlier; those the current model
		// lacks are passed over.
		if (GetModel().FindSetting(Id))
		{
			Store->SetEngineDefault(Id, Value);
		}
	}
	return Store;
}

// Rebuilds the set of ids each player may hold separately. Plain settings go first, since a preset
// is judged by whether its targets are already in the set. The player stores' filters read this
// same set, so whoever needs values under the old division must take them before calling this.
void FZQRuntime::CollectPerPlayerIds()
{
	PerPlayerIds.clear();
	auto KeepsPerPlayer = [this](const zq::Setting& Setting) {
		// Only toggles, sliders and choices of user scope qualify; buttons, key bindings and
		// machine-wide values stay shared.
		const bool bValueKind = Setting.kind == zq::SettingKind::Toggle || Setting.kind == zq::SettingKind::Slider || Setting.kind == zq::SettingKind::Choice;
		if (!bValueKind || Setting.scope != zq::SettingScope::User)
		{
			return false;
		}
		// An unbound setting is just a stored value and can differ per player. A driver-bound one
		// needs a driver that works per player, so a missing driver keeps it shared. A reflected
		// one must live on an object of the local player.
		switch (Setting.bind.kind)
		{
		case 0:
			return true;
		case 1:
		{
			const FZQSettingDriver* Driver = FindDriver(Setting);
			return Driver && Driver->IsPerPlayer();
		}
		case 3:
			return IsLocalPlayerReflect(Setting);
		default:
			// Console variables are one per process.
			return false;
		}
	};
	for (const zq::Setting& Setting : GetModel().settings)
	{
		if (!zq::IsPresetSetting(Setting) && KeepsPerPlayer(Setting))
		{
			PerPlayerIds.insert(Setting.id);
		}
	}
	// A preset is per player only when everything it sets is.
	for (const zq::Setting& Setting : GetModel().settings)
	{
		if (!zq::IsPresetSetting(Setting) || !KeepsPerPlayer(Setting))
		{
			continue;
		}
		bool bTargetsPerPlayer = true;
		for (const zq::Option& Option : Setting.options)
		{
			for (const zq::SetLine& Line : Option.sets)
			{
				// One shared target is enough to make the preset shared: with three targets in the
				// set and a fourth outside it, the result is false. A preset that sets nothing
				// stays true.
				bTargetsPerPlayer &= PerPlayerIds.count(Line.setting) > 0;
			}
		}
		if (bTargetsPerPlayer)
		{
			PerPlayerIds.insert(Setting.id);
		}
	}
	// The finished list; a model index made while it was collected reads it again.
	++PerPlayerIdsRevision;
}

// Recomputes the per-player ids and moves values to match. Saved values are read first because the
// stores' filters look at PerPlayerIds live: once it changes, an id that became shared is no
// longer served by the player's store. SavedValues runs parallel to Players, with an empty map for
// an entry without a store.
void FZQRuntime::UpdatePerPlayerIds()
{
	TArray<std::map<std::string, zq::Value>> SavedValues;
	for (const TUniquePtr<FZQPlayerEntry>& Entry : Players)
	{
		SavedValues.Add(Entry->Store ? Entry->Store->GetSavedValues(zq::SettingScope::User) : std::map<std::string, zq::Value>());
	}
	const std::set<std::string> OldIds = PerPlayerIds;
	CollectPerPlayerIds();
	if (PerPlayerIds == OldIds)
	{
		return;
	}
	for (int32 Index = 0; Index < Players.Num(); ++Index)
	{
		FZQPlayerEntry& Entry = *Players[Index];
		if (!Entry.Store || Entry.Mode == EZQPlayerMode::Shared)
		{
			// A shared entry's filter refuses every id, so a change of the set moves nothing for
			// it.
			continue;
		}
		// Values of ids that are shared now wait aside, to come back when they are per player again.
		for (const auto& [Id, Value] : SavedValues[Index])
		{
			if (!PerPlayerIds.count(Id))
			{
				// A value already waiting under this id is replaced, so the latest one comes back.
				Entry.AsideValues[Id] = Value;
			}
		}
		// The parent is set again although the filter is the same, because the ids it lets through
		// have changed. Engine defaults follow for ids the store now answers itself, and the
		// waiting values come last.
		zq::SetParentLayer(*Entry.Store, SharedValues.Store.Get(), [this](const std::string& Id) { return PerPlayerIds.count(Id) > 0; });
		for (const std::string& Id : PerPlayerIds)
		{
			const auto Default = EngineDefaults.find(Id);
			if (Default != EngineDefaults.end())
			{
				Entry.Store->SetEngineDefault(Id, Default->second);
			}
		}
		RestorePlayerValues(Entry);
	}
}

// Moves waiting values back into the store for the ids it now serves. Each one leaves AsideValues
// as it returns, so it is loaded once; the rest keep waiting.
void FZQRuntime::RestorePlayerValues(FZQPlayerEntry& Entry)
{
	if (!Entry.Store || Entry.AsideValues.empty())
	{
		return;
	}
	std::map<std::string, zq::Value> Returning;
	for (auto It = Entry.AsideValues.begin(); It != Entry.AsideValues.end();)
	{
		if (Entry.Store->Serves(It->first))
		{
			Returning.insert(*It);
			It = Entry.AsideValues.erase(It);
		}
		else
		{
			++It;
		}
	}
	if (!Returning.empty())
	{
		Entry.Store->LoadValues(Returning);
	}
}

// First half of a store rebuild: takes the saved and start values out of each player store and
// then drops the store. The result has one element per entry in the order of Players, empty when
// values are not to be kept, and belongs with RebuildPlayerStores. Between the two calls no entry
// has a store, so code running then must accept null.
TArray<FZQRuntime::FZQPlayerValues> FZQRuntime::TakePlayerValues(bool bKeepValues)
{
	TArray<FZQPlayerValues> PlayerValues;
	for (const TUniquePtr<FZQPlayerEntry>& Entry : Players)
	{
		FZQPlayerValues& Values = PlayerValues.AddDefaulted_GetRef();
		if (bKeepValues && Entry->Store)
		{
			for (auto& [Id, Value] : Entry->Store->GetSavedValues(zq::SettingScope::User))
			{
				// Values the store merely sees through its parent are left out; otherwise a shared
				// value would become the player's own.
				if (Entry->Store->Serves(Id))
				{
					Values.Saved.emplace(Id, Value);
				}
			}
			for (const auto& [Id, Value] : Entry->Store->GetStartValues())
			{
				if (Entry->Store->Serves(Id))
				{
					Values.Start.emplace(Id, Value);
				}
			}
		}
		Entry->Store.Reset();
	}
	return PlayerValues;
}

// Second half of the rebuild. Values are matched to entries by position alone, so no player may
// join or leave after TakePlayerValues; the check catches a changed count, but not a changed
// order.
void FZQRuntime::RebuildPlayerStores(const TArray<FZQPlayerValues>& PlayerValues)
{
	check(PlayerValues.Num() == Players.Num());
	for (int32 Index = 0; Index < Players.Num(); ++Index)
	{
		FZQPlayerEntry& Entry = *Players[Index];
		Entry.Store = MakePlayerStore(Entry);
		std::map<std::string, zq::Value> Kept;
		for (const auto& [Id, Value] : PlayerValues[Index].Saved)
		{
			if (Entry.Store->Serves(Id))
			{
				Kept.emplace(Id, Value);
			}
			else if (Entry.Mode != EZQPlayerMode::Shared && GetModel().FindSetting(Id))
			{
				// The setting still exists but is shared now, so its value waits as in
				// UpdatePerPlayerIds. A value whose setting is gone from the model is dropped.
				Entry.AsideValues[Id] = Value;
			}
		}
		if (!Kept.empty())
		{
			Entry.Store->LoadValues(Kept);
		}
		RestorePlayerValues(Entry);
		Entry.Store->RestoreStartValues(PlayerValues[Index].Start);
	}
}

// Falls back to the shared store, with no entry and no restrictions, when the player is unknown or
// its store is being rebuilt. For a player who may not edit shared values exactly one of the two
// flags is set: hidden if the access says so, otherwise read-only.
FZQPlayerContext FZQRuntime::GetPlayerContext(ULocalPlayer* Player) const
{
	FZQPlayerContext Context;
	Context.Store = SharedValues.Store.Get();
	FZQPlayerEntry* Entry = FindPlayerEntry(Player);
	if (!Entry || !Entry->Store)
	{
		return Context;
	}
	Context.Store = Entry->Store.Get();
	Context.Entry = Entry;
	if (!CanEditSharedValues(*Entry))
	{
		// A player of another game sees shared values read-only even when they are editable.
		Context.bSharedHidden = GetSharedSettingsAccess() == ETavroSharedSettingsAccess::Hidden;
		Context.bSharedReadOnly = !Context.bSharedHidden;
	}
	return Context;
}

// Asks the player's store only for ids it serves itself and the shared store for the others.
// Without either store the result is a None value.
zq::Value FZQRuntime::GetSettingValueForPlayer(const FString& SettingId, ULocalPlayer* Player) const
{
	const std::string Id = ZQText::ToStdString(SettingId);
	const FZQPlayerEntry* Entry = FindPlayerEntry(Player);
	if (Entry && Entry->Store && Entry->Store->Serves(Id))
	{
		return Entry->Store->GetValue(Id);
	}
	return SharedValues.Store ? SharedValues.Store->GetValue(Id) : zq::Value();
}

void FZQRuntime::SetPlayerFact(ULocalPlayer* Player, const FString& Name, const zq::Value& Value)
{
	FZQPlayerEntry* Entry = FindPlayerEntry(Player);
	if (!Entry)
	{
		return;
	}
	SetEntryFact(*Entry, Name, Value);
	// Gamepad, keyboard and mouse facts are kept consistent: gamepad true makes the other two
	// false, and false makes them true. Clearing the gamepad fact clears all three, so the input
	// is unknown rather than a keyboard.
	if (Name.Equals(TEXT("input.gamepad"), ESearchCase::IgnoreCase))
	{
		const zq::Value Opposite = Value.kind == zq::ValueKind::None ? zq::Value() : zq::Value::FromBool(!Value.IsTruthy());
		SetEntryFact(*Entry, TEXT("input.keyboard"), Opposite);
		SetEntryFact(*Entry, TEXT("input.mouse"), Opposite);
	}
}

// Refreshes index and primary facts after local players have shifted. Entries whose facts are
// already right are skipped, and listeners hear one broadcast for the whole pass, or none. A
// player that is gone or has no index keeps its old facts.
void FZQRuntime::UpdatePlayerFacts()
{
	bool bChanged = false;
	for (const TUniquePtr<FZQPlayerEntry>& Entry : Players)
	{
		const ULocalPlayer* Player = Entry->Player.Get();
		const int32 Index = Player ? Player->GetLocalPlayerIndex() : -1;
		if (Index == -1 || !Entry->Store)
		{
			continue;
		}
		const zq::Value IndexValue = zq::Value::FromNumber(Index);
		const zq::Value PrimaryValue = zq::Value::FromBool(Index == 0);
		const zq::Value* CurrentIndex = Entry->Facts.Find(PlayerIndexFact);
		const zq::Value* CurrentPrimary = Entry->Facts.Find(PlayerPrimaryFact);
		if (CurrentIndex && zq::Value::Equals(*CurrentIndex, IndexValue) && CurrentPrimary && zq::Value::Equals(*CurrentPrimary, PrimaryValue))
		{
			continue;
		}
		SetEntryFact(*Entry, PlayerIndexFact, IndexValue);
		SetEntryFact(*Entry, PlayerPrimaryFact, PrimaryValue);
		bChanged = true;
	}
	if (bChanged)
	{
		OnValuesChanged().Broadcast();
	}
}

void FZQRuntime::SetPlayerKeyBindings(ULocalPlayer* Player, const zq::BindingOverrides& Overrides)
{
	FZQPlayerEntry* Entry = FindPlayerEntry(Player);
	// The shared player's bindings belong to the input service.
	if (!Entry || Entry->Mode == EZQPlayerMode::Shared)
	{
		return;
	}
	Entry->BindingOverrides = Overrides;
	// An in-memory player's bindings last as long as its entry, so there is nothing to save.
	if (Entry->Mode == EZQPlayerMode::OwnDocument)
	{
		ScheduleSave(1.0f);
	}
}

ULocalPlayer* FZQRuntime::FindSharedPlayer() const
{
	for (const TUniquePtr<FZQPlayerEntry>& Entry : Players)
	{
		if (Entry->Mode == EZQPlayerMode::Shared && Entry->Player.IsValid())
		{
			return Entry->Player.Get();
		}
	}
	return nullptr;
}

// A scope written in the binding decides on its own. Only without one is the class looked up, and
// then a local player subsystem counts; a class that cannot be found does not.
bool FZQRuntime::IsLocalPlayerReflect(const zq::Setting& Setting) const
{
	if (Setting.bind.kind != 3)
	{
		return false;
	}
	if (!Setting.bind.reflectScope.empty())
	{
		return ZQText::ToFString(Setting.bind.reflectScope).Equals(TEXT("localplayer"), ESearchCase::IgnoreCase);
	}
	const UClass* Class = ZQReflect::FindClass(ZQText::ToFString(Setting.bind.name));
	return Class && Class->IsChildOf(ULocalPlayerSubsystem::StaticClass());
}

// Gives an own-document player a number no other such player holds, or -1 for the shared player.
// The platform user's index comes first if wanted, then the local index, then the lowest free
// number from 1. Example: platform index 0 is passed over, local index 1 is taken, so the search
// tries 1 and returns 2.
int32 FZQRuntime::ChooseDocumentNumber(const FZQPlayerEntry& Entry, bool bUsesPlatformUserIndex) const
{
	const ULocalPlayer* Player = Entry.Player.Get();
	const int32 LocalIndex = Player ? Player->GetLocalPlayerIndex() : -1;
	if (Entry.Mode == EZQPlayerMode::InMemory)
	{
		// In-memory numbers are not checked against others, because nothing is written under them;
		// IsTaken ignores such entries too.
		return FMath::Max(LocalIndex, 0);
	}
	if (Entry.Mode != EZQPlayerMode::OwnDocument)
	{
		return -1;
	}
	auto IsTaken = [this, &Entry](int32 Number) {
		return Players.ContainsByPredicate([&Entry, Number](const TUniquePtr<FZQPlayerEntry>& Other) {
			return Other.Get() != &Entry && Other->Mode == EZQPlayerMode::OwnDocument && Other->DocumentNumber == Number;
		});
	};
	// Number 0 is the shared user document.
	const int32 PlatformIndex = Player ? Player->GetPlatformUserIndex() : -1;
	if (bUsesPlatformUserIndex && PlatformIndex > 0 && !IsTaken(PlatformIndex))
	{
		return PlatformIndex;
	}
	if (LocalIndex >= 1 && !IsTaken(LocalIndex))
	{
		return LocalIndex;
	}
	int32 Number = 1;
	while (IsTaken(Number))
	{
		++Number;
	}
	return Number;
}

ETavroSharedSettingsAccess FZQRuntime::GetSharedSettingsAccess() const
{
	if (Options.SharedSettingsAccess.IsSet())
	{
		return Options.SharedSettingsAccess.GetValue();
	}
	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	return ProjectSettings ? ProjectSettings->SharedSettingsForOtherPlayers : ETavroSharedSettingsAccess::ReadOnly;
}

bool FZQRuntime::CanPlayerEditSharedValues(ULocalPlayer* Player) const
{
	const FZQPlayerEntry* Entry = FindPlayerEntry(Player);
	return !Entry || CanEditSharedValues(*Entry);
}

// The shared player always may and a player of another game never may, whatever the project's
// access setting. An own-document player may when access is Editable, or when it is index 0 of the
// first game instance, which happens if the shared place was already taken as it joined.
bool FZQRuntime::CanEditSharedValues(const FZQPlayerEntry& Entry) const
{
	switch (Entry.Mode)
	{
	case EZQPlayerMode::Shared:
		return true;
	case EZQPlayerMode::InMemory:
		return false;
	default:
		break;
	}
	if (GetSharedSettingsAccess() == ETavroSharedSettingsAccess::Editable)
	{
		return true;
	}
	const ULocalPlayer* Player = Entry.Player.Get();
	return Player && Player->GetLocalPlayerIndex() == 0 && IsFirstGameInstance(Player->GetGameInstance());
}

// The first instance is the earliest world context that has local players. Contexts without
// players are passed over, so an empty server instance ahead of a client does not take the place.
// The instance asked about counts as soon as it is reached, even before it has players, which
// matters while its first player is joining.
bool FZQRuntime::IsFirstGameInstance(const UGameInstance* GameInstance)
{
	if (!GameInstance || !GEngine)
	{
		return false;
	}
	for (const FWorldContext& Context : GEngine->GetWorldContexts())
	{
		if (!IsGameWorldContext(Context))
		{
			continue;
		}
		if (Context.OwningGameInstance == GameInstance)
		{
			return true;
		}
		if (Context.OwningGameInstance->GetLocalPlayers().Num() > 0)
		{
			return false;
		}
	}
	return false;
}

// Finds the player whose engine objects stand for the shared values. Before anyone has joined
// through AddPlayer, a local player without an entry will do, as it reads the shared values too.
ULocalPlayer* FZQRuntime::FindSharedValuesPlayer() const
{
	if (ULocalPlayer* Shared = FindSharedPlayer())
	{
		return Shared;
	}
	TArray<ULocalPlayer*> LocalPlayers;
	CollectLocalPlayers(LocalPlayers);
	for (ULocalPlayer* Player : LocalPlayers)
	{
		const FZQPlayerEntry* Entry = FindPlayerEntry(Player);
		if (!Entry || Entry->Mode == EZQPlayerMode::Shared)
		{
			return Player;
		}
	}
	return nullptr;
}

void FZQRuntime::CollectLocalPlayers(TArray<ULocalPlayer*>& OutPlayers) const
{
	if (!GEngine)
	{
		return;
	}
	for (const FWorldContext& Context : GEngine->GetWorldContexts())
	{
		if (!IsGameWorldContext(Context))
		{
			continue;
		}
		for (ULocalPlayer* Player : Context.OwningGameInstance->GetLocalPlayers())
		{
			if (Player)
			{
				// One game instance can own several world contexts, so its players may turn up
				// more than once.
				OutPlayers.AddUnique(Player);
			}
		}
	}
}
