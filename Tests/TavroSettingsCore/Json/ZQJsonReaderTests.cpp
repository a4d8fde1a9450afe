// Tests of the JSON reader: values, limits and the messages of bad documents.
#include "ZQJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace
{

using zq::JsonKind;
using zq::JsonLimits;
using zq::JsonValue;

// A text may hold up to 4194304 bytes, which is 4 MiB, and nest up to 64 levels of arrays and
// objects.
constexpr JsonLimits kDocumentLimits{4194304, 64};

// Reads from a heap copy of exactly the text's bytes, with no terminator after them, so the
// sanitizers catch any read past the end.
bool Read(std::string_view text, JsonValue& out, std::string& error, const JsonLimits& limits)
{
    // The copy is freed on return, so the value and the error must own their bytes: a view kept
    // into the text would dangle by the time a test looks at it. An empty text gives a zero-length
    // array and a view of size 0.
    const auto bytes = std::make_unique<char[]>(text.size());
    std::copy(text.begin(), text.end(), bytes.get());
    return zq::ParseJson(std::string_view(bytes.get(), text.size()), out, error, limits);
}

// The compact text of the document, or its error text.
std::string Outcome(std::string_view text, const JsonLimits& limits = kDocumentLimits)
{
    // Success and failure come back through the same string, so one table can hold both kinds of
    // case, and a document that fails unexpectedly shows its message in the test output. The
    // indent of -1 asks the writer for the one-line form.
    JsonValue value;
    std::string error;
    if (!Read(text, value, error, limits))
    {
        return error;
    }
    std::string out;
    zq::WriteJson(out, value, -1, 0);
    return out;
}

// One document and what Outcome must return for it: the compact text, or a message that starts
// with line and column. Both views are made from literals up to their first zero byte, so a text
// with a raw zero byte can't be written this way.
struct Case
{
    std::string_view text;
    std::string_view expected;
};

// Taking the table by reference lets N follow from its initializer, so a new case needs no count
// to be updated. The trace names the failing text, and EXPECT_EQ lets the remaining cases run.
template <std::size_t N>
void CheckAll(const Case (&cases)[N], const JsonLimits& limits = kDocumentLimits)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(Outcome(c.text, limits), c.expected);
    }
}

TEST(JsonReader, ReadsStrictDocuments)
{
    // The expected text is the writer's form, not the input's: keys come out in byte order, "\/"
    // becomes a plain slash, and numbers are reformatted, so -0.125e2 gives -12.5.
    // 9007199254740993 is 2^53 + 1, which no double holds; it lies halfway between two doubles and
    // rounds to the even one, 9007199254740992.
    const Case cases[] = {
        {" \r\n\t{\"b\": [1, 2.5, -0.125e2, true, false, null], \"a\": {}} \n",
         R"({"a":{},"b":[1,2.5,-12.5,true,false,null]})"},
        {"\xEF\xBB\xBF[]", "[]"},
        {"\"top\"", R"("top")"},
        {"42", "42"},
        {"null", "null"},
        {"[[[]],{},[{}]]", "[[[]],{},[{}]]"},
        {R"({"b":1,"a":2,"c":3,"ab":4})", R"({"a":2,"ab":4,"b":1,"c":3})"},
        {"[1E3,1e-3,0.1,10e+1,0e5,-0.0]", "[1000,0.001,0.1,100,0,0]"},
        {"[123456789012345,-999999999999999,9007199254740993,100000000000000000000]",
         "[123456789012345,-999999999999999,9007199254740992,1e+20]"},
        {"[5e-324,1.7976931348623157e308,0.30000000000000004]",
         "[5e-324,1.7976931348623157e+308,0.30000000000000004]"},
        {R"("\"\\\/\b\f\n\r\t")", R"("\"\\/\b\f\n\r\t")"},
        {"\"\x7F\xC3\xA9\xF0\x9F\x98\x80\"", "\"\x7F\xC3\xA9\xF0\x9F\x98\x80\""},
        {"{\"\":\"\"}", "{\"\":\"\"}"},
    };
    CheckAll(cases);
}

