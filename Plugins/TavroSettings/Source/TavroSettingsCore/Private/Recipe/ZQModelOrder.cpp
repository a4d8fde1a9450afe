// The finish pass's ordering: records by order, and the settings of a section by their after and before lines.
#include "Recipe/ZQCompiler.h"

#include "ZQHints.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <set>
#include <unordered_map>
#include <utility>

namespace zq::model_detail
{

namespace
{

constexpr std::size_t kUnranked = static_cast<std::size_t>(-1);
constexpr std::int64_t kNoOrder = std::numeric_limits<std::int64_t>::max();

// The positions of the keys, sorted stably by key.
template <typename Key>
std::vector<std::size_t> StableOrder(const std::vector<Key>& keys)
{
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

bool IsIdentity(const std::vector<std::size_t>& order)
{
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        if (order[i] != i)
        {
            return false;
        }
    }
    return true;
}

template <typename Record>
void Permute(std::vector<Record>& records, const std::vector<std::size_t>& order)
{
    // Most lists are already in order; moving every record into a new list would cost more than
    // the whole sort.
    if (records.size() != order.size() || IsIdentity(order))
    {
        return;
    }
    std::vector<Record> sorted;
    sorted.reserve(records.size());
    for (const std::size_t from : order)
    {
        sorted.push_back(std::move(records[from]));
    }
    records = std::move(sorted);
}

// Sorts a model list and the compile records kept parallel to it.
template <typename Record, typename Work, typename Key>
void SortParallel(std::vector<Record>& records, std::vector<Work>& work, const std::vector<Key>& keys)
{
    const std::vector<std::size_t> order = StableOrder(keys);
    if (work.size() == records.size())
    {
        Permute(work, order);
    }
    Permute(records, order);
}

// Whether the map already holds exactly one entry per record, at its position.
template <typename Record>
bool MatchesRecords(const std::vector<Record>& records, const IdMap& ids)
{
    if (ids.size() != records.size())
    {
        return false;
    }
    // Usually the records are still in the order their ids were added: one pass, no hashing.
    const std::vector<IdMap::Entry>& entries = ids.Entries();
    bool inOrder = true;
    for (std::size_t i = 0; i < records.size() && inOrder; ++i)
    {
        inOrder = entries[i].second == static_cast<std::int64_t>(i) && entries[i].first == records[i].id;
    }
    if (inOrder)
    {
        return true;
    }
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        const auto found = ids.find(records[i].id);
        if (found == ids.end() || found->second != static_cast<std::int64_t>(i))
        {
            return false;
        }
    }
    return true;
}

template <typename Record>
void RebuildIdMap(const std::vector<Record>& records, IdMap& ids)
{
    if (MatchesRecords(records, ids))
    {
        return;
    }
    ids.clear();
    ids.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        ids.emplace(records[i].id, static_cast<std::int64_t>(i));
    }
}

// The common case, which placing would leave as it is: every id a setting, none written twice,
// no after or before line, and the orders already rising.
bool AlreadyPlaced(const Compiler& compiler, const Section& section)
{
    std::vector<std::int64_t> positions;
    positions.reserve(section.settings.size());
    std::int64_t lastOrder = std::numeric_limits<std::int64_t>::min();
    for (const std::string& id : section.settings)
    {
        const std::int64_t position = compiler.SettingIndex(id);
        if (position < 0)
        {
            return false;
        }
        const Setting& setting = compiler.model->settings[static_cast<std::size_t>(position)];
        if (!setting.after.empty() || !setting.before.empty() || setting.order < lastOrder)
        {
            return false;
        }
        lastOrder = setting.order;
        positions.push_back(position);
    }
    std::sort(positions.begin(), positions.end());
    return std::adjacent_find(positions.begin(), positions.end()) == positions.end();
}

// A section's settings by order, each id once: L, with the record of each (null for an id that
// is no setting) and each id's position in L.
struct OrderedSettings
{
    std::vector<std::string> list;
    std::vector<const Setting*> records;
    std::unordered_map<std::string, std::size_t, IdHash> positionOf;
};

