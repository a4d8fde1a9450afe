// The road of one value within a value scope (the shared values or a player's own): routing a
// change by its apply mode, applying it through the setting's driver, reading back what the engine
// kept, and announcing it.
#include "Runtime/ZQRuntime.h"

#include "Drivers/ZQDriverValues.h"
#include "Drivers/ZQSettingDriver.h"
#include "Engine/LocalPlayer.h"
#include "TavroSettingsLog.h"
#include "Views/ZQPageViews.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <cmath>
#include <string>

namespace
{
	// Kind None stands for "no value": a failed coercion, an empty pending slot and a force rule
	// that does not hold all show up this way.
	bool HasValue(const zq::Value& Value)
	{
		return Value.kind != zq::ValueKind::None;
	}

	// Only these kinds can be written through SetScopeValue; the others are refused there before
	// the store is touched.
	bool IsValueKind(zq::SettingKind Kind)
	{
		return Kind == zq::SettingKind::Toggle || Kind == zq::SettingKind::Slider || Kind == zq::SettingKind::Choice;
	}

	// Choosing a preset's custom option stores nothing: the preset follows its targets.
	bool IsCustomPresetOption(const zq::Setting& Setting, const zq::Value& Value)
	{
		// The preset's fallback is the id of its custom option. With a fallback of "custom",
		// picking "custom" matches and SetScopeValue answers ChangeUnchanged; a preset with an
		// empty fallback has no such option, so an empty value cannot match by accident.
		return zq::IsPresetSetting(Setting) && !Setting.fallback.empty() && Value.ToText() == Setting.fallback;
	}
}

const zq::Setting* FZQRuntime::FindSettingByEngineId(const FString& SettingId) const
{
	// The converted id goes into EdgeId, which outlives the call and is overwritten by the next
	// lookup, so don't hold a reference to it.
	ZQText::ToStdString(SettingId, EdgeId);
	return GetModel().FindSetting(EdgeId);
}

const zq::Setting* FZQRuntime::FindValueSetting(const FString& SettingId) const
{
	const zq::Setting* Setting = FindSettingByEngineId(SettingId);
	return Setting && IsValueKind(Setting->kind) ? Setting : nullptr;
}

int32 FZQRuntime::SetSettingValue(const FString& SettingId, const zq::Value& Value, bool bApplyNow, ULocalPlayer* Player)
{
	// Without a shared store the lookup is skipped, so a call made that early is refused, as are
	// unknown ids and settings that hold no value.
	const zq::Setting* Setting = SharedValues.Store ? FindValueSetting(SettingId) : nullptr;
	return Setting ? SetSettingValue(*Setting, Value, bApplyNow, Player) : zq::ChangeRefused;
}

// Picks the scope that owns the value. No entry for the player means the shared values; an entry
// that holds the id takes the change itself; otherwise the change goes to the shared values only
// if this player may edit them, and is refused if not.
int32 FZQRuntime::SetSettingValue(const zq::Setting& Setting, const zq::Value& Value, bool bApplyNow, ULocalPlayer* Player)
{
	FZQPlayerEntry* Entry = FindPlayerEntry(Player);
	if (!Entry)
	{
		return SetScopeValue(SharedValues, Setting, Value, bApplyNow);
	}
	if (Entry->Holds(Setting.id))
	{
		return SetScopeValue(*Entry, Setting, Value, bApplyNow);
	}
	return CanEditSharedValues(*Entry) ? SetScopeValue(SharedValues, Setting, Value, bApplyNow) : zq::ChangeRefused;
}

int32 FZQRuntime::SetSharedValue(const FString& SettingId, const zq::Value& Value, bool bApplyNow)
{
	const zq::Setting* Setting = SharedValues.Store ? FindValueSetting(SettingId) : nullptr;
	return Setting ? SetScopeValue(SharedValues, *Setting, Value, bApplyNow) : zq::ChangeRefused;
}

