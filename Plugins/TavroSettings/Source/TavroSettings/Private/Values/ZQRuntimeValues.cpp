// The engine's values: the defaults read from the engine, the values it changed read back, the
// start-up application of saved values, the first-launch quality and the benchmark; and the value
// lookups, UI scale, key-binding accessors and menu request the runtime answers.
#include "Drivers/ZQDriverValues.h"
#include "Drivers/ZQImageQualityResolver.h"
#include "Drivers/ZQSettingDriver.h"
#include "Engine/Engine.h"
#include "GameFramework/GameUserSettings.h"
#include "Project/ZQProjectStyle.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <algorithm>
#include <cmath>

void FZQRuntime::ClearMenuRequest()
{
	MenuRequest = FZQMenuRequest();
}

void FZQRuntime::SetUiScale(float Scale)
{
	// A NaN or infinite scale becomes 1, since clamping cannot be relied on to repair it. Finite
	// values are held between 0.5 and 3: 5 gives 3 and 0.1 gives 0.5.
	UiScale = std::isfinite(Scale) ? FMath::Clamp(Scale, 0.5f, 3.0f) : 1.0f;
	UpdateScreen();
}

// Answers from the look override or the project settings, not from the UiScale member that
// SetUiScale writes.
float FZQRuntime::GetUiScale() const
{
	if (Options.bUseLookOverride && ZQLookOverride::Get().bSet)
	{
		return ZQLookOverride::Get().FontScale;
	}
	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	return ProjectSettings ? ProjectSettings->FontScale : 1.0f;
}

// Explicit runtime options win over the project settings; with neither, key bindings are managed.
bool FZQRuntime::ManagesKeyBindings() const
{
	if (Options.ManageKeyBindings.IsSet())
	{
		return Options.ManageKeyBindings.GetValue();
	}
	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	return !ProjectSettings || ProjectSettings->bManageKeyBindings;
}

// Null means the player has no bindings of its own here, which is so for the shared player and for
// one without an entry. The pointer leads into the entry and is good only until that entry is
// removed.
const zq::BindingOverrides* FZQRuntime::FindPlayerKeyBindings(const ULocalPlayer* Player) const
{
	const FZQPlayerEntry* Entry = FindPlayerEntry(Player);
	return Entry && Entry->Mode != EZQPlayerMode::Shared ? &Entry->BindingOverrides : nullptr;
}

// Tells an unknown id from a known setting without a value: the first gives an unset optional, the
// second a set one holding None. The model is searched only when the store returns None.
TOptional<zq::Value> FZQRuntime::GetSettingValue(const std::string& SettingId) const
{
	if (!SharedValues.Store)
	{
		return TOptional<zq::Value>();
	}
	// The store holds entries of the model's settings only: a value found needs no look at the model.
	zq::Value Value = SharedValues.Store->GetValue(SettingId);
	if (Value.kind == zq::ValueKind::None && !GetModel().FindSetting(SettingId))
	{
		return TOptional<zq::Value>();
	}
	return TOptional<zq::Value>(MoveTemp(Value));
}

TOptional<zq::Value> FZQRuntime::GetSettingValue(const FString& SettingId) const
{
	return GetSettingValue(ZQText::ToStdString(SettingId));
}

TOptional<zq::Value> FZQRuntime::GetDefaultValue(const std::string& SettingId) const
{
	return SharedValues.Store ? SharedValues.Store->GetDefaultValue(SettingId) : TOptional<zq::Value>();
}

namespace
{
	bool HoldsValue(const zq::Value& Value)
	{
		return Value.kind != zq::ValueKind::None;
	}

	bool IsValueSetting(const zq::Setting& Setting)
	{
		return Setting.kind != zq::SettingKind::Button && Setting.kind != zq::SettingKind::Info;
	}

	// A None key means no filter, so each setting passes, bound to a driver or not.
	bool IsBoundToDriver(const zq::Setting& Setting, FName DriverKey)
	{
		return DriverKey.IsNone() || (Setting.bind.kind == 1 && ZQText::ToName(ZQText::ToFString(Setting.bind.name)) == DriverKey);
	}

	// The option id each first-launch level chooses in the quality preset; none leaves the engine's.
	const TCHAR* const FirstLaunchQualityWords[] = {nullptr, TEXT("low"), TEXT("medium"), TEXT("high"), TEXT("epic"), TEXT("cinematic"), TEXT("auto")};
	// The table is indexed by the enum's value, so the words must stay in the enum's order. The
	// assertion catches a missing or extra word, not two that are swapped.
	static_assert(UE_ARRAY_COUNT(FirstLaunchQualityWords) == static_cast<size_t>(ETavroFirstLaunchQuality::AutoDetect) + 1, "one word per first-launch level");
}

