// The per-setting completion and checks after every document is read: scope, generated labels,
// what each kind needs, page targets, fallbacks, placement and the order of preset options.
#include "Recipe/ZQCompileSettingTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace zq
{
namespace
{

using test::CompileText;
using test::DiagnosticLines;
using test::IdsOf;
using test::Lines;
using test::TextParts;

// Compiles short recipe texts held in memory and compares the result with what is expected:
// diagnostics as text lines, then settings looked up by id in the model. The tests share no state,
// as each builds its own compilations, and the tables of cases put a varying fragment into a fixed
// frame. That frame decides the line and column in the expected messages, so moving or indenting
// recipe text means changing those numbers too. Where the whole list of diagnostics is compared,
// an extra message fails the test just as a missing one does.
TEST(ZQCompileChecksSettings, MissingLabelsAreMadeFromIds)
{
    const Compilation compilation = CompileText("page graphics \"Graphics\" {\n  toggle motion_blur {\n  }\n"
                                                "  choice quality \"Quality\" {\n    options {\n      high_quality\n"
                                                "      low \"Low\"\n    }\n  }\n}");
    // The option high_quality has no label either, but the whole list holds just the toggle's
    // warning: an option's label is made silently.
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{"test.zqset:2:3: warning ZQ417: 'graphics.motion_blur' has no label: it shows as 'Motion blur' "
                     "(write toggle motion_blur \"Label\")"}));
    const Setting* blur = compilation.model.FindSetting("graphics.motion_blur");
    const Setting* quality = compilation.model.FindSetting("graphics.quality");
    ASSERT_TRUE(blur != nullptr && quality != nullptr);
    // The parts are namespace, key and text. The text comes from the id with the underscore turned
    // into a space and the first letter raised: motion_blur gives 'Motion blur'.
    EXPECT_EQ(TextParts(blur->label), (Lines{"TavroSettings", "graphics.motion_blur.label", "Motion blur"}));
    ASSERT_EQ(quality->options.size(), 2u);
    EXPECT_EQ(TextParts(quality->options[0].label),
              (Lines{"TavroSettings", "graphics.quality.opt.high_quality", "High quality"}));
}

TEST(ZQCompileChecksSettings, ASettingWithoutAScopeLineTakesItsPages)
{
    // The page's scope line reaches a, which has none of its own, while b's own line wins over it.
    const Compilation compilation = CompileText("page p \"P\" {\n  scope machine\n  toggle a \"A\"\n"
                                                "  toggle b \"B\" {\n    scope user\n  }\n}");
    ASSERT_NE(compilation.model.FindSetting("p.a"), nullptr);
    EXPECT_EQ(compilation.model.FindSetting("p.a")->scope, SettingScope::Machine);
    EXPECT_EQ(compilation.model.FindSetting("p.b")->scope, SettingScope::User);
}

TEST(ZQCompileChecksSettings, EachKindGetsWhatItNeeds)
{
    struct Case
    {
        std::string kind;
        std::string lines;
        Lines diagnostics;
    };
    const std::string at = "test.zqset:2:3: ";
    const Case cases[] = {
        {"choice", "", {at + "error ZQ408: choice 'p.s' has no options (write options { <id> \"Label\" \xE2\x80\xA6 } "
                             "or options from <source>)"}},
        {"choice", "options from monitors", {}},
        {"button", "", {at + "error ZQ408: button 'p.s' has no action (write action reset_page, or action event "
                             "\"<name>\" for your game)"}},
        {"info", "", {at + "warning ZQ408: info 'p.s' shows nothing (write value from <source>)"}},
        {"info", "desc \"GPU in use.\"", {}},
        {"button", "action open_page vide",
         {"test.zqset:3:22: error ZQ406: there is no page 'vide' (did you mean 'video'?)"}},
        {"button", "action open_page video", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind + ": " + c.lines);
        const Compilation compilation =
            CompileText("page p \"P\" {\n  " + c.kind + " s \"S\" {\n    " + c.lines + "\n  }\n}\npage video \"Video\"");
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
    }
}

TEST(ZQCompileChecksSettings, FallbacksAndPresetOrder)
{
    struct Case
    {
        std::string name;
        Lines lines; // inside choice p.s, from line 3
        Lines diagnostics;
        Lines options;
    };
    const std::string presetHint = " (add an option without set lines, e.g. custom \"Custom\", and write fallback custom)";
    // Without a fallback line 'custom' stays first, so an option's name alone does not move it.
    // Options from a source leave the model's list empty, and their fallback is accepted without a
    // check against it.
    const Case cases[] = {
        // The fallback moves behind the presets; the others keep their order.
        {"fallback listed first",
         {"options {", "  custom \"Custom\"", "  low \"Low\" {", "    set p.t true", "  }", "  high \"High\" {",
          "    set p.t false", "  }", "}", "fallback custom"},
         {},
         {"low", "high", "custom"}},
        {"no fallback",
         {"options {", "  custom \"Custom\"", "  low \"Low\" {", "    set p.t true", "  }", "}"},
         {"test.zqset:2:3: warning ZQ416: preset 'p.s' has no fallback option" + presetHint},
         {"custom", "low"}},
        {"fallback with set lines",
         {"options {", "  low \"Low\" {", "    set p.t true", "  }", "}", "fallback low"},
         {"test.zqset:8:14: error ZQ416: fallback option 'low' has set lines (the fallback is shown when the values "
          "match no preset: remove its set lines)"},
         {"low"}},
        {"unknown fallback",
         {"options {", "  low \"Low\"", "  custon \"Custom\"", "}", "fallback custom"},
         {"test.zqset:7:14: error ZQ416: fallback 'custom' is not an option of 'p.s' (did you mean 'custon'?)"},
         {"low", "custon"}},
        {"quality level fallback", {"options from quality_levels", "fallback medium"}, {}, {}},
        {"run-time options", {"options from monitors", "fallback primary"}, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string text = "page p \"P\" {\n  choice s \"S\" {\n";
        for (const std::string& line : c.lines)
        {
            text += "    " + line + "\n";
        }
        // Toggle t gives the set lines their target p.t, declared after the choice that sets it.
        const Compilation compilation = CompileText(text + "  }\n  toggle t \"T\"\n}\n");
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        ASSERT_NE(compilation.model.FindSetting("p.s"), nullptr);
        EXPECT_EQ(IdsOf(compilation.model.FindSetting("p.s")->options), c.options);
    }
}

TEST(ZQCompileChecksSettings, PlacementNamesASettingOfTheSameSection)
{
    const std::string hint = " (after and before order settings of the same section)";
    const Compilation compilation = CompileText(
        "page p \"P\" {\n  section one \"One\" {\n    toggle a \"A\" {\n      after b\n    }\n"
        "    toggle b \"B\" {\n      before zz\n    }\n  }\n  section two \"Two\" {\n    toggle c \"C\" {\n"
        "      after a\n    }\n  }\n}");
    // Other codes are left out, so the test depends on the placement findings alone.
    Lines found;
    for (const Diagnostic& diagnostic : compilation.diagnostics)
    {
        if (diagnostic.code == "ZQ415")
        {
            found.push_back(diagnostic.ToText());
        }
    }
    EXPECT_EQ(found, (Lines{"test.zqset:6:5: warning ZQ415: 'p.b' is placed relative to 'zz', which is not a setting "
                            "(write after <setting id>)",
                            "test.zqset:11:5: warning ZQ415: 'p.c' is placed relative to 'p.a', which is in another "
                            "section" + hint}));
}

} // namespace
} // namespace zq