// Checks a change and sends it down one of three roads: SetScopeValueNow (apply now for Confirm
// and Pending modes), SetDisplayValue (a shared Confirm-mode value with its countdown) or
// ChangeScopeValue (the rest, where the store decides). The order of the checks matters, because
// some of them already change state.
int32 FZQRuntime::SetScopeValue(FZQValueScope& Scope, const zq::Setting& Setting, const zq::Value& Value, bool bApplyNow)
{
	if (!Scope.Store || !IsValueKind(Setting.kind))
	{
		return zq::ChangeRefused;
	}
	zq::Store& Store = *Scope.Store;
	const std::string& Id = Setting.id;
	// Coerced first, because the comparisons and option checks below must see the value in the
	// form the setting stores, not as the caller passed it.
	const zq::Value Coerced = zq::StoreOps::CoerceValue(Store, Setting, Value);
	if (!HasValue(Coerced))
	{
		return zq::ChangeRefused;
	}
	if (IsCustomPresetOption(Setting, Coerced))
	{
		return zq::ChangeUnchanged;
	}
	const bool bChoice = Setting.kind == zq::SettingKind::Choice;
	// Applying now ends a display change that awaits confirmation; a player's values have none.
	if (bApplyNow && Scope.IsShared() && Confirmation.Contains(Id))
	{
		// Tested before EndConfirmationOf, which already takes the setting out of the
		// confirmation: a refused option must leave the running countdown as it is.
		if (bChoice && !IsOptionAllowed(Setting, Coerced, Store))
		{
			return zq::ChangeRefused;
		}
		// True means the wanted value was already in force and is now kept. On false the
		// confirmation of this setting is over, and the value is applied further down.
		if (EndConfirmationOf(Id, Coerced))
		{
			return zq::ChangeUnchanged;
		}
	}

	const zq::ApplyMode Mode = Setting.applyMode;
	const bool bDirect = bApplyNow && (Mode == zq::ApplyMode::Confirm || Mode == zq::ApplyMode::Pending);
	const zq::StoreEntry* StoreEntry = Store.FindEntry(Id);
	// Keeps an apply-now request from ending as "unchanged" while its value merely waits. With
	// current 1, pending 2 and a request for 2, PendingOrCurrent() is 2 and equals the request;
	// this flag skips that comparison, so 2 is really applied.
	const bool bHadPending = bDirect && StoreEntry && HasValue(StoreEntry->Pending);
	// Presets skip this comparison, so choosing the option a preset already shows still reaches
	// the store.
	if (!zq::IsPresetSetting(Setting) && !bHadPending && StoreEntry && zq::Value::Equals(Coerced, StoreEntry->PendingOrCurrent()))
	{
		return zq::ChangeUnchanged;
	}
	// Comes after the comparison, so asking for the value already set answers ChangeUnchanged even
	// if its option has since been disabled.
	if (bChoice && !IsOptionAllowed(Setting, Coerced, Store))
	{
		return zq::ChangeRefused;
	}
	if (bDirect)
	{
		return SetScopeValueNow(Scope, Setting, Coerced);
	}
	// A player's Confirm-mode value has no countdown: it waits as a pending value.
	if (Mode == zq::ApplyMode::Confirm && !bApplyNow && Scope.IsShared())
	{
		return SetDisplayValue(Setting, Coerced);
	}
	return ChangeScopeValue(Scope, Setting, Coerced, bApplyNow);
}

// Takes one shared setting out of the display confirmation. Returns true when Value is the one
// already in force, which then needs keeping but no second apply; false leaves the applying to the
// caller.
bool FZQRuntime::EndConfirmationOf(const std::string& Id, const zq::Value& Value)
{
	if (Confirmation.Remove(Id))
	{
		ClearDisplayConfirmation();
	}
	OnDisplayConfirmationChanged().Broadcast();
	zq::Store& Store = *SharedValues.Store;
	if (!zq::Value::Equals(Value, Store.GetCurrentValue(Id)))
	{
		return false;
	}
	// SetDisplayValue put this value in force without saving it, so it is kept and a save is
	// scheduled here.
	Store.KeepCurrentValue(Id);
	ScheduleSave(1.0f);
	OnValuesChanged().Broadcast();
	return true;
}

