// The settings model: pages, sections, settings, options, providers, menus and their vocabularies.
#pragma once

#include "ZQCondition.h"
#include "ZQDiagnostics.h"
#include "ZQLexer.h"
#include "ZQModelText.h"
#include "ZQValue.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zq
{

// A localizable text: translation catalogs find it under "ns:key"; a text without a key or a
// source counts as absent wherever texts are listed.
struct Text
{
    ModelText ns;
    ModelText key;
    ModelText source;

    Text() = default;
    // Each part is copied; the compiler sets the parts of its texts to texts the model keeps.
    Text(std::string_view textNamespace, std::string_view textKey, std::string_view sourceText)
        : ns(textNamespace), key(textKey), source(sourceText)
    {
    }

    // This text's namespace, ':' and the given key (the namespace part is written even when empty).
    std::string CatalogKey(const std::string& otherKey) const;
    std::string CatalogKey() const;
};

// A setting's note or a menu's title line, shown when its condition holds (always when empty).
struct TitleLine
{
    Text text;
    Condition when;
    SourceLocation location;
};

enum class SettingKind : std::uint8_t
{
    Toggle = 0,
    Slider = 1,
    Choice = 2,
    Button = 3,
    Info = 4,
};

inline constexpr std::size_t kSettingKindCount = 5;

struct SettingKindWords
{
    const char* name;
    const char* plural;
};

inline constexpr SettingKindWords kSettingKindWords[] = {
    {"toggle", "toggles"}, {"slider", "sliders"}, {"choice", "choices"},
    {"button", "buttons"}, {"info", "infos"},
};
static_assert(std::size(kSettingKindWords) == kSettingKindCount);
static_assert(static_cast<std::size_t>(SettingKind::Info) + 1 == kSettingKindCount);

// The kind's keyword ("setting" for a value outside the five kinds).
const char* KindName(SettingKind kind);
// The kind's bit in the kind masks of the property table and the driver catalogue: 1 << kind.
unsigned KindMask(SettingKind kind);
// The kind masks of single kinds and of all five, as KindMask gives them.
inline constexpr unsigned kToggles = 1u << static_cast<unsigned>(SettingKind::Toggle);
inline constexpr unsigned kSliders = 1u << static_cast<unsigned>(SettingKind::Slider);
inline constexpr unsigned kChoices = 1u << static_cast<unsigned>(SettingKind::Choice);
inline constexpr unsigned kButtons = 1u << static_cast<unsigned>(SettingKind::Button);
inline constexpr unsigned kInfos = 1u << static_cast<unsigned>(SettingKind::Info);
inline constexpr unsigned kAllKinds = kToggles | kSliders | kChoices | kButtons | kInfos;

// The plurals of the kinds whose bits are set, in kind order, joined by ", ".
std::string KindPlurals(unsigned mask);
// True for exactly "toggle", "slider", "choice", "button" or "info"; the kind is left untouched
// otherwise.
bool ParseSettingKind(const std::string& word, SettingKind& kind);

// When a changed value takes effect; the words are what an `apply` line writes.
enum class ApplyMode : std::uint8_t
{
    Instant = 0,
    Confirm = 1,
    Restart = 2,
    Pending = 3,
};

inline constexpr const char* kApplyModeWords[] = {"instant", "confirm", "restart", "pending"};
static_assert(std::size(kApplyModeWords) == static_cast<std::size_t>(ApplyMode::Pending) + 1);

// Which saved document keeps a value; the words are what a `scope` line writes.
enum class SettingScope : std::uint8_t
{
    Machine = 0,
    User = 1,
};

inline constexpr const char* kSettingScopeWords[] = {"machine", "user"};
static_assert(std::size(kSettingScopeWords) == static_cast<std::size_t>(SettingScope::User) + 1);

// The platform words a `default ... on <platform>` line or a "platform." fact may name, in the
// order hints list them.
enum class Platform : std::uint8_t
{
    Desktop,
    Console,
    Handheld,
    Mobile,
    Windows,
    Linux,
    Mac,
    Xbox,
    Switch,
    PlayStation,
    SteamDeck,
    Count,
};

inline constexpr const char* kPlatformWords[] = {
    "desktop", "console", "handheld", "mobile", "windows", "linux", "mac", "xbox", "switch", "playstation", "steamdeck",
};
static_assert(std::size(kPlatformWords) == static_cast<std::size_t>(Platform::Count));

// How specific each platform word is: the most specific matching default line wins.
inline constexpr std::int32_t kPlatformRanks[] = {1, 1, 3, 1, 2, 2, 2, 4, 4, 4, 5};
static_assert(std::size(kPlatformRanks) == static_cast<std::size_t>(Platform::Count));

// One `visible`, `enabled` or `available` line; the text is the reason of an `enabled` line.
struct ConditionalText
{
    Condition when;
    Text text;
    SourceLocation location;
};

struct ForceRule
{
    Value value;
    Condition when;
    Text reason;
    SourceLocation location;
};

struct PlatformDefault
{
    ModelText platform;
    Value value;
};

// What choosing an option sets; an `unset` line leaves the value of kind None.
struct SetLine
{
    ModelText setting;
    Value value;
    SourceLocation location;
};

struct StringPair
{
    ModelText first;
    ModelText second;
};

// One name=value argument, the value as its token so that checks can point at it.
struct Parameter
{
    std::string name;
    Token value;
};

struct Option
{
    ModelText id;
    Text label;
    std::vector<ConditionalText> available;
    std::vector<ConditionalText> enabled;
    std::vector<SetLine> sets;
    SourceLocation location;
};

// How a setting's value reaches the engine: kind 0 store, 1 driver, 2 console variable,
// 3 reflection.
struct BindSpec
{
    std::uint8_t kind = 0;
    // A string of its own: callers hand it on as a C string.
    std::string name;
    std::vector<Parameter> params;
    ModelText priority;
    double scale = 1.0;
    std::vector<StringPair> map;
    ModelText getter;
    ModelText setter;
    ModelText save;
    ModelText reflectScope;
    SourceLocation location;

    // The first parameter with exactly this name, or null.
    const Parameter* FindParameter(const std::string& parameterName) const;
};

// A `default` line, or an option's `set` or `unset` line, as read; the finish pass turns it into a
// value once every document has been read.
struct Assignment
{
    std::string platform;
    std::string target;
    std::string owner;
    Token value;
    SourceLocation location;
    std::int32_t layer = 0;
    bool unset = false;
};

// One row of the settings menu.
struct Setting
{
    ModelText id;
    ModelText page;
    ModelText section;
    SettingKind kind = SettingKind::Toggle;
    Text label;
    Text desc;
    Text keywords;
    ModelText icon;
    Value defaultValue;
    std::vector<PlatformDefault> platformDefaults;
    bool hasRange = false;
    double min = 0.0;
    double max = 1.0;
    double step = 0.0;
    ModelText format;
    bool wholeNumbers = false;
    std::vector<Option> options;
    ModelText optionSource;
    std::vector<Parameter> optionSourceParams;
    ModelText fallback;
    BindSpec bind;
    ApplyMode applyMode = ApplyMode::Instant;
    SettingScope scope = SettingScope::User;
    bool scopeGiven = false;
    std::vector<ConditionalText> visible;
    std::vector<ConditionalText> enabled;
    std::vector<ConditionalText> available;
    std::vector<ForceRule> forceRules;
    std::vector<TitleLine> notes;
    std::uint8_t costGpu = 255; // 0 none, 1 minor, 2 moderate, 3 major, 255 not given
    std::uint8_t costVram = 255;
    std::uint8_t costCpu = 255;
    bool advanced = false;
    bool optin = false;
    bool optinEnabled = false;
    bool hidden = false;
    ModelText preview;
    ModelText previewImage;
    ModelText action;
    std::vector<Parameter> actionParams;
    Text confirm;
    ModelText valueSource;
    std::int32_t order = 0;
    ModelText after;
    ModelText before;
    SourceLocation location;
};

// A `bindings` block of a page: the key-binding rows it shows.
struct BindingsEntry
{
    std::string id;
    std::string device; // "kbm" or "gamepad"; empty until a `device` line
    Text label;
    std::int32_t slots = 1;
    SourceLocation location;
};

// A bindings row's device word as the input binding table's device byte: "kbm" 0, "gamepad" 1,
// exactly; false, with the byte untouched, for any other word.
bool ParseDeviceKind(const std::string& word, std::uint8_t& kind);

struct Page
{
    std::string id;
    Text label;
    std::string icon;
    std::int32_t order = 0;
    SettingScope scope = SettingScope::User;
    bool hidden = false;
    std::vector<ConditionalText> visible;
    std::vector<std::string> sections;
    std::vector<BindingsEntry> bindings;
    SourceLocation location;
};

struct Section
{
    std::string id;
    std::string page;
    Text label;
    std::int32_t order = 0;
    bool advanced = false;
    bool hidden = false;
    std::vector<ConditionalText> visible;
    std::vector<std::string> settings;
    SourceLocation location; // empty while the section exists only implicitly
};

struct InputActionRule
{
    std::string pattern; // action name, '*' as wildcard
    bool hidden = false;
    Text label;
};

struct InputCategory
{
    std::string name;
    std::int32_t order = 0;
    Text label;
};

struct InputGroup
{
    std::string id;
    Text label;
    std::vector<std::string> contexts;
    SourceLocation location;
};

struct InputBlock
{
    std::vector<std::string> reservedKeys;
    std::vector<std::string> contexts;
    std::vector<InputActionRule> actionRules;
    std::vector<InputCategory> categories;
    bool remapUnmappable = true;
    std::vector<InputGroup> groups;
    std::vector<std::string> sharedContexts;
};

// One step of an action list, or the call of a write clause: kind 0 call, 1 set a console
// variable, 2 unset it, 3 restore it.
struct ActionStep
{
    std::uint8_t kind = 0;
    std::string classPath;
    std::string function;
    std::vector<Parameter> params;
    std::string output;
    std::string cvar;
    Token value;
    std::string priority;
    SourceLocation location;
};

// A clause that reads a value from the engine: a call, a console variable or a constant.
struct WriteSpec
{
    bool given = false;
    ActionStep call;
    std::string cvar;
    double value = 0.0;
    bool isValue = false;
    std::vector<StringPair> reasonEntries;
    std::vector<Text> reasonTexts;
};

struct ProviderMode
{
    std::string id;
    Text label;
    WriteSpec supported;
    WriteSpec percent;
    std::vector<ActionStep> onEnter;
    SourceLocation location;
};

struct OwnedSetting
{
    std::string setting; // setting id or driver name
    Text reason;
};

struct ImpliedValue
{
    std::string setting;
    std::string value;
    Text reason;
};

struct SwapChainLine
{
    std::string provider;
    std::vector<ActionStep> steps;
    SourceLocation location;
};

struct ProviderFact
{
    std::string name;
    bool negated = false;
    WriteSpec source;
    SourceLocation location;
};

// An image technology: upscaler, frame generation, latency reduction or anti-aliasing.
struct Provider
{
    std::string id;
    Text label;
    std::string kind;
    std::int32_t order = 0;
    std::vector<std::string> detectPlugins;
    std::vector<std::string> detectCvars;
    WriteSpec supported;
    WriteSpec reason;
    std::vector<std::string> requiredRhis;
    bool temporal = false;
    bool menuSuspend = false;
    std::vector<ActionStep> onEnable;
    std::vector<ActionStep> onDisable;
    std::vector<ProviderMode> modes;
    std::string defaultMode;
    std::vector<OwnedSetting> owns;
    std::vector<ImpliedValue> implies;
    std::vector<std::string> conflicts;
    std::vector<SwapChainLine> swapchains;
    std::vector<ProviderFact> facts;
    SourceLocation location;
};

struct MenuItem
{
    std::string id; // menu id, '.', item id
    Text label;
    // play 0, resume 1, settings 2, open_level 3, restart 4, main_menu 5, quit 6, event 7
    std::uint8_t action = 0;
    std::string actionArg;
    std::string arrowLeft;
    std::string arrowRight;
    Text confirm;
    bool destructive = false;
    std::vector<ConditionalText> visible;
    std::vector<ConditionalText> enabled;
    std::int32_t order = 100;
    bool hidden = false;
    SourceLocation location;
};

struct Menu
{
    std::string id; // "main" or "pause"
    std::vector<TitleLine> titles;
    std::vector<MenuItem> items;
    SourceLocation location;
};

struct LoadingBlock
{
    std::vector<std::string> images;
    std::vector<SourceLocation> imageLocations;
    std::vector<Text> tips;
    double minTime = 0.0;
    double maxTime = 20.0;
    bool holdStreamed = false;
    bool holdPawn = false;
    bool declared = false;
    SourceLocation location;
};

// A `rename` line: the old id and the new one.
struct NamePair
{
    std::string first;
    std::string second;
    SourceLocation location;
};

// 64-bit FNV-1a over the id's bytes; the hash of every id map of the model and the compiler.
std::uint64_t HashId(std::string_view id);

struct IdHash
{
    std::size_t operator()(const std::string& id) const
    {
        return static_cast<std::size_t>(HashId(id));
    }
};

// Id → position in one record vector; the first record of an id wins.
using IdIndex = std::unordered_map<std::string, std::uint64_t, IdHash>;

// The first record with exactly this id, or null. A stale index costs a scan, never a wrong answer.
template <typename Record>
const Record* FindById(const std::vector<Record>& records, const IdIndex& index, const std::string& id)
{
    const auto found = index.find(id);
    if (found != index.end() && found->second < records.size() && records[found->second].id == id)
    {
        return &records[found->second];
    }
    for (const Record& record : records)
    {
        if (record.id == id)
        {
            return &record;
        }
    }
    return nullptr;
}

template <typename Record>
void RebuildIdIndex(const std::vector<Record>& records, IdIndex& index)
{
    index.clear();
    index.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        index.emplace(records[i].id, static_cast<std::uint64_t>(i));
    }
}

