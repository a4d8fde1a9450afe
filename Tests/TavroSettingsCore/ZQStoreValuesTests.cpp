/*
 * Pins how setting values are compared, coerced to a setting's kind and defaulted. All tests but
 * the negative-zero one walk a table, with a scoped trace that names the failing row. Coercion and
 * default results are compared as text from Show, which quotes strings, so '2' and 2 stay distinct
 * and a wrong kind fails too. The default tests build a model, put a store over it and query that
 * store; platform lines pass through coercion as well, so one out of range is clamped and one that
 * cannot be coerced is skipped.
 */
#include "ZQStore.h"
#include "ZQStoreTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zq::test
{
namespace
{

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Strict equality needs the same kind on both sides. Loose equality also matches across kinds, but
// not by truthiness: 1 matches true while 2 does not, and 'true' matches true while 'yes' does
// not, although ParseBoolWord accepts it. Two none values are strictly equal yet never loosely
// equal.
TEST(StoreValues, EqualityOfStoredValues)
{
    struct Case
    {
        const char* name;
        Value a;
        Value b;
        bool equal;
        bool loose; // as condition operands
    };
    // The number rows bracket the tolerance. 1e-12 and 2e-12 are equal although one is twice the
    // other, so small values need an absolute margin; 1e12 and 1e12 + 1e-4 are adjacent doubles
    // and equal, while a gap of 1e4 there, or of 1e-6 at 1, is too wide. Infinity equals only
    // itself, so a tolerance that scales with the operands must not swallow the largest double.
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
        EXPECT_EQ(ValueEquals(c.a, c.b), c.equal);
        // Both orders are checked, since a conversion applied to one operand only would make the
        // result depend on which side the text stands.
        EXPECT_EQ(ValueEquals(c.b, c.a), c.equal);
        EXPECT_EQ(ValueLooseEquals(c.a, c.b), c.loose);
        EXPECT_EQ(ValueLooseEquals(c.b, c.a), c.loose);
    }
}

// The words are matched exactly: no other case, no surrounding space, no number parsing, so "01"
// fails where "1" passes.
TEST(StoreValues, BoolWords)
{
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
        // The flag is read only after a successful parse. Wrapping the expected word in
        // std::string makes this compare characters instead of pointers.
        EXPECT_EQ(parsed ? (flag ? "true" : "false") : "fails", std::string(expected));
    }
}

TEST(StoreValues, CoercionToEachKind)
{
    // Whole numbers must stay inside the fractional bounds 0.5 and 9.5, so the reachable values
    // are 1 to 9: 0 gives 1 and 10 gives 9, not the bound itself.
    Setting whole = Slider("s.whole", 0.5, 9.5, 0);
    whole.wholeNumbers = true;
    Setting unranged = Slider("s.free", 0, 1, 0);
    unranged.hasRange = false;
    // Without a range the step still applies: -0.1 / 0.25 is -0.4 and rounds to 0, -0.2 / 0.25 is
    // -0.8 and rounds to -0.25.
    Setting stepped = Slider("s.unranged_step", 0, 1, 0.25);
    stepped.hasRange = false;
    // With an option source the listed options are no longer the limit: 'hdmi_1' is kept though
    // only "primary" is listed.
    Setting sourced = Choice("s.monitor", {"primary"});
    sourced.optionSource = "monitors";
    // One character over the accepted length; the 256 below is the longest text kept.
    const std::string longText(257, 'a');
    const std::string longestText(256, 'a');
    struct Case
    {
        Setting setting;
        Value value;
        std::string coerced;
    };
    // Steps count from the minimum, not from zero: on 1 to 2 by 0.3, the value 2 is 3.33 steps up,
    // rounds to 3 and gives 1.9, the last step that fits. Reversed bounds act as the same range in
    // order. Non-finite numbers give none, even where a finite one would be clamped.
    const Case cases[] = {
        {Toggle("s.toggle"), B(true), "true"},
        {Toggle("s.toggle"), N(2), "true"},
        {Toggle("s.toggle"), N(0), "false"},
        {Toggle("s.toggle"), N(-0.5), "true"},
        {Toggle("s.toggle"), N(kNaN), "none"},
        {Toggle("s.toggle"), N(kInf), "none"},
        {Toggle("s.toggle"), S("on"), "true"},
        {Toggle("s.toggle"), S("no"), "false"},
        {Toggle("s.toggle"), S("On"), "none"},
        {Toggle("s.toggle"), Value{}, "none"},
        {Slider("s.reversed", 10, 0, 0), N(5), "5"},
        {Slider("s.reversed", 10, 0, 0), N(20), "10"},
        {Slider("s.reversed", 10, 0, 0), N(-3), "0"},
        {Slider("s.tenths", 0, 1, 0.1), N(0.34), "0.3"},
        {Slider("s.tenths", 0, 1, 0.1), N(0.36), "0.4"},
        {Slider("s.tenths", 0, 1, 0.1), N(0.7), "0.7"},
        {Slider("s.tenths", 0, 1, 0.1), S("0.66"), "0.7"},
        {Slider("s.tenths", 0, 1, 0.1), S("high"), "none"},
        {Slider("s.tenths", 0, 1, 0.1), B(true), "1"},
        {Slider("s.tenths", 0, 1, 0.1), N(kInf), "none"},
        {Slider("s.tenths", 0, 1, 0.1), N(-0.01), "0"},
        {Slider("s.offset", 1, 2, 0.3), N(2), "1.9"},
        {Slider("s.offset", 1, 2, 0.3), N(1.5), "1.6"},
        {whole, N(0), "1"},
        {whole, N(10), "9"},
        {whole, N(4.5), "5"},
        {whole, N(-4.5), "1"},
        {unranged, N(-1234.5), "-1234.5"},
        {stepped, N(-0.1), "0"},
        {stepped, N(-0.2), "-0.25"},
        {Choice("s.quality", {"low", "high", "2"}), S("high"), "'high'"},
        {Choice("s.quality", {"low", "high", "2"}), S("epic"), "none"},
        {Choice("s.quality", {"low", "high", "2"}), N(2), "'2'"},
        {Choice("s.quality", {"low", "high", "2"}), S(""), "none"},
        {sourced, S("hdmi_1"), "'hdmi_1'"},
        {sourced, B(true), "'true'"},
        {sourced, S(""), "none"},
        {sourced, S(longestText), "'" + longestText + "'"},
        {sourced, S(longText), "none"},
        {MakeSetting(SettingKind::Button, "s.button"), B(true), "none"},
        {MakeSetting(SettingKind::Info, "s.info"), S("x"), "none"},
    };
    Model model;
    Store store(model);
    for (const Case& c : cases)
    {
        // Cut to 40 characters so that the long-text rows do not flood a failure message.
        SCOPED_TRACE(c.setting.id + " from " + Show(c.value).substr(0, 40));
        EXPECT_EQ(Show(StoreOps::CoerceValue(store, c.setting, c.value)), c.coerced);
    }
}