// Applies a value that would otherwise wait. A pending value is dropped first, so that it cannot
// shadow the new one or be applied over it later.
int32 FZQRuntime::SetScopeValueNow(FZQValueScope& Scope, const zq::Setting& Setting, const zq::Value& Value)
{
	zq::Store& Store = *Scope.Store;
	const std::string Id = Setting.id;
	if (Store.DiscardPending(Id))
	{
		NotifyScopeSetting(Scope, Setting);
		OnValuesChanged().Broadcast();
		// Dropping the pending value may be all that was needed. With current 1 and pending 2, a
		// request for 1 ends here, already announced; a request for 2 goes on to be stored and
		// applied.
		if (zq::Value::Equals(Value, Store.GetPendingOrCurrentValue(Id)))
		{
			return zq::ChangeUnchanged;
		}
	}
	// Taken before the store changes, since presets follow their targets and NotifyPresetChanges
	// needs the old values to compare with. It covers the shared store only; a player's scope gets
	// an empty snapshot, which announces nothing.
	const FZQPresetSnapshot Snapshot = Scope.IsShared() ? SnapshotPresetValues() : FZQPresetSnapshot();
	Store.SetValue(Id, Value, true);
	const zq::Setting* const Changed[] = {&Setting};
	ApplyChangeSet(Scope, TArrayView<const zq::Setting* const>(Changed, 1), EZQChangeOrigin::ApplyNow);
	// Id is left out because ApplyChangeSet has just announced it.
	NotifyPresetChanges(Snapshot, {Id});
	return zq::ChangeApplied;
}

// Lets the store decide whether the value is in force or waits, then carries out the result for
// each setting that changed along with it. Applied changes go through ApplyChangeSet to the
// engine; pending ones are only announced.
int32 FZQRuntime::ChangeScopeValue(FZQValueScope& Scope, const zq::Setting& Setting, const zq::Value& Value, bool bApplyNow)
{
	std::vector<std::string> Changed;
	const int32 Result = Scope.Store->ChangeValue(Setting.id, Value, &Changed);
	if (Result != zq::ChangeApplied && Result != zq::ChangePending)
	{
		return Result;
	}
	// Most changes change their own setting only: those need no list of their own.
	const zq::Setting* const Single[] = {&Setting};
	FZQChangeSet Several;
	// A change list of just this setting, or an empty one, takes the short road. A preset that
	// also moved two targets lists more ids and needs the collected set.
	const bool bOnlyItself = Changed.empty() || (Changed.size() == 1 && Changed[0] == Setting.id);
	if (!bOnlyItself)
	{
		// Added first on purpose: ApplyChangeSet applies a preset only at the head of the list and
		// skips later ones. AddHeldSettings finds it there and does not add it twice.
		Several.Add(&Setting);
		AddHeldSettings(Scope, Changed, Several);
	}
	const TArrayView<const zq::Setting* const> Settings = bOnlyItself ? TArrayView<const zq::Setting* const>(Single, 1) : TArrayView<const zq::Setting* const>(Several);
	if (Result == zq::ChangeApplied)
	{
		ApplyChangeSet(Scope, Settings, bApplyNow ? EZQChangeOrigin::ApplyNow : EZQChangeOrigin::Change);
		return Result;
	}
	for (const zq::Setting* Held : Settings)
	{
		NotifyScopeSetting(Scope, *Held);
	}
	OnValuesChanged().Broadcast();
	return Result;
}

