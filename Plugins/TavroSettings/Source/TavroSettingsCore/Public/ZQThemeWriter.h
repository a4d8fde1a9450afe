// The theme writer: style edits back to theme text.
#pragma once

#include "ZQTheme.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Turns a project's style edits into theme text: one `override theme` block per compiled theme,
// compiled afterwards as one more theme document.
namespace zq
{

struct FontRegistry;

// A project's style edits. Every default keeps the theme's own setting.
struct StyleEdits
{
    // Colours to set, by palette name; sRGB channels 0..1.
    std::map<std::string, ThemeColor> Palette;
    std::string TitleFont; // a family for the display and title roles
    std::string TextFont;  // a family for the body and bold roles
    std::uint8_t Corners = 0; // 0 keep, 1 square, 2 rounded, 3 cut
    float CornerSize = 8.0f;  // pixels 0..32; read only with a corner shape
    std::int32_t Outline = -1; // pixels 0..4; negative keeps
    std::uint8_t Selection = 0; // 0 keep, 1 outline, 2 fill, 3 bar, 4 brackets, 5 underline
    float Blur = -1.0f; // 0..48; negative keeps
    float Shade = 1.0f; // factor on the backdrop dimming's opacity, 0.6..1.2; 1 keeps
    std::uint8_t Motion = 0; // 0 keep, 1 snappy, 2 smooth
    std::string Sounds;      // the id of a theme whose sounds to use, or "none"; empty keeps
    // 0 keep; 1 to 9 top left, top, top right, left, center, right, bottom left, bottom,
    // bottom right.
    std::uint8_t MenuPosition = 0;

    // True when no field changes anything; CornerSize alone is no edit.
    bool IsEmpty() const;
};

// The override text for every theme of the set but base, starting "zqset 1"; empty when the edits
// are empty or no theme receives a line. Only the font lines read `fonts`.
std::string WriteThemeFromEdits(const std::vector<Theme>& themes, const StyleEdits& edits,
                                const FontRegistry& fonts);

namespace ThemeWriter
{

// Four spaces, the line and a line feed.
void AppendLine(std::string& text, const std::string& line);
// "style a, b { p; q }"; nothing when either list is empty.
void WriteStyleLine(std::string& text, const std::vector<std::string>& selectors,
                    const std::vector<std::string>& properties);

// "#RRGGBB", with two alpha digits more when the alpha rounds below 255.
std::string ColorText(const ThemeColor& color);
// The text as a theme string that reads back to the same bytes.
std::string QuoteString(const std::string& text);
// Eight-digit colours whose alpha is FF shortened to six digits.
std::string DropOpaqueAlpha(const std::string& text);
// A fill as a theme value: none, a hex colour or a gradient.
std::string FillText(const ThemeFill& fill);

} // namespace ThemeWriter

} // namespace zq
