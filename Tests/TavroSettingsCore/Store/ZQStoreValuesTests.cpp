// Tests of stored values: equality, bool words, coercion to each kind and platform defaults.
#include "ZQSettingsDocument.h"
#include "ZQSettingsExport.h"
#include "ZQStore.h"
#include "Store/ZQStoreTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace zq::test
{
namespace
{

// Non-finite inputs for the tables below. Arithmetic on them does not fail on its own, so each
// function under test has to refuse or compare them on purpose.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Strict and loose equality are checked on the same pairs. Equals needs both values to be of one
// kind, while LooseEquals also converts between kinds, so 1 and true differ strictly and match
// loosely. None goes the other way: it equals itself strictly but matches nothing as a condition
// operand.
TEST(StoreValues, EqualityOfStoredValues)
{
    struct Case
    {
        const char* name;
        Value a;
        Value b;
        // Expected result of Value::Equals, the strict comparison.
        bool equal;
        bool loose; // as condition operands
    };
    // The number rows bracket the tolerance. 1e12 + 1e-4 is a neighbouring double of 1e12 and
    // counts as equal, while 1e4 more is a relative gap of 1e-8 and does not. 1e-12 and 2e-12
    // differ by a factor of two yet are equal, so closeness near zero is absolute. Infinity needs
    // its own handling: inf - inf is NaN, and a tolerance scaled by infinity would accept 5 as
    // equal. The text rows show that a loose match reads '1e0' as a number but takes neither a
    // leading space nor the bool word 'yes'.
    const Case cases[] = {
        {"none and none", Value{}, Value{}, true, false},
        {"none and false", Value{}, B(false), false, false},
        {"0.1 + 0.2 and 0.3", N(0.1 + 0.2), N(0.3), true, true},
        {"1e12 and 1e12 + 1e-4", N(1e12), N(1e12 + 1e-4), true, true},
        {"1e12 and 1e12 + 1e4", N(1e12), N(1e12 + 1e4), false, false},
        {"1e-12 and 2e-12", N(1e-12), N(2e-12), true, true},
        {"1 and 1.000001", N(1), N(1.000001), false, false},
        {"-0 and 0", N(-0.0), N(0), true, true},
        {"NaN and NaN", N(kNaN), N(kNaN), false, false},
        {"NaN and 0", N(kNaN), N(0), false, false},
        {"inf and inf", N(kInf), N(kInf), true, true},
        {"inf and -inf", N(kInf), N(-kInf), false, false},
        {"inf and 5", N(kInf), N(5), false, false},
        {"inf and the largest double", N(kInf), N(std::numeric_limits<double>::max()), false, false},
        {"true and true", B(true), B(true), true, true},
        {"true and false", B(true), B(false), false, false},
        {"strings", S("dlss"), S("dlss"), true, true},
        {"strings differ in case", S("DLSS"), S("dlss"), false, false},
        {"1 and true", N(1), B(true), false, true},
        {"2 and true", N(2), B(true), false, false},
        {"0 and false", N(0), B(false), false, true},
        {"'1' and 1", S("1"), N(1), false, true},
        {"'1e0' and 1", S("1e0"), N(1), false, true},
        {"' 1' and 1", S(" 1"), N(1), false, false},
        {"'abc' and 0", S("abc"), N(0), false, false},
        {"'true' and true", S("true"), B(true), false, true},
        {"'false' and false", S("false"), B(false), false, true},
        {"'yes' and true", S("yes"), B(true), false, false},
        {"'True' and true", S("True"), B(true), false, false},
        {"'' and false", S(""), B(false), false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Value::Equals(c.a, c.b), c.equal);
        // Both orders are compared because a conversion that looks only at the left operand's kind
        // would pass one way and fail the other.
        EXPECT_EQ(Value::Equals(c.b, c.a), c.equal);
        EXPECT_EQ(Value::LooseEquals(c.a, c.b), c.loose);
        EXPECT_EQ(Value::LooseEquals(c.b, c.a), c.loose);
    }
}

TEST(StoreValues, BoolWords)
{
    // The words are matched exactly: "On" and "TRUE" fail on case, " 1" on its space, and "01"
    // because it is compared as a word and not read as a number.
    const std::pair<const char*, const char*> cases[] = {
        {"true", "true"}, {"on", "true"},   {"yes", "true"},  {"1", "true"},   {"false", "false"},
        {"off", "false"}, {"no", "false"},  {"0", "false"},   {"On", "fails"}, {"TRUE", "fails"},
        {"", "fails"},    {" 1", "fails"}, {"01", "fails"}, {"y", "fails"},
    };
    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE(text);
        bool flag = false;
        const bool parsed = ParseBoolWord(text, flag);
        // The flag counts only when parsing succeeded. Folding both results into one word lets a
        // single comparison tell a parsed false from a failure.
        EXPECT_EQ(parsed ? (flag ? "true" : "false") : "fails", std::string(expected));
    }
}

TEST(StoreValues, CoercionToEachKind)
{
    const Model model = CompileModel(R"(
page s "S" {
  toggle toggle "Toggle"
  slider tenths "Tenths" {
    range 0 .. 1
    step 0.1
  }
  slider offset "Offset" {
    range 1 .. 2
    step 0.3
  }
  slider whole "Whole" {
    range 0.5 .. 9.5
    format int
  }
  choice quality "Quality" {
    options {
      low "Low"
      high "High"
      2 "Two"
    }
  }
  choice monitor "Monitor" {
    options from monitors
  }
  button button "Button" {
    action apply
  }
  info info "Info" {
    value from gpu_name
  }
}
)");
    // The compiler refuses a range written high to low and a slider without a range; records built
    // after compiling can still hold them.
    Setting reversed = Slider("s.reversed", 10, 0, 0);
    // The record keeps min 0 and max 1 although hasRange is cleared below, so -1234.5 coming
    // through unchanged shows that the flag, not the numbers, decides whether to clamp.
    Setting unranged = Slider("s.free", 0, 1, 0);
    unranged.hasRange = false;
    // Without a range the step still applies: -0.1 goes to 0 and -0.2 to -0.25, both on multiples
    // of 0.25.
    Setting stepped = Slider("s.unranged_step", 0, 1, 0.25);
    stepped.hasRange = false;
    // These records live in a model of their own, because the compiled model has no settings with
    // these ids.
    const Model uncompiled = MakeModel({reversed, unranged, stepped});
    // One character more than the longest text accepted for a choice whose options come from a
    // provider; the 256 characters of the next string still pass.
    const std::string longText(257, 'a');
    const std::string longestText(256, 'a');
    struct Case
    {
        const char* id;
        Value value;
        // The expected result as Show writes it, where "none" means the value was refused.
        std::string coerced;
    };
    // Traces worth knowing: s.offset has the grid 1, 1.3, 1.6, 1.9, so 2 ends on 1.9 because
    // another step would leave the range. s.whole runs from 0.5 to 9.5, so its whole numbers are 1
    // to 9, and 0 and 10 land on those ends. A reversed range of 10 to 0 clamps as 0 to 10. A
    // number given to a choice is compared as text, so 2 finds the option with id 2, whereas
    // s.monitor has no fixed list and takes any non-empty text within the length limit.
    const Case cases[] = {
        {"s.toggle", B(true), "true"},
        {"s.toggle", N(2), "true"},
        {"s.toggle", N(0), "false"},
        {"s.toggle", N(-0.5), "true"},
        {"s.toggle", N(kNaN), "none"},
        {"s.toggle", N(kInf), "none"},
        {"s.toggle", S("on"), "true"},
        {"s.toggle", S("no"), "false"},
        {"s.toggle", S("On"), "none"},
        {"s.toggle", Value{}, "none"},
        {"s.reversed", N(5), "5"},
        {"s.reversed", N(20), "10"},
        {"s.reversed", N(-3), "0"},
        {"s.tenths", N(0.34), "0.3"},
        {"s.tenths", N(0.36), "0.4"},
        {"s.tenths", N(0.7), "0.7"},
        {"s.tenths", S("0.66"), "0.7"},
        {"s.tenths", S("high"), "none"},
        {"s.tenths", B(true), "1"},
        {"s.tenths", N(kInf), "none"},
        {"s.tenths", N(-0.01), "0"},
        {"s.offset", N(2), "1.9"},
        {"s.offset", N(1.5), "1.6"},
        {"s.whole", N(0), "1"},
        {"s.whole", N(10), "9"},
        {"s.whole", N(4.5), "5"},
        {"s.whole", N(-4.5), "1"},
        {"s.free", N(-1234.5), "-1234.5"},
        {"s.unranged_step", N(-0.1), "0"},
        {"s.unranged_step", N(-0.2), "-0.25"},
        {"s.quality", S("high"), "'high'"},
        {"s.quality", S("epic"), "none"},
        {"s.quality", N(2), "'2'"},
        {"s.quality", S(""), "none"},
        {"s.monitor", S("hdmi_1"), "'hdmi_1'"},
        {"s.monitor", B(true), "'true'"},
        {"s.monitor", S(""), "none"},
        {"s.monitor", S(longestText), "'" + longestText + "'"},
        {"s.monitor", S(longText), "none"},
        {"s.button", B(true), "none"},
        {"s.info", S("x"), "none"},
    };
    // The store is built on the compiled model only. CoerceValue is handed the setting itself,
    // which is why records from the other model can be coerced through the same store.
    Store store(model);
    for (const Case& c : cases)
    {
        // The trace is cut to 40 characters so that the 256 and 257 character texts do not flood a
        // failure message.
        SCOPED_TRACE(std::string(c.id) + " from " + Show(c.value).substr(0, 40));
        const Setting* setting = model.FindSetting(c.id);
        // FindSetting is tried first because SettingOf reports a test failure for an id it cannot
        // find, which would be wrong for ids that belong to the second model.
        if (setting == nullptr)
        {
            setting = &SettingOf(uncompiled, c.id);
        }
        EXPECT_EQ(Show(StoreOps::CoerceValue(store, *setting, c.value)), c.coerced);
    }
}

// Sliders whose step grids lie on halves, on whole numbers and on neither, with and without the
// whole-number flag; each input beside what it coerces to.
const char* const kGridSliders = R"(
page s "S" {
  slider halves_int "Halves, int" {
    range 0.5 .. 10
    step 1
    format int
    default 3
  }
  slider halves_whole_int "Halves holding whole numbers, int" {
    range 0 .. 10
    step 0.5
    format int
  }
  slider thirds_int "Grid from 0.5 by 1.5, int" {
    range 0.5 .. 10
    step 1.5
    format int
  }
  slider no_whole_int "No whole number in range, int" {
    range 0.2 .. 0.8
    step 0.25
    format int
  }
  slider halves "Halves" {
    range 0.5 .. 10
    step 1
  }
  slider fives "Fives" {
    range 0 .. 100
    step 5
  }
  slider threes "Threes, off the top" {
    range 0 .. 10
    step 3
  }
  slider tenths "Tenths" {
    range 0 .. 1
    step 0.1
  }
  slider fortieths "Off the top" {
    range 0 .. 1
    step 0.4
  }
  slider percent "Percent" {
    range 0% .. 150%
    step 5%
    format percent
  }
  slider offset "Offset" {
    range 1 .. 2
    step 0.3
  }
  slider plain_int "No step, int" {
    range 0.5 .. 9.5
    format int
  }
}
)";