// Puts a shared Confirm-mode value in force on trial. The old value is remembered, the new one
// applied, and then one of three things happens: the player is back at the remembered value and
// the trial ends, the engine accepted and the countdown starts, or the engine refused and the
// remembered value is restored.
int32 FZQRuntime::SetDisplayValue(const zq::Setting& Setting, const zq::Value& Value)
{
	zq::Store& Store = *SharedValues.Store;
	const std::string Id = Setting.id;
	// In force at once, saved only once the player keeps it.
	if (zq::Value::Equals(Value, Store.GetPendingOrCurrentValue(Id)))
	{
		return zq::ChangeUnchanged;
	}
	// Must run before SetValue, which replaces the current value. The result is true only when the
	// setting was not waiting yet: going from 1 to 2 records 1, and going on from 2 to 3 leaves 1
	// recorded.
	const bool bNewlyRemembered = Confirmation.RememberPreviousValue(Id, Store.GetCurrentValue(Id));
	const FZQPresetSnapshot Snapshot = SnapshotPresetValues();
	// Stored with false where SetScopeValueNow passes true: this value must not count as saved
	// while the countdown runs.
	Store.SetValue(Id, Value, false);
	const bool bApplied = ApplySetting(SharedValues, Setting, Value);
	CommitTouchedDrivers();
	const zq::Value Remembered = Confirmation.FindPreviousValue(Id);
	// Going from 1 to 2 and back to 1 ends here: there is nothing left to confirm for this
	// setting, so it leaves the confirmation instead of restarting the countdown.
	if (bApplied && !bNewlyRemembered && zq::Value::Equals(Value, Remembered))
	{
		// The player went back to the value in force before the first unconfirmed change.
		if (Confirmation.Remove(Id))
		{
			ClearDisplayConfirmation();
		}
		NotifySettingChanged(Id);
		NotifyPresetChanges(Snapshot, {});
		OnValuesChanged().Broadcast();
		OnDisplayConfirmationChanged().Broadcast();
		return zq::ChangeApplied;
	}
	if (bApplied)
	{
		StartDisplayConfirmation({Id});
		NotifySettingChanged(Id);
		NotifyPresetChanges(Snapshot, {Id});
		return zq::ChangePending;
	}
	// Refused: back to the value in force before the first unconfirmed change; a setting that was
	// already waiting keeps waiting.
	if (bNewlyRemembered)
	{
		// Only a record made by this call is dropped. If 1 to 2 is waiting and 3 is refused, the
		// record of 1 has to stay for the countdown still running.
		Confirmation.ForgetPreviousValue(Id);
	}
	if (HasValue(Remembered))
	{
		// Both the store and the engine go back, since the store already holds the refused value
		// at this point.
		Store.SetValue(Id, Remembered, false);
		ApplySetting(SharedValues, Setting, Remembered);
	}
	CommitTouchedDrivers();
	NotifySettingChanged(Id);
	NotifyPresetChanges(Snapshot, {});
	OnValuesChanged().Broadcast();
	return zq::ChangeRefused;
}

// Appends the settings for these ids in the order given, leaving out ids already in the list, ids
// the scope does not hold and ids the model does not know.
void FZQRuntime::AddHeldSettings(const FZQValueScope& Scope, const std::vector<std::string>& Ids, FZQChangeSet& Settings) const
{
	for (const std::string& Id : Ids)
	{
		const bool bKnown = Settings.ContainsByPredicate([&Id](const zq::Setting* Known) { return Known->id == Id; });
		if (!bKnown && Scope.Holds(Id))
		{
			if (const zq::Setting* Setting = GetModel().FindSetting(Id))
			{
				Settings.AddUnique(Setting);
			}
		}
	}
}

bool FZQRuntime::IsOptionAllowed(const zq::Setting& Setting, const zq::Value& Value, zq::Store& Store)
{
	const TArray<FZQOptionView> Rows = BuildSettingOptions(Setting, Store);
	// No rows is fine for a setting that declares no options. If it declares some and none are
	// offered right now, no value is allowed.
	if (Rows.Num() == 0)
	{
		return Setting.options.empty();
	}
	const FString Text = ZQDrivers::ValueToString(Value);
	// Compared with case because FString's == ignores it: "High" must not pass for an option
	// called "high".
	return Rows.ContainsByPredicate([&Text](const FZQOptionView& Row) { return Row.bEnabled && Row.Id.Equals(Text, ESearchCase::CaseSensitive); });
}

// Builds the key of a ForcedValues record: "shadows" for the shared values, "shadows|57" for a
// player whose object id is 57. ReapplyForcedValues cuts at the '|' to get the setting id back, so
// the two must change together.
std::string FZQRuntime::MakeForcedValueKey(const FZQValueScope& Scope, const zq::Setting& Setting)
{
	const ULocalPlayer* Player = Scope.GetPlayer();
	return Scope.IsShared() || !Player ? Setting.id : Setting.id + "|" + std::to_string(int32(Player->GetUniqueID()));
}

