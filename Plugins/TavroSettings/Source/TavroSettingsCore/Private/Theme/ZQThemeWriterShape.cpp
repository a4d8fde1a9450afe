// The writer's corner and outline lines.
#include "ZQThemeCompiler.h"
#include "Theme/ZQThemeWriterLines.h"

#include <algorithm>
#include <cmath>

namespace zq
{

namespace ThemeWriter
{

namespace
{

// Values of StyleEdits::Corners. Zero means no edit, and CornerText returns an empty text for a
// value outside these three.
constexpr std::uint8_t kSquare = 1;
constexpr std::uint8_t kRounded = 2;
constexpr std::uint8_t kCut = 3;

// The order here decides the order of the outline lines, since WriteGroupedStyleLines keeps first
// appearances.
constexpr const char* kOutlineSelectors[] = {
    "row", "button", "button.primary", "button.destructive", "keycap", "badge", "mainmenu.item", "panel", "modal", "toast",
};

// Parts that may carry an alignment of their own, which WriteMenuPositionLines has to bring in
// line with the menu's.
constexpr const char* kPositionedChildren[] = {"mainmenu.title", "mainmenu.item", "pause.title", "pause.item"};

struct MenuPlacement
{
    const char* Align;
    const char* Valign;
};

// By menu position 1 to 9, row by row from the top left.
constexpr MenuPlacement kMenuPlacements[] = {
    {"left", "top"},    {"center", "top"},    {"right", "top"},
    {"left", "center"}, {"center", "center"}, {"right", "center"},
    {"left", "bottom"}, {"center", "bottom"}, {"right", "bottom"},
};

// Presence is enough, whatever the value: a state with "radius 0" would still override the new
// shape.
bool SetsCorners(const ThemePropertyMap& properties)
{
    return properties.count("radius") != 0 || properties.count("chamfer") != 0;
}

} // namespace

// These parts take the base corner size; those in PanelSelectors take the larger panel size.
// pause.item joins them when the theme styles it.
std::vector<std::string> CornerSelectors(const Theme& theme)
{
    std::vector<std::string> selectors = {
        "row", "focus", "button", "button.primary", "button.destructive", "keycap", "badge", "mainmenu.item", "toggle",
    };
    if (theme.FindStyle("pause.item") != nullptr)
    {
        selectors.push_back("pause.item");
    }
    return selectors;
}

const std::vector<std::string>& PanelSelectors()
{
    static const std::vector<std::string> selectors = {"panel", "detail", "modal", "toast", "fps"};
    return selectors;
}

// Each shape sets both radius and chamfer, so nothing of the theme's previous shape stays. Size 8
// gives "radius 8; chamfer 0" when rounded and "radius 0; chamfer 8 tl br" when cut. The two
// properties travel as one text.
std::string CornerText(std::uint8_t shape, double size)
{
    const std::string length = RoundedText(size, 100.0, 100.0);
    switch (shape)
    {
    case kSquare:
        return "radius 0; chamfer 0";
    case kRounded:
        return "radius " + length + "; chamfer 0";
    case kCut:
        return "radius 0; chamfer " + length + " tl br";
    default:
        return {};
    }
}

void WriteCornerLines(std::string& text, const Theme& theme, const StyleEdits& edits)
{
    if (edits.Corners == 0)
    {
        return;
    }
    // NaN is tested first because its comparisons are false and a clamp would not replace it with
    // a bound.
    const float baseSize = std::isnan(edits.CornerSize) ? 0.0f : std::clamp(edits.CornerSize, 0.0f, 32.0f);
    // Panels get 1.6 times the base size in whole units: 8 gives 12.8, so 13. The limit of 32
    // applies to the base alone, so a panel can reach 51.
    const double panelSize = std::round(static_cast<double>(baseSize) * static_cast<double>(1.6f));
    const std::string baseCorners = CornerText(edits.Corners, baseSize);
    const std::string panelCorners = CornerText(edits.Corners, panelSize);
    if (baseCorners.empty())
    {
        return; // not a shape the writer knows
    }
    const std::vector<std::string> cornerSelectors = CornerSelectors(theme);
    WriteStyleLine(text, cornerSelectors, {baseCorners});
    WriteStyleLine(text, PanelSelectors(), {panelCorners});

    std::string sliderRadius = "0";
    // The slider takes half its track height as radius, which makes the track's ends fully round:
    // a height of 6 gives 3. The cut shape uses this too. Without a track height the radius is 0.
    if (edits.Corners != kSquare)
    {
        const ThemeValue* track = theme.FindStyleProperty("slider", "track_height");
        const double height = track != nullptr && !track->Numbers.empty() ? track->Numbers[0] : 0.0;
        sliderRadius = RoundedText(height / 2.0, 100.0, 100.0);
    }
    WriteStyleLine(text, {"slider"}, {"radius " + sliderRadius});

    // A state block that sets its own corners would keep them over the new shape.
    const auto writeStateLines = [&](const std::vector<std::string>& selectors, const std::string& corners) {
        // For a theme whose "button:hover" sets a radius, this adds a "button:hover" line with the
        // new corners. States that set neither corner property inherit nothing new and get no
        // line.
        for (const std::string& selector : selectors)
        {
            const ThemeStyle* style = theme.FindStyle(selector);
            if (style == nullptr)
            {
                continue;
            }
            for (const auto& [state, properties] : style->States)
            {
                if (SetsCorners(properties))
                {
                    WriteStyleLine(text, {selector + ":" + state}, {corners});
                }
            }
        }
    };
    writeStateLines(cornerSelectors, baseCorners);
    writeStateLines(PanelSelectors(), panelCorners);
}

// Finds the colour part of the selector's present border, so that a new width keeps the theme's
// colour. Without a visible border the answer is the palette name "line", which WriteOutlineLines
// checks before use.
std::string OutlineColor(const Theme& theme, const std::string& selector)
{
    const ThemeValue* border = theme.FindStyleProperty(selector, "border");
    if (border == nullptr || border->Kind != ThemeValueKind::Border || border->Fill.Kind == ThemeFillKind::None)
    {
        return "line";
    }
    // The source text is preferred because it keeps palette names and functions as written. "2
    // alpha(ink, 0.2)" starts with a number, so everything after the first blank is returned:
    // "alpha(ink, 0.2)". Otherwise the stored word is used, or failing that the fill as text.
    const std::vector<Token> tokens = TokenizeText(border->Source);
    const std::size_t blank = border->Source.find(' ');
    if (!tokens.empty() && tokens[0].kind == TokenKind::Number && blank != std::string::npos)
    {
        return border->Source.substr(blank + 1);
    }
    if (!border->Word.empty())
    {
        return DropOpaqueAlpha(border->Word);
    }
    return FillText(border->Fill);
}

// Merges selectors that share the same properties into one style line. If row and badge both get
// "border 2 line", they end up in a single line placed where row first appeared. The linear search
// suits the short selector list.
void WriteGroupedStyleLines(std::string& text, const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::vector<BorderLine> lines;
    for (const auto& pair : pairs)
    {
        const std::string& properties = pair.second;
        const auto found = std::find_if(lines.begin(), lines.end(),
                                        [&properties](const BorderLine& line) { return line.Properties == properties; });
        if (found != lines.end())
        {
            found->Selectors.push_back(pair.first);
        }
        else
        {
            lines.push_back(BorderLine{properties, {pair.first}});
        }
    }
    for (const BorderLine& line : lines)
    {
        WriteStyleLine(text, line.Selectors, {line.Properties});
    }
}

// A negative outline means no edit, 0 removes the borders, and widths above 4 are written as 4.
void WriteOutlineLines(std::string& text, const Theme& theme, const StyleEdits& edits)
{
    if (edits.Outline < 0)
    {
        return;
    }
    const std::int32_t width = std::min<std::int32_t>(edits.Outline, 4);
    const bool hasLine = PaletteNamesAfterEdits(theme, edits).count("line") != 0;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* selector : kOutlineSelectors)
    {
        // Removing a border needs no colour, so this case comes before the colour lookup and
        // applies even to a theme without "line".
        if (width == 0)
        {
            pairs.emplace_back(selector, "border 0 none");
            continue;
        }
        const std::string color = OutlineColor(theme, selector);
        // The fallback colour is a palette name; a theme without it keeps that part's border.
        if (color == "line" && !hasLine)
        {
            continue;
        }
        pairs.emplace_back(selector, "border " + std::to_string(width) + " " + color);
    }
    WriteGroupedStyleLines(text, pairs);
}

// Positions 1 to 9 are valid, and anything else writes nothing. The table counts from 0, so
// position 6 reads entry 5: right and center.
void WriteMenuPositionLines(std::string& text, const Theme& theme, const StyleEdits& edits)
{
    if (edits.MenuPosition < 1 || edits.MenuPosition > 9)
    {
        return;
    }
    const MenuPlacement& placement = kMenuPlacements[edits.MenuPosition - 1];
    const std::string align = std::string("align ") + placement.Align;
    const std::string valign = std::string("valign ") + placement.Valign;
    WriteStyleLine(text, {"mainmenu"}, {align, valign});
    if (theme.FindStyle("pause") != nullptr)
    {
        WriteStyleLine(text, {"pause"}, {align, valign});
    }
    for (const char* child : kPositionedChildren)
    {
        // A child with its own align would keep it against the moved menu, so it is overwritten.
        // Children that do not set one get no line, and valign is written for the containers
        // alone.
        if (theme.FindStyleProperty(child, "align") != nullptr)
        {
            WriteStyleLine(text, {child}, {align});
        }
    }
}

} // namespace ThemeWriter

} // namespace zq