// Takes defaults from the engine for settings the model gives none, for one driver or, with a None
// key, for all. An id already in EngineDefaults is not read again: by then the engine may hold a
// value the player chose, which must not turn into the default.
void FZQRuntime::ReadEngineValues(FName DriverKey)
{
	int32 Count = 0;
	for (const zq::Setting& Setting : GetModel().settings)
	{
		if (HoldsValue(Setting.defaultValue) || !IsValueSetting(Setting) || !IsBoundToDriver(Setting, DriverKey) || EngineDefaults.count(Setting.id) > 0)
		{
			continue;
		}
		FZQSettingDriver* Driver = FindDriver(Setting);
		if (!Driver)
		{
			continue;
		}
		ULocalPlayer* Player = nullptr;
		const bool bLocalPlayerReflect = IsLocalPlayerReflect(Setting);
		if (Driver->IsPerPlayer() || bLocalPlayerReflect)
		{
			// Per-player settings are read from the player who stands for the shared values, and
			// that reading becomes the default for all players.
			Player = FindSharedValuesPlayer();
			// A per-player driver can still answer for the engine as a whole; a player's object cannot.
			if (!Player && bLocalPlayerReflect)
			{
				continue;
			}
		}
		const FZQDriverContext Context{this, &Setting, Player};
		if (!Driver->IsAvailable(Context))
		{
			continue;
		}
		const zq::Value Read = Driver->Read(Context);
		if (!HoldsValue(Read))
		{
			continue;
		}
		const zq::Value Converted = zq::StoreOps::CoerceValue(*SharedValues.Store, Setting, Read);
		// If the value cannot be converted to the setting's form, the raw reading is used rather
		// than leaving the setting without a default.
		const zq::Value& Value = HoldsValue(Converted) ? Converted : Read;
		// The map is what stores made later are filled from; the shared store and the existing
		// player stores have to be told directly.
		EngineDefaults[Setting.id] = Value;
		SharedValues.Store->SetEngineDefault(Setting.id, Value);
		for (const TUniquePtr<FZQPlayerEntry>& Entry : Players)
		{
			if (Entry->Store)
			{
				Entry->Store->SetEngineDefault(Setting.id, Value);
			}
		}
		++Count;
	}
	if (Count > 0 && !Options.bCommandlet)
	{
		UE_LOG(LogTavroSettings, Log, TEXT("%d defaults read from the engine."), Count);
	}
}

// Pulls values the engine changed by itself into the shared store and returns the ids that
// differed. It notifies nobody: the caller passes the ids to AnnounceEngineValues. Nothing is read
// before the start or while a storage folder is in use.
std::vector<std::string> FZQRuntime::ReadBackEngineValues(bool bSave)
{
	std::vector<std::string> Changed;
	if (!bStarted || HasStorageFolder())
	{
		return Changed;
	}
	ULocalPlayer* SharedPlayer = FindSharedValuesPlayer();
	for (const zq::Setting& Setting : GetModel().settings)
	{
		// Asked again for each setting, so the pass stops as soon as the engine may no longer be
		// touched; ids changed up to then are still returned.
		if (!CanApplyEngineValues())
		{
			break;
		}
		// A restart setting is skipped because the running engine may still hold the value from
		// before the choice, and reading it back would undo that choice. Presets are skipped here
		// and handled through the snapshot when the changes are announced.
		if (!IsValueSetting(Setting) || Setting.applyMode == zq::ApplyMode::Restart || zq::IsPresetSetting(Setting))
		{
			continue;
		}
		FZQSettingDriver* Driver = FindDriver(Setting);
		const zq::StoreEntry* StoreEntry = SharedValues.Store->FindEntry(Setting.id);
		// Values the player is choosing or confirming, and forced ones, are the framework's, not the engine's.
		if (!Driver || !StoreEntry || HoldsValue(StoreEntry->Pending) || Confirmation.Contains(Setting.id) || (!Setting.forceRules.empty() && HoldsValue(SharedValues.Store->GetForcedValue(Setting.id))))
		{
			continue;
		}
		ULocalPlayer* Player = nullptr;
		if (Driver->IsPerPlayer() || IsLocalPlayerReflect(Setting))
		{
			Player = SharedPlayer;
			if (!Player)
			{
				continue;
			}
		}
		const FZQDriverContext Context{this, &Setting, Player};
		if (!Driver->IsAvailable(Context))
		{
			continue;
		}
		const zq::Value Read = zq::StoreOps::CoerceValue(*SharedValues.Store, Setting, Driver->Read(Context));
		// Compared after conversion, so a mere difference in form between the driver's value and
		// the stored one is less likely to count as a change.
		if (!HoldsValue(Read) || zq::Value::Equals(Read, StoreEntry->Current))
		{
			continue;
		}
		// Where the engine keeps the value in its own settings and the player had saved one here,
		// the saved copy follows, or the next start would bring the old value back. A value never
		// saved stays unsaved unless the caller asks.
		const bool bAlsoSaved = bSave || (Driver->IsEngineSaved() && HoldsValue(StoreEntry->Saved));
		SharedValues.Store->SetValue(Setting.id, Read, bAlsoSaved);
		Changed.push_back(Setting.id);
	}
	return Changed;
}

