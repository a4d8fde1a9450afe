// Tests of the theme value reader.
#include "Theme/ZQThemeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace zq::test
{
namespace
{

// One reader over the tokens of `text`, named 'v', reporting into its own list.
struct ReaderFixture
{
    // Declared before the reader because members are built in declaration order: the reader's span
    // refers to these tokens, so they have to exist first and live as long as it does.
    std::vector<Token> tokens;
    Diagnostics diagnostics;
    ReportOnceSink sink;
    ArgReader reader;

    // The pointers set here lead to members of this same object, so a fixture is used where it was
    // built and not copied. With withSink false the reader has no sink at all, and a failure then
    // shows only in the return value and in Failed.
    explicit ReaderFixture(const std::string& text, bool withSink = true)
        : tokens(TokenizeText(text)), reader(SpanOf(tokens, SourceLocation()), nullptr, nullptr, SourceLocation(), "v")
    {
        sink.target = &diagnostics;
        reader.Sink = withSink ? &sink : nullptr;
    }
};

// Each row gets a fresh fixture, since a reader reports only its first failure. A row checks the
// return value, the number read, how far Index moved and the text of the report, so a reader that
// fails silently or skips a token is caught too.
TEST(ThemeArgReader, ReadersTakeOneTokenOrNameWhatTheyFound)
{
    using Read = std::function<bool(ArgReader&, float&)>;
    // The readers are named objects because the table stores pointers to them; they have to
    // outlive the rows.
    const Read length = [](ArgReader& r, float& v) { return r.ReadLength(v); };
    const Read number = [](ArgReader& r, float& v) { return r.ReadNumber(v); };
    const Read fraction = [](ArgReader& r, float& v) { return r.ReadFraction(v); };
    const Read duration = [](ArgReader& r, float& v) { return r.ReadDuration(v); };
    struct Case
    {
        const char* text;
        const Read* read;
        std::optional<float> value; // none: the read fails
        const char* line;           // the failure it reports
    };
    const std::string lengthMsg = "<input>:1:1: error ZQ606: 'v': expected a length (12 or 12px, in units at 1080p), found ";
    const std::string numberMsg = "<input>:1:1: error ZQ606: 'v': expected a number (0.5, 50% or 1.05x), found ";
    const std::string fractionMsg =
        "<input>:1:1: error ZQ606: 'v': expected a number between 0 and 1 (or 0% to 100%), found ";
    const std::string durationMsg = "<input>:1:1: error ZQ606: 'v': expected a duration (120ms or 0.12s), found ";
    // These messages are kept in locals because the rows hold only their c_str() pointers. A
    // temporary string built inside the table would be gone before the loop reads it.
    const std::string lengthMs = lengthMsg + "number 12ms";
    const std::string lengthWord = lengthMsg + "'wide'";
    const std::string numberPx = numberMsg + "number 5px";
    const std::string fraction15 = fractionMsg + "number 1.5";
    const std::string fraction150 = fractionMsg + "number 150%";
    const std::string fractionNeg = fractionMsg + "number -0.1";
    const std::string duration120 = durationMsg + "number 120";
    const std::string durationNeg = durationMsg + "number -5ms";
    // The unit decides which reader takes a number: 12 and 12px are lengths but 12ms is not, and a
    // duration needs ms or s, so a bare 120 is refused. 50% reads as 0.5 both as a number and as a
    // fraction, while a fraction also has to lie within 0 to 1, both ends included. A length may
    // be negative, a duration of -5ms may not.
    const Case cases[] = {
        {"12", &length, 12.0f, nullptr},
        {"12px", &length, 12.0f, nullptr},
        {"-3", &length, -3.0f, nullptr},
        {"12ms", &length, std::nullopt, lengthMs.c_str()},
        {"wide", &length, std::nullopt, lengthWord.c_str()},
        {"0.5", &number, 0.5f, nullptr},
        {"50%", &number, 0.5f, nullptr},
        {"1.05x", &number, 1.05f, nullptr},
        {"5px", &number, std::nullopt, numberPx.c_str()},
        {"50%", &fraction, 0.5f, nullptr},
        {"1", &fraction, 1.0f, nullptr},
        {"0", &fraction, 0.0f, nullptr},
        {"1.5", &fraction, std::nullopt, fraction15.c_str()},
        {"150%", &fraction, std::nullopt, fraction150.c_str()},
        {"-0.1", &fraction, std::nullopt, fractionNeg.c_str()},
        {"120ms", &duration, 0.12f, nullptr},
        {"0.2s", &duration, 0.2f, nullptr},
        {"400ms", &duration, 0.4f, nullptr},
        {"120", &duration, std::nullopt, duration120.c_str()},
        {"-5ms", &duration, std::nullopt, durationNeg.c_str()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ReaderFixture fixture(c.text);
        // A start value that no row expects, so a reader that returns true without storing a
        // number fails the comparison below.
        float value = -99.0f;
        const bool read = (*c.read)(fixture.reader, value);
        EXPECT_EQ(read, c.value.has_value());
        if (c.value)
        {
            // The comparison is exact, with no tolerance: 120ms has to give the very float that
            // the literal 0.12f gives.
            EXPECT_EQ(value, *c.value);
            EXPECT_EQ(fixture.reader.Index, 1u);
            EXPECT_TRUE(fixture.diagnostics.empty());
        }
        else
        {
            // A failed read stays on the token it names.
            EXPECT_EQ(fixture.reader.Index, 0u);
            EXPECT_TRUE(fixture.reader.Failed);
            EXPECT_EQ(DiagnosticLines(fixture.diagnostics), std::vector<std::string>{c.line});
        }
    }
}

// The failed ReadLength leaves the reader on 'a', which is why ReadWord can still take that token.
// ReadNumber then fails on 'b', but the list still holds just the line about 'a'.
TEST(ThemeArgReader, OnlyTheFirstFailureOfAReaderIsReported)
{
    ReaderFixture fixture("a b");
    float value = 0.0f;
    EXPECT_FALSE(fixture.reader.ReadLength(value));
    std::string word;
    EXPECT_TRUE(fixture.reader.ReadWord(word));
    EXPECT_FALSE(fixture.reader.ReadNumber(value));
    EXPECT_EQ(DiagnosticLines(fixture.diagnostics),
              std::vector<std::string>{
                  "<input>:1:1: error ZQ606: 'v': expected a length (12 or 12px, in units at 1080p), found 'a'"});

    // Without a sink the failure is still recorded in Failed, so a caller can try a reading
    // without producing a report.
    ReaderFixture quiet("a", false);
    EXPECT_FALSE(quiet.reader.ReadLength(value));
    EXPECT_TRUE(quiet.reader.Failed);
    EXPECT_TRUE(quiet.diagnostics.empty());

    // With no token to point at, the report falls back on the default location passed to the
    // reader, so its line begins with the source name alone and has no line or column.
    ReaderFixture empty("");
    EXPECT_FALSE(empty.reader.ReadWord(word));
    EXPECT_EQ(DiagnosticLines(empty.diagnostics),
              std::vector<std::string>{"<input>: error ZQ606: 'v': expected a word, found the end of the line"});
}

// The reader gives two results: the amount as a float, and a text that keeps the percent or plain
// form but drops needless zeros. So 16% gives 0.16 and "16%", while 0.160 gives 0.16 and "0.16".
TEST(ThemeArgReader, ColorAmountKeepsTheNumberAsWritten)
{
    struct Case
    {
        const char* text;
        bool read;
        float amount;
        const char* written;
    };
    // In the refused rows the amount stays 0 and the text stays empty, as they were before the
    // call. The x suffix that ReadNumber takes is refused here. The last row divides in double and
    // narrows to float once, which the exact comparison relies on.
    const Case cases[] = {
        {"16%", true, 0.16f, "16%"}, {"0.160", true, 0.16f, "0.16"}, {"1", true, 1.0f, "1"},
        {"0", true, 0.0f, "0"},      {"2", false, 0.0f, ""},        {"1.5x", false, 0.0f, ""},
        {"101%", false, 0.0f, ""},
        // The written form is read again by the lexer, which knows no exponent.
        {"0.0000001", true, 1e-7f, "0.0000001"},
        {"0.0000001%", true, static_cast<float>(0.0000001 / 100), "0.0000001%"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ReaderFixture fixture(c.text);
        float amount = 0.0f;
        std::string written;
        EXPECT_EQ(fixture.reader.ReadColorAmount(amount, written), c.read);
        EXPECT_EQ(amount, c.amount);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(fixture.reader.Index, c.read ? 1u : 0u);
        if (!c.read)
        {
            // The message can be built from the row's own text because the refused numbers are
            // reported just as they were typed.
            EXPECT_EQ(DiagnosticLines(fixture.diagnostics),
                      std::vector<std::string>{"<input>:1:1: error ZQ606: 'v': expected a number from 0 to 1 "
                                               "(or 0% to 100%), found number " + std::string(c.text)});
        }
    }
}

// TokensToText chooses its own spacing, so the result does not depend on the blanks in the input:
// none around parentheses, one after a comma and one between neighbouring words or numbers.
TEST(ThemeArgReader, TokensAreWrittenBackAsTheyWouldBeTyped)
{
    // The string row shows that quotes, backslashes, tabs and newlines are escaped again on the
    // way out, so the result can be tokenized once more. Units come back in lower case, as 120MS
    // shows.
    const std::pair<const char*, const char*> cases[] = {
        {"alpha ( accent , 50% )", "alpha(accent, 50%)"},
        {"0 4 12 #00000080", "0 4 12 #00000080"},
        {"gradient(right,a,b)", "gradient(right, a, b)"},
        {"mix(alpha(a, 1), b, 0.5)", "mix(alpha(a, 1), b, 0.5)"},
        {"\"say \\\"hi\\\" \\\\ \\t\\n\"", "\"say \\\"hi\\\" \\\\ \\t\\n\""},
        {"120MS out_cubic", "120ms out_cubic"},
        {"( 1 )", "(1)"},
    };
    for (const auto& [text, written] : cases)
    {
        SCOPED_TRACE(text);
        const std::vector<Token> tokens = TokenizeText(text);
        EXPECT_EQ(TokensToText(SpanOf(tokens, SourceLocation())), written);
    }
}

// Each value is compiled as the color property of the focus style, so the rows cover the whole
// path from text through the palette to the stored value, and not the reader alone.
TEST(ThemeColors, ColorsAndColorFunctions)
{
    struct Case
    {
        std::string value;
        const char* color; // none: the value fails
        // The Word is the expression in normal form when it names a palette color, and empty when
        // it is made of literals alone. So alpha(#FFFFFF, 16%) has none, while mix(accent, #000,
        // 0.5) keeps the name and writes the literal out as #000000FF.
        const char* word;
        std::vector<std::string> lines;
    };
    // The property's value starts at line 3, column 21.
    const std::string at = "t.zqset:3:";
    // Builds sixteen nested alpha() calls, the deepest nesting accepted; one more makes deep17.
    // Each "alpha(" is 6 characters, so the innermost call of deep17 starts at column 21 + 16 * 6
    // = 117, where its error is expected.
    std::string deep16 = "#FFFFFF";
    for (int i = 0; i < 16; ++i)
    {
        deep16 = "alpha(" + deep16 + ", 1)";
    }
    const std::string deep17 = "alpha(" + deep16 + ", 1)";
    // Channels work on the 0 to 1 scale: accent has green 0x88, which is 136 / 255 = 0.533333, and
    // lightening it by 50% goes half of the way to 1, giving 0.766667. lighten and darken leave
    // alpha alone, while mix blends it like the other channels. An unknown palette name is
    // reported as ZQ607, the other failures in this table as ZQ606.
    const Case cases[] = {
        {"#abc", "0.666667 0.733333 0.800000 1.000000", "", {}},
        {"#1A2B3C44", "0.101961 0.168627 0.235294 0.266667", "", {}},
        {"none", "0.000000 0.000000 0.000000 0.000000", "", {}},
        {"accent", "1.000000 0.533333 0.000000 1.000000", "accent", {}},
        {"alpha(#FFFFFF, 16%)", "1.000000 1.000000 1.000000 0.160000", "", {}},
        {"lighten(#000000, 0.5)", "0.500000 0.500000 0.500000 1.000000", "", {}},
        {"darken(#FFFFFF80, 25%)", "0.750000 0.750000 0.750000 0.501961", "", {}},
        {"mix(#000000, #FFFFFF00, 0.5)", "0.500000 0.500000 0.500000 0.500000", "", {}},
        {"mix(accent, #000, 0.5)", "0.500000 0.266667 0.000000 1.000000", "mix(accent, #000000FF, 0.5)", {}},
        {"alpha(lighten(accent, 50%), 0.160)", "1.000000 0.766667 0.500000 0.160000",
         "alpha(lighten(accent, 50%), 0.16)", {}},
        {deep16, "1.000000 1.000000 1.000000 1.000000", "", {}},
        {deep17, nullptr, "", {at + "117: error ZQ606: 'color': expected a shallower color expression, found 'alpha'"}},
        {"alpha(red)", nullptr, "", {at + "30: error ZQ606: 'color': expected ',', found ')'"}},
        {"alpha(red, 2)", nullptr, "",
         {at + "32: error ZQ606: 'color': expected a number from 0 to 1 (or 0% to 100%), found number 2"}},
        {"alpha(red, 1.5x)", nullptr, "",
         {at + "32: error ZQ606: 'color': expected a number from 0 to 1 (or 0% to 100%), found number 1.5x"}},
        {"blend(red, 0.5)", nullptr, "", {at + "21: error ZQ606: 'blend' is not a color function"}},
        {"gradeint(red, 0.5)", nullptr, "",
         {at + "21: error ZQ606: 'gradeint' is not a color function (did you mean 'gradient'?)"}},
        {"darkn(red, 0.5)", nullptr, "",
         {at + "21: error ZQ606: 'darkn' is not a color function (did you mean 'darken'?)"}},
        {"gradient(right, red, blue)", nullptr, "", {at + "21: error ZQ606: 'gradient' is not a color function"}},
        {"dangr", nullptr, "", {at + "21: error ZQ607: unknown color 'dangr' (did you mean 'danger'?)"}},
        {"mix(accent, dangr, 0.5)", nullptr, "", {at + "33: error ZQ607: unknown color 'dangr' (did you mean 'danger'?)"}},
        {"12", nullptr, "",
         {at + "21: error ZQ606: 'color': expected a color (#RRGGBB, a palette name, alpha(), mix(), lighten() or "
               "darken()), found number 12"}},
        {"#fff #000", nullptr, "", {at + "26: error ZQ606: 'color': expected the end of the value, found color #000"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        const CompiledValue compiled = CompileProperty("focus", "color", c.value);
        EXPECT_EQ(compiled.lines, c.lines);
        // An ASSERT and not an EXPECT, because the block below dereferences the optional and must
        // not run when it is empty.
        ASSERT_EQ(compiled.value.has_value(), c.color != nullptr);
        if (c.color != nullptr)
        {
            EXPECT_EQ(compiled.value->Kind, ThemeValueKind::Color);
            EXPECT_EQ(ColorText(compiled.value->Color), c.color);
            EXPECT_EQ(compiled.value->Word, c.word);
            // Source keeps the text as typed, such as 0.160, where Word has the shortened 0.16.
            EXPECT_EQ(compiled.value->Source, c.value);
        }
    }
}

// Compares bits instead of printed digits. A channel is its byte times the float nearest to 1/255;
// dividing by 255 or calculating in double may differ in the last bit, so a change of the formula
// shows up here even when six decimals look the same.
TEST(ThemeColors, ChannelsAreSinglePrecisionProducts)
{
    const CompiledValue white = CompileProperty("focus", "color", "#FF80FF00");
    ASSERT_TRUE(white.value.has_value());
    EXPECT_EQ(white.value->Color.R, 255.0f * 0.003921569f);
    EXPECT_EQ(white.value->Color.G, 128.0f * 0.003921569f);
    EXPECT_EQ(white.value->Color.A, 0.0f);
    const CompiledValue light = CompileProperty("focus", "color", "lighten(#80808080, 0.18)");
    ASSERT_TRUE(light.value.has_value());
    const float c = 128.0f * 0.003921569f;
    // The same operations in the same order as expected of the compiled value: with c near
    // 0.501961 and an amount of 0.18 the result is near 0.591608. Alpha stays at c.
    EXPECT_EQ(light.value->Color.R, c + (1.0f - c) * 0.18f);
    EXPECT_EQ(light.value->Color.A, c);
}

// Covers the three kinds of fill: none, solid and gradient. The Color of the value is filled in
// for a solid fill and stays all zero for the other two, whose look is told by the fill's kind,
// angle and stops.
TEST(ThemeColors, Fills)
{
    struct Case
    {
        std::string value;
        bool read;
        ThemeFillKind kind;
        const char* color; // the value's Color
        float angle;
        std::size_t stops;
        const char* word;
        std::vector<std::string> lines;
    };
    // Here the value starts at column 16, since "style row { bg " is 15 characters. For example,
    // in gradient(right, red) the closing parenthesis is 19 characters further on, at column 35.
    const std::string at = "t.zqset:3:";
    // Angles are brought into the range from 0 up to 360: 405 becomes 45 and -45 becomes 315. The
    // angle 10^18 leaves 280, which needs the reduction done before narrowing to float, as the
    // nearest float to 10^18 would leave 40. Word keeps the angle as it was given and adds deg. A
    // gradient takes 2 to 4 colors, so a fifth is refused at the comma before it.
    const Case cases[] = {
        {"none", true, ThemeFillKind::None, "0.000000 0.000000 0.000000 0.000000", 0.0f, 0, "", {}},
        {"#112233", true, ThemeFillKind::Solid, "0.066667 0.133333 0.200000 1.000000", 0.0f, 0, "", {}},
        {"accent", true, ThemeFillKind::Solid, "1.000000 0.533333 0.000000 1.000000", 0.0f, 0, "accent", {}},
        {"gradient(down, #202020, #101010)", true, ThemeFillKind::Gradient, "0.000000 0.000000 0.000000 0.000000",
         90.0f, 2, "", {}},
        {"gradient(45deg, red, blue)", true, ThemeFillKind::Gradient, "0.000000 0.000000 0.000000 0.000000", 45.0f, 2,
         "gradient(45deg, red, blue)", {}},
        {"gradient(405, red, blue)", true, ThemeFillKind::Gradient, "0.000000 0.000000 0.000000 0.000000", 45.0f, 2,
         "gradient(405deg, red, blue)", {}},
        {"gradient(-45deg, red, blue)", true, ThemeFillKind::Gradient, "0.000000 0.000000 0.000000 0.000000", 315.0f,
         2, "gradient(-45deg, red, blue)", {}},
        {"gradient(0.0000001deg, red, blue)", true, ThemeFillKind::Gradient, "0.000000 0.000000 0.000000 0.000000",
         1e-7f, 2, "gradient(0.0000001deg, red, blue)", {}},
        {"gradient(1000000000000000000, red, blue)", true, ThemeFillKind::Gradient,
         "0.000000 0.000000 0.000000 0.000000", 280.0f, 2, "gradient(1000000000000000000deg, red, blue)", {}},
        {"gradient(-90, red, blue, #000, #fff)", true, ThemeFillKind::Gradient,
         "0.000000 0.000000 0.000000 0.000000", 270.0f, 4, "gradient(-90deg, red, blue, #000000FF, #FFFFFFFF)", {}},
        {"gradient(right, alpha(accent, 0.16), alpha(accent, 0))", true, ThemeFillKind::Gradient,
         "0.000000 0.000000 0.000000 0.000000", 0.0f, 2, "gradient(right, alpha(accent, 0.16), alpha(accent, 0))", {}},
        {"gradient(right, red)", false, ThemeFillKind::None, "", 0.0f, 0, "",
         {at + "35: error ZQ606: 'bg': expected a second color (a gradient has 2 to 4 colors), found ')'"}},
        {"gradient(up, red, red, red, red, red)", false, ThemeFillKind::None, "", 0.0f, 0, "",
         {at + "47: error ZQ606: 'bg': expected ')' (a gradient has 2 to 4 colors), found ','"}},
        {"gradient(diagonal, red, blue)", false, ThemeFillKind::None, "", 0.0f, 0, "",
         {at + "25: error ZQ606: 'bg': expected a direction (right, down, left, up or an angle such as 45deg), "
               "found 'diagonal'"}},
        {"gradient(right red, blue)", false, ThemeFillKind::None, "", 0.0f, 0, "",
         {at + "31: error ZQ606: 'bg': expected ',', found 'red'"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        const CompiledValue compiled = CompileProperty("row", "bg", c.value);
        EXPECT_EQ(compiled.lines, c.lines);
        ASSERT_EQ(compiled.value.has_value(), c.read);
        // A refused value is left out of the compiled style, so there is nothing more to compare.
        if (!c.read)
        {
            continue;
        }
        const ThemeValue& value = *compiled.value;
        EXPECT_EQ(value.Kind, ThemeValueKind::Fill);
        EXPECT_EQ(value.Fill.Kind, c.kind);
        EXPECT_EQ(ColorText(value.Color), c.color);
        EXPECT_EQ(value.Fill.Angle, c.angle);
        EXPECT_EQ(value.Fill.Stops.size(), c.stops);
        EXPECT_EQ(value.Word, c.word);
        if (c.kind == ThemeFillKind::None)
        {
            EXPECT_EQ(value.Fill.Color, ThemeColor{}); // only a solid fill carries a colour
        }
    }
}

// A palette name may refer to names declared later. One that cannot be resolved is left out of the
// compiled palette, while the others and the theme itself remain.
TEST(ThemePalette, ResolutionFollowsReferencesAndRefusesCycles)
{
    struct Case
    {
        const char* palette;
        // Listed in the order in which the compiled palette yields them, not in that of the text:
        // accent comes before accent_hi although it is declared second.
        std::vector<std::string> colors; // name = colour of the compiled palette
        std::vector<std::string> lines;
    };
    const std::string at = "t.zqset:2:";
    // Names c01 .. cN, each referring to the next, the last holding a colour.
    const auto chain = [](int count) {
        std::string text;
        const auto name = [](int i) { return std::string(i < 10 ? "c0" : "c") + std::to_string(i); };
        for (int i = 1; i <= count; ++i)
        {
            text += name(i) + " " + (i == count ? std::string("#FFFFFF") : name(i + 1)) + "; ";
        }
        return text;
    };
    const std::string chain16 = chain(16);
    const std::string chain17 = chain(17);
    // The column of c17 where c16 refers to it: 10 characters of "palette { ", the offset of the
    // c16 entry, 4 to step over "c16 " and 1 because columns count from 1. Entries are 9
    // characters long, so this is 10 + 135 + 5 = 150.
    const std::string tooDeepAt = std::to_string(std::string("palette { ").size() + chain17.find("c16 c17") + 5);
    const Case cases[] = {
        {"accent_hi lighten(accent, 0.5); accent #000000",
         {"accent=0.000000 0.000000 0.000000 1.000000", "accent_hi=0.500000 0.500000 0.500000 1.000000"},
         {}},
        {"x x", {}, {at + "11: error ZQ607: palette color 'x' refers to itself (define it with a #hex color or another palette name)"}},
        {"a b; b a",
         {},
         {at + "11: error ZQ607: palette color 'a' refers to itself (define it with a #hex color or another palette name)",
          at + "16: error ZQ607: palette color 'b' refers to itself (define it with a #hex color or another palette name)"}},
        {"warn mix(accent, dangr, 0.5); accent #fff; danger #f00",
         {"accent=1.000000 1.000000 1.000000 1.000000", "danger=1.000000 0.000000 0.000000 1.000000"},
         {at + "28: error ZQ607: unknown color 'dangr' (did you mean 'danger'?)"}},
        {"accent #FF8800 #000000", {}, {at + "26: error ZQ606: 'accent': expected the end of the color, found color #000000"}},
        // Sixteen names in a chain resolve; a seventeenth is one too deep, and every name before it fails.
        {chain16.c_str(), {}, {}},
        {chain17.c_str(),
         {},
         {at + tooDeepAt + ": error ZQ607: palette color 'c17' is more than 16 palette names deep "
               "(define it with a #hex color, or refer to a color nearer to its value)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.palette);
        const CompiledThemes compiled = CompileThemeSource(ThemeText(std::string("palette { ") + c.palette + " }"));
        EXPECT_EQ(compiled.Lines(), c.lines);
        const Theme* theme = compiled.Find("t");
        ASSERT_NE(theme, nullptr);
        // Compares the text, since one side is a std::string. The chain rows leave their colors
        // empty and are checked by the number of names instead.
        if (c.palette == chain16)
        {
            EXPECT_EQ(theme->Palette.size(), 16u);
            continue;
        }
        if (c.palette == chain17)
        {
            // Only c01 heads a chain too long; c02 .. c17 resolve on their own.
            EXPECT_EQ(theme->Palette.count("c01"), 0u);
            EXPECT_EQ(theme->Palette.size(), 16u);
            continue;
        }
        std::vector<std::string> colors;
        for (const auto& [name, color] : theme->Palette)
        {
            colors.push_back(name + "=" + ColorText(color));
        }
        EXPECT_EQ(colors, c.colors);
    }
}

// Drives the resolver directly to show which source wins: an override before the declaration, and
// a fallback when the declaration is absent or cannot be read.
TEST(ThemePalette, OverridesWinAndFallbacksFillInQuietly)
{
    PaletteResolver resolver;
    resolver.Declarations["accent"] = TokenizeText("#FF8800");
    resolver.Declarations["accent_hi"] = TokenizeText("lighten(accent, 0.5)");
    resolver.Declarations["broken"] = TokenizeText("mix(");
    resolver.Overrides["accent"] = ThemeColor{1.0f, 1.0f, 1.0f, 1.0f};
    resolver.Fallback["broken"] = ThemeColor{0.25f, 0.25f, 0.25f, 1.0f};
    resolver.Fallback["only_fallback"] = ThemeColor{0.5f, 0.0f, 0.0f, 1.0f};
    ThemeColor color;
    // The override also applies to references inside other declarations. accent is white here, and
    // white lightened is still white; with the declared #FF8800 the green would be 0.766667.
    ASSERT_TRUE(resolver.Resolve("accent_hi", SourceLocation(), color));
    EXPECT_EQ(ColorText(color), "1.000000 1.000000 1.000000 1.000000");
    // The declaration "mix(" ends too early to be read, so the fallback color is used and the call
    // still succeeds.
    EXPECT_TRUE(resolver.Resolve("broken", SourceLocation(), color));
    EXPECT_EQ(color.R, 0.25f);
    EXPECT_TRUE(resolver.Resolve("only_fallback", SourceLocation(), color));
    EXPECT_FALSE(resolver.Resolve("missing", SourceLocation(), color));
    // Names and ResolveAll cover the names of all three sources, each once, though accent and
    // broken occur in two of them.
    EXPECT_EQ(resolver.Names(), (std::vector<std::string>{"accent", "accent_hi", "broken", "only_fallback"}));
    EXPECT_EQ(resolver.ResolveAll().size(), 4u);
    // Nothing may stay marked after a lookup, not even after the broken and missing names, as the
    // same resolver goes on to serve further lookups.
    EXPECT_TRUE(resolver.InProgress.empty());
}

// Token references are replaced by the tokens they stand for, within three limits: no cycle, at
// most 8 references deep and at most 4096 tokens long. When a limit is broken the property is left
// out, but its style and theme remain.
TEST(ThemeTokens, ReferencesExpandBeforeTheValueIsRead)
{
    struct Case
    {
        std::string tokens;
        const char* opacity; // the compiled value of `row.opacity`, or none
        std::vector<std::string> lines;
    };
    std::string chain8;
    std::string chain9;
    for (int i = 1; i <= 9; ++i)
    {
        const std::string next = i == 9 ? "0.5" : "t" + std::to_string(i + 1);
        if (i <= 8)
        {
            chain8 += "token t" + std::to_string(i) + " " + (i == 8 ? std::string("0.5") : next) + "\n";
        }
        chain9 += "token t" + std::to_string(i) + " " + next + "\n";
    }
    std::string wide;
    for (int level = 1; level <= 5; ++level)
    {
        wide += "token t" + std::to_string(level);
        for (int n = 0; n < 8; ++n)
        {
            wide += level == 5 ? " 1" : " t" + std::to_string(level + 1);
        }
        wide += "\n";
    }
    const std::string selfRef = "(give the token a plain value)";
    const Case cases[] = {
        {"token t1 0.5\n", "0.5", {}},
        {"token a b\ntoken b a\n",
         nullptr,
         {"t.zqset:2:1: error ZQ606: token 'b' refers to itself " + selfRef,
          "t.zqset:3:1: error ZQ606: token 'a' refers to itself " + selfRef,
          "t.zqset:4:13: error ZQ606: token 'a' refers to itself " + selfRef}},
        {chain8, "0.5", {}},
        {chain9,
         nullptr,
         {"t.zqset:11:13: error ZQ606: token 't9' is more than 8 token references deep (refer to a token nearer to its value)"}},
        {wide,
         nullptr,
         {"t.zqset:2:1: error ZQ606: token references make this value longer than 4096 tokens "
          "(refer to fewer tokens, or give the tokens plain values)",
          "t.zqset:7:13: error ZQ606: token references make this value longer than 4096 tokens "
          "(refer to fewer tokens, or give the tokens plain values)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tokens);
        // rfind with position 0 tests whether the text starts with "token a", which picks out the
        // cycle row; the other rows begin their expansion at t1.
        const std::string value = c.tokens.rfind("token a", 0) == 0 ? "a" : "t1";
        const CompiledThemes compiled = CompileThemeSource(ThemeText(c.tokens + "style row { opacity " + value + " }"));
        EXPECT_EQ(compiled.Lines(), c.lines);
        const Theme* theme = compiled.Find("t");
        ASSERT_NE(theme, nullptr);
        const ThemePropertyMap& row = theme->Styles.at("row").Properties;
        ASSERT_EQ(row.count("opacity") != 0, c.opacity != nullptr);
        if (c.opacity != nullptr)
        {
            EXPECT_EQ(row.at("opacity").Numbers, std::vector<float>{0.5f});
            EXPECT_EQ(row.at("opacity").Source, value); // as written, not expanded
        }
    }
}

// A token called alpha exists, yet alpha before a parenthesis stays the function, while the
// arguments a and half are replaced. The value is thus read as alpha(#FFFFFF, 50%); replacing the
// name too would put 0.5 in front of the parenthesis and the color could not be read.
TEST(ThemeTokens, FunctionNamesAreNeverReferences)
{
    const CompiledThemes compiled = CompileThemeSource(
        ThemeText("token alpha 0.5\ntoken a #FFFFFF\ntoken half 50%\nstyle focus { color alpha(a, half) }"));
    EXPECT_TRUE(compiled.Lines().empty());
    const ThemeValue& color = compiled.Find("t")->Styles.at("focus").Properties.at("color");
    EXPECT_EQ(ColorText(color.Color), "1.000000 1.000000 1.000000 0.500000");
    EXPECT_EQ(color.Source, "alpha(a, half)");
}

TEST(ThemeTokens, AFailureInATokenValueIsPlacedAtTheToken)
{
    const CompiledThemes compiled = CompileThemeSource(ThemeText("token wide wide_px\nstyle row { width wide }"));
    EXPECT_EQ(compiled.Lines(), (std::vector<std::string>{
                                    "t.zqset:2:12: error ZQ606: 'width': expected a length (12 or 12px, in units at "
                                    "1080p), found 'wide_px'"}));
}

} // namespace
} // namespace zq::test
