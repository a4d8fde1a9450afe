// Tests of the value type: conversions, arithmetic and number texts.
#include "ZQValue.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{

// kInf and kNaN are legal inputs to FormatNumber, which writes them as words, but ParseNumber
// refuses "inf" and "nan", so the two do not round-trip these values.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();
// For double, min() is the smallest positive normal number, about 2.2e-308, not the most negative
// one. The rows that need the lowest finite value use -kMax.
constexpr double kMinNormal = std::numeric_limits<double>::min();
// This is 2^-1074, about 4.94e-324. It prints as 5e-324 because one digit is enough to read back
// the same double.
constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();

// Same double, bit for bit: keeps -0 apart from 0 and lets NaN equal NaN.
bool SameDouble(double a, double b)
{
    // Two NaNs with different sign or payload bits still differ here, so the "nan" conversion row
    // demands the very NaN that was put in.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A fixed sequence of 64-bit patterns (splitmix64), so every run checks the same doubles.
struct BitPatterns
{
    // The caller seeds this through aggregate initialization. Next() only ever adds to it, and the
    // mixed result is not fed back.
    std::uint64_t state;

    // Adds an odd constant modulo 2^64, so the state passes through all 2^64 values before it
    // repeats. The shifts and multiplications then spread the state's bits over the whole result.
    // Unsigned overflow wraps, which the method relies on.
    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

bool Parse(const std::string& text, double& out)
{
    // The size is passed along with the pointer, so a NUL inside the string counts as part of the
    // text instead of ending it.
    return zq::ParseNumber(text.data(), text.size(), out);
}

} // namespace

TEST(Value, ConversionsOfEveryKind)
{
    struct Case
    {
        const char* name;
        zq::Value value;
        bool truthy;
        // Compared bit for bit, so the row "-0" must keep its sign while a value of kind None must
        // give a positive zero.
        double number;
        const char* text;
    };
    // A string is truthy when it is not empty, whatever it says: "0" and "false" are both true.
    // Its number comes from the whole text or is 0, so " 5" and "5." give 0 while "+5" gives 5.
    // Negative zero keeps its sign as a number but loses it as text.
    const Case cases[] = {
        {"none", zq::Value{}, false, 0.0, ""},
        {"true", zq::Value::FromBool(true), true, 1.0, "true"},
        {"false", zq::Value::FromBool(false), false, 0.0, "false"},
        {"2.5", zq::Value::FromNumber(2.5), true, 2.5, "2.5"},
        {"nan", zq::Value::FromNumber(kNaN), false, kNaN, "nan"},
        {"-0", zq::Value::FromNumber(-0.0), false, -0.0, "0"},
        {"inf", zq::Value::FromNumber(kInf), true, kInf, "inf"},
        {"-inf", zq::Value::FromNumber(-kInf), true, -kInf, "-inf"},
        {"string 0", zq::Value::FromString("0"), true, 0.0, "0"},
        {"empty string", zq::Value::FromString(""), false, 0.0, ""},
        {"string blank 5", zq::Value::FromString(" 5"), true, 0.0, " 5"},
        {"string +5", zq::Value::FromString("+5"), true, 5.0, "+5"},
        {"string 1e3", zq::Value::FromString("1e3"), true, 1000.0, "1e3"},
        {"string 0x10", zq::Value::FromString("0x10"), true, 0.0, "0x10"},
        {"string 5.", zq::Value::FromString("5."), true, 0.0, "5."},
        {"string 1e300", zq::Value::FromString("1e300"), true, 1e300, "1e300"},
        {"string false", zq::Value::FromString("false"), true, 0.0, "false"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.IsTruthy(), c.truthy);
        // EXPECT_EQ could not be used here: NaN never equals itself, and -0 would pass for 0.
        EXPECT_TRUE(SameDouble(c.value.ToNumber(), c.number)) << c.value.ToNumber();
        EXPECT_EQ(c.value.ToText(), c.text);
    }
}

// A Value carries a kind and one field per payload. The fields that do not belong to the kind must
// stay at false, 0 and the empty string, so no stale payload can be read from them.
TEST(Value, FactoriesLeaveTheOtherFieldsEmpty)
{
    const zq::Value number = zq::Value::FromNumber(3.0);
    EXPECT_EQ(number.kind, zq::ValueKind::Number);
    EXPECT_FALSE(number.boolean);
    EXPECT_TRUE(number.text.empty());

    const zq::Value flag = zq::Value::FromBool(true);
    EXPECT_EQ(flag.kind, zq::ValueKind::Bool);
    EXPECT_EQ(flag.number, 0.0);
    EXPECT_TRUE(flag.text.empty());

    const zq::Value text = zq::Value::FromString("x");
    EXPECT_EQ(text.kind, zq::ValueKind::String);
    EXPECT_FALSE(text.boolean);
    EXPECT_EQ(text.number, 0.0);
}

TEST(Value, Arithmetic)
{
    constexpr zq::ArithmeticOp add = zq::ArithmeticOp::Add, subtract = zq::ArithmeticOp::Subtract,
                               multiply = zq::ArithmeticOp::Multiply, divide = zq::ArithmeticOp::Divide;
    struct Case
    {
        const char* name;
        zq::ArithmeticOp op;
        zq::Value a;
        zq::Value b;
        // When true, only the kind of the result is checked and the number column is ignored.
        bool isNone;
        double number;
    };
    // Operands are converted to numbers first, so "2" times 3 is 6 and true plus true is 2. A None
    // operand makes the result None, and so does a divisor that is zero or NaN. The word "abc" and
    // false both convert to 0, so dividing by them gives None too. An operator outside the four
    // named ones divides: 9 with 3 gives 3, and 9 with 0 gives None where adding would give 9.
    const Case cases[] = {
        {"none and 5", add, zq::Value{}, zq::Value::FromNumber(5), true, 0},
        {"5 and none", multiply, zq::Value::FromNumber(5), zq::Value{}, true, 0},
        {"string 2 times 3", multiply, zq::Value::FromString("2"), zq::Value::FromNumber(3), false, 6},
        {"true plus true", add, zq::Value::FromBool(true), zq::Value::FromBool(true), false, 2},
        {"7 minus 10", subtract, zq::Value::FromNumber(7), zq::Value::FromNumber(10), false, -3},
        {"7 over 2", divide, zq::Value::FromNumber(7), zq::Value::FromNumber(2), false, 3.5},
        {"over 0", divide, zq::Value::FromNumber(1), zq::Value::FromNumber(0), true, 0},
        {"over -0", divide, zq::Value::FromNumber(1), zq::Value::FromNumber(-0.0), true, 0},
        {"over nan", divide, zq::Value::FromNumber(1), zq::Value::FromNumber(kNaN), true, 0},
        {"over a word", divide, zq::Value::FromNumber(1), zq::Value::FromString("abc"), true, 0},
        {"over false", divide, zq::Value::FromNumber(1), zq::Value::FromBool(false), true, 0},
        {"unknown op divides", static_cast<zq::ArithmeticOp>(99), zq::Value::FromNumber(9), zq::Value::FromNumber(3), false, 3},
        {"op 0 divides", static_cast<zq::ArithmeticOp>(0), zq::Value::FromNumber(9), zq::Value::FromNumber(0), true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const zq::Value result = zq::Value::Arithmetic(c.op, c.a, c.b);
        if (c.isNone)
        {
            EXPECT_EQ(result.kind, zq::ValueKind::None);
        }
        else
        {
            EXPECT_EQ(result.kind, zq::ValueKind::Number);
            EXPECT_EQ(result.number, c.number);
        }
    }
}

TEST(FormatNumber, Texts)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // From 1e-6 up to just below 1e15 the text has no exponent; outside that the shorter form is
    // written. So 1.5e15 becomes 1.5e+15, but 1234567890123456 stays plain, as its 16 characters
    // beat the 21 of 1.234567890123456e+15. The exponent has at least two digits, as in 1e-07. The
    // sign of NaN and of zero is dropped.
    const Case cases[] = {
        {kNaN, "nan"},
        {-kNaN, "nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {0.0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {1e14, "100000000000000"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-6, "0.000001"},
        {-1e-6, "-0.000001"},
        {0.00000099, "9.9e-07"},
        {999999999999999.9, "999999999999999.9"},
        {1e15, "1e+15"},
        {-1e15, "-1e+15"},
        {1.5e15, "1.5e+15"},
        {1234567890123456.0, "1234567890123456"},
        {1e-7, "1e-07"},
        {1.5e-7, "1.5e-07"},
        {kMinSubnormal, "5e-324"},
        {1e300, "1e+300"},
        {kMax, "1.7976931348623157e+308"},
        {-kMax, "-1.7976931348623157e+308"},
        {kMinNormal, "2.2250738585072014e-308"},
        {123456.789, "123456.789"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zq::FormatNumber(c.value), c.text);
    }
}

TEST(FormatNumber, EverydayRangeHasNoExponentAtItsEdges)
{
    // The largest double below 1e15 and the smallest at or above 1e-6 stay in fixed notation.
    const std::string below = zq::FormatNumber(std::nextafter(1e15, 0.0));
    const std::string lowest = zq::FormatNumber(1e-6);
    const std::string underLowest = zq::FormatNumber(std::nextafter(1e-6, 0.0));
    // Doubles just below 1e15 lie 0.125 apart, so this neighbour is 999999999999999.875. The
    // shortest digits that read back as it end in .9.
    EXPECT_EQ(below, "999999999999999.9");
    EXPECT_EQ(lowest.find('e'), std::string::npos);
    // Only the presence of an exponent is checked, not the digits; the full text is printed if the
    // check fails.
    EXPECT_NE(underLowest.find('e'), std::string::npos) << underLowest;
}

TEST(FormatRounded, Texts)
{
    struct Case
    {
        double value;
        int decimals;
        const char* text;
    };
    // Halves round away from zero: 0.125 x 100 is 12.5, becomes 13 and is written 0.13, and -2.5
    // becomes -3. Trailing zeros are dropped, so 1.005 gives "1" and not "1.00". A negative value
    // that rounds to zero loses its minus. NaN is written "0" here, unlike in FormatNumber. The
    // last row guards against rounding by adding 0.5: 0.49999999999999994 + 0.5 is exactly 1 in
    // doubles, which would give "1".
    const Case cases[] = {
        {1.005, 2, "1"}, // 1.005 x 100 is 100.49999999999999 in doubles
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {-0.0001, 2, "0"},
        {-0.0, 3, "0"},
        {kNaN, 2, "0"},
        {kInf, 2, "inf"},
        {-kInf, 2, "-inf"},
        {3.14159, 3, "3.142"},
        {1234.5, 1, "1234.5"},
        {0.1 + 0.2, 15, "0.3"},
        // Decimals outside 0..17 are clamped instead of scaling to infinity or zero.
        {2.5, -3, "3"},
        {2.5, -400, "3"},
        {1.5, 400, "1.5"},
        {0.1 + 0.2, 17, "0.30000000000000004"},
        // Past 2^53 at the requested scale the number is written as it is, never overflowed.
        {1e307, 3, "1e+307"},
        {kMax, 2, "1.7976931348623157e+308"},
        {-kMax, 0, "-1.7976931348623157e+308"},
        {123456789.125, 17, "123456789.125"},
        {9007199254740993.0, 0, "9007199254740992"},
        {2251799813685248.5, 0, "2251799813685249"},
        {0.49999999999999994, 0, "0"},
    };
    for (const Case& c : cases)
    {
        // The expected text alone does not identify a row, since "3" is expected for 0, -3 and
        // -400 decimals.
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.decimals) + " decimals");
        EXPECT_EQ(zq::FormatRounded(c.value, c.decimals), c.text);
    }
}

