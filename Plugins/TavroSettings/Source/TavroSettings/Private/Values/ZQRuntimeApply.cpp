// The road of one value: routing a change to the shared or a player's store by its apply mode,
// applying it through the setting's driver, reading back what the engine kept, following force
// rules, and who may change the values shared with player 1.
#include "Drivers/ZQDriverValues.h"
#include "Drivers/ZQSettingDriver.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "Views/ZQPageViews.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <cmath>
#include <set>
#include <string>

namespace
{
	bool HasValue(const zq::Value& Value)
	{
		return Value.kind != zq::ValueKind::None;
	}

	bool IsValueKind(zq::SettingKind Kind)
	{
		return Kind == zq::SettingKind::Toggle || Kind == zq::SettingKind::Slider || Kind == zq::SettingKind::Choice;
	}

	// Choosing a preset's custom option stores nothing: the preset follows its targets.
	bool IsCustomPresetOption(const zq::Setting& Setting, const zq::Value& Value)
	{
		return zq::IsPresetSetting(Setting) && !Setting.fallback.empty() && Value.ToText() == Setting.fallback;
	}

	bool IsGameWorldContext(const FWorldContext& Context)
	{
		return (Context.WorldType == EWorldType::Game || Context.WorldType == EWorldType::PIE) && Context.OwningGameInstance;
	}

	// A setting that holds a value (toggle, slider or choice), or null.
	const zq::Setting* FindValueSetting(const zq::Model& Model, const FString& SettingId)
	{
		const zq::Setting* Setting = Model.FindSetting(ZQText::ToStdString(SettingId));
		return Setting && IsValueKind(Setting->kind) ? Setting : nullptr;
	}
}

int32 FZQRuntime::SetSettingValue(const FString& SettingId, const zq::Value& Value, bool bApplyNow, ULocalPlayer* Player)
{
	FZQPlayerEntry* Entry = FindPlayerEntry(Player);
	if (!Entry)
	{
		return SetSharedValue(SettingId, Value, bApplyNow);
	}
	const zq::Setting* Setting = FindValueSetting(Compilation.model, SettingId);
	if (!Setting)
	{
		return zq::ChangeRefused;
	}
	if (Entry->Keeps(Setting->id))
	{
		return SetPlayerValue(*Entry, *Setting, Value, bApplyNow);
	}
	return CanEditSharedValues(*Entry) ? SetSharedValue(SettingId, Value, bApplyNow) : zq::ChangeRefused;
}