TEST(JsonReader, DecodesEscapesToUtf8)
{
    JsonValue value;
    std::string error;
    ASSERT_TRUE(Read(R"(["\u00e9\u20AC\uD83D\uDE00\u0000x", -0])", value, error, kDocumentLimits)) << error;
    ASSERT_EQ(value.Items().size(), 2u);
    EXPECT_EQ(value.Items()[0].String(), std::string("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\0x", 11));
    EXPECT_EQ(value.Items()[1].kind, JsonKind::Number);
    // The sign of -0 is kept in the value although the writer prints 0. Only signbit can show it,
    // since -0.0 and 0.0 compare equal.
    EXPECT_TRUE(std::signbit(value.Items()[1].number));
}

// Lines and columns count from 1, and a text that ends too early is faulted one column past its
// last character, so "[1" gives 1:3. Which place a message names is part of what is tested: a
// repeated key is reported at its opening quote, a trailing comma at the closing bracket after it,
// and an out-of-range number at its first character.
TEST(JsonReader, ReportsEachFaultAtItsPlace)
{
    const Case cases[] = {
        {"", "1:1: empty document: expected a JSON value"},
        {"\xEF\xBB\xBF", "1:1: empty document: expected a JSON value"},
        {" \n\t ", "2:3: empty document: expected a JSON value"},
        {"5 5", "1:3: unexpected '5' after the JSON value"},
        {"truex", "1:5: unexpected 'x' after the JSON value"},
        {"[1]\x01", "1:4: unexpected byte 0x01 after the JSON value"},
        {"{} //", "1:4: unexpected '/' after the JSON value"},
        {"True", "1:1: expected a value, found 'T'"},
        {"[nul]", "1:2: expected a value, found 'n'"},
        {".5", "1:1: expected a value, found '.'"},
        {"+1", "1:1: expected a value, found '+'"},
        {"[}", "1:2: expected a value, found '}'"},
        {"[ \xC3\xA9]", "1:3: expected a value, found byte 0xc3"},
        {"'a'", "1:1: strings use double quotes in JSON"},

        {R"({"a":1,"a":2})", "1:8: duplicate key \"a\""},
        {R"({"b":1,"a":2,"b":3})", "1:14: duplicate key \"b\""},
        {R"({"a":1,"\u0061":2})", "1:8: duplicate key \"a\""},
        {R"([{"k":1},{"k":2,"k":3}])", "1:17: duplicate key \"k\""},

        {"[1,]", "1:4: trailing comma is not allowed in JSON"},
        {"[1, }", "1:5: trailing comma is not allowed in JSON"},
        {R"({"a":1,})", "1:8: trailing comma is not allowed in JSON"},
        {"[1 2]", "1:4: expected ',' or ']', found '2'"},
        {R"({"a":1 "b":2})", "1:8: expected ',' or '}', found '\"'"},
        {"[1}", "1:3: expected ',' or ']', found '}'"},
        {"[1", "1:3: unexpected end of document: expected ',' or ']'"},
        {R"({"a":[1]  )", "1:11: unexpected end of document: expected ',' or '}'"},
        {"[", "1:2: unexpected end of document: expected a value"},
        {"[1,", "1:4: unexpected end of document: expected a value"},
        {R"({"a":)", "1:6: unexpected end of document: expected a value"},

        {"{", "1:2: unexpected end of document: expected a string key"},
        {R"({"a":1, )", "1:9: unexpected end of document: expected a string key"},
        {"{1:2}", "1:2: expected a string key, found '1'"},
        {"{]", "1:2: expected a string key, found ']'"},
        {"{'a':1}", "1:2: expected a string key, found '''"},
        {R"({"a" 1})", "1:6: expected ':' after the key \"a\""},
        {R"({"a")", "1:5: expected ':' after the key \"a\""},
        // Outside text in a message has its control bytes escaped, so the message is one line.
        {R"({"a\nb\u0000" 1})", "1:15: expected ':' after the key \"a\\nb\\u{0}\""},
        {R"({"x\ty":1,"x\ty":2})", "1:11: duplicate key \"x\\ty\""},

        {"-", "1:2: invalid number: a digit is expected"},
        {"[-x]", "1:3: invalid number: a digit is expected"},
        {"01", "1:2: invalid number: leading zeros are not allowed"},
        {"-007", "1:3: invalid number: leading zeros are not allowed"},
        {"1.", "1:3: invalid number: a digit is expected after '.'"},
        {"[1.e5]", "1:4: invalid number: a digit is expected after '.'"},
        {"1e", "1:3: invalid number: a digit is expected in the exponent"},
        {"1e+", "1:4: invalid number: a digit is expected in the exponent"},
        {"[1E-x]", "1:5: invalid number: a digit is expected in the exponent"},
        {"1e400", "1:1: number out of range"},
        {"[0, -1e400]", "1:5: number out of range"},
        {"1e-400", "1:1: number out of range"},
        {"-0x10", "1:3: unexpected 'x' after the JSON value"},

        {"\"abc", "1:1: unterminated string"},
        {"[\"abc\\", "1:2: unterminated string"},
        {"\"\\x\"", "1:2: invalid escape \\x (allowed: \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)"},
        {"\"\\'\"", "1:2: invalid escape \\' (allowed: \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)"},
        {"\"\\\xC3\xA9\"",
         "1:2: invalid escape \\\xC3\xA9 (allowed: \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)"},
        {"\"\\\n\"", "1:2: invalid escape \\\\n (allowed: \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)"},
        {"\"\\\xFF\"",
         "1:2: invalid escape \\\xEF\xBF\xBD (allowed: \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)"},
        {"\"\\u12\"", "1:4: invalid \\u escape: four hexadecimal digits are expected"},
        {"\"\\u12g4\"", "1:6: invalid \\u escape: four hexadecimal digits are expected"},
        {"\"\\uD83D\\uZZZZ\"", "1:10: invalid \\u escape: four hexadecimal digits are expected"},
        {"\"\\uD83D\"", "1:2: lone surrogate in \\u escape"},
        {"\"\\uD83D", "1:2: lone surrogate in \\u escape"},
        {"\"x\\uD83D\\u0041\"", "1:3: lone surrogate in \\u escape"},
        {"\"\\uD83D\\n\"", "1:2: lone surrogate in \\u escape"},
        {"\"\\uDE00\"", "1:2: lone surrogate in \\u escape"},
        {"\"a\tb\"", "1:3: control character in a string (write \\n, \\t or \\u00XX)"},
        {"\"a\nb\"", "1:3: control character in a string (write \\n, \\t or \\u00XX)"},

        {"\"a\xC3\"", "1:3: invalid UTF-8 in a string"},
        {"\"\x80\"", "1:2: invalid UTF-8 in a string"},
        {"\"\xC0\x80\"", "1:2: invalid UTF-8 in a string"},
        {"\"\xE0\x9F\xBF\"", "1:2: invalid UTF-8 in a string"},
        {"\"\xED\xA0\x80\"", "1:2: invalid UTF-8 in a string"},
        {"\"\xF4\x90\x80\x80\"", "1:2: invalid UTF-8 in a string"},
        {"\"\xF5\x80\x80\x80\"", "1:2: invalid UTF-8 in a string"},
        {"\"\xE2\x82", "1:2: invalid UTF-8 in a string"},
    };
    // The last group covers the ways UTF-8 can be ill-formed: a missing or stray continuation
    // byte, the overlong forms C0 80 and E0 9F BF, the encoded surrogate ED A0 80, values above
    // U+10FFFF from F4 90 and F5, and a sequence cut off by the end of the text.
    CheckAll(cases);
}

