// The properties a setting block accepts: their enumeration and their table, row for row.
#pragma once

#include "ZQModel.h"

#include <cstddef>
#include <iterator>

namespace zq::model_detail
{

// The properties a setting block accepts, row for row with kSettingProperties.
enum class SettingProperty
{
    // Values count up from 0 and serve as row numbers: Desc is 0 and matches the first row, Range
    // is 3 and matches "range". A new property needs its enumerator and its row at the same place
    // in both lists.
    Desc,
    Keywords,
    Default,
    Range,
    Step,
    Format,
    Options,
    Fallback,
    Bind,
    Apply,
    Restart,
    Scope,
    // Accepted by settings of all kinds, while ReadOption refuses the same word inside an option.
    Visible,
    Enabled,
    Available,
    // The table admits toggles, sliders and choices, but ResolveValueLines still refuses to force
    // a choice whose options set other settings.
    Force,
    Note,
    Cost,
    Advanced,
    Optin,
    Preview,
    Icon,
    Order,
    After,
    Before,
    Action,
    Value,
    Confirm,
    Label,
    Key,
    // Not a property: standing last, it equals the number of enumerators before it, 30 here, so
    // new ones must go above it.
    Count,
};

// Order matters: hints list the properties of a kind in this order.
inline constexpr SettingPropertyInfo kSettingProperties[] = {
    {"desc", kAllKinds, "desc \"Description shown in the detail panel.\""},
    {"keywords", kAllKinds, "keywords \"extra, search, words\""},
    {"default", kToggles | kSliders | kChoices, "default <value> [on <platform>]"},
    {"range", kSliders, "range <min> .. <max>"},
    {"step", kSliders, "step <n>"},
    {"format", kSliders | kInfos,
     "format int|decimal1|decimal2|percent|percent100|degrees|ms|fps|nits|multiplier, or \"{0} px\""},
    {"options", kChoices, "options { <id> \"Label\" \xE2\x80\xA6 } or options from <source>"},
    {"fallback", kChoices, "fallback <option id>"},
    {"bind", kToggles | kSliders | kChoices | kButtons,
     "bind store | driver <name> [p=v\xE2\x80\xA6] | cvar <name> | reflect \"<class>\" get <Fn> set <Fn>"},
    {"apply", kToggles | kSliders | kChoices, "apply instant|confirm|restart|pending"},
    {"restart", kToggles | kSliders | kChoices, "restart"},
    {"scope", kToggles | kSliders | kChoices, "scope machine|user"},
    {"visible", kAllKinds, "visible when <condition>"},
    {"enabled", kAllKinds, "enabled when <condition> [else \"Reason shown to the player.\"]"},
    {"available", kAllKinds, "available when <condition>"},
    {"force", kToggles | kSliders | kChoices, "force <value> when <condition> [\"Reason shown to the player.\"]"},
    {"note", kAllKinds, "note \"Sentence added to the detail panel.\" [when <condition>]"},
    {"cost", kAllKinds, "cost [gpu <level>] [vram <level>] [cpu <level>] with none|minor|moderate|major"},
    {"advanced", kAllKinds, "advanced"},
    {"optin", kAllKinds, "optin"},
    {"preview", kAllKinds, "preview brightness|subtitles|colorblind|image \"file.png\""},
    {"icon", kAllKinds, "icon \"name\""},
    {"order", kAllKinds, "order <n>"},
    {"after", kAllKinds, "after <setting id>"},
    {"before", kAllKinds, "before <setting id>"},
    {"action", kButtons, "action <name> or action event \"<name>\""},
    {"value", kInfos, "value from <source>"},
    {"confirm", kButtons, "confirm \"Question asked before running it?\""},
    {"label", kAllKinds, "label \"Label\""},
    {"key", kAllKinds, "key \"localization.key\""},
};
// Stops the build when a row or an enumerator is added without its partner. It compares only the
// counts, so two swapped rows still compile and the order has to be checked by hand.
static_assert(std::size(kSettingProperties) == static_cast<std::size_t>(SettingProperty::Count));

} // namespace zq::model_detail
