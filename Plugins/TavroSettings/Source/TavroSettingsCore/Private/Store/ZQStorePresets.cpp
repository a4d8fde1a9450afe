// Presets: option matching, re-selection after their targets change, and settling the defaults of
// implicit presets.
#include "ZQStore.h"

#include "Store/ZQStoreInternal.h"

#include <algorithm>

namespace zq
{

bool IsPresetSetting(const Setting& setting)
{
    return setting.kind == SettingKind::Choice &&
           std::any_of(setting.options.begin(), setting.options.end(),
                       [](const Option& option) { return !option.sets.empty(); });
}

// Having no default of its own, such a preset gets one settled from its targets' defaults, and
// ResetSetting resets its targets instead of writing an option into them.
bool IsImplicitPreset(const Setting& setting)
{
    return IsPresetSetting(setting) && setting.defaultValue.kind == ValueKind::None &&
           setting.platformDefaults.empty();
}

// The first option in list order whose lines all match wins, so the order matters when two options
// fit. Options that set nothing are passed over. Without a match the result is the fallback, which
// may be empty.
std::string Store::FirstMatchingOption(const Setting& setting, bool againstDefaults) const
{
    for (const Option& option : setting.options)
    {
        if (option.sets.empty())
        {
            continue;
        }
        const bool matches = std::all_of(option.sets.begin(), option.sets.end(), [&](const SetLine& line) {
            const Setting* target = FindSetting(line.setting);
            const StoreEntry* entry = target != nullptr ? FindEntry(line.setting) : nullptr;
            // A line whose target is unknown or has no entry rules the whole option out, although
            // ApplyValue merely skips such a line when writing.
            if (entry == nullptr)
            {
                return false;
            }
            // Coerced as ApplyValue does when writing, so a value adjusted on its way in still
            // matches its line.
            const Value wanted = StoreOps::CoerceValue(*this, *target, line.value);
            return wanted.kind != ValueKind::None &&
                   Value::Equals(wanted, againstDefaults ? entry->Default : entry->PendingOrCurrent());
        });
        if (matches)
        {
            return option.id;
        }
    }
    return setting.fallback;
}

std::string Store::DefaultPresetOption(const Setting& setting) const
{
    return FirstMatchingOption(setting, true);
}

std::string Store::MatchingPresetOption(const Setting& setting) const
{
    return FirstMatchingOption(setting, false);
}

// The shared empty list lets the function return a reference for ids that no preset sets.
const std::vector<std::string>& Store::GetPresetsSetting(const std::string& id) const
{
    static const std::vector<std::string> none;
    const auto found = PresetsByTarget.find(id);
    return found != PresetsByTarget.end() ? found->second : none;
}

// Selects the option that fits the targets now, without writing any target. Presets in `excluded`
// are skipped because their targets are still being written.
void Store::UpdatePresetValue(const Setting& preset, std::vector<std::string>& changed,
                              std::vector<std::string>& excluded, int depth)
{
    if (depth > MaxPresetDepth || store_detail::Contains(excluded, preset.id))
    {
        return;
    }
    StoreEntry* entry = OwnEntry(preset.id);
    if (entry == nullptr)
    {
        return;
    }
    std::string chosen = MatchingPresetOption(preset);
    // With no match and no fallback, the preset keeps its last selection.
    if (chosen.empty())
    {
        return;
    }
    const Value value = Value::FromString(std::move(chosen));
    // While a target waits, so does the preset's new selection.
    bool pending = false;
    for (const Option& option : preset.options)
    {
        for (const SetLine& line : option.sets)
        {
            // Targets of all options are checked, not only those of the option just matched.
            const StoreEntry* target = FindEntry(line.setting);
            if (target != nullptr && target->Pending.kind != ValueKind::None)
            {
                pending = true;
                break;
            }
        }
        if (pending)
        {
            break;
        }
    }
    if (pending)
    {
        // The targets fit the current option again: with Current "low" and Pending "high", a match
        // on "low" just withdraws "high".
        if (Value::Equals(entry->Current, value))
        {
            if (entry->Pending.kind == ValueKind::None)
            {
                return;
            }
            entry->Pending = Value{};
        }
        else if (Value::Equals(entry->Pending, value))
        {
            return;
        }
        else
        {
            entry->Pending = value;
        }
    }
    else
    {
        if (Value::Equals(entry->Current, value) && entry->Pending.kind == ValueKind::None)
        {
            return;
        }
        entry->Current = value;
        entry->Pending = Value{};
        // Saved follows only if it already held something, so a selection made by matching alone
        // does not become a saved choice.
        if (entry->Saved.kind != ValueKind::None)
        {
            entry->Saved = value;
        }
    }
    PushUnique(changed, preset.id);
    // Reached only when the selection really moved; the early returns above stop the chain as soon
    // as a preset stays the same.
    PropagateChange(preset.id, changed, excluded, depth + 1);
}

// Re-matches every preset that sets this id. Together with UpdatePresetValue it climbs through
// nested presets, and the depth limit ends the climb if presets set each other.
void Store::PropagateChange(const std::string& id, std::vector<std::string>& changed,
                            std::vector<std::string>& excluded, int depth)
{
    if (depth > MaxPresetDepth)
    {
        return;
    }
    for (const std::string& presetId : GetPresetsSetting(id))
    {
        if (const Setting* preset = FindSetting(presetId))
        {
            UpdatePresetValue(*preset, changed, excluded, depth);
        }
    }
}

// One pass is enough for nesting: if an inner preset moves after its outer one was handled,
// PropagateChange re-matches the outer one.
void Store::UpdateAllPresets(std::vector<std::string>& changed)
{
    std::vector<std::string> excluded;
    for (const Setting* preset : Presets)
    {
        UpdatePresetValue(*preset, changed, excluded, 0);
    }
}

void StoreOps::SettlePresets(Store& store)
{
    // Each pass can settle one more level of presets whose targets are presets themselves.
    bool moved = true;
    // If A sets B and A is listed first, one pass settles B, the next settles A, and a third finds
    // nothing moved and ends the loop. MaxSettlePasses bounds presets that keep moving each other.
    for (int pass = 0; pass < MaxSettlePasses && moved; ++pass)
    {
        moved = false;
        for (const Setting* preset : store.Presets)
        {
            if (!IsImplicitPreset(*preset))
            {
                continue;
            }
            const StoreEntry* found = store.FindEntry(preset->id);
            if (found == nullptr)
            {
                continue;
            }
            // Has to be a copy, because RefreshDefault can change the default that `found` points
            // to.
            const Value before = found->Default;
            store.RefreshDefault(*preset);
            if (!Value::Equals(found->Default, before))
            {
                moved = true;
            }
        }
    }
}

} // namespace zq
