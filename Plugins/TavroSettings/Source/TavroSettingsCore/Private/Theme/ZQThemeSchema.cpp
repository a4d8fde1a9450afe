// The theme schema: the selectors, the properties each accepts and their forms.
#include "ZQThemeSchema.h"

#include <set>

namespace zq
{

namespace
{

using F = ThemeValueForm;

// Copies the literals into strings, so the lists below can be handed straight to ListContains and
// SuggestHint.
std::vector<std::string> Words(std::initializer_list<const char*> words)
{
    return std::vector<std::string>(words.begin(), words.end());
}

// In each entry the first flag opens the selector to the box properties and the second to the text
// properties; the list after them holds what is its own. "row" has only the first flag, so it
// takes "bg" although its own list is empty, while "title" has only the second and does not.
std::vector<ThemeSelectorInfo> BuildSchema()
{
    const std::vector<ThemePropertyInfo>& rule = RuleProperties();
    const std::vector<ThemePropertyInfo>& placement = PlacementProperties();
    // Shared by the item selectors of the main menu and the pause menu, so that both accept the
    // same properties. The list is copied into each entry.
    const std::vector<ThemePropertyInfo> menuItem = {{"icon_size", F::Length}, {"index", F::Flag}};
    // A dotted name is an entry of its own and gets nothing from the name before the dot:
    // "row.label" takes text properties and "offset_x", but none of the box properties of "row".
    // The order of entries is also the order of ThemeSelectorNames.
    return {
        {"screen", false, false, {{"font_scale", F::Number}}},
        {"panel", true, false, {}},
        {"header", true, false, {}},
        {"title", false, true, {}},
        {"subtitle", false, true, {}},
        {"tabs", true, false, {{"align", F::Word, "left|center"}}},
        {"tab", true, true, {{"icon_size", F::Length}}},
        {"tab.indicator",
         true,
         false,
         {{"kind", F::Word, "underline|pill|block|bar|notch|none"},
          {"thickness", F::Length},
          {"inset", F::Length}}},
        {"rail", true, false, {}},
        {"rail.item", true, true, {{"index", F::Flag}, {"icon_size", F::Length}}},
        {"list", false, false, {{"pad", F::Sides}, {"gap", F::Length}, {"wrap", F::Flag}}},
        {"section", false, true, {{"height", F::Length}, {"rule", F::Border}, {"pad", F::Sides}}},
        {"row", true, false, {}},
        {"row.label", false, true, {{"offset_x", F::Length}}},
        {"row.value", false, true, {}},
        {"row.marker",
         false,
         false,
         {{"kind", F::Word, "dot|diamond|bar|none"}, {"size", F::Length}, {"bg", F::Fill}}},
        {"focus",
         true,
         false,
         {{"kind", F::Word, "fill|outline|brackets|bar|underline|ring"},
          {"length", F::Length},
          {"sweep", F::Fill},
          {"sweep_width", F::Length},
          {"color", F::Color},
          {"inset", F::Length},
          {"ends", F::Word, "none|diamond|dot"},
          {"ends_size", F::Length}}},
        {"toggle",
         true,
         false,
         {{"kind", F::Word, "switch|checkbox|segmented|text"},
          {"knob", F::Length},
          {"knob_bg", F::Fill},
          {"track_on", F::Fill},
          {"track_off", F::Fill},
          {"knob_border", F::Border},
          {"text_on", F::Color},
          {"text_off", F::Color},
          {"shape", F::Word, "square|circle|diamond"},
          {"show_value", F::Flag}}},
        {"choice",
         false,
         false,
         {{"kind", F::Word, "chevrons|segmented"},
          {"chevron_size", F::Length},
          {"chevron_color", F::Color},
          {"dots", F::Flag},
          {"dot_size", F::Length},
          {"dot_on", F::Color},
          {"dot_off", F::Color},
          {"dot_shape", F::Word, "circle|square|diamond"},
          {"segment_bg", F::Fill},
          {"segment_on", F::Fill},
          {"text_on", F::Color},
          {"width", F::Length}}},
        {"slider",
         false,
         false,
         {{"kind", F::Word, "bar|segments"},
          {"width", F::Length},
          {"track_height", F::Length},
          {"track_bg", F::Fill},
          {"fill", F::Fill},
          {"radius", F::Corners},
          {"knob", F::Word, "none|circle|bar|diamond"},
          {"knob_size", F::Length},
          {"knob_bg", F::Fill},
          {"segments", F::Count},
          {"segment_gap", F::Length},
          {"value_width", F::Length},
          {"knob_border", F::Border}}},
        {"keycap", true, true, {}},
        {"glyph",
         false,
         false,
         {{"size", F::Length},
          {"stroke", F::Length},
          {"fill", F::Fill},
          {"color", F::Color},
          {"colors", F::Word, "ink|native"}}},
        {"button", true, true, {}},
        {"button.primary", true, true, {}},
        {"badge", true, true, {}},
        {"detail", true, false, {{"preview_height", F::Length}}},
        {"detail.title", false, true, {}},
        {"detail.body", false, true, {}},
        {"detail.reason", false, true, {}},
        {"detail.cost",
         false,
         false,
         {{"size", F::Length}, {"on", F::Color}, {"off", F::Color}, {"gap", F::Length}}},
        {"prompts", true, false, {{"align", F::Word, "left|center|right"}}},
        {"prompt", false, true, {{"glyph_size", F::Length}}},
        {"modal",
         true,
         false,
         {{"ring_color", F::Color},
          {"ring_width", F::Length},
          {"ring_size", F::Length},
          {"icon_size", F::Length}}},
        {"modal.dim", false, false, {{"bg", F::Fill}}},
        {"modal.title", false, true, {}},
        {"modal.body", false, true, {}},
        {"toast", true, true, {{"corner", F::Word, "top_left|top_right|bottom_left|bottom_right"}}},
        {"scrollbar",
         false,
         false,
         {{"width", F::Length}, {"bg", F::Fill}, {"radius", F::Corners}, {"track", F::Fill}}},
        {"ornament",
         false,
         false,
         {{"kind", F::Word, "double_rule|corners|diamonds|none"},
          {"color", F::Color},
          {"size", F::Length},
          {"inset", F::Length},
          {"rules", F::Number},
          {"corners", F::Word, "none|flourish|diamond|bracket"},
          {"marks", F::Word, "none|diamond"},
          {"gap", F::Length}}},
        {"mainmenu", true, false, placement},
        {"mainmenu.title", false, true, rule},
        {"mainmenu.logo", true, false, {}},
        {"mainmenu.item", true, true, menuItem},
        {"pause", true, false, placement},
        {"pause.title", false, true, rule},
        {"pause.item", true, true, menuItem},
        {"fps", true, true, {}},
        {"toast.icon", false, false, {{"size", F::Length}, {"color", F::Color}}},
        {"button.destructive", true, true, {}},
    };
}

} // namespace

// Returns a pointer into the table it was given, so that table must outlive the result. The tables
// used here are static or part of the static schema. If a name stood twice in one table, the first
// row would win.
const ThemePropertyInfo* FindPropertyInfo(const std::vector<ThemePropertyInfo>& table,
                                          const std::string& name)
{
    for (const ThemePropertyInfo& row : table)
    {
        if (name == row.Name)
        {
            return &row;
        }
    }
    return nullptr;
}

// Looks in the selector's own rows first, then the box rows, then the text rows, and the first
// match decides the form. "shadow" is in both shared tables, so a selector with both flags gets
// the box row. An own row could in the same way replace a shared one of the same name.
const ThemePropertyInfo* ThemeSelectorInfo::FindProperty(const std::string& name) const
{
    if (const ThemePropertyInfo* own = FindPropertyInfo(Properties, name))
    {
        return own;
    }
    if (Box)
    {
        if (const ThemePropertyInfo* box = FindPropertyInfo(BoxProperties(), name))
        {
            return box;
        }
    }
    if (Text)
    {
        return FindPropertyInfo(TextProperties(), name);
    }
    return nullptr;
}

// Collects the names in the order FindProperty searches them, for spelling hints. Nothing removes
// duplicates: a selector with both flags lists "shadow" twice.
std::vector<std::string> ThemeSelectorInfo::PropertyNames() const
{
    std::vector<std::string> names;
    const auto add = [&names](const std::vector<ThemePropertyInfo>& rows) {
        for (const ThemePropertyInfo& row : rows)
        {
            names.emplace_back(row.Name);
        }
    };
    add(Properties);
    if (Box)
    {
        add(BoxProperties());
    }
    if (Text)
    {
        add(TextProperties());
    }
    return names;
}

// The table is built on the first call and stays at the same address for the rest of the program.
// FindProperty hands out pointers to its rows, so it must not become a list returned by value.
const std::vector<ThemePropertyInfo>& BoxProperties()
{
    static const std::vector<ThemePropertyInfo> rows = {
        {"bg", F::Fill},          {"border", F::Border},       {"border_left", F::Border},
        {"border_right", F::Border}, {"border_top", F::Border},   {"border_bottom", F::Border},
        {"radius", F::Corners},   {"chamfer", F::Chamfer},     {"shadow", F::Shadow},
        {"glow", F::Glow},        {"pad", F::Sides},           {"height", F::Length},
        {"width", F::Length},     {"min_width", F::Length},    {"max_width", F::Length},
        {"gap", F::Length},       {"opacity", F::Fraction},    {"scale", F::Number},
        {"offset_x", F::Length},  {"offset_y", F::Length},
    };
    return rows;
}

// The third column is used by the Word form alone, as the '|' separated list of accepted words.
// "font" needs none because its form checks against FontRoles. "outline" borrows the Glow form, so
// "outline 2 #000000" is a length followed by a color.
const std::vector<ThemePropertyInfo>& TextProperties()
{
    static const std::vector<ThemePropertyInfo> rows = {
        {"font", F::FontRole},
        {"size", F::Length},
        {"color", F::Color},
        {"case", F::Word, "upper|none"},
        {"tracking", F::Number},
        {"shadow", F::Shadow},
        {"align", F::Word, "left|center|right"},
        {"outline", F::Glow},
    };
    return rows;
}

// Copied into the main menu and pause titles as their own rows. "gap" is repeated here because
// those titles have no box properties to take it from.
const std::vector<ThemePropertyInfo>& RuleProperties()
{
    static const std::vector<ThemePropertyInfo> rows = {
        {"rule", F::Border},
        {"rule_width", F::Length},
        {"rule_mark", F::Word, "none|diamond|dot"},
        {"gap", F::Length},
    };
    return rows;
}

// Copied into "mainmenu" and "pause" as their own rows. Both lack the text flag, so the "align"
// here does not meet the one in the text table.
const std::vector<ThemePropertyInfo>& PlacementProperties()
{
    static const std::vector<ThemePropertyInfo> rows = {
        {"align", F::Word, "left|center|right"},
        {"valign", F::Word, "top|center|bottom"},
        {"dim", F::Fill},
    };
    return rows;
}

// Built once on first use. Selector pointers from FindSelector point into this vector, so it has
// to stay unchanged after it is built.
const std::vector<ThemeSelectorInfo>& ThemeSchema()
{
    static const std::vector<ThemeSelectorInfo> schema = BuildSchema();
    return schema;
}

// Derived from the schema, so a selector added there turns up in the hints without a second list
// to maintain.
const std::vector<std::string>& ThemeSelectorNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const ThemeSelectorInfo& selector : ThemeSchema())
        {
            list.emplace_back(selector.Name);
        }
        return list;
    }();
    return names;
}

