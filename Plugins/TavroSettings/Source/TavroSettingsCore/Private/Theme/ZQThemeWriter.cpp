// Writing a theme text from the player's style edits, and the small text helpers the writers share.
#include "ZQThemeWriter.h"

#include "ZQEasing.h"
#include "ZQHints.h"
#include "ZQLexer.h"
#include "ZQThemeCompiler.h"
#include "Theme/ZQThemeWriterLines.h"
#include "ZQValue.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace zq
{

// Each field has its own value for "not edited". Outline and Blur use negative numbers, so 0 is a
// real edit for them, and Shade is neutral at 1 within a small tolerance because it is a float.
bool StyleEdits::IsEmpty() const
{
    return Palette.empty() && TitleFont.empty() && TextFont.empty() && Corners == 0 && Outline < 0 &&
           Selection == 0 && Blur < 0.0f && std::fabs(Shade - 1.0f) <= 0.0001f && Motion == 0 && Sounds.empty() &&
           MenuPosition == 0;
}

// Returns null when either the selector or the property is missing. Otherwise the result points at
// the stored value rather than a copy, so it must not be kept beyond the theme.
const ThemeValue* Theme::FindStyleProperty(const std::string& selector, const std::string& property) const
{
    const ThemeStyle* style = FindStyle(selector);
    if (style == nullptr)
    {
        return nullptr;
    }
    const auto found = style->Properties.find(property);
    return found == style->Properties.end() ? nullptr : &found->second;
}

// Looks in the state's block first and falls back to the selector's plain property, so a value set
// only on the plain style is also found for a state. An empty state goes straight to the plain
// properties.
const ThemeValue* Theme::FindStyleStateProperty(const std::string& selector, const std::string& state,
                                                const std::string& property) const
{
    const ThemeStyle* style = FindStyle(selector);
    if (style == nullptr)
    {
        return nullptr;
    }
    if (!state.empty())
    {
        const auto block = style->States.find(state);
        if (block != style->States.end())
        {
            const auto found = block->second.find(property);
            if (found != block->second.end())
            {
                return &found->second;
            }
        }
    }
    const auto found = style->Properties.find(property);
    return found == style->Properties.end() ? nullptr : &found->second;
}

// Builds a complete text with one override block for each theme that has something to change. The
// blocks have the "override theme <id> { }" form that ThemeStatements::ParseHeader reads. The
// result is empty if no theme yields a line, even when the edits themselves are not empty.
std::string WriteThemeFromEdits(const std::vector<Theme>& themes, const StyleEdits& edits, const FontRegistry& fonts)
{
    if (edits.IsEmpty())
    {
        return {};
    }
    std::string text = "zqset 1\n";
    bool wroteBlock = false;
    for (const Theme& theme : themes)
    {
        if (theme.Id == "base")
        {
            continue;
        }
        const std::string lines = ThemeWriter::WriteStyleBlocks(theme, themes, edits, fonts);
        if (lines.empty())
        {
            // A theme without lines gets no block, and wroteBlock then stays false, so a bare
            // "zqset 1" header is never returned.
            continue;
        }
        text += "\noverride theme " + theme.Id + " {\n" + lines + "}\n";
        wroteBlock = true;
    }
    return wroteBlock ? text : std::string();
}

namespace ThemeWriter
{

// Gives only the lines inside a theme's block, without the header or braces. Every writer appends
// to the same text, so the order of the calls is the order of the lines. All themes are passed in
// because the sound lines take them too.
std::string WriteStyleBlocks(const Theme& theme, const std::vector<Theme>& themes, const StyleEdits& edits,
                             const FontRegistry& fonts)
{
    std::string text;
    if (edits.IsEmpty())
    {
        return text;
    }
    WritePaletteLines(text, theme, edits);
    WriteFontLines(text, edits, fonts);
    WriteCornerLines(text, theme, edits);
    WriteOutlineLines(text, theme, edits);
    WriteSelectionLines(text, theme, edits);
    WriteBackdropLines(text, theme, edits);
    WriteMotionLines(text, theme, edits);
    WriteSoundLines(text, theme, themes, edits);
    WriteMenuPositionLines(text, theme, edits);
    return text;
}

// The four spaces indent the line inside the override block that WriteThemeFromEdits puts around
// it.
void AppendLine(std::string& text, const std::string& line)
{
    text += "    ";
    text += line;
    text += '\n';
}

namespace
{

std::string Join(const std::vector<std::string>& parts, const char* separator)
{
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        if (i != 0)
        {
            joined += separator;
        }
        joined += parts[i];
    }
    return joined;
}

int ChannelByte(float channel)
{
    // NaN would pass through the clamp, and converting it to int is undefined, so it is turned
    // into 0 first. A channel of 0.5 gives 127.5, which rounds to 128.
    const double clamped = std::isnan(channel) ? 0.0 : std::clamp(static_cast<double>(channel), 0.0, 1.0);
    return static_cast<int>(std::round(clamped * 255.0));
}

} // namespace

// Writes one style line for several selectors at once. Selector "pause" with property "dim none"
// gives "style pause { dim none }". With either list empty nothing is written, as the line would
// have no target or no content.
void WriteStyleLine(std::string& text, const std::vector<std::string>& selectors,
                    const std::vector<std::string>& properties)
{
    if (selectors.empty() || properties.empty())
    {
        return;
    }
    AppendLine(text, "style " + Join(selectors, ", ") + " { " + Join(properties, "; ") + " }");
}

// Rounds at the scale of the multiplier, then divides: 12.34 with 10 and 10 becomes 123.4, then
// 123, then 12.3. A divisor other than the multiplier changes the unit as well.
std::string RoundedText(double x, double multiplier, double divisor)
{
    if (std::isnan(x))
    {
        return "0";
    }
    // Theme values are floats: anything beyond their range came from a float that overflowed.
    constexpr double largest = FLT_MAX;
    // The clamp turns infinity into a finite number, and a product that starts within float range
    // has ample room in a double.
    const double rounded = std::round(std::clamp(x, -largest, largest) * multiplier) / divisor;
    return ThemeNumberText(rounded);
}

std::string ColorText(const ThemeColor& color)
{
    char buffer[16];
    const int alpha = ChannelByte(color.A);
    // Opacity is judged on the rounded byte, not the float: an alpha of 0.999 becomes 255 and is
    // left out, while 0.5 becomes 128 and is written as 80.
    if (alpha < 255)
    {
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", ChannelByte(color.R), ChannelByte(color.G),
                      ChannelByte(color.B), alpha);
    }
    else
    {
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", ChannelByte(color.R), ChannelByte(color.G),
                      ChannelByte(color.B));
    }
    return buffer;
}

