// The fixed vocabularies of the theme language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

// The fixed vocabularies of the theme language: statements, selectors with their properties,
// widget states, palette, font, layout, motion, sound and backdrop words. Every list is built once
// on first use and compared as exact, case-sensitive text.
namespace zq
{

// The form a property's value must have.
enum class ThemeValueForm : std::uint8_t
{
    Length = 0,    // one length: a number, optionally in px
    Number = 1,    // one number, plain, % or x
    Fraction = 2,  // 0 to 1, or 0% to 100%
    Count = 3,     // a whole number from 1 to 64
    Corners = 4,   // 1 or 4 lengths
    Sides = 5,     // 1, 2 or 4 lengths
    Color = 6,
    Fill = 7,      // a colour, a gradient or none
    Border = 8,    // a length and a fill
    Shadow = 9,    // 2 or 3 lengths, then a colour
    Glow = 10,     // a length and a colour
    GlowLayer = 11, // a colour, a length and two fractions
    Word = 12,     // one of the row's words
    FontRole = 13,
    Flag = 14,     // true or false
    Chamfer = 15,  // a length, optionally followed by the corners it cuts
};

struct ThemePropertyInfo
{
    const char* Name = "";
    ThemeValueForm Form = ThemeValueForm::Length;
    // The allowed words of a Word row joined by '|'; null for every other form.
    const char* Words = nullptr;
};

struct ThemeSelectorInfo
{
    const char* Name = "";
    bool Box = false;  // also takes the box properties
    bool Text = false; // also takes the text properties
    std::vector<ThemePropertyInfo> Properties;

    // The selector's own rows first, then the box rows, then the text rows; null when none.
    const ThemePropertyInfo* FindProperty(const std::string& name) const;
    // The accepted names in the order FindProperty searches them.
    std::vector<std::string> PropertyNames() const;
};

const std::vector<ThemePropertyInfo>& BoxProperties();
const std::vector<ThemePropertyInfo>& TextProperties();
const std::vector<ThemePropertyInfo>& RuleProperties();
const std::vector<ThemePropertyInfo>& PlacementProperties();

// Every selector of the menus, in schema order.
const std::vector<ThemeSelectorInfo>& ThemeSchema();
const std::vector<std::string>& ThemeSelectorNames();
const ThemeSelectorInfo* FindSelector(const std::string& name);
const ThemePropertyInfo* FindPropertyInfo(const std::vector<ThemePropertyInfo>& table,
                                          const std::string& name);

// The statements of a theme block, in the order hints list them.
enum class ThemeStatementKind
{
    Layout,
    Palette,
    Font,
    Token,
    Motion,
    Sound,
    Backdrop,
    Style,
    Variant,
    Count,
};

inline constexpr const char* kThemeStatementKeywords[] = {
    "layout", "palette", "font", "token", "motion", "sound", "backdrop", "style", "variant",
};
static_assert(std::size(kThemeStatementKeywords) == static_cast<std::size_t>(ThemeStatementKind::Count));

const std::vector<std::string>& ThemeStatementKeywords();

// The widget states, then the toast kinds, which style toasts as states do.
const std::vector<std::string>& WidgetStates();
// Words that cannot name a palette colour.
const std::vector<std::string>& ReservedColorNames();
const std::vector<std::string>& FontRoles();
// The variants the menus ask for.
const std::vector<std::string>& MenuVariants();

const std::vector<std::string>& LayoutKinds();
// The parameters a layout kind accepts; any kind other than rail, cinema and frame gets tabs'.
std::vector<std::string> LayoutParameters(const std::string& kind);
// The parameters of every kind, each once, for a layout statement that names no kind.
const std::vector<std::string>& AllLayoutParameters();

const std::vector<std::string>& MotionEvents();
const std::vector<std::string>& SoundEvents();
const std::vector<ThemePropertyInfo>& BackdropEffects();

// The words of a '|'-separated list; a piece between two bars counts even when empty, an empty
// last piece does not.
std::vector<std::string> SplitWords(const char* words);
std::string JoinWithCommas(const std::vector<std::string>& texts);

} // namespace zq