// The snapshot must come from before the values were changed, since presets are judged against it.
// Presets are notified first, then the single settings, then one save is scheduled and one
// broadcast sent for the whole batch.
void FZQRuntime::AnnounceEngineValues(const FZQPresetSnapshot& PresetSnapshot, const std::vector<std::string>& ChangedIds)
{
	NotifyPresetChanges(PresetSnapshot, ChangedIds);
	for (const std::string& Id : ChangedIds)
	{
		NotifySettingChanged(Id);
	}
	ScheduleSave(1.0f);
	OnValuesChanged().Broadcast();
}

void FZQRuntime::RefreshEngineValues()
{
	const FZQPresetSnapshot Snapshot = SnapshotPresetValues();
	const std::vector<std::string> Changed = ReadBackEngineValues(false);
	if (!Changed.empty())
	{
		AnnounceEngineValues(Snapshot, Changed);
	}
}

// False means the benchmark did not run. True means it ran, even if the detected levels equal the
// present ones and no value changed.
bool FZQRuntime::RunQualityBenchmark()
{
	if (Options.bCommandlet || HasStorageFolder() || !GEngine)
	{
		return false;
	}
	UGameUserSettings* GameUserSettings = GEngine->GetGameUserSettings();
	if (!GameUserSettings)
	{
		return false;
	}
	GameUserSettings->RunHardwareBenchmark(10, 1.0f, 1.0f);
	GameUserSettings->ApplyHardwareBenchmarkResults();
	// Running the benchmark changes the engine, not the shared store, so the snapshot is still in
	// time here; it has to precede ReadBackEngineValues.
	const FZQPresetSnapshot Snapshot = SnapshotPresetValues();
	// The detected levels become the player's saved choice.
	AnnounceEngineValues(Snapshot, ReadBackEngineValues(true));
	return true;
}

// Pushes the shared store's saved values into the engine. Settings with nothing saved are left as
// the engine has them. Drivers are committed once after both passes, so a driver with many
// settings does its final work after the last of them.
void FZQRuntime::ApplySavedValues(EZQChangeOrigin Origin)
{
	int32 Count = 0;
	ULocalPlayer* SharedPlayer = FindSharedValuesPlayer();
	// Presets first, so that the settings they set are applied after them.
	for (const bool bPresetPass : {true, false})
	{
		for (const zq::Setting& Setting : GetModel().settings)
		{
			if (zq::IsPresetSetting(Setting) != bPresetPass || !IsValueSetting(Setting))
			{
				continue;
			}
			const zq::StoreEntry* StoreEntry = SharedValues.Store->FindEntry(Setting.id);
			// Image technology settings wait while modules are still loading, as their drivers may
			// not be able to answer yet.
			if (!StoreEntry || !HoldsValue(StoreEntry->Saved) || (bAwaitingAllModules && ZQDrivers::IsImageTechnologySetting(Setting)))
			{
				continue;
			}
			FZQSettingDriver* Driver = FindDriver(Setting);
			if (!Driver)
			{
				continue;
			}
			const zq::Value Value = StoreEntry->Current;
			// A saved choice among the machine's own options (a resolution, a device) may name one this
			// machine lacks: it stays saved for a later start, and the engine's value is used now.
			if (Setting.kind == zq::SettingKind::Choice && !Setting.optionSource.empty() && !IsOptionAllowed(Setting, Value, *SharedValues.Store))
			{
				UE_LOG(LogTavroSettings, Warning, TEXT("%s: the saved value %s is not offered here; it is not applied."), *ZQText::ToFString(Setting.id), *ZQDrivers::ValueToString(Value));
				TakeEngineValue(SharedValues, Setting, EZQChangeOrigin::Startup);
				continue;
			}
			if (Driver->IsEngineSaved())
			{
				const FZQDriverContext Context{this, &Setting, Driver->IsPerPlayer() ? SharedPlayer : nullptr};
				// The engine has loaded such a value from its own settings already. If it matches
				// and the driver does not ask for another application, the work is skipped.
				if (Driver->IsAvailable(Context) && zq::Value::Equals(zq::StoreOps::CoerceValue(*SharedValues.Store, Setting, Driver->Read(Context)), Value) && !Driver->NeedsReapply(Context, Value))
				{
					continue;
				}
			}
			if (!ApplySetting(SharedValues, Setting, Value))
			{
				ReportEngineKept(SharedValues, Setting, Origin);
			}
			++Count;
		}
	}
	CommitTouchedDrivers();
	if (Count > 0)
	{
		UE_LOG(LogTavroSettings, Log, TEXT("%d saved settings applied."), Count);
	}
}