std::string QuoteString(const std::string& text)
{
    // The lexer refuses bytes that are not UTF-8 and has no escape for U+0000: both are written
    // as the replacement character, which is what the lexer would have made of them.
    static constexpr const char* replacement = "\xEF\xBF\xBD";
    std::string readable;
    readable.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        // Where char is signed, bytes from 0x80 up are negative and would pass the ASCII test
        // below, hence the unsigned copy.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0)
        {
            readable += replacement;
            ++i;
        }
        else if (byte < 0x80)
        {
            readable += text[i];
            ++i;
        }
        else
        {
            const DecodedCharacter decoded = DecodeUtf8OrReplace(text, i);
            if (decoded.valid)
            {
                readable.append(text, i, decoded.length);
            }
            else
            {
                readable += replacement;
            }
            // Invalid input also moves on by the decoded length, so that length must be at least 1
            // or the loop would not end.
            i += decoded.length;
        }
    }
    return "\"" + EscapeString(readable) + "\"";
}

// Shortens colours in a written value: "#1A2B3CFF" becomes "#1A2B3C", while "#1A2B3C80" and runs
// of any other length are copied as they are.
std::string DropOpaqueAlpha(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        out += text[i];
        if (text[i] != '#')
        {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && HexDigitValue(text[end]) >= 0)
        {
            ++end;
        }
        const std::size_t digits = end - (i + 1);
        // The length test comes first, which makes the two looks back from end stay within the
        // digits.
        const bool opaque = digits == 8 && (text[end - 2] == 'F' || text[end - 2] == 'f') &&
                            (text[end - 1] == 'F' || text[end - 1] == 'f');
        out.append(text, i + 1, opaque ? 6 : digits);
        i = end;
    }
    return out;
}

