// Default, range, step, format and cost lines of a setting, and how the finishing pass checks and
// converts the values they write.
#include "Recipe/ZQCompileSettingTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::CompileFiles;
using test::CompileText;
using test::DiagnosticLines;
using test::InSetting;
using test::kEllipsis;
using test::Lines;
using test::SettingS;
using test::SettingWith;
using test::TextCase;

// Joins kind and payload in one string, so a single comparison checks both: the string 50 gives
// "string 50" and can't pass for "number 50". A setting without a default gives "none", which the
// tables below expect wherever a default line is refused.
std::string ValueText(const Value& value)
{
    switch (value.kind)
    {
    case ValueKind::None:
        return "none";
    case ValueKind::Bool:
        return value.boolean ? "bool true" : "bool false";
    case ValueKind::Number:
        // FormatNumber must keep enough digits for a case below that expects "number
        // 1.0000000001"; rounding to fewer digits would show a plain 1.
        return "number " + FormatNumber(value.number);
    case ValueKind::String:
        return "string " + value.text;
    }
    // Reached only for a kind outside the cases above. No test expects "?", so a new ValueKind
    // that gets as far as a comparison fails there.
    return "?";
}

TEST(ZQCompileSettingValues, RefusedDefaultLinesAddNoDefault)
{
    // Hint for a line whose value is missing or of a type no default can have, such as a color.
    const std::string usage = " (write default <value> [on <platform>])";
    // Hint for a line whose value reads well but whose rest is not exactly "on" and one bare
    // platform word. These errors point at column 16, just after the value, while an unknown
    // platform name is reported at the name itself, column 19.
    const std::string onHint = " (write default 90 on console)";
    // A quoted "console" is refused although its text names a platform, because only a bare word
    // counts. An unknown name close to a real one gets a single suggestion (consol, console); one
    // with no near match, such as ps5, gets the whole list.
    const TextCase cases[] = {
        {InSetting("slider", "default"), {"test.zqset:3:5: error ZQ402: 'default' needs a value" + usage}},
        {InSetting("slider", "default #ff0000"),
         {"test.zqset:3:13: error ZQ403: a default is true, false, a number or an option id, found color #ff0000" +
          usage}},
        {InSetting("slider", "default 90 on ps5"),
         {"test.zqset:3:19: error ZQ403: unknown platform 'ps5' (the platforms are: desktop, console, handheld, "
          "mobile, windows, linux, mac, xbox, switch, playstation, steamdeck)"}},
        {InSetting("slider", "default 90 on consol"),
         {"test.zqset:3:19: error ZQ403: unknown platform 'consol' (did you mean 'console'?)"}},
        {InSetting("slider", "default 90 on"),
         {"test.zqset:3:16: error ZQ402: a platform default is written 'on <platform>'" + onHint}},
        {InSetting("slider", "default 90 at console"),
         {"test.zqset:3:16: error ZQ402: a platform default is written 'on <platform>'" + onHint}},
        {InSetting("slider", "default 90 on console now"),
         {"test.zqset:3:16: error ZQ402: a platform default is written 'on <platform>'" + onHint}},
        {InSetting("slider", "default 90 on \"console\""),
         {"test.zqset:3:16: error ZQ402: a platform default is written 'on <platform>'" + onHint}},
        {InSetting("slider", "default 90 {\n    }"),
         {"test.zqset:3:5: error ZQ402: 'default' takes no block (remove the { " + kEllipsis + " } after it)"}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        // Both places are checked because a line that fails after its value must not be kept in
        // part: "default 90 at console" may leave neither a plain default of 90 nor one for
        // console.
        EXPECT_EQ(SettingS(compilation).defaultValue.kind, ValueKind::None);
        EXPECT_TRUE(SettingS(compilation).platformDefaults.empty());
    }
}

// Within one block the first default for a platform is kept and repeats are errors; across blocks
// the later block wins. The plain default counts as a slot of its own beside the platforms.
TEST(ZQCompileSettingValues, OneDefaultPerPlatformAndTheLastBlockWritingDefaultsWins)
{
    const Compilation duplicates =
        CompileText(SettingWith("slider", {"range 0 .. 100", "default 50", "default 80 on console",
                                           "default 60 on steamdeck", "default 40", "default 70 on console"}));
    EXPECT_EQ(DiagnosticLines(duplicates.diagnostics),
              (Lines{"test.zqset:7:5: error ZQ405: this setting already has a default (keep one default per platform)",
                     "test.zqset:8:5: error ZQ405: this setting already has a default on console (keep one default per "
                     "platform)"}));
    const Setting& s = SettingS(duplicates);
    EXPECT_EQ(ValueText(s.defaultValue), "number 50");
    // An assertion rather than an expectation, since the lines below index both elements and would
    // read past the end of a shorter list.
    ASSERT_EQ(s.platformDefaults.size(), 2u);
    EXPECT_EQ(s.platformDefaults[0].platform, "console");
    EXPECT_EQ(ValueText(s.platformDefaults[0].value), "number 80");
    EXPECT_EQ(s.platformDefaults[1].platform, "steamdeck");
    EXPECT_EQ(ValueText(s.platformDefaults[1].value), "number 60");

    // A later block with one default line replaces all of them; a block without leaves them.
    const Compilation layered =
        CompileFiles({{"base.zqset", SettingWith("slider", {"range 0 .. 100", "default 50", "default 80 on console"})},
                      {"mod.zqset", "override p.s {\n  default 40\n}\noverride p.s {\n  desc \"x\"\n}\n"}});
    EXPECT_EQ(DiagnosticLines(layered.diagnostics), Lines{});
    // The 40 comes from the first override and outlives the second, which writes only a desc.
    EXPECT_EQ(ValueText(SettingS(layered).defaultValue), "number 40");
    // The console default of 80 from base.zqset is gone although mod.zqset never mentions console:
    // replacement works on the whole set of defaults, not platform by platform.
    EXPECT_TRUE(SettingS(layered).platformDefaults.empty());
}

// The default line comes before the range, format or options it depends on, so its value can't be
// judged when it is read, only once the setting is complete.
TEST(ZQCompileSettingValues, DefaultsAreCheckedAgainstTheSettingAndConverted)
{
    struct Case
    {
        std::string kind;
        Lines lines; // the default line first, on line 3
        Lines diagnostics;
        // The ValueText form of the default after conversion. An error leaves "none", but a
        // warning keeps the value: 3em loses its unknown unit and stays "number 3".
        std::string value;
    };
    // One entry of Lines that spans several rows. SettingWith indents only the first row, so the
    // inner rows carry their own spaces.
    const std::string choice = "options {\n      low \"Low\"\n      high \"High\"\n    }";
    // The format decides how a percent value is read: 50% becomes 0.5 under percent and stays 50
    // under percent100. Seconds turn into milliseconds under ms, so 0.25s gives 250. The range
    // check allows a tiny overshoot and does not clamp it: with an upper bound of 1, 1.0000000001
    // passes and is stored as it is, while 1.00000001 is refused. Range errors show converted
    // bounds, so 0% .. 50% is printed as 0 .. 0.5.
    const Case cases[] = {
        {"toggle", {"default true"}, {}, "bool true"},
        {"toggle", {"default false"}, {}, "bool false"},
        {"toggle",
         {"default \"true\""},
         {"test.zqset:3:13: error ZQ414: the default of 'p.s' is true or false (a toggle), not string \"true\" (write "
          "true or false)"},
         "none"},
        {"toggle",
         {"default 1"},
         {"test.zqset:3:13: error ZQ414: the default of 'p.s' is true or false (a toggle), not number 1 (write true or "
          "false)"},
         "none"},
        {"slider", {"default 50%", "format percent", "range 0 .. 1"}, {}, "number 0.5"},
        {"slider", {"default 50%", "format percent100", "range 0 .. 100"}, {}, "number 50"},
        {"slider", {"default 1.0000000001", "range 0 .. 1"}, {}, "number 1.0000000001"},
        {"slider",
         {"default 1.00000001", "range 0 .. 1"},
         {"test.zqset:3:13: error ZQ414: the default 1.00000001 is outside the range 0 .. 1 of 'p.s' (write a value in "
          "the range, or widen the range)"},
         "none"},
        {"slider",
         {"default -5", "range 0% .. 50%", "format percent"},
         {"test.zqset:3:13: error ZQ414: the default -5 is outside the range 0 .. 0.5 of 'p.s' (write a value in the "
          "range, or widen the range)"},
         "none"},
        {"slider", {"default 0.25s", "format ms", "range 0 .. 1000"}, {}, "number 250"},
        {"slider", {"default 250ms", "format ms", "range 0 .. 1000"}, {}, "number 250"},
        {"slider", {"default 250ms", "format \"{0} s\"", "range 0 .. 1000"}, {}, "number 250"},
        {"slider", {"default 3px", "range 0 .. 10"}, {}, "number 3"},
        {"slider",
         {"default 3em", "range 0 .. 10"},
         {"test.zqset:3:13: warning ZQ419: unit 'em' is not known: it is ignored (the units are %, ms, s, deg, px, x, "
          "hz, fps, nits)"},
         "number 3"},
        {"slider",
         {"default high", "range 0 .. 10"},
         {"test.zqset:3:13: error ZQ414: the default of 'p.s' is a number (a slider), not 'high' (write a number in "
          "its range)"},
         "none"},
        {"choice", {"default high", choice}, {}, "string high"},
        {"choice",
         {"default medium", choice},
         {"test.zqset:3:13: error ZQ414: 'medium' is not an option of 'p.s' (its options are: low, high)"},
         "none"},
        {"choice",
         {"default hihg", choice},
         {"test.zqset:3:13: error ZQ414: 'hihg' is not an option of 'p.s' (did you mean 'high'?)"},
         "none"},
        {"choice", {"default epic", "options from quality_levels"}, {}, "string epic"},
        {"choice",
         {"default ultra", "options from quality_levels"},
         {"test.zqset:3:13: error ZQ414: 'ultra' is not an option of 'p.s' (its options are: low, medium, high, epic, "
          "cinematic)"},
         "none"},
        // Options served at run time cannot be checked here.
        {"choice", {"default 60fps", "options from frame_limits"}, {}, "string 60fps"},
        {"choice", {"default \"DELL U2720Q\"", "options from monitors"}, {}, "string DELL U2720Q"},
    };
    for (const Case& c : cases)
    {
        const std::string text = SettingWith(c.kind, c.lines);
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        // For a choice the value stays an option id in string form: 60fps is expected as "string
        // 60fps", although fps is also a number unit.
        EXPECT_EQ(ValueText(SettingS(compilation).defaultValue), c.value);
    }
}

// Covers which range survives, which step is kept and whether the slider counts as whole-number.
// "format int" makes it whole whatever the bounds and step are. Without it, fractional bounds or a
// fractional step prevent that, and with no step the size of the range matters: 0 .. 100 is whole,
// 0 .. 10 is not until "step 1" is added.
TEST(ZQCompileSettingValues, SliderRangesAndStepsAreSettledAfterAllLayers)
{
    struct Case
    {
        Lines lines;
        Lines diagnostics;
        // False when no range was written or the last well-formed one does not rise. The expected
        // bounds are then 0 and 1, so min and max alone don't tell whether a range was given.
        bool hasRange;
        double min;
        double max;
        // Zero means that no step was written. A step that draws a warning is still stored as
        // written, such as 20 on the range 0 .. 10.
        double step;
        bool whole;
    };
    // Equal bounds get this hint too: 10 .. 10 is refused just like 5 .. 1.
    const std::string rangeHint = " (write the lower bound first: range <min> .. <max>)";
    // The grid starts at the lower bound. From 0.5 a step of 1 gives 0.5, 1.5, 2.5 and so on,
    // never a whole number, so it warns; a step of 1.5 reaches 2 and does not. The warning needs a
    // whole-number slider, so the same range and step without "format int" pass silently.
    const std::string gridWarning = "test.zqset:4:10: warning ZQ426: the step grid of 'p.s' holds no whole number "
                                    "(start the range at a whole number or use a whole step)";
    const Case cases[] = {
        {{"range 0 .. 100"}, {}, true, 0, 100, 0, true},
        {{"range 0 .. 10"}, {}, true, 0, 10, 0, false},
        {{"range 0 .. 10", "step 1"}, {}, true, 0, 10, 1, true},
        {{"range 0 .. 1", "step 0.25", "format int"}, {}, true, 0, 1, 0.25, true},
        {{"range 0% .. 150%", "step 5%", "format percent"}, {}, true, 0, 1.5, 0.05, false},
        // A whole-number slider whose step grid holds no whole number: its step will give way.
        {{"range 0.5 .. 10", "step 1", "format int"}, {gridWarning}, true, 0.5, 10, 1, true},
        {{"range 0.2 .. 0.8", "step 0.25", "format int"}, {gridWarning}, true, 0.2, 0.8, 0.25, true},
        {{"range 0.5 .. 10", "step 1.5", "format int"}, {}, true, 0.5, 10, 1.5, true},
        {{"range 0.5 .. 10", "step 0.5", "format int"}, {}, true, 0.5, 10, 0.5, true},
        {{"range 0.5 .. 10", "step 1"}, {}, true, 0.5, 10, 1, false},
        {{"range 0.5 .. 9.5", "format int"}, {}, true, 0.5, 9.5, 0, true},
        {{"range 0 .. 1", "range 0 .. 2"}, {}, true, 0, 2, 0, false},
        {{"range 10 .. 10"},
         {"test.zqset:3:5: error ZQ414: the range of 'p.s' goes from 10 to 10" + rangeHint},
         false,
         0,
         1,
         0,
         false},
        {{"range 5 .. 1", "step 2"},
         {"test.zqset:3:5: error ZQ414: the range of 'p.s' goes from 5 to 1" + rangeHint},
         false,
         0,
         1,
         2,
         false},
        {{"desc \"No range.\""},
         {"test.zqset:2:3: error ZQ408: slider 'p.s' has no range (write range <min> .. <max> in its block)"},
         false,
         0,
         1,
         0,
         false},
        {{"format int"},
         {"test.zqset:2:3: error ZQ408: slider 'p.s' has no range (write range <min> .. <max> in its block)"},
         false,
         0,
         1,
         0,
         true},
        {{"range 0 .. 10", "step 20"},
         {"test.zqset:4:10: warning ZQ414: the step of 'p.s' is larger than its range (write a smaller step)"},
         true,
         0,
         10,
         20,
         true},
        {{"range 0 .. 1", "range 0, 2"},
         {"test.zqset:4:5: error ZQ402: a range is two numbers joined by '..' (write range <min> .. <max>, e.g. range "
          "60 .. 120)"},
         true,
         0,
         1,
         0,
         false},
        {{"range 0 .. 1", "range 0 .. high"},
         {"test.zqset:4:5: error ZQ402: a range is two numbers joined by '..' (write range <min> .. <max>, e.g. range "
          "60 .. 120)"},
         true,
         0,
         1,
         0,
         false},
    };
    for (const Case& c : cases)
    {
        const std::string text = SettingWith("slider", c.lines);
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        // SettingS records a failure and returns an empty Setting when p.s is missing, so the
        // checks below still run instead of using a null pointer.
        const Setting& s = SettingS(compilation);
        EXPECT_EQ(s.hasRange, c.hasRange);
        // Allows a few units in the last place, as some bounds and steps here come from percent
        // values; the next test demands exact results.
        EXPECT_DOUBLE_EQ(s.min, c.min);
        EXPECT_DOUBLE_EQ(s.max, c.max);
        EXPECT_DOUBLE_EQ(s.step, c.step);
        EXPECT_EQ(s.wholeNumbers, c.whole);
    }
}

// The quotient must be the nearest double, which division by 100 gives. Multiplying by 0.01 would
// not do: 70 times 0.01 is 0.7000000000000001 in doubles, not 0.7.
TEST(ZQCompileSettingValues, PercentNumbersAreDividedByOneHundred)
{
    struct Case
    {
        std::string percent;
        double value; // the double nearest the quotient
    };
    const Case cases[] = {{"0%", 0.0}, {"33%", 0.33}, {"70%", 0.7}, {"100%", 1.0}, {"12.5%", 0.125}, {"0.1%", 0.001}};
    for (const Case& c : cases)
    {
        const std::string text = SettingWith("slider", {"default " + c.percent, "range 0% .. 100%", "format percent"});
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
        const Setting& s = SettingS(compilation);
        // The number has meaning only for this kind, so a wrong kind ends the test here, along
        // with the remaining cases.
        ASSERT_EQ(s.defaultValue.kind, ValueKind::Number);
        // Compared exactly on purpose; a tolerant comparison would hide an error in the last bit.
        EXPECT_EQ(s.defaultValue.number, c.value);
        // Range bounds go through the same conversion as the default, so 100% must be exactly 1.
        EXPECT_EQ(s.max, 1.0);
    }
}

// Range and whole-number settling is for sliders: a toggle gets no missing-range error either, as
// the empty diagnostic list shows.
TEST(ZQCompileSettingValues, OtherKindsKeepTheirRangeFieldsUntouched)
{
    const Compilation compilation = CompileText(SettingWith("toggle", {"default true"}));
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
    const Setting& s = SettingS(compilation);
    EXPECT_FALSE(s.hasRange);
    EXPECT_FALSE(s.wholeNumbers);
}

// A pattern without {0} only warns and is still stored, whereas an unknown word or a number is an
// error and leaves the format empty.
TEST(ZQCompileSettingValues, FormatLinesTakeANamedFormatOrAPattern)
{
    // Shared by the errors for a number and for a missing argument. A misspelt name close to a
    // real one gets a suggestion instead.
    const std::string usage =
        "format int|decimal1|decimal2|percent|percent100|degrees|ms|fps|nits|multiplier, or format "
        "\"{0} px\"";
    struct Case
    {
        std::string line;
        Lines diagnostics;
        std::string format;
    };
    const Case cases[] = {
        {"format percent100", {}, "percent100"},
        {"format \"{0} px\"", {}, "{0} px"},
        {"format \"{1} px\"",
         {"test.zqset:3:12: warning ZQ403: the pattern '{1} px' has no {0}: the value will not show (write format "
          "\"{0} "
          "px\")"},
         "{1} px"},
        {"format precent", {"test.zqset:3:12: error ZQ403: unknown format 'precent' (did you mean 'percent'?)"}, ""},
        {"format 3", {"test.zqset:3:12: error ZQ403: unknown format number 3 (write " + usage + ")"}, ""},
        {"format", {"test.zqset:3:5: error ZQ402: 'format' is missing an argument (write " + usage + ")"}, ""},
    };
    for (const Case& c : cases)
    {
        const std::string text = InSetting("slider", c.line);
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        EXPECT_EQ(SettingS(compilation).format, c.format);
    }
}

// A valid cost line sets all three levels at once, so "cost gpu major" after "cost cpu minor"
// clears cpu again. A line with any error changes nothing: the good first pair of "cost cpu minor
// gpy minor" is dropped too, and after an earlier "cost gpu minor" the gpu level stays 1.
TEST(ZQCompileSettingValues, CostLinesReplaceAllThreeLevelsOrNothing)
{
    const std::string usage = "cost [gpu <level>] [vram <level>] [cpu <level>] with none|minor|moderate|major";
    struct Case
    {
        Lines lines;
        Lines diagnostics;
        // Levels run from none as 0 through minor 1 and moderate 2 to major 3. 255 marks a
        // resource that was not given, which differs from an explicit none: "cost vram none cpu
        // moderate" expects 255, 0, 2.
        std::uint8_t gpu;
        std::uint8_t vram;
        std::uint8_t cpu;
    };
    const Case cases[] = {
        {{"cost vram none cpu moderate"}, {}, 255, 0, 2},
        {{"cost cpu minor", "cost gpu major"}, {}, 3, 255, 255},
        {{"cost gpu minor", "cost gpu minor vram"},
         {"test.zqset:4:5: error ZQ402: 'cost' takes pairs of a resource and a level (write " + usage + ")"},
         1,
         255,
         255},
        {{"cost"},
         {"test.zqset:3:5: error ZQ402: 'cost' takes pairs of a resource and a level (write " + usage + ")"},
         255,
         255,
         255},
        {{"cost gpu minor", "cost gpu major gpu minor"},
         {"test.zqset:4:20: error ZQ405: gpu is given twice (keep one)"},
         1,
         255,
         255},
        {{"cost gpu huge"},
         {"test.zqset:3:14: error ZQ403: unknown cost level 'huge' (write none, minor, moderate or major)"},
         255,
         255,
         255},
        {{"cost cpu minor gpy minor"},
         {"test.zqset:3:20: error ZQ403: unknown resource 'gpy' (did you mean 'gpu'?)"},
         255,
         255,
         255},
        {{"cost disk minor"},
         {"test.zqset:3:10: error ZQ403: unknown resource 'disk' (write " + usage + ")"},
         255,
         255,
         255},
    };
    for (const Case& c : cases)
    {
        const std::string text = SettingWith("toggle", c.lines);
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        const Setting& s = SettingS(compilation);
        EXPECT_EQ(s.costGpu, c.gpu);
        EXPECT_EQ(s.costVram, c.vram);
        EXPECT_EQ(s.costCpu, c.cpu);
    }
}

// Matching is case-sensitive, so "Gamepad" is refused, and a refused word must leave the output
// argument as it was.
TEST(ZQCompileSettingValues, DeviceWordsAreReadExactly)
{
    struct Case
    {
        std::string word;
        bool read;
        std::uint8_t kind;
    };
    const Case cases[] = {{"kbm", true, 0}, {"gamepad", true, 1}, {"Gamepad", false, 7}, {"", false, 7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        // Set anew for each case to a number that neither accepted word yields. Declared outside
        // the loop, it would still hold the 1 from "gamepad" when "Gamepad" is tried, and the
        // check for an untouched output would fail.
        std::uint8_t kind = 7;
        EXPECT_EQ(ParseDeviceKind(c.word, kind), c.read);
        EXPECT_EQ(kind, c.kind);
    }
}

} // namespace
} // namespace zq