// Applies per-player settings to one player's engine objects, taking each value from the player's
// store if that holds it and from the shared store otherwise. The other settings act on the whole
// process and are skipped. Unlike ApplySavedValues, it also applies unsaved values that differ
// from the default.
void FZQRuntime::ApplyPlayerEngineValues(ULocalPlayer* Player)
{
	if (!bStarted || !Player || !CanApplyEngineValues())
	{
		return;
	}
	FZQPlayerEntry* Entry = FindPlayerEntry(Player);
	// Each driver finishes once, after every value of this player; the batch of TouchedDrivers is
	// not this one's.
	TArray<FZQSettingDriver*> Applied;
	for (const zq::Setting& Setting : GetModel().settings)
	{
		FZQSettingDriver* Driver = FindDriver(Setting);
		if (!Driver || !(Driver->IsPerPlayer() || IsLocalPlayerReflect(Setting)))
		{
			continue;
		}
		zq::Store* Store = Entry && Entry->Holds(Setting.id) ? Entry->Store.Get() : SharedValues.Store.Get();
		const zq::StoreEntry* StoreEntry = Store ? Store->FindEntry(Setting.id) : nullptr;
		if (!StoreEntry)
		{
			continue;
		}
		zq::Value Value = StoreEntry->Current;
		bool bForced = false;
		if (!Setting.forceRules.empty())
		{
			// A forced value replaces the current one for the engine only; the store entry is not
			// changed. With a current value of 80 and a forced 50, the driver receives 50 and 80
			// stays stored.
			zq::Value Forced = Store->GetForcedValue(Setting.id);
			if (HoldsValue(Forced))
			{
				Value = MoveTemp(Forced);
				bForced = true;
			}
		}
		// With nothing saved, nothing changed and nothing forced, the player's object keeps what
		// the engine gave it.
		if (!HoldsValue(StoreEntry->Saved) && !Store->DiffersFromDefault(Setting.id) && !bForced)
		{
			continue;
		}
		const FZQDriverContext Context{this, &Setting, Player};
		if (Driver->IsAvailable(Context))
		{
			Driver->Apply(Context, Value);
			Applied.AddUnique(Driver);
		}
	}
	// Three settings of one driver give three Apply calls above but one FinishApply here, because
	// AddUnique lists the driver once.
	for (FZQSettingDriver* Driver : Applied)
	{
		Driver->FinishApply(*this);
	}
}

// Recognises the quality preset by its effect, not its id: the first preset in model order with at
// least one option line that sets a scalability-bound setting. Null if there is none.
const zq::Setting* FZQRuntime::FindQualityPresetSetting() const
{
	const FName ScalabilityDriver(TEXT("render.scalability"));
	for (const zq::Setting& Setting : GetModel().settings)
	{
		if (!zq::IsPresetSetting(Setting))
		{
			continue;
		}
		for (const zq::Option& Option : Setting.options)
		{
			for (const zq::SetLine& Line : Option.sets)
			{
				const zq::Setting* Target = GetModel().FindSetting(Line.setting);
				if (Target && IsBoundToDriver(*Target, ScalabilityDriver))
				{
					return &Setting;
				}
			}
		}
	}
	return nullptr;
}