int32 FZQRuntime::SetSharedValue(const FString& SettingId, const zq::Value& Value, bool bApplyNow)
{
	const zq::Setting* Setting = SharedStore ? FindValueSetting(Compilation.model, SettingId) : nullptr;
	if (!Setting)
	{
		return zq::ChangeRefused;
	}
	zq::Store& Store = *SharedStore;
	const std::string& Id = Setting->id;
	// The model found the setting by this exact spelling.
	const FString& IdText = SettingId;
	const zq::Value Coerced = zq::StoreOps::CoerceValue(Store, *Setting, Value);
	if (!HasValue(Coerced))
	{
		return zq::ChangeRefused;
	}
	if (IsCustomPresetOption(*Setting, Coerced))
	{
		return zq::ChangeUnchanged;
	}
	const bool bChoice = Setting->kind == zq::SettingKind::Choice;

	// Applying now ends a display change that awaits confirmation.
	if (bApplyNow && ConfirmationIds.Contains(IdText))
	{
		if (bChoice && !IsOptionAllowed(*Setting, Coerced, Store))
		{
			return zq::ChangeRefused;
		}
		ConfirmationIds.Remove(IdText);
		PreviousValues.Remove(IdText);
		if (ConfirmationIds.Num() == 0)
		{
			ClearDisplayConfirmation();
		}
		OnDisplayConfirmationChanged().Broadcast();
		if (zq::Value::Equals(Coerced, Store.GetCurrentValue(Id)))
		{
			Store.KeepCurrentValue(Id);
			ScheduleSave(1.0f);
			OnValuesChanged().Broadcast();
			return zq::ChangeUnchanged;
		}
	}

	const zq::ApplyMode Mode = Setting->applyMode;
	const bool bDirect = bApplyNow && (Mode == zq::ApplyMode::Confirm || Mode == zq::ApplyMode::Pending);
	const zq::StoreEntry* StoreEntry = Store.FindEntry(Id);
	const bool bHadPending = bDirect && StoreEntry && HasValue(StoreEntry->Pending);
	if (!zq::IsPresetSetting(*Setting) && !bHadPending && StoreEntry && zq::Value::Equals(Coerced, StoreEntry->PendingOrCurrent()))
	{
		return zq::ChangeUnchanged;
	}
	if (bChoice && !IsOptionAllowed(*Setting, Coerced, Store))
	{
		return zq::ChangeRefused;
	}

	if (Mode != zq::ApplyMode::Confirm || bApplyNow)
	{
		if (bDirect)
		{
			if (Store.DiscardPending(Id))
			{
				NotifySettingChanged(IdText);
				OnValuesChanged().Broadcast();
				if (zq::Value::Equals(Coerced, Store.GetPendingOrCurrentValue(Id)))
				{
					return zq::ChangeUnchanged;
				}
			}
			const FZQFactMap Snapshot = SnapshotPresetValues();
			Store.SetValue(Id, Coerced, true);
			const TArray<FString> Ids{IdText};
			ApplyChangeSet(Ids, 1);
			NotifyPresetChanges(Snapshot, Ids);
			return zq::ChangeApplied;
		}
		std::vector<std::string> Changed;
		const int32 Result = Store.ChangeValue(Id, Coerced, &Changed);
		if (Result == zq::ChangeApplied || Result == zq::ChangePending)
		{
			TArray<FString> Ids{IdText};
			for (const std::string& ChangedId : Changed)
			{
				if (ChangedId != Id)
				{
					Ids.AddUnique(ZQText::ToFString(ChangedId));
				}
			}
			if (Result == zq::ChangeApplied)
			{
				ApplyChangeSet(Ids, bApplyNow ? 1 : 0);
				return Result;
			}
			for (const FString& ChangedId : Ids)
			{
				NotifySettingChanged(ChangedId);
			}
			OnValuesChanged().Broadcast();
		}
		return Result;
	}

	// A display change: in force at once, saved only once the player keeps it.
	if (zq::Value::Equals(Coerced, Store.GetPendingOrCurrentValue(Id)))
	{
		return zq::ChangeUnchanged;
	}
	const bool bNewlyRemembered = !PreviousValues.Contains(IdText);
	if (bNewlyRemembered)
	{
		PreviousValues.Add(IdText, Store.GetCurrentValue(Id));
	}
	const FZQFactMap Snapshot = SnapshotPresetValues();
	Store.SetValue(Id, Coerced, false);
	const bool bApplied = ApplySetting(*Setting, Coerced);
	CommitTouchedDrivers();
	if (bApplied && !bNewlyRemembered && zq::Value::Equals(Coerced, PreviousValues.FindRef(IdText)))
	{
		// The player went back to the value in force before the first unconfirmed change.
		PreviousValues.Remove(IdText);
		ConfirmationIds.Remove(IdText);
		if (ConfirmationIds.Num() == 0)
		{
			ClearDisplayConfirmation();
		}
		NotifySettingChanged(IdText);
		NotifyPresetChanges(Snapshot, {});
		OnValuesChanged().Broadcast();
		OnDisplayConfirmationChanged().Broadcast();
		return zq::ChangeApplied;
	}
	if (bApplied)
	{
		const TArray<FString> Ids{IdText};
		StartDisplayConfirmation(Ids);
		NotifySettingChanged(IdText);
		NotifyPresetChanges(Snapshot, Ids);
		return zq::ChangePending;
	}
	// Refused: back to the value in force before the first unconfirmed change; a setting that was
	// already waiting keeps waiting.
	const zq::Value Remembered = PreviousValues.FindRef(IdText);
	if (bNewlyRemembered)
	{
		PreviousValues.Remove(IdText);
	}
	if (HasValue(Remembered))
	{
		Store.SetValue(Id, Remembered, false);
		ApplySetting(*Setting, Remembered);
	}
	CommitTouchedDrivers();
	NotifySettingChanged(IdText);
	NotifyPresetChanges(Snapshot, {});
	OnValuesChanged().Broadcast();
	return zq::ChangeRefused;
}

