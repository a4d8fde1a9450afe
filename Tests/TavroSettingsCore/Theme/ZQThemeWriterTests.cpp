// Tests of the theme writer: edits, override blocks and style lines.
#include "Theme/ZQThemeWriterTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>

namespace zq::test
{
namespace
{

using namespace zq::ThemeWriter;

// Tests the theme writer from its smallest text helpers up to whole override documents. The first
// tests compare exact strings for emptiness, override blocks, colours, quoted strings, fills,
// numbers and property lookup. The later ones send edits through a full round trip: sample themes
// are compiled, the writer turns them and the edits into text, and that text is compiled over the
// same documents. The resulting themes and the messages are then checked, so a change to the
// written syntax must still be accepted by the compiler.
TEST(ThemeWriterEdits, IsEmptyOnlyWhenEveryFieldKeepsTheThemesSetting)
{
    struct Case
    {
        const char* label;
        // Changes a default StyleEdits in place, so each case states just the fields that differ
        // from the defaults.
        std::function<void(StyleEdits&)> edit;
        bool empty;
    };
    // A corner size has no effect without a corner shape, so it counts as empty. For outline and
    // blur each negative value means keep, while 0 is a real setting that removes the effect.
    const Case cases[] = {
        {"defaults", [](StyleEdits&) {}, true},
        {"corner size alone", [](StyleEdits& e) { e.CornerSize = 20.0f; }, true},
        {"shade within 0.0001 of 1", [](StyleEdits& e) { e.Shade = 1.00005f; }, true},
        {"any negative outline and blur", [](StyleEdits& e) { e.Outline = -7; e.Blur = -0.5f; }, true},
        {"palette", [](StyleEdits& e) { e.Palette["accent"] = Rgba(1, 0, 0); }, false},
        {"title font", [](StyleEdits& e) { e.TitleFont = "Inter"; }, false},
        {"text font", [](StyleEdits& e) { e.TextFont = "Inter"; }, false},
        {"corners", [](StyleEdits& e) { e.Corners = 1; }, false},
        {"outline 0", [](StyleEdits& e) { e.Outline = 0; }, false},
        {"selection", [](StyleEdits& e) { e.Selection = 5; }, false},
        {"blur 0", [](StyleEdits& e) { e.Blur = 0.0f; }, false},
        {"shade", [](StyleEdits& e) { e.Shade = 0.9f; }, false},
        {"motion", [](StyleEdits& e) { e.Motion = 2; }, false},
        {"sounds", [](StyleEdits& e) { e.Sounds = "none"; }, false},
        {"menu position", [](StyleEdits& e) { e.MenuPosition = 5; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        StyleEdits edits;
        c.edit(edits);
        EXPECT_EQ(edits.IsEmpty(), c.empty);
    }
}

// The base theme stands between two others to show that it is skipped without disturbing their
// order. The header appears only if at least one block has a line, so a theme asked to use its own
// sounds yields no text at all.
TEST(ThemeWriterFrame, OneOverrideBlockPerThemeButBase)
{
    const CompiledThemes three = CompileThemeSource("theme a { }\ntheme base { }\ntheme b { }");
    const CompiledThemes baseOnly = CompileThemeSource("theme base { }");
    const CompiledThemes baseAndA = CompileThemeSource("theme base { }\ntheme a { }");
    StyleEdits blur;
    blur.Blur = 12.34f;
    StyleEdits ownSounds;
    ownSounds.Sounds = "a";
    StyleEdits cornerSizeOnly;
    cornerSizeOnly.CornerSize = 4.0f;
    struct Case
    {
        const char* label;
        // Held by reference: the compiled sets above outlive the array, and the empty vector of
        // the last case lives as long as the array because brace initialization of an aggregate
        // extends its lifetime.
        const std::vector<Theme>& themes;
        const StyleEdits& edits;
        std::string expected;
    };
    const Case cases[] = {
        {"every theme but base, in the set's order", three.themes, blur,
         "zqset 1\n\noverride theme a {\n    backdrop { blur 12.3 }\n}\n\noverride theme b {\n    backdrop { blur 12.3 }\n}\n"},
        {"base alone receives nothing", baseOnly.themes, blur, ""},
        {"no line written is no text, not a lone header", baseAndA.themes, ownSounds, ""},
        {"empty edits", three.themes, cornerSizeOnly, ""},
        {"no themes", std::vector<Theme>{}, blur, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WriteThemeFromEdits(c.themes, c.edits, FontRegistry{}), c.expected);
    }
}

// Selectors are joined by commas and properties by semicolons. If either list is empty nothing is
// written, since the line would have no target or no effect.
TEST(ThemeWriterText, StyleLinesJoinSelectorsAndProperties)
{
    struct Case
    {
        std::vector<std::string> selectors;
        std::vector<std::string> properties;
        std::string expected;
    };
    const Case cases[] = {
        {{"focus", "row.label:focus"}, {"kind bar", "width 4"}, "    style focus, row.label:focus { kind bar; width 4 }\n"},
        {{"mainmenu.item:focus"}, {"scale 1"}, "    style mainmenu.item:focus { scale 1 }\n"},
        {{"row"}, {}, ""},
        {{}, {"bg none"}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // Existing text shows that the function appends and does not replace.
        std::string text = "kept\n";
        WriteStyleLine(text, c.selectors, c.properties);
        EXPECT_EQ(text, "kept\n" + c.expected);
    }
}

// Channels are limited to 0 to 1, with NaN as 0, and rounded to bytes. Alpha is left out when its
// byte is FF: 0.999 gives 254.7 and so 255, while 0.997 gives 254.2 and so 254, written as FE.
TEST(ThemeWriterText, ColorTextWritesAlphaOnlyWhenItShows)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        ThemeColor color;
        const char* expected;
    };
    const Case cases[] = {
        {Rgba(1, 0x88 / 255.0f, 0), "#FF8800"},
        {Rgba(0, 0, 1, 0.5f), "#0000FF80"},
        {Rgba(1, 1, 1, 0.999f), "#FFFFFF"},
        {Rgba(1, 1, 1, 0.997f), "#FFFFFFFE"},
        {Rgba(2.0f, -1.0f, nan, nan), "#FF000000"},
        {Rgba(0.5f, 0.5f, 0.5f), "#808080"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ThemeWriter::ColorText(c.color), c.expected);
    }
}

// Quoting must give text that the lexer accepts without a message. Quotes, backslashes and control
// characters are escaped and valid UTF-8 passes through unchanged.
TEST(ThemeWriterText, QuoteStringReadsBackThroughTheLexer)
{
    struct Case
    {
        std::string text;
        std::string quoted;
        // Differs from the input where a NUL or an invalid byte was replaced by U+FFFD, because
        // the original byte cannot be recovered.
        std::string readBack;
    };
    const Case cases[] = {
        {"fonts/Inter.ttf", "\"fonts/Inter.ttf\"", "fonts/Inter.ttf"},
        {"a\"b\\c", "\"a\\\"b\\\\c\"", "a\"b\\c"},
        {"line\nand\ttab", "\"line\\nand\\ttab\"", "line\nand\ttab"},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\"", "caf\xC3\xA9"},
        {"cr\r", "\"cr\\u{D}\"", "cr\r"},
        {std::string("nul\0", 4), "\"nul\xEF\xBF\xBD\"", "nul\xEF\xBF\xBD"},
        {"bad\xFF", "\"bad\xEF\xBF\xBD\"", "bad\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.quoted);
        const std::string quoted = QuoteString(c.text);
        EXPECT_EQ(quoted, c.quoted);
        Diagnostics diagnostics;
        Lexer lexer;
        lexer.text = quoted;
        lexer.diagnostics = &diagnostics;
        std::vector<Token> tokens;
        lexer.Run(tokens);
        EXPECT_EQ(DiagnosticLines(diagnostics), std::vector<std::string>{});
        // Stops the test before the tokens are indexed if the lexer split the text or found
        // nothing.
        ASSERT_EQ(tokens.size(), 2u);
        EXPECT_EQ(tokens[0].kind, TokenKind::String);
        EXPECT_EQ(tokens[0].text, c.readBack);
    }
}

// A colour is shortened only if it has exactly eight digits and ends in FF in either case. Nine
// digits are left alone, and so is the four-digit FFFF, whose last digits are not a separate alpha
// byte.
TEST(ThemeWriterText, DropOpaqueAlphaShortensOnlyOpaqueEightDigitColours)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"alpha(#000000FF, 0.5)", "alpha(#000000, 0.5)"},
        {"#FFFFFFFF", "#FFFFFF"},
        {"mix(#123456ff, #ABCDEFfF, 0.5)", "mix(#123456, #ABCDEF, 0.5)"},
        {"#000000FE", "#000000FE"},
        {"#FFFFFFFFF", "#FFFFFFFFF"},
        {"#FFF #FFFF", "#FFF #FFFF"},
        {"accent", "accent"},
        {"#", "#"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DropOpaqueAlpha(c.text), c.expected);
    }
}