// Looks at the preset itself and at the targets of all its options, not just the chosen one, so a
// single quality level the player saved by hand is enough.
bool FZQRuntime::HasSavedPresetValues(const zq::Store& Store, const zq::Setting& Preset) const
{
	const auto IsSaved = [&Store](const std::string& Id) {
		const zq::StoreEntry* Entry = Store.FindEntry(Id);
		return Entry && HoldsValue(Entry->Saved);
	};
	if (IsSaved(Preset.id))
	{
		return true;
	}
	for (const zq::Option& Option : Preset.options)
	{
		for (const zq::SetLine& Line : Option.sets)
		{
			if (IsSaved(Line.setting))
			{
				return true;
			}
		}
	}
	return false;
}

// Chooses a quality level once, while no quality value is saved. A level without a word, a model
// without a quality preset or an existing saved value ends it with no change.
void FZQRuntime::ApplyFirstLaunchQuality()
{
	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	if (!SharedValues.Store || !ProjectSettings)
	{
		return;
	}
	const bool bHandheld = std::any_of(Facts.GetPlatformTags().begin(), Facts.GetPlatformTags().end(), [](const std::string& Tag) { return Tag == "handheld" || Tag == "steamdeck"; });
	const ETavroFirstLaunchQuality Level = bHandheld && ProjectSettings->bFirstLaunchQualityOnHandhelds ? ProjectSettings->FirstLaunchQualityOnHandhelds : ProjectSettings->FirstLaunchQuality;
	const size_t LevelIndex = static_cast<size_t>(Level);
	// The bounds check covers a stored enum value beyond the table, which then chooses nothing.
	const TCHAR* const Word = LevelIndex < UE_ARRAY_COUNT(FirstLaunchQualityWords) ? FirstLaunchQualityWords[LevelIndex] : nullptr;
	if (!Word)
	{
		return;
	}
	const zq::Setting* Preset = FindQualityPresetSetting();
	// Any saved quality value means the first launch is over.
	if (!Preset || HasSavedPresetValues(*SharedValues.Store, *Preset))
	{
		return;
	}
	const FString PresetId = ZQText::ToFString(Preset->id);
	if (FCString::Stricmp(Word, TEXT("auto")) == 0)
	{
		UE_LOG(LogTavroSettings, Log, TEXT("First launch: Auto-Detect quality."));
		// Without a benchmark nothing is chosen, so the next start tries again.
		if (!RunQualityBenchmark())
		{
			return;
		}
	}
	else
	{
		// The word must be an option id of the preset. A refusal returns before anything is marked
		// as saved, so the next start tries again.
		if (SetScopeValue(SharedValues, *Preset, zq::Value::FromString(ZQText::ToStdString(Word)), true) == zq::ChangeRefused)
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("First Launch Quality: %s has no level '%s'."), *PresetId, Word);
			return;
		}
		UE_LOG(LogTavroSettings, Log, TEXT("First launch: %s %s."), *PresetId, Word);
	}
	// The chosen level counts as saved, so the next start is no first launch.
	bool bKept = false;
	// A target whose current value already matched the chosen or detected level was not a change
	// and may have no saved value. Keeping it here fixes the whole set, and these are the same
	// lines HasSavedPresetValues looks at on the next start. Values saved already are not touched.
	for (const zq::Option& Option : Preset->options)
	{
		for (const zq::SetLine& Line : Option.sets)
		{
			const zq::StoreEntry* Entry = SharedValues.Store->FindEntry(Line.setting);
			if (Entry && !HoldsValue(Entry->Saved) && HoldsValue(Entry->Current))
			{
				SharedValues.Store->KeepCurrentValue(Line.setting);
				bKept = true;
			}
		}
	}
	if (bKept)
	{
		ScheduleSave(1.0f);
	}
}

// If several settings are bound to the driver, the first one decides. An unset result is replaced
// by a None value, whose text is passed on.
void FZQRuntime::UpdateLaunchPlan()
{
	const TArray<const zq::Setting*> Bound = FindSettingsBoundToDriver(FName(TEXT("render.frame_generation")));
	if (ImageQuality && Bound.Num() > 0)
	{
		ImageQuality->WriteLaunchPlanFor(ZQText::ToFString(GetSettingValue(Bound[0]->id).Get(zq::Value()).ToText()));
	}
}

// The reported size is not used: the re-read asks the drivers for the values instead.
void FZQRuntime::HandleSystemResolutionChanged(uint32, uint32)
{
	// Several changes within one frame give one re-read, on the next tick.
	RequestEngineValuesReread();
}
