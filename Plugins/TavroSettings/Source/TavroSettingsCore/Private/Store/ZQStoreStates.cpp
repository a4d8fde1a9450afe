// States of settings, options, sections, pages, menu items and menu titles, and force rules.
#include "ZQStore.h"

#include "Store/ZQStoreInternal.h"

#include <utility>

namespace zq
{

namespace
{

// Evaluates every line (so each unresolved name is collected); true when all of them hold.
bool AllHold(Store& store, const std::vector<ConditionalText>& lines)
{
    bool holds = true;
    for (const ConditionalText& line : lines)
    {
        if (!StoreOps::EvalExpr(store, line.when))
        {
            holds = false;
        }
    }
    return holds;
}

// Stops at the first line that does not hold.
const ConditionalText* FirstFailing(Store& store, const std::vector<ConditionalText>& lines)
{
    for (const ConditionalText& line : lines)
    {
        if (!StoreOps::EvalExpr(store, line.when))
        {
            return &line;
        }
    }
    return nullptr;
}

// Sets the scope for the lifetime of the guard.
class ScopeGuard
{
public:
    // Takes the string by reference and swaps `next` in, keeping the old text in `Saved`. The
    // string must outlive the guard.
    ScopeGuard(std::string& scope, const std::string& next)
        : Slot(scope)
        , Saved(std::exchange(scope, next))
    {
    }
    // Restores on every way out of the block, including an early return or break.
    ~ScopeGuard() { Slot = std::move(Saved); }
    // A copy would write the saved scope back a second time, at the wrong moment.
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

private:
    std::string& Slot;
    std::string Saved;
};

} // namespace

// Keeps the order of the section's ids and drops ids that FindSetting does not resolve, so the
// result can be shorter than `section.settings`.
std::vector<const Setting*> Model::GetSectionSettings(const Section& section) const
{
    std::vector<const Setting*> settings;
    settings.reserve(section.settings.size());
    for (const std::string& id : section.settings)
    {
        if (const Setting* setting = FindSetting(id))
        {
            settings.push_back(setting);
        }
    }
    return settings;
}

// Settles visibility and enabling separately: a hidden setting still gets its enabled flag and
// reason. The first cause to disable it supplies the reason, in the order force rule, `enabled`
// line, provider. Leaves `store.Scope` on the setting's page.
SettingState StoreOps::GetSettingState(Store& store, const Setting& setting)
{
    SettingState state;
    store.Scope = setting.page;
    if (setting.hidden || (setting.optin && !setting.optinEnabled))
    {
        state.bVisible = false;
    }
    // Both lists are evaluated into locals before the test; calling AllHold inside the `||` would
    // skip `visible` whenever `available` fails.
    const bool available = AllHold(store, setting.available);
    const bool visible = AllHold(store, setting.visible);
    if (!available || !visible)
    {
        state.bVisible = false;
    }
    if (const ForceRule* rule = FirstForceRule(store, setting))
    {
        state.bEnabled = false;
        state.bForced = true;
        state.Reason = rule->reason;
    }
    for (const ConditionalText& line : setting.enabled)
    {
        // EvalExpr stands first in the `&&` so that it runs for each line, even after the setting
        // is disabled. The second test keeps an earlier reason, such as that of a force rule, from
        // being overwritten.
        if (!EvalExpr(store, line.when) && state.bEnabled)
        {
            state.bEnabled = false;
            state.Reason = line.text;
        }
    }
    if (!state.bEnabled)
    {
        return state;
    }
    // A provider greys out the settings it owns while it is the active technology.
    const auto owners = store.OwnersBySetting.find(setting.id);
    if (owners == store.OwnersBySetting.end())
    {
        return state;
    }
    // The first provider that some selector names ends the search, and its reason is the one
    // shown.
    for (const auto& [provider, owned] : owners->second)
    {
        for (const std::string& selector : store.ProviderSelectors)
        {
            const StoreEntry* entry = store.FindEntry(selector);
            if (entry != nullptr && store_detail::NamesProvider(entry->PendingOrCurrent().ToText(), provider->id))
            {
                state.bEnabled = false;
                state.Reason = owned->reason;
                return state;
            }
        }
    }
    return state;
}

ItemState StoreOps::GetItemState(Store& store, const MenuItem& item)
{
    ItemState state;
    // Menu conditions use full ids.
    store.Scope.clear();
    if (item.hidden)
    {
        state.bVisible = false;
    }
    if (!AllHold(store, item.visible))
    {
        state.bVisible = false;
    }
    // Unlike the `enabled` loop in GetSettingState, this stops at the first failing line, so later
    // lines are not evaluated.
    if (const ConditionalText* failing = FirstFailing(store, item.enabled))
    {
        state.bEnabled = false;
        state.Reason = failing->text;
    }
    return state;
}

// Returns the first rule in list order whose condition holds, or null. It can be re-entered while
// a condition is evaluated, because GetValue calls it for settings with force rules.
const ForceRule* StoreOps::FirstForceRule(Store& store, const Setting& setting)
{
    // At the depth limit the search answers "no rule", so GetValue falls back to the entry's own
    // value and a rule that reads its own setting comes to an end.
    if (setting.forceRules.empty() || store.ForceDepth >= MaxForceDepth)
    {
        return nullptr;
    }
    // Nothing changes the store while the outermost search runs, so a nested search of the same
    // setting at the same depth finds what it found before.
    const auto searchKey = std::make_pair(&setting, store.ForceDepth);
    // The depth is part of the key because a search that starts deeper has fewer levels left and
    // may answer differently.
    if (store.ForceDepth > 0)
    {
        if (const auto found = store.NestedForceSearches.find(searchKey); found != store.NestedForceSearches.end())
        {
            return found->second;
        }
    }
    // A force condition may read another forced setting, or its own: the depth ends such chains.
    ++store.ForceDepth;
    const ForceRule* applying = nullptr;
    {
        // A nested search switches the scope to its own setting's page; the guard gives the outer
        // condition its scope back before evaluation goes on.
        const ScopeGuard scope(store.Scope, setting.page);
        for (const ForceRule& rule : setting.forceRules)
        {
            if (EvalExpr(store, rule.when))
            {
                applying = &rule;
                break;
            }
        }
    }
    --store.ForceDepth;
    if (store.ForceDepth > 0)
    {
        // A null result is stored too, so a search that found no rule is not repeated either.
        store.NestedForceSearches.emplace(searchKey, applying);
    }
    else
    {
        // The outermost search is over and the store may change before the next one, so the
        // remembered answers must not outlive it.
        store.NestedForceSearches.clear();
    }
    return applying;
}

// The pointers lead into `setting.notes` and hold only while that list is unchanged. The caller's
// scope is restored on return.
std::vector<const TitleLine*> StoreOps::ActiveNotes(Store& store, const Setting& setting)
{
    std::vector<const TitleLine*> notes;
    const ScopeGuard scope(store.Scope, setting.page);
    for (const TitleLine& note : setting.notes)
    {
        if (EvalExpr(store, note.when))
        {
            notes.push_back(&note);
        }
    }
    return notes;
}

// Gives a None value when the id has no setting or entry, when no rule applies, or when the rule's
// value does not fit the setting's kind.
Value Store::GetForcedValue(const std::string& id)
{
    const Setting* setting = FindSetting(id);
    if (setting == nullptr || setting->forceRules.empty() || FindEntry(id) == nullptr)
    {
        return {};
    }
    const ForceRule* rule = StoreOps::FirstForceRule(*this, *setting);
    return rule != nullptr ? StoreOps::CoerceValue(*this, *setting, rule->value) : Value{};
}

Value Store::GetValue(const std::string& id)
{
    const StoreEntry* entry = FindEntry(id);
    if (entry == nullptr)
    {
        return {};
    }
    // GetForcedValue's answer, without finding the entry a second time.
    const Setting* setting = FindSetting(id);
    if (setting != nullptr && !setting->forceRules.empty())
    {
        if (const ForceRule* rule = StoreOps::FirstForceRule(*this, *setting))
        {
            Value forced = StoreOps::CoerceValue(*this, *setting, rule->value);
            // A rule value that cannot be coerced is passed over: a toggle forced to the text
            // "maybe" coerces to None, so the entry's own value is returned below.
            if (forced.kind != ValueKind::None)
            {
                return forced;
            }
        }
    }
    return entry->PendingOrCurrent();
}

// `available` decides whether an option is listed, `enabled` whether it can be picked; this looks
// only at the first.
bool Store::IsOptionShown(const Setting& setting, const Option& option)
{
    Scope = setting.page;
    return FirstFailing(*this, option.available) == nullptr;
}

// `reason` may be null and is written only when the answer is false.
bool Store::IsOptionAvailable(const Setting& setting, const Option& option, Text* reason)
{
    Scope = setting.page;
    const ConditionalText* failing = FirstFailing(*this, option.enabled);
    if (failing == nullptr)
    {
        return true;
    }
    if (reason != nullptr)
    {
        *reason = failing->text;
    }
    return false;
}

// A hidden page answers before any condition runs and leaves the scope as it was.
bool Store::IsPageShown(const Page& page)
{
    if (page.hidden)
    {
        return false;
    }
    Scope = page.id;
    return FirstFailing(*this, page.visible) == nullptr;
}

// Conditions resolve against the section's page. Whether that page is itself shown is not checked
// here.
bool Store::IsSectionShown(const Section& section)
{
    if (section.hidden)
    {
        return false;
    }
    Scope = section.page;
    return FirstFailing(*this, section.visible) == nullptr;
}

// List order decides: a title whose condition holds hides the ones after it. Null when none holds.
const TitleLine* Store::PickFirstMatching(const Menu& menu)
{
    Scope.clear();
    for (const TitleLine& title : menu.titles)
    {
        if (StoreOps::EvalExpr(*this, title.when))
        {
            return &title;
        }
    }
    return nullptr;
}

} // namespace zq
