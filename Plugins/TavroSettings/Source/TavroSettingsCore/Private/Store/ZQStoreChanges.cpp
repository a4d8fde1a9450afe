// Changing values by apply mode, pending values, loading saved values and resets.
#include "ZQStore.h"

#include "Store/ZQStoreInternal.h"

namespace zq
{

namespace
{

bool HasValue(const Value& value)
{
    return value.kind != ValueKind::None;
}

} // namespace

// Looks the setting up, coerces the value and hands it to ApplyValue at depth 0 with the setting's
// own apply mode. ChangeRefused means an unknown id, a setting without an entry, or a value that
// coerces to none. When `changed` is given, it gains the ids of every setting that moved,
// including preset targets and re-matched presets, without duplicates.
std::int32_t Store::ChangeValue(const std::string& id, const Value& value, std::vector<std::string>* changed)
{
    const Setting* setting = FindSetting(id);
    if (setting == nullptr || FindEntry(id) == nullptr)
    {
        return ChangeRefused;
    }
    const Value coerced = StoreOps::CoerceValue(*this, *setting, value);
    if (!HasValue(coerced))
    {
        return ChangeRefused;
    }
    std::vector<std::string> list;
    std::vector<std::string> excluded;
    const std::int32_t result = ApplyValue(*setting, coerced, setting->applyMode, list, excluded, 0);
    if (changed != nullptr)
    {
        store_detail::AppendUnique(*changed, list);
    }
    return result;
}

// Writes one value, then recurses into the targets of a chosen preset option and finally lets the
// presets above re-match. The value must already be coerced. `mode` is separate from the setting's
// own mode so that a waiting preset can make its targets wait. `excluded` holds the presets whose
// targets are being written right now.
std::int32_t Store::ApplyValue(const Setting& setting, const Value& value, ApplyMode mode,
                               std::vector<std::string>& changed, std::vector<std::string>& excluded,
                               int depth)
{
    StoreEntry* entry = OwnEntry(setting.id);
    if (entry == nullptr)
    {
        return ChangeRefused;
    }
    const bool waiting = store_detail::IsWaitingMode(mode);
    // Read before the first write, because the test further down compares it with the outcome to
    // decide whether this id is reported.
    const Value earlier = entry->PendingOrCurrent();
    std::int32_t result = ChangeUnchanged;
    if (!waiting)
    {
        // Dropping a pending value counts as a change even if Current already matches: with
        // Current 5 and Pending 8, setting 5 clears Pending and returns ChangeApplied.
        const bool droppedPending = HasValue(entry->Pending);
        entry->Pending = Value{};
        if (!Value::Equals(entry->Current, value) || droppedPending)
        {
            entry->Current = value;
            result = ChangeApplied;
        }
        // Saved is written even when Current did not move, so choosing the value already in use
        // still records it as saved.
        entry->Saved = value;
        if (mode == ApplyMode::Restart)
        {
            // Measured against the start value, not the previous one: starting at 1, a change to 2
            // raises the flag and a change back to 1 clears it.
            entry->bRestartRequired = !Value::Equals(value, GetStartValue(setting));
        }
    }
    else if (Value::Equals(entry->Current, value))
    {
        // Choosing the current value again withdraws a waiting one: with Current 5 and Pending 8,
        // setting 5 empties Pending and still reports ChangePending.
        if (HasValue(entry->Pending))
        {
            entry->Pending = Value{};
            result = ChangePending;
        }
    }
    else if (!Value::Equals(entry->Pending, value))
    {
        entry->Pending = value;
        result = ChangePending;
    }
    // The first test covers a case the comparison misses: with Current 5 and Pending 8, applying 8
    // directly moves Current although the effective value was 8 before and after.
    if (result == ChangeApplied || !Value::Equals(entry->PendingOrCurrent(), earlier))
    {
        PushUnique(changed, setting.id);
    }
    // Taken after this setting's own id went in, so any growth from here on comes from other
    // settings.
    const std::size_t changedBefore = changed.size();

    // A preset option writes its targets; a waiting preset makes every target wait too.
    if (depth < MaxPresetDepth && IsPresetSetting(setting) && !store_detail::Contains(excluded, setting.id))
    {
        const std::string chosen = value.ToText();
        const Option* option = nullptr;
        for (const Option& candidate : setting.options)
        {
            if (candidate.id == chosen)
            {
                option = &candidate;
            }
        }
        if (option != nullptr && !option->sets.empty())
        {
            // Each target written below propagates back to the presets that set it. Without this
            // entry, this preset would be re-matched while only some of its targets are written
            // and could jump to another option or its fallback.
            excluded.push_back(setting.id);
            for (const SetLine& line : option->sets)
            {
                const Setting* target = FindSetting(line.setting);
                if (target == nullptr || !store_detail::HasEntry(*target))
                {
                    continue;
                }
                const Value coerced = StoreOps::CoerceValue(*this, *target, line.value);
                if (!HasValue(coerced))
                {
                    continue;
                }
                // An immediate preset leaves each target its own mode, so a Confirm target still
                // waits. Under a waiting preset even a Restart target becomes pending.
                const ApplyMode targetMode = waiting ? ApplyMode::Pending : target->applyMode;
                ApplyValue(*target, coerced, targetMode, changed, excluded, depth + 1);
            }
            excluded.pop_back();
        }
    }
    PropagateChange(setting.id, changed, excluded, depth);
    // Choosing a preset's current option again can still write targets that have drifted from it.
    // The preset's own value is unchanged then, but the result must not say that nothing happened.
    if (result == ChangeUnchanged && changed.size() > changedBefore)
    {
        result = waiting ? ChangePending : ChangeApplied;
    }
    return result;
}

// Sets Current directly, without regard to waiting modes. A preset set this way does not write its
// targets; only the presets above this id are re-matched.
void Store::SetValue(const std::string& id, const Value& value, bool bAlsoSaved)
{
    const Setting* setting = FindSetting(id);
    StoreEntry* entry = OwnEntry(id);
    if (setting == nullptr || entry == nullptr)
    {
        return;
    }
    Value coerced = StoreOps::CoerceValue(*this, *setting, value);
    if (!HasValue(coerced))
    {
        return;
    }
    entry->Current = coerced;
    if (bAlsoSaved)
    {
        entry->Saved = coerced;
    }
    if (setting->applyMode == ApplyMode::Restart)
    {
        // The value set is what the program now runs with.
        StartValues[id] = std::move(coerced);
        entry->bRestartRequired = false;
    }
    // PropagateChange needs both lists, but the ids it gathers are not passed on to the caller.
    std::vector<std::string> changed;
    std::vector<std::string> excluded;
    PropagateChange(id, changed, excluded, 0);
}

// Records Current as saved, which is the step ApplyPending leaves out for Confirm settings. A
// setting that was never saved and sits at its default stays unsaved.
void Store::KeepCurrentValue(const std::string& id)
{
    StoreEntry* entry = OwnEntry(id);
    if (entry == nullptr || (!HasValue(entry->Saved) && Value::Equals(entry->Current, entry->Default)))
    {
        return;
    }
    entry->Saved = entry->Current;
}

// Moves waiting values into Current in model order and returns their ids. Presets need no
// re-matching here, because UpdatePresetValue keeps a preset's new selection pending while a
// target waits, so both move over in the same pass.
std::vector<std::string> Store::ApplyPending()
{
    std::vector<std::string> applied;
    for (const Setting& setting : Model.settings)
    {
        StoreEntry* entry = OwnEntry(setting.id);
        if (entry == nullptr || !HasValue(entry->Pending))
        {
            continue;
        }
        entry->Current = std::move(entry->Pending);
        // A move does not promise an empty source, and a kind left behind would make the entry
        // look as if it were still waiting.
        entry->Pending = Value{};
        // A confirmed value is saved only once the player keeps it.
        if (setting.applyMode != ApplyMode::Confirm)
        {
            entry->Saved = entry->Current;
        }
        // A Restart setting can get here after a waiting preset made it pending. ApplyValue left
        // the flag alone at that time, so it is brought up to date now.
        if (setting.applyMode == ApplyMode::Restart)
        {
            entry->bRestartRequired = !Value::Equals(entry->Current, GetStartValue(setting));
        }
        applied.push_back(setting.id);
    }
    return applied;
}

// Works on the entries in place, calling NextRevision once beforehand. Entries that Serves turns
// down keep their pending value.
void Store::DiscardAllPending()
{
    NextRevision();
    for (auto& [id, entry] : Entries)
    {
        if (Serves(id))
        {
            entry.Pending = Value{};
        }
    }
}

// Returns false when there is no entry to write or nothing was waiting; Current and Saved stay as
// they are.
bool Store::DiscardPending(const std::string& id)
{
    StoreEntry* entry = OwnEntry(id);
    if (entry == nullptr || !HasValue(entry->Pending))
    {
        return false;
    }
    entry->Pending = Value{};
    return true;
}

// Makes each loaded value the saved, current and start value at once, so no restart is due
// afterwards. Unknown ids and values that coerce to none are skipped, leaving those entries
// untouched.
void Store::LoadValues(const std::map<std::string, Value>& values)
{
    for (const auto& [id, value] : values)
    {
        const Setting* setting = FindSetting(id);
        StoreEntry* entry = OwnEntry(id);
        if (setting == nullptr || entry == nullptr)
        {
            continue;
        }
        Value coerced = StoreOps::CoerceValue(*this, *setting, value);
        if (!HasValue(coerced))
        {
            continue;
        }
        entry->Saved = coerced;
        entry->Current = coerced;
        entry->Pending = Value{};
        entry->bRestartRequired = false;
        StartValues[id] = std::move(coerced);
    }
    std::vector<std::string> changed;
    // Runs only once all values are in, since matching against a half-loaded set could select the
    // wrong option.
    UpdateAllPresets(changed);
}

// Replaces the baseline for restart checks without touching Current: with Current 2 and a restored
// start value of 1, a Restart setting is flagged. LoadValues writes start values too, so it would
// overwrite baselines restored before it.
void Store::RestoreStartValues(const std::map<std::string, Value>& values)
{
    for (const auto& [id, value] : values)
    {
        StoreEntry* entry = OwnEntry(id);
        // The setting is looked up only if there is an entry, so a coerced value that is not none
        // proves both pointers valid for the code below.
        const Setting* setting = entry != nullptr ? FindSetting(id) : nullptr;
        Value coerced = setting != nullptr ? StoreOps::CoerceValue(*this, *setting, value) : Value{};
        if (!HasValue(coerced))
        {
            continue;
        }
        if (setting->applyMode == ApplyMode::Restart)
        {
            entry->bRestartRequired = !Value::Equals(entry->Current, coerced);
        }
        StartValues[id] = std::move(coerced);
    }
}

// Returns one entry to its default without re-matching presets, which is left to the caller.
// Entries without a default are not touched. In a waiting mode the default itself has to wait, and
// Saved stays until it is applied.
void Store::ResetOne(const Setting& setting, std::vector<std::string>& changed)
{
    StoreEntry* entry = OwnEntry(setting.id);
    if (entry == nullptr || !HasValue(entry->Default))
    {
        return;
    }
    const Value earlier = entry->PendingOrCurrent();
    if (store_detail::IsWaitingMode(setting.applyMode))
    {
        // With Default 5, a Current of 3 makes 5 wait, while a Current of 5 only drops whatever
        // was waiting.
        entry->Pending = Value::Equals(entry->Current, entry->Default) ? Value{} : entry->Default;
    }
    else
    {
        const bool differed = !Value::Equals(entry->Current, entry->Default);
        entry->Current = entry->Default;
        entry->Pending = Value{};
        // Emptied instead of set to the default, so a reset setting counts as not saved.
        entry->Saved = Value{};
        if (setting.applyMode == ApplyMode::Restart)
        {
            entry->bRestartRequired = !Value::Equals(entry->Default, GetStartValue(setting));
        }
        // Reports a moved Current even if the effective value stayed the same, as with Current 3,
        // Pending 5 and Default 5.
        if (differed)
        {
            PushUnique(changed, setting.id);
            return;
        }
    }
    if (!Value::Equals(entry->PendingOrCurrent(), earlier))
    {
        PushUnique(changed, setting.id);
    }
}

void Store::ResetPresetTargets(const Setting& preset, std::vector<std::string>& changed, int depth)
{
    std::map<const Setting*, int> reached;
    ResetPresetTargets(preset, changed, depth, reached);
}

// Resets the targets of every option, not just the selected one. `reached` keeps the smallest
// depth at which each preset was walked, which also ends cycles.
void Store::ResetPresetTargets(const Setting& preset, std::vector<std::string>& changed, int depth,
                               std::map<const Setting*, int>& reached)
{
    if (depth > MaxPresetDepth)
    {
        return;
    }
    // Every option of a preset may set the same nested preset: walking it once per line would cost
    // the number of options to the power of the depth.
    if (const auto [slot, first] = reached.try_emplace(&preset, depth); !first)
    {
        // A preset first met at depth 3 and again at depth 1 is walked once more, because levels
        // cut off by MaxPresetDepth may now be within range.
        if (slot->second <= depth)
        {
            return;
        }
        slot->second = depth;
    }
    for (const Option& option : preset.options)
    {
        for (const SetLine& line : option.sets)
        {
            const Setting* target = FindSetting(line.setting);
            if (target == nullptr)
            {
                continue;
            }
            // A nested preset with a default of its own is reset by itself only; its targets are
            // not walked from here.
            if (IsImplicitPreset(*target))
            {
                ResetPresetTargets(*target, changed, depth + 1, reached);
            }
            ResetOne(*target, changed);
        }
    }
}

void Store::ResetSetting(const std::string& id, std::vector<std::string>* changed)
{
    const Setting* setting = FindSetting(id);
    StoreEntry* entry = OwnEntry(id);
    if (setting == nullptr || entry == nullptr || !HasValue(entry->Default))
    {
        return;
    }
    std::vector<std::string> list;
    if (IsImplicitPreset(*setting))
    {
        // The preset follows its reset targets to the option they now match.
        ResetPresetTargets(*setting, list, 0);
        // Cleared before the update, because UpdatePresetValue writes its new selection into Saved
        // whenever Saved holds something.
        entry->Saved = Value{};
        std::vector<std::string> excluded;
        UpdatePresetValue(*setting, list, excluded, 0);
        excluded.clear();
        PropagateChange(id, list, excluded, 0);
    }
    else
    {
        // A preset with a default of its own writes its default option into its targets.
        std::vector<std::string> excluded;
        const Value defaultValue = entry->Default;
        ApplyValue(*setting, defaultValue, setting->applyMode, list, excluded, 0);
        // ApplyValue has just saved the default, so it is cleared again to leave the setting
        // unsaved, as ResetOne does.
        if (!store_detail::IsWaitingMode(setting->applyMode))
        {
            entry->Saved = Value{};
        }
    }
    if (changed != nullptr)
    {
        store_detail::AppendUnique(*changed, list);
    }
}

// Resets every entry first and re-matches presets once at the end, so no preset is matched against
// a partly reset model.
void Store::ResetAll(std::vector<std::string>* changed)
{
    std::vector<std::string> list;
    for (const Setting& setting : Model.settings)
    {
        ResetOne(setting, list);
    }
    UpdateAllPresets(list);
    if (changed != nullptr)
    {
        store_detail::AppendUnique(*changed, list);
    }
}

// Only settings on this page are reset, but all presets are re-matched, so `changed` can name a
// preset from another page.
void Store::ResetPage(const Page& page, std::vector<std::string>* changed)
{
    std::vector<std::string> list;
    for (const Setting& setting : Model.settings)
    {
        if (setting.page == page.id)
        {
            ResetOne(setting, list);
        }
    }
    UpdateAllPresets(list);
    if (changed != nullptr)
    {
        store_detail::AppendUnique(*changed, list);
    }
}

} // namespace zq
