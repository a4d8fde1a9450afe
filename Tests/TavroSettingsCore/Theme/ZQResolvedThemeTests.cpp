// Tests of resolved themes: overrides, variants and the colours derived from them.
#include "ZQResolvedTheme.h"
#include "Theme/ZQThemeTestSupport.h"

#include <gtest/gtest.h>

namespace zq::test
{
namespace
{

// Compiles one small theme from text, resolves it with different variants and colour overrides,
// and checks what the lookups return. The fixture compiles the text and finds the theme; each test
// then builds its own ResolvedTheme from that pointer, a variant name and an optional map of
// overrides. Derived colours must be worked out again from whatever accent ends up in force, while
// literals stay put. The last two tests do without the fixture: one passes no theme at all, the
// other a Theme filled in by hand.
const ThemeColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const ThemeColor kMagenta{1.0f, 0.0f, 1.0f, 1.0f}; // a default no theme uses

// A theme whose colours derive from accent, with a high-contrast variant.
const char* kLook = "theme look {\n"
                    "palette { accent #FF8800; accent_hi lighten(accent, 0.5); text #CCCCCC; fixed #123456 }\n"
                    "font body \"fonts/Body.ttf\"\n"
                    "font title \"fonts/Title.ttf\"\n"
                    "layout cinema { list_x 120 }\n"
                    "motion hover 120ms out_quad\n"
                    "sound confirm \"sounds/ok.wav\" volume 0.5\n"
                    "sound back none\n"
                    "backdrop { dim alpha(accent, 0.5); blur 24 }\n"
                    "style row { bg accent; border 2 accent_hi; shadow 0 4 accent; height 40\n"
                    "  hover { bg accent_hi; height 44 } focus { bg #FFFFFF } }\n"
                    "style row.label { color fixed; case upper }\n"
                    "style tab { bg gradient(down, accent, #000000) }\n"
                    "style focus { sweep none }\n"
                    "style toast { bg #222222; warning { bg #FFAA00 } }\n"
                    "variant high_contrast {\n"
                    "  palette { accent #FFFF00 }\n"
                    "  style row { bg text; focus { height 50 } }\n"
                    "  style badge { bg accent }\n"
                    "}\n"
                    "}\n";

// Google Test makes a fresh fixture for each test, so the theme text is compiled again every time
// and no test sees another's state.
struct LookFixture : ::testing::Test
{
    // Must stay declared before theme: members are initialised in declaration order, and the next
    // initialiser calls Find on this one.
    CompiledThemes compiled = CompileThemeSource(kLook);
    const Theme* theme = compiled.Find("look");