OrderedSettings OrderSectionSettings(const CompileContext& context, const Section& section)
{
    OrderedSettings ordered;
    std::vector<std::string>& list = ordered.list;
    std::unordered_map<std::string, std::size_t, IdHash>& positionOf = ordered.positionOf;
    for (const std::string& id : section.settings)
    {
        if (positionOf.emplace(id, list.size()).second)
        {
            list.push_back(id);
        }
    }
    std::vector<std::int64_t> orders;
    std::vector<const Setting*>& records = ordered.records;
    for (const std::string& id : list)
    {
        const std::int64_t position = context.SettingIndex(id);
        const Setting* setting = position >= 0 ? &context.model->settings[static_cast<std::size_t>(position)] : nullptr;
        records.push_back(setting);
        orders.push_back(setting != nullptr ? setting->order : kNoOrder);
    }
    const std::vector<std::size_t> byOrder = StableOrder(orders);
    Permute(list, byOrder);
    Permute(records, byOrder);
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        positionOf[list[i]] = i;
    }
    return ordered;
}

constexpr std::size_t kNoAnchor = static_cast<std::size_t>(-1);

// The setting each one is placed next to, and whether after it: a setting with both lines is placed
// by its `after` line.
struct Anchors
{
    std::vector<std::size_t> anchor;
    std::vector<bool> placedAfter;
};

Anchors FindAnchors(const CompileContext& context, const OrderedSettings& ordered)
{
    const std::size_t count = ordered.list.size();
    Anchors anchors{std::vector<std::size_t>(count, kNoAnchor), std::vector<bool>(count, false)};
    for (std::size_t i = 0; i < count; ++i)
    {
        const Setting* setting = ordered.records[i];
        if (setting == nullptr || (setting->after.empty() && setting->before.empty()))
        {
            continue;
        }
        const bool after = !setting->after.empty();
        const Setting* target = context.ResolveSetting(after ? setting->after : setting->before, setting->page);
        if (target == nullptr)
        {
            continue;
        }
        const auto found = ordered.positionOf.find(target->id);
        if (found != ordered.positionOf.end() && found->second != i)
        {
            anchors.anchor[i] = found->second;
            anchors.placedAfter[i] = after;
        }
    }
    return anchors;
}

// Each node has at most one anchor, so cycles are disjoint; each is broken at its first member
// in L, which is reported. One walk per node at most: linear however long the chains are.
void BreakAnchorCycles(CompileContext& context, const OrderedSettings& ordered, std::vector<std::size_t>& anchor)
{
    const std::size_t count = anchor.size();
    std::vector<std::uint8_t> state(count, 0); // 0 not walked, 1 on the current walk, 2 done
    std::vector<std::size_t> walkIndex(count, 0);
    std::vector<std::size_t> walk;
    std::vector<std::size_t> breaks;
    for (std::size_t start = 0; start < count; ++start)
    {
        if (state[start] != 0)
        {
            continue;
        }
        walk.clear();
        std::size_t at = start;
        for (;;)
        {
            state[at] = 1;
            walkIndex[at] = walk.size();
            walk.push_back(at);
            const std::size_t next = anchor[at];
            if (next == kNoAnchor || state[next] == 2)
            {
                break;
            }
            if (state[next] == 1)
            {
                breaks.push_back(*std::min_element(walk.begin() + static_cast<std::ptrdiff_t>(walkIndex[next]),
                                                   walk.end()));
                break;
            }
            at = next;
        }
        for (const std::size_t node : walk)
        {
            state[node] = 2;
        }
    }
    std::sort(breaks.begin(), breaks.end());
    for (const std::size_t member : breaks)
    {
        context.Warning(ordered.records[member]->location, Diag::BadOrder,
                        "after/before lines of " + Quote(ordered.list[member]) + " form a cycle", "remove one of them");
        anchor[member] = kNoAnchor;
    }
}

// Depth-first with an explicit stack: an id's "before" children, the id, its "after" children;
// the ids left out by a broken cycle follow in L's order.
std::vector<std::string> PlaceByAnchors(const std::vector<std::string>& list, const Anchors& anchors)
{
    const std::vector<std::size_t>& anchor = anchors.anchor;
    const std::size_t count = list.size();
    std::vector<std::vector<std::size_t>> afterChildren(count);
    std::vector<std::vector<std::size_t>> beforeChildren(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        if (anchor[i] != kNoAnchor)
        {
            (anchors.placedAfter[i] ? afterChildren : beforeChildren)[anchor[i]].push_back(i);
        }
    }

    std::vector<std::string> placed;
    placed.reserve(count);
    std::vector<bool> done(count, false);
    std::vector<std::pair<std::size_t, bool>> stack; // (position, emit now)
    for (std::size_t root = 0; root < count; ++root)
    {
        if (anchor[root] != kNoAnchor)
        {
            continue;
        }
        stack.emplace_back(root, false);
        while (!stack.empty())
        {
            const auto [node, emit] = stack.back();
            stack.pop_back();
            if (done[node])
            {
                continue;
            }
            if (emit)
            {
                done[node] = true;
                placed.push_back(list[node]);
                continue;
            }
            for (auto child = afterChildren[node].rbegin(); child != afterChildren[node].rend(); ++child)
            {
                stack.emplace_back(*child, false);
            }
            stack.emplace_back(node, true);
            for (auto child = beforeChildren[node].rbegin(); child != beforeChildren[node].rend(); ++child)
            {
                stack.emplace_back(*child, false);
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!done[i])
        {
            placed.push_back(list[i]);
        }
    }
    return placed;
}

} // namespace