TEST(StoreValues, NegativeZeroIsStoredAsZero)
{
    Model model;
    Store store(model);
    Setting whole = Slider("s.a", -1, 1, 0);
    whole.wholeNumbers = true;
    // Rounding -0.4 to a whole number can yield -0.0, which compares equal to 0; only the sign bit
    // tells them apart.
    const Value coerced = StoreOps::CoerceValue(store, whole, N(-0.4));
    ASSERT_EQ(coerced.kind, ValueKind::Number);
    EXPECT_FALSE(std::signbit(coerced.number));
}

TEST(StoreValues, PlatformDefaults)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> platforms;
        std::vector<PlatformDefault> lines;
        const char* value;
    };
    // Among lines whose platform is active, the more specific platform wins, then the later line.
    // So steamdeck's 5 beats the later windows 3, and linux's 3 beats windows' 2 whichever order
    // the platforms are given in. When no line applies, the setting's own default of 1 remains.
    const Case cases[] = {
        {"most specific wins", {"desktop", "windows", "steamdeck"},
         {{"windows", N(2)}, {"steamdeck", N(5)}, {"windows", N(3)}}, "5"},
        {"later of equal rank", {"windows", "linux"}, {{"windows", N(2)}, {"linux", N(3)}}, "3"},
        {"later of equal rank, written first", {"linux", "windows"}, {{"windows", N(2)}, {"linux", N(3)}}, "3"},
        {"line without its platform", {"desktop"}, {{"windows", N(2)}}, "1"},
        {"no platforms", {}, {{"windows", N(2)}, {"desktop", N(3)}}, "1"},
        {"uncoercible line passed over", {"windows", "steamdeck"}, {{"windows", N(2)}, {"steamdeck", S("x")}}, "2"},
        {"out of range is clamped", {"console"}, {{"console", N(99)}}, "10"},
        {"rank 1 words", {"desktop", "console"}, {{"console", N(4)}, {"desktop", N(6)}}, "6"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Setting setting = Slider("g.value", 0, 10, 1, N(1));
        // Set before MakeModel, which receives a copy of the setting; the store is then asked
        // about the model's own entry.
        setting.platformDefaults = c.lines;
        Model model = MakeModel({setting});
        Store store(model);
        store.SetPlatforms(c.platforms);
        EXPECT_EQ(Show(StoreOps::PlatformDefault(store, model.settings[0])), c.value);
        // The lookup by id must agree with the direct computation.
        EXPECT_EQ(Show(store.GetDefaultValue("g.value")), c.value);
    }
}

TEST(StoreValues, DefaultsWithoutDefaultLines)
{
    struct Case
    {
        Setting setting;
        const char* value;
    };
    // A preset with no default of its own takes the option whose assignments match the targets'
    // defaults: g.target defaults to 3, which is what "high" sets.
    Setting implicitPreset = ChoiceOf("g.preset", {MakeOption("low", {Sets("g.target", N(1))}),
                                                   MakeOption("high", {Sets("g.target", N(3))})});
    // A slider falls back to zero moved into its range: 20 for 20 to 100, -10 for -50 to -10, 0
    // for -1 to 1. A choice takes its first option, or none if it has no options.
    const Case cases[] = {
        {Toggle("g.toggle"), "false"},
        {Slider("g.slider", 20, 100, 0), "20"},
        {Slider("g.negative", -50, -10, 0), "-10"},
        {Slider("g.around", -1, 1, 0), "0"},
        {Choice("g.choice", {"a", "b"}), "'a'"},
        {Choice("g.empty", std::vector<std::string>{}), "none"},
        {implicitPreset, "'high'"},
        {MakeSetting(SettingKind::Button, "g.button"), "none"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.setting.id);
        // The case's setting goes first, since settings[0] is read below; g.target is there for
        // the preset to compare with.
        Model model = MakeModel({c.setting, Slider("g.target", 0, 5, 1, N(3))});
        Store store(model);
        EXPECT_EQ(Show(StoreOps::PlatformDefault(store, model.settings[0])), c.value);
    }
}

} // namespace zq::test
