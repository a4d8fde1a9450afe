// Option lists of choice settings: entries, their blocks, option sources, layers, preset set lines,
// and the preview property of any setting.
#include "Recipe/ZQCompileSettingTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::CompileFiles;
using test::CompileText;
using test::ConditionTexts;
using test::DiagnosticLines;
using test::InSetting;
using test::kEllipsis;
using test::Lines;
using test::ParameterTexts;
using test::SettingS;
using test::TextCase;

// page p { choice s "S" { options { <entries> } } }: the entries start on line 4, column 7.
std::string ChoiceWithOptions(const Lines& entries)
{
    std::string text = "page p \"P\" {\n  choice s \"S\" {\n    options {\n";
    for (const std::string& entry : entries)
    {
        // Six spaces put an entry at column 7. A caller that writes a line of an option's block
        // starts it with two spaces of its own, so that line is reported at column 9.
        text += "      " + entry + "\n";
    }
    // The tail closes the options list, the choice and the page. A caller may close the list early
    // with its own "}" entry, but must then open another block for this tail to close.
    return text + "    }\n  }\n}\n";
}

// Each option as its id, label key and label source.
Lines OptionsOf(const Setting& setting)
{
    // Renders the options as plain strings, so one EXPECT_EQ checks ids, keys, labels and order
    // together, and a failure prints readable lines.
    Lines out;
    for (const Option& option : setting.options)
    {
        out.push_back(option.id + " | " + option.label.key + " | " + option.label.source);
    }
    return out;
}

// The result points into the setting's own option list, so the setting must outlive it. An id that
// is not listed gives nullptr, which SetsOf accepts.
const Option* FindOption(const Setting& setting, const std::string& id)
{
    for (const Option& option : setting.options)
    {
        if (option.id == id)
        {
            return &option;
        }
    }
    return nullptr;
}

// Each set line of an option as target=value.
Lines SetsOf(const Option* option)
{
    Lines out;
    // A null option yields an empty list, so the result of FindOption can be passed straight in. A
    // missing option then fails any comparison that expects set lines instead of crashing the
    // test.
    if (option != nullptr)
    {
        for (const SetLine& set : option->sets)
        {
            out.push_back(set.setting + "=" + set.value.ToText());
        }
    }
    return out;
}