int32 FZQRuntime::SetPlayerValue(FZQPlayerEntry& Entry, const zq::Setting& Setting, const zq::Value& Value, bool bApplyNow)
{
	if (!Entry.Store || !IsValueKind(Setting.kind))
	{
		return zq::ChangeRefused;
	}
	zq::Store& Store = *Entry.Store;
	const std::string& Id = Setting.id;
	const FString IdText = ZQText::ToFString(Id);
	ULocalPlayer* Player = Entry.Player.Get();
	const zq::Value Coerced = zq::StoreOps::CoerceValue(Store, Setting, Value);
	if (!HasValue(Coerced))
	{
		return zq::ChangeRefused;
	}
	if (IsCustomPresetOption(Setting, Coerced))
	{
		return zq::ChangeUnchanged;
	}
	const zq::ApplyMode Mode = Setting.applyMode;
	const bool bDirect = bApplyNow && (Mode == zq::ApplyMode::Confirm || Mode == zq::ApplyMode::Pending);
	const zq::StoreEntry* StoreEntry = Store.FindEntry(Id);
	const bool bHadPending = bDirect && StoreEntry && HasValue(StoreEntry->Pending);
	if (!zq::IsPresetSetting(Setting) && !bHadPending && StoreEntry && zq::Value::Equals(Coerced, StoreEntry->PendingOrCurrent()))
	{
		return zq::ChangeUnchanged;
	}
	if (Setting.kind == zq::SettingKind::Choice && !IsOptionAllowed(Setting, Coerced, Store))
	{
		return zq::ChangeRefused;
	}
	if (bDirect)
	{
		if (Store.DiscardPending(Id))
		{
			if (Player)
			{
				OnSettingChanged().Broadcast(IdText, Player);
			}
			OnValuesChanged().Broadcast();
			if (zq::Value::Equals(Coerced, Store.GetPendingOrCurrentValue(Id)))
			{
				return zq::ChangeUnchanged;
			}
		}
		Store.SetValue(Id, Coerced, true);
		ApplyPlayerChanges(Entry, {IdText}, 1);
		return zq::ChangeApplied;
	}
	// Player values have no countdown: a Confirm-mode value waits as a pending value.
	std::vector<std::string> Changed;
	const int32 Result = Store.ChangeValue(Id, Coerced, &Changed);
	if (Result != zq::ChangeApplied && Result != zq::ChangePending)
	{
		return Result;
	}
	TArray<FString> Ids{IdText};
	for (const std::string& ChangedId : Changed)
	{
		if (Entry.Keeps(ChangedId))
		{
			Ids.AddUnique(ZQText::ToFString(ChangedId));
		}
	}
	if (Result == zq::ChangeApplied)
	{
		ApplyPlayerChanges(Entry, Ids, bApplyNow ? 1 : 0);
		return Result;
	}
	if (Player)
	{
		for (const FString& ChangedId : Ids)
		{
			OnSettingChanged().Broadcast(ChangedId, Player);
		}
	}
	OnValuesChanged().Broadcast();
	return Result;
}

