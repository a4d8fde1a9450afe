// What every reader of one recipe pass shares: the model, the diagnostics, the id maps, the working records.
#pragma once

#include "ZQCompile.h"
#include "ZQHints.h"
#include "Text/ZQKeywords.h"
#include "Text/ZQTextLists.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zq
{

// Working records kept beside the model's records while one recipe pass runs.

struct PageCompileRecord
{
    std::string ns;
    std::int32_t rank = 0;
    bool orderGiven = false;
    std::int32_t sectionCount = 0;
    std::int32_t lastDocument = -1;
    std::string explicitKey;
};

struct SectionCompileRecord
{
    std::int32_t rank = 0;
    bool orderGiven = false;
    std::int32_t settingCount = 0;
    std::int32_t lastDocument = -1;
    std::string explicitKey;
};

namespace model_detail
{

// A `force` line as read; the finish pass turns it into a ForceRule with a value.
struct ForceLine
{
    Token value;
    Condition when;
    Text reason;
    SourceLocation location;
};

// A top-level `hide` or `enable` line, applied by the finish pass.
struct VisibilityLine
{
    bool enable = false;
    const Statement* statement = nullptr;
};

// The `visible`, `enabled` and `available` lines of one block; a has-flag is set by every line of
// its kind, also by one that failed, so the block replaces the owner's list only when it wrote one.
struct StateLines
{
    std::vector<ConditionalText> visible;
    std::vector<ConditionalText> enabled;
    std::vector<ConditionalText> available;
    bool hasVisible = false;
    bool hasEnabled = false;
    bool hasAvailable = false;
};

struct GroupWork
{
    std::string ns;
    std::string explicitKey;
    std::map<std::string, SourceLocation> contextLocations; // context → its first line
};

} // namespace model_detail

struct SettingCompileRecord
{
    std::string ns;
    std::string explicitKey;
    std::map<std::string, std::string> optionKeys;
    std::vector<Assignment> defaults;
    // The tokens of the range and step lines, in the documents being compiled.
    bool hasRange = false;
    const Token* rangeMin = nullptr;
    const Token* rangeMax = nullptr;
    SourceLocation rangeLocation;
    bool hasStep = false;
    const Token* stepToken = nullptr;
    std::map<std::string, std::vector<Assignment>> optionLines;
    std::vector<model_detail::ForceLine> forceLines;
    SourceLocation fallbackLocation;
    bool orderGiven = false;
    std::int32_t rank = 0;
    std::int32_t lastDocument = -1;
    SourceLocation location;
};

struct ProviderCompileRecord
{
    std::string ns;
    std::int32_t rank = 0;
    bool orderGiven = false;
    std::string explicitKey;
    std::map<std::string, std::string> modeKeys;
};

struct MenuItemCompileRecord
{
    std::string ns;
    std::string explicitKey;
    bool actionSeen = false;
    bool actionRead = false;
    std::int32_t lastDocument = -1;
    SourceLocation location;
};

// The values a project fact can take; empty for any other path.
std::vector<std::string> ProjectFactValues(const std::string& path);
// The pieces of a '|'-separated list; an empty last piece is dropped, inner ones are kept.
std::vector<std::string> SplitChoices(const char* text);
// Finite and without a fractional part.
bool IsWholeNumber(double value);
// The hint of a reader's error: "write " and the usage.
std::string WriteHint(std::string_view usage);
// Drops the lines whose condition failed to parse; the others keep their order.
void EraseEmptyConditions(std::vector<ConditionalText>& lines);
// Parses tokens [from, to) as one condition into `condition` (emptied first); false, with the
// parser's diagnostic, when there is none.
bool ParseWhenClause(TokenRun tokens, std::size_t from, std::size_t to, Condition& condition,
                     Diagnostics& diagnostics);
// A word, a string or a number: the tokens a recipe writes a setting value with.
bool IsValueToken(const Token& token);
// A value token's text as an id: a number keeps its unit, so 60fps and 60 are different ids.
std::string TokenValueText(const Token& token);
template <std::size_t N>
std::vector<std::string> WordList(const char* const (&words)[N])
{
    return std::vector<std::string>(words, words + N);
}

// A record's text that views a token's text where it is kept: in the sources of the documents the
// model keeps, or among the texts kept for the process.
inline ModelText ViewOf(const Token& token)
{
    return ModelText::Kept(token.text);
}

namespace model_detail
{

// Id → position in one record list of the model being built; a position of -1 counts as absent.
// Open addressing over the ids' FNV-1a hashes: a look-up reads one slot, not a chain of nodes, which
// matters when every statement looks ids up in lists of thousands.
class IdMap
{
public:
    struct Entry
    {
        std::string first;
        std::int64_t second = 0;
    };

    // Look-ups take views, so an id cut from a longer text needs no string of its own.
    const Entry* find(std::string_view id) const;
    Entry* find(std::string_view id);
    const Entry* end() const { return nullptr; }
    bool contains(std::string_view id) const { return find(id) != nullptr; }
    // The position of the id, -1 when it has none.
    std::int64_t at(std::string_view id) const;
    // Adds the id at 0 when it is new.
    std::int64_t& operator[](const std::string& id);
    // Adds the id unless it is there; the entry and whether it was added.
    std::pair<Entry*, bool> emplace(const std::string& id, std::int64_t position);
    std::size_t size() const { return entries.size(); }
    // The entries in the order they were added.
    const std::vector<Entry>& Entries() const { return entries; }
    void clear();
    void reserve(std::size_t count);

private:
    static constexpr std::uint32_t kEmpty = ~std::uint32_t{0};
    // Eight bytes, so that the slots of a map of thousands of ids stay in the nearer caches.
    struct Slot
    {
        std::uint32_t hash = 0; // the high half of the id's hash; the low bits place the slot
        std::uint32_t entry = kEmpty;
    };

    // The slot holding the id, or the empty slot where it would go.
    std::size_t SlotOf(std::string_view id, std::uint64_t hash) const;
    void Grow(std::size_t slotCount);

    std::vector<Entry> entries;
    std::vector<Slot> slots;
};

// What the did-you-mean searches of one recipe pass may spend, in rows and candidates read: a floor
// that a recipe with a few unknown names never reaches, and a few steps for every byte of its
// documents.
constexpr std::size_t kSuggestionStepsAtLeast = std::size_t{1} << 16;
constexpr std::size_t kSuggestionStepsPerByte = 4;

// A few dozen options are scanned; a longer list is indexed, so reading an options block or
// checking a value per line of a recipe against a choice of thousands stays linear.
constexpr std::size_t kIndexedOptionsFrom = 32;

// The position of the record with this id, declared first when the id is new: the record gets the
// id and its first location, its work record the namespace and a rank by declaration, and its
// order is ten times that rank.
template <typename Record, typename Work>
std::size_t FindOrDeclare(std::vector<Record>& records, std::vector<Work>& work, IdMap& ids, const std::string& id,
                          const std::string& ns, const SourceLocation& where)
{
    const std::int64_t known = ids.at(id);
    if (known >= 0)
    {
        return static_cast<std::size_t>(known);
    }
    const std::size_t position = records.size();
    Record& record = records.emplace_back();
    record.id = id;
    record.location = where;
    Work& entry = work.emplace_back();
    entry.ns = ns;
    entry.rank = static_cast<std::int32_t>(position) + 1;
    ids[id] = static_cast<std::int64_t>(position);
    record.order = 10 * entry.rank;
    return position;
}

// What every reader of one recipe pass shares: the model being built, where diagnostics go, the id
// maps and the working records, and the look-ups over them.
class CompileContext
{
public:
    CompileContext(Model& model, Diagnostics& diagnostics, const CompileOptions& options);

    // Reporting.
    void Error(const SourceLocation& where, Diag code, std::string message, std::string hint);
    void Warning(const SourceLocation& where, Diag code, std::string message, std::string hint);
    void Info(const SourceLocation& where, Diag code, std::string message, std::string hint);

    // Texts and ids.
    // A record's text kept beside the documents' sources, in the model: for the texts this pass
    // makes (qualified ids, keys) and any other text no token holds. A text equal to one of the
    // last few kept (the namespace, the page and section of a run of settings) is kept once.
    ModelText Keep(std::string_view text) const;
    // A text of the current namespace, or of the one given; every part is kept.
    Text MakeText(std::string_view key, std::string_view source) const;
    Text MakeTextIn(std::string_view textNamespace, std::string_view key, std::string_view source) const;
    void AssignText(Text& field, std::string_view source, std::string_view defaultKey,
                    std::string_view explicitKey) const;
    void CheckIdCharacters(const std::string& id, const SourceLocation& where);

    // Lookups over the model being built; pointers stay valid until their list grows.
    std::int64_t PageIndex(const std::string& id) const;
    std::int64_t SectionIndex(const std::string& id) const;
    std::int64_t SettingIndex(const std::string& id) const;
    Setting* ResolveSetting(const std::string& id, const std::string& prefix) const;
    Provider* FindProvider(const std::string& id) const;
    Menu* FindMenu(const std::string& id) const;
    MenuItem* FindMenuItem(const std::string& id) const;
    std::vector<std::string> PageIds() const;
    std::vector<std::string> SettingIds() const;
    std::vector<std::string> ProviderIds() const;
    std::vector<std::string> MenuItemIds() const;
    // "Did you mean" indexes for the checks of the finish pass, made at their first look-up: the
    // setting ids, and the last id segments of one page's settings, both in model order (which
    // holds from the last statement until OrderModel).
    const SuggestionIndex& SettingIdSuggestions();
    const SuggestionIndex& PageSettingNameSuggestions(const std::string& pageId);
    std::vector<std::string> ValuesOf(const Setting& setting) const;
    // The hint for a word that names none of the recipe's own records or names: "did you mean"
    // while the compile's suggestion budget lasts, the fallback once it is spent.
    std::string RecipeHint(std::string_view word, std::initializer_list<SuggestionSource> parts,
                           const std::string& fallback) const;
    // Whether the suggestion budget lasts, for a hint whose candidates cost a list of their own.
    bool Suggesting() const { return suggestionBudget.Left() > 0; }
    // Whether ValuesOf would list the value, without building the list.
    bool HasValue(const Setting& setting, const std::string& value) const;
    // The hint for a word that is not one of ValuesOf: the value it likely meant, or the first values.
    std::string ValuesHint(const Setting& setting, const std::string& word) const;

    // The model being built, where its diagnostics go, and the document being read.
    Model* model;
    // Where Keep puts its texts: a source of the model's own, with no text of a document.
    TokenTexts* madeTexts = nullptr;
    Diagnostics* diagnostics;
    const CompileOptions* options;
    std::int32_t documentIndex = 0;
    std::string ns;
    // The id maps and the working records kept beside the model's records.
    IdMap pageIds;
    IdMap sectionIds;
    IdMap settingIds;
    IdMap providerIds;
    std::vector<PageCompileRecord> pageWork;
    std::vector<SectionCompileRecord> sectionWork;
    std::vector<SettingCompileRecord> settingWork;
    std::vector<ProviderCompileRecord> providerWork;
    std::vector<VisibilityLine> visibilityLines;
    std::map<std::string, SourceLocation> renameLocations;
    std::set<std::string> hiddenProviders;
    std::map<std::string, MenuItemCompileRecord> menuItemWork;
    std::map<std::string, std::int64_t> titleLayers;
    std::int32_t imagesDocument = -1;
    std::int32_t tipsDocument = -1;
    std::int32_t holdDocument = -1;
    std::map<std::string, GroupWork> groupWork;
    std::map<std::string, SourceLocation> contextLocations;
    // What the did-you-mean searches of this pass may spend: the floor, which CompileRecipes raises
    // by the size of the documents.
    mutable SuggestionBudget suggestionBudget{kSuggestionStepsAtLeast};
    // The references of the condition being checked (CheckValueReferences).
    std::vector<ExprRef> referenceScratch;
    // The texts Keep put last, looked at before a text is kept again.
    mutable std::array<std::string_view, 4> recentlyKept{};
    mutable std::size_t nextRecentlyKept = 0;
    SuggestionIndex settingIdSuggestions;
    std::size_t settingIdSuggestionsFor = 0; // the settings it was made of, plus one
    std::map<std::string, SuggestionIndex> pageSettingNameSuggestions;
    // The option ids of each long choice that a value was checked against, made at its first check
    // (every check runs in the finish pass, when the settings no longer move).
    struct ChoiceValueIndex
    {
        std::size_t options = 0; // how many options it was made of
        IdMap ids;
        bool hasValues = false;
        SuggestionIndex values; // of ValuesOf, made at the first hint
    };
    mutable std::unordered_map<const Setting*, ChoiceValueIndex> choiceValueIndexes;
    // The index of a long choice's options, made again when its options changed.
    ChoiceValueIndex& OptionIndexOf(const Setting& setting) const;
};

} // namespace model_detail
} // namespace zq