// Sends a value, or the forced one in its place, to the setting's driver without changing the
// store. False means the engine refused and the caller should read back what it kept; true also
// covers cases with nothing to apply, such as a missing or unavailable driver.
bool FZQRuntime::ApplySetting(FZQValueScope& Scope, const zq::Setting& Setting, const zq::Value& Value)
{
	ULocalPlayer* Player = Scope.GetPlayer();
	// A player that is gone has nothing to apply to.
	if (!Scope.Store || (!Scope.IsShared() && !Player))
	{
		return true;
	}
	zq::Value ToApply = Value;
	bool bForced = false;
	if (!Setting.forceRules.empty())
	{
		// The forced value replaces only what the engine gets. The store's current value stays, so
		// it can return when the rule stops holding.
		zq::Value Forced = Scope.Store->GetForcedValue(Setting.id);
		if (HasValue(Forced))
		{
			ToApply = MoveTemp(Forced);
			bForced = true;
		}
		// Recorded whether or not a rule holds, and before the driver is looked at, so that
		// ReapplyForcedValues has something to compare the next value with.
		ForcedValues[MakeForcedValueKey(Scope, Setting)] = ToApply;
	}
	const TSharedRef<FZQSettingDriver>* Registered = FindDriverEntry(Setting);
	FZQSettingDriver* Driver = Registered ? &Registered->Get() : nullptr;
	const FZQDriverContext Context{this, &Setting, Player};
	if (!Driver || !CanApplyEngineValues() || !Driver->IsAvailable(Context))
	{
		return true;
	}
	Registry.Touch(*Registered);
	// A shared value behind a per-player driver has no single target, so it goes out once per
	// player instead of once with no player.
	if (Scope.IsShared() && (Driver->IsPerPlayer() || IsLocalPlayerReflect(Setting)))
	{
		return ApplyToSharedValuesPlayers(Setting, *Driver, ToApply) || bForced;
	}
	if (Driver->Apply(Context, ToApply))
	{
		return true;
	}
	if (bForced && Scope.IsShared())
	{
		UE_LOG(LogTavroSettings, Warning, TEXT("%s: the engine refused the forced value %s."), *ZQText::ToFString(Setting.id), *ZQDrivers::ValueToString(ToApply));
		NoteMissingAdapter(TEXT("forced:") + ZQText::ToFString(Setting.id));
	}
	// A refused forced value still counts as accepted. Otherwise the caller would read the
	// engine's value back and write it over the player's own choice in the store.
	return bForced;
}

bool FZQRuntime::ApplyToSharedValuesPlayers(const zq::Setting& Setting, FZQSettingDriver& Driver, const zq::Value& Value)
{
	// Every player that does not keep a value of its own gets the shared one.
	TArray<ULocalPlayer*> LocalPlayers;
	CollectLocalPlayers(LocalPlayers);
	bool bAllAccepted = true;
	for (ULocalPlayer* Player : LocalPlayers)
	{
		const FZQPlayerEntry* Entry = FindPlayerEntry(Player);
		if (!Entry || !Entry->Holds(Setting.id))
		{
			// The &= does not stop at the first refusal, so the remaining players still get the
			// value. With no players the result is true.
			bAllAccepted &= Driver.Apply(FZQDriverContext{this, &Setting, Player}, Value);
		}
	}
	return bAllAccepted;
}

// Applies a set of changed settings to the engine, then commits the drivers, then announces. The
// values must already be in the store; here they are only read, corrected where the engine
// refused, and kept when the origin calls for it.
void FZQRuntime::ApplyChangeSet(FZQValueScope& Scope, TArrayView<const zq::Setting* const> Settings, EZQChangeOrigin Origin)
{
	if (!Scope.Store)
	{
		return;
	}
	zq::Store& Store = *Scope.Store;
	const bool bKeep = ZQValues::KeepsValues(Origin);
	// The settings applied and announced: those the scope holds, each once. A set of one setting,
	// the common change, is its own list.
	const bool bSingle = Settings.Num() == 1;
	FZQChangeSet Several;
	int32 NumCollected = 0;
	for (const zq::Setting* Setting : Settings)
	{
		if (!Setting || !Scope.Holds(Setting->id) || Several.Contains(Setting))
		{
			continue;
		}
		// Counts settings that passed the filter, not positions in the input. For an unheld
		// setting, preset A, a target and preset B, A is first and gets applied, while B is
		// skipped below but still announced.
		const bool bFirst = NumCollected == 0;
		++NumCollected;
		if (!bSingle)
		{
			Several.Add(Setting);
		}
		// Presets further down the list were applied through their targets already.
		if (!bFirst && zq::IsPresetSetting(*Setting))
		{
			continue;
		}
		const zq::StoreEntry* StoreEntry = Store.FindEntry(Setting->id);
		// A waiting value leaves the engine alone, yet the setting was collected above and so is
		// still announced.
		if (StoreEntry && HasValue(StoreEntry->Pending))
		{
			continue;
		}
		if (!ApplySetting(Scope, *Setting, StoreEntry ? StoreEntry->Current : zq::Value()))
		{
			ReportEngineKept(Scope, *Setting, Origin);
		}
		if (bKeep && Setting->applyMode != zq::ApplyMode::Restart)
		{
			// Comes after ReportEngineKept, so after a refusal the value kept is the one read back
			// from the engine.
			Store.KeepCurrentValue(Setting->id);
		}
	}
	CommitTouchedDrivers();
	// Announced after the commit, so listeners find the whole set applied. For a single setting
	// NumCollected is 0 or 1, which gives an empty list if the scope does not hold it.
	for (const zq::Setting* Setting : bSingle ? Settings.Left(NumCollected) : TArrayView<const zq::Setting* const>(Several))
	{
		NotifyScopeSetting(Scope, *Setting);
	}
	if (bKeep && Scope.SavesDocument())
	{
		ScheduleSave(1.0f);
	}
	OnValuesChanged().Broadcast();
}