// Short numbers take a quicker conversion than long ones; every number must still read as the
// nearest double, the one the library's correctly rounded conversion gives.
TEST(JsonReader, ReadsEveryNumberAsTheNearestDouble)
{
    // These sit at the edges of exact conversion: integers around 2^53, powers around 1e22, the
    // largest power of ten that a double holds exactly, the smallest normal and subnormal doubles,
    // and long runs of zeros in fractions and exponents.
    std::vector<std::string> texts = {
        "9007199254740992", "9007199254740993", "-9007199254740993", "18014398509481985",
        "1234567890123456789", "12345678901234567890", "1e22", "1e23", "-1e23", "4.35e22",
        "1e-22", "1e-23", "0.1", "0.3", "3.14159", "4.35", "0.115625", "123.456e-20",
        "0.0000000000000000000001", "0.00000000000000000000001", "0.0000000000000000000001234",
        "1.0000000000000000000000", "9007199254740992.5", "900719925474099.25e1",
        "-0.0e-5", "0e-30", "2.2250738585072014e-308", "4.9406564584124654e-324",
        "1.7976931348623157e308", "1e0000000000000000000000001", "1e-0000000000000000000000001",
    };
    // A spread of doubles in their shortest and in longer forms.
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    // The generator starts from a fixed state and wraps modulo 2^64, so each run tests the same
    // numbers and a failure can be repeated.
    for (int i = 0; i < 3000; ++i)
    {
        state = state * 6364136223846793005u + 1442695040888963407u;
        // The top 53 bits fit a double exactly, and scaling by 2^-53 puts them in the range from 0
        // up to but not including 1.
        const double magnitude = std::ldexp(static_cast<double>(state >> 11), -53);
        // The power of ten runs from -25 to 24. The remainder is cast to int before the
        // subtraction, because in unsigned arithmetic a remainder below 25 would wrap to a huge
        // value.
        const double value = magnitude * std::pow(10.0, static_cast<int>(state % 50) - 25);
        char buffer[64];
        // The precision cycles through 1 to 19 significant digits and every second number is
        // negative, so both short and long texts occur.
        std::snprintf(buffer, sizeof buffer, "%.*g", 1 + i % 19, i % 2 == 0 ? value : -value);
        texts.push_back(buffer);
    }
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text);
        double expected = 0.0;
        // The expected double is read from the text, not taken from the generated value, since
        // printing with few digits has already changed that value.
        ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), expected).ec, std::errc());
        JsonValue value;
        std::string error;
        ASSERT_TRUE(Read(text, value, error, kDocumentLimits)) << error;
        // Comparing bits demands the very same double and also tells -0.0 from 0.0, which == would
        // not.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value.number), std::bit_cast<std::uint64_t>(expected));
    }
}