bool FZQRuntime::IsOptionAllowed(const zq::Setting& Setting, const zq::Value& Value, zq::Store& Store)
{
	const TArray<FZQOptionView> Rows = BuildSettingOptions(Setting, Store);
	if (Rows.Num() == 0)
	{
		return Setting.options.empty();
	}
	const FString Text = ZQDrivers::ValueToString(Value);
	return Rows.ContainsByPredicate([&Text](const FZQOptionView& Row) { return Row.bEnabled && Row.Id.Equals(Text, ESearchCase::CaseSensitive); });
}

void FZQRuntime::TouchDriver(const TSharedRef<FZQSettingDriver>& Driver)
{
	if (!TouchedDrivers.ContainsByPredicate([&Driver](const TSharedRef<FZQSettingDriver>& Touched) { return &Touched.Get() == &Driver.Get(); }))
	{
		TouchedDrivers.Add(Driver);
	}
}

bool FZQRuntime::ApplySetting(const zq::Setting& Setting, const zq::Value& Value)
{
	zq::Value ToApply = Value;
	bool bForced = false;
	if (!Setting.forceRules.empty())
	{
		zq::Value Forced = SharedStore->GetForcedValue(Setting.id);
		if (HasValue(Forced))
		{
			ToApply = MoveTemp(Forced);
			bForced = true;
		}
		ForcedValues.Add(ZQText::ToFString(Setting.id), ToApply);
	}
	const TSharedRef<FZQSettingDriver>* Registered = FindDriverEntry(Setting);
	FZQSettingDriver* Driver = Registered ? &Registered->Get() : nullptr;
	const FZQDriverContext Context{this, &Setting, nullptr};
	if (!Driver || !CanApplyEngineValues() || !Driver->IsAvailable(Context))
	{
		return true;
	}
	TouchDriver(*Registered);
	if (Driver->IsPerPlayer() || IsLocalPlayerReflect(Setting))
	{
		// Every player that does not keep a value of its own gets the shared one.
		TArray<ULocalPlayer*> LocalPlayers;
		CollectLocalPlayers(LocalPlayers);
		bool bAllAccepted = true;
		for (ULocalPlayer* Player : LocalPlayers)
		{
			const FZQPlayerEntry* Entry = FindPlayerEntry(Player);
			if (!Entry || !Entry->Keeps(Setting.id))
			{
				bAllAccepted &= Driver->Apply(FZQDriverContext{this, &Setting, Player}, ToApply);
			}
		}
		return bAllAccepted || bForced;
	}
	if (Driver->Apply(Context, ToApply))
	{
		return true;
	}
	if (bForced)
	{
		UE_LOG(LogTavroSettings, Warning, TEXT("%s: the engine refused the forced value %s."), *ZQText::ToFString(Setting.id), *ZQDrivers::ValueToString(ToApply));
		NoteMissingAdapter(TEXT("forced:") + ZQText::ToFString(Setting.id));
		return true;
	}
	return false;
}

bool FZQRuntime::ApplySettingForPlayer(const zq::Setting& Setting, const zq::Value& Value, ULocalPlayer* Player)
{
	const FZQPlayerEntry* Entry = FindPlayerEntry(Player);
	const bool bOwnStore = Entry && Entry->Store && Entry->Store->Serves(Setting.id);
	zq::Store& Store = bOwnStore ? *Entry->Store : *SharedStore;
	zq::Value ToApply = Value;
	bool bForced = false;
	if (!Setting.forceRules.empty())
	{
		zq::Value Forced = Store.GetForcedValue(Setting.id);
		if (HasValue(Forced))
		{
			ToApply = MoveTemp(Forced);
			bForced = true;
		}
		if (bOwnStore)
		{
			ForcedValues.Add(ZQText::ToFString(Setting.id) + TEXT("|") + FString::FromInt(Player->GetUniqueID()), ToApply);
		}
	}
	const TSharedRef<FZQSettingDriver>* Registered = FindDriverEntry(Setting);
	FZQSettingDriver* Driver = Registered ? &Registered->Get() : nullptr;
	const FZQDriverContext Context{this, &Setting, Player};
	if (!Driver || !Player || !CanApplyEngineValues() || !Driver->IsAvailable(Context))
	{
		return true;
	}
	TouchDriver(*Registered);
	return Driver->Apply(Context, ToApply) || bForced;
}