// Coercion must be idempotent, since a value is coerced again after being saved and loaded. A
// result that moved on the second pass would let a player's setting drift from start to start.
TEST(StoreValues, CoercionIsTheSameOnEveryPass)
{
    const Model model = CompileModel(kGridSliders);
    struct Case
    {
        const char* id;
        double value;
        std::string coerced;
    };
    // Ties go up: 12.5 on a step of 5 gives 15. The grid of s.thirds_int is 0.5, 2, 3.5, 5, 6.5,
    // 8, 9.5, whose whole numbers are 2, 5 and 8, so 3 gives 2 and 10 gives 8. For s.fortieths, 1
    // is 2.5 steps of 0.4 and rounds past the top, so it stays at the top, while 0.9 is 2.25 steps
    // and gives 0.8. For s.threes, 10 is 3.33 steps and gives 9.
    const Case cases[] = {
        // The grid holds no whole number: whole numbers hold, the step gives way.
        {"s.halves_int", 3, "3"},
        {"s.halves_int", 5, "5"},
        {"s.halves_int", 5.5, "6"},
        {"s.halves_int", 0, "1"},
        {"s.halves_int", 9.7, "10"},
        // Both hold: the nearest whole number on the grid.
        {"s.halves_whole_int", 2.3, "2"},
        {"s.halves_whole_int", 2.5, "3"},
        {"s.thirds_int", 3, "2"},
        {"s.thirds_int", 3.5, "5"},
        {"s.thirds_int", 10, "8"},
        {"s.thirds_int", 0, "2"},
        // No whole number in the range: the range holds, whole numbers give way, the step holds.
        {"s.no_whole_int", 1, "0.7"},
        {"s.no_whole_int", 0.5, "0.45"},
        {"s.halves", 5, "5.5"},
        {"s.halves", 3, "3.5"},
        {"s.fives", 12, "10"},
        {"s.fives", 12.5, "15"},
        {"s.threes", 10, "9"},
        {"s.tenths", 0.34, "0.3"},
        {"s.tenths", 0.36, "0.4"},
        {"s.fortieths", 1, "1"},
        {"s.fortieths", 0.9, "0.8"},
        {"s.percent", 0.33, "0.35"},
        {"s.percent", 0.7, "0.7"},
        {"s.offset", 2, "1.9"},
        {"s.plain_int", 10, "9"},
    };
    Store store(model);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.id) + " from " + FormatNumber(c.value));
        const Setting& setting = SettingOf(model, c.id);
        const Value once = StoreOps::CoerceValue(store, setting, N(c.value));
        EXPECT_EQ(Show(once), c.coerced);
        const Value twice = StoreOps::CoerceValue(store, setting, once);
        // The kind is asserted first, since the number of a value that is not a number says
        // nothing.
        ASSERT_EQ(twice.kind, ValueKind::Number);
        // The doubles are compared exactly. Value::Equals would forgive a tiny shift on each pass,
        // and that is the drift this test looks for.
        EXPECT_EQ(twice.number, once.number);
    }
    // Records no recipe writes: no range, negative and huge ranges, grids finer than a double.
    std::vector<Setting> sliders = model.settings;
    // Slider sets hasRange to true and has no parameter for wholeNumbers, so both flags are set
    // here on the copy before it joins the compiled sliders.
    const auto add = [&](Setting setting, bool whole, bool ranged) {
        setting.wholeNumbers = whole;
        setting.hasRange = ranged;
        sliders.push_back(std::move(setting));
    };
    // Min and max are given even for sliders without a range, because the sweep below takes its
    // inputs from them.
    add(Slider("u.free_thirds_int", -10, 10, 0.3), true, false);
    add(Slider("u.free_halves", -10, 10, 0.5), false, false);
    // The grid -1.5, 0, 1.5, 3 and so on holds whole numbers only at every second step, starting
    // from a minimum that is negative and not whole.
    add(Slider("u.negative_int", -1.5, 10, 1.5), true, true);
    // Every grid point lies on a half, so no whole number is on the grid although the range has
    // plenty.
    add(Slider("u.negative_halves_int", -10.5, 10, 1), true, true);
    add(Slider("u.huge", 0, 1e12, 0.001), false, true);
    // Doubles near 1e15 are 0.125 apart, so the half steps can still be represented, but a small
    // error in counting steps would show.
    add(Slider("u.huge_int", 1e15, 1e15 + 1000, 0.5), true, true);
    add(Slider("u.fine", 0, 1e-6, 1e-10), false, true);
    add(Slider("u.long_decimals", 0.123456789123, 5, 0.333333333333), true, true);
    // Every value coercion gives, from a sweep across and past each range, coerces to itself.
    for (const Setting& setting : sliders)
    {
        SCOPED_TRACE(setting.id);
        // The sweep covers 1801 inputs, from 40% of the range's width below the minimum to 40%
        // above the maximum.
        for (int i = -400; i <= 1400; ++i)
        {
            // For a range of 0 to 10 this runs from -4 to 14 in steps of 0.01.
            const double x = setting.min + (setting.max - setting.min) * i / 1000.0;
            const Value once = StoreOps::CoerceValue(store, setting, N(x));
            const Value twice = StoreOps::CoerceValue(store, setting, once);
            // ASSERT ends the test at the first bad input instead of printing a failure for each
            // of the many that would follow.
            ASSERT_EQ(twice.kind, ValueKind::Number) << FormatNumber(x);
            ASSERT_EQ(twice.number, once.number) << FormatNumber(x);
        }
    }
}

