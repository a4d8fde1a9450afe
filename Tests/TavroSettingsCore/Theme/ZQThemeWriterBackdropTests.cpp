// Tests of the theme writer's backdrop lines.
#include "Theme/ZQThemeWriterTestSupport.h"

namespace zq::test
{
namespace
{

using namespace zq::ThemeWriter;

// Blur is written as an absolute value, while shade multiplies the alpha of the dims the theme
// already has. The expected order is backdrop blur, backdrop dim, then the menu styles. With blur
// at -1 and shade at 1 the text stays empty.
TEST(ThemeWriterBackdrop, BlurAndShadeRewriteTheThemesDimming)
{
    const std::string palette = "palette { ink #101010; scrim #00000080; accent #FF8800 }\n";
    struct Case
    {
        const char* label;
        std::string themeBody;
        // A negative blur keeps the theme's own, so 0 is a real choice and has to produce a line.
        float blur;
        // A factor on the dim's alpha: above 1 darkens, below 1 lightens, and 1 leaves the dim
        // alone.
        float shade;
        std::string expected;
    };
    // The expected alphas are products. Words get up to three decimals: scrim has 0x80, which is
    // 128 / 255 = 0.50196, and times 1.2 that gives 0.602. Hex results round to a byte: 0xA0 is
    // 160, and 160 * 0.6 = 96 = 0x60, while 128 * 1.2 = 153.6 becomes 154 = 0x9A. The opaque mix
    // would reach 1.2 and stops at 0.98.
    const Case cases[] = {
        {"keep both", palette + "backdrop { dim alpha(ink, 0.6) }", -1.0f, 1.0f, ""},
        {"blur 0 is written", "", 0.0f, 1.0f, Block({"backdrop { blur 0 }"})},
        {"blur rounds to one decimal", "", 12.34f, 1.0f, Block({"backdrop { blur 12.3 }"})},
        {"blur is limited to 48", "", 60.0f, 1.0f, Block({"backdrop { blur 48 }"})},
        {"a shade within 0.0001 of 1 keeps the dimming", palette + "backdrop { dim alpha(ink, 0.6) }", -1.0f, 1.00005f,
         ""},
        {"darker keeps the palette word", palette + "backdrop { dim alpha(ink, 0.6) }", -1.0f, 1.2f,
         Block({"backdrop { dim alpha(ink, 0.72) }"})},
        {"shade is clamped to 0.6", palette + "backdrop { dim alpha(ink, 0.6) }", -1.0f, 0.5f,
         Block({"backdrop { dim alpha(ink, 0.36) }"})},
        {"a bare palette name is wrapped", palette + "backdrop { dim scrim }", -1.0f, 1.2f,
         Block({"backdrop { dim alpha(scrim, 0.602) }"})},
        {"a hex colour stays hex", "backdrop { dim #000000A0 }", -1.0f, 0.6f, Block({"backdrop { dim #00000060 }"})},
        {"alpha stops at 0.98", palette + "backdrop { dim alpha(ink, 0.9) }", -1.0f, 1.2f,
         Block({"backdrop { dim alpha(ink, 0.98) }"})},
        {"none stays none", "backdrop { dim none }", -1.0f, 1.2f, Block({"backdrop { dim none }"})},
        {"menus dim on their own, after the backdrop",
         palette + "backdrop { blur 24; dim alpha(ink, 0.5) }\nstyle mainmenu { dim #00000080 }\n"
                   "style pause { dim mix(ink, #000000FF, 0.5) }",
         8.0f, 1.2f,
         Block({"backdrop { blur 8 }", "backdrop { dim alpha(ink, 0.6) }", "style mainmenu { dim #0000009A }",
                "style pause { dim alpha(mix(ink, #000000, 0.5), 0.98) }"})},
        {"a dim of a state block is not the menu's own", palette + "style pause { hover { dim #000000 } }", -1.0f, 1.2f,
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        StyleEdits edits;
        edits.Blur = c.blur;
        edits.Shade = c.shade;
        std::string text;
        WriteBackdropLines(text, WriterTheme(c.themeBody), edits);
        EXPECT_EQ(text, c.expected);
    }
}

// The factor here is 0.5, below the 0.6 to which WriteBackdropLines clamps a shade, so that lower
// limit is not applied by ScaleFillAlpha itself.
TEST(ThemeWriterBackdrop, GradientsScaleEachStopAndKeepTheirWords)
{
    const std::string palette = "palette { ink #101010; accent #FF8800 }\n";
    struct Case
    {
        const char* dim;
        const char* expected;
    };
    // Each stop is scaled separately: 0x80 is 128 and halves to 64 = 0x40, and an opaque stop
    // gives 127.5, rounded up to 0x80. A stop at alpha 0 stays at 0, so a fade keeps its clear
    // end. The direction is normalised as well, -30deg becoming 330deg.
    const Case cases[] = {
        {"gradient(down, alpha(ink, 0.5), #00000080)", "gradient(down, alpha(ink, 0.25), #00000040)"},
        {"gradient(45deg, accent, alpha(accent, 0))", "gradient(45deg, alpha(accent, 0.5), alpha(accent, 0))"},
        {"gradient(up, #FFFFFF, #00000080)", "gradient(up, #FFFFFF80, #00000040)"},
        {"gradient(-30deg, #FFFFFF, #000000)", "gradient(330deg, #FFFFFF80, #00000080)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dim);
        const Theme theme = WriterTheme(palette + "backdrop { dim " + c.dim + " }");
        EXPECT_EQ(ScaleFillAlpha(theme.Backdrop.at("dim"), 0.5f), c.expected);
    }
    // A written form that does not split into a direction and one argument per stop gives way to
    // the fill itself.
    ThemeValue value;
    value.Fill.Kind = ThemeFillKind::Gradient;
    value.Fill.Angle = 90.0f;
    value.Fill.Stops = {Rgba(1, 0, 0), Rgba(0, 0, 1, 0.5f)};
    // One colour is written for the two stops above, so the words cannot be matched to them. The
    // result is built from Fill instead: angle 90 is written as down, and the palette word is lost
    // to hex.
    value.Word = "gradient(down, accent)";
    EXPECT_EQ(ScaleFillAlpha(value, 0.5f), "gradient(down, #FF000080, #0000FF40)");
}

// The second argument is the colour the words resolve to. It matters only when the result is hex,
// so the tests pass #332211, which matches none of the written colours and shows where the digits
// came from.
TEST(ThemeWriterBackdrop, ColorWithAlphaReplacesOrWrapsTheWrittenColour)
{
    struct Case
    {
        const char* words;
        float alpha;
        const char* expected;
    };
    // An outer alpha call with two arguments has its number replaced instead of being wrapped
    // again, but alpha(ink) lacks the number and is wrapped like any other call. Words without a
    // palette name give hex: 0.25 * 255 = 63.75 becomes 0x40, and 0.0004 rounds down to 00.
    const Case cases[] = {
        {"alpha(ink, 0.5)", 0.25f, "alpha(ink, 0.25)"},
        {"alpha(#000000FF, 0.5)", 0.25f, "#33221140"},
        {"alpha(mix(ink, #FFFFFFFF, 0.5), 0.5)", 0.1234f, "alpha(mix(ink, #FFFFFF, 0.5), 0.123)"},
        {"lighten(ink, 0.2)", 0.5f, "alpha(lighten(ink, 0.2), 0.5)"},
        {"alpha(ink)", 0.5f, "alpha(alpha(ink), 0.5)"},
        {"none", 0.5f, "#33221180"},
        {"", 0.0004f, "#33221100"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(ColorWithAlpha(c.words, Rgba(0x33 / 255.0f, 0x22 / 255.0f, 0x11 / 255.0f), c.alpha), c.expected);
    }
    // Colour functions nest at most 16 deep: a colour that deep is written as hex, not wrapped.
    std::string nested = "ink";
    for (int depth = 1; depth <= 16; ++depth)
    {
        // After this line nested holds exactly depth calls. Wrapping adds one more, so depth 15
        // still fits with 16, and depth 16 would need 17.
        nested = "lighten(" + nested + ", 0.1)";
        SCOPED_TRACE(depth);
        EXPECT_EQ(ColorWithAlpha(nested, Rgba(0x33 / 255.0f, 0x22 / 255.0f, 0x11 / 255.0f), 0.5f),
                  depth < 16 ? "alpha(" + nested + ", 0.5)" : std::string("#33221180"));
    }
}

TEST(ThemeWriterBackdrop, HasColorWordCountsWordsThatAreNotCalls)
{
    struct Case
    {
        const char* text;
        bool expected;
    };
    // Function names, numbers, hex colours and none do not count, so a text passes only if some
    // argument is a palette name.
    const Case cases[] = {
        {"ink", true}, {"alpha(ink, 0.5)", true}, {"alpha(#000000, 0.5)", false},
        {"none", false}, {"mix(#FFFFFF, none, 0.5)", false}, {"", false}, {"12", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HasColorWord(c.text), c.expected);
    }
}

TEST(ThemeWriterBackdrop, SplitCallCutsTopLevelArguments)
{
    struct Case
    {
        const char* text;
        const char* name;
        bool expected;
        std::vector<std::string> args;
    };
    // Blanks are trimmed before an argument but kept after it, and empty arguments count, so
    // alpha() yields one. A wrong name or a missing bracket at either end fails before args is
    // touched. Unbalanced brackets inside are found later, when args has already been cleared or
    // partly filled, so args means something only when the result is true.
    const Case cases[] = {
        {"alpha(ink, 0.5)", "alpha", true, {"ink", "0.5"}},
        {"gradient(right, alpha(accent, 0.16), #000000)", "gradient", true, {"right", "alpha(accent, 0.16)", "#000000"}},
        {"alpha()", "alpha", true, {""}},
        {"alpha(a , ,b)", "alpha", true, {"a ", "", "b"}},
        {"alpha(ink, 0.5", "alpha", false, {"kept"}},
        {"mix(ink, 0.5)", "alpha", false, {"kept"}},
        {"alphaink, 0.5)", "alpha", false, {"kept"}},
        {"alpha(", "alpha", false, {"kept"}},
        {"alpha(a), b)", "alpha", false, {}},
        {"alpha((a, b)", "alpha", false, {"(a, b"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The old entry tells an untouched vector from a cleared one.
        std::vector<std::string> args = {"kept"};
        EXPECT_EQ(SplitCall(c.text, c.name, args), c.expected);
        EXPECT_EQ(args, c.args);
    }
}

} // namespace
} // namespace zq::test