void FZQRuntime::ApplyChangeSet(FZQValueScope& Scope, const std::vector<std::string>& SettingIds, EZQChangeOrigin Origin)
{
	FZQChangeSet Settings;
	for (const std::string& Id : SettingIds)
	{
		if (const zq::Setting* Setting = GetModel().FindSetting(Id))
		{
			Settings.Add(Setting);
		}
	}
	ApplyChangeSet(Scope, Settings, Origin);
}

// Sends a scope's saved values to the engine, for one driver or, when DriverKey is None, for all
// of them.
void FZQRuntime::ApplyScopeSavedValues(FZQValueScope& Scope, FName DriverKey)
{
	if (!Scope.Store || (!Scope.IsShared() && !Scope.GetPlayer()) || !CanApplyEngineValues())
	{
		return;
	}
	const TArray<FName>& DriverNames = GetModelIndex().DriverNames;
	const std::vector<zq::Setting>& Settings = GetModel().settings;
	// DriverNames has one entry per model setting in the same order, so one index serves both
	// lists.
	for (int32 Index = 0; Index < DriverNames.Num(); ++Index)
	{
		const zq::Setting& Setting = Settings[Index];
		if (!Scope.Holds(Setting.id) || (!DriverKey.IsNone() && DriverNames[Index] != DriverKey))
		{
			continue;
		}
		const zq::StoreEntry* StoreEntry = Scope.Store->FindOwnEntry(Setting.id);
		// Saved decides whether the setting is applied, Current is what gets applied. A setting
		// with nothing saved is left as the engine has it.
		if (StoreEntry && HasValue(StoreEntry->Saved) && !ApplySetting(Scope, Setting, StoreEntry->Current))
		{
			ReportEngineKept(Scope, Setting, EZQChangeOrigin::Startup);
		}
	}
	CommitTouchedDrivers();
}

// Reads the engine's value into the store and returns it. A None result means there was no driver,
// no player to read for or no usable reading, and the store is unchanged.
zq::Value FZQRuntime::TakeEngineValue(FZQValueScope& Scope, const zq::Setting& Setting, EZQChangeOrigin Origin)
{
	FZQSettingDriver* Driver = FindDriver(Setting);
	if (!Driver || !Scope.Store)
	{
		return zq::Value();
	}
	// A player's value is read for that player; a shared one of a per-player driver for the player of
	// the shared values.
	ULocalPlayer* Player = Scope.GetPlayer();
	bool bNeedsPlayer = !Scope.IsShared();
	if (Scope.IsShared() && (Driver->IsPerPlayer() || IsLocalPlayerReflect(Setting)))
	{
		Player = FindSharedValuesPlayer();
		bNeedsPlayer = true;
	}
	if (bNeedsPlayer && !Player)
	{
		return zq::Value();
	}
	const zq::Value Kept = zq::StoreOps::CoerceValue(*Scope.Store, Setting, Driver->Read(FZQDriverContext{this, &Setting, Player}));
	if (HasValue(Kept))
	{
		// With the Startup origin the store gets false, as in SetDisplayValue, so the value read
		// back is not stored as a choice to save.
		Scope.Store->SetValue(Setting.id, Kept, Origin != EZQChangeOrigin::Startup);
	}
	return Kept;
}