// What a player set is what every later start shows: saved, read, migrated and loaded ten times.
TEST(StoreValues, SavedSliderValuesSurviveTenStarts)
{
    const Model model = CompileModel(kGridSliders);
    struct Case
    {
        const char* id;
        // The number handed to ChangeValue. It may lie off the grid: 7.5 on s.halves_whole_int is
        // kept as 8, and 6 on s.thirds_int as 5, the nearest whole number on its grid.
        double chosen;
        std::string kept;
    };
    const Case cases[] = {
        {"s.halves_int", 5, "5"},       {"s.halves_whole_int", 7.5, "8"}, {"s.thirds_int", 6, "5"},
        {"s.no_whole_int", 0.45, "0.45"}, {"s.halves", 6.5, "6.5"},       {"s.tenths", 0.7, "0.7"},
        {"s.fortieths", 1, "1"},        {"s.percent", 0.35, "0.35"},      {"s.offset", 1.9, "1.9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Only this text passes from one start to the next. Each store lives in its own scope, so
        // nothing can survive in memory and hide a loss in the file.
        std::string text;
        {
            Store store(model);
            store.ChangeValue(c.id, N(c.chosen), nullptr);
            // The document is taken after the change, so it holds the coerced value and not the
            // raw input.
            text = WriteSettingsDocument(MakeSettingsDocument(store, SettingScope::User, nullptr, model.schemaVersion));
        }
        for (int start = 1; start <= 10; ++start)
        {
            SCOPED_TRACE(start);
            SettingsDocument document;
            Diagnostics diagnostics;
            ASSERT_TRUE(ReadSettingsDocument(text, document, diagnostics)) << diagnostics.ToText();
            MigrateDocument(model, document, diagnostics);
            // Neither reading nor migrating may report anything, not even a warning, for a
            // document the store has just written.
            EXPECT_EQ(diagnostics.ToText(), "");
            Store store(model);
            store.LoadValues(document.Values);
            EXPECT_EQ(Show(store.GetCurrentValue(c.id)), c.kept);
            const std::string saved =
                WriteSettingsDocument(MakeSettingsDocument(store, SettingScope::User, nullptr, model.schemaVersion));
            // The whole document is compared as text, which also catches a number that is written
            // differently while still showing as the same value.
            EXPECT_EQ(saved, text);
            // Each start reads what the previous one wrote, so a small error would build up over
            // the ten rounds.
            text = saved;
        }
        // An export of the value imports as the same value.
        Store store(model);
        // A fresh store repeats the player's change, so the export is checked apart from the save
        // and load path above.
        store.ChangeValue(c.id, N(c.chosen), nullptr);
        std::map<std::string, Value> imported;
        std::map<std::string, std::vector<std::string>> bindings;
        ImportResult result;
        ASSERT_TRUE(ImportSettings(WriteSettingsExport(store, nullptr, model.schemaVersion, "unreal 5.4"), model,
                                   imported, bindings, result));
        // If the import left the id out, operator[] inserts an empty value, which shows as "none"
        // and fails the comparison.
        EXPECT_EQ(Show(imported[c.id]), c.kept);
    }
}

TEST(StoreValues, APercentDefaultIsSavedAsItsQuotient)
{
    const Model model = CompileModel("page s \"S\" {\n  slider volume \"Volume\" {\n    range 0% .. 100%\n"
                                     "    format percent\n    default 70%\n  }\n}\n");
    const Setting& volume = SettingOf(model, "s.volume");
    ASSERT_EQ(volume.defaultValue.kind, ValueKind::Number);
    // Exact equality matters here: 70 / 100 gives the double written as 0.7, while 70 * 0.01 gives
    // 0.7000000000000001.
    EXPECT_EQ(volume.defaultValue.number, 0.7);
    SettingsDocument document;
    // The value goes into the document directly, without a store, so no coercion can tidy it
    // before it is written.
    document.Values["s.volume"] = volume.defaultValue;
    const std::string text = WriteSettingsDocument(document);
    // The line break right after 0.7 is part of the search, so a longer number such as
    // 0.7000000000000001 would not match.
    EXPECT_NE(text.find("\"s.volume\": 0.7\n"), std::string::npos) << text;
    SettingsDocument reread;
    Diagnostics diagnostics;
    ASSERT_TRUE(ReadSettingsDocument(text, reread, diagnostics)) << diagnostics.ToText();
    // The count is asserted before the lookup because operator[] would otherwise insert an empty
    // value for a missing id.
    ASSERT_EQ(reread.Values.count("s.volume"), 1u);
    EXPECT_EQ(reread.Values["s.volume"].number, 0.7);
}

// Rounding -0.4 to a whole number gives negative zero in floating point. It compares equal to 0,
// so an equality check would miss it; the sign bit is tested instead.
TEST(StoreValues, NegativeZeroIsStoredAsZero)
{
    const Model model = CompileModel(R"(
page s "S" {
  slider signed "Signed" {
    range -1 .. 1
    format int
    default 1
  }
}
)");
    Store store(model);
    const Value coerced = StoreOps::CoerceValue(store, SettingOf(model, "s.signed"), N(-0.4));
    ASSERT_EQ(coerced.kind, ValueKind::Number);
    EXPECT_FALSE(std::signbit(coerced.number));
    // The default of 1 makes the move to 0 a real change, so the store has something to apply.
    ASSERT_EQ(store.ChangeValue("s.signed", N(-0.4), nullptr), ChangeApplied);
    EXPECT_EQ(Show(store.GetCurrentValue("s.signed")), "0");
    EXPECT_FALSE(std::signbit(store.GetCurrentValue("s.signed").number));
}

TEST(StoreValues, PlatformDefaults)
{
    struct Case
    {
        const char* name;
        // The platform words given to SetPlatforms. Two cases hold the same words in opposite
        // order to show that this order does not break ties.
        std::vector<std::string> platforms;
        const char* lines; // the slider's default lines after its plain "default 1"
        // Lines the compiler refuses (no value of the kind, outside the range), added after
        // compiling: the store must still pass over or clamp them.
        std::vector<PlatformDefault> refused;
        const char* value;
    };
    // Among the lines whose platform is present, the more specific word wins: steamdeck beats
    // windows and linux even though a linux line follows it. Between equal ranks the line later in
    // the recipe wins, so desktop's 6 beats console's 4. A line whose value cannot be coerced is
    // skipped in favour of the next best, here 2 from windows, while 99 is usable and only clamped
    // to 10.
    const Case cases[] = {
        {"most specific wins", {"desktop", "windows", "linux", "steamdeck"},
         "default 2 on windows\n    default 5 on steamdeck\n    default 3 on linux", {}, "5"},
        {"later of equal rank", {"windows", "linux"}, "default 2 on windows\n    default 3 on linux", {}, "3"},
        {"later of equal rank, written first", {"linux", "windows"},
         "default 2 on windows\n    default 3 on linux", {}, "3"},
        {"line without its platform", {"desktop"}, "default 2 on windows", {}, "1"},
        {"no platforms", {}, "default 2 on windows\n    default 3 on desktop", {}, "1"},
        {"rank 1 words", {"desktop", "console"}, "default 4 on console\n    default 6 on desktop", {}, "6"},
        {"uncoercible line passed over", {"windows", "steamdeck"}, "default 2 on windows", {{"steamdeck", S("x")}},
         "2"},
        {"out of range is clamped", {"console"}, "", {{"console", N(99)}}, "10"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Model model = CompileModel("page g \"G\" {\n  slider value \"Value\" {\n    range 0 .. 10\n    step 1\n"
                                   "    default 1\n    " + std::string(c.lines) + "\n  }\n}\n");
        // Asserted because the code below indexes settings[0].
        ASSERT_EQ(model.settings.size(), 1u);
        for (const PlatformDefault& line : c.refused)
        {
            // The refused lines are appended after the compiled ones and before the store is
            // built. Only the platform defaults change, so the model's id indexes stay valid.
            model.settings[0].platformDefaults.push_back(line);
        }
        Store store(model);
        store.SetPlatforms(c.platforms);
        EXPECT_EQ(Show(StoreOps::PlatformDefault(store, model.settings[0])), c.value);
        // The store's own lookup by id must agree with the direct call, so that resolving a
        // default gives one answer by either route.
        EXPECT_EQ(Show(store.GetDefaultValue("g.value")), c.value);
    }
}

// With no default line the store derives one from the setting's kind: false for a toggle, the
// first option for a plain choice, nothing for a button.
TEST(StoreValues, DefaultsWithoutDefaultLines)
{
    struct Case
    {
        const char* id;
        const char* block; // the setting's statement on page g
        const char* value;
    };
    // A slider's fallback is the number in its range nearest to zero: 20 for 20 to 100, -10 for
    // -50 to -10, and 0 when the range spans it.
    const Case cases[] = {
        {"g.toggle", "toggle toggle \"Toggle\"", "false"},
        {"g.slider", "slider slider \"Slider\" {\n    range 20 .. 100\n  }", "20"},
        {"g.negative", "slider negative \"Negative\" {\n    range -50 .. -10\n  }", "-10"},
        {"g.around", "slider around \"Around\" {\n    range -1 .. 1\n  }", "0"},
        {"g.choice", "choice choice \"Choice\" {\n    options {\n      a \"A\"\n      b \"B\"\n    }\n  }", "'a'"},
        // The option whose set line matches the target's default, not the first option.
        {"g.preset",
         "choice preset \"Preset\" {\n    options {\n      low \"Low\" {\n        set g.target 1\n      }\n"
         "      high \"High\" {\n        set g.target 3\n      }\n    }\n  }",
         "'high'"},
        {"g.button", "button button \"Button\" {\n    action apply\n  }", "none"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // The target slider is present in every case, although only the preset reads it. Its
        // default of 3 matches the set line of "high", which is why that option is expected over
        // "low".
        const Model model = CompileModel("page g \"G\" {\n  " + std::string(c.block) +
                                         "\n  slider target \"Target\" {\n    range 0 .. 5\n    step 1\n"
                                         "    default 3\n  }\n}\n");
        Store store(model);
        EXPECT_EQ(Show(StoreOps::PlatformDefault(store, SettingOf(model, c.id))), c.value);
    }
    // The compiler refuses a choice without options; the store gives it no default.
    const Model empty = MakeModel({Choice("g.empty", std::vector<std::string>{})});
    // The store must cope with an empty option list, where there is no first option to fall back
    // on.
    Store store(empty);
    EXPECT_EQ(Show(StoreOps::PlatformDefault(store, empty.settings[0])), "none");
}

} // namespace zq::test
