// The compile context's look-ups: records by id, id lists, suggestions and a setting's values.
#include "Recipe/ZQCompileContext.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace zq
{

namespace
{

// The engine's quality levels, the values of a `quality_levels` option source and of the
// project's Lumen facts.
constexpr const char* kQualityLevels[] = {"low", "medium", "high", "epic", "cinematic"};

// Adds the levels after whatever the list holds already, so callers decide what comes before and
// after them.
void AppendQualityLevels(std::vector<std::string>& values)
{
    values.insert(values.end(), std::begin(kQualityLevels), std::end(kQualityLevels));
}


template <typename Record>
std::vector<std::string> IdsOf(const std::vector<Record>& records)
{
    std::vector<std::string> ids;
    ids.reserve(records.size());
    for (const Record& record : records)
    {
        ids.push_back(record.id);
    }
    return ids;
}

} // namespace

// Lists the values a project fact can take. An unknown path gives an empty list, which is how a
// caller can tell that the path is not one of these facts. The two Lumen facts extend the quality
// levels with none and mixed.
std::vector<std::string> ProjectFactValues(const std::string& path)
{
    if (path == "project.gi_method")
    {
        return {"lumen", "screen_space", "none", "plugin"};
    }
    if (path == "project.reflection_method")
    {
        return {"lumen", "screen_space", "none"};
    }
    if (path == "project.lumen_gi_from" || path == "project.lumen_reflections_from")
    {
        std::vector<std::string> values;
        AppendQualityLevels(values);
        values.push_back("none");
        values.push_back("mixed");
        return values;
    }
    return {};
}

// Splits a choice text at each bar. Empty pieces are kept except at the end: 'a||b' gives a, an
// empty piece and b, while 'a|' gives just a and an empty text gives no pieces. The text must not
// be null.
std::vector<std::string> SplitChoices(const char* text)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (const char* c = text; *c != '\0'; ++c)
    {
        if (*c == '|')
        {
            pieces.push_back(std::move(piece));
            piece.clear();
        }
        else
        {
            piece += *c;
        }
    }
    if (!piece.empty())
    {
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

namespace model_detail
{

// Walks from the slot chosen by the low hash bits to the slot holding the id, or to the first
// empty one, where the id would go. The slot count must be a power of two for the mask to work,
// and one slot must be empty or the walk would not end for an unknown id.
std::size_t IdMap::SlotOf(std::string_view id, std::uint64_t hash) const
{
    const std::size_t mask = slots.size() - 1;
    const auto high = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask)
    {
        const Slot& slot = slots[at];
        // The stored upper half of the hash is compared first, so most other ids are passed over
        // without comparing strings. The string comparison still decides, since two ids can share
        // those bits.
        if (slot.entry == kEmpty || (slot.hash == high && entries[slot.entry].first == id))
        {
            return at;
        }
    }
}

const IdMap::Entry* IdMap::find(std::string_view id) const
{
    // This also covers a map whose slot table has not been created yet, where SlotOf would compute
    // its mask from a size of zero.
    if (entries.empty())
    {
        return nullptr;
    }
    const Slot& slot = slots[SlotOf(id, HashId(id))];
    return slot.entry == kEmpty ? nullptr : &entries[slot.entry];
}

IdMap::Entry* IdMap::find(std::string_view id)
{
    return const_cast<Entry*>(static_cast<const IdMap&>(*this).find(id));
}

// Unlike the standard maps, an unknown id gives -1 and no exception. The index look-ups of
// CompileContext pass that value on, so callers test for it before using the result as a position.
std::int64_t IdMap::at(std::string_view id) const
{
    const Entry* found = find(id);
    return found == nullptr ? -1 : found->second;
}

std::int64_t& IdMap::operator[](const std::string& id)
{
    return emplace(id, 0).first->second;
}

// Adds the id unless it is present; an existing entry keeps its position and comes back with
// false. The returned pointer leads into entries, so a later insertion can invalidate it.
std::pair<IdMap::Entry*, bool> IdMap::emplace(const std::string& id, std::int64_t position)
{
    // At most half the slots are used, so a probe ends soon and always finds an empty slot.
    if ((entries.size() + 1) * 2 > slots.size())
    {
        // The first insertion creates 16 slots. Eight entries fit, as 8 * 2 is 16; the ninth asks
        // for 18 and doubles the table to 32. Growing comes before the slot search because it
        // moves the slots.
        Grow(std::max<std::size_t>(16, slots.size() * 2));
    }
    const std::uint64_t hash = HashId(id);
    Slot& slot = slots[SlotOf(id, hash)];
    if (slot.entry != kEmpty)
    {
        return {&entries[slot.entry], false};
    }
    slot.hash = static_cast<std::uint32_t>(hash >> 32);
    slot.entry = static_cast<std::uint32_t>(entries.size());
    entries.push_back(Entry{id, position});
    return {&entries.back(), true};
}

void IdMap::clear()
{
    entries.clear();
    std::fill(slots.begin(), slots.end(), Slot{});
}

// Sizes the table so that count entries fit without another Grow. For 20 entries it needs 40
// slots, so 16 doubles to 32 and then 64. A smaller request leaves the table as it is.
void IdMap::reserve(std::size_t count)
{
    entries.reserve(count);
    std::size_t slotCount = 16;
    while (slotCount < count * 2)
    {
        slotCount *= 2;
    }
    if (slotCount > slots.size())
    {
        Grow(slotCount);
    }
}

// Rebuilds the slot table from entries, which keep their order and indexes. The ids are already
// distinct, so the search for a free slot needs no comparison. The new count must be a power of
// two and larger than the number of entries.
void IdMap::Grow(std::size_t slotCount)
{
    slots.assign(slotCount, Slot{});
    const std::size_t mask = slotCount - 1;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const std::uint64_t hash = HashId(entries[i].first);
        std::size_t at = static_cast<std::size_t>(hash) & mask;
        while (slots[at].entry != kEmpty)
        {
            at = (at + 1) & mask;
        }
        slots[at] = Slot{static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(i)};
    }
}

std::int64_t CompileContext::PageIndex(const std::string& id) const
{
    return pageIds.at(id);
}

std::int64_t CompileContext::SectionIndex(const std::string& id) const
{
    return sectionIds.at(id);
}

std::int64_t CompileContext::SettingIndex(const std::string& id) const
{
    return settingIds.at(id);
}

// An id without a dot is tried under the prefix first, so a local setting wins over one with the
// same bare id. If that fails, or the id has a dot, it is looked up as written. Returns null when
// neither exists.
Setting* CompileContext::ResolveSetting(const std::string& id, const std::string& prefix) const
{
    if (!prefix.empty() && id.find('.') == std::string::npos)
    {
        const std::int64_t qualified = SettingIndex(QualifyId(prefix, id));
        if (qualified >= 0)
        {
            return &model->settings[static_cast<std::size_t>(qualified)];
        }
    }
    const std::int64_t position = SettingIndex(id);
    return position >= 0 ? &model->settings[static_cast<std::size_t>(position)] : nullptr;
}

Provider* CompileContext::FindProvider(const std::string& id) const
{
    for (Provider& provider : model->providers)
    {
        if (provider.id == id)
        {
            return &provider;
        }
    }
    return nullptr;
}

Menu* CompileContext::FindMenu(const std::string& id) const
{
    for (Menu& menu : model->menus)
    {
        if (menu.id == id)
        {
            return &menu;
        }
    }
    return nullptr;
}

// The part before the first dot picks the menu, but items are compared by their full id:
// 'file.open' searches menu 'file' for an item whose id is 'file.open'. An id without a dot gives
// null.
MenuItem* CompileContext::FindMenuItem(const std::string& id) const
{
    const std::size_t dot = id.find('.');
    if (dot == std::string::npos)
    {
        return nullptr;
    }
    Menu* menu = FindMenu(id.substr(0, dot));
    if (menu == nullptr)
    {
        return nullptr;
    }
    for (MenuItem& item : menu->items)
    {
        if (item.id == id)
        {
            return &item;
        }
    }
    return nullptr;
}

std::vector<std::string> CompileContext::PageIds() const
{
    return IdsOf(model->pages);
}

std::vector<std::string> CompileContext::SettingIds() const
{
    return IdsOf(model->settings);
}

std::vector<std::string> CompileContext::ProviderIds() const
{
    return IdsOf(model->providers);
}

std::vector<std::string> CompileContext::MenuItemIds() const
{
    std::vector<std::string> ids;
    for (const Menu& menu : model->menus)
    {
        for (const MenuItem& item : menu.items)
        {
            ids.push_back(item.id);
        }
    }
    return ids;
}

const SuggestionIndex& CompileContext::SettingIdSuggestions()
{
    // The index is rebuilt when the number of settings changes. The count is stored plus one, so a
    // stored zero means not built, even for a model without settings. The per-page indexes are
    // dropped here as well, which ends references to them handed out earlier.
    if (settingIdSuggestionsFor != model->settings.size() + 1)
    {
        settingIdSuggestions = SuggestionIndex(SettingIds());
        settingIdSuggestionsFor = model->settings.size() + 1;
        pageSettingNameSuggestions.clear();
    }
    return settingIdSuggestions;
}

const SuggestionIndex& CompileContext::PageSettingNameSuggestions(const std::string& pageId)
{
    SettingIdSuggestions(); // drops the page indexes when the settings changed
    const auto known = pageSettingNameSuggestions.find(pageId);
    if (known != pageSettingNameSuggestions.end())
    {
        return known->second;
    }
    std::vector<std::string> names;
    for (const Setting& setting : model->settings)
    {
        if (setting.page == pageId)
        {
            // Just the last segment is indexed, so a short name typed on a page is compared with
            // short names and not with full ids.
            names.push_back(LastIdSegment(setting.id));
        }
    }
    return pageSettingNameSuggestions.emplace(pageId, SuggestionIndex(names)).first->second;
}

std::vector<std::string> CompileContext::ValuesOf(const Setting& setting) const
{
    std::vector<std::string> values;
    values.reserve(setting.options.size());
    for (const Option& option : setting.options)
    {
        values.push_back(option.id);
    }
    if (setting.optionSource == "quality_levels")
    {
        AppendQualityLevels(values);
    }
    return values;
}

// Returns the cached index of a setting's options, rebuilt when the option count differs from the
// one it was built for. The new index also starts without its suggestion values, which ValuesHint
// fills in on demand.
CompileContext::ChoiceValueIndex& CompileContext::OptionIndexOf(const Setting& setting) const
{
    ChoiceValueIndex& index = choiceValueIndexes[&setting];
    if (index.options != setting.options.size())
    {
        index = ChoiceValueIndex{};
        index.ids.reserve(setting.options.size());
        for (const Option& option : setting.options)
        {
            // The ids serve as a set, so the position is a dummy zero, and a duplicate option id
            // changes nothing.
            index.ids.emplace(option.id, 0);
        }
        index.options = setting.options.size();
    }
    return index;
}

// Must accept the same values ValuesOf lists: the setting's own options and, for that option
// source, the quality levels. Long option lists use the cached index and short ones a plain scan.
bool CompileContext::HasValue(const Setting& setting, const std::string& value) const
{
    if (setting.options.size() >= kIndexedOptionsFrom)
    {
        if (OptionIndexOf(setting).ids.contains(value))
        {
            return true;
        }
    }
    else
    {
        for (const Option& option : setting.options)
        {
            if (option.id == value)
            {
                return true;
            }
        }
    }
    return setting.optionSource == "quality_levels" &&
           std::find(std::begin(kQualityLevels), std::end(kQualityLevels), value) != std::end(kQualityLevels);
}

std::string CompileContext::RecipeHint(std::string_view word, std::initializer_list<SuggestionSource> parts,
                                       const std::string& fallback) const
{
    // Every hint made through this method draws on the same budget, which belongs to the context
    // and not to the single call.
    return DidYouMeanHint(word, parts, fallback, &suggestionBudget);
}

std::string CompileContext::ValuesHint(const Setting& setting, const std::string& word) const
{
    if (setting.options.size() < kIndexedOptionsFrom)
    {
        const std::vector<std::string> values = ValuesOf(setting);
        return RecipeHint(word, {values}, "its options are: " + JoinNames(values, 12));
    }
    ChoiceValueIndex& index = OptionIndexOf(setting);
    if (!index.hasValues)
    {
        index.values = SuggestionIndex(ValuesOf(setting));
        index.hasValues = true;
    }
    // The list is long: its first thirteen values give the same text as the whole list.
    std::vector<std::string> first;
    // Reads the first thirteen options without a bounds check. Reaching this point means there are
    // at least kIndexedOptionsFrom options, so that constant must not drop below 13.
    for (std::size_t i = 0; i < 13; ++i)
    {
        first.push_back(setting.options[i].id);
    }
    return RecipeHint(word, {index.values}, "its options are: " + JoinNames(first, 12));
}

} // namespace model_detail
} // namespace zq