TEST(ZQCompileSettingOptions, EntriesTakeAnIdAndAnOptionalLabel)
{
    // This hint ends several of the messages below. It is compared character for character, so a
    // change to the compiler's wording must be repeated here.
    const std::string entryUsage = " (write <id> \"Label\" [{ available when " + kEllipsis + "; enabled when " +
                                   kEllipsis + " else \"" + kEllipsis + "\"; set <setting> <value> }])";
    // One row of the table: the entries to compile, then the exact diagnostics in order, the
    // options that survive in the form OptionsOf gives, and the fallback.
    struct Case
    {
        Lines entries;
        Lines diagnostics;
        Lines options;
        // Empty when no fallback was set. A fallback that names no option is reported but still
        // stored, as the 30fps row shows.
        std::string fallback;
    };
    // Columns count from the entry's start at 7. In low "Low" "x", low takes 7 to 9 and "Low"
    // takes 11 to 15, so the surplus string is reported at 4:17. That refusal leaves the choice
    // empty, which adds a second error at 2:3, where the choice itself begins. Diagnostics are
    // therefore not in order of position: the check for an empty choice reports after its entries.
    // Quotes also matter: the bare 60fps is read as a number with a unit and refused, while
    // "60fps" in quotes is a valid id.
    const Case cases[] = {
        {{"60 \"60 Hz\"", "\"60fps\" \"Sixty\"", "low"},
         {},
         // An entry without a label gets its key and a label made from its id.
         {"60 | p.s.opt.60 | 60 Hz", "60fps | p.s.opt.60fps | Sixty", "low | p.s.opt.low | Low"},
         ""},
        {{"low \"Low\"", "60fps \"x\""},
         {"test.zqset:5:7: error ZQ403: an option id cannot have a unit, found number 60fps (write the number alone, "
          "or a word in quotes)"},
         {"low | p.s.opt.low | Low"},
         ""},
        {{"low \"Low\"", "\"\" \"Empty\""},
         {"test.zqset:5:7: error ZQ403: an option needs an id" + entryUsage},
         {"low | p.s.opt.low | Low"},
         ""},
        {{"low \"Low\"", "low \"Again\""},
         {"test.zqset:5:7: error ZQ405: option 'low' is listed twice in 'p.s' (keep one)"},
         {"low | p.s.opt.low | Low"},
         ""},
        // A refused entry still counts as listed.
        {{"high \"High\"", "low Low", "low \"Low\""},
         {"test.zqset:5:11: error ZQ402: an option takes an id and a label in quotes, found 'Low'" + entryUsage,
          "test.zqset:6:7: error ZQ405: option 'low' is listed twice in 'p.s' (keep one)"},
         {"high | p.s.opt.high | High"},
         ""},
        {{"low \"Low\" \"x\""},
         {"test.zqset:4:17: error ZQ402: an option takes an id and a label in quotes, found string \"x\"" + entryUsage,
          "test.zqset:2:3: error ZQ408: choice 'p.s' has no options (write options { <id> \"Label\" " + kEllipsis +
              " } or options from <source>)"},
         {},
         ""},
        // Only a fallback line with one non-string argument is the fallback; any other is an option.
        {{"low \"Low\"", "fallback low", "fallback \"Fallback\""},
         {},
         {"low | p.s.opt.low | Low", "fallback | p.s.opt.fallback | Fallback"},
         "low"},
        {{"low \"Low\"", "fallback 30fps"},
         {"test.zqset:5:16: error ZQ416: fallback '30fps' is not an option of 'p.s' (add the option, e.g. custom \"Custom\")"},
         {"low | p.s.opt.low | Low"},
         "30fps"},
    };
    for (const Case& c : cases)
    {
        const std::string text = ChoiceWithOptions(c.entries);
        // Attaches the whole generated text to any failure in this pass, so the line and column of
        // a diagnostic can be looked up directly.
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        // The full list is compared, so an unexpected extra diagnostic fails the case just as a
        // missing one does.
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        EXPECT_EQ(OptionsOf(SettingS(compilation)), c.options);
        EXPECT_EQ(SettingS(compilation).fallback, c.fallback);
    }
}

// The label and key inside the block win over what the entry line gave: "Low" becomes "Lower" and
// the made key p.s.opt.low becomes game.low.
TEST(ZQCompileSettingOptions, AnOptionBlockGatesAndRelabelsItsOption)
{
    const Compilation compilation = CompileText(
        ChoiceWithOptions({"low \"Low\" {", "  enabled when game.a else \"Needs A.\"", "  available when game.b",
                           "  key \"game.low\"", "  label \"Lower\"", "}", "high \"High\""}));
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
    // The reference points into compilation, which lives to the end of the test. at() throws if no
    // option was compiled, where an index would read past the list.
    const Option& low = SettingS(compilation).options.at(0);
    EXPECT_EQ(low.label.key, "game.low");
    EXPECT_EQ(low.label.source, "Lower");
    // ASSERT stops the test here when the count is wrong, since the next lines index element 0.
    ASSERT_EQ(low.enabled.size(), 1u);
    EXPECT_EQ(low.enabled[0].when.text, "game.a");
    // The reason's key is built from the setting and option ids plus the number of the enabled
    // line, starting at 0. It does not follow the key line of the block, so it stays
    // p.s.opt.low.reason.0 although the label's key is now game.low.
    EXPECT_EQ(low.enabled[0].text.key, "p.s.opt.low.reason.0");
    EXPECT_EQ(low.enabled[0].text.source, "Needs A.");
    EXPECT_EQ(ConditionTexts(low.available), Lines{"game.b"});
}

