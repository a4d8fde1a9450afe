// Tests of the theme pass: extends chains, cycles and themes laid over others.
#include "Theme/ZQThemeTestSupport.h"

#include <gtest/gtest.h>

namespace zq::test
{
namespace
{

// Feeds theme sources to the compiler and checks the themes that come out, the diagnostics and the
// pass result. Most tests go through CompileThemeSource or CompileThemeSources and read the
// returned themes by position or through Find. Between them they cover how a theme is laid over
// its base, how overrides and repeated blocks combine across documents, and what survives a
// mistake. Diagnostic lists are compared in full and in order, so a change in the order of
// reporting breaks tests as surely as a change of wording. The last test compiles a full recipe
// set instead, then adds one more theme text to its result.
std::vector<std::string> ThemeIds(const std::vector<Theme>& themes)
{
    std::vector<std::string> ids;
    for (const Theme& theme : themes)
    {
        ids.push_back(theme.Id);
    }
    return ids;
}

// Lists names in the palette's own iteration order. The tests compare against alphabetical lists,
// so they rely on the palette being a sorted container.
std::vector<std::string> PaletteNames(const Theme& theme)
{
    std::vector<std::string> names;
    for (const auto& entry : theme.Palette)
    {
        names.push_back(entry.first);
    }
    return names;
}

TEST(ThemePass, ExtendsProblemsAreReportedAndTheThemeStillCompiles)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> ids;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"theme a extends a { palette { x #fff } }",
         {"a"},
         {"t.zqset:1:17: error ZQ608: theme 'a' extends itself through 'a' (remove one of the extends)"}},
        {"theme a extends b { palette { x #fff } }\ntheme b extends a { palette { y #000 } }",
         {"a", "b"},
         {"t.zqset:1:17: error ZQ608: theme 'a' extends itself through 'b' (remove one of the extends)"}},
        {"theme x extends ghost { }\noverride theme ghost { palette { bad nope } }",
         {"x"},
         {"t.zqset:2:1: error ZQ609: override of unknown theme 'ghost'",
          "t.zqset:1:17: error ZQ608: theme 'x' extends unknown theme 'ghost'"}},
        {"theme noir { }\ntheme x extends nior { }",
         {"noir", "x"},
         {"t.zqset:2:17: error ZQ608: theme 'x' extends unknown theme 'nior' (did you mean 'noir'?)"}},
        {"theme noir { }\noverride theme nior { }",
         {"noir"},
         {"t.zqset:2:1: error ZQ609: override of unknown theme 'nior' (did you mean 'noir'?)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const CompiledThemes compiled = CompileThemeSource(c.text);
        EXPECT_EQ(compiled.Lines(), c.lines);
        EXPECT_EQ(ThemeIds(compiled.themes), c.ids);
        // Any of these errors fails the pass, although the themes listed in ids are still
        // produced.
        EXPECT_FALSE(compiled.passed);
    }
}

TEST(ThemePass, AnExtendsCycleCompilesFromWhatItReached)
{
    // a is resolved first: it enters b, which meets a again and takes a's own declaration.
    const CompiledThemes compiled = CompileThemeSource(
        "theme a extends b { palette { x #fff; shared #111 } }\ntheme b extends a { palette { y #000; shared #222 } }");
    const Theme& a = *compiled.Find("a");
    const Theme& b = *compiled.Find("b");
    // b has no extends problem of its own to show for the cycle: it takes x and shared from a's
    // declaration, then lays its y and its own shared on top.
    EXPECT_EQ(PaletteNames(b), (std::vector<std::string>{"shared", "x", "y"}));
    // The comparison is exact, so the expected value is written as the byte times 1/255 instead of
    // a rounded decimal. #222 is short for #222222, and 0x22 is 34, about 0.133.
    EXPECT_EQ(b.Palette.at("shared").R, 0x22 * 0.003921569f);
    EXPECT_EQ(PaletteNames(a), (std::vector<std::string>{"shared", "x", "y"}));
    // a is laid over the finished b, so its own #111 replaces the #222 that b had put there.
    EXPECT_EQ(a.Palette.at("shared").R, 0x11 * 0.003921569f);
    // Extends keeps the name as written, even where following it was cut short by the cycle.
    EXPECT_EQ(a.Extends, "b");
    EXPECT_EQ(b.Extends, "a");
}

TEST(ThemePass, ALongExtendsChainWrittenBaseLastCompiles)
{
    // Each theme is met before the one it extends, so the first one resolves the whole chain.
    constexpr int chain = 10000;
    std::string text;
    // Counts down, so the text opens with t9999 extends t9998 and ends with t1 extends t0; t0
    // itself is added after the loop.
    for (int i = chain - 1; i > 0; --i)
    {
        text += "theme t" + std::to_string(i) + " extends t" + std::to_string(i - 1) + " { }\n";
    }
    text += "theme t0 \"Root\" { palette { accent #FF0000 } }\n";
    const CompiledThemes compiled = CompileThemeSource(text);
    EXPECT_EQ(compiled.Lines(), std::vector<std::string>{});
    ASSERT_EQ(compiled.themes.size(), static_cast<std::size_t>(chain));
    // Themes come out in the order they were declared, so the front one is t9999, the far end of
    // the chain. It declares nothing itself: its label text and accent must have travelled through
    // all 9999 links.
    const Theme& top = compiled.themes.front();
    EXPECT_EQ(top.Id, "t" + std::to_string(chain - 1));
    EXPECT_EQ(top.Label.source, "Root");
    EXPECT_EQ(top.Palette.at("accent"), (ThemeColor{1.0f, 0.0f, 0.0f, 1.0f}));
}

TEST(ThemePass, AThemeLaidOverItsBaseTakesEveryGroupOfStatements)
{
    // The base fills each group of statements and the derived theme changes just some of them, so
    // the checks can tell replaced entries from inherited ones. The two documents sit in different
    // directories to show which one each entry is credited to.
    const CompiledThemes compiled = CompileThemeSources({
        {"themes/base.zqset", "theme base \"Base\" {\n"
                              "layout rail { rail_width 280; margin 10 }\n"
                              "palette { accent #FF8800; bg #000000; accent_hi lighten(accent, 0.5) }\n"
                              "font body \"fonts/Body.ttf\"\n"
                              "font mono \"fonts/Mono.ttf\"\n"
                              "token gap_md 8\n"
                              "motion hover 120ms out_quad\n"
                              "sound confirm \"sounds/ok.wav\"\n"
                              "backdrop { blur 24 }\n"
                              "style row { bg accent; height 40; hover { bg accent_hi } }\n"
                              "}\n"},
        {"mods/derived.zqset", "namespace \"Mod\"\n"
                               "theme derived extends base {\n"
                               "palette { accent #0088FF }\n"
                               "font body \"fonts/Other.ttf\"\n"
                               "layout { margin 20 }\n"
                               "style row { height 48 }\n"
                               "}\n"},
    });
    EXPECT_TRUE(compiled.Lines().empty());
    EXPECT_TRUE(compiled.passed);
    ASSERT_EQ(ThemeIds(compiled.themes), (std::vector<std::string>{"base", "derived"}));
    const Theme& derived = compiled.themes[1];
    EXPECT_EQ(derived.Label.ns, "Mod");
    EXPECT_EQ(derived.Label.key, "theme.derived");
    EXPECT_EQ(derived.Label.source, "Base"); // no label of its own: the base's text under its own key
    EXPECT_EQ(derived.Extends, "base");
    EXPECT_EQ(derived.Directory, "mods");
    EXPECT_EQ(derived.Location.FileName(), "mods/derived.zqset");
    EXPECT_EQ(derived.Location.LineColumnText(), "2:1");
    // The derived layout block names no kind, so rail is inherited; margin is replaced and
    // rail_width is kept.
    EXPECT_EQ(derived.LayoutKind, "rail");
    EXPECT_EQ(derived.LayoutParams.at("margin").Numbers, std::vector<float>{20.0f});
    EXPECT_EQ(derived.LayoutParams.at("rail_width").Numbers, std::vector<float>{280.0f});
    // The base's accent_hi is computed again from the derived accent.
    EXPECT_EQ(ColorText(derived.Palette.at("accent_hi")), "0.500000 0.766667 1.000000 1.000000");
    // Palette texts are kept beside the colours. A literal is stored in full with its alpha,
    // #0088FF becoming #0088FFFF, while an expression keeps its wording so it can be worked out
    // again against another accent.
    EXPECT_EQ(derived.PaletteTexts.at("accent"), "#0088FFFF");
    EXPECT_EQ(derived.PaletteTexts.at("accent_hi"), "lighten(accent, 0.5)");
    // Fonts are matched by role: the derived body replaces the base's entry in its place, so there
    // are still two and not three.
    ASSERT_EQ(derived.Fonts.size(), 2u);
    EXPECT_EQ(derived.Fonts[0].Role, "body");
    EXPECT_EQ(derived.Fonts[0].Family, "fonts/Other.ttf");
    EXPECT_EQ(derived.Fonts[0].Document, "mods/derived.zqset");
    EXPECT_EQ(derived.Fonts[1].Role, "mono");
    // An inherited entry remembers the document that declared it, not the one that inherited it.
    // The same holds for the confirm sound below.
    EXPECT_EQ(derived.Fonts[1].Document, "themes/base.zqset");
    EXPECT_EQ(derived.Tokens.at("gap_md").Numbers, std::vector<float>{8.0f});
    EXPECT_EQ(derived.Motion.at("hover").Duration, 0.12f);
    EXPECT_EQ(derived.Sounds.at("confirm").Document, "themes/base.zqset");
    EXPECT_EQ(derived.Backdrop.at("blur").Numbers, std::vector<float>{24.0f});
    const ThemeStyle& row = derived.Styles.at("row");
    EXPECT_EQ(row.Properties.at("height").Numbers, std::vector<float>{48.0f});
    // The derived row sets height alone. Its inherited bg and hover colours are still computed
    // from the new accent: lightening (0, 0.533, 1) by 0.5 gives (0.5, 0.767, 1).
    EXPECT_EQ(ColorText(row.Properties.at("bg").Color), "0.000000 0.533333 1.000000 1.000000");
    EXPECT_EQ(ColorText(row.States.at("hover").at("bg").Color), "0.500000 0.766667 1.000000 1.000000");

    // Building the derived theme must leave the base as it was, with accent_hi still made from its
    // own orange.
    const Theme& base = compiled.themes[0];
    EXPECT_EQ(base.Label.ns, "TavroSettings");
    EXPECT_EQ(base.Label.source, "Base");
    EXPECT_EQ(ColorText(base.Palette.at("accent_hi")), "1.000000 0.766667 0.500000 1.000000");
}

TEST(ThemePass, LabelsOrderAndOverridesAcrossDocuments)
{
    // The override of zeta is read before zeta is declared, and beta is declared twice, the second
    // time with a label.
    const CompiledThemes compiled = CompileThemeSources({
        {"early.zqset", "override theme zeta { palette { accent #FF0000 } }\ntheme beta { }"},
        {"late.zqset", "theme zeta { palette { accent #00FF00; bg #000 } }\ntheme alpha { }\ntheme beta \"Beta\" { }"},
    });
    EXPECT_TRUE(compiled.Lines().empty());
    // Order follows first mention, and an override counts as one: zeta leads because early.zqset
    // overrides it before declaring beta.
    EXPECT_EQ(ThemeIds(compiled.themes), (std::vector<std::string>{"zeta", "beta", "alpha"}));
    const Theme& zeta = *compiled.Find("zeta");
    // The location is that of the theme block, not of the override that mentioned the name
    // earlier.
    EXPECT_EQ(zeta.Location.FileName(), "late.zqset");
    EXPECT_EQ(zeta.Palette.at("accent").G, 1.0f); // the later `theme` block wins
    EXPECT_EQ(zeta.Label.source, "zeta");
    EXPECT_EQ(zeta.Label.key, "theme.zeta");
    EXPECT_EQ(compiled.Find("beta")->Label.source, "Beta");
    // A repeated theme block can supply a label, as it does here, but the location stays with the
    // first block.
    EXPECT_EQ(compiled.Find("beta")->Location.FileName(), "early.zqset");
    // A theme that gives no layout gets the kind tabs.
    EXPECT_EQ(compiled.Find("alpha")->LayoutKind, "tabs");
    EXPECT_EQ(compiled.Find("gamma"), nullptr);
}

TEST(ThemePass, ProblemsOfABaseAreReportedOnce)
{
    const CompiledThemes compiled = CompileThemeSource("theme base { palette { bad mix(#000, 0.5) }\n"
                                                       "style row { bg nope }\nmotion hover 900ms }\n"
                                                       "theme one extends base { }\ntheme two extends base { }");
    EXPECT_EQ(compiled.Lines(),
              (std::vector<std::string>{
                  "t.zqset:1:38: error ZQ606: 'bad': expected a color (#RRGGBB, a palette name, alpha(), mix(), "
                  "lighten() or darken()), found number 0.5",
                  "t.zqset:3:8: warning ZQ611: motion 'hover' lasts 900 ms: menu motion stays at or under 400 ms "
                  "(see Styles.md) (use 400ms or less)",
                  "t.zqset:2:16: error ZQ607: unknown color 'nope'"}));
    EXPECT_EQ(compiled.themes.size(), 3u);
    // The 900ms motion draws a warning but is not shortened: it is stored as 0.9 seconds and
    // inherited as such.
    EXPECT_EQ(compiled.Find("two")->Motion.at("hover").Duration, 0.9f);
}

TEST(ThemePass, AnOverrideOfAnUnknownThemeCompilesNothing)
{
    const CompiledThemes compiled = CompileThemeSource("override theme ghost { style row { bg 12 } }");
    // The override's body gets no diagnostics of its own; the unknown name is the one thing
    // reported.
    EXPECT_EQ(compiled.Lines(), std::vector<std::string>{"t.zqset:1:1: error ZQ609: override of unknown theme 'ghost'"});
    EXPECT_TRUE(compiled.themes.empty());
}

TEST(ThemePass, WarningsAloneDoNotFailThePass)
{
    const CompiledThemes compiled = CompileThemeSource("theme t { style rows { } }");
    EXPECT_EQ(compiled.Lines().size(), 1u);
    EXPECT_TRUE(compiled.passed);
}

TEST(ThemePass, VariantsKeepTheirOwnPaletteLines)
{
    const CompiledThemes compiled = CompileThemeSource(
        "theme t {\n"
        "palette { accent #FF8800; text #CCCCCC; accent_hi lighten(accent, 0.5) }\n"
        "style row { bg accent }\n"
        "variant high_contrast {\n"
        "palette { accent #FFFF00 }\n"
        "style row.label { color text }\n"
        "style row:focus { bg accent_hi }\n"
        "}\n}\n");
    EXPECT_TRUE(compiled.Lines().empty());
    const ThemeVariant& variant = compiled.Find("t")->Variants.at("high_contrast");
    // The variant stores just the line it wrote. The theme's text and accent_hi are not copied in,
    // even though the variant's styles use both.
    ASSERT_EQ(variant.Palette.size(), 1u);
    EXPECT_EQ(ColorText(variant.Palette.at("accent")), "1.000000 1.000000 0.000000 1.000000");
    EXPECT_EQ(variant.PaletteTexts.at("accent"), "#FFFF00FF");
    // The variant does not define text, so the name is looked up in the theme's palette: #CCCCCC,
    // or 0.8.
    EXPECT_EQ(ColorText(variant.Styles.at("row.label").Properties.at("color").Color), "0.800000 0.800000 0.800000 1.000000");
    // The row:focus form lands in row's focus state, like a nested focus block. accent_hi is
    // derived from the variant's yellow here, not from the theme's orange.
    EXPECT_EQ(ColorText(variant.Styles.at("row").States.at("focus").at("bg").Color), "1.000000 1.000000 0.500000 1.000000");
    EXPECT_EQ(variant.Styles.count("tab"), 0u);
}

TEST(ThemePass, ARecipeSetCompilesItsThemesBesideTheModel)
{
    // The second document only overrides: its green accent must replace noir's, and its misspelt
    // selector gives a warning that does not fail the compile.
    const SourceSet sources{{
        RecipeSource{"recipes/settings.zqset", "page display \"Display\" {\n"
                                               "  toggle vsync \"VSync\" { default true }\n"
                                               "}\n"
                                               "theme noir \"Noir\" { palette { accent #FFB000 } }\n"},
        RecipeSource{"recipes/mod.zqset", "override theme noir { palette { accent #00FF00 } style rows { } }\n"},
    }};
    Compilation compilation;
    CompileOptions options;
    options.textNamespace = "TavroSettings";
    EXPECT_TRUE(sources.Compile(compilation, options));
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              std::vector<std::string>{"recipes/mod.zqset:1:56: warning ZQ603: 'rows' is not a selector (did you mean 'row'?)"});
    ASSERT_EQ(ThemeIds(compilation.themes), std::vector<std::string>{"noir"});
    EXPECT_EQ(compilation.themes[0].Palette.at("accent").G, 1.0f);
    EXPECT_EQ(compilation.themes[0].Directory, "recipes");

    // One more theme text compiled against the same documents reports only its own problems.
    std::vector<Theme> themes = compilation.themes;
    Diagnostics diagnostics;
    // The call returns true here despite the unknown colour, so its problems have to be read from
    // diagnostics. The earlier warning about rows is not repeated there.
    EXPECT_TRUE(CompileThemeText(DocumentPointers(compilation.documents), "ProjectStyle.zqset",
                                 "override theme noir { palette { bg #111 } style row { bg nope } }", themes,
                                 diagnostics, options));
    EXPECT_EQ(DiagnosticLines(diagnostics),
              std::vector<std::string>{"ProjectStyle.zqset:1:58: error ZQ607: unknown color 'nope'"});
    // The list passed in is updated in place: noir is rebuilt, not added a second time, and the
    // valid bg palette line takes effect although the style line beside it failed.
    ASSERT_EQ(themes.size(), 1u);
    EXPECT_EQ(themes[0].Palette.count("bg"), 1u);
}

} // namespace
} // namespace zq::test