void FZQRuntime::ApplyChangeSet(const TArray<FString>& SettingIds, uint8 Origin)
{
	const bool bKeep = Origin != 4 && Origin != 5;
	TArray<TPair<const zq::Setting*, const FString*>, TInlineAllocator<4>> Collected;
	for (const FString& SettingId : SettingIds)
	{
		const zq::Setting* Setting = Compilation.model.FindSetting(ZQText::ToStdString(SettingId));
		if (!Setting || Collected.ContainsByPredicate([&SettingId](const auto& Known) { return *Known.Value == SettingId; }))
		{
			continue;
		}
		const bool bFirst = Collected.Num() == 0;
		Collected.Emplace(Setting, &SettingId);
		// Presets further down the list were applied through their targets already.
		if (!bFirst && zq::IsPresetSetting(*Setting))
		{
			continue;
		}
		const zq::StoreEntry* StoreEntry = SharedStore->FindEntry(Setting->id);
		if (StoreEntry && HasValue(StoreEntry->Pending))
		{
			continue;
		}
		if (!ApplySetting(*Setting, StoreEntry ? StoreEntry->Current : zq::Value()))
		{
			ReportEngineKept(*Setting, Origin);
		}
		if (bKeep && Setting->applyMode != zq::ApplyMode::Restart)
		{
			SharedStore->KeepCurrentValue(Setting->id);
		}
	}
	CommitTouchedDrivers();
	for (const TPair<const zq::Setting*, const FString*>& Known : Collected)
	{
		NotifySettingChanged(*Known.Key, *Known.Value);
	}
	if (bKeep)
	{
		ScheduleSave(1.0f);
	}
	OnValuesChanged().Broadcast();
}

void FZQRuntime::ApplyPlayerChanges(FZQPlayerEntry& Entry, const TArray<FString>& SettingIds, uint8 Origin)
{
	if (!Entry.Store)
	{
		return;
	}
	zq::Store& Store = *Entry.Store;
	const bool bKeep = Origin != 4 && Origin != 5;
	ULocalPlayer* Player = Entry.Player.Get();
	TArray<FString> Collected;
	for (const FString& SettingId : SettingIds)
	{
		const zq::Setting* Setting = Compilation.model.FindSetting(ZQText::ToStdString(SettingId));
		if (!Setting || !Entry.Keeps(Setting->id) || Collected.Contains(SettingId))
		{
			continue;
		}
		const bool bFirst = Collected.Num() == 0;
		Collected.Add(SettingId);
		if (!bFirst && zq::IsPresetSetting(*Setting))
		{
			continue;
		}
		const zq::StoreEntry* StoreEntry = Store.FindEntry(Setting->id);
		if (StoreEntry && HasValue(StoreEntry->Pending))
		{
			continue;
		}
		if (!ApplySettingForPlayer(*Setting, Store.GetCurrentValue(Setting->id), Player))
		{
			ReportEngineKeptForPlayer(Entry, *Setting, Origin);
		}
		if (bKeep && Setting->applyMode != zq::ApplyMode::Restart)
		{
			Store.KeepCurrentValue(Setting->id);
		}
	}
	CommitTouchedDrivers();
	if (Player)
	{
		for (const FString& SettingId : Collected)
		{
			OnSettingChanged().Broadcast(SettingId, Player);
		}
	}
	if (bKeep && Entry.Mode == EZQPlayerMode::OwnDocument)
	{
		ScheduleSave(1.0f);
	}
	OnValuesChanged().Broadcast();
}

