// Colours and fills in theme values, and the palette's texts and loading.
#include "ZQHints.h"
#include "ZQThemeCompiler.h"

#include <cmath>
#include <cstdio>

namespace zq
{

namespace
{

// Writes the packed value as # and eight uppercase hex digits, alpha last, so an opaque red reads
// #FF0000FF. That is nine characters and the terminator, which fit the 16-byte buffer.
std::string PackedColorText(std::uint32_t packed)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%08X", static_cast<unsigned>(packed));
    return text;
}

// Takes one byte of the packed colour and scales it by 1/255 to the 0 to 1 range. With #FF800040,
// shift 24 gives red 255 and 1.0, shift 16 gives green 128 and about 0.502, and shift 0 gives
// alpha 64 and about 0.251.
float Channel(std::uint32_t packed, int shift)
{
    return static_cast<float>((packed >> shift) & 0xFFu) * 0.003921569f;
}

// gradient is not in this list because it makes a fill, not a colour; ReadFill handles it before
// it reads a plain colour.
bool IsColorFunction(const std::string& word)
{
    return word == "alpha" || word == "mix" || word == "lighten" || word == "darken";
}

} // namespace

// Reads one colour at Index and moves past it. out and text are written only on success.
// usedPalette is only ever set to true, also from inside nested calls, so the caller must start it
// at false.
bool ArgReader::ReadColor(ThemeColor& out, std::string& text, bool& usedPalette)
{
    const Token* token = Peek();
    const char* expected = "a color (#RRGGBB, a palette name, alpha(), mix(), lighten() or darken())";
    if (token == nullptr)
    {
        return Fail(expected);
    }
    if (token->kind == TokenKind::Colour)
    {
        out = ThemeColor{Channel(token->colour, 24), Channel(token->colour, 16), Channel(token->colour, 8),
                         Channel(token->colour, 0)};
        // The text comes from the packed value, so it has all eight digits however the colour was
        // written.
        text = PackedColorText(token->colour);
        ++Index;
        return true;
    }
    if (token->kind != TokenKind::Word)
    {
        return Fail(expected);
    }
    const std::string& word = token->text;
    // The bracket is looked for before the word is compared, so a word followed by "(" is read as
    // a call even if it is none or a palette name.
    if (NextIsSymbol(1, "("))
    {
        return ReadColorCall(*token, out, text, usedPalette);
    }
    // Tested before the palette lookup, so a palette colour named none cannot be reached by that
    // name here.
    if (word == "none")
    {
        out = ThemeColor{0.0f, 0.0f, 0.0f, 0.0f};
        text = "none";
        ++Index;
        return true;
    }
    if (Palette == nullptr)
    {
        return Fail("a color without palette names here");
    }
    ++Index;
    ThemeColor resolved;
    // Resolve may come back into ReadColor through a reader of its own, when the name is declared
    // by way of other names.
    if (!Palette->Resolve(word, token->where, resolved))
    {
        Failed = true; // the resolver has reported why
        return false;
    }
    out = resolved;
    // The text keeps the palette name rather than the resolved channels, so it still shows which
    // name the colour depends on.
    text = word;
    usedPalette = true;
    return true;
}