// Long strings are scanned several bytes at a time: every fault must be found at its own byte,
// wherever it falls in the string.
TEST(JsonReader, FindsAStringFaultAtEveryPlace)
{
    const std::string filler = "abcdefghijklmnopqrstuvwx";
    // The message has no position here, because the position depends on where the piece is
    // inserted.
    const struct
    {
        std::string inserted;
        std::string message; // empty when the string reads
        std::string decoded;
    } cases[] = {
        {"\\\"", "", "\""},
        {"\\n", "", "\n"},
        {"\xC3\xA9", "", "\xC3\xA9"},
        {"\xF0\x9F\x98\x80", "", "\xF0\x9F\x98\x80"},
        {"\x7F", "", "\x7F"},
        {"\x1F", "control character in a string (write \\n, \\t or \\u00XX)", ""},
        {"\xFF", "invalid UTF-8 in a string", ""},
        {"\xC3(", "invalid UTF-8 in a string", ""},
        {"\\q", "invalid escape \\q (allowed: \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)", ""},
    };
    for (const auto& c : cases)
    {
        // Eighteen consecutive places put the fault at every offset within a step of up to 16
        // bytes, with at least 7 plain letters still following it.
        for (std::size_t at = 0; at <= 17; ++at)
        {
            // The opening quote is column 1 and the filler is one byte per character, so the
            // inserted piece starts at column at + 2. With at = 3 the letters abc take columns 2
            // to 4 and the fault is expected at 1:5.
            const std::string text =
                "\"" + filler.substr(0, at) + c.inserted + filler.substr(at) + "\"";
            SCOPED_TRACE(text);
            const std::string expected =
                c.message.empty()
                    ? filler.substr(0, at) + c.decoded + filler.substr(at)
                    : "1:" + std::to_string(at + 2) + ": " + c.message;
            JsonValue value;
            std::string error;
            // Both branches compare with the same expected text, so a fault that is accepted, or a
            // good string that is refused, fails the comparison too.
            if (Read(text, value, error, kDocumentLimits))
            {
                EXPECT_EQ(value.String(), expected);
            }
            else
            {
                EXPECT_EQ(error, expected);
            }
        }
    }
}

// A leading byte order mark takes no column, a tab takes one, and \r\n ends a single line. Columns
// count characters, not bytes: in the second case the three non-ASCII characters fill columns 4 to
// 6, which puts x at 10. After a space the mark is no longer at the start and is refused like
// other stray bytes.
TEST(JsonReader, CountsLinesAndCharactersFromTheByteOrderMark)
{
    const Case cases[] = {
        {"\xEF\xBB\xBFx", "1:1: expected a value, found 'x'"},
        {"[\n  \"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\", x]", "2:10: expected a value, found 'x'"},
        {"\t\tx", "1:3: expected a value, found 'x'"},
        {"[1,\r\n2 3]", "2:3: expected ',' or ']', found '3'"},
        {"\n\n\n  ]", "4:3: expected a value, found ']'"},
        {" \xEF\xBB\xBF", "1:2: expected a value, found byte 0xef"},
    };
    CheckAll(cases);
}