// Matches the full name exactly, dots included, and returns null for anything else. ParseStyle
// turns that null into a warning, and CompileStyles into a skip.
const ThemeSelectorInfo* FindSelector(const std::string& name)
{
    for (const ThemeSelectorInfo& selector : ThemeSchema())
    {
        if (name == selector.Name)
        {
            return &selector;
        }
    }
    return nullptr;
}

// Copied from the shared keyword array, so a keyword added there shows up here as well.
const std::vector<std::string>& ThemeStatementKeywords()
{
    static const std::vector<std::string> words(std::begin(kThemeStatementKeywords),
                                                std::end(kThemeStatementKeywords));
    return words;
}

// One list serves all selectors, with no check of whether a state suits the selector:
// "slider:error" is accepted just like "toast:error". A state absent from this list is skipped
// with a warning, whether written after a colon or as a nested block.
const std::vector<std::string>& WidgetStates()
{
    static const std::vector<std::string> states =
        Words({"hover", "focus", "pressed", "disabled", "selected", "changed", "on", "off", "empty",
               "capture", "info", "success", "warning", "error"});
    return states;
}

// AddPaletteEntry refuses these as names of colors. For example, "true" and "false" are taken as
// flags by CompileTokenValue before it tries a color, so a color with such a name could not be
// reached there.
const std::vector<std::string>& ReservedColorNames()
{
    static const std::vector<std::string> names =
        Words({"none", "alpha", "mix", "lighten", "darken", "gradient", "true", "false"});
    return names;
}