// The compiled settings model: a plain value, records in model order, referring to each other by id.
struct Model
{
    std::vector<Page> pages;
    std::vector<Section> sections;
    std::vector<Setting> settings;
    std::vector<Provider> providers;
    std::vector<SwapChainLine> hiddenProviderSwapchains;
    std::vector<NamePair> renames;
    InputBlock input;
    std::map<std::string, Text> strings;
    std::int32_t schemaVersion = 1;
    std::vector<Menu> menus;
    LoadingBlock loading;
    IdIndex pageIndex;
    IdIndex sectionIndex;
    IdIndex settingIndex;
    IdIndex providerIndex;
    // The parsed texts its records' tokens and texts view, and the texts its compile made, kept for
    // as long as the model and shared by its copies.
    std::vector<std::shared_ptr<const DocumentSource>> sources;

    const Page* FindPage(const std::string& id) const;
    const Section* FindSection(const std::string& id) const;
    const Setting* FindSetting(const std::string& id) const;
    const Provider* FindProvider(const std::string& id) const;
    const Text* FindString(const std::string& key) const;

    // Every localizable text of the model once per catalog key, the first in model order winning.
    std::vector<Text> CollectTexts() const;

    // The records of the section's setting ids, in the section's order; ids the model lacks are
    // skipped.
    std::vector<const Setting*> GetSectionSettings(const Section& section) const;