// The limit is inclusive and is applied before any syntax, so "}}}}" is reported as too large, not
// as malformed. Trailing whitespace and the byte order mark count towards the size.
TEST(JsonReader, ChecksTheSizeLimitFirst)
{
    const Case cases[] = {
        {"[1]", "[1]"},
        {"[1] ", "1:1: document larger than 3 bytes"},
        {"}}}}", "1:1: document larger than 3 bytes"},
        {"\xEF\xBB\xBF[]", "1:1: document larger than 3 bytes"},
    };
    CheckAll(cases, JsonLimits{3, 64});
    // An empty text does not exceed a limit of 0, so it gets the ordinary message for an empty
    // document.
    EXPECT_EQ(Outcome("", JsonLimits{0, 64}), "1:1: empty document: expected a JSON value");
    EXPECT_EQ(Outcome("1", JsonLimits{0, 64}), "1:1: document larger than 0 bytes");
}

TEST(JsonReader, LimitsNesting)
{
    // The error belongs to the bracket that opens the level past the limit, so 64 levels read and
    // the 65th bracket is refused at column 65.
    const std::string deepest = std::string(64, '[') + std::string(64, ']');
    const std::string tooDeep = std::string(65, '[') + std::string(65, ']');
    const std::string tooDeepEmpty = std::string(64, '[') + "[]" + std::string(64, ']');
    EXPECT_EQ(Outcome(deepest), deepest);
    EXPECT_EQ(Outcome(tooDeep), "1:65: nesting deeper than 64 levels");
    EXPECT_EQ(Outcome(tooDeepEmpty), "1:65: nesting deeper than 64 levels");

    // Arrays and objects count alike towards the depth, in whichever order they are mixed.
    const Case twoLevels[] = {
        {R"({"a":[1]})", R"({"a":[1]})"},
        {R"({"a":[{}]})", "1:7: nesting deeper than 2 levels"},
        {R"([{"a":{}}])", "1:7: nesting deeper than 2 levels"},
    };
    CheckAll(twoLevels, JsonLimits{1024, 2});
    // A limit below 1 acts as 1, and the message names the limit in effect, not the one passed in.
    for (const int depth : {0, -5})
    {
        SCOPED_TRACE(depth);
        EXPECT_EQ(Outcome("[]", JsonLimits{1024, depth}), "[]");
        EXPECT_EQ(Outcome("[[]]", JsonLimits{1024, depth}), "1:2: nesting deeper than 1 levels");
    }
}

TEST(JsonReader, DepthLimitsAboveTheCapReadAsTheCap)
{
    const std::string atCap = std::string(1024, '[') + std::string(1024, ']');
    const std::string pastCap = std::string(1025, '[') + std::string(1025, ']');
    // The size limit of 1u << 20 is far above the 2050 bytes of the longer text, so only the depth
    // can refuse it. The message names the cap of 1024 even when the caller asked for more.
    for (const int depth : {1024, 1025, 100000, std::numeric_limits<int>::max()})
    {
        SCOPED_TRACE(depth);
        EXPECT_EQ(Outcome(atCap, JsonLimits{1u << 20, depth}), atCap);
        EXPECT_EQ(Outcome(pastCap, JsonLimits{1u << 20, depth}), "1:1025: nesting deeper than 1024 levels");
    }
}

TEST(JsonReader, DeepNestingDoesNotUseTheCallStack)
{
    // The brackets are never closed, so the message shows how far the reader got: exactly 1024 of
    // them reach the end of the text, while the longer texts are refused at the first bracket past
    // the limit in effect.
    constexpr std::size_t levels = 100000;
    const std::string open(levels, '[');
    EXPECT_EQ(Outcome(open.substr(0, 1024), JsonLimits{levels, 1024}),
              "1:1025: unexpected end of document: expected a value");
    EXPECT_EQ(Outcome(open, JsonLimits{levels, static_cast<int>(levels)}), "1:1025: nesting deeper than 1024 levels");
    EXPECT_EQ(Outcome(open, kDocumentLimits), "1:65: nesting deeper than 64 levels");
}