// Whole turns are removed from the angle first, so 450 becomes 90 and -90 becomes 270. The four
// right angles are then written as words, the others in degrees with at most two decimals.
// 359.9995 rounds up to a full turn and must come out as right. An unknown fill kind is written as
// none.
TEST(ThemeWriterText, FillTextWritesNoneColoursAndGradientDirections)
{
    const ThemeColor red = Rgba(1, 0, 0);
    const ThemeColor halfBlue = Rgba(0, 0, 1, 0.5f);
    // The black solid colour is there to show that a gradient's text uses just its two stops.
    const auto gradient = [&](float angle) {
        return ThemeFill{ThemeFillKind::Gradient, Rgba(0, 0, 0), {red, halfBlue}, angle};
    };
    struct Case
    {
        ThemeFill fill;
        const char* expected;
    };
    const Case cases[] = {
        {ThemeFill{}, "none"},
        {ThemeFill{static_cast<ThemeFillKind>(7), red, {}, 0.0f}, "none"},
        {ThemeFill{ThemeFillKind::Solid, halfBlue, {}, 0.0f}, "#0000FF80"},
        {gradient(45.0f), "gradient(45deg, #FF0000, #0000FF80)"},
        {gradient(0.0f), "gradient(right, #FF0000, #0000FF80)"},
        {gradient(359.9995f), "gradient(right, #FF0000, #0000FF80)"},
        {gradient(-90.0f), "gradient(up, #FF0000, #0000FF80)"},
        {gradient(450.0f), "gradient(down, #FF0000, #0000FF80)"},
        {gradient(180.0f), "gradient(left, #FF0000, #0000FF80)"},
        {gradient(30.0f), "gradient(30deg, #FF0000, #0000FF80)"},
        {gradient(22.456f), "gradient(22.46deg, #FF0000, #0000FF80)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FillText(c.fill), c.expected);
    }
}

// The value is multiplied, rounded to a whole number and divided, so one call can round and change
// the unit: 0.15 times 100000 is 15000, and divided by 100 that is 150.
TEST(ThemeWriterText, RoundedNumbersAlwaysReadBackAsNumbers)
{
    struct Case
    {
        double x;
        double multiplier;
        double divisor;
        const char* expected;
    };
    // The results avoid what would not read back as a plain number: a minus sign on zero, NaN, an
    // exponent, and infinity, which becomes the largest float.
    const Case cases[] = {
        {0.7f, 10000.0, 10000.0, "0.7"},
        {8.3f, 10000.0, 10000.0, "8.3"},
        {0.15f, 100000.0, 100.0, "150"},
        {-0.00001, 10000.0, 10000.0, "0"},
        {std::numeric_limits<double>::quiet_NaN(), 10.0, 10.0, "0"},
        {1e20, 1.0, 1.0, "100000000000000000000"},
        {std::numeric_limits<double>::infinity(), 1.0, 1.0, "340282346638528859811704183484516925440"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(RoundedText(c.x, c.multiplier, c.divisor), c.expected);
    }
}

// A property missing from a state block is looked up in the style's main block, so focus still
// finds glow. A state without a block behaves the same way, and a style that does not exist gives
// null.
TEST(ThemeWriterText, StylePropertiesAreLookedUpInTheBlockOrItsState)
{
    const Theme theme = WriterTheme("style mainmenu.item {\n scale 1.05\n glow 2 #FFFFFF\n focus { scale 1.1 }\n}");
    struct Case
    {
        const char* selector;
        const char* state;
        const char* property;
        const char* source; // null when nothing is found
    };
    const Case cases[] = {
        {"mainmenu.item", "", "scale", "1.05"},
        {"mainmenu.item", "focus", "scale", "1.1"},
        {"mainmenu.item", "focus", "glow", "2 #FFFFFF"},
        {"mainmenu.item", "hover", "scale", "1.05"},
        {"mainmenu.item", "focus", "bg", nullptr},
        {"pause.item", "focus", "scale", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.selector) + ":" + c.state + " " + c.property);
        const ThemeValue* found = theme.FindStyleStateProperty(c.selector, c.state, c.property);
        ASSERT_EQ(found != nullptr, c.source != nullptr);
        if (found != nullptr)
        {
            EXPECT_EQ(found->Source, c.source);
        }
    }
    ASSERT_NE(theme.FindStyleProperty("mainmenu.item", "scale"), nullptr);
    EXPECT_EQ(theme.FindStyleProperty("mainmenu.item", "scale")->Source, "1.05");
    EXPECT_EQ(theme.FindStyleProperty("mainmenu.item", "bg"), nullptr);
}

// Themes as a project ships them: a base, a theme that extends it and one of its own without a
// palette. The written text is compiled as the runtime compiles it, over these documents.
const char* kBaseThemes =
    "theme base \"Base\" {\n"
    "  palette { bg #101418; ink #E8ECF0; line #FFFFFF33; accent #FFB000; accent_hi lighten(accent, 0.18)\n"
    "            on_accent #000000; scrim #000000 }\n"
    "  token edge alpha(accent, 0.4)\n"
    "  motion { hover 120ms out_cubic; press 90ms; open 220ms out_quart; close 180ms in_cubic; page 300ms spring 6 0.8 }\n"
    "  sound confirm \"sounds/confirm.wav\" volume 0.8\n"
    "  sound back \"sounds/back.wav\" pitch 0.9\n"
    "  backdrop { blur 24; dim alpha(scrim, 0.55) }\n"
    "  style panel { bg bg; border 1 edge }\n"
    "  style slider { track_height 6 }\n"
    "  style button { focus { radius 4 } }\n"
    "  style focus { border_left 2 accent; glow 8 alpha(accent, 0.5); sweep accent; ends diamond; chamfer 6 }\n"
    "  style mainmenu { dim gradient(right, alpha(scrim, 0.8), alpha(scrim, 0)) }\n"
    "  style mainmenu.title { align left }\n"
    "}\n"
    "theme vanguard \"Vanguard\" extends base {\n"
    "  palette { accent #00C8FF }\n"
    "  style pause { dim #000000A0 }\n"
    "  style pause.item { scale 1.05; shadow 0 4 12 #00000080 }\n"
    "  style pause.title { align center }\n"
    "  style modal { hover { chamfer 3 } }\n"
    "}\n";
// With no palette, outline and selection lines that name a colour cannot be written for this theme
// unless an edit supplies the colour. It also uses the single-statement form of motion.
const char* kPlainTheme = "theme plain \"Plain\" {\n  style row { bg #202020 }\n  motion open 200ms\n}\n";
// Spells its accent Accent and has no on_accent, so the selection looks can name neither; dims
// through a token and styles borders, shadows and springs of its own.
const char* kOddTheme =
    "theme odd \"Odd\" {\n"
    "  palette { Accent #FF0066; ink #F0F0F0; glass #FFFFFF40 }\n"
    "  token veil alpha(glass, 0.5)\n"
    "  style row { border 1 mix(Accent, ink, 0.5) }\n"
    "  style focus { shadow 0 2 6 #00000080; sweep_width 3 }\n"
    "  style mainmenu.item { focus { scale 1.1 } }\n"
    "  style pause { dim veil }\n"
    "  style pause.item { align left }\n"
    "  motion { screen_open 250ms out_expo; screen_close 200ms; tab spring 20 0.5 }\n"
    "  sound hover \"odd/hover.wav\" volume 0.5 vary 0.1\n"
    "}\n";

// Result of one round trip, on which the compile tests base their checks.
struct Restyled
{
    std::string text;
    // The compiled themes after the written text has been applied to them.
    std::vector<Theme> themes;
    // Messages from compiling the written text alone; those of the sample themes are checked
    // earlier.
    std::vector<std::string> lines;
    // An unknown id is reported as a failure, but the caller still gets an empty theme, so the
    // remaining checks run without a null pointer. That theme is static because a reference to it
    // is returned.
    const Theme& Get(const char* id) const
    {
        const Theme* theme = ThemeSet::Find(themes, id);
        EXPECT_NE(theme, nullptr) << id;
        static const Theme missing;
        return theme != nullptr ? *theme : missing;
    }
};

const ThemeValue* StyleValue(const Theme& theme, const char* selector, const char* state, const char* property)
{
    return theme.FindStyleStateProperty(selector, state, property);
}

// Returns a marker instead of null, so a missing property shows up as a readable text difference.
// The lookup falls back from a state to the main block, so a value found for focus may come from
// outside the focus block.
std::string SourceOf(const Theme& theme, const char* selector, const char* state, const char* property)
{
    const ThemeValue* value = StyleValue(theme, selector, state, property);
    return value != nullptr ? value->Source : "(absent)";
}

// Compiles the three sample documents, writes the edits as text from the result and compiles that
// text over the same documents with the same options. It uses EXPECT because the fatal ASSERT
// macros need a function that returns void.
Restyled Restyle(const StyleEdits& edits, const FontRegistry& fonts)
{
    SourceSet sources{{RecipeSource{"themes/base.zqset", kBaseThemes}, RecipeSource{"themes/plain.zqset", kPlainTheme},
                       RecipeSource{"themes/odd.zqset", kOddTheme}}};
    CompileOptions options;
    options.textNamespace = "TavroSettings";
    Compilation compilation;
    EXPECT_TRUE(sources.Compile(compilation, options));
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics), std::vector<std::string>{});
    Restyled restyled;
    restyled.text = WriteThemeFromEdits(compilation.themes, edits, fonts);
    // Must come before the second compile, which takes these themes and changes them in place.
    restyled.themes = compilation.themes;
    Diagnostics diagnostics;
    EXPECT_TRUE(CompileThemeText(DocumentPointers(compilation.documents), "Config/TavroSettings/<Project Settings: style>",
                                 restyled.text, restyled.themes, diagnostics, options));
    restyled.lines = DiagnosticLines(diagnostics);
    return restyled;
}