void Compiler::OrderModel()
{
    std::vector<std::int32_t> pageOrders;
    for (const Page& page : model->pages)
    {
        pageOrders.push_back(page.order);
    }
    SortParallel(model->pages, pageWork, pageOrders);

    for (Page& page : model->pages)
    {
        std::vector<std::int64_t> sectionOrders;
        for (const std::string& sectionId : page.sections)
        {
            const std::int64_t section = SectionIndex(sectionId);
            sectionOrders.push_back(section >= 0 ? model->sections[static_cast<std::size_t>(section)].order : kNoOrder);
        }
        Permute(page.sections, StableOrder(sectionOrders));
    }

    for (Section& section : model->sections)
    {
        PlaceSectionSettings(section);
    }

    // The model's flat lists follow the menus: page by page, section by section. Ranks are kept by
    // position in the lists; a record never reached keeps kUnranked and sorts after every other.
    std::vector<std::size_t> sectionKeys(model->sections.size(), kUnranked);
    std::vector<std::size_t> settingKeys(model->settings.size(), kUnranked);
    std::size_t sectionRank = 0;
    std::size_t settingRank = 0;
    for (const Page& page : model->pages)
    {
        for (const std::string& sectionId : page.sections)
        {
            const std::int64_t section = SectionIndex(sectionId);
            if (section < 0 || sectionKeys[static_cast<std::size_t>(section)] != kUnranked)
            {
                continue;
            }
            sectionKeys[static_cast<std::size_t>(section)] = sectionRank++;
            for (const std::string& settingId : model->sections[static_cast<std::size_t>(section)].settings)
            {
                const std::int64_t setting = SettingIndex(settingId);
                if (setting >= 0 && settingKeys[static_cast<std::size_t>(setting)] == kUnranked)
                {
                    settingKeys[static_cast<std::size_t>(setting)] = settingRank++;
                }
            }
        }
    }
    SortParallel(model->sections, sectionWork, sectionKeys);
    SortParallel(model->settings, settingWork, settingKeys);

    std::vector<std::int32_t> providerOrders;
    for (const Provider& provider : model->providers)
    {
        providerOrders.push_back(provider.order);
    }
    SortParallel(model->providers, providerWork, providerOrders);

    // A page's implicit main section that never received a setting is not shown at all.
    std::set<std::string> removed;
    std::vector<Section> keptSections;
    std::vector<SectionCompileRecord> keptWork;
    const bool parallel = sectionWork.size() == model->sections.size();
    for (std::size_t i = 0; i < model->sections.size(); ++i)
    {
        Section& section = model->sections[i];
        if (section.settings.empty() && section.location.line <= 0 && LastIdSegment(section.id) == "main")
        {
            removed.insert(section.id);
            continue;
        }
        keptSections.push_back(std::move(section));
        if (parallel)
        {
            keptWork.push_back(std::move(sectionWork[i]));
        }
    }
    model->sections = std::move(keptSections);
    if (parallel)
    {
        sectionWork = std::move(keptWork);
    }
    for (Page& page : model->pages)
    {
        std::erase_if(page.sections, [&](const std::string& id) { return removed.contains(id); });
    }

    RebuildIdMap(model->pages, pageIds);
    RebuildIdMap(model->sections, sectionIds);
    RebuildIdMap(model->settings, settingIds);
    RebuildIdMap(model->providers, providerIds);
}

void Compiler::PlaceSectionSettings(Section& section)
{
    if (AlreadyPlaced(*this, section))
    {
        return;
    }
    const OrderedSettings ordered = OrderSectionSettings(*this, section);
    Anchors anchors = FindAnchors(*this, ordered);
    BreakAnchorCycles(*this, ordered, anchors.anchor);
    section.settings = PlaceByAnchors(ordered.list, anchors);
}

} // namespace zq::model_detail
