// Tests of the JSON writer: layout, escapes and numbers.
#include "ZQJson.h"
#include "Json/ZQJsonTestValues.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace
{

using zq::JsonKind;
using zq::JsonValue;
using zq::json_test::Array;
using zq::json_test::Bool;
using zq::json_test::Number;
using zq::json_test::Write;

// Pins the exact text the JSON writer produces: values are built in memory, written through Write
// or WriteJsonString, and compared as whole strings. Tables of cases cover layout, the spelling of
// numbers and the escaping of strings, and a long text is tried with a special byte at many
// offsets. The last test goes the other way round: it hands written text to ParseJson and compares
// the result with the source value. The tests share no state, so each can be run or changed alone.
TEST(JsonWriter, WritesCompactOrIndented)
{
    JsonValue nested = JsonValue::MakeObject();
    // "t" is set before "list", yet the expected text has "list" first: members are written in key
    // order, not in the order of the Set calls. The same holds for "b" and "a" in empties.
    nested.Set("t", Bool(true));
    JsonValue inner = JsonValue::MakeObject();
    inner.Set("k", JsonValue());
    nested.Set("list", Array({Number(1), inner}));
    JsonValue empties = JsonValue::MakeObject();
    empties.Set("b", JsonValue::MakeObject());
    JsonValue emptyArray;
    // A default value is null, so an array that never gets an Append must be given its kind by
    // hand to be written as [].
    emptyArray.kind = JsonKind::Array;
    empties.Set("a", emptyArray);

    struct Case
    {
        const char* name;
        JsonValue value;
        // With -1 there are no line breaks or spaces at all, while 0 still breaks the line after
        // each item but adds no spaces.
        int indent;
        // The nesting level the value already sits at. Items are indented by indent * (depth + 1)
        // and the closing bracket by indent * depth, so indent 4 at depth 1 gives 8 and 4 spaces.
        // The opening bracket gets none, since it follows text already on its line.
        int depth;
        std::string expected;
    };
    const Case cases[] = {
        {"pair compact", Array({Number(1), JsonValue::FromString("a")}), -1, 0, R"([1,"a"])"},
        {"pair indented", Array({Number(1), JsonValue::FromString("a")}), 2, 0, "[\n  1,\n  \"a\"\n]"},
        {"pair indent 0", Array({Number(1), JsonValue::FromString("a")}), 0, 0, "[\n1,\n\"a\"\n]"},
        {"inside a document", Array({Number(1)}), 4, 1, "[\n        1\n    ]"},
        {"deep indentation", Array({Number(1), Number(2)}), 40, 2,
         "[\n" + std::string(120, ' ') + "1,\n" + std::string(120, ' ') + "2\n" + std::string(80, ' ') + "]"},
        {"empty array", emptyArray, 2, 0, "[]"},
        {"empty object", JsonValue::MakeObject(), -1, 0, "{}"},
        {"empties indented", empties, 2, 0, "{\n  \"a\": [],\n  \"b\": {}\n}"},
        {"empties compact", empties, -1, 0, R"({"a":[],"b":{}})"},
        {"nested compact", nested, -1, 0, R"({"list":[1,{"k":null}],"t":true})"},
        {"nested indented", nested, 2, 0,
         "{\n  \"list\": [\n    1,\n    {\n      \"k\": null\n    }\n  ],\n  \"t\": true\n}"},
        {"scalars", Array({JsonValue(), Bool(false), JsonValue::FromString("")}), -1, 0, R"([null,false,""])"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Write(c.value, c.indent, c.depth), c.expected);
    }
    // This relies on the compact pair staying first in the table: [1,"a"] is seven characters,
    // with nothing added before or after.
    EXPECT_EQ(Write(cases[0].value, -1).size(), 7u);
}

TEST(JsonWriter, WritesNumbersAsTheyReadBackAndNonFiniteAsNull)
{
    const struct
    {
        // Negative zero loses its sign, and exponents have a sign and at least two digits, as in
        // 1e-07. NaN and the infinities have no spelling in JSON, so they become null.
        double number;
        const char* expected;
    } cases[] = {
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {-0.0, "0"},
        {1e15, "1e+15"},
        {1e-7, "1e-07"},
        {100, "100"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Write(Number(c.number), -1), c.expected);
    }
}

TEST(JsonWriter, EscapesStringsAndReplacesBrokenUtf8)
{
    const struct
    {
        // A std::string, not a pointer, so that a case can hold a zero byte. Such a case must pass
        // its length, or the text would end at the zero.
        std::string text;
        // Includes the outer quotes. Each byte outside a well-formed UTF-8 sequence gives one
        // U+FFFD (EF BF BD): the cut sequence E2 82 gives two, the encoded surrogate ED A0 80
        // three.
        std::string expected;
    } cases[] = {
        {"plain / text", R"("plain / text")"},
        {"\"\\", R"("\"\\")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {"\x01\x0B\x1F", R"("\u0001\u000b\u001f")"},
        {std::string("a\0b", 3), R"("a\u0000b")"},
        {"\x7F", "\"\x7F\""},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
         "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\""},
        {"\xFF", "\"\xEF\xBF\xBD\""},
        {"\xC0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"a\xE2\x82", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xE2\x82" "b\x80" "c", "\"\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // Starting with "x" shows that the writer appends to the string and keeps what is already
        // there.
        std::string out = "x";
        zq::WriteJsonString(out, c.text);
        EXPECT_EQ(out, "x" + c.expected);
        EXPECT_EQ(Write(JsonValue::FromString(c.text), 2), c.expected);
    }

    JsonValue keyed = JsonValue::MakeObject();
    // Keys take the same escapes and replacements as string values.
    keyed.Set("a\"\n\xFF", Number(1));
    EXPECT_EQ(Write(keyed, -1), "{\"a\\\"\\n\xEF\xBF\xBD\":1}");
}

// Long strings are scanned several bytes at a time: every byte that needs an escape or a
// replacement must be found wherever it falls.
TEST(JsonWriter, EscapesAtEveryPlaceInALongString)
{
    // With 24 letters and insertion points 0 to 17, the special bytes fall on every offset of an
    // 8-byte or 16-byte block, and at least 7 plain letters follow them.
    const std::string filler = "abcdefghijklmnopqrstuvwx";
    const struct
    {
        std::string inserted;
        std::string written;
    } cases[] = {
        {"\"", "\\\""},
        {"\\", "\\\\"},
        {"\n", "\\n"},
        {"\x1F", "\\u001f"},
        {"\x7F", "\x7F"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xFF", "\xEF\xBF\xBD"},
        {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
    {
        for (std::size_t at = 0; at <= 17; ++at)
        {
            SCOPED_TRACE(c.written + " at " + std::to_string(at));
            std::string out;
            zq::WriteJsonString(out, filler.substr(0, at) + c.inserted + filler.substr(at));
            EXPECT_EQ(out, "\"" + filler.substr(0, at) + c.written + filler.substr(at) + "\"");
        }
    }
}

TEST(JsonWriter, WrittenTextReadsBackAsTheSameValue)
{
    // The fixed seed gives the same numbers on every run, so a failure can be repeated.
    std::mt19937_64 random(20240611);
    JsonValue numbers;
    numbers.kind = JsonKind::Array;
    for (int i = 0; i < 20000; ++i)
    {
        // Reading 64 random bits as a double spreads the exponents over the whole range. About 1
        // pattern in 2048 is NaN or infinite; those are skipped because they would be written as
        // null.
        const double x = std::bit_cast<double>(random());
        if (std::isfinite(x))
        {
            numbers.Append(Number(x));
        }
    }
    // Limits of the format: the smallest subnormal, the smallest normal and the largest finite
    // double, then values that need many digits or sit near a change of notation. Zero must stay
    // out, because -0.0 is written as 0 and would fail the comparison of bits.
    for (const double x : {5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 0.1 + 0.2,
                           9007199254740993.0, 123456789012345678.0, 1e-6, 1e15})
    {
        numbers.Append(Number(x));
        numbers.Append(Number(-x));
    }
    JsonValue document = JsonValue::MakeObject();
    document.Set("numbers", numbers);
    // The length 8 counts the zero byte inside the literal. The bytes are valid UTF-8, since
    // replaced ones would not read back as the same text.
    document.Set("text", JsonValue::FromString(std::string("\xC3\xA9\x01\"\\/\0\x7F", 8)));

    for (const int indent : {-1, 2})
    {
        SCOPED_TRACE(indent);
        const std::string text = Write(document, indent);
        JsonValue read;
        std::string error;
        ASSERT_TRUE(zq::ParseJson(text, read, error, zq::JsonLimits{1u << 24, 64})) << error;
        EXPECT_EQ(read.Member("text").String(), document.Member("text").String());
        const zq::JsonArray& original = numbers.Items();
        const zq::JsonArray& back = read.Member("numbers").Items();
        // The loop below indexes both arrays by the size of the original, so a shorter result has
        // to stop the test here.
        ASSERT_EQ(back.size(), original.size());
        for (std::size_t i = 0; i < original.size(); ++i)
        {
            // Comparing bits demands the very same double, including its sign. ASSERT stops at the
            // first mismatch instead of reporting thousands.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(back[i].number),
                      std::bit_cast<std::uint64_t>(original[i].number))
                << Write(original[i], -1);
        }
    }
}

} // namespace
