// Store layers, entries, facts and lifecycle: construction, parents and filters, platforms, facts,
// engine defaults, the read accessors and the dependency index.
#include "ZQStore.h"

#include "Store/ZQStoreInternal.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace zq
{

// Holds the values of a model's settings in layers and answers reads from the layer that serves an
// id, passing ids a filter refuses on to the parent. Each entry keeps a default, a current, a
// saved and a pending value; a pending one, when present, is read before the current one. Changes
// take a new number from a process-wide count, so readers can notice them by comparing revisions.
// Construction order matters: the setting index and preset lists come first, then the entries,
// then owners and dependents, and only then are presets settled and updated.
const Value& StoreEntry::PendingOrCurrent() const
{
    return Pending.kind != ValueKind::None ? Pending : Current;
}

// The constructor collects the settings this accepts as ProviderSelectors, and BuildDependents
// then ties settings owned by providers to them. A name missing here would leave those settings
// without that dependency.
bool IsProviderSelectorBinding(const BindSpec& bind)
{
    return bind.kind == 1 &&
           (bind.name == "render.upscaler" || bind.name == "render.frame_generation" ||
            bind.name == "render.latency");
}

namespace
{

// The revisions of every store of the process come from one count.
std::atomic<std::uint64_t> LastStoreRevision{0};

// A line that takes an id somewhere else: lines to nothing or to the same id are skipped.
bool MovesId(const NamePair& rename)
{
    return !rename.second.empty() && rename.second != rename.first;
}

} // namespace

// The RenameResolver, with its map, is built only when some line moves this id. For many ids it is
// cheaper to build one resolver and ask it repeatedly.
std::string Model::ResolveRename(const Model& model, const std::string& id)
{
    // Most ids are not renamed: one pass over the lines, without placing them.
    const bool renamed = std::any_of(model.renames.begin(), model.renames.end(),
                                     [&](const NamePair& rename) { return rename.first == id && MovesId(rename); });
    return renamed ? RenameResolver(model).Resolve(id) : id;
}

// The map keeps pointers into model.renames, so the model must outlive the resolver and its rename
// list must not change meanwhile. emplace keeps the first line for an id: with a to b and later a
// to c, a goes to b.
RenameResolver::RenameResolver(const Model& model)
    : steps(model.renames.size())
{
    firstLines.reserve(model.renames.size());
    for (const NamePair& rename : model.renames)
    {
        if (MovesId(rename))
        {
            firstLines.emplace(rename.first, &rename.second);
        }
    }
}

// Follows chains: with a to b and b to c, a resolves to c. A cycle of a to b and b to a allows two
// steps and so ends at a again. An id without a line comes back unchanged.
std::string RenameResolver::Resolve(const std::string& id) const
{
    const std::string* current = &id;
    // One step per rename line at most, so a cycle of renames ends.
    for (std::size_t step = 0; step < steps; ++step)
    {
        const auto next = firstLines.find(*current);
        if (next == firstLines.end())
        {
            break;
        }
        current = next->second;
    }
    return *current;
}

Store::Store(const zq::Model& model)
    : Model(model)
{
    // Taken from the shared count at once, so a new store does not carry the revision of an older
    // one.
    NextRevision();
    SettingIndex.reserve(Model.settings.size());
    for (const Setting& setting : Model.settings)
    {
        // emplace keeps the first setting of a repeated id. The index points into Model.settings,
        // so that list must not grow or be reordered while the store lives.
        SettingIndex.emplace(setting.id, &setting);
    }
    for (const Setting& setting : Model.settings)
    {
        if (IsProviderSelectorBinding(setting.bind))
        {
            ProviderSelectors.push_back(setting.id);
        }
        if (IsPresetSetting(setting))
        {
            Presets.push_back(&setting);
            for (const Option& option : setting.options)
            {
                for (const SetLine& line : option.sets)
                {
                    // The reverse lookup, from a setting to the presets that write it. PushUnique
                    // lists a preset once even when several of its options set the same target.
                    PushUnique(PresetsByTarget[line.setting], setting.id);
                }
            }
        }
    }
    EntryIndex.reserve(Model.settings.size());
    for (const Setting& setting : Model.settings)
    {
        // Settings without an entry stay in SettingIndex, so FindSetting can find an id for which
        // FindEntry returns null.
        if (!store_detail::HasEntry(setting))
        {
            continue;
        }
        // Indexed at once: an implicit preset's default reads the entries of the settings before it.
        Value value = StoreOps::PlatformDefault(*this, setting);
        StoreEntry entry;
        entry.Default = value;
        entry.Current = value;
        // The first record of an id wins, as in the model's index.
        if (const auto [slot, inserted] = Entries.try_emplace(setting.id, std::move(entry)); inserted)
        {
            // Points at the element inside Entries, which therefore has to be a container that
            // keeps its elements in place as it grows.
            EntryIndex.emplace(setting.id, &slot->second);
            // Moved only here, after the default and the current value have taken their copies.
            StartValues.emplace(setting.id, std::move(value));
        }
    }
    for (const Provider& provider : Model.providers)
    {
        // A provider without an id owns nothing.
        if (provider.id.empty())
        {
            continue;
        }
        for (const OwnedSetting& owned : provider.owns)
        {
            // Lets a setting be traced back to each provider that owns it. These too are pointers
            // into the model.
            OwnersBySetting[owned.setting].emplace_back(&provider, &owned);
        }
    }
    // Needs SettingIndex to resolve the names and ProviderSelectors to be complete, so it cannot
    // run earlier.
    BuildDependents();
    StoreOps::SettlePresets(*this);
    // Needed by the call, then dropped: the constructor passes no list of changes on.
    std::vector<std::string> changed;
    UpdateAllPresets(changed);
}

void SetParentLayer(Store& store, Store* parent, std::function<bool(const std::string&)> filter)
{
    // Walks up from the proposed parent. If B is already the parent of A, giving B the parent A
    // meets B on the way and is refused, since GetHost, FindEntry and GetRevision follow Parent
    // and might otherwise never end.
    bool loop = false;
    for (const Store* layer = parent; layer != nullptr; layer = layer->Parent)
    {
        if (layer == &store)
        {
            loop = true;
            break;
        }
    }
    // A refused parent leaves the store with none; the former parent is not kept.
    store.Parent = loop ? nullptr : parent;
    // Kept even without a parent, where Serves and FindEntry ignore it.
    store.Filter = std::move(filter);
    store.NextRevision();
    // The new parent or filter can change which layer answers for an id, so the presets are worked
    // out again.
    StoreOps::SettlePresets(store);
    std::vector<std::string> changed;
    store.UpdateAllPresets(changed);
}

void Store::SetPlatforms(std::vector<std::string> platforms)
{
    // Must be in place before the loop, which refreshes the defaults against the new list.
    Platforms = std::move(platforms);
    NextRevision();
    for (const Setting& setting : Model.settings)
    {
        RefreshDefault(setting);
    }
    StoreOps::SettlePresets(*this);
    std::vector<std::string> changed;
    UpdateAllPresets(changed);
}

void Store::SetFact(const std::string& name, const Value& value)
{
    // A value of kind None removes the fact. The revision moves only if there was one to remove.
    if (value.kind == ValueKind::None)
    {
        if (Facts.erase(name) > 0)
        {
            NextRevision();
        }
        return;
    }
    if (name.empty())
    {
        return;
    }
    // Facts are set again each frame with the same value: only a change moves the revision.
    Value& fact = Facts[name];
    // The kind is compared as well, so a change of kind counts even where Equals would see no
    // difference.
    if (fact.kind != value.kind || !Value::Equals(fact, value))
    {
        fact = value;
        NextRevision();
    }
}

void Store::SetEngineDefault(const std::string& id, const Value& value)
{
    const Setting* setting = FindSetting(id);
    // Ignored for an unknown setting, for one without an entry, and for an id this layer's filter
    // hands to its parent. In the last case the call has to be made on the layer that serves the
    // id.
    if (setting == nullptr || !Serves(id) || FindEntry(id) == nullptr)
    {
        return;
    }
    Value coerced = StoreOps::CoerceValue(*this, *setting, value);
    // A value that cannot be coerced to the setting is dropped, and an engine default set earlier
    // stays in force.
    if (coerced.kind == ValueKind::None)
    {
        return;
    }
    // Stored before RefreshDefault so that the refresh can take it into account. The mere presence
    // of the id here also affects GetSavedValues.
    EngineDefaults[id] = std::move(coerced);
    NextRevision();
    RefreshDefault(*setting);
    if (!GetPresetsSetting(id).empty())
    {
        StoreOps::SettlePresets(*this);
    }
    std::vector<std::string> changed;
    std::vector<std::string> excluded;
    PropagateChange(id, changed, excluded, 0);
}

// The nearest layer with a host wins, so a child without its own uses the one of its parent.
StoreHost* Store::GetHost() const
{
    for (const Store* layer = this; layer != nullptr; layer = layer->Parent)
    {
        if (layer->Host != nullptr)
        {
            return layer->Host;
        }
    }
    return nullptr;
}

// Without a parent there is nobody to pass an id to, so the store serves everything whatever its
// filter says. A missing filter also lets everything through.
bool Store::Serves(const std::string& id) const
{
    return Parent == nullptr || !Filter || Filter(id);
}

// Climbs while a layer has a parent and its filter refuses the id. The first layer that accepts,
// or the root, gives the final answer: if it has no entry the result is null, and layers above it
// are not tried.
const StoreEntry* Store::FindEntry(const std::string& id) const
{
    const Store* layer = this;
    while (layer->Parent != nullptr && layer->Filter && !layer->Filter(id))
    {
        layer = layer->Parent;
    }
    const auto found = layer->EntryIndex.find(id);
    return found == layer->EntryIndex.end() ? nullptr : found->second;
}

// Unlike FindEntry this does not climb: an id served by a parent gives null, which keeps writes
// and saves to the layer's own values.
const StoreEntry* Store::FindOwnEntry(const std::string& id) const
{
    if (!Serves(id))
    {
        return nullptr;
    }
    const auto found = EntryIndex.find(id);
    return found == EntryIndex.end() ? nullptr : found->second;
}

const Setting* Store::FindSetting(const std::string& id) const
{
    const auto found = SettingIndex.find(id);
    return found == SettingIndex.end() ? nullptr : found->second;
}

StoreEntry* Store::OwnEntry(const std::string& id)
{
    // The caller gets a pointer it may write through, so the revision moves beforehand. It moves
    // even when no entry is found.
    NextRevision();
    // Only takes off the const that the const lookup added; this method itself is not const.
    return const_cast<StoreEntry*>(FindOwnEntry(id));
}

void Store::NextRevision()
{
    // One atomic increment gives each call its own number, across all stores.
    Revision = ++LastStoreRevision;
}

// With 7 in the child and 9 in the parent the answer is 9; a change in the child then takes a
// larger number, say 10, and the answer becomes 10. SetParentLayer takes a new number as well, so
// dropping a parent cannot bring an older answer back.
std::uint64_t Store::GetRevision() const
{
    // A layer changed later than every layer under it holds the largest number of the chain.
    std::uint64_t latest = 0;
    for (const Store* layer = this; layer != nullptr; layer = layer->Parent)
    {
        latest = std::max(latest, layer->Revision);
    }
    return latest;
}

std::string Store::ResolveId(const std::string& id, const std::string& base) const
{
    std::string joined;
    return ResolveIdInPlace(id, base, joined);
}

// Looks for a short id on its own page first: `scale` with base `video` becomes `video.scale` if
// such a setting exists and stays `scale` otherwise. An id with a dot counts as complete. The
// result refers to either id or joined, so both must outlive its use; ResolveId returns a copy
// instead.
const std::string& Store::ResolveIdInPlace(const std::string& id, const std::string& base, std::string& joined) const
{
    if (base.empty() || id.empty() || id.find('.') != std::string::npos)
    {
        return id;
    }
    joined.reserve(base.size() + 1 + id.size());
    joined.assign(base).append(1, '.').append(id);
    return FindSetting(joined) != nullptr ? joined : id;
}

// An id without an entry gives an empty Value, as in the two accessors that follow.
Value Store::GetDefaultValue(const std::string& id) const
{
    const StoreEntry* entry = FindEntry(id);
    return entry != nullptr ? entry->Default : Value{};
}

Value Store::GetCurrentValue(const std::string& id) const
{
    const StoreEntry* entry = FindEntry(id);
    return entry != nullptr ? entry->Current : Value{};
}

Value Store::GetPendingOrCurrentValue(const std::string& id) const
{
    const StoreEntry* entry = FindEntry(id);
    return entry != nullptr ? entry->PendingOrCurrent() : Value{};
}

// A pending value counts, so a setting can differ before its change has been applied.
bool Store::DiffersFromDefault(const std::string& id) const
{
    const StoreEntry* entry = FindEntry(id);
    return entry != nullptr && !Value::Equals(entry->PendingOrCurrent(), entry->Default);
}

// Returns what the constructor recorded, not the present Default, which may have been refreshed
// since.
Value Store::GetStartValue(const Setting& setting) const
{
    const auto found = StartValues.find(setting.id);
    return found != StartValues.end() ? found->second : Value{};
}

std::map<std::string, Value> Store::GetCurrentValues(SettingScope scope) const
{
    std::map<std::string, Value> values;
    for (const Setting& setting : Model.settings)
    {
        // Reads own entries only, so values that belong to a parent are left out of this layer's
        // result.
        const StoreEntry* entry = setting.scope == scope ? FindOwnEntry(setting.id) : nullptr;
        if (entry != nullptr && entry->Current.kind != ValueKind::None)
        {
            values.emplace(setting.id, entry->Current);
        }
    }
    return values;
}

std::map<std::string, Value> Store::GetSavedValues(SettingScope scope) const
{
    std::map<std::string, Value> values;
    for (const Setting& setting : Model.settings)
    {
        const StoreEntry* entry = setting.scope == scope ? FindOwnEntry(setting.id) : nullptr;
        if (entry == nullptr || entry->Saved.kind == ValueKind::None)
        {
            continue;
        }
        // A saved value equal to the default is left out, unless the id has an engine default.
        // There it is kept, so a saved choice remains listed even when it matches.
        if (Value::Equals(entry->Saved, entry->Default) && EngineDefaults.count(setting.id) == 0)
        {
            continue;
        }
        values.emplace(setting.id, entry->Saved);
    }
    return values;
}

std::vector<std::string> Store::GetPendingIds() const
{
    std::vector<std::string> ids;
    // Walking the model rather than Entries returns the ids in the order the settings are
    // declared. PushUnique guards against a repeated id.
    for (const Setting& setting : Model.settings)
    {
        const StoreEntry* entry = FindOwnEntry(setting.id);
        if (entry != nullptr && entry->Pending.kind != ValueKind::None)
        {
            PushUnique(ids, setting.id);
        }
    }
    return ids;
}

bool Store::HasPending() const
{
    for (const auto& [id, entry] : Entries)
    {
        // An entry may hold a pending value although the filter now gives its id to the parent, so
        // Serves is asked as well. The cheap test of the kind comes first.
        if (entry.Pending.kind != ValueKind::None && Serves(id))
        {
            return true;
        }
    }
    return false;
}

// Builds the map from an id that is read to the settings whose conditions read it. Conditions on a
// setting or its options affect that setting, while those of a section or page affect the settings
// listed there.
void Store::BuildDependents()
{
    Dependents.clear();
    for (const Setting& setting : Model.settings)
    {
        const std::vector<std::string> targets{setting.id};
        // Short names in a condition are resolved against the page of the setting that carries it.
        const std::string& base = setting.page;
        for (const ConditionalText& line : setting.visible)
        {
            AddConditionDependents(line.when, base, targets);
        }
        for (const ConditionalText& line : setting.enabled)
        {
            AddConditionDependents(line.when, base, targets);
        }
        for (const ConditionalText& line : setting.available)
        {
            AddConditionDependents(line.when, base, targets);
        }
        for (const ForceRule& rule : setting.forceRules)
        {
            AddConditionDependents(rule.when, base, targets);
        }
        for (const TitleLine& note : setting.notes)
        {
            AddConditionDependents(note.when, base, targets);
        }
        for (const Option& option : setting.options)
        {
            for (const ConditionalText& line : option.available)
            {
                AddConditionDependents(line.when, base, targets);
            }
            for (const ConditionalText& line : option.enabled)
            {
                AddConditionDependents(line.when, base, targets);
            }
        }
    }
    for (const Section& section : Model.sections)
    {
        for (const ConditionalText& line : section.visible)
        {
            AddConditionDependents(line.when, section.page, section.settings);
        }
    }
    for (const Page& page : Model.pages)
    {
        // Skips the pass over all settings for a page that has no condition to record.
        if (page.visible.empty())
        {
            continue;
        }
        std::vector<std::string> targets;
        for (const Setting& setting : Model.settings)
        {
            if (setting.page == page.id)
            {
                targets.push_back(setting.id);
            }
        }
        for (const ConditionalText& line : page.visible)
        {
            AddConditionDependents(line.when, page.id, targets);
        }
    }
    for (const Provider& provider : Model.providers)
    {
        for (const OwnedSetting& owned : provider.owns)
        {
            for (const std::string& selector : ProviderSelectors)
            {
                // Each selector gets each owned setting, whichever provider owns it, because a
                // selector's change can affect the settings of the provider left as well as of the
                // one chosen.
                PushUnique(Dependents[selector], owned.setting);
            }
        }
    }
}

void Store::AddConditionDependents(const Condition& condition, const std::string& base,
                                   const std::vector<std::string>& targets)
{
    std::vector<std::string> names;
    names.reserve(condition.reads.size());
    for (const std::string& read : condition.reads)
    {
        // Recorded under the resolved id: `scale` read on page `video` is filed under
        // `video.scale` when that setting exists, so a lookup by the full id finds the dependents.
        names.push_back(ResolveId(read, base));
    }
    if (condition.expr != nullptr)
    {
        std::vector<ExprRef> refs;
        condition.expr->CollectRefs(refs);
        const bool readsActive = std::any_of(refs.begin(), refs.end(), [](const ExprRef& ref) {
            return ref.kind == ExprRefKind::Call && ref.name == "active";
        });
        // A call of active is treated as reading all provider selectors, in addition to the names
        // listed in reads.
        if (readsActive)
        {
            names.insert(names.end(), ProviderSelectors.begin(), ProviderSelectors.end());
        }
    }
    for (const std::string& name : names)
    {
        std::vector<std::string>& dependents = Dependents[name];
        for (const std::string& target : targets)
        {
            // Several conditions can tie the same pair together, so the target is added only once.
            PushUnique(dependents, target);
        }
    }
}

} // namespace zq