// A refused line does not end the block: the lines after it are still read and reported, so one
// block can give three or four errors.
TEST(ZQCompileSettingOptions, RefusedLinesOfAnOptionBlockAreSkipped)
{
    const TextCase cases[] = {
        {ChoiceWithOptions({"low \"Low\" {", "  visible when game.a", "}"}),
         {"test.zqset:5:9: error ZQ401: an option has no 'visible' gate (write available when <condition> to hide it, "
          "or enabled when " +
          kEllipsis + " else \"" + kEllipsis + "\" to grey it)"}},
        {ChoiceWithOptions({"low \"Low\" {", "  set p.t", "  set p.t #f00", "  set p.t 1 2", "}"}),
         {"test.zqset:5:9: error ZQ402: 'set' takes a setting id and a value (write set graphics.shadows high)",
          "test.zqset:6:9: error ZQ402: 'set' takes a setting id and a value (write set graphics.shadows high)",
          "test.zqset:7:9: error ZQ402: 'set' takes a setting id and a value (write set graphics.shadows high)"}},
        {ChoiceWithOptions({"low \"Low\" {", "  unset p.t 1", "  unset \"p.t\"", "}"}),
         {"test.zqset:5:9: error ZQ402: 'unset' takes the id of a setting an earlier layer sets (write unset "
          "graphics.foliage)",
          "test.zqset:6:9: error ZQ402: 'unset' takes the id of a setting an earlier layer sets (write unset "
          "graphics.foliage)"}},
        {ChoiceWithOptions({"low \"Low\" {", "  lable \"x\"", "  colour red", "  desc \"x\"", "  3", "}"}),
         {"test.zqset:5:9: error ZQ401: unknown keyword 'lable' in an option (did you mean 'label'?)",
          "test.zqset:6:9: error ZQ401: unknown keyword 'colour' in an option (the keywords here are: available, "
          "enabled, set, unset, label, key)",
          "test.zqset:7:9: error ZQ401: unknown keyword 'desc' in an option ('desc' is a setting property: write it "
          "inside the block of a setting)",
          "test.zqset:8:9: error ZQ401: expected a keyword in an option, found number 3 (a statement starts with a "
          "keyword, e.g. toggle, page, desc)"}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        // Each case expects the same result: the option stays, with its label and key untouched by
        // the refused lines.
        EXPECT_EQ(OptionsOf(SettingS(compilation)), Lines{"low | p.s.opt.low | Low"});
    }
}

// A source is stored by name together with its parameters, and a block after it adds fixed
// options, such as native, next to it.
TEST(ZQCompileSettingOptions, OptionSourcesKeepTheirParametersAndMayCarryABlock)
{
    const std::string usage = " (write options { <id> \"Label\" " + kEllipsis + " } or options from <source>)";
    struct Case
    {
        std::string line;
        Lines diagnostics;
        // An unknown source only draws a warning and its name is kept. A malformed parameter is an
        // error and drops the whole source, so the expected name is then empty.
        std::string source;
        Lines parameters;
        Lines options;
    };
    const Case cases[] = {
        {"options from frame_limits max=240 step=30", {}, "frame_limits", {"max=240", "step=30"}, {}},
        {"options from resolutions aspect=wide {\n      native \"Native\"\n    }",
         {},
         "resolutions",
         {"aspect=wide"},
         {"native | p.s.opt.native | Native"}},
        {"options from monitor",
         {"test.zqset:3:18: warning ZQ412: unknown option source 'monitor' (did you mean 'monitors'?)"},
         "monitor",
         {},
         {}},
        {"options from weather",
         {"test.zqset:3:18: warning ZQ412: unknown option source 'weather' (the adapter lists no option for it; the "
          "sources are: monitors, resolutions, frame_limits, audio_devices, cultures, rhis, quality_levels, upscalers, "
          "upscaler_modes, framegen_modes, latency_modes)"},
         "weather",
         {},
         {}},
        {"options from frame_limits max",
         {"test.zqset:3:31: error ZQ402: expected name=value, found 'max' (write options from <source> [name=value " +
          kEllipsis + "])"},
         "",
         {},
         {}},
        {"options", {"test.zqset:3:5: error ZQ402: 'options' needs a block or a source" + usage}, "", {}, {}},
        {"options low", {"test.zqset:3:13: error ZQ402: unexpected 'low' after 'options'" + usage}, "", {}, {}},
        {"options from", {"test.zqset:3:13: error ZQ402: unexpected 'from' after 'options'" + usage}, "", {}, {}},
    };
    for (const Case& c : cases)
    {
        const std::string text = InSetting("choice", c.line, false);
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        // Held in a variable because both iterators of the range below must come from the same
        // list. Capping its length at the list's size means that too few diagnostics fail the
        // comparison and do not run past the end.
        const Lines diagnostics = DiagnosticLines(compilation.diagnostics);
        // A choice left without options is reported by the setting checks; only this line's reports matter here.
        EXPECT_EQ(Lines(diagnostics.begin(), diagnostics.begin() + std::min(diagnostics.size(), c.diagnostics.size())),
                  c.diagnostics);
        const Setting& s = SettingS(compilation);
        EXPECT_EQ(s.optionSource, c.source);
        EXPECT_EQ(ParameterTexts(s.optionSourceParams), c.parameters);
        EXPECT_EQ(OptionsOf(s), c.options);
    }
}

// Listing an id again in a later layer is not a duplicate, unlike twice in one list: it edits the
// option that is already there.
TEST(ZQCompileSettingOptions, ALaterLayerChangesListedOptionsInPlaceAndAppendsNewOnes)
{
    // The files are given in layer order, base first. The mod gives high a new label only, so its
    // key game.high and its second place remain. The option low, which the mod does not mention,
    // stays as it was, and ultra goes to the end.
    const Compilation compilation = CompileFiles(
        {{"base.zqset", ChoiceWithOptions({"low \"Low\"", "high \"High\" {", "  key \"game.high\"", "}"})},
         {"mod.zqset", "override p.s {\n  options {\n    high \"Higher\"\n    ultra \"Ultra\"\n  }\n}\n"}});
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
    EXPECT_EQ(OptionsOf(SettingS(compilation)),
              (Lines{"low | p.s.opt.low | Low", "high | game.high | Higher", "ultra | p.s.opt.ultra | Ultra"}));
}

// A preset graphics.quality over the settings of its page, with a fallback option.
std::string PresetPage(const Lines& lowLines)
{
    // The page holds a choice, a slider with a range, a toggle and a button, so that each kind of
    // target check has something to act on. These are 19 lines; adding or removing one moves the
    // position in every diagnostic expected from this page.
    std::string text = "page graphics \"Graphics\" {\n"
                       "  choice shadows \"Shadows\" {\n"
                       "    options {\n"
                       "      low \"Low\"\n"
                       "      high \"High\"\n"
                       "    }\n"
                       "  }\n"
                       "  slider distance \"Distance\" {\n"
                       "    range 0 .. 100\n"
                       "  }\n"
                       "  toggle vsync \"VSync\"\n"
                       "  button reset \"Reset\" {\n"
                       "    action apply\n"
                       "  }\n"
                       "  choice quality \"Quality\" {\n"
                       "    fallback custom\n"
                       "    options {\n"
                       "      custom \"Custom\"\n"
                       "      low \"Low\" {\n";
    for (const std::string& line : lowLines)
    {
        text += "        " + line + "\n"; // from line 20, column 9
    }
    // Closes the option low, the options list, the choice quality and the page, in that order.
    // Lines passed in must leave exactly these four blocks open.
    return text + "      }\n    }\n  }\n}\n";
}

// The reference returned points into the compilation's model, so callers must pass a named
// compilation that outlives it, not a temporary.
const Setting& Quality(const Compilation& compilation)
{
    const Setting* quality = compilation.model.FindSetting("graphics.quality");
    EXPECT_NE(quality, nullptr);
    // If the setting is missing, the test is marked as failed and goes on with this empty one,
    // avoiding a null dereference. It is static because a reference to it leaves the function.
    static const Setting none;
    return quality != nullptr ? *quality : none;
}

// Each set line is checked for its target first, then for its value against that target's own
// range or options. A refused line is left out while the others are kept.
TEST(ZQCompileSettingOptions, PresetLinesResolveTheirTargetsAndCheckTheirValues)
{
    struct Case
    {
        Lines lines;
        Lines diagnostics;
        // The set lines left on the option low, with targets written as full ids even where the
        // source used the short name.
        Lines sets;
    };
    // The reported column shows which part is wrong: a bad target or a repeated line is placed at
    // the keyword, column 9, and a bad value at the value, so "set distance 150" gives 9 + 13 =
    // 22. Of two set lines for one target the first is kept. An unset between them clears the
    // first, so in the last row the second set is no duplicate and false remains. An unset that
    // finds nothing to remove is only a warning.
    const Case cases[] = {
        {{"set shadows low", "set distance 50", "set graphics.vsync false"},
         {},
         {"graphics.shadows=low", "graphics.distance=50", "graphics.vsync=false"}},
        {{"set graphics.shadow low"},
         {"test.zqset:20:9: error ZQ406: 'set' names 'graphics.shadow', which is not a setting (did you mean "
          "'graphics.shadows'?)"},
         {}},
        {{"unset weather"},
         {"test.zqset:20:9: error ZQ406: 'unset' names 'weather', which is not a setting (write unset <setting id>)"},
         {}},
        {{"set quality low", "set shadows high"},
         {"test.zqset:20:9: error ZQ416: preset 'graphics.quality' cannot set itself (remove this line)"},
         {"graphics.shadows=high"}},
        {{"set shadows low", "set shadows high"},
         {"test.zqset:21:9: error ZQ405: option 'low' sets 'graphics.shadows' twice (keep one)"},
         {"graphics.shadows=low"}},
        {{"set distance 150"},
         {"test.zqset:20:22: error ZQ414: the value 150 is outside the range 0 .. 100 of 'graphics.distance' (write a "
          "value in the range, or widen the range)"},
         {}},
        {{"set shadows medium"},
         {"test.zqset:20:21: error ZQ414: 'medium' is not an option of 'graphics.shadows' (its options are: low, "
          "high)"},
         {}},
        {{"set reset 1"},
         {"test.zqset:20:9: error ZQ414: 'graphics.reset' is a button: it holds no value (set only toggles, sliders "
          "and choices)"},
         {}},
        {{"unset vsync"},
         {"test.zqset:20:9: warning ZQ416: option 'low' of 'graphics.quality' does not set 'graphics.vsync': nothing "
          "to unset (remove this line)"},
         {}},
        {{"set vsync true", "unset vsync", "set vsync false"}, {}, {"graphics.vsync=false"}},
    };
    for (const Case& c : cases)
    {
        const std::string text = PresetPage(c.lines);
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        EXPECT_EQ(SetsOf(FindOption(Quality(compilation), "low")), c.sets);
        // The lines belong to the option low alone, so custom must stay without any, whatever the
        // case does.
        EXPECT_EQ(SetsOf(FindOption(Quality(compilation), "custom")), Lines{});
    }
}

// The ban on setting a target twice applies within one layer; a later layer may set it again to
// replace the value.
TEST(ZQCompileSettingOptions, ALaterLayerReplacesASetLineInPlaceOrUnsetsIt)
{
    const Compilation compilation =
        CompileFiles({{"base.zqset", PresetPage({"set shadows low", "set distance 50", "set vsync false"})},
                      {"mod.zqset", "page graphics {\n"
                                    "  override quality {\n"
                                    "    options {\n"
                                    "      low {\n"
                                    "        set shadows high\n"
                                    "        unset distance\n"
                                    "        set shadows low\n"
                                    "      }\n"
                                    "    }\n"
                                    "  }\n"
                                    "}\n"}});
    // Within the later layer a second line for the same target is still one too many.
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              Lines{"mod.zqset:7:9: error ZQ405: option 'low' sets 'graphics.shadows' twice (keep one)"});
    // Shadows keeps its first place with the new value, distance is gone through the unset, and
    // vsync carries over from the base untouched.
    EXPECT_EQ(SetsOf(FindOption(Quality(compilation), "low")),
              (Lines{"graphics.shadows=high", "graphics.vsync=false"}));
}

