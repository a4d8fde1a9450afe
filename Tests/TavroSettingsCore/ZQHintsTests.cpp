/*
 * Runs the zq text helpers through inputs with exact expected outputs: edit distance and spelling
 * suggestions, quoting and escaping, list joining, cutting to a byte limit and word comparison.
 * Most tests loop over a local Case table and name the row in a SCOPED_TRACE, so a failure shows
 * which row broke. Many rows sit in pairs on either side of a limit. Text is handled as bytes, so
 * characters outside ASCII are spelled out in UTF-8. The tests share no state.
 */
#include "ZQHints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(EditDistance, Distances)
{
    struct Case
    {
        const char* a;
        const char* b;
        int distance;
    };
    // Inserting, removing or replacing a byte, or swapping two neighbours, costs 1. "abcd" to
    // "badc" is two separate swaps, so 2. For "ca" to "abc", swapping to "ac" and then putting "b"
    // inside the pair would cost 2, but a swapped pair may not be edited again, which leaves 3.
    const Case cases[] = {
        {"", "", 0},
        {"abc", "", 3},
        {"", "abc", 3},
        {"slider", "slider", 0},
        {"sldier", "slider", 1}, // one adjacent transposition
        {"tog", "toggle", 3},
        {"kitten", "sitting", 3},
        {"Toggle", "toggle", 1}, // case-sensitive
        {"abcd", "badc", 2},
        {"ca", "abc", 3}, // a transposed pair is not edited again
        {"abcdef", "bacdfe", 2},
        {"\xC3\xA9", "e", 2}, // bytes, not characters
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(zq::EditDistance(c.a, c.b), c.distance);
        // The distance must not depend on the argument order: "tog" to "toggle" adds three
        // letters, and the way back removes three.
        EXPECT_EQ(zq::EditDistance(c.b, c.a), c.distance);
    }
}

// Covers two ways to match: a candidate within a distance limit, and a candidate that starts with
// the word. Both ignore case, unlike EditDistance, and give back the candidate as spelled in the
// list. An empty result means no match.
TEST(ClosestMatch, Matches)
{
    struct Case
    {
        const char* name;
        std::string word;
        std::vector<std::string> candidates;
        std::string match;
    };
    // The allowed distance grows with length: 1 for two or three letters, 2 for four or six, 3 for
    // seven. "tog" is three edits from "toggle", too far for that limit, so only the prefix rule
    // can find it. That rule needs at least three letters and one distinct match; "tog" also
    // starts "together", so having both gives nothing.
    const Case cases[] = {
        {"case only", "Toggle", {"toggle"}, "toggle"},
        {"keeps the candidate's case", "TOGGLE", {"Slider", "Toggle"}, "Toggle"},
        {"transposition", "sldier", {"toggle", "slider"}, "slider"},
        {"exact", "info", {"info"}, "info"},
        {"one letter never matches one letter", "a", {"b"}, ""},
        {"one letter matches a two-letter word holding it", "a", {"ab"}, "ab"},
        {"two letters take distance 1", "ab", {"ax"}, "ax"},
        {"two letters refuse distance 2", "ab", {"xy"}, ""},
        {"three letters refuse distance 2", "abc", {"axy"}, ""},
        {"four letters take distance 2", "abcd", {"abxy"}, "abxy"},
        {"four letters refuse distance 3", "abcd", {"axyz"}, ""},
        {"six letters take distance 2", "abcdef", {"abcdxy"}, "abcdxy"},
        {"six letters refuse distance 3", "abcdef", {"abcxyz"}, ""},
        {"seven letters take distance 3", "abcdefg", {"abcdxyz"}, "abcdxyz"},
        {"seven letters refuse distance 4", "abcdefg", {"abcwxyz"}, ""},
        {"a tie goes to the earlier", "slidr", {"slide", "slider"}, "slide"},
        {"a strictly closer later one wins", "slidr", {"sliders", "slider"}, "slider"},
        {"empty candidates are skipped", "togle", {"", "toggle"}, "toggle"},
        {"prefix of one candidate", "tog", {"toggle", "slider"}, "toggle"},
        {"prefix ignores case", "TOG", {"Toggle"}, "Toggle"},
        {"prefix of two candidates", "tog", {"toggle", "together"}, ""},
        {"the same text twice in a row counts once", "tog", {"toggle", "toggle"}, "toggle"},
        {"a repeat after another match counts again", "tog", {"toggle", "together", "toggle"}, ""},
        {"a repeat with a non-match between counts once", "tog", {"toggle", "slider", "toggle"},
         "toggle"},
        {"two letters take no prefix search", "to", {"toggle"}, ""},
        {"empty word", "", {"a", "b"}, ""},
        {"no candidates", "toggle", {}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zq::ClosestMatch(c.word, c.candidates), c.match);
    }
}