// Each family has a regular and a bold face, so the tests can tell which weight a role was given.
// Mono differs in one flag, on which the case of the monospaced title font depends.
FontRegistry ProjectFonts()
{
    FontRegistry fonts;
    fonts.push_back(FontFamily{"Cinzel", {{"Fonts/Cinzel-Regular.ttf", 400}, {"Fonts/Cinzel-Bold.ttf", 700}}, false, false});
    fonts.push_back(FontFamily{"Inter", {{"Fonts/Inter-Regular.ttf", 400}, {"Fonts/Inter-Bold.ttf", 700}}, false, false});
    fonts.push_back(FontFamily{"Mono", {{"Fonts/Mono-Regular.ttf", 400}, {"Fonts/Mono-Bold.ttf", 700}}, true, false});
    return fonts;
}

// Sets every field away from its default, so that conflicts between the written lines would show
// in one document.
StyleEdits EveryField()
{
    StyleEdits edits;
    // Ink differs in case from the themes' ink, and 2tone starts with a digit; the text must
    // compile without messages even so.
    edits.Palette = {{"accent", Rgba(1, 0.25f, 0.5f)}, {"Ink", Rgba(0.9f, 0.9f, 0.9f)}, {"2tone", Rgba(0, 0, 0)}};
    edits.TitleFont = "Cinzel";
    edits.TextFont = "inter";
    edits.Corners = 3;
    edits.CornerSize = 6.5f;
    edits.Outline = 2;
    edits.Selection = 2;
    edits.Blur = 12.34f;
    edits.Shade = 1.2f;
    edits.Motion = 1;
    edits.Sounds = "vanguard";
    edits.MenuPosition = 9;
    return edits;
}

