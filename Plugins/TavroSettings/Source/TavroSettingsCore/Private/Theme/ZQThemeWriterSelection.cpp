// The writer's selection lines: the focus look presets and the decorations they reset.
#include "Theme/ZQThemeWriterLines.h"

#include <cmath>

namespace zq
{

namespace ThemeWriter
{

namespace
{

// The palette names the presets are written in.
const std::vector<std::string>& PresetColors()
{
    // Must hold each palette name used in SelectionPresetFor. A preset colour missing from this
    // list would not be checked against the theme's palette, and its line would be written even
    // where the theme lacks it.
    static const std::vector<std::string> colors = {"accent", "ink", "on_accent"};
    return colors;
}

// Guards the read of Numbers[0]. Callers pass the neutral value as the fallback, so a value
// without numbers counts as having no effect.
float FirstNumber(const ThemeValue& value, float fallback)
{
    return value.Numbers.empty() ? fallback : value.Numbers[0];
}

// The line for one selector, unless it names a colour the theme's palette lacks.
void WriteFocusLine(std::string& text, const std::string& selector, const std::vector<std::string>& properties,
                    const std::set<std::string>& palette)
{
    // One missing colour drops the whole line of that selector, not just the property that names
    // it. The other selectors are judged on their own.
    if (!NamesMissingColor(properties, PresetColors(), palette))
    {
        WriteStyleLine(text, {selector}, properties);
    }
}

} // namespace

// Both property lists of each look contain a "border" entry. MergePresetProperties inserts the
// resets after it, so a list without one would lose them.
SelectionPreset SelectionPresetFor(std::uint8_t look)
{
    switch (look)
    {
    case 1: // outline
        return {{{"kind", "outline"},
                 {"bg", "alpha(accent, 0.12)"},
                 {"border", "3 accent"},
                 {"width", "3"},
                 {"color", "accent"}},
                "ink",
                "accent",
                "accent",
                {{"bg", "alpha(accent, 0.12)"}, {"border", "3 accent"}, {"color", "ink"}}};
    case 2: // fill
        // The accent lies behind the text here, so label, value and marks use on_accent; accent
        // would not show against it.
        return {{{"kind", "fill"}, {"bg", "accent"}, {"border", "0 none"}, {"width", "3"}, {"color", "on_accent"}},
                "on_accent",
                "on_accent",
                "on_accent",
                {{"bg", "accent"}, {"border", "0 none"}, {"color", "on_accent"}}};
    case 3: // bar
        return {{{"kind", "bar"},
                 {"width", "4"},
                 {"color", "accent"},
                 {"bg", "gradient(right, alpha(accent, 0.16), alpha(accent, 0))"},
                 {"border", "0 none"}},
                "ink",
                "accent",
                "accent",
                {{"bg", "gradient(right, alpha(accent, 0.16), alpha(accent, 0))"}, {"border", "0 none"}, {"color", "ink"}}};
    case 4: // brackets
        return {{{"kind", "brackets"},
                 {"width", "3"},
                 {"length", "14"},
                 {"color", "accent"},
                 {"bg", "alpha(accent, 0.1)"},
                 {"border", "0 none"}},
                "ink",
                "accent",
                "accent",
                {{"bg", "alpha(accent, 0.1)"}, {"border", "0 none"}, {"color", "ink"}}};
    case 5: // underline
        return {{{"kind", "underline"}, {"width", "3"}, {"color", "accent"}, {"bg", "none"}, {"border", "0 none"}},
                "ink",
                "accent",
                "accent",
                {{"bg", "none"}, {"border", "0 none"}, {"color", "ink"}}};
    default:
        // An unknown look yields an empty Focus list, which WriteSelectionLines takes as the sign
        // to write nothing.
        return {};
    }
}

// Reads what the theme sets for the selector in the given state and returns a neutral value for
// the decorations that would show. Unset or already invisible ones add nothing, which keeps the
// line short. The caller places the result with MergePresetProperties.
std::vector<std::string> FocusResets(const Theme& theme, const std::string& selector, const std::string& state,
                                     bool withSweep, bool cornersSet)
{
    std::vector<std::string> resets;
    const auto find = [&](const char* property) { return theme.FindStyleStateProperty(selector, state, property); };
    for (const char* side : {"border_left", "border_right", "border_top", "border_bottom"})
    {
        const ThemeValue* value = find(side);
        // A side border shows when it has both a width and a fill. "border_left 4 accent" is
        // reset, while a width of 0 or a fill of none is left alone.
        if (value != nullptr && FirstNumber(*value, 0.0f) > 0.0f && value->Fill.Kind != ThemeFillKind::None)
        {
            resets.push_back(std::string(side) + " 0 none");
        }
    }
    const ThemeValue* glow = find("glow");
    // A glow needs a size and a colour that is not fully transparent before it is worth resetting.
    if (glow != nullptr && FirstNumber(*glow, 0.0f) > 0.0f && glow->Color.A > 0.0f)
    {
        resets.push_back("glow 0 #00000000");
    }
    const ThemeValue* shadow = find("shadow");
    // The shadow is judged by its colour alone, so one with zero offsets is still reset if it has
    // any alpha.
    if (shadow != nullptr && shadow->Color.A > 0.0f)
    {
        resets.push_back("shadow 0 0 0 #00000000");
    }
    // With a corner shape chosen the corner lines already set the chamfer.
    const ThemeValue* chamfer = cornersSet ? nullptr : find("chamfer");
    if (chamfer != nullptr && FirstNumber(*chamfer, 0.0f) > 0.0f)
    {
        resets.push_back("chamfer 0");
    }
    // WriteSelectionLines passes true for "focus" and false for the menu items. The first has its
    // sweep and ends switched off, the others their scale.
    if (withSweep)
    {
        const ThemeValue* sweep = find("sweep");
        if (sweep != nullptr && sweep->Fill.Kind != ThemeFillKind::None)
        {
            resets.push_back("sweep none");
        }
        const ThemeValue* sweepWidth = find("sweep_width");
        if (sweepWidth != nullptr && FirstNumber(*sweepWidth, 0.0f) > 0.0f)
        {
            resets.push_back("sweep_width 0");
        }
        const ThemeValue* ends = find("ends");
        // The sweep fill, its width and the ends are tested separately, because a theme may set
        // any one of them without the others.
        if (ends != nullptr && ends->Word != "none")
        {
            resets.push_back("ends none");
        }
    }
    else
    {
        const ThemeValue* scale = find("scale");
        // The neutral scale is 1, so that is the fallback, and a tiny float difference from it
        // does not count.
        if (scale != nullptr && std::fabs(FirstNumber(*scale, 1.0f) - 1.0f) > 0.0001f)
        {
            resets.push_back("scale 1");
        }
    }
    return resets;
}

// Puts the resets directly after "border", so the side borders are cleared after the general
// border is set. For the fill look with a left border to clear, the order is kind, bg, border,
// border_left, width, color.
std::vector<std::string> MergePresetProperties(const std::vector<PresetProperty>& properties,
                                               const std::vector<std::string>& resets)
{
    std::vector<std::string> merged;
    for (const PresetProperty& property : properties)
    {
        merged.push_back(property.Name + " " + property.Value);
        if (property.Name == "border")
        {
            merged.insert(merged.end(), resets.begin(), resets.end());
        }
    }
    return merged;
}

// Writes the chosen look to the focus frame, the focused row's label and value, the choice marks
// and the menu items. Zero means no edit, and an unknown look also writes nothing.
void WriteSelectionLines(std::string& text, const Theme& theme, const StyleEdits& edits)
{
    if (edits.Selection == 0)
    {
        return;
    }
    const SelectionPreset preset = SelectionPresetFor(edits.Selection);
    if (preset.Focus.empty())
    {
        return; // not a look the writer knows
    }
    const bool cornersSet = edits.Corners != 0;
    // Taken after the palette edits, so a colour that the block itself adds counts as known to the
    // presets.
    const std::set<std::string> palette = PaletteNamesAfterEdits(theme, edits);
    // Here "focus" is a selector of its own, so its state is empty. The menu items below are
    // looked up by their base selector with the state "focus".
    WriteFocusLine(text, "focus",
                   MergePresetProperties(preset.Focus, FocusResets(theme, "focus", "", true, cornersSet)), palette);
    WriteFocusLine(text, "row.label:focus", {"color " + preset.LabelColor}, palette);
    WriteFocusLine(text, "row.value:focus", {"color " + preset.ValueColor}, palette);
    WriteFocusLine(text, "choice:focus", {"chevron_color " + preset.MarkColor, "dot_on " + preset.MarkColor}, palette);
    WriteFocusLine(text, "mainmenu.item:focus",
                   MergePresetProperties(preset.Item, FocusResets(theme, "mainmenu.item", "focus", false, cornersSet)),
                   palette);
    // A theme that does not style pause.item gets no focus line for it.
    if (theme.FindStyle("pause.item") != nullptr)
    {
        WriteFocusLine(text, "pause.item:focus",
                       MergePresetProperties(preset.Item, FocusResets(theme, "pause.item", "focus", false, cornersSet)),
                       palette);
    }
}

} // namespace ThemeWriter

} // namespace zq