void FZQRuntime::ReportEngineKept(FZQValueScope& Scope, const zq::Setting& Setting, EZQChangeOrigin Origin)
{
	const zq::Value Kept = TakeEngineValue(Scope, Setting, Origin);
	if (!HasValue(Kept))
	{
		return;
	}
	if (const ULocalPlayer* Player = Scope.IsShared() ? nullptr : Scope.GetPlayer())
	{
		UE_LOG(LogTavroSettings, Warning, TEXT("%s: the engine kept %s for local player %d."), *ZQText::ToFString(Setting.id), *ZQDrivers::ValueToString(Kept),
			Player->GetLocalPlayerIndex());
		return;
	}
	UE_LOG(LogTavroSettings, Warning, TEXT("%s: the engine kept %s."), *ZQText::ToFString(Setting.id), *ZQDrivers::ValueToString(Kept));
}

void FZQRuntime::NotifyScopeSetting(const FZQValueScope& Scope, const zq::Setting& Setting)
{
	if (Scope.IsShared())
	{
		// Shared changes take this longer road because the UI scale and the screen follow shared
		// values; a player's change is only broadcast, and not at all once the player is gone.
		NotifySettingChanged(Setting);
	}
	else if (ULocalPlayer* Player = Scope.GetPlayer())
	{
		OnSettingChanged().Broadcast(MakeEngineId(Setting), Player);
	}
}

void FZQRuntime::NotifySettingChanged(const std::string& SettingId)
{
	if (const zq::Setting* Setting = GetModel().FindSetting(SettingId))
	{
		NotifySettingChanged(*Setting);
	}
	else
	{
		OnSettingChanged().Broadcast(ZQText::ToFString(SettingId), nullptr);
	}
}

void FZQRuntime::NotifySettingChanged(const zq::Setting& Setting)
{
	if (Setting.bind.kind == 1)
	{
		const std::string& DriverName = Setting.bind.name;
		if (DriverName == "display.ui_scale")
		{
			const zq::Value Scale = SharedValues.Store->GetCurrentValue(Setting.id);
			if (Scale.kind == zq::ValueKind::Number)
			{
				// A scale of 4.0 becomes 3.0 and 0.2 becomes 0.5; NaN or infinity falls back to 1.
				// The screen is updated before the broadcast below, so listeners already see the
				// new scale.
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
	ULocalPlayer* Player = IsPerPlayerSetting(Setting) ? FindSharedPlayer() : nullptr;
	OnSettingChanged().Broadcast(MakeEngineId(Setting), Player);
}

FZQPresetSnapshot FZQRuntime::SnapshotPresetValues() const
{
	FZQPresetSnapshot Snapshot;
	for (const zq::Setting& Setting : GetModel().settings)
	{
		if (zq::IsPresetSetting(Setting))
		{
			Snapshot.emplace_back(Setting.id, SharedValues.Store->GetPendingOrCurrentValue(Setting.id));
		}
	}
	return Snapshot;
}

// Announces presets that moved because a target did. If a preset read "high" in the snapshot and
// now reads "custom", its row has to hear of it, though nobody set it directly.
void FZQRuntime::NotifyPresetChanges(const FZQPresetSnapshot& Snapshot, const std::vector<std::string>& AnnouncedIds)
{
	for (const auto& [Id, Value] : Snapshot)
	{
		const bool bAnnounced = std::find(AnnouncedIds.begin(), AnnouncedIds.end(), Id) != AnnouncedIds.end();
		if (!bAnnounced && !zq::Value::Equals(SharedValues.Store->GetPendingOrCurrentValue(Id), Value))
		{
			NotifySettingChanged(Id);
		}
	}
}

// Returns true only the first time a key is noted, so a caller can report a notice once: the set's
// Add tells whether the key was there before.
bool FZQRuntime::NoteMissingAdapter(const FString& Key)
{
	bool bNoted = false;
	ReportedNotices.Add(Key, &bNoted);
	return !bNoted;
}
