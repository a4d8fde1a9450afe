// The model's records: setting kinds, texts, id helpers and look-ups by id.
#include "ZQModel.h"

#include <set>

namespace zq
{

namespace
{

// Adds a text to the list unless it is absent or its catalog key was taken by an earlier text.
class TextCollector
{
public:
    // The collector writes straight into the caller's list, so that list must outlive it; the set
    // of taken keys starts empty with every collector.
    explicit TextCollector(std::vector<Text>& out) : out_(out)
    {
    }

    void Add(const Text& text)
    {
        // A text without a key or without a source is left out and does not take its catalog key,
        // so a complete text with the same key can still be added later.
        if (text.key.empty() || text.source.empty())
        {
            return;
        }
        // One insert both tests and marks the key. The first text with a key wins; a later one is
        // dropped even if its source differs.
        if (taken_.insert(text.CatalogKey()).second)
        {
            out_.push_back(text);
        }
    }

    void AddEach(const std::vector<Text>& list)
    {
        for (const Text& text : list)
        {
            Add(text);
        }
    }

    // The member pointer says which text of each record to take, so one template serves sections,
    // options, rules and menu titles alike; list order is kept.
    template <typename Record>
    void AddEach(const std::vector<Record>& records, Text Record::*member)
    {
        for (const Record& record : records)
        {
            Add(record.*member);
        }
    }

private:
    std::vector<Text>& out_;
    std::set<std::string> taken_;
};

} // namespace

// Gives the key another text would have in this text's namespace: with ns "game" and otherKey
// "page.audio" the result is "game:page.audio".
std::string Text::CatalogKey(const std::string& otherKey) const
{
    return ns + ":" + otherKey;
}

std::string Text::CatalogKey() const
{
    return CatalogKey(key);
}

// The enum value is used as the position in kSettingKindWords, so the two must stay in the same
// order. A value outside the table gets the neutral word "setting" instead of a read past its end.
const char* KindName(SettingKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    return index < kSettingKindCount ? kSettingKindWords[index].name : "setting";
}

// Each kind has the bit of its own position: kind 3 gives 1u << 3 = 8. A value outside the table
// gives 0, which matches no kind when tested against a mask.
unsigned KindMask(SettingKind kind)
{
    const auto index = static_cast<unsigned>(kind);
    return index < kSettingKindCount ? 1u << index : 0u;
}

// Reverses KindMask for messages: mask 5 has bits 0 and 2, so the plurals of entries 0 and 2 come
// out in table order, joined by a comma. Mask 0 gives an empty string, and bits beyond the table
// are ignored.
std::string KindPlurals(unsigned mask)
{
    std::string out;
    for (std::size_t i = 0; i < kSettingKindCount; ++i)
    {
        if ((mask & (1u << i)) != 0)
        {
            if (!out.empty())
            {
                out += ", ";
            }
            out += kSettingKindWords[i].plural;
        }
    }
    return out;
}

// The match is exact, case included. On failure `kind` is left as it was, so callers must test the
// result before using it.
bool ParseSettingKind(const std::string& word, SettingKind& kind)
{
    for (std::size_t i = 0; i < kSettingKindCount; ++i)
    {
        if (word == kSettingKindWords[i].name)
        {
            kind = static_cast<SettingKind>(i);
            return true;
        }
    }
    return false;
}

// The result points into `params`, so it holds only until that list is changed or destroyed. With
// repeated names the first one is found.
const Parameter* BindSpec::FindParameter(const std::string& parameterName) const
{
    for (const Parameter& parameter : params)
    {
        if (parameter.name == parameterName)
        {
            return &parameter;
        }
    }
    return nullptr;
}

// This is 64-bit FNV-1a: xor the byte in, then multiply, in that order. The product wraps modulo
// 2^64, which is well defined for an unsigned type.
std::uint64_t HashId(std::string_view id)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : id)
    {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, and the
        // same id would hash differently between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

const Page* Model::FindPage(const std::string& id) const
{
    return FindById(pages, pageIndex, id);
}

const Section* Model::FindSection(const std::string& id) const
{
    return FindById(sections, sectionIndex, id);
}

const Setting* Model::FindSetting(const std::string& id) const
{
    return FindById(settings, settingIndex, id);
}

const Provider* Model::FindProvider(const std::string& id) const
{
    return FindById(providers, providerIndex, id);
}

// The result points at the text held inside `strings`, so it must not be kept past the removal of
// that entry.
const Text* Model::FindString(const std::string& key) const
{
    const auto found = strings.find(key);
    return found != strings.end() ? &found->second : nullptr;
}

// The order of the walk decides which text keeps a shared catalog key: pages come first, then
// sections, settings with their options, providers, input, menus, loading tips and last the named
// strings.
std::vector<Text> Model::CollectTexts() const
{
    std::vector<Text> out;
    TextCollector texts(out);
    for (const Page& page : pages)
    {
        texts.Add(page.label);
        texts.AddEach(page.bindings, &BindingsEntry::label);
    }
    texts.AddEach(sections, &Section::label);
    for (const Setting& setting : settings)
    {
        texts.Add(setting.label);
        texts.Add(setting.desc);
        texts.Add(setting.keywords);
        texts.Add(setting.confirm);
        texts.AddEach(setting.enabled, &ConditionalText::text);
        texts.AddEach(setting.forceRules, &ForceRule::reason);
        texts.AddEach(setting.notes, &TitleLine::text);
        for (const Option& option : setting.options)
        {
            texts.Add(option.label);
            texts.AddEach(option.enabled, &ConditionalText::text);
        }
    }
    for (const Provider& provider : providers)
    {
        texts.Add(provider.label);
        texts.AddEach(provider.modes, &ProviderMode::label);
        texts.AddEach(provider.supported.reasonTexts);
        texts.AddEach(provider.reason.reasonTexts);
        texts.AddEach(provider.owns, &OwnedSetting::reason);
        texts.AddEach(provider.implies, &ImpliedValue::reason);
    }
    texts.AddEach(input.categories, &InputCategory::label);
    texts.AddEach(input.actionRules, &InputActionRule::label);
    texts.AddEach(input.groups, &InputGroup::label);
    for (const Menu& menu : menus)
    {
        texts.AddEach(menu.titles, &TitleLine::text);
        for (const MenuItem& item : menu.items)
        {
            texts.Add(item.label);
            texts.Add(item.confirm);
            texts.AddEach(item.enabled, &ConditionalText::text);
        }
    }
    texts.AddEach(loading.tips);
    // Coming last, a named string gives way to a record's text that already took the same catalog
    // key.
    for (const auto& [key, text] : strings)
    {
        texts.Add(text);
    }
    return out;
}

namespace
{

// Sized once: every setting makes several such ids, most too long for the string's own buffer.
std::string JoinWithDot(const std::string& prefix, const std::string& id)
{
    std::string joined;
    // The extra 1 is for the dot: "audio" and "volume" need 5 + 1 + 6 = 12 characters.
    joined.reserve(prefix.size() + 1 + id.size());
    joined += prefix;
    joined += '.';
    joined += id;
    return joined;
}

} // namespace

// An empty part yields the other one alone, so no stray dot appears. Unlike QualifyLocalId, this
// adds the prefix even to an id that already has dots.
std::string QualifyId(const std::string& prefix, const std::string& id)
{
    if (prefix.empty())
    {
        return id;
    }
    if (id.empty())
    {
        return prefix;
    }
    return JoinWithDot(prefix, id);
}

// A dot marks an id as already qualified: with prefix "audio", "volume" becomes "audio.volume"
// while "video.volume" stays as it is. The parameters are in the opposite order to QualifyId's.
std::string QualifyLocalId(const std::string& id, const std::string& prefix)
{
    if (prefix.empty() || id.find('.') != std::string::npos)
    {
        return id;
    }
    return JoinWithDot(prefix, id);
}

std::string LastIdSegment(const std::string& id)
{
    const std::size_t dot = id.rfind('.');
    // When the dot is the last character, dot + 1 equals the size, which substr accepts, and the
    // segment is empty.
    return dot == std::string::npos ? id : id.substr(dot + 1);
}

// Makes a readable label from an id: "audio.master_volume" is cut to "master_volume", then becomes
// "Master volume".
std::string DisplayNameFromId(const std::string& id)
{
    std::string label = LastIdSegment(id);
    for (char& c : label)
    {
        if (c == '_')
        {
            c = ' ';
        }
    }
    // Only a to z is raised, by plain arithmetic, so the result does not depend on the locale and
    // bytes of non-ASCII letters are untouched. The emptiness test must come first to protect
    // label[0].
    if (!label.empty() && label[0] >= 'a' && label[0] <= 'z')
    {
        label[0] = static_cast<char>(label[0] - 'a' + 'A');
    }
    return label;
}

} // namespace zq