void FZQRuntime::ApplyEntryValues(FZQPlayerEntry& Entry, FName DriverKey)
{
	ULocalPlayer* Player = Entry.Player.Get();
	if (!Player || !Entry.Store || !CanApplyEngineValues())
	{
		return;
	}
	for (const zq::Setting& Setting : Compilation.model.settings)
	{
		if (!Entry.Store->Serves(Setting.id))
		{
			continue;
		}
		if (!DriverKey.IsNone() && !(Setting.bind.kind == 1 && FName(ZQText::ToFString(Setting.bind.name)) == DriverKey))
		{
			continue;
		}
		const zq::StoreEntry* StoreEntry = Entry.Store->FindOwnEntry(Setting.id);
		if (StoreEntry && HasValue(StoreEntry->Saved) && !ApplySettingForPlayer(Setting, StoreEntry->Current, Player))
		{
			ReportEngineKeptForPlayer(Entry, Setting, 4);
		}
	}
	CommitTouchedDrivers();
}

zq::Value FZQRuntime::TakeEngineValue(const zq::Setting& Setting, uint8 Origin)
{
	FZQSettingDriver* Driver = FindDriver(Setting);
	if (!Driver)
	{
		return zq::Value();
	}
	ULocalPlayer* Player = nullptr;
	if (Driver->IsPerPlayer() || IsLocalPlayerReflect(Setting))
	{
		Player = FindSharedValuesPlayer();
		if (!Player)
		{
			return zq::Value();
		}
	}
	const zq::Value Kept = zq::StoreOps::CoerceValue(*SharedStore, Setting, Driver->Read(FZQDriverContext{this, &Setting, Player}));
	if (HasValue(Kept))
	{
		SharedStore->SetValue(Setting.id, Kept, Origin != 4);
	}
	return Kept;
}

void FZQRuntime::ReportEngineKept(const zq::Setting& Setting, uint8 Origin)
{
	const zq::Value Kept = TakeEngineValue(Setting, Origin);
	if (!HasValue(Kept))
	{
		return;
	}
	UE_LOG(LogTavroSettings, Warning, TEXT("%s: the engine kept %s."), *ZQText::ToFString(Setting.id), *ZQDrivers::ValueToString(Kept));
}

void FZQRuntime::ReportEngineKeptForPlayer(FZQPlayerEntry& Entry, const zq::Setting& Setting, uint8 Origin)
{
	FZQSettingDriver* Driver = FindDriver(Setting);
	ULocalPlayer* Player = Entry.Player.Get();
	if (!Driver || !Player || !Entry.Store)
	{
		return;
	}
	const zq::Value Kept = zq::StoreOps::CoerceValue(*Entry.Store, Setting, Driver->Read(FZQDriverContext{this, &Setting, Player}));
	if (!HasValue(Kept))
	{
		return;
	}
	Entry.Store->SetValue(Setting.id, Kept, Origin != 4);
	UE_LOG(LogTavroSettings, Warning, TEXT("%s: the engine kept %s for local player %d."), *ZQText::ToFString(Setting.id), *ZQDrivers::ValueToString(Kept),
		Player->GetLocalPlayerIndex());
}

void FZQRuntime::NotifySettingChanged(const FString& SettingId)
{
	if (const zq::Setting* Setting = Compilation.model.FindSetting(ZQText::ToStdString(SettingId)))
	{
		NotifySettingChanged(*Setting, SettingId);
	}
	else
	{
		OnSettingChanged().Broadcast(SettingId, nullptr);
	}
}