// Used both for the "font" property in styles and for the font statement, so the roles a style can
// ask for are the same ones a theme can supply a file for.
const std::vector<std::string>& FontRoles()
{
    static const std::vector<std::string> roles = Words({"display", "title", "body", "bold", "mono"});
    return roles;
}

// Decides only whether ParseVariant warns, and what it suggests. It does not decide which variants
// are stored.
const std::vector<std::string>& MenuVariants()
{
    static const std::vector<std::string> variants = Words({"high_contrast"});
    return variants;
}

// A new kind also needs its own branch in LayoutParameters, or it silently gets the list for
// "tabs", and a place in the fallback hint that ParseLayout spells out by hand.
const std::vector<std::string>& LayoutKinds()
{
    static const std::vector<std::string> kinds = Words({"rail", "tabs", "cinema", "frame"});
    return kinds;
}

// Returns a fresh list by value, which lets AllLayoutParameters move the names out of it.
std::vector<std::string> LayoutParameters(const std::string& kind)
{
    if (kind == "rail")
    {
        return Words({"rail_width", "content_width", "detail_width", "margin", "gap", "header_height",
                      "margin_min", "detail_min", "list_min", "rail_min", "rail_icons", "min_rows"});
    }
    if (kind == "cinema")
    {
        return Words({"list_x", "list_width", "detail_width", "detail_height", "margin", "gap",
                      "header_height", "margin_min", "detail_min", "list_min", "min_rows"});
    }
    if (kind == "frame")
    {
        return Words({"width", "height", "detail_height", "margin", "tab_height", "header_height",
                      "content_width", "gap", "margin_min", "width_min", "height_min", "min_rows"});
    }
    // Reached by "tabs", but also by any kind without a branch above, the empty one included.
    // ParseLayout therefore asks AllLayoutParameters when no kind was written.
    return Words({"content_width", "detail_width", "tab_height", "margin", "gap", "header_height",
                  "margin_min", "detail_min", "list_min", "min_rows"});
}