bool ArgReader::ReadColorCall(const Token& token, ThemeColor& out, std::string& text, bool& usedPalette)
{
    const std::string& word = token.text;
    if (!IsColorFunction(word))
    {
        if (Sink != nullptr && !Failed)
        {
            static const std::vector<std::string> candidates = {"alpha", "mix", "lighten", "darken",
                                                                "gradient"};
            // A gradient where only a colour is read gets no hint that names gradient again.
            ReportErrorOnce(*Sink, token.where, Diag::BadThemeValue, Quote(word) + " is not a color function",
                            word == "gradient" ? std::string() : SuggestHint(word, candidates));
        }
        Failed = true;
        return false;
    }
    // ReadColor and ReadColorCall call each other for nested arguments, so this count bounds the
    // recursion. alpha(mix(a, b, 0.5), 0.5) reaches depth 2.
    if (++Depth > MaxDepth)
    {
        return Fail("a shallower color expression");
    }
    const std::string function = word;
    // Steps over the function name and its opening bracket.
    Index += 2;
    ThemeColor first;
    std::string firstText;
    if (!ReadColor(first, firstText, usedPalette) || !ExpectSymbol(","))
    {
        return false;
    }
    float amount = 0.0f;
    std::string amountText;
    if (function == "mix")
    {
        ThemeColor second;
        std::string secondText;
        if (!ReadColor(second, secondText, usedPalette) || !ExpectSymbol(",") ||
            !ReadColorAmount(amount, amountText) || !ExpectSymbol(")"))
        {
            return false;
        }
        // The amount is the share of the second colour, and alpha is blended like the other
        // channels. A quarter of the way from red 0.2 to red 1.0 gives 0.2 + 0.8 * 0.25 = 0.4.
        out = ThemeColor{first.R + (second.R - first.R) * amount, first.G + (second.G - first.G) * amount,
                         first.B + (second.B - first.B) * amount, first.A + (second.A - first.A) * amount};
        text = "mix(" + firstText + ", " + secondText + ", " + amountText + ")";
    }
    else
    {
        if (!ReadColorAmount(amount, amountText) || !ExpectSymbol(")"))
        {
            return false;
        }
        out = first;
        if (function == "alpha")
        {
            // Replaces the alpha and does not multiply it: a colour with alpha 0.5 given to
            // alpha(..., 0.8) ends at 0.8.
            out.A = amount;
        }
        else if (function == "lighten")
        {
            // Moves each channel part of the way to 1 and leaves alpha alone. Red 0.2 with amount
            // 0.5 becomes 0.2 + 0.8 * 0.5 = 0.6.
            out.R = first.R + (1.0f - first.R) * amount;
            out.G = first.G + (1.0f - first.G) * amount;
            out.B = first.B + (1.0f - first.B) * amount;
        }
        else
        {
            // Scales each channel towards 0 and leaves alpha alone. Red 0.2 with amount 0.5
            // becomes 0.1.
            out.R = first.R * (1.0f - amount);
            out.G = first.G * (1.0f - amount);
            out.B = first.B * (1.0f - amount);
        }
        text = function + "(" + firstText + ", " + amountText + ")";
    }
    // Leaves the level again, so arguments side by side do not add up: mix(alpha(a, 1), alpha(b,
    // 1), 0.5) never goes deeper than 2.
    --Depth;
    return true;
}

// Accepts a bare fraction or a percentage, and the text keeps the unit that was written. A bare 50
// is refused, since only the % sign makes it a percentage. NaN fails both comparisons and is
// refused too.
bool ArgReader::ReadColorAmount(float& out, std::string& text)
{
    const Token* token = Peek();
    if (token != nullptr && token->kind == TokenKind::Number && (token->unit.empty() || token->unit == "%"))
    {
        const double amount = token->unit == "%" ? PercentFraction(token->number) : token->number;
        if (amount >= 0.0 && amount <= 1.0)
        {
            out = static_cast<float>(amount);
            text = ThemeNumberText(token->number) + token->unit;
            ++Index;
            return true;
        }
    }
    return Fail("a number from 0 to 1 (or 0% to 100%)");
}