void FZQRuntime::NotifySettingChanged(const zq::Setting& Setting, const FString& SettingId)
{
	if (Setting.bind.kind == 1)
	{
		const std::string& DriverName = Setting.bind.name;
		if (DriverName == "display.ui_scale")
		{
			const zq::Value Scale = SharedStore->GetCurrentValue(Setting.id);
			if (Scale.kind == zq::ValueKind::Number)
			{
				UiScale = std::isfinite(Scale.number) ? float(FMath::Clamp(Scale.number, 0.5, 3.0)) : 1.0f;
				UpdateScreen();
			}
		}
		else if (DriverName == "display.screen_profile" || DriverName == "display.safe_zone")
		{
			UpdateScreen();
		}
	}
	// A shared change of a per-player id is a change of player 1 only.
	ULocalPlayer* Player = PerPlayerIds.count(Setting.id) ? FindSharedPlayer() : nullptr;
	OnSettingChanged().Broadcast(SettingId, Player);
}

FZQFactMap FZQRuntime::SnapshotPresetValues() const
{
	FZQFactMap Snapshot;
	for (const zq::Setting& Setting : Compilation.model.settings)
	{
		if (zq::IsPresetSetting(Setting))
		{
			Snapshot.Add(ZQText::ToFString(Setting.id), SharedStore->GetPendingOrCurrentValue(Setting.id));
		}
	}
	return Snapshot;
}

void FZQRuntime::NotifyPresetChanges(const FZQFactMap& Snapshot, const TArray<FString>& AnnouncedIds)
{
	for (const TPair<FString, zq::Value>& Preset : Snapshot)
	{
		if (!AnnouncedIds.Contains(Preset.Key) && !zq::Value::Equals(SharedStore->GetPendingOrCurrentValue(ZQText::ToStdString(Preset.Key)), Preset.Value))
		{
			NotifySettingChanged(Preset.Key);
		}
	}
}

void FZQRuntime::ReapplyForcedValues()
{
	if (bApplyingForcedValues || !bStarted || !SharedStore)
	{
		return;
	}
	if (ForcedValues.Num() == 0 && GetModelIndex().Forced.Num() == 0)
	{
		return;
	}
	TGuardValue<bool> Busy(bApplyingForcedValues, true);

	// In UTF-8, so that the walk over the model converts only the ids it considers.
	std::set<std::string> RecordedIds;
	for (const TPair<FString, zq::Value>& Record : ForcedValues)
	{
		int32 Bar = INDEX_NONE;
		RecordedIds.insert(ZQText::ToStdString(Record.Key.FindChar(TEXT('|'), Bar) ? Record.Key.Left(Bar) : Record.Key));
	}

	TSet<FString> SeenKeys;
	TArray<FString> Reapplied;
	TArray<TPair<FString, ULocalPlayer*>> ReappliedForPlayers;
	// The value the store puts in force: forced when a rule holds, else current.
	auto ValueInForce = [](zq::Store& Store, const zq::Setting& Setting) {
		zq::Value Forced = Setting.forceRules.empty() ? zq::Value() : Store.GetForcedValue(Setting.id);
		return HasValue(Forced) ? Forced : Store.GetCurrentValue(Setting.id);
	};
	// Applied again when the record differs, or when there is none and the value is forced.
	auto NeedsReapply = [this](const FString& Key, const zq::Setting& Setting, zq::Store& Store, const zq::Value& InForce) {
		const zq::Value* Recorded = ForcedValues.Find(Key);
		return Recorded ? !zq::Value::Equals(*Recorded, InForce) : !Setting.forceRules.empty() && HasValue(Store.GetForcedValue(Setting.id));
	};

	for (const zq::Setting* Considered : FindForcedSettings(RecordedIds))
	{
		const zq::Setting& Setting = *Considered;
		const bool bHasRules = !Setting.forceRules.empty();
		const FString Id = ZQText::ToFString(Setting.id);
		const zq::Value Shared = ValueInForce(*SharedStore, Setting);
		if (NeedsReapply(Id, Setting, *SharedStore, Shared))
		{
			if (!ApplySetting(Setting, SharedStore->GetCurrentValue(Setting.id)))
			{
				ReportEngineKept(Setting, 4);
			}
			Reapplied.Add(Id);
		}
		if (bHasRules)
		{
			ForcedValues.Add(Id, Shared);
			SeenKeys.Add(Id);
		}
		for (const TUniquePtr<FZQPlayerEntry>& Entry : Players)
		{
			ULocalPlayer* Player = Entry->Player.Get();
			if (!Player || !Entry->Keeps(Setting.id))
			{
				continue;
			}
			const FString Key = Id + TEXT("|") + FString::FromInt(Player->GetUniqueID());
			const zq::Value Own = ValueInForce(*Entry->Store, Setting);
			if (NeedsReapply(Key, Setting, *Entry->Store, Own))
			{
				ApplySettingForPlayer(Setting, Entry->Store->GetCurrentValue(Setting.id), Player);
				ReappliedForPlayers.Emplace(Id, Player);
			}
			if (bHasRules)
			{
				ForcedValues.Add(Key, Own);
				SeenKeys.Add(Key);
			}
		}
	}
	for (auto It = ForcedValues.CreateIterator(); It; ++It)
	{
		if (!SeenKeys.Contains(It.Key()))
		{
			It.RemoveCurrent();
		}
	}
	if (Reapplied.Num() == 0 && ReappliedForPlayers.Num() == 0)
	{
		return;
	}
	CommitTouchedDrivers();
	for (const FString& Id : Reapplied)
	{
		UE_LOG(LogTavroSettings, Log, TEXT("%s: %s in force."), *Id, *ZQDrivers::ValueToString(SharedStore->GetValue(ZQText::ToStdString(Id))));
		NotifySettingChanged(Id);
	}
	for (const TPair<FString, ULocalPlayer*>& Pair : ReappliedForPlayers)
	{
		OnSettingChanged().Broadcast(Pair.Key, Pair.Value);
	}
	OnValuesChanged().Broadcast();
}

