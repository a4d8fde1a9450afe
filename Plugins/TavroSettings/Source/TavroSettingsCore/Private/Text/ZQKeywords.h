// The keyword lists of the recipe's blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

// The keywords each block of a recipe accepts, in the order hints list them; a block reader passes
// its list and its where phrase to Compiler::UnknownKeyword.
namespace zq::model_detail
{

// An enumerator's value is the index of its word in kTopLevelKeywords: Zqset is 0 and "zqset" is
// element 0, Loading is 20 and "loading" is element 20. A keyword is added, moved or removed in
// both places at the same position.
enum class TopLevelKeyword
{
    Zqset,
    Namespace,
    Import,
    Version,
    Rename,
    Strings,
    Page,
    Section,
    Toggle,
    Slider,
    Choice,
    Button,
    Info,
    Override,
    Hide,
    Enable,
    Input,
    Provider,
    Theme,
    Menu,
    Loading,
    // Must stay last, since its value stands for the number of keywords before it, 21 here.
    Count,
};

inline constexpr const char* kTopLevelKeywords[] = {
    "zqset", "namespace", "import", "version",  "rename", "strings", "page",
    "section", "toggle",  "slider", "choice",   "button", "info",    "override",
    "hide",  "enable",    "input",  "provider", "theme",  "menu",    "loading",
};
// Stops the build when a word is added on one side only. It compares sizes, not order, so keeping
// the positions in step is up to whoever edits the lists.
static_assert(std::size(kTopLevelKeywords) == static_cast<std::size_t>(TopLevelKeyword::Count));

// The lists from here to the where phrases have no enumeration beside them, so their words are
// bound to no index. A word such as "label" is repeated in every list whose block accepts it,
// because the lists don't inherit from one another.
inline constexpr const char* kPageKeywords[] = {
    "icon",  "order",  "scope",  "visible", "label",    "key",      "section",
    "toggle", "slider", "choice", "button", "info",     "bindings", "override",
};

inline constexpr const char* kSectionKeywords[] = {
    "order",  "advanced", "visible", "label", "key",      "toggle",
    "slider", "choice",   "button",  "info",  "override",
};

inline constexpr const char* kOptionKeywords[] = {
    "available", "enabled", "set", "unset", "label", "key",
};

inline constexpr const char* kBindingsKeywords[] = {"device", "slots", "label", "key"};

inline constexpr const char* kInputKeywords[] = {
    "reserve", "context", "category", "hide", "label", "remap_unmappable", "group", "shared",
};

inline constexpr const char* kGroupKeywords[] = {"context", "label", "key"};

inline constexpr const char* kSharedKeywords[] = {"context"};

inline constexpr const char* kProviderKeywords[] = {
    "kind",       "order",        "detect", "supported",    "reason",   "requires",  "temporal",
    "on_enable",  "on_disable",   "mode",   "default_mode", "owns",     "menu_suspend",
    "implies",    "conflicts",    "swapchain", "fact",      "label",    "key",
};

inline constexpr const char* kModeKeywords[] = {"supported", "percent", "on_enter", "label", "key"};

inline constexpr const char* kActionKeywords[] = {"call", "cvar", "unset", "restore"};

inline constexpr const char* kMenuKeywords[] = {"title", "item"};

inline constexpr const char* kMenuItemKeywords[] = {
    "action", "arrows", "confirm", "destructive", "visible", "enabled", "order", "label", "key",
};

inline constexpr const char* kLoadingKeywords[] = {"image", "tip", "min_time", "max_time", "hold"};

// The where phrases bring their own preposition and article, so a message can put one straight
// after its own words.
inline constexpr const char* kAtTopLevel = "at the top of the file";
inline constexpr const char* kInPage = "in a page";
inline constexpr const char* kInSection = "in a section";
inline constexpr const char* kInOption = "in an option";
inline constexpr const char* kInBindings = "in a bindings block";
inline constexpr const char* kInInputBlock = "in an input block";
inline constexpr const char* kInGroup = "in a group";
inline constexpr const char* kInShared = "in a shared block";
inline constexpr const char* kInProvider = "in a provider";
inline constexpr const char* kInMode = "in a mode";
inline constexpr const char* kInActions = "in a list of actions";
inline constexpr const char* kInMenu = "in a menu";
inline constexpr const char* kInMenuItem = "in a menu item";
inline constexpr const char* kInLoading = "in a loading block";
inline constexpr const char* kInSetting = "in a setting";

// A menu item's action kind (MenuItem::action), which the engine side's menu action enumeration
// shares; the words are what an action line writes.
enum class MenuAction : std::uint8_t
{
    // The position in this enumeration is also the index into kMenuActionWords, and ActionKind
    // hands the same number on. Moving an entry therefore changes the number other code compares
    // with.
    Play,
    Resume,
    Settings,
    OpenLevel,
    Restart,
    MainMenu,
    Quit,
    Event,
    // Stays last as the size that the check below the words relies on, 8 here.
    Count,
};

inline constexpr const char* kMenuActionWords[] = {
    "play", "resume", "settings", "open_level", "restart", "main_menu", "quit", "event",
};
static_assert(std::size(kMenuActionWords) == static_cast<std::size_t>(MenuAction::Count));

// A scoped enumeration doesn't convert to an integer by itself, so the stored number is made here:
// OpenLevel gives 3.
constexpr std::uint8_t ActionKind(MenuAction action)
{
    return static_cast<std::uint8_t>(action);
}

// Usage texts of the lines that several blocks share, as their hints write them.
inline constexpr const char* kLabelUsage = "label \"Label\"";
// The escaped quotes are part of the text, so a hint shows the line just as it is typed.
inline constexpr const char* kKeyUsage = "key \"localization.key\"";

} // namespace zq::model_detail
