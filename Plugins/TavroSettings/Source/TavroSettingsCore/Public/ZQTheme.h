// Compiled themes and the theme pass.
#pragma once

#include "ZQDiagnostics.h"
#include "ZQModel.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zq
{

struct CompileOptions;
struct Document;
struct PaletteResolver;

// sRGB-encoded channels as written in the theme; 1 is full intensity or opaque.
struct ThemeColor
{
    float R = 0.0f;
    float G = 0.0f;
    float B = 0.0f;
    float A = 1.0f;

    bool operator==(const ThemeColor&) const = default;
};

enum class ThemeFillKind : std::uint8_t
{
    None = 0,
    Solid = 1,
    Gradient = 2,
};

struct ThemeFill
{
    ThemeFillKind Kind = ThemeFillKind::None;
    ThemeColor Color;              // the solid colour; opaque black otherwise
    std::vector<ThemeColor> Stops; // a gradient's 2 to 4 colours in the order written
    float Angle = 0.0f;            // degrees, 0 right, 90 down, 180 left, 270 up
};

enum class ThemeValueKind : std::uint8_t
{
    None = 0,
    Number = 1,       // one float in Numbers
    Numbers = 2,      // two or more floats in Numbers
    Color = 3,
    Fill = 4,         // Color holds the solid colour, else transparent black
    Word = 5,
    String = 6,       // the string's content in Word
    Bool = 7,
    Border = 8,       // one length in Numbers and a Fill
    NumbersColor = 9, // one to three floats in Numbers and a Color
};

// One compiled argument list.
struct ThemeValue
{
    ThemeValueKind Kind = ThemeValueKind::None;
    std::vector<float> Numbers;
    ThemeColor Color;
    ThemeFill Fill;
    // A Word value's word or a String value's content; for colours and fills that named a palette
    // colour, their written form, so that they can be read again against another palette.
    std::string Word;
    // The arguments as written, token references not expanded.
    std::string Source;
    bool Flag = false;
    SourceLocation Location;

    // Reads a palette-derived colour or fill again through `palette`; a failed read keeps the
    // value as it was.
    void ResolveAgain(PaletteResolver& palette);
};

using ThemePropertyMap = std::map<std::string, ThemeValue>;

// The compiled style of one selector.
struct ThemeStyle
{
    std::string Name;
    ThemePropertyMap Properties;
    std::map<std::string, ThemePropertyMap> States;
};

using ThemeStyleMap = std::map<std::string, ThemeStyle>;

struct ThemeMotion
{
    float Duration = 0.15f; // seconds
    std::uint8_t Easing = 5; // index into EasingNames(); out_cubic
    float Frequency = 0.0f; // hertz, springs only
    float Damping = 1.0f;   // ratio, 1 critical; springs only
};

struct ThemeSound
{
    std::string File; // as written; empty for none
    float Volume = 1.0f;
    float Pitch = 1.0f;
    float Vary = 0.0f;
    std::string Document; // the document of the sound line, for resolving a relative File
};

struct ThemeFont
{
    std::string Role;
    std::string Family;   // the quoted file or family
    std::string Document; // the document of the font line, for resolving a relative file
};

struct ThemeVariant
{
    std::map<std::string, ThemeColor> Palette; // the variant's own palette lines only
    ThemeStyleMap Styles;
    std::map<std::string, std::string> PaletteTexts;
};

// One compiled theme, laid over the theme it extends. Holds no reference into the documents.
struct Theme
{
    std::string Id;
    Text Label;
    std::string Extends;
    std::string Directory;
    std::string LayoutKind = "tabs";
    ThemePropertyMap LayoutParams;
    std::map<std::string, ThemeColor> Palette;
    // The written form of each palette colour that reads as one colour, so that a variant or an
    // override can resolve the palette again.
    std::map<std::string, std::string> PaletteTexts;
    std::vector<ThemeFont> Fonts; // in role-name order
    ThemePropertyMap Tokens;
    std::map<std::string, ThemeMotion> Motion;
    std::map<std::string, ThemeSound> Sounds;
    ThemePropertyMap Backdrop;
    ThemeStyleMap Styles;
    std::map<std::string, ThemeVariant> Variants;
    SourceLocation Location;

    const ThemeStyle* FindStyle(const std::string& selector) const;
    // A property of the selector's own block, outside its state blocks; null when absent.
    const ThemeValue* FindStyleProperty(const std::string& selector, const std::string& property) const;
    // The property of the state block when it sets it, else of the selector's own block.
    const ThemeValue* FindStyleStateProperty(const std::string& selector, const std::string& state,
                                             const std::string& property) const;
};

// The themes of a compile, in order of first appearance of their ids.
namespace ThemeSet
{
const Theme* Find(const std::vector<Theme>& themes, const std::string& id);
}

// The theme pass over the `theme` and `override theme` blocks of the documents, in order (null
// entries are skipped); replaces `themes`. True when it reported no error.
bool CompileThemes(const std::vector<const Document*>& documents, std::vector<Theme>& themes,
                   Diagnostics& diagnostics, const CompileOptions& options);

} // namespace zq