// Both pages have a toggle named shadows, and audio comes first in the text, so taking the first
// match in the file would pick the wrong one. The short name must give graphics.shadows, and the
// other page is reached only by its full id.
TEST(ZQCompileSettingOptions, ShortTargetsResolveInTheOwnersPageFirst)
{
    const Compilation compilation = CompileText("page audio \"Audio\" {\n"
                                                "  toggle shadows \"Not the graphics one\"\n"
                                                "}\n"
                                                "page graphics \"Graphics\" {\n"
                                                "  toggle shadows \"Shadows\"\n"
                                                "  choice quality \"Quality\" {\n"
                                                "    fallback custom\n"
                                                "    options {\n"
                                                "      custom \"Custom\"\n"
                                                "      low \"Low\" {\n"
                                                "        set shadows false\n"
                                                "        set audio.shadows true\n"
                                                "      }\n"
                                                "    }\n"
                                                "  }\n"
                                                "}\n");
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
    EXPECT_EQ(SetsOf(FindOption(Quality(compilation), "low")), (Lines{"graphics.shadows=false", "audio.shadows=true"}));
}

TEST(ZQCompileSettingOptions, APresetCannotBeForcedButAChoiceWithoutSetLinesCan)
{
    const Compilation preset = CompileText(PresetPage({"set shadows low", "}", "}", "force low when game.slow",
                                                       "force custom when game.fast", "options {", "low {"}));
    EXPECT_EQ(DiagnosticLines(preset.diagnostics),
              Lines{"test.zqset:23:9: error ZQ425: preset 'graphics.quality' cannot be forced: its option would not "
                    "write its set lines (force the settings it sets instead)"});
    // Both rules are dropped with a single error. The one for custom goes too, although custom has
    // no set lines: one option with set lines makes the whole choice a preset.
    EXPECT_TRUE(Quality(preset).forceRules.empty());

    // The same technique: the list is closed, the force line is written in the choice, and an
    // empty list is opened for the tail to close. No option has a set line here, so the rule is
    // accepted.
    const Compilation plain =
        CompileText(ChoiceWithOptions({"low \"Low\"", "high \"High\"", "}", "force low when game.slow", "options {"}));
    EXPECT_EQ(DiagnosticLines(plain.diagnostics), Lines{});
    // The count is asserted first because the next line reads element 0.
    ASSERT_EQ(SettingS(plain).forceRules.size(), 1u);
    EXPECT_EQ(SettingS(plain).forceRules[0].value.text, "low");
}