// Tries none, then gradient(...), then hands anything else to ReadColor as a solid fill. none is
// caught here because ReadColor would turn it into a solid, fully transparent colour instead of an
// empty fill.
bool ArgReader::ReadFill(ThemeFill& out, std::string& text, bool& usedPalette)
{
    const Token* token = Peek();
    if (token != nullptr && token->IsWord("none") && !NextIsSymbol(1, "("))
    {
        out = ThemeFill{};
        text = "none";
        ++Index;
        return true;
    }
    if (token != nullptr && token->IsWord("gradient") && NextIsSymbol(1, "("))
    {
        Index += 2;
        const Token* direction = Peek();
        float angle = 0.0f;
        std::string directionText;
        if (direction != nullptr && direction->kind == TokenKind::Word &&
            (direction->text == "right" || direction->text == "down" || direction->text == "left" ||
             direction->text == "up"))
        {
            const std::string& d = direction->text;
            angle = d == "right" ? 0.0f : d == "down" ? 90.0f : d == "left" ? 180.0f : 270.0f;
            directionText = d;
        }
        else if (direction != nullptr && direction->kind == TokenKind::Number &&
                 (direction->unit.empty() || direction->unit == "deg") && std::isfinite(direction->number))
        {
            // fmod keeps the sign of its input, so a negative angle needs a full turn added: 450
            // becomes 90, while -90 stays -90 and then becomes 270. Infinity and NaN were turned
            // away above, as fmod has no usable remainder for them.
            angle = static_cast<float>(std::fmod(direction->number, 360.0));
            if (angle < 0.0f)
            {
                angle += 360.0f;
            }
            if (angle >= 360.0f)
            {
                angle = 0.0f; // a tiny negative remainder rounds up to a full turn
            }
            // Keeps the angle as written, before it was wrapped, and adds deg even when the unit
            // was left out.
            directionText = ThemeNumberText(direction->number) + "deg";
        }
        else
        {
            return Fail("a direction (right, down, left, up or an angle such as 45deg)");
        }
        ++Index;
        std::vector<ThemeColor> stops;
        std::string written = "gradient(" + directionText;
        for (;;)
        {
            // Each colour, the first included, follows a comma: one after the direction and one
            // after each earlier colour.
            if (!ExpectSymbol(","))
            {
                return false;
            }
            ThemeColor stop;
            std::string stopText;
            if (!ReadColor(stop, stopText, usedPalette))
            {
                return false;
            }
            stops.push_back(stop);
            written += ", " + stopText;
            // The closing bracket is tested before the upper limit, so a fourth colour followed by
            // ")" is accepted, and only a fourth colour followed by something else fails.
            if (NextIsSymbol(0, ")"))
            {
                if (stops.size() < 2)
                {
                    return Fail("a second color (a gradient has 2 to 4 colors)");
                }
                ++Index;
                out = ThemeFill{ThemeFillKind::Gradient, ThemeColor{}, std::move(stops), angle};
                text = written + ")";
                return true;
            }
            if (stops.size() >= 4)
            {
                return Fail("')' (a gradient has 2 to 4 colors)");
            }
        }
    }
    ThemeColor color;
    if (!ReadColor(color, text, usedPalette))
    {
        return false;
    }
    out = ThemeFill{ThemeFillKind::Solid, color, {}, 0.0f};
    return true;
}

// Adds to what the resolver already holds, and a later call replaces lines of the same name. A
// line whose references do not expand is skipped, which leaves an earlier line of that name in
// place.
void ThemeCompiler::LoadPalette(PaletteResolver& resolver, const ThemeSpanMap& palette)
{
    for (const auto& [name, span] : palette)
    {
        std::vector<Token> expanded;
        if (!ExpandTokenRefs(span, expanded, 0, span.where))
        {
            continue;
        }
        resolver.Declarations[name] = std::move(expanded);
        resolver.Locations[name] = span.where;
    }
}

// Reads each line again for its text alone, so a line such as alpha(accent, 50%) keeps the name
// accent. Names that were not loaded, do not read as a colour or have tokens left over get no
// entry.
std::map<std::string, std::string> ThemeCompiler::PaletteTexts(PaletteResolver& resolver,
                                                               const ThemeSpanMap& palette)
{
    std::map<std::string, std::string> texts;
    for (const auto& [name, span] : palette)
    {
        const auto declared = resolver.Declarations.find(name);
        if (declared == resolver.Declarations.end())
        {
            continue;
        }
        // The reader gets no sink, as MergeTheme has already had ResolveAll read the theme's own
        // lines with one. The resolver still reports through its own sink.
        ArgReader reader(SpanOf(declared->second, span.where), &resolver, nullptr, span.where, name);
        ThemeColor color;
        std::string text;
        bool usedPalette = false;
        if (reader.ReadColor(color, text, usedPalette) && reader.AtEnd())
        {
            texts[name] = std::move(text);
        }
    }
    return texts;
}

} // namespace zq
