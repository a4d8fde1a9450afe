// The forced-value follow-up: after every change, the settings whose force rules started or stopped
// holding, or whose forced value changed, are applied again, the shared values and each player's.
#include "Runtime/ZQRuntime.h"

#include "Drivers/ZQDriverValues.h"
#include "TavroSettingsLog.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <set>
#include <string>

namespace
{
	// The value the store puts in force: forced when a rule holds, else current.
	zq::Value ValueInForce(zq::Store& Store, const zq::Setting& Setting)
	{
		zq::Value Forced = Setting.forceRules.empty() ? zq::Value() : Store.GetForcedValue(Setting.id);
		return Forced.kind != zq::ValueKind::None ? Forced : Store.GetCurrentValue(Setting.id);
	}
}

// Compares what each force-ruled setting should have in force with the records in ForcedValues,
// applies the differences, drops stale records and announces last. ApplySetting writes the same
// records, so a value it has just applied is not sent again.
void FZQRuntime::ReapplyForcedValues()
{
	if (bApplyingForcedValues || !bStarted || !SharedValues.Store)
	{
		return;
	}
	// Records alone are reason enough to go on: a setting whose rules are gone from the model may
	// still have its forced value in the engine.
	if (ForcedValues.empty() && GetModelIndex().Forced.Num() == 0)
	{
		return;
	}
	// Stays set until the method returns, so the announcements at its end cannot start another
	// pass.
	TGuardValue<bool> Busy(bApplyingForcedValues, true);

	std::set<std::string> RecordedIds;
	for (const auto& [Key, Value] : ForcedValues)
	{
		// Turns "shadows|57" into "shadows". A shared key has no '|'; find then returns npos and
		// substr takes the whole key.
		RecordedIds.insert(Key.substr(0, Key.find('|')));
	}
	std::set<std::string> SeenKeys;
	std::vector<std::string> Reapplied;
	TArray<TPair<FString, ULocalPlayer*>> ReappliedForPlayers;
	for (const zq::Setting* Setting : FindForcedSettings(RecordedIds))
	{
		if (ReapplyScopeForcedValue(SharedValues, *Setting, SeenKeys))
		{
			Reapplied.push_back(Setting->id);
		}
		for (const TUniquePtr<FZQPlayerEntry>& Entry : Players)
		{
			ULocalPlayer* Player = Entry->GetPlayer();
			// A player that is gone, or no longer holds the id, is passed over. Its key stays out
			// of SeenKeys, and the sweep below removes its record.
			if (Player && Entry->Holds(Setting->id) && ReapplyScopeForcedValue(*Entry, *Setting, SeenKeys))
			{
				ReappliedForPlayers.Emplace(MakeEngineId(*Setting), Player);
			}
		}
	}
	for (auto It = ForcedValues.begin(); It != ForcedValues.end();)
	{
		// Erasing moves on through the iterator erase returns; calling std::next on an erased
		// element would be invalid.
		It = SeenKeys.count(It->first) ? std::next(It) : ForcedValues.erase(It);
	}
	if (Reapplied.empty() && ReappliedForPlayers.Num() == 0)
	{
		return;
	}
	CommitTouchedDrivers();
	for (const std::string& Id : Reapplied)
	{
		UE_LOG(LogTavroSettings, Log, TEXT("%s: %s in force."), *ZQText::ToFString(Id), *ZQDrivers::ValueToString(SharedValues.Store->GetValue(Id)));
		NotifySettingChanged(Id);
	}
	for (const TPair<FString, ULocalPlayer*>& Pair : ReappliedForPlayers)
	{
		OnSettingChanged().Broadcast(Pair.Key, Pair.Value);
	}
	OnValuesChanged().Broadcast();
}

// Brings one setting of one scope in line with its rules and returns whether it had to be applied.
// Scope.Store must be set.
bool FZQRuntime::ReapplyScopeForcedValue(FZQValueScope& Scope, const zq::Setting& Setting, std::set<std::string>& SeenKeys)
{
	zq::Store& Store = *Scope.Store;
	const std::string Key = MakeForcedValueKey(Scope, Setting);
	const zq::Value InForce = ValueInForce(Store, Setting);
	// Applied again when the record differs, or when there is none and the value is forced.
	const auto Recorded = ForcedValues.find(Key);
	// With 3 recorded and a rule now forcing 0, the two differ and 0 is applied; when the rule
	// stops, 3 differs from the recorded 0 and is applied again. With no record and no rule
	// holding, the value is only recorded.
	const bool bReapply = Recorded != ForcedValues.end() ? !zq::Value::Equals(Recorded->second, InForce)
														  : !Setting.forceRules.empty() && Store.GetForcedValue(Setting.id).kind != zq::ValueKind::None;
	// A shared value the engine refused is read back; a player's stays as the player chose it.
	if (bReapply && !ApplySetting(Scope, Setting, Store.GetCurrentValue(Setting.id)) && Scope.IsShared())
	{
		ReportEngineKept(Scope, Setting, EZQChangeOrigin::Startup);
	}
	if (!Setting.forceRules.empty())
	{
		// A setting that has lost its rules is neither recorded nor marked as seen, so its old
		// record is swept after this last apply.
		ForcedValues[Key] = InForce;
		SeenKeys.insert(Key);
	}
	return bReapply;
}