TEST(DidYouMeanHint, HintOrFallback)
{
    const std::vector<std::string> kinds = {"toggle", "slider", "choice"};
    EXPECT_EQ(zq::DidYouMeanHint("sldier", kinds, "write toggle"), "did you mean 'slider'?");
    // No kind is near "zzzzzz", so the caller's fallback comes back as it is, without the "did you
    // mean" wording.
    EXPECT_EQ(zq::DidYouMeanHint("zzzzzz", kinds, "write toggle"), "write toggle");
    EXPECT_EQ(zq::DidYouMeanHint("zzzzzz", kinds, ""), "");
    EXPECT_EQ(zq::DidYouMeanHint("", kinds, "fallback"), "fallback");
}

// Quoted text can't be turned back into its source: inner quotes and backslashes stay as they are,
// so a backslash followed by n looks the same as an escaped newline.
TEST(Quote, QuotesAndEscapesOnlyControlBytes)
{
    struct Case
    {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"", "''"},
        {"slider", "'slider'"},
        {"it's \"x\" \\", "'it's \"x\" \\'"},
        {"a\nb\tc\rd", "'a\\nb\\tc\\u{D}d'"},
        {std::string("\0", 1), "'\\u{0}'"},
        {"caf\xC3\xA9", "'caf\xC3\xA9'"},
    };
    for (const Case& c : cases)
    {
        // Traces the expected text, because the input may hold raw control bytes or a zero byte.
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(zq::Quote(c.text), c.quoted);
    }
}

TEST(JoinNames, CapsTheList)
{
    std::vector<std::string> thirteen;
    for (char c = 'a'; c < 'a' + 13; ++c)
    {
        thirteen.emplace_back(1, c);
    }
    // Twelve names just fit the limit of 12 used below and thirteen are one too many. The ellipsis
    // appears only when names are left out.
    const std::vector<std::string> twelve(thirteen.begin(), thirteen.end() - 1);
    EXPECT_EQ(zq::JoinNames(thirteen, 12), "a, b, c, d, e, f, g, h, i, j, k, l, \xE2\x80\xA6");
    EXPECT_EQ(zq::JoinNames(twelve, 12), "a, b, c, d, e, f, g, h, i, j, k, l");
    EXPECT_EQ(zq::JoinNames(thirteen, 40), "a, b, c, d, e, f, g, h, i, j, k, l, m");
    EXPECT_EQ(zq::JoinNames({"only"}, 12), "only");
    EXPECT_EQ(zq::JoinNames({}, 12), "");
}

TEST(EscapeString, Bytes)
{
    struct Case
    {
        std::string text;
        std::string escaped;
        // The expected result of EscapeControls, which differs from EscapeString only in leaving
        // quotes and backslashes alone.
        std::string controlsOnly;
    };
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"say \"hi\"", "say \\\"hi\\\"", "say \"hi\""},
        {"a\\b", "a\\\\b", "a\\b"},
        {"line\nnext", "line\\nnext", "line\\nnext"},
        {"a\tb", "a\\tb", "a\\tb"},
        {"a\rb", "a\\u{D}b", "a\\u{D}b"},
        {"\x1B[0m", "\\u{1B}[0m", "\\u{1B}[0m"},
        {std::string("\0\x01\x0F\x10\x1F", 5), "\\u{0}\\u{1}\\u{F}\\u{10}\\u{1F}",
         "\\u{0}\\u{1}\\u{F}\\u{10}\\u{1F}"},
        {"\x7F", "\\u{7F}", "\\u{7F}"},
        {" ~", " ~", " ~"},
        {"\xC3\xA9\xE2\x80\xA6\xF0\x9F\x8E\xAE", "\xC3\xA9\xE2\x80\xA6\xF0\x9F\x8E\xAE",
         "\xC3\xA9\xE2\x80\xA6\xF0\x9F\x8E\xAE"},
        {"\x80\xFF", "\x80\xFF", "\x80\xFF"}, // invalid UTF-8 passes through unchanged
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(zq::EscapeString(c.text), c.escaped);
        EXPECT_EQ(zq::EscapeControls(c.text), c.controlsOnly);
    }
}