    // The id a rename chain leads to from `id`; a cycle of renames ends after one step per line.
    static std::string ResolveRename(const Model& model, const std::string& id);
};

// The rename lines of a model placed once, for readers that resolve many ids: Resolve gives what
// Model::ResolveRename gives, without reading every line for each id. The model outlives it.
class RenameResolver
{
public:
    explicit RenameResolver(const Model& model);
    std::string Resolve(const std::string& id) const;

private:
    std::unordered_map<std::string_view, const std::string*> firstLines; // old id → new id of its first line
    std::size_t steps = 0;
};

// prefix + "." + id when both are given; otherwise whichever is not empty.
std::string QualifyId(const std::string& prefix, const std::string& id);
// An id written inside a page: one without a '.' gets the page id in front; a dotted id is full.
std::string QualifyLocalId(const std::string& id, const std::string& prefix);
// The text after the last '.', or the whole id.
std::string LastIdSegment(const std::string& id);
// The label shown for a record without one: the last id segment, '_' as blanks, first letter
// upper case.
std::string DisplayNameFromId(const std::string& id);

// One row of the table of properties a setting block accepts.
struct SettingPropertyInfo
{
    const char* name;
    unsigned kinds; // KindMask bits of the kinds whose block accepts it
    const char* usage;
};

// One engine driver a `bind driver` line may name.
struct BuiltinDriverInfo
{
    const char* name;
    unsigned kinds;
    const char* parameter; // empty when the driver takes none
    const char* values;    // allowed parameter values separated by '|'; empty when any is allowed
    bool required;
};

std::span<const SettingPropertyInfo> SettingProperties();
std::span<const BuiltinDriverInfo> BuiltinDrivers();
// The row with exactly this name, or null.
const SettingPropertyInfo* FindSettingProperty(const std::string& word);
const BuiltinDriverInfo* FindBuiltinDriver(const std::string& name);

} // namespace zq