TEST(JsonReader, WritesTheResultOnlyOnSuccess)
{
    // Both outputs start with known text so that an unwanted write shows. A failure leaves the
    // value alone and a success leaves the old error in place, so callers must go by the returned
    // bool, not by whether the error is empty.
    JsonValue value = JsonValue::FromString("before");
    std::string error = "earlier";
    EXPECT_FALSE(zq::ParseJson("[1,", value, error, kDocumentLimits));
    EXPECT_EQ(value.String(), "before");
    EXPECT_EQ(error, "1:4: unexpected end of document: expected a value");

    error = "earlier";
    EXPECT_TRUE(zq::ParseJson(R"({"k":true})", value, error, kDocumentLimits));
    EXPECT_EQ(error, "earlier");
    EXPECT_EQ(value.kind, JsonKind::Object);
    EXPECT_TRUE(value.Member("k").boolean);

    // The range ends where the caller says, not at a terminator.
    EXPECT_TRUE(zq::ParseJson(std::string_view("[2]garbage", 3), value, error, kDocumentLimits));
    EXPECT_EQ(value.Items().size(), 1u);
}

TEST(JsonReader, KeepsTheFirstFailure)
{
    const std::string text = "\n [x]";
    zq::JsonReader reader(text.data(), text.size(), kDocumentLimits);
    JsonValue value;
    std::string error;
    EXPECT_FALSE(reader.Parse(value, error));
    EXPECT_EQ(error, "2:3: expected a value, found 'x'");
    EXPECT_EQ(reader.error, "expected a value, found 'x'");
    EXPECT_EQ(reader.errorOffset, 3u);
    // Fail returns false on a later call as well, but the first message and offset stay.
    EXPECT_FALSE(reader.Fail(0, "later"));
    EXPECT_EQ(reader.error, "expected a value, found 'x'");
    EXPECT_EQ(reader.errorOffset, 3u);
}

// Keys out of byte order are sorted; a repeated key is found however many came before it, which
// large objects check through an index.
TEST(JsonReader, SortsKeysAndFindsRepeatsOutOfOrder)
{
    // Both strings are left without the closing brace so that further members can be appended
    // below.
    std::string reversed = "{";
    std::string sorted = "{";
    for (int i = 39; i >= 0; --i)
    {
        // Adding 100 keeps each key at three digits, so byte order agrees with numeric order;
        // without it k10 would sort before k2. The first member written, i = 39, gets no comma.
        reversed += (i < 39 ? ",\"k" : "\"k") + std::to_string(100 + i) + "\":" + std::to_string(i);
    }
    for (int i = 0; i < 40; ++i)
    {
        sorted += (i > 0 ? ",\"k" : "\"k") + std::to_string(100 + i) + "\":" + std::to_string(i);
    }
    EXPECT_EQ(Outcome(reversed + "}"), sorted + "}");

    // In the second case the syntax fault inside the repeated key's value, at column 21, is
    // reported instead of the repeat at column 14. In the third, y may occur in both inner
    // objects, because keys need to be unique only within their own object.
    const Case cases[] = {
        {R"({"b":1,"c":2,"a":3,"c":4})", "1:20: duplicate key \"c\""},
        {R"({"b":1,"a":2,"b":[1 2]})", "1:21: expected ',' or ']', found '2'"},
        {R"({"b":{"y":1,"x":2},"a":{"y":1,"x":2,"y":3}})", "1:37: duplicate key \"y\""},
    };
    CheckAll(cases);
    // k139 was the first of the 40 keys and k100 the last, so the repeat is tried at both ends of
    // the earlier members. The appended comma is at column size + 1, which puts the key's opening
    // quote at size + 2.
    const std::string repeatFirst = reversed + ",\"k139\":0}";
    EXPECT_EQ(Outcome(repeatFirst), "1:" + std::to_string(reversed.size() + 2) + ": duplicate key \"k139\"");
    const std::string repeatLast = reversed + ",\"k100\":0}";
    EXPECT_EQ(Outcome(repeatLast), "1:" + std::to_string(reversed.size() + 2) + ": duplicate key \"k100\"");
}

} // namespace