// Each case edits one or a few fields and inspects the themes after the round trip. Vanguard
// covers values inherited from base, plain covers missing colours and styles, and odd covers
// unusual spellings and forms.
TEST(ThemeWriterCompile, WrittenTextCompilesAndReachesEveryTheme)
{
    struct Case
    {
        const char* label;
        std::function<void(StyleEdits&)> edit;
        std::function<void(const Restyled&)> check;
    };
    const Case cases[] = {
        {"palette",
         [](StyleEdits& e) { e.Palette["accent"] = Rgba(1, 0, 0); },
         [](const Restyled& r) {
             for (const char* id : {"vanguard", "plain"})
             {
                 SCOPED_TRACE(id);
                 EXPECT_EQ(r.Get(id).Palette.at("accent"), Rgba(1, 0, 0));
                 // accent_hi is lightened from accent by 0.18, so its green channel rises from 0
                 // to 0.18. This shows that derived colours follow the edit, even in plain, which
                 // has no palette of its own.
                 EXPECT_FLOAT_EQ(r.Get(id).Palette.at("accent_hi").G, 0.18f);
                 EXPECT_EQ(r.Get(id).Palette.at("on_accent"), Rgba(0, 0, 0));
             }
             // Base gets no override block, so its accent must still be the one from the source.
             EXPECT_EQ(r.Get("base").Palette.at("accent"), Rgba(1.0f, 0xB0 * 0.003921569f, 0.0f));
         }},
        {"fonts",
         [](StyleEdits& e) {
             e.TitleFont = "Cinzel";
             e.TextFont = "Inter";
         },
         [](const Restyled& r) {
             const std::vector<ThemeFont>& fonts = r.Get("plain").Fonts;
             // Leaves only this lambda on failure, which is enough to protect the indexing below.
             ASSERT_EQ(fonts.size(), 4u);
             EXPECT_EQ(fonts[0].Role + " " + fonts[0].Family, "body Fonts/Inter-Regular.ttf");
             EXPECT_EQ(fonts[1].Role + " " + fonts[1].Family, "bold Fonts/Inter-Bold.ttf");
             EXPECT_EQ(fonts[2].Role + " " + fonts[2].Family, "display Fonts/Cinzel-Bold.ttf");
             EXPECT_EQ(fonts[3].Role + " " + fonts[3].Family, "title Fonts/Cinzel-Bold.ttf");
         }},
        {"rounded corners",
         [](StyleEdits& e) {
             e.Corners = 2;
             e.CornerSize = 8.0f;
         },
         [](const Restyled& r) {
             const Theme& vanguard = r.Get("vanguard");
             EXPECT_EQ(SourceOf(vanguard, "row", "", "radius"), "8");
             EXPECT_EQ(SourceOf(vanguard, "panel", "", "radius"), "13");
             // Half of the track height 6 that vanguard inherits from base. Plain has no slider
             // style, which gives 0 further down.
             EXPECT_EQ(SourceOf(vanguard, "slider", "", "radius"), "3");
             // The focus block of base sets radius 4, which would win over the new radius if the
             // state did not get a line of its own.
             EXPECT_EQ(SourceOf(vanguard, "button", "focus", "radius"), "8");
             EXPECT_EQ(SourceOf(vanguard, "modal", "hover", "chamfer"), "0");
             EXPECT_EQ(SourceOf(r.Get("plain"), "slider", "", "radius"), "0");
         }},
        {"outline",
         [](StyleEdits& e) { e.Outline = 2; },
         [](const Restyled& r) {
             const Theme& vanguard = r.Get("vanguard");
             // The token name survives with only the width replaced, while row, which has no
             // border, takes the line colour.
             EXPECT_EQ(SourceOf(vanguard, "panel", "", "border"), "2 edge");
             EXPECT_EQ(SourceOf(vanguard, "row", "", "border"), "2 line");
             EXPECT_EQ(SourceOf(r.Get("plain"), "row", "", "border"), "(absent)");
         }},
        {"selection",
         [](StyleEdits& e) { e.Selection = 3; },
         [](const Restyled& r) {
             const Theme& vanguard = r.Get("vanguard");
             EXPECT_EQ(SourceOf(vanguard, "focus", "", "kind"), "bar");
             // Properties of the theme's own focus look that do not belong to the bar are reset,
             // or they would be drawn along with it.
             EXPECT_EQ(SourceOf(vanguard, "focus", "", "border_left"), "0 none");
             EXPECT_EQ(SourceOf(vanguard, "focus", "", "chamfer"), "0");
             // The focus block needs an explicit 1, because the lookup would otherwise fall back
             // to the 1.05 of the main block.
             EXPECT_EQ(SourceOf(vanguard, "pause.item", "focus", "scale"), "1");
             // Plain has no accent for the bar to name, so no focus style is written at all.
             EXPECT_EQ(r.Get("plain").FindStyle("focus"), nullptr);
         }},
        {"blur and shade",
         [](StyleEdits& e) {
             e.Blur = 12.34f;
             e.Shade = 1.2f;
         },
         [](const Restyled& r) {
             const Theme& vanguard = r.Get("vanguard");
             EXPECT_EQ(vanguard.Backdrop.at("blur").Numbers, std::vector<float>{12.3f});
             // 0.55 times 1.2.
             EXPECT_FLOAT_EQ(vanguard.Backdrop.at("dim").Fill.Color.A, 0.66f);
             // Each stop is scaled by itself: 0.8 becomes 0.96 and the transparent end stays 0.
             EXPECT_EQ(SourceOf(vanguard, "mainmenu", "", "dim"), "gradient(right, alpha(scrim, 0.96), alpha(scrim, 0))");
             // The alpha byte A0 is 160, and 160 times 1.2 is 192, or C0.
             EXPECT_EQ(SourceOf(vanguard, "pause", "", "dim"), "#000000C0");
             EXPECT_EQ(r.Get("plain").Backdrop.at("blur").Numbers, std::vector<float>{12.3f});
         }},
        {"snappy motion",
         [](StyleEdits& e) { e.Motion = 1; },
         [](const Restyled& r) {
             const Theme& vanguard = r.Get("vanguard");
             EXPECT_FLOAT_EQ(vanguard.Motion.at("open").Duration, 0.176f);
             // Closing follows the new opening time and not its own old one: 220 ms becomes 176,
             // and three quarters of that is 132, where 180 scaled by 0.8 would be 144.
             EXPECT_FLOAT_EQ(vanguard.Motion.at("close").Duration, 0.132f);
             EXPECT_FLOAT_EQ(vanguard.Motion.at("page").Frequency, 7.5f);
             // A spring is paced through its frequency, here 6 times 1.25, so its duration stays
             // as it was.
             EXPECT_FLOAT_EQ(vanguard.Motion.at("page").Duration, 0.3f);
             EXPECT_FLOAT_EQ(r.Get("plain").Motion.at("open").Duration, 0.16f);
         }},
        {"sound set of another theme",
         [](StyleEdits& e) { e.Sounds = "vanguard"; },
         [](const Restyled& r) {
             const Theme& plain = r.Get("plain");
             EXPECT_EQ(plain.Sounds.at("confirm").File, "sounds/confirm.wav");
             EXPECT_FLOAT_EQ(plain.Sounds.at("confirm").Volume, 0.8f);
             EXPECT_FLOAT_EQ(plain.Sounds.at("back").Pitch, 0.9f);
             // An event that the chosen set lacks is written with an empty file, which silences
             // it. Vanguard already has this set and so gets no such entry.
             EXPECT_EQ(plain.Sounds.at("hover").File, "");
             EXPECT_EQ(r.Get("vanguard").Sounds.count("hover"), 0u);
         }},
        {"menu position",
         [](StyleEdits& e) { e.MenuPosition = 9; },
         [](const Restyled& r) {
             const Theme& vanguard = r.Get("vanguard");
             EXPECT_EQ(SourceOf(vanguard, "mainmenu", "", "valign"), "bottom");
             EXPECT_EQ(SourceOf(vanguard, "pause", "", "align"), "right");
             EXPECT_EQ(SourceOf(vanguard, "pause.title", "", "align"), "right");
             // The title's align comes from base, so an inherited align follows the menu as well.
             EXPECT_EQ(SourceOf(vanguard, "mainmenu.title", "", "align"), "right");
             EXPECT_EQ(SourceOf(r.Get("plain"), "pause", "", "align"), "(absent)");
         }},
        {"a palette edit follows each theme's spelling",
         [](StyleEdits& e) { e.Palette["accent"] = Rgba(1, 0, 0); },
         [](const Restyled& r) {
             const Theme& odd = r.Get("odd");
             EXPECT_EQ(odd.Palette.at("Accent"), Rgba(1, 0, 0));
             // A second entry in lower case would leave the theme's own uses of Accent on the old
             // colour.
             EXPECT_EQ(odd.Palette.count("accent"), 0u);
             EXPECT_EQ(odd.Palette.count("on_accent"), 0u);
         }},
        {"a monospaced title font keeps the theme's title faces",
         [](StyleEdits& e) {
             e.TitleFont = "Mono";
             e.TextFont = "Inter";
         },
         [](const Restyled& r) {
             const std::vector<ThemeFont>& fonts = r.Get("odd").Fonts;
             // Only the two text roles are written; the title font adds none.
             ASSERT_EQ(fonts.size(), 2u);
             EXPECT_EQ(fonts[0].Role + " " + fonts[1].Role, "body bold");
         }},
        {"square corners without outlines",
         [](StyleEdits& e) {
             e.Corners = 1;
             e.Outline = 0;
         },
         [](const Restyled& r) {
             const Theme& vanguard = r.Get("vanguard");
             EXPECT_EQ(SourceOf(vanguard, "row", "", "radius"), "0");
             EXPECT_EQ(SourceOf(vanguard, "focus", "", "chamfer"), "0");
             EXPECT_EQ(SourceOf(vanguard, "slider", "", "radius"), "0");
             EXPECT_EQ(SourceOf(vanguard, "panel", "", "border"), "0 none");
             EXPECT_EQ(SourceOf(r.Get("odd"), "row", "", "border"), "0 none");
         }},
        {"outline widths keep a colour function of the theme",
         [](StyleEdits& e) { e.Outline = 3; },
         [](const Restyled& r) {
             EXPECT_EQ(SourceOf(r.Get("odd"), "row", "", "border"), "3 mix(Accent, ink, 0.5)");
             // Without a line colour, a part that has no border of its own stays without one.
             EXPECT_EQ(SourceOf(r.Get("odd"), "panel", "", "border"), "(absent)");
         }},
        {"outline look leaves out what names a missing colour",
         [](StyleEdits& e) { e.Selection = 1; },
         [](const Restyled& r) {
             const Theme& vanguard = r.Get("vanguard");
             EXPECT_EQ(SourceOf(vanguard, "focus", "", "kind"), "outline");
             EXPECT_EQ(SourceOf(vanguard, "mainmenu.item", "focus", "border"), "3 accent");
             const Theme& odd = r.Get("odd");
             EXPECT_EQ(SourceOf(odd, "focus", "", "kind"), "(absent)");
             // Lines are judged one by one: ink exists in this palette, so the label colour is
             // written although the focus look itself is left out.
             EXPECT_EQ(SourceOf(odd, "row.label", "focus", "color"), "ink");
             EXPECT_EQ(SourceOf(odd, "row.value", "focus", "color"), "(absent)");
         }},
        {"brackets look with square corners",
         [](StyleEdits& e) {
             e.Selection = 4;
             e.Corners = 1;
         },
         [](const Restyled& r) {
             const Theme& vanguard = r.Get("vanguard");
             EXPECT_EQ(SourceOf(vanguard, "focus", "", "length"), "14");
             EXPECT_EQ(SourceOf(vanguard, "focus", "", "ends"), "none");
             // Written out as a shadow of no size and no opacity, since the lookup would otherwise
             // find the shadow in the main block of pause.item.
             EXPECT_EQ(SourceOf(vanguard, "pause.item", "focus", "shadow"), "0 0 0 #00000000");
             // Lines that would name accent are left out whole, resets and all.
             EXPECT_EQ(SourceOf(r.Get("odd"), "mainmenu.item", "focus", "scale"), "1.1");
             EXPECT_EQ(SourceOf(r.Get("odd"), "focus", "", "sweep_width"), "3");
         }},
        {"smooth motion",
         [](StyleEdits& e) { e.Motion = 2; },
         [](const Restyled& r) {
             const Theme& vanguard = r.Get("vanguard");
             EXPECT_FLOAT_EQ(vanguard.Motion.at("hover").Duration, 0.15f);
             EXPECT_FLOAT_EQ(vanguard.Motion.at("open").Duration, 0.275f);
             // Three quarters of the new opening time of 275 ms is 206.25, expected as 206.
             EXPECT_FLOAT_EQ(vanguard.Motion.at("close").Duration, 0.206f);
             // Slowing a spring by 0.8 would give 4.8, but 5 is expected; the frequency of 20 in
             // odd does become 16.
             EXPECT_FLOAT_EQ(vanguard.Motion.at("page").Frequency, 5.0f);
             const Theme& odd = r.Get("odd");
             // 250 ms times 1.25 would be 312.5, but 300 is expected, and the closing time below
             // is three quarters of that.
             EXPECT_FLOAT_EQ(odd.Motion.at("screen_open").Duration, 0.3f);
             EXPECT_FLOAT_EQ(odd.Motion.at("screen_close").Duration, 0.225f);
             EXPECT_FLOAT_EQ(odd.Motion.at("tab").Frequency, 16.0f);
             EXPECT_FLOAT_EQ(odd.Motion.at("tab").Damping, 0.5f);
         }},
        {"sounds silenced",
         [](StyleEdits& e) { e.Sounds = "none"; },
         [](const Restyled& r) {
             // Silence needs an entry for each event, because an event left out would keep the
             // sound inherited from base.
             EXPECT_EQ(r.Get("vanguard").Sounds.size(), 15u);
             EXPECT_EQ(r.Get("vanguard").Sounds.at("confirm").File, "");
             EXPECT_EQ(r.Get("odd").Sounds.at("hover").File, "");
         }},
        {"a sound set with variation",
         [](StyleEdits& e) { e.Sounds = "odd"; },
         [](const Restyled& r) {
             const ThemeSound& hover = r.Get("plain").Sounds.at("hover");
             EXPECT_EQ(hover.File, "odd/hover.wav");
             EXPECT_FLOAT_EQ(hover.Volume, 0.5f);
             EXPECT_FLOAT_EQ(hover.Vary, 0.1f);
             // The set of odd has no confirm sound, so the one vanguard inherits must be silenced
             // and not mixed in.
             EXPECT_EQ(r.Get("vanguard").Sounds.at("confirm").File, "");
             EXPECT_EQ(r.Get("odd").Sounds.size(), 1u);
         }},
        {"lighter shade through a token",
         [](StyleEdits& e) { e.Shade = 0.6f; },
         [](const Restyled& r) {
             // The token's expression replaces its name, because veil would bring back the old
             // alpha. 0.5 times 0.6 is 0.3.
             EXPECT_EQ(SourceOf(r.Get("odd"), "pause", "", "dim"), "alpha(glass, 0.3)");
             // glass has an alpha of about 0.25, so a result of 0.3 shows that alpha() sets the
             // value and does not multiply it.
             EXPECT_FLOAT_EQ(r.Get("odd").FindStyleProperty("pause", "dim")->Fill.Color.A, 0.3f);
             EXPECT_FLOAT_EQ(r.Get("vanguard").Backdrop.at("dim").Fill.Color.A, 0.33f);
         }},
        {"every field at once",
         [](StyleEdits& e) { e = EveryField(); },
         [](const Restyled& r) {
             const Theme& vanguard = r.Get("vanguard");
             EXPECT_EQ(SourceOf(vanguard, "focus", "", "kind"), "fill");
             EXPECT_EQ(SourceOf(vanguard, "row", "", "chamfer"), "6.5 tl br");
             // The edit goes through hex text, so the channels come back as bytes: 0.25 becomes 40
             // and 0.5 becomes 80.
             EXPECT_EQ(vanguard.Palette.at("accent"), Rgba(1.0f, 0x40 * 0.003921569f, 0x80 * 0.003921569f));
             // Plain can name on_accent here because the accent edit in the same document brings
             // that colour with it.
             EXPECT_EQ(SourceOf(r.Get("plain"), "focus", "", "color"), "on_accent");
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        StyleEdits edits;
        c.edit(edits);
        const Restyled restyled = Restyle(edits, ProjectFonts());
        SCOPED_TRACE(restyled.text);
        // Empty text would compile without messages, so the next check would pass without having
        // tested anything.
        EXPECT_NE(restyled.text, "");
        EXPECT_EQ(restyled.lines, std::vector<std::string>{});
        // Base, vanguard, plain and odd: override blocks must change themes and not add new ones.
        EXPECT_EQ(restyled.themes.size(), 4u);
        c.check(restyled);
    }
}

// Runs a wide range of single settings through the round trip and checks only that some text is
// written and that it compiles without messages. The values themselves are covered by the cases
// above.
TEST(ThemeWriterCompile, EveryChoiceOfEveryFieldCompilesCleanly)
{
    std::vector<std::pair<std::string, StyleEdits>> records;
    const auto add = [&records](std::string label, const std::function<void(StyleEdits&)>& edit) {
        StyleEdits edits;
        // The edit runs at once and is not stored, so the lambdas below may capture their loop
        // variables by reference.
        edit(edits);
        records.emplace_back(std::move(label), edits);
    };
    for (std::uint8_t look = 1; look <= 5; ++look)
    {
        for (std::uint8_t corners = 0; corners <= 3; ++corners)
        {
            add("selection " + std::to_string(look) + " corners " + std::to_string(corners),
                [&](StyleEdits& e) {
                    e.Selection = look;
                    e.Corners = corners;
                    // The accent edit gives plain a colour to name, so the selection lines are
                    // written for it too and get compiled.
                    e.Palette["accent"] = Rgba(0.2f, 0.6f, 1.0f);
                });
        }
    }
    // Covers zero, a size that rounds to 0 at two decimals, one that needs rounding, the limit of
    // 32 and a size far above it.
    for (const float size : {0.0f, 0.004f, 7.255f, 32.0f, 1000.0f})
    {
        add("cut corners of " + std::to_string(size), [&](StyleEdits& e) {
            e.Corners = 3;
            e.CornerSize = size;
        });
    }
    for (const std::int32_t width : {0, 1, 4, 100})
    {
        add("outline " + std::to_string(width), [&](StyleEdits& e) { e.Outline = width; });
    }
    for (std::uint8_t position = 1; position <= 9; ++position)
    {
        add("menu position " + std::to_string(position), [&](StyleEdits& e) { e.MenuPosition = position; });
    }
    for (const float shade : {0.6f, 0.9f, 1.1f, 1.2f})
    {
        add("shade " + std::to_string(shade), [&](StyleEdits& e) {
            e.Shade = shade;
            e.Blur = 48.0f;
        });
    }
    for (std::uint8_t pace = 1; pace <= 2; ++pace)
    {
        add("motion " + std::to_string(pace), [&](StyleEdits& e) { e.Motion = pace; });
    }
    // Includes each theme's own id, so one theme in turn is asked for the sounds it already has.
    // Plain declares no sounds, which tests a set with nothing to copy.
    for (const char* sounds : {"none", "base", "vanguard", "plain", "odd"})
    {
        add(std::string("sounds ") + sounds, [&](StyleEdits& e) { e.Sounds = sounds; });
    }
    add("palette names of every kind", [](StyleEdits& e) {
        // The names differ from a palette name in case, start with an underscore, read like a
        // keyword or contain a dot. None of them may lead to a message from the compiler.
        e.Palette = {{"ACCENT", Rgba(1, 1, 1)}, {"_x", Rgba(0, 0, 0, 0.25f)}, {"true", Rgba(1, 0, 0)},
                     {"on_accent", Rgba(0, 0, 0)}, {"line", Rgba(1, 1, 1, 0.2f)}, {"a.b", Rgba(1, 0, 0)}};
        // The line colour edited above is available to the outline, so both edits must work in the
        // same document.
        e.Outline = 1;
    });
    for (const auto& [label, edits] : records)
    {
        SCOPED_TRACE(label);
        const Restyled restyled = Restyle(edits, ProjectFonts());
        SCOPED_TRACE(restyled.text);
        EXPECT_NE(restyled.text, "");
        EXPECT_EQ(restyled.lines, std::vector<std::string>{});
    }
}

} // namespace
} // namespace zq::test