// Caches per-setting lookups so that ids and names are not converted on each use. It is rebuilt
// when the recipe revision, the settings array or its size changes; the returned reference shows
// the new contents after a rebuild.
const FZQRuntime::FZQModelIndex& FZQRuntime::GetModelIndex() const
{
	const std::vector<zq::Setting>& Settings = GetModel().settings;
	if (ModelIndex.Revision == Recipes.GetRevision() && ModelIndex.Settings == Settings.data() && ModelIndex.Count == Settings.size())
	{
		// When just the set of per-player ids changed, only these flags are refreshed and the
		// converted names stay.
		if (ModelIndex.PerPlayerIdsRevision != PerPlayerIdsRevision)
		{
			ModelIndex.PerPlayerIdsRevision = PerPlayerIdsRevision;
			for (size_t Index = 0; Index < Settings.size(); ++Index)
			{
				ModelIndex.PerPlayer[int32(Index)] = PerPlayerIds.count(Settings[Index].id) > 0;
			}
		}
		return ModelIndex;
	}
	ModelIndex = FZQModelIndex();
	ModelIndex.PerPlayerIdsRevision = PerPlayerIdsRevision;
	ModelIndex.Revision = Recipes.GetRevision();
	ModelIndex.Settings = Settings.data();
	ModelIndex.Count = Settings.size();
	for (size_t Index = 0; Index < Settings.size(); ++Index)
	{
		const zq::Setting& Setting = Settings[Index];
		if (!Setting.forceRules.empty())
		{
			ModelIndex.Forced.Add(Index);
		}
		// Settings without a driver add an empty name, which keeps this list in step with the
		// model's positions.
		ModelIndex.DriverNames.Add(Setting.bind.kind == 1 && !Setting.bind.name.empty() ? ZQText::ToName(ZQText::ToFString(Setting.bind.name)) : FName());
		ModelIndex.EngineIds.Add(ZQText::ToFString(Setting.id));
		ModelIndex.PerPlayer.Add(PerPlayerIds.count(Setting.id) > 0);
	}
	return ModelIndex;
}

int32 FZQRuntime::FindModelPosition(const FZQModelIndex& Index, const zq::Setting& Setting) const
{
	// Finds the position by address, not by id. A copy of a setting lies outside the model's array
	// and gives INDEX_NONE, and MakeEngineId and IsPerPlayerSetting then work from its id.
	const size_t Position = size_t(&Setting - Index.Settings);
	return &Setting >= Index.Settings && Position < Index.Count ? int32(Position) : INDEX_NONE;
}

FString FZQRuntime::MakeEngineId(const zq::Setting& Setting) const
{
	const FZQModelIndex& Index = GetModelIndex();
	const int32 Position = FindModelPosition(Index, Setting);
	return Position != INDEX_NONE ? Index.EngineIds[Position] : ZQText::ToFString(Setting.id);
}

bool FZQRuntime::IsPerPlayerSetting(const zq::Setting& Setting) const
{
	const FZQModelIndex& Index = GetModelIndex();
	const int32 Position = FindModelPosition(Index, Setting);
	return Position != INDEX_NONE ? Index.PerPlayer[Position] : PerPlayerIds.count(Setting.id) > 0;
}

// Collects the settings that have force rules now plus those with a record from before, each once.
// Recorded ids the model no longer knows are left out.
TArray<const zq::Setting*> FZQRuntime::FindForcedSettings(const std::set<std::string>& RecordedIds) const
{
	const std::vector<zq::Setting>& Settings = GetModel().settings;
	const TArray<size_t>& Forced = GetModelIndex().Forced;
	TArray<const zq::Setting*> Found;
	if (Forced.Num() == 0 && RecordedIds.empty())
	{
		return Found;
	}
	TArray<size_t> Indices = Forced;
	for (const std::string& Id : RecordedIds)
	{
		if (const zq::Setting* Setting = GetModel().FindSetting(Id))
		{
			Indices.AddUnique(size_t(Setting - Settings.data()));
		}
	}
	// Recorded ids were appended at the end; sorting puts the settings back in model order, the
	// order in which they are applied again.
	Indices.Sort();
	for (const size_t Index : Indices)
	{
		Found.Add(&Settings[Index]);
	}
	return Found;
}
