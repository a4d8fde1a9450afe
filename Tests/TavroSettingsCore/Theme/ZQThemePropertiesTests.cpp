// Tests of theme property forms, styles and token values.
#include "ZQEasing.h"
#include "Theme/ZQThemeTestSupport.h"

#include <gtest/gtest.h>

#include <charconv>

namespace zq::test
{
namespace
{

// The shortest text of each float, so that 0.4f reads 0.4.
std::string NumbersText(const std::vector<float>& numbers)
{
    // Joins the numbers with single spaces, so 0.4f and 2.0f read "0.4 2", and an empty vector
    // gives an empty string. The tables below rely on the empty case: a row whose value carries no
    // numbers expects "".
    std::string text;
    for (const float n : numbers)
    {
        // The shortest round-trip form of a float is far shorter than 32 characters, so the error
        // code of to_chars needs no check here.
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
        // to_chars writes no terminating null, so the string is built from the pointer pair. The
        // separator is chosen while text still holds just the earlier numbers, which leaves the
        // first number without a leading space.
        text += (text.empty() ? "" : " ") + std::string(buffer, end);
    }
    return text;
}

// Compiles one property per row and compares both outcomes: the diagnostics in full, and the
// parsed value when there is one. A refused value must yield no value at all, not a partly filled
// one.
TEST(ThemePropertyForms, EachFormReadsItsArguments)
{
    // One property and what it must compile to. In rows with kind None the numbers and word are
    // fillers, because the loop moves on before comparing them.
    struct Case
    {
        const char* selector;
        const char* property;
        const char* value;
        ThemeValueKind kind; // None: the value fails
        const char* numbers;
        // Name or function text that the value keeps. "accent" and "alpha(accent, 0.5)" are
        // expected here, while a literal such as #112233 or a gradient leaves it empty.
        const char* word;
        // The complete list of diagnostics in order, so an empty list also states that an accepted
        // value raises no warning.
        std::vector<std::string> lines;
    };
    // The columns fit a line such as "style row { height 48% }", with the property at column 13
    // and its value at 20. A bad token is reported at its own column, but a wrong count of lengths
    // at the property: "8 red" fails at 22, "8 8" at 13.
    const std::string at = "t.zqset:3:";
    const std::string corners = "expected 1 or 4 lengths (all, or top-left top-right bottom-right bottom-left), found ";
    // Padding takes two lengths where a radius does not, so "12 24" passes as pad while "8 8"
    // fails as radius. Three lengths are refused rather than completed from the opposite side.
    const std::string sides =
        "expected 1, 2 or 4 lengths (all, vertical horizontal, or top right bottom left), found ";
    // The failing rows step just outside the range with 0 and 65, then try a fraction and a unit:
    // 12 passes, but 2.5 and 12px do not.
    const std::string count = "'segments': expected a whole number from 1 to 64, found number ";
    const std::string color =
        "expected a color (#RRGGBB, a palette name, alpha(), mix(), lighten() or darken()), found ";
    using K = ThemeValueKind;
    // Chamfer rows expect five numbers: the size, then a 0 or 1 flag for tl, tr, br and bl. "10 tl
    // br" becomes 10 1 0 1 0, no corner names set all four flags, and a repeated bl still gives a
    // plain 1. Allowed words can depend on the selector as well as the property: align takes right
    // for prompts but not for tabs.
    const Case cases[] = {
        {"row", "height", "48px", K::Number, "48", "", {}},
        {"row", "height", "48%", K::None, "", "",
         {at + "20: error ZQ606: 'height': expected a length (12 or 12px, in units at 1080p), found number 48%"}},
        {"row", "scale", "1.05x", K::Number, "1.05", "", {}},
        {"row", "opacity", "40%", K::Number, "0.4", "", {}},
        {"row", "opacity", "150%", K::None, "", "",
         {at + "21: error ZQ606: 'opacity': expected a number between 0 and 1 (or 0% to 100%), found number 150%"}},
        {"row", "radius", "8", K::Number, "8", "", {}},
        {"row", "radius", "8 8 0 0", K::Numbers, "8 8 0 0", "", {}},
        {"row", "radius", "8 8", K::None, "", "", {at + "13: error ZQ606: 'radius': " + corners + "2 lengths"}},
        {"row", "radius", "8 8 8 8 8", K::None, "", "", {at + "13: error ZQ606: 'radius': " + corners + "5 lengths"}},
        {"row", "radius", "8 red", K::None, "", "",
         {at + "22: error ZQ606: 'radius': expected the end of the value, found 'red'"}},
        {"row", "radius", "red", K::None, "", "", {at + "20: error ZQ606: 'radius': " + corners + "'red'"}},
        {"row", "radius", "8 8 red", K::None, "", "", {at + "24: error ZQ606: 'radius': " + corners + "'red'"}},
        {"slider", "radius", "2 2 2 2", K::Numbers, "2 2 2 2", "", {}},
        {"row", "pad", "12 24", K::Numbers, "12 24", "", {}},
        {"row", "pad", "12 24 36", K::None, "", "", {at + "13: error ZQ606: 'pad': " + sides + "3 lengths"}},
        {"slider", "segments", "12", K::Number, "12", "", {}},
        {"slider", "segments", "0", K::None, "", "", {at + "25: error ZQ606: " + count + "0"}},
        {"slider", "segments", "65", K::None, "", "", {at + "25: error ZQ606: " + count + "65"}},
        {"slider", "segments", "2.5", K::None, "", "", {at + "25: error ZQ606: " + count + "2.5"}},
        {"slider", "segments", "12px", K::None, "", "", {at + "25: error ZQ606: " + count + "12px"}},
        {"row", "shadow", "0 4 12 #00000080", K::NumbersColor, "0 4 12", "", {}},
        {"row", "shadow", "0 4 accent", K::NumbersColor, "0 4", "accent", {}},
        {"row", "shadow", "4 #000", K::None, "", "",
         {at + "22: error ZQ606: 'shadow': expected <dx> <dy> [<blur>] then a color, e.g. 0 4 12 #00000080, found color #000"}},
        {"row", "shadow", "0 4", K::None, "", "", {at + "13: error ZQ606: 'shadow': " + color + "the end of the line"}},
        {"row", "glow", "4 alpha(accent, 0.5)", K::NumbersColor, "4", "alpha(accent, 0.5)", {}},
        {"row", "border", "2 accent", K::Border, "2", "accent", {}},
        {"row", "border", "2 gradient(up, #000, #fff)", K::Border, "2", "", {}},
        {"row", "border", "accent", K::None, "", "",
         {at + "20: error ZQ606: 'border': expected a length (12 or 12px, in units at 1080p), found 'accent'"}},
        {"row", "bg", "accent", K::Fill, "", "accent", {}},
        {"row", "bg", "#112233", K::Fill, "", "", {}},
        {"row", "bg", "12", K::None, "", "", {at + "16: error ZQ606: 'bg': " + color + "number 12"}},
        {"row", "chamfer", "10", K::Numbers, "10 1 1 1 1", "", {}},
        {"row", "chamfer", "10 tl br", K::Numbers, "10 1 0 1 0", "", {}},
        {"row", "chamfer", "10 bl bl", K::Numbers, "10 0 0 0 1", "", {}},
        {"row", "chamfer", "10 top", K::None, "", "", {at + "13: error ZQ606: 'chamfer': 'top' is not a corner (tl, tr, br or bl)"}},
        {"tab.indicator", "kind", "pill", K::Word, "", "pill", {}},
        {"tab.indicator", "kind", "kind pill", K::Word, "", "pill", {}},
        {"tab.indicator", "kind", "oval", K::None, "", "",
         {at + "23: error ZQ606: 'kind': 'oval' is not one of underline, pill, block, bar, notch, none"}},
        {"tab.indicator", "kind", "pil", K::None, "", "",
         {at + "23: error ZQ606: 'kind': 'pil' is not one of underline, pill, block, bar, notch, none "
               "(did you mean 'pill'?)"}},
        {"tabs", "align", "right", K::None, "", "",
         {at + "14: error ZQ606: 'align': 'right' is not one of left, center"}},
        {"prompts", "align", "right", K::Word, "", "right", {}},
        {"row.label", "font", "mono", K::Word, "", "mono", {}},
        {"row.label", "font", "serif", K::None, "", "",
         {at + "19: error ZQ606: 'font': 'serif' is not one of display, title, body, bold, mono"}},
        {"row.label", "font", "\"mono\"", K::None, "", "",
         {at + "24: error ZQ606: 'font': expected a word, found string \"mono\""}},
        {"list", "wrap", "true", K::Bool, "", "", {}},
        {"list", "wrap", "yes", K::None, "", "", {at + "19: error ZQ606: 'wrap': expected true or false, found 'yes'"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.selector) + " " + c.property + " " + c.value);
        const CompiledValue compiled = CompileProperty(c.selector, c.property, c.value);
        // Compared before the fatal assertion below, so that when a row is wrongly accepted or
        // refused, the diagnostics that explain it are already in the test output.
        EXPECT_EQ(compiled.lines, c.lines);
        // A fatal assertion returns from the test body, so a row that fails here also keeps the
        // rows after it from running.
        ASSERT_EQ(compiled.value.has_value(), c.kind != K::None);
        if (!compiled.value)
        {
            continue;
        }
        EXPECT_EQ(compiled.value->Kind, c.kind);
        EXPECT_EQ(NumbersText(compiled.value->Numbers), c.numbers);
        EXPECT_EQ(compiled.value->Word, c.word);
        // The source stays as written even where the parsed value differs: opacity "40%" has the
        // number 0.4, and "kind pill" keeps its leading word although Word is just pill.
        EXPECT_EQ(compiled.value->Source, c.value);
        // A value is located at its property name, not at its first token. The selector row gives
        // column 10 + 3 = 13, and tab.indicator gives 10 + 13 = 23.
        EXPECT_EQ(compiled.value->Location.LineColumnText(), "3:" + std::to_string(10 + std::string(c.selector).size()));
    }
}

// Checks the parts of a value that the table above does not compare: the flag of a Bool and the
// resolved colours. A border carries its colour in Fill, a shadow in Color.
TEST(ThemePropertyForms, FlagsAndFillColours)
{
    const CompiledValue wrap = CompileProperty("list", "wrap", "true");
    ASSERT_TRUE(wrap.value);
    EXPECT_TRUE(wrap.value->Flag);
    const CompiledValue border = CompileProperty("row", "border", "2 accent");
    ASSERT_TRUE(border.value);
    EXPECT_EQ(border.value->Fill.Kind, ThemeFillKind::Solid);
    // The palette name is resolved to channels from 0 to 1. The green channel is 136 / 255 =
    // 0.533333, which is the hex byte 88.
    EXPECT_EQ(ColorText(border.value->Fill.Color), "1.000000 0.533333 0.000000 1.000000");
    const CompiledValue shadow = CompileProperty("row", "shadow", "0 4 12 #00000080");
    ASSERT_TRUE(shadow.value);
    // The last two digits of an eight-digit colour are its alpha: hex 80 is 128, and 128 / 255 =
    // 0.501961.
    EXPECT_EQ(ColorText(shadow.value->Color), "0.000000 0.000000 0.000000 0.501961");
}

// The hover block holds one value that fails and the pressed block holds nothing, yet both must
// appear in States. This keeps a state that was written distinct from one that was not mentioned.
TEST(ThemeStyles, StateBlocksCompileEvenWhenEveryPropertyFails)
{
    const CompiledThemes compiled =
        CompileThemeSource(ThemeText("style row { bg #000; hover { bg 12 } pressed { } }\nstyle tab:focus { size 14 }"));
    const Theme& theme = *compiled.Find("t");
    const ThemeStyle* row = theme.FindStyle("row");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Name, "row");
    EXPECT_EQ(row->Properties.count("bg"), 1u);
    // Asserted rather than expected, because at() on the next line throws when the key is absent.
    ASSERT_EQ(row->States.count("hover"), 1u);
    EXPECT_TRUE(row->States.at("hover").empty());
    EXPECT_EQ(row->States.count("pressed"), 1u);
    // The selector form tab:focus lands in the States map of the style tab, the same place that a
    // nested focus block would fill.
    EXPECT_EQ(theme.FindStyle("tab")->States.at("focus").at("size").Numbers, std::vector<float>{14.0f});
    // Selector lookup is case-sensitive, so "Row" does not find the style "row".
    EXPECT_EQ(theme.FindStyle("Row"), nullptr);
}

// A token has no property to say which form it needs, so its kind comes from its content. Units
// are reduced on the way: 120ms is stored as 0.12, 50% as 0.5 and 12px as 12.
TEST(ThemeTokenValues, ATokenIsTypedByWhatItHolds)
{
    struct Case
    {
        const char* value;
        ThemeValueKind kind; // None: the token fails
        const char* numbers;
        const char* word;
        std::vector<std::string> lines;
    };
    using K = ThemeValueKind;
    // A single word is a Color if it names a colour, like accent, and otherwise a Word without any
    // diagnostic, so the unknown dangr passes. Inside mix() the same name makes the token fail,
    // since a colour is needed there.
    const Case cases[] = {
        {"8", K::Number, "8", "", {}},
        {"120ms", K::Number, "0.12", "", {}},
        {"50%", K::Number, "0.5", "", {}},
        {"12px", K::Number, "12", "", {}},
        {"12 24", K::Numbers, "12 24", "", {}},
        {"\"Cinzel\"", K::String, "", "Cinzel", {}},
        {"true", K::Bool, "", "", {}},
        {"#fff", K::Color, "", "", {}},
        {"none", K::Color, "", "", {}},
        {"accent", K::Color, "", "accent", {}},
        {"alpha(accent, 0.3)", K::Color, "", "alpha(accent, 0.3)", {}},
        {"gradient(down, #202020, #101010)", K::Fill, "", "", {}},
        {"rail", K::Word, "", "rail", {}},
        {"dangr", K::Word, "", "dangr", {}},
        {"a b", K::None, "", "",
         {"t.zqset:3:1: error ZQ606: a token is a number, a color, a string or a word; found 'a' (token radius_md 8)"}},
        {"#fff 4", K::None, "", "",
         {"t.zqset:3:1: error ZQ606: a token is a number, a color, a string or a word; found color #fff "
          "(token radius_md 8)"}},
        {"mix(accent, dangr, 0.5)", K::None, "", "",
         {"t.zqset:3:1: error ZQ606: a token is a number, a color, a string or a word; found 'mix' (token radius_md 8)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        const CompiledThemes compiled =
            CompileThemeSource(ThemeText(std::string(kPalette) + "token x " + c.value));
        EXPECT_EQ(compiled.Lines(), c.lines);
        const ThemePropertyMap& tokens = compiled.Find("t")->Tokens;
        // A token that fails must be absent from the map, so a later lookup cannot find a value
        // without a usable kind.
        ASSERT_EQ(tokens.count("x") != 0, c.kind != K::None);
        if (c.kind == K::None)
        {
            continue;
        }
        const ThemeValue& value = tokens.at("x");
        EXPECT_EQ(value.Kind, c.kind);
        EXPECT_EQ(NumbersText(value.Numbers), c.numbers);
        EXPECT_EQ(value.Word, c.word);
        EXPECT_EQ(value.Source, c.value);
    }
    // The table compares kind, numbers and word, which cannot tell none from another literal
    // colour or true from false. These two lines check the content: none is transparent, with
    // alpha 0, rather than opaque black.
    const CompiledThemes none = CompileThemeSource(ThemeText("token clear none\ntoken on true"));
    EXPECT_EQ(none.Find("t")->Tokens.at("clear").Color, (ThemeColor{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(none.Find("t")->Tokens.at("on").Flag);
}

// A motion line is a duration followed by an easing, and either may be left out. "hover
// in_out_sine" gets the default 0.15 seconds, "hover 0.2s" gets OutCubic, and the reverse order
// "out_quad 180ms" is refused.
TEST(ThemeMotionValues, MotionLines)
{
    struct Case
    {
        const char* line;
        // Whether the entry reaches the Motion map. A warning does not keep it out: "hover 450ms"
        // is reported and still stored at 0.45 seconds. When this is false, the values after it
        // are fillers.
        bool stored;
        float duration;
        Easing easing;
        float frequency;
        // Stays at 1 unless a spring gives a second number. Zero is accepted there, but a negative
        // ratio or one with a unit is not; the frequency, by contrast, must be above zero.
        float damping;
        std::vector<std::string> lines;
    };
    const std::string at = "t.zqset:2:";
    const std::string frequency =
        "expected a frequency in hertz (spring 4 1 = 4 Hz, critical damping), found ";
    const std::string damping = "expected a damping ratio (1 = critical, below 1 = overshoot), found ";
    // The limit itself is allowed, so 400ms passes. 0.4001s is over it and warns, although the
    // message rounds 400.1 to 400. The names sweep, pulse and stagger are exempt, as their long
    // rows expect no warning.
    const std::string tooLong = " ms: menu motion stays at or under 400 ms (see Styles.md) (use 400ms or less)";
    const Case cases[] = {
        {"hover 180ms out_quad", true, 0.18f, Easing::OutQuad, 0.0f, 1.0f, {}},
        {"hover 0.2s", true, 0.2f, Easing::OutCubic, 0.0f, 1.0f, {}},
        {"hover in_out_sine", true, 0.15f, Easing::InOutSine, 0.0f, 1.0f, {}},
        {"hover spring 4", true, 0.15f, Easing::Spring, 4.0f, 1.0f, {}},
        {"hover 300ms spring 6 0.7", true, 0.3f, Easing::Spring, 6.0f, 0.7f, {}},
        {"hover spring 4hz 0", true, 0.15f, Easing::Spring, 4.0f, 0.0f, {}},
        {"hover 400ms", true, 0.4f, Easing::OutCubic, 0.0f, 1.0f, {}},
        {"hover 450ms", true, 0.45f, Easing::OutCubic, 0.0f, 1.0f,
         {at + "8: warning ZQ611: motion 'hover' lasts 450" + tooLong}},
        {"hover 0.4001s linear", true, 0.4001f, Easing::Linear, 0.0f, 1.0f,
         {at + "8: warning ZQ611: motion 'hover' lasts 400" + tooLong}},
        {"screen_open 2s", true, 2.0f, Easing::OutCubic, 0.0f, 1.0f,
         {at + "8: warning ZQ611: motion 'screen_open' lasts 2000" + tooLong}},
        {"sweep 450ms", true, 0.45f, Easing::OutCubic, 0.0f, 1.0f, {}},
        {"pulse 2s", true, 2.0f, Easing::OutCubic, 0.0f, 1.0f, {}},
        {"stagger 450ms", true, 0.45f, Easing::OutCubic, 0.0f, 1.0f, {}},
        {"hover out_quad 180ms", false, 0, Easing::Linear, 0, 0,
         {at + "23: error ZQ606: 'motion hover': expected the end of the motion line, found number 180ms"}},
        {"hover 120", false, 0, Easing::Linear, 0, 0,
         {at + "14: error ZQ606: 'motion hover': expected a duration (120ms or 0.12s), found number 120"}},
        {"hover -5ms", false, 0, Easing::Linear, 0, 0,
         {at + "14: error ZQ606: 'motion hover': expected a duration (120ms or 0.12s), found number -5ms"}},
        {"hover spring", false, 0, Easing::Linear, 0, 0,
         {at + "8: error ZQ606: 'motion hover': " + frequency + "the end of the line"}},
        {"hover spring 0", false, 0, Easing::Linear, 0, 0, {at + "21: error ZQ606: 'motion hover': " + frequency + "number 0"}},
        {"hover spring 4s", false, 0, Easing::Linear, 0, 0,
         {at + "21: error ZQ606: 'motion hover': " + frequency + "number 4s"}},
        {"hover spring 4 -1", false, 0, Easing::Linear, 0, 0,
         {at + "23: error ZQ606: 'motion hover': " + damping + "number -1"}},
        {"hover spring 4 1.5x", false, 0, Easing::Linear, 0, 0,
         {at + "23: error ZQ606: 'motion hover': " + damping + "number 1.5x"}},
        {"hover easeout", false, 0, Easing::Linear, 0, 0, {at + "8: error ZQ606: 'easeout' is not an easing"}},
        {"hover out_quadd", false, 0, Easing::Linear, 0, 0,
         {at + "8: error ZQ606: 'out_quadd' is not an easing (did you mean 'out_quad'?)"}},
        {"hover 120ms 5", false, 0, Easing::Linear, 0, 0,
         {at + "20: error ZQ606: 'motion hover': expected a word, found number 5"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const CompiledThemes compiled = CompileThemeSource(ThemeText(std::string("motion ") + c.line));
        EXPECT_EQ(compiled.Lines(), c.lines);
        const std::map<std::string, ThemeMotion>& motion = compiled.Find("t")->Motion;
        // Comparing the size, not just looking up one name, also catches stray entries, and it
        // makes begin() below valid.
        ASSERT_EQ(motion.size(), c.stored ? 1u : 0u);
        if (!c.stored)
        {
            continue;
        }
        const ThemeMotion& m = motion.begin()->second;
        // The floats are compared exactly, so 180ms has to come out as the very float that the
        // literal 0.18f gives.
        EXPECT_EQ(m.Duration, c.duration);
        EXPECT_EQ(m.Easing, static_cast<std::uint8_t>(c.easing));
        EXPECT_EQ(m.Frequency, c.frequency);
        EXPECT_EQ(m.Damping, c.damping);
    }
}

// Calls CompileMotion directly, because "motion { hover }" is already refused while the statements
// are read and so does not bring an empty span to the compiler.
TEST(ThemeMotionValues, AnEmptyMotionLineNeedsADurationAndAnEasing)
{
    Diagnostics diagnostics;
    ReportOnceSink sink;
    // The sink hands its reports on to this target, so it is set before anything is compiled.
    // Declaring diagnostics first also makes it outlive the sink.
    sink.target = &diagnostics;
    const ThemeDecl declaration;
    ThemeCompiler compiler(sink, declaration);
    ThemeMotion motion;
    EXPECT_FALSE(compiler.CompileMotion("hover", TokenSpan{}, motion));
    // A default token span has no document and no position, hence the "<input>" name without a
    // line or column.
    EXPECT_EQ(DiagnosticLines(diagnostics),
              std::vector<std::string>{
                  "<input>: error ZQ606: 'motion hover': expected a duration and an easing, found the end of the line"});
}

// A sound is a file or none, followed by pairs of an option and a number. Omitted options stay at
// volume 1, pitch 1 and vary 0, and a repeated option takes its last value, so "volume 0.5 volume
// 0.7" gives 0.7.
TEST(ThemeSoundValues, SoundLines)
{
    struct Case
    {
        const char* line;
        bool stored;
        // Empty for none, which is still stored as an entry, so a silenced event differs from one
        // the theme does not mention.
        const char* file;
        float volume;
        float pitch;
        float vary;
        std::vector<std::string> lines;
    };
    // A bad number is reported where it stands, as with "volume 5" at column 30. An unknown option
    // or an absent number is reported at column 1, the start of the statement.
    const std::string at = "t.zqset:2:";
    // The ends of the ranges are included: volume 4, pitch 4, pitch 25% (0.25) and vary 1 pass,
    // while 5, 0.2 and 150% are refused.
    const Case cases[] = {
        {"\"sounds/confirm.wav\" volume 60% pitch 1.1x vary 0.05", true, "sounds/confirm.wav", 0.6f, 1.1f, 0.05f, {}},
        {"none", true, "", 1.0f, 1.0f, 0.0f, {}},
        {"\"a.wav\" volume 0.5 volume 0.7 pitch 25%", true, "a.wav", 0.7f, 0.25f, 0.0f, {}},
        {"\"a.wav\" volume 4 pitch 4 vary 1", true, "a.wav", 4.0f, 4.0f, 1.0f, {}},
        {"\"a.wav\" volume", false, "", 0, 0, 0,
         {at + "1: error ZQ606: 'sound': expected a number (0.5, 50% or 1.05x), found the end of the line"}},
        {"\"a.wav\" volume 5", false, "", 0, 0, 0,
         {at + "30: error ZQ606: 'sound': expected a volume from 0 to 4, found number 5"}},
        {"\"a.wav\" pitch 0.2", false, "", 0, 0, 0,
         {at + "29: error ZQ606: 'sound': expected a pitch from 0.25 to 4, found number 0.2"}},
        {"\"a.wav\" vary 150%", false, "", 0, 0, 0,
         {at + "28: error ZQ606: 'sound': expected a variation from 0 to 1, found number 150%"}},
        {"5 volume 1", false, "", 0, 0, 0,
         {at + "15: error ZQ606: 'sound': expected a file (\"sounds/confirm.wav\") or none, found number 5"}},
        {"\"a.wav\" loud 1", false, "", 0, 0, 0, {at + "1: error ZQ606: 'loud' is not a sound option"}},
        {"\"a.wav\" volum 1", false, "", 0, 0, 0,
         {at + "1: error ZQ606: 'volum' is not a sound option (did you mean 'volume'?)"}},
        {"\"a.wav\" 0.5", false, "", 0, 0, 0, {at + "23: error ZQ606: 'sound': expected a word, found number 0.5"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const CompiledThemes compiled = CompileThemeSource(ThemeText(std::string("sound confirm ") + c.line));
        EXPECT_EQ(compiled.Lines(), c.lines);
        const std::map<std::string, ThemeSound>& sounds = compiled.Find("t")->Sounds;
        // One bad option loses the whole sound, even when its file was read without trouble.
        ASSERT_EQ(sounds.count("confirm"), c.stored ? 1u : 0u);
        if (!c.stored)
        {
            continue;
        }
        const ThemeSound& sound = sounds.at("confirm");
        EXPECT_EQ(sound.File, c.file);
        EXPECT_EQ(sound.Volume, c.volume);
        EXPECT_EQ(sound.Pitch, c.pitch);
        EXPECT_EQ(sound.Vary, c.vary);
        EXPECT_EQ(sound.Document, "t.zqset");
    }
}

// A parameter that fails is left out while the chosen kind stays, and a theme without a layout
// line compiles to the kind tabs.
TEST(ThemeLayoutValues, ParametersAreLengthsOfTheChosenKind)
{
    struct Case
    {
        const char* body;
        const char* kind;
        // Listed by name, because the loop below walks a map: the second row writes rail_width
        // before margin but expects margin first.
        std::vector<std::pair<std::string, float>> params;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", "tabs", {}, {}},
        {"layout rail { rail_width 280; margin 12px }", "rail", {{"margin", 12.0f}, {"rail_width", 280.0f}}, {}},
        // Without a kind the statement takes any name, but only the tabs list compiles.
        {"layout { rail_width 280; tab_height 40 }", "tabs", {{"tab_height", 40.0f}}, {}},
        {"layout frame\nlayout { width 900 }", "frame", {{"width", 900.0f}}, {}},
        {"layout rail { rail_width wide }", "rail", {},
         {"t.zqset:2:26: error ZQ606: 'rail_width': expected a length (12 or 12px, in units at 1080p), found 'wide'"}},
        {"layout tabs { margin 4 4 }", "tabs", {},
         {"t.zqset:2:24: error ZQ606: 'margin': expected the end of the value, found number 4"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        const CompiledThemes compiled = CompileThemeSource(ThemeText(c.body));
        EXPECT_EQ(compiled.Lines(), c.lines);
        const Theme& theme = *compiled.Find("t");
        EXPECT_EQ(theme.LayoutKind, c.kind);
        std::vector<std::pair<std::string, float>> params;
        for (const auto& [name, value] : theme.LayoutParams)
        {
            // Reading Numbers[0] below relies on this, since other kinds may hold no numbers.
            ASSERT_EQ(value.Kind, ThemeValueKind::Number);
            params.emplace_back(name, value.Numbers[0]);
        }
        EXPECT_EQ(params, c.params);
    }
}

// An effect that fails drops just itself: noise is out of range and absent from the result, while
// the other seven remain.
TEST(ThemeBackdropValues, EffectsCompileByTheirRows)
{
    const CompiledThemes compiled = CompileThemeSource(ThemeText(std::string(kPalette) +
                                                                 "backdrop { blur 24; dim #00000080; vignette 40%\n"
                                                                 "grid 1 alpha(accent, 0.1); glow accent 40 0.5 25%\n"
                                                                 "glow4 #fff 8 0.1 0.2; noise 2; fallback none }"));
    EXPECT_EQ(compiled.Lines(), (std::vector<std::string>{"t.zqset:5:29: error ZQ606: 'noise': expected a number "
                                                          "between 0 and 1 (or 0% to 100%), found number 2"}));
    const ThemePropertyMap& backdrop = compiled.Find("t")->Backdrop;
    std::vector<std::string> entries;
    for (const auto& [name, value] : backdrop)
    {
        // The kind is printed as an integer, so the expected strings depend on the order of the
        // ThemeValueKind enumerators and change if one is inserted before those used here.
        entries.push_back(name + " " + std::to_string(static_cast<int>(value.Kind)) + " [" +
                          NumbersText(value.Numbers) + "] " + value.Word);
    }
    // Entries come in name order, not source order. The glow forms write the colour first and the
    // grid form writes it last, yet both expect the same kind, and the 25% of glow is stored as
    // 0.25.
    EXPECT_EQ(entries, (std::vector<std::string>{"blur 1 [24] ", "dim 4 [] ", "fallback 3 [] ",
                                                 "glow 9 [40 0.5 0.25] accent", "glow4 9 [8 0.1 0.2] ",
                                                 "grid 9 [1] alpha(accent, 0.1)", "vignette 1 [0.4] "}));
}

} // namespace
} // namespace zq::test
