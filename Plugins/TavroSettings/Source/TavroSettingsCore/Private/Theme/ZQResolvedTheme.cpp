// A theme resolved for use: colours after overrides and variants, styles by selector and state, fonts.
#include "ZQResolvedTheme.h"
#include "ZQThemeCompiler.h"

#include <utility>

namespace zq
{

namespace
{

// Builds the colours, styles and effects in force for a theme, a variant and a set of overrides,
// then answers lookups on them. The constructor merges the variant's styles over copies of the
// theme's, and when colours may have changed it resolves the palette and reads stored colour texts
// again with the same resolver. Lookups change nothing; a style is merged with its states on each
// call. Fonts, layout, motion and sounds are read through the kept theme pointer, so the theme
// must still exist when they are asked for.
const ThemeColor kTransparent{0.0f, 0.0f, 0.0f, 0.0f};

void ResolveAgain(ThemePropertyMap& properties, PaletteResolver& palette)
{
    for (auto& entry : properties)
    {
        entry.second.ResolveAgain(palette);
    }
}

} // namespace

// Reads the value's text again with the given palette. Kinds that hold no colour, and values
// without a text, stay as they are.
void ThemeValue::ResolveAgain(PaletteResolver& palette)
{
    const bool isFill = Kind == ThemeValueKind::Fill || Kind == ThemeValueKind::Border;
    const bool isColor = Kind == ThemeValueKind::Color || Kind == ThemeValueKind::NumbersColor;
    if (Word.empty() || !(isFill || isColor))
    {
        return;
    }
    const std::vector<Token> tokens = TokenizeText(Word);
    // The null sink keeps a failed read silent.
    ArgReader reader(SpanOf(tokens, Location), &palette, nullptr, Location, std::string());
    bool usedPalette = false;
    std::string text;
    if (isFill)
    {
        ThemeFill fill;
        // The text must be used up as well as read; a value with tokens left over counts as failed
        // and changes nothing.
        if (reader.ReadFill(fill, text, usedPalette) && reader.AtEnd())
        {
            if (Kind == ThemeValueKind::Fill)
            {
                // Keeps the plain colour of a fill in step with it. This has to run before the
                // move below empties the local fill; a border updates its fill alone.
                Color = fill.Kind == ThemeFillKind::Solid ? fill.Color : kTransparent;
            }
            Fill = std::move(fill);
        }
        return;
    }
    ThemeColor color;
    if (reader.ReadColor(color, text, usedPalette) && reader.AtEnd())
    {
        Color = color;
    }
}

const ThemeValue* ResolvedStyle::Find(const std::string& property) const
{
    const auto found = find(property);
    return found == end() ? nullptr : &found->second;
}

ResolvedTheme::ResolvedTheme(const zq::Theme* theme, const std::string& variantName,
                             const std::map<std::string, ThemeColor>& overrides)
    : Theme(theme)
{
    if (theme == nullptr)
    {
        return;
    }
    const ThemeVariant* variant = nullptr;
    if (!variantName.empty())
    {
        const auto found = theme->Variants.find(variantName);
        // An unknown variant name is treated like no variant.
        variant = found == theme->Variants.end() ? nullptr : &found->second;
    }
    // Works on copies, so merging the variant leaves the theme itself unchanged.
    Styles = theme->Styles;
    Effects = theme->Backdrop;
    if (variant != nullptr)
    {
        for (const auto& [selector, style] : variant->Styles)
        {
            // Creates the style when the theme has none for this selector, which is why the name
            // is set here too.
            ThemeStyle& target = Styles[selector];
            target.Name = selector;
            for (const auto& [name, value] : style.Properties)
            {
                // Replaces the property as a whole; properties the variant does not mention keep
                // the theme's value.
                target.Properties[name] = value;
            }
            for (const auto& [state, properties] : style.States)
            {
                ThemePropertyMap& targetState = target.States[state];
                for (const auto& [name, value] : properties)
                {
                    targetState[name] = value;
                }
            }
        }
    }
    // With no variant and no overrides the compiled colours still hold, so nothing needs to be
    // read again.
    if (variant == nullptr && overrides.empty())
    {
        Palette = theme->Palette;
        return;
    }
    // Colours written as expressions are computed again from the colours now in force; a text
    // that no longer reads keeps its compiled colour.
    PaletteResolver palette;
    palette.Fallback = theme->Palette;
    for (const auto& [name, text] : theme->PaletteTexts)
    {
        palette.Declarations[name] = TokenizeText(text);
    }
    if (variant != nullptr)
    {
        for (const auto& [name, color] : variant->Palette)
        {
            palette.Fallback[name] = color;
            // Removes the theme's expression for a name to which the variant gives a plain colour;
            // otherwise that expression would still stand declared. The variant's own expressions
            // are added after this loop, so the erase cannot drop them.
            palette.Declarations.erase(name);
        }
        for (const auto& [name, text] : variant->PaletteTexts)
        {
            palette.Declarations[name] = TokenizeText(text);
        }
    }
    // Must be set before the palette is resolved. The same resolver then serves the styles and
    // effects, so they see these overrides too.
    palette.Overrides = overrides;
    Palette = palette.ResolveAll();
    // Runs after the merge, so values that came from the variant are read again as well.
    for (auto& entry : Styles)
    {
        ResolveAgain(entry.second.Properties, palette);
        for (auto& state : entry.second.States)
        {
            ResolveAgain(state.second, palette);
        }
    }
    ResolveAgain(Effects, palette);
}

ThemeColor ResolvedTheme::GetColor(const std::string& name, const ThemeColor& fallback) const
{
    const auto found = Palette.find(name);
    return found == Palette.end() ? fallback : found->second;
}

// Lays the state blocks over the base properties in the order given, so the last state that sets a
// property wins. With hover then pressed both setting a colour, pressed decides. An unknown
// selector gives an empty style, and an unknown state is skipped.
ResolvedStyle ResolvedTheme::ResolveStyle(const std::string& selector, const std::vector<std::string>& states) const
{
    ResolvedStyle resolved;
    const auto found = Styles.find(selector);
    if (found == Styles.end())
    {
        return resolved;
    }
    const ThemeStyle& style = found->second;
    static_cast<ThemePropertyMap&>(resolved) = style.Properties;
    for (const std::string& state : states)
    {
        const auto block = style.States.find(state);
        if (block == style.States.end())
        {
            continue;
        }
        for (const auto& [name, value] : block->second)
        {
            resolved[name] = value;
        }
    }
    return resolved;
}

ThemeColor ResolvedTheme::GetStyleColor(const std::string& selector, const std::string& property,
                                        const ThemeColor& fallback, const std::vector<std::string>& states) const
{
    const ResolvedStyle style = ResolveStyle(selector, states);
    // The pointer leads into the local style, so results must leave this method as copies.
    const ThemeValue* value = style.Find(property);
    if (value == nullptr)
    {
        return fallback;
    }
    switch (value->Kind)
    {
    case ThemeValueKind::Color:
    case ThemeValueKind::NumbersColor:
        return value->Color;
    case ThemeValueKind::Fill:
    case ThemeValueKind::Border:
        if (value->Fill.Kind == ThemeFillKind::Solid)
        {
            return value->Fill.Color;
        }
        // A gradient is represented by its first stop.
        if (value->Fill.Kind == ThemeFillKind::Gradient && !value->Fill.Stops.empty())
        {
            return value->Fill.Stops.front();
        }
        // The property exists but has no single colour to offer, so the result is transparent and
        // not the caller's fallback.
        return kTransparent;
    default:
        return fallback;
    }
}

// Gives the first number alone: a value holding 8 and 12 yields 8. A property without numbers
// counts as missing.
float ResolvedTheme::GetStyleNumber(const std::string& selector, const std::string& property, float fallback,
                                    const std::vector<std::string>& states) const
{
    const ResolvedStyle style = ResolveStyle(selector, states);
    const ThemeValue* value = style.Find(property);
    return value != nullptr && !value->Numbers.empty() ? value->Numbers.front() : fallback;
}

std::string ResolvedTheme::GetFont(const std::string& role) const
{
    if (Theme == nullptr)
    {
        return std::string();
    }
    const std::string* body = nullptr;
    for (const ThemeFont& font : Theme->Fonts)
    {
        if (font.Role == role)
        {
            return font.Family;
        }
        // Remembers the first body font while the search goes on, because the exact role may come
        // later in the list.
        if (font.Role == "body" && body == nullptr)
        {
            body = &font.Family;
        }
    }
    return body != nullptr ? *body : std::string();
}

const std::string& ResolvedTheme::GetLayoutKind() const
{
    // Gives the returned reference something lasting to point to when there is no theme.
    static const std::string none;
    return Theme != nullptr ? Theme->LayoutKind : none;
}

const ThemeValue* ResolvedTheme::FindLayoutValue(const std::string& name) const
{
    if (Theme == nullptr)
    {
        return nullptr;
    }
    const auto found = Theme->LayoutParams.find(name);
    return found == Theme->LayoutParams.end() ? nullptr : &found->second;
}

ThemeMotion ResolvedTheme::GetMotion(const std::string& event, const ThemeMotion& fallback) const
{
    if (Theme == nullptr)
    {
        return fallback;
    }
    const auto found = Theme->Motion.find(event);
    return found == Theme->Motion.end() ? fallback : found->second;
}

// The result points into this object's own effects, so it must not be kept longer than the object.
const ThemeValue* ResolvedTheme::FindEffect(const std::string& name) const
{
    const auto found = Effects.find(name);
    return found == Effects.end() ? nullptr : &found->second;
}

// A sound entry without a file counts as no sound, so callers get null and need not test the file
// name.
const ThemeSound* FindThemeSound(const ResolvedTheme& theme, const std::string& event)
{
    if (theme.Theme == nullptr)
    {
        return nullptr;
    }
    const auto found = theme.Theme->Sounds.find(event);
    return found == theme.Theme->Sounds.end() || found->second.File.empty() ? nullptr : &found->second;
}

} // namespace zq