const FZQRuntime::FZQModelIndex& FZQRuntime::GetModelIndex() const
{
	const std::vector<zq::Setting>& Settings = Compilation.model.settings;
	if (ModelIndex.Revision == RecipeRevision && ModelIndex.Settings == Settings.data() && ModelIndex.Count == Settings.size())
	{
		return ModelIndex;
	}
	ModelIndex = FZQModelIndex();
	ModelIndex.Revision = RecipeRevision;
	ModelIndex.Settings = Settings.data();
	ModelIndex.Count = Settings.size();
	for (size_t Index = 0; Index < Settings.size(); ++Index)
	{
		const zq::Setting& Setting = Settings[Index];
		if (!Setting.forceRules.empty())
		{
			ModelIndex.Forced.Add(Index);
		}
		ModelIndex.DriverNames.Add(Setting.bind.kind == 1 && !Setting.bind.name.empty() ? FName(ZQText::ToFString(Setting.bind.name)) : FName());
	}
	return ModelIndex;
}

TArray<const zq::Setting*> FZQRuntime::FindForcedSettings(const std::set<std::string>& RecordedIds) const
{
	const std::vector<zq::Setting>& Settings = Compilation.model.settings;
	const TArray<size_t>& Forced = GetModelIndex().Forced;
	TArray<const zq::Setting*> Found;
	if (Forced.Num() == 0 && RecordedIds.empty())
	{
		return Found;
	}
	TArray<size_t> Indices = Forced;
	for (const std::string& Id : RecordedIds)
	{
		if (const zq::Setting* Setting = Compilation.model.FindSetting(Id))
		{
			Indices.AddUnique(size_t(Setting - Settings.data()));
		}
	}
	Indices.Sort();
	for (const size_t Index : Indices)
	{
		Found.Add(&Settings[Index]);
	}
	return Found;
}

bool FZQRuntime::NoteMissingAdapter(const FString& Key)
{
	bool bNoted = false;
	ReportedNotices.Add(Key, &bNoted);
	return !bNoted;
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
				OutPlayers.AddUnique(Player);
			}
		}
	}
}