TEST(ParseNumber, RefusedTextsLeaveTheOutValueAlone)
{
    // The whole text must be a number, with a digit on both sides of a point and at least one
    // digit after an exponent mark. The row with the embedded NUL gives its length, because a
    // plain literal would end at the NUL and become the valid text "1". A finite text too large
    // for a double is refused, not turned into infinity.
    const std::string cases[] = {
        "",
        "-",
        "+",
        "1.",
        ".5",
        "-.5",
        "1e",
        "1e+",
        "1e-",
        "e5",
        "1 ",
        " 1",
        "1,5",
        "1.2.3",
        "1e5.0",
        "1e5e5",
        "--1",
        "+-1",
        "0x10",
        "inf",
        "nan",
        "1_000",
        std::string("1\0", 2),
        std::string(400, '9'),
        "1e400",
        "-1e400",
        "1.7976931348623159e308", // rounds to infinity
        "1e99999999999999999999999",
        "0.001e99999",
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE("'" + text + "'");
        // A marker value that shows whether a refused text wrote to the out parameter.
        double out = 42.0;
        EXPECT_FALSE(Parse(text, out));
        EXPECT_EQ(out, 42.0);
    }
}

TEST(ParseNumber, AcceptedTexts)
{
    struct Case
    {
        std::string text;
        double value;
    };
    // Unlike overflow, underflow is accepted and gives a zero with the sign of the text. A huge
    // exponent is harmless when the digits are all zero, and leading zeros in an exponent do not
    // count. In the row with 399 zeros the 1 stands at the 400th decimal place, so 1e400 brings it
    // back to exactly 1. The last text is exactly 1 + 2^-53, halfway between two doubles, and ties
    // to the even 1.0; one more unit in its final digit tips it upward.
    const Case cases[] = {
        {"0", 0.0},
        {"007", 7.0},
        {"+5", 5.0},
        {"-0", -0.0},
        {"-0.000", -0.0},
        {"1E-3", 0.001},
        {"1.5e+2", 150.0},
        {"0.1", 0.1},
        {"-2.5", -2.5},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"2.4703282292062327e-324", 0.0}, // just under half the smallest subnormal
        {"2.4703282292062328e-324", kMinSubnormal},
        {"4.9e-324", kMinSubnormal},
        {"1e300", 1e300},
        {"1.7976931348623157e308", kMax},
        {"2.2250738585072014e-308", kMinNormal},
        {"9007199254740993", 9007199254740992.0}, // a tie rounds to even
        {"9007199254740995", 9007199254740996.0},
        {"1234567890123456789012345", 1234567890123456789012345.0},
        {"0.30000000000000004", 0.1 + 0.2},
        {"1e0000000000000000000000001", 10.0},
        {"0e99999999999999999999", 0.0},
        {"1e-99999999999999999999", 0.0},
        {"0." + std::string(399, '0') + "1e400", 1.0},
        {std::string(300, '9'), 1e300},
        // 17 significant digits then a tail that decides the rounding far past the 19th digit.
        {"1.00000000000000011102230246251565404236316680908203126", 1.0000000000000002},
        {"1.00000000000000011102230246251565404236316680908203125", 1.0},
    };
    for (const Case& c : cases)
    {
        // Some texts are hundreds of characters long, so the trace shows only their first 60.
        SCOPED_TRACE(c.text.size() > 60 ? c.text.substr(0, 60) + "..." : c.text);
        double out = 42.0;
        ASSERT_TRUE(Parse(c.text, out));
        EXPECT_TRUE(SameDouble(out, c.value)) << out;
    }
}