std::string FillText(const ThemeFill& fill)
{
    if (fill.Kind == ThemeFillKind::Solid)
    {
        return ColorText(fill.Color);
    }
    if (fill.Kind != ThemeFillKind::Gradient)
    {
        return "none";
    }
    // fmod keeps the sign, so -90 stays -90 and becomes 270 below, which is written as "up".
    double angle = std::fmod(static_cast<double>(fill.Angle), 360.0);
    if (angle < 0.0)
    {
        angle += 360.0;
    }
    const auto near = [angle](double target) { return std::fabs(angle - target) <= 0.001; };
    std::string direction;
    // 360 is tested as well because an angle just below a full turn, such as 359.9995, is as good
    // as 0.
    if (near(0.0) || near(360.0))
    {
        direction = "right";
    }
    else if (near(90.0))
    {
        direction = "down";
    }
    else if (near(180.0))
    {
        direction = "left";
    }
    else if (near(270.0))
    {
        direction = "up";
    }
    else
    {
        direction = FormatRounded(angle, 2) + "deg";
    }
    std::string text = "gradient(" + direction;
    for (const ThemeColor& stop : fill.Stops)
    {
        text += ", " + ColorText(stop);
    }
    return text + ")";
}

// Collects the colour names that will exist once the edits are applied: those of the theme plus
// the edited ones that are palette names.
std::set<std::string> PaletteNamesAfterEdits(const Theme& theme, const StyleEdits& edits)
{
    std::set<std::string> names;
    for (const auto& entry : theme.Palette)
    {
        names.insert(entry.first);
    }
    const std::map<std::string, ThemeColor> edited = EditedPalette(theme, edits);
    for (const auto& entry : edited)
    {
        if (IsPaletteName(entry.first))
        {
            names.insert(entry.first);
        }
    }
    // An edited accent also counts accent_hi and on_accent as present, even if the theme's own
    // palette lacks them.
    if (edited.count("accent") != 0)
    {
        names.insert("accent_hi");
        names.insert("on_accent");
    }
    return names;
}

// Returns the words that are not function names, judged by whether an opening bracket follows. In
// "alpha(accent, 0.5)" alpha is skipped and accent is kept. Counting starts at token first, so a
// caller can step over a leading name.
std::vector<std::string> UncalledWords(const std::string& text, std::size_t first)
{
    const std::vector<Token> tokens = TokenizeText(text);
    std::vector<std::string> words;
    for (std::size_t i = first; i < tokens.size(); ++i)
    {
        const bool called =
            i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Symbol && tokens[i + 1].text == "(";
        if (tokens[i].kind == TokenKind::Word && !called)
        {
            words.push_back(tokens[i].text);
        }
    }
    return words;
}

bool NamesMissingColor(const std::vector<std::string>& properties, const std::vector<std::string>& colors,
                       const std::set<std::string>& known)
{
    for (const std::string& property : properties)
    {
        // The first word is the property's own name.
        for (const std::string& word : UncalledWords(property, 1))
        {
            // Words outside the colors list, such as directions, are no reason to report a missing
            // colour. Only a listed colour that is absent from known is.
            if (ListContains(colors, word) && known.count(word) == 0)
            {
                return true;
            }
        }
    }
    return false;
}

} // namespace ThemeWriter

} // namespace zq