TEST(DescribeByte, PrintableOrHex)
{
    struct Case
    {
        // Unsigned, so that 0x80 to 0xFF fit the initializers below without narrowing.
        unsigned char byte;
        const char* text;
    };
    // '!' and '~' are the ends of the range shown as a quoted character. The space just below and
    // 0x7F just above are written as two lowercase hex digits.
    const Case cases[] = {
        {'A', "'A'"},         {'!', "'!'"},         {'~', "'~'"},         {'\'', "'''"},
        {' ', "byte 0x20"},   {0x00, "byte 0x00"},  {'\n', "byte 0x0a"},  {0x7F, "byte 0x7f"},
        {0x80, "byte 0x80"},  {0xAB, "byte 0xab"},  {0xFF, "byte 0xff"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zq::DescribeByte(c.byte), c.text);
    }
}

TEST(CutText, NeverSplitsACharacter)
{
    const std::string e = "\xC3\xA9";              // 2 bytes
    const std::string ellipsis = "\xE2\x80\xA6";   // 3 bytes
    const std::string gamepad = "\xF0\x9F\x8E\xAE"; // 4 bytes
    struct Case
    {
        std::string text;
        std::size_t maxBytes;
        std::string cut;
    };
    // A limit inside a character moves the cut back to that character's first byte: "a" plus the
    // gamepad takes 5 bytes, so limits 2 and 4 both give "a". The literal "a\xC3" "b" is split
    // because the hex escape would otherwise take the b as another digit.
    const Case cases[] = {
        {"abcdef", 10, "abcdef"},
        {"abcdef", 6, "abcdef"},
        {"abcdef", 4, "abcd"},
        {"abcdef", 0, ""},
        {"a" + e, 2, "a"},
        {"a" + e, 3, "a" + e},
        {"a" + e + "b", 3, "a" + e},
        {"ab" + ellipsis, 3, "ab"},
        {"ab" + ellipsis, 4, "ab"},
        {"ab" + ellipsis, 5, "ab" + ellipsis},
        {"a" + gamepad, 1, "a"},
        {"a" + gamepad, 2, "a"},
        {"a" + gamepad, 4, "a"},
        {"a" + gamepad + "z", 5, "a" + gamepad},
        {gamepad + gamepad, 7, gamepad},
        {e, 1, ""},
        // Broken UTF-8 holds no character to split, so the cut stays where it is.
        {"ab\x80\x80\x80\x80\x80", 4, "ab\x80\x80"},
        {"a\xC3" "b", 2, "a\xC3"},
        {"a" + e + "\x80", 3, "a" + e},
    };
    for (const Case& c : cases)
    {
        // PrintToString escapes unprintable bytes, so rows with broken UTF-8 stay readable in a
        // failure.
        SCOPED_TRACE(testing::PrintToString(c.text) + " at " + std::to_string(c.maxBytes));
        EXPECT_EQ(zq::CutText(c.text, c.maxBytes), c.cut);
    }
}

TEST(EqualsNoCase, AsciiLettersOnly)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
    };
    // '[' and '{', '@' and '`', and the last bytes of the two accented letters each differ by
    // 0x20, just as 'A' and 'a' do. Ignoring that bit for every byte would wrongly make them
    // equal.
    const Case cases[] = {
        {"Toggle", "tOGGLE", true}, {"", "", true},       {"a", "ab", false},
        {"[", "{", false},          {"@", "`", false},     {"\xC3\x89", "\xC3\xA9", false},
        {"Z9_", "z9_", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(zq::EqualsNoCase(c.a, c.b), c.equal);
    }
}

TEST(IsOneOf, ExactWordsOnly)
{
    static const char* const kinds[] = {"toggle", "slider", "choice"};
    EXPECT_TRUE(zq::IsOneOf(std::string("slider"), kinds));
    EXPECT_TRUE(zq::IsOneOf(std::string("choice"), kinds));
    EXPECT_FALSE(zq::IsOneOf(std::string("Slider"), kinds));
    EXPECT_FALSE(zq::IsOneOf(std::string("slide"), kinds));
    // The length 7 keeps the trailing zero byte in the string. A comparison that stopped at the
    // first zero would take this for "slider".
    EXPECT_FALSE(zq::IsOneOf(std::string("slider\0", 7), kinds));
    EXPECT_FALSE(zq::IsOneOf(std::string(), kinds));
}