TEST(ParseNumber, ReadsOnlyTheGivenSpan)
{
    const char text[] = "12.5e3xyz";
    double out = 0.0;
    // The length, not the terminator, ends the text: 6 characters are "12.5e3", which is 12500,
    // and 2 characters are "12".
    ASSERT_TRUE(zq::ParseNumber(text, 6, out));
    EXPECT_EQ(out, 12500.0);
    ASSERT_TRUE(zq::ParseNumber(text, 2, out));
    EXPECT_EQ(out, 12.0);
    EXPECT_FALSE(zq::ParseNumber(text, 3, out)); // "12."
    EXPECT_FALSE(zq::ParseNumber(nullptr, 0, out));
}

// Every double written by FormatNumber reads back as the same double.
TEST(ParseNumber, ReadsBackWhatFormatNumberWrites)
{
    // Values at the borders of the format: the largest subnormal, both sides of the fixed range,
    // and 2^53 with the next double, 2 above it. 1e22 is the last power of ten a double holds
    // exactly; 1e23 is already rounded.
    std::vector<double> values = {
        kMax,          -kMax,          kMinNormal,
        kMinSubnormal, -kMinSubnormal, std::nextafter(kMinNormal, 0.0),
        1e300,         1e-300,         1e22,
        1e23,          1e15,           std::nextafter(1e15, 0.0),
        1e-6,          std::nextafter(1e-6, 0.0), 9007199254740992.0,
        9007199254740994.0, 0.1 + 0.2,  5e-324 * 3,
        123456789012345678.0, 2.0 / 3.0, 1.0 / 3.0,
    };
    BitPatterns bits{20240601};
    for (int i = 0; i < 200000; ++i)
    {
        const double d = std::bit_cast<double>(bits.Next());
        // Random bits with all exponent bits set are infinity or NaN, whose texts ParseNumber
        // refuses, so they are skipped.
        if (std::isfinite(d))
        {
            values.push_back(d);
        }
    }
    // Numbers people write: a few digits and a point, mostly inside the fixed range.
    for (int i = 0; i < 50000; ++i)
    {
        // One pattern supplies the whole number: the remainder gives up to 8 digits, the upper
        // half gives a power of ten from -8 to 15, and the top bit gives the sign. Digits 1234
        // with places -2 make about 12.34.
        const std::uint64_t r = bits.Next();
        const double mantissa = static_cast<double>(r % 100000000);
        const int places = static_cast<int>((r >> 32) % 24) - 8;
        const double value = mantissa * std::pow(10.0, places);
        values.push_back((r >> 63) != 0 ? -value : value);
    }

    int failures = 0;
    for (const double value : values)
    {
        const std::string text = zq::FormatNumber(value);
        double back = 0.0;
        const bool ok = Parse(text, back);
        // FormatNumber writes both zeros as "0".
        const bool same = ok && (value == 0.0 ? back == 0.0 : SameDouble(back, value));
        // The count goes up for each mismatch, but only the first ten are printed, so a broken
        // build does not flood the log. The check after the loop shows the total.
        if (!same && ++failures <= 10)
        {
            // Hexfloat shows the exact bits; default output rounds to six digits and could print
            // two different doubles alike. The setting also applies to the value read back.
            ADD_FAILURE() << std::hexfloat << value << " was written as " << text << " and read as "
                          << back;
        }
    }
    EXPECT_EQ(failures, 0);
}
