// The line writers of one theme's override block, in the order the block holds their lines, and
// the small texts they share. None of them reports anything: an edit that cannot be applied to a
// theme writes nothing for it.
#pragma once

#include "ZQFonts.h"
#include "ZQTheme.h"
#include "ZQThemeWriter.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zq
{

// The families used only for display and title roles, never for body text.
const std::vector<std::string>& DisplayFontFamilies();

// The faces a family gives the font roles, as the font registry names their files.
struct FontFaceChoice
{
    std::string Display;
    std::string Title;
    std::string Body;
    std::string Bold;
    bool CanTitle = false;
    bool CanBody = false;
};

// One grouped line of the outline writer: selectors in order of first appearance.
struct BorderLine
{
    std::string Properties;
    std::vector<std::string> Selectors;
};

struct PresetProperty
{
    std::string Name;
    std::string Value;
};

// One selection look as fixed properties in terms of accent, ink and on_accent.
struct SelectionPreset
{
    std::vector<PresetProperty> Focus; // for focus
    std::string LabelColor;            // row.label:focus
    std::string ValueColor;            // row.value:focus
    std::string MarkColor;             // choice:focus chevrons and dots
    std::vector<PresetProperty> Item;  // mainmenu.item:focus and pause.item:focus
};

struct DurationRange
{
    float Shortest = 0.1f;
    float Longest = 0.3f;
};

namespace ThemeWriter
{

// The statement lines of one theme's block, already indented; empty when nothing applies.
std::string WriteStyleBlocks(const Theme& theme, const std::vector<Theme>& themes, const StyleEdits& edits,
                             const FontRegistry& fonts);

// round(x * multiplier) / divisor as theme text: no negative zero, and never a form the lexer
// cannot read back (no exponent, no inf or nan).
std::string RoundedText(double x, double multiplier, double divisor);
// The palette names a theme's block may use: the theme's own and those its palette lines write.
std::set<std::string> PaletteNamesAfterEdits(const Theme& theme, const StyleEdits& edits);
// The words of a theme value that name a colour or token: words not called as functions, from
// token `first` on.
std::vector<std::string> UncalledWords(const std::string& text, std::size_t first);
// True when a word of the properties' values (not a function name) is one of `colors` but not
// one of `known`: such a line would name a colour the theme lacks.
bool NamesMissingColor(const std::vector<std::string>& properties, const std::vector<std::string>& colors,
                       const std::set<std::string>& known);

// Palette, fonts, motion and sounds.
bool IsPaletteName(const std::string& name);
std::string MatchPaletteName(const Theme& theme, const std::string& name);
// The edited colours by the names the theme spells them with.
std::map<std::string, ThemeColor> EditedPalette(const Theme& theme, const StyleEdits& edits);
void WritePaletteLines(std::string& text, const Theme& theme, const StyleEdits& edits);
FontFaceChoice ChooseFontFaces(const FontFamily& family);
void WriteFontLines(std::string& text, const StyleEdits& edits, const FontRegistry& fonts);
DurationRange DurationBounds(const std::string& event);
std::string MotionText(const ThemeMotion& motion);
void WriteMotionLines(std::string& text, const Theme& theme, const StyleEdits& edits);
// "sound <event> <file> volume …", or "sound <event> none" without a sound that plays a file.
std::string SoundText(const std::string& event, const ThemeSound* sound);
void WriteSoundLines(std::string& text, const Theme& theme, const std::vector<Theme>& themes,
                     const StyleEdits& edits);

// Corners, outlines and the menu position.
std::vector<std::string> CornerSelectors(const Theme& theme);
const std::vector<std::string>& PanelSelectors();
std::string CornerText(std::uint8_t shape, double size);
void WriteCornerLines(std::string& text, const Theme& theme, const StyleEdits& edits);
std::string OutlineColor(const Theme& theme, const std::string& selector);
void WriteGroupedStyleLines(std::string& text, const std::vector<std::pair<std::string, std::string>>& pairs);
void WriteOutlineLines(std::string& text, const Theme& theme, const StyleEdits& edits);
void WriteMenuPositionLines(std::string& text, const Theme& theme, const StyleEdits& edits);

// Selection looks.
SelectionPreset SelectionPresetFor(std::uint8_t look);
// Properties that switch off the theme's own decorations of a focused part.
std::vector<std::string> FocusResets(const Theme& theme, const std::string& selector, const std::string& state,
                                     bool withSweep, bool cornersSet);
std::vector<std::string> MergePresetProperties(const std::vector<PresetProperty>& properties,
                                               const std::vector<std::string>& resets);
void WriteSelectionLines(std::string& text, const Theme& theme, const StyleEdits& edits);

// Backdrop blur and shade.
void WriteBackdropLines(std::string& text, const Theme& theme, const StyleEdits& edits);
std::string ScaleFillAlpha(const ThemeValue& value, float factor);
std::string ColorWithAlpha(const std::string& words, const ThemeColor& color, float alpha);
bool HasColorWord(const std::string& text);
bool SplitCall(const std::string& text, const std::string& name, std::vector<std::string>& args);

} // namespace ThemeWriter

} // namespace zq
