// Compiling theme property values by their form, and the styles built from them.
#include "ZQEasing.h"
#include "ZQHints.h"
#include "ZQThemeCompiler.h"

#include <cmath>
#include <utility>

namespace zq
{

namespace
{

// Reads lengths while numbers come, for the forms that take a count of them.
bool ReadLengths(ArgReader& reader, std::vector<float>& numbers)
{
    // Stops at the first token that is not a number and leaves it unread, so "0 4 12 #00000080"
    // gives three lengths and leaves the color for the caller. An empty run returns true with
    // nothing added, which is why callers check the count themselves.
    while (const Token* next = reader.Peek())
    {
        if (next->kind != TokenKind::Number)
        {
            break;
        }
        float length = 0.0f;
        // A number token can still be refused as a length. The whole read then fails, but lengths
        // pushed before it stay in the vector, so the result is usable only on true.
        if (!reader.ReadLength(length))
        {
            return false;
        }
        numbers.push_back(length);
    }
    return true;
}

// Both callers have made sure of at least one number. An empty list would be marked Numbers, not
// left without a kind.
void SetNumbersKind(ThemeValue& value)
{
    value.Kind = value.Numbers.size() == 1 ? ThemeValueKind::Number : ThemeValueKind::Numbers;
}

// A whole number from 1 to 64, without a unit.
bool ReadCountValue(ArgReader& reader, ThemeValue& out)
{
    const Token* next = reader.Peek();
    // The range test is written as a negated "inside 1 to 64", so a NaN fails it too. 8 passes,
    // 8.5 fails the floor test, and 8 with any unit fails before the range is looked at.
    if (next == nullptr || next->kind != TokenKind::Number || !next->unit.empty() ||
        !(next->number >= 1.0 && next->number <= 64.0) || std::floor(next->number) != next->number)
    {
        return reader.Fail("a whole number from 1 to 64");
    }
    // The token is consumed only once it has passed, so on failure the reader still stands on the
    // token that was refused.
    ++reader.Index;
    out.Numbers = {static_cast<float>(next->number)};
    out.Kind = ThemeValueKind::Number;
    return true;
}

// 1 or 4 lengths for corners; 1, 2 or 4 for sides.
bool ReadCornersOrSidesValue(ArgReader& reader, bool corners, ThemeValue& out)
{
    if (!ReadLengths(reader, out.Numbers))
    {
        return false;
    }
    const std::size_t count = out.Numbers.size();
    // Two lengths are valid for sides only, and three for neither. A single length ends up as kind
    // Number and the rest as Numbers, so code that uses corners or sides has to accept both kinds.
    if (count == 1 || count == 4 || (!corners && count == 2))
    {
        SetNumbersKind(out);
        return true;
    }
    const char* expected = corners ? "1 or 4 lengths (all, or top-left top-right bottom-right bottom-left)"
                                   : "1, 2 or 4 lengths (all, vertical horizontal, or top right bottom left)";
    // Here the lengths are well formed but their number is wrong: "4 8 2" reports that 3 lengths
    // were found. An empty value, or one with something other than a number after the lengths,
    // goes to the general failure below instead.
    if (count >= 1 && reader.AtEnd())
    {
        // Sink is dereferenced without a null check. That holds because this helper is reached
        // only from CompileValue, which passes its own sink; the reader with a null sink in
        // CompileTokenValue calls ReadFill alone.
        ReportErrorOnce(*reader.Sink, reader.Location, Diag::BadThemeValue,
                        Quote(reader.Name) + ": expected " + expected + ", found " + std::to_string(count) +
                            " lengths",
                        std::string());
        return false;
    }
    return reader.Fail(expected);
}

// One of the allowed words, optionally after the word "kind".
bool ReadWordValue(ArgReader& reader, const std::vector<std::string>& allowed, ThemeValue& out)
{
    // The prefix is skipped only when exactly two tokens are there, so "kind pill" reads pill,
    // while a lone "kind" is itself checked against the allowed words. Setting Index outright
    // relies on nothing having been read yet.
    if (reader.Count == 2 && reader.First[0].IsWord("kind"))
    {
        reader.Index = 1;
    }
    std::string word;
    if (!reader.ReadWord(word))
    {
        return false;
    }
    if (!ListContains(allowed, word))
    {
        ReportErrorOnce(*reader.Sink, reader.Location, Diag::BadThemeValue,
                        Quote(reader.Name) + ": " + Quote(word) + " is not one of " + JoinWithCommas(allowed),
                        SuggestHint(word, allowed));
        return false;
    }
    out.Word = std::move(word);
    out.Kind = ThemeValueKind::Word;
    return true;
}

bool ReadFlagValue(ArgReader& reader, ThemeValue& out)
{
    const Token* next = reader.Peek();
    if (next == nullptr || !(next->IsWord("true") || next->IsWord("false")))
    {
        return reader.Fail("true or false");
    }
    ++reader.Index;
    // The test above let only two words through, so any text other than "true" is "false" here.
    out.Flag = next->text == "true";
    out.Kind = ThemeValueKind::Bool;
    return true;
}

// A size, then the corners it cuts ("tl", "tr", "br", "bl"); every corner when none is named.
bool ReadChamferValue(ArgReader& reader, ThemeValue& out)
{
    float size = 0.0f;
    if (!reader.ReadLength(size))
    {
        return false;
    }
    float corners[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool anyCorner = false;
    // The position of a word in this list is its index in corners, and so its place in the result.
    // Reordering the words would move the flags that users of the value read.
    static const char* const cornerWords[4] = {"tl", "tr", "br", "bl"};
    while (!reader.AtEnd())
    {
        std::string word;
        if (!reader.ReadWord(word))
        {
            return false;
        }
        int corner = 0;
        // Ends at 4 when no word matches, which the next test takes as an unknown corner. Naming
        // the same corner twice just sets its flag again.
        while (corner < 4 && word != cornerWords[corner])
        {
            ++corner;
        }
        if (corner == 4)
        {
            ReportErrorOnce(*reader.Sink, reader.Location, Diag::BadThemeValue,
                            Quote(reader.Name) + ": " + Quote(word) + " is not a corner", "tl, tr, br or bl");
            return false;
        }
        corners[corner] = 1.0f;
        anyCorner = true;
    }
    // The result has five numbers: the size, then one flag per corner. "6 tl br" gives 6, 1, 0, 1,
    // 0 and a plain "6" gives 6, 1, 1, 1, 1, so a reader of the value needs no special case for
    // unnamed corners.
    out.Numbers = {size};
    for (const float corner : corners)
    {
        out.Numbers.push_back(anyCorner ? corner : 1.0f);
    }
    out.Kind = ThemeValueKind::Numbers;
    return true;
}

// The value's tokens read by the row's form; the colour text and palette flag collect what the
// colour reads wrote.
bool ReadValueOfForm(ArgReader& reader, const ThemePropertyInfo& row, ThemeValue& out, std::string& colorText,
                     bool& usedPalette)
{
    float number = 0.0f;
    // There is no default case. A new form needs its own case here, or a non-empty value of that
    // form would be left unread and then refused by the end check in CompileValue.
    switch (row.Form)
    {
    case ThemeValueForm::Length:
    case ThemeValueForm::Number:
    case ThemeValueForm::Fraction:
    {
        // The three forms differ only in the reader method that checks the number. Afterwards they
        // look alike, one number of kind Number, so the form must be known from the row.
        const bool read = row.Form == ThemeValueForm::Length   ? reader.ReadLength(number)
                          : row.Form == ThemeValueForm::Number ? reader.ReadNumber(number)
                                                               : reader.ReadFraction(number);
        if (!read)
        {
            return false;
        }
        out.Numbers = {number};
        out.Kind = ThemeValueKind::Number;
        break;
    }
    case ThemeValueForm::Count:
        if (!ReadCountValue(reader, out))
        {
            return false;
        }
        break;
    case ThemeValueForm::Corners:
    case ThemeValueForm::Sides:
        if (!ReadCornersOrSidesValue(reader, row.Form == ThemeValueForm::Corners, out))
        {
            return false;
        }
        break;
    case ThemeValueForm::Color:
        if (!reader.ReadColor(out.Color, colorText, usedPalette))
        {
            return false;
        }
        out.Kind = ThemeValueKind::Color;
        break;
    case ThemeValueForm::Fill:
        if (!reader.ReadFill(out.Fill, colorText, usedPalette))
        {
            return false;
        }
        out.Kind = ThemeValueKind::Fill;
        // Color mirrors a solid fill, so code that wants one plain color can use it. Any other
        // fill kind leaves it fully transparent, and the real content is in Fill.
        out.Color = out.Fill.Kind == ThemeFillKind::Solid ? out.Fill.Color : ThemeColor{0.0f, 0.0f, 0.0f, 0.0f};
        break;
    case ThemeValueForm::Border:
        // The short circuit keeps the reading order: width first, then the fill. Unlike the Fill
        // form, this leaves Color at its default, so the border's paint is found in Fill only.
        if (!reader.ReadLength(number) || !reader.ReadFill(out.Fill, colorText, usedPalette))
        {
            return false;
        }
        out.Numbers = {number};
        out.Kind = ThemeValueKind::Border;
        break;
    case ThemeValueForm::Shadow:
        if (!ReadLengths(reader, out.Numbers))
        {
            return false;
        }
        // A missing blur is not filled in. "0 4 #00000080" stores two numbers, so users of the
        // value have to check the size before they read a third.
        if (out.Numbers.size() != 2 && out.Numbers.size() != 3)
        {
            return reader.Fail("<dx> <dy> [<blur>] then a color, e.g. 0 4 12 #00000080");
        }
        if (!reader.ReadColor(out.Color, colorText, usedPalette))
        {
            return false;
        }
        out.Kind = ThemeValueKind::NumbersColor;
        break;
    case ThemeValueForm::Glow:
        if (!reader.ReadLength(number) || !reader.ReadColor(out.Color, colorText, usedPalette))
        {
            return false;
        }
        out.Numbers = {number};
        out.Kind = ThemeValueKind::NumbersColor;
        break;
    case ThemeValueForm::GlowLayer:
    {
        float first = 0.0f;
        float second = 0.0f;
        // The color comes first here, the reverse of Glow. The numbers are stored as the length
        // followed by the two fractions, in the order written.
        if (!reader.ReadColor(out.Color, colorText, usedPalette) || !reader.ReadLength(number) ||
            !reader.ReadFraction(first) || !reader.ReadFraction(second))
        {
            return false;
        }
        out.Numbers = {number, first, second};
        out.Kind = ThemeValueKind::NumbersColor;
        break;
    }
    case ThemeValueForm::Word:
    case ThemeValueForm::FontRole:
        // Plain words are checked against the row's own list, split at '|', and font roles against
        // the shared role list. Either way ReadWordValue accepts the optional "kind" prefix.
        if (!ReadWordValue(reader, row.Form == ThemeValueForm::Word ? SplitWords(row.Words) : FontRoles(), out))
        {
            return false;
        }
        break;
    case ThemeValueForm::Flag:
        if (!ReadFlagValue(reader, out))
        {
            return false;
        }
        break;
    case ThemeValueForm::Chamfer:
        if (!ReadChamferValue(reader, out))
        {
            return false;
        }
        break;
    }
    return true;
}

} // namespace

// References are resolved first, then the row's form decides how the tokens are read, and nothing
// may be left over. The result in out counts only on true: a failed resolve leaves it untouched,
// while a later failure can leave it half filled.
bool ThemeCompiler::CompileValue(const ThemePropertyInfo& row, const std::string& name, TokenSpan run,
                                 PaletteResolver& palette, ThemeValue& out)
{
    std::vector<Token> storage;
    TokenSpan tokens;
    if (!ResolveTokenRefs(run, storage, tokens))
    {
        return false;
    }
    ArgReader reader(tokens, &palette, &Sink, run.where, name);
    out = ThemeValue();
    out.Location = run.where;
    // Taken from run and not from the resolved tokens, so Source keeps the references as they were
    // passed in.
    out.Source = TokensToText(run);
    bool usedPalette = false;
    std::string colorText;
    if (!ReadValueOfForm(reader, row, out, colorText, usedPalette))
    {
        return false;
    }
    // The form readers stop when they have what they need. This check is what refuses a length
    // written as "12 red", where 12 alone would have been accepted.
    if (!reader.AtEnd())
    {
        return reader.Fail("the end of the value");
    }
    // Word is free to carry the color text because the forms that set Word do not read colors, so
    // usedPalette stays false for them.
    if (usedPalette)
    {
        out.Word = std::move(colorText);
    }
    return true;
}

void ThemeCompiler::CompileProperties(const ThemeSelectorInfo& selector, const ThemeSpanMap& properties,
                                      PaletteResolver& palette, ThemePropertyMap& out)
{
    for (const auto& [name, span] : properties)
    {
        const ThemePropertyInfo* row = selector.FindProperty(name);
        if (row == nullptr)
        {
            continue; // reported when the statement was read
        }
        ThemeValue value;
        // A value that fails is simply left out of the map and the loop goes on, so one bad
        // property does not cost the selector its others. Users of the map see a failed property
        // as an absent one.
        if (CompileValue(*row, name, span, palette, value))
        {
            out[name] = std::move(value);
        }
    }
}

ThemeStyleMap ThemeCompiler::CompileStyles(const StyleDeclMap& styles, PaletteResolver& palette)
{
    ThemeStyleMap compiled;
    for (const auto& [selector, declaration] : styles)
    {
        const ThemeSelectorInfo* info = FindSelector(selector);
        // ParseStyle warns about unknown selectors and does not store them, so the skip here is
        // silent.
        if (info == nullptr)
        {
            continue;
        }
        ThemeStyle style;
        style.Name = selector;
        CompileProperties(*info, declaration.Properties, palette, style.Properties);
        for (const auto& [state, properties] : declaration.States)
        {
            // Indexing creates the state's entry before its properties are compiled. A state whose
            // values all fail therefore still exists in the style, with an empty map.
            CompileProperties(*info, properties, palette, style.States[state]);
        }
        compiled[selector] = std::move(style);
    }
    return compiled;
}

// Tries the meanings in a fixed order: string, flag, numbers, fill, plain word. The order matters,
// because a single word that reads as a fill must become a color before the plain word case can
// take it.
bool ThemeCompiler::CompileTokenValue(TokenSpan run, PaletteResolver& palette, ThemeValue& out)
{
    std::vector<Token> expanded;
    if (!ExpandTokenRefs(run, expanded, 0, run.where))
    {
        return false;
    }
    out = ThemeValue();
    out.Location = run.where;
    out.Source = TokensToText(run);
    if (expanded.size() == 1 && expanded[0].kind == TokenKind::String)
    {
        out.Kind = ThemeValueKind::String;
        out.Word = expanded[0].text;
        return true;
    }
    if (expanded.size() == 1 && (expanded[0].IsWord("true") || expanded[0].IsWord("false")))
    {
        out.Kind = ThemeValueKind::Bool;
        out.Flag = expanded[0].text == "true";
        return true;
    }
    // Starting from "not empty" keeps an empty run from passing as a list of numbers, since the
    // loop below would not run to clear the flag.
    bool allNumbers = !expanded.empty();
    for (const Token& token : expanded)
    {
        allNumbers = allNumbers && token.kind == TokenKind::Number;
    }
    if (allNumbers)
    {
        for (const Token& token : expanded)
        {
            // Milliseconds become seconds, so 120ms is stored as 0.12, and percentages become
            // fractions. Any other unit is dropped and the number kept as written.
            const double number = token.unit == "%" ? PercentFraction(token.number)
                                                    : token.unit == "ms" ? token.number * 0.001 : token.number;
            out.Numbers.push_back(static_cast<float>(number));
        }
        SetNumbersKind(out);
        return true;
    }
    // A quiet try: a value that is no colour must not report palette problems.
    ReportOnceSink* paletteSink = palette.Sink;
    palette.Sink = nullptr;
    // This reader has no sink either, so a failed try leaves no message and the value can still
    // turn out to be a plain word.
    ArgReader reader(SpanOf(expanded, run.where), &palette, nullptr, run.where, "token");
    ThemeFill fill;
    std::string fillText;
    bool usedPalette = false;
    // The end check belongs to the try: a run that starts with a color and goes on with something
    // else is not a fill.
    const bool isFill = reader.ReadFill(fill, fillText, usedPalette) && reader.AtEnd();
    // Put back before the result is looked at, so both ways out leave the palette reporting again.
    // A return placed between the two assignments would silence it for later values.
    palette.Sink = paletteSink;
    if (isFill)
    {
        if (fill.Kind == ThemeFillKind::Gradient)
        {
            out.Kind = ThemeValueKind::Fill;
        }
        else
        {
            out.Kind = ThemeValueKind::Color;
            out.Color = fill.Kind == ThemeFillKind::Solid ? fill.Color : ThemeColor{0.0f, 0.0f, 0.0f, 0.0f};
        }
        // Moved last, because the branches above still read the kind and color from fill.
        out.Fill = std::move(fill);
        if (usedPalette)
        {
            out.Word = std::move(fillText);
        }
        return true;
    }
    if (expanded.size() == 1 && expanded[0].kind == TokenKind::Word)
    {
        out.Kind = ThemeValueKind::Word;
        out.Word = expanded[0].text;
        return true;
    }
    ReportErrorOnce(Sink, run.where, Diag::BadThemeValue,
                    "a token is a number, a color, a string or a word; found " +
                        (expanded.empty() ? std::string("nothing") : expanded[0].Describe()),
                    "token radius_md 8");
    return false;
}

// Returns a pointer into the theme's own map, or null when the selector has no style. It must not
// be used after the theme is gone or that entry is removed.
const ThemeStyle* Theme::FindStyle(const std::string& selector) const
{
    const auto found = Styles.find(selector);
    return found == Styles.end() ? nullptr : &found->second;
}

} // namespace zq