    void SetUp() override
    {
        // A fatal failure in SetUp makes Google Test skip the test body, which is why the tests
        // can dereference theme without checking it again.
        ASSERT_TRUE(compiled.Lines().empty()) << compiled.diagnostics.ToText();
        ASSERT_NE(theme, nullptr);
    }
};

TEST_F(LookFixture, WithoutVariantOrOverridesTheThemesOwnColoursHold)
{
    // The theme declares no sepia variant, so asking for it must change nothing and raise no
    // failure.
    for (const char* variant : {"", "sepia"})
    {
        SCOPED_TRACE(variant);
        const ResolvedTheme resolved(theme, variant);
        // Compares the whole palette exactly, so resolving without overrides may not introduce
        // even a rounding difference.
        EXPECT_EQ(resolved.Palette, theme->Palette);
        EXPECT_EQ(ColorText(resolved.GetStyleColor("row", "bg", kMagenta, {})), "1.000000 0.533333 0.000000 1.000000");
        EXPECT_EQ(resolved.GetColor("missing", kMagenta), kMagenta);
    }
}

TEST_F(LookFixture, AnOverrideIsFollowedByEveryColourDerivedFromIt)
{
    for (const char* variant : {"", "sepia"})
    {
        SCOPED_TRACE(variant);
        // Overrides accent alone. Everything else checked below either follows from it or is a
        // literal that must not move: lighten(accent, 0.5) on blue takes 0 halfway to 1, giving
        // 0.5, 0.5, 1.
        const ResolvedTheme resolved(theme, variant, {{"accent", ThemeColor{0.0f, 0.0f, 1.0f, 1.0f}}});
        EXPECT_EQ(ColorText(resolved.GetColor("accent", kMagenta)), "0.000000 0.000000 1.000000 1.000000");
        EXPECT_EQ(ColorText(resolved.GetColor("accent_hi", kMagenta)), "0.500000 0.500000 1.000000 1.000000");
        EXPECT_EQ(resolved.GetColor("fixed", kMagenta), theme->Palette.at("fixed"));
        const ResolvedStyle row = resolved.ResolveStyle("row", {});
        // A value carries its colour twice, in Color and in Fill.Color. Both have to follow the
        // override, or callers reading different members would see different colours.
        EXPECT_EQ(ColorText(row.Find("bg")->Color), "0.000000 0.000000 1.000000 1.000000");
        EXPECT_EQ(ColorText(row.Find("bg")->Fill.Color), "0.000000 0.000000 1.000000 1.000000");
        EXPECT_EQ(ColorText(row.Find("border")->Fill.Color), "0.500000 0.500000 1.000000 1.000000");
        EXPECT_EQ(ColorText(row.Find("shadow")->Color), "0.000000 0.000000 1.000000 1.000000");
        // Deriving the shadow's colour again must leave the numbers written before it untouched.
        EXPECT_EQ(row.Find("shadow")->Numbers, (std::vector<float>{0.0f, 4.0f}));
        EXPECT_EQ(ColorText(resolved.GetStyleColor("row", "bg", kMagenta, {"hover"})), "0.500000 0.500000 1.000000 1.000000");
        EXPECT_EQ(resolved.GetStyleColor("row.label", "color", kMagenta, {}), theme->Palette.at("fixed"));
        EXPECT_EQ(resolved.GetStyleColor("row", "bg", kMagenta, {"focus"}), kWhite);
        // A gradient asked for as a single colour answers with its first stop, here accent, so it
        // follows the override too.
        EXPECT_EQ(ColorText(resolved.GetStyleColor("tab", "bg", kMagenta, {})), "0.000000 0.000000 1.000000 1.000000");
        EXPECT_EQ(ColorText(resolved.FindEffect("dim")->Color), "0.000000 0.000000 1.000000 0.500000");
        EXPECT_EQ(ColorText(resolved.FindEffect("dim")->Fill.Color), "0.000000 0.000000 1.000000 0.500000");
    }
}

TEST_F(LookFixture, AVariantLaysItsPaletteAndStylesOverTheTheme)
{
    // The variant sets accent but not accent_hi, which is still derived again: lightening yellow
    // (1, 1, 0) by 0.5 gives (1, 1, 0.5).
    const ResolvedTheme resolved(theme, "high_contrast");
    EXPECT_EQ(ColorText(resolved.GetColor("accent", kMagenta)), "1.000000 1.000000 0.000000 1.000000");
    EXPECT_EQ(ColorText(resolved.GetColor("accent_hi", kMagenta)), "1.000000 1.000000 0.500000 1.000000");
    EXPECT_EQ(ColorText(resolved.GetStyleColor("row", "bg", kMagenta, {})), "0.800000 0.800000 0.800000 1.000000");
    // Styles merge property by property. The variant's row replaces bg but says nothing of height,
    // so 40 survives; its focus block adds height 50 next to the white bg that the theme's focus
    // already had.
    EXPECT_EQ(resolved.GetStyleNumber("row", "height", 0.0f, {}), 40.0f);
    EXPECT_EQ(resolved.GetStyleNumber("row", "height", 0.0f, {"focus"}), 50.0f);
    EXPECT_EQ(resolved.GetStyleColor("row", "bg", kMagenta, {"focus"}), kWhite); // the theme's own state stays
    EXPECT_EQ(ColorText(resolved.GetStyleColor("badge", "bg", kMagenta, {})), "1.000000 1.000000 0.000000 1.000000");
    // The theme has no badge style of its own, so the variant's one is added whole and must still
    // carry its name.
    EXPECT_EQ(resolved.Styles.at("badge").Name, "badge");
    // An override still wins over the variant's own colour.
    const ResolvedTheme overridden(theme, "high_contrast", {{"accent", kWhite}});
    EXPECT_EQ(overridden.GetColor("accent", kMagenta), kWhite);
    // The variant's badge takes its bg from accent, so the override reaches styles that exist only
    // in the variant.
    EXPECT_EQ(overridden.GetStyleColor("badge", "bg", kMagenta, {}), kWhite);
}

TEST_F(LookFixture, LaterStatesWinAndUnknownOnesAreSkipped)
{
    const ResolvedTheme resolved(theme, "");
    struct Case
    {
        std::vector<std::string> states;
        const char* bg;
        float height;
    };
    // States are applied in the order given, each replacing just the properties it sets. With
    // hover then focus, bg is focus's white, yet height stays at hover's 44 because focus sets
    // none. In the last case row has neither pressed nor sparkle, so focus alone counts and height
    // remains the base 40.
    const Case cases[] = {
        {{}, "1.000000 0.533333 0.000000 1.000000", 40.0f},
        {{"hover"}, "1.000000 0.766667 0.500000 1.000000", 44.0f},
        {{"hover", "focus"}, "1.000000 1.000000 1.000000 1.000000", 44.0f},
        {{"focus", "hover"}, "1.000000 0.766667 0.500000 1.000000", 44.0f},
        {{"pressed", "focus", "sparkle"}, "1.000000 1.000000 1.000000 1.000000", 40.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.states.size());
        EXPECT_EQ(ColorText(resolved.GetStyleColor("row", "bg", kMagenta, c.states)), c.bg);
        EXPECT_EQ(resolved.GetStyleNumber("row", "height", 0.0f, c.states), c.height);
    }
    EXPECT_EQ(ColorText(resolved.GetStyleColor("toast", "bg", kMagenta, {"warning"})), "1.000000 0.666667 0.000000 1.000000");
    // A selector the theme never styles gives an empty result, even with a state name that other
    // styles do have.
    EXPECT_TRUE(resolved.ResolveStyle("modal", {"hover"}).empty());
}

TEST_F(LookFixture, StyleColoursByKindOfValue)
{
    const ResolvedTheme resolved(theme, "");
    EXPECT_EQ(ColorText(resolved.GetStyleColor("tab", "bg", kMagenta, {})), "1.000000 0.533333 0.000000 1.000000");
    // A value of none counts as a colour, fully transparent black, so the fallback is not used.
    EXPECT_EQ(resolved.GetStyleColor("focus", "sweep", kMagenta, {}), (ThemeColor{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(ColorText(resolved.GetStyleColor("row", "border", kMagenta, {})), "1.000000 0.766667 0.500000 1.000000");
    // The word upper is neither a colour nor a number, so both kinds of lookup hand back the
    // caller's fallback.
    EXPECT_EQ(resolved.GetStyleColor("row.label", "case", kMagenta, {}), kMagenta);
    EXPECT_EQ(resolved.GetStyleColor("row", "missing", kMagenta, {}), kMagenta);
    EXPECT_EQ(resolved.GetStyleNumber("row.label", "case", 7.0f, {}), 7.0f);
}

TEST_F(LookFixture, FontsLayoutMotionEffectsAndSounds)
{
    const ResolvedTheme resolved(theme, "");
    EXPECT_EQ(resolved.GetFont("title"), "fonts/Title.ttf");
    // No mono role is declared, so the body font stands in for it.
    EXPECT_EQ(resolved.GetFont("mono"), "fonts/Body.ttf");
    EXPECT_EQ(resolved.GetLayoutKind(), "cinema");
    ASSERT_NE(resolved.FindLayoutValue("list_x"), nullptr);
    EXPECT_EQ(resolved.FindLayoutValue("list_x")->Numbers, std::vector<float>{120.0f});
    EXPECT_EQ(resolved.FindLayoutValue("margin"), nullptr);
    // Durations are written in milliseconds and stored in seconds: 120ms becomes 0.12.
    EXPECT_EQ(resolved.GetMotion("hover", ThemeMotion{}).Duration, 0.12f);
    ThemeMotion fallback;
    fallback.Duration = 0.3f;
    EXPECT_EQ(resolved.GetMotion("press", fallback).Duration, 0.3f);
    EXPECT_EQ(resolved.FindEffect("blur")->Numbers, std::vector<float>{24.0f});
    EXPECT_EQ(resolved.FindEffect("noise"), nullptr);
    const ThemeSound* confirm = FindThemeSound(resolved, "confirm");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->File, "sounds/ok.wav");
    EXPECT_EQ(confirm->Volume, 0.5f);
    EXPECT_EQ(FindThemeSound(resolved, "back"), nullptr); // a sound line of none plays nothing
    EXPECT_EQ(FindThemeSound(resolved, "tick"), nullptr);
}

TEST(ResolvedTheme, WithoutAThemeEveryLookupGivesItsDefault)
{
    const ResolvedTheme none;
    EXPECT_EQ(none.GetFont("body"), "");
    EXPECT_EQ(none.GetLayoutKind(), "");
    EXPECT_EQ(none.FindLayoutValue("margin"), nullptr);
    // The expected 0.15 is tied to the Duration of a default ThemeMotion, so changing that default
    // means changing this line.
    EXPECT_EQ(none.GetMotion("hover", ThemeMotion{}).Duration, 0.15f);
    EXPECT_EQ(none.GetColor("accent", kMagenta), kMagenta);
    EXPECT_EQ(none.GetStyleNumber("row", "height", 3.0f, {}), 3.0f);
    EXPECT_EQ(FindThemeSound(none, "confirm"), nullptr);
    const ResolvedTheme alsoNone(nullptr, "high_contrast", {{"accent", kWhite}});
    // Overrides do not create palette entries when there is no theme to lay them over.
    EXPECT_TRUE(alsoNone.Palette.empty());

    const CompiledThemes plain = CompileThemeSource("theme plain { }");
    // With no body font declared either, the fallback for mono has nothing to give and the result
    // is empty.
    EXPECT_EQ(ResolvedTheme(plain.Find("plain"), "").GetFont("mono"), "");
}

TEST(ResolvedTheme, AColourTextThatNoLongerReadsKeepsItsCompiledColour)
{
    Theme theme;
    theme.Palette["accent"] = ThemeColor{0.5f, 0.5f, 0.5f, 1.0f};
    theme.PaletteTexts["accent"] = "mix(";
    // Here magenta is the compiled colour and white the fallback, the reverse of the other tests,
    // so a lookup that dropped the compiled value would show up as white.
    ThemeValue bg;
    bg.Kind = ThemeValueKind::Fill;
    bg.Word = "nope";
    bg.Color = kMagenta;
    bg.Fill = ThemeFill{ThemeFillKind::Solid, kMagenta, {}, 0.0f};
    theme.Styles["row"].Properties["bg"] = bg;
    // The overridden name appears in neither unreadable text. It puts an override in play without
    // offering a way to resolve them.
    const ResolvedTheme resolved(&theme, "", {{"other", kWhite}});
    EXPECT_EQ(resolved.GetColor("accent", kWhite), (ThemeColor{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(resolved.GetStyleColor("row", "bg", kWhite, {}), kMagenta);
}

} // namespace
} // namespace zq::test