// The union of the lists of all kinds, in the order first met. "margin" is in all four lists and
// is kept once, from "rail", the first kind.
const std::vector<std::string>& AllLayoutParameters()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        std::set<std::string> seen;
        for (const std::string& kind : LayoutKinds())
        {
            for (std::string& name : LayoutParameters(kind))
            {
                // The set stores its own copy of the name, so moving the name into the result on
                // the next step leaves the set intact. The insert reports false for a name already
                // met.
                if (seen.insert(name).second)
                {
                    all.push_back(std::move(name));
                }
            }
        }
        return all;
    }();
    return names;
}

// Names a theme may give a motion to. The list is separate from the sound events, although
// "hover", "tab", "open" and "close" are in both; "focus" can have a motion but no sound.
const std::vector<std::string>& MotionEvents()
{
    static const std::vector<std::string> events =
        Words({"hover", "press", "focus", "value", "tab", "page", "open", "close", "stagger", "modal",
               "toast", "marker", "sweep", "pulse", "scroll", "screen_open", "screen_close"});
    return events;
}

// A name absent from this list makes ParseSound warn and drop the line, so a new event has to be
// added here before a theme can give it a sound.
const std::vector<std::string>& SoundEvents()
{
    static const std::vector<std::string> events =
        Words({"hover", "move", "confirm", "back", "toggle_on", "toggle_off", "tick", "tab", "error",
               "open", "close", "capture", "captured", "apply", "reset"});
    return events;
}

// Uses the same row type as style properties, so backdrop values share the same forms. "glow"
// differs from the box property of that name: here it is a layer, written as color, length and two
// fractions, while on a box it is a length and then a color.
const std::vector<ThemePropertyInfo>& BackdropEffects()
{
    static const std::vector<ThemePropertyInfo> rows = {
        {"blur", F::Length},       {"fallback", F::Color},     {"dim", F::Fill},
        {"vignette", F::Fraction}, {"grid", F::Glow},          {"scanlines", F::Glow},
        {"glow", F::GlowLayer},    {"glow2", F::GlowLayer},    {"glow3", F::GlowLayer},
        {"glow4", F::GlowLayer},   {"noise", F::Fraction},
    };
    return rows;
}

std::vector<std::string> SplitWords(const char* words)
{
    std::vector<std::string> list;
    // Null and empty text both mean no words, and the test must come first because the loop below
    // reads through the pointer at once.
    if (words == nullptr || *words == '\0')
    {
        return list;
    }
    const char* start = words;
    // The loop has no end condition because the terminator must be handled like a separator, or
    // the last word would be lost. "left|center" adds "left" at the bar and "center" at the
    // terminator.
    for (const char* p = words;; ++p)
    {
        if (*p == '|' || *p == '\0')
        {
            // An empty piece before a bar is kept, but one at the very end is dropped: "a||b"
            // gives three entries with an empty one in the middle, while "a|" gives just "a".
            if (*p == '|' || p != start)
            {
                list.emplace_back(start, p);
            }
            if (*p == '\0')
            {
                // Leaves before start is moved, which would otherwise point past the terminator.
                break;
            }
            start = p + 1;
        }
    }
    return list;
}

std::string JoinWithCommas(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
    {
        // Compares addresses and not texts, so a later word equal to the first still gets its
        // comma. For an empty list the body does not run, and front() is not called.
        if (&text != &texts.front())
        {
            joined += ", ";
        }
        joined += text;
    }
    return joined;
}

} // namespace zq