// The lines are tried on a toggle, which shows that the preview property is not limited to
// choices.
TEST(ZQCompileSettingPreview, PreviewLinesNameAKindOrAnImage)
{
    const std::string usage = " (write preview brightness|subtitles|colorblind, or preview image \"file.png\")";
    const std::string imageError =
        "error ZQ402: an image preview needs its file in quotes (write preview image \"previews/fov.png\")";
    struct Case
    {
        Lines lines;
        Lines diagnostics;
        // Empty when the line was refused: a misspelt or unknown kind is not stored.
        std::string preview;
        // The file path, filled only for the image kind. A later preview line of another kind
        // replaces the earlier one and clears this path, as the third row checks.
        std::string image;
    };
    // Image takes its file only as a quoted string, so a bare fov gets the same error as no file.
    // The kind itself must be a bare word: "image" in quotes is treated like a missing kind. A
    // misspelling close to a known kind gets a suggestion, while zoom, which is close to none,
    // gets the usage text.
    const Case cases[] = {
        {{"preview brightness"}, {}, "brightness", ""},
        {{"preview image \"previews/fov.png\""}, {}, "image", "previews/fov.png"},
        {{"preview image \"previews/fov.png\"", "preview subtitles"}, {}, "subtitles", ""},
        {{"preview brightness extra"},
         {"test.zqset:3:24: error ZQ402: unexpected 'extra' after preview brightness" + usage},
         "",
         ""},
        {{"preview image"}, {"test.zqset:3:5: " + imageError}, "", ""},
        {{"preview image fov"}, {"test.zqset:3:5: " + imageError}, "", ""},
        {{"preview brightnes"},
         {"test.zqset:3:13: error ZQ403: unknown preview 'brightnes' (did you mean 'brightness'?)"},
         "",
         ""},
        {{"preview zoom"}, {"test.zqset:3:13: error ZQ403: unknown preview 'zoom'" + usage}, "", ""},
        {{"preview \"image\""}, {"test.zqset:3:5: error ZQ402: 'preview' needs a kind" + usage}, "", ""},
        {{"preview"}, {"test.zqset:3:5: error ZQ402: 'preview' needs a kind" + usage}, "", ""},
    };
    for (const Case& c : cases)
    {
        const std::string text = test::SettingWith("toggle", c.lines);
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        EXPECT_EQ(SettingS(compilation).preview, c.preview);
        EXPECT_EQ(SettingS(compilation).previewImage, c.image);
    }
}

} // namespace
} // namespace zq
