// Tests of the hint helpers.
#include "ZQHints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Inserting, deleting or replacing a byte and swapping two neighbours each cost 1. Every pair is
// measured both ways round, since the distance must not depend on the order of the arguments.
TEST(EditDistance, Distances)
{
    struct Case
    {
        const char* a;
        const char* b;
        int distance;
    };
    // "kitten" to "sitting" replaces k and e and adds g, which makes 3. "abcd" to "badc" is two
    // swaps. For "ca" and "abc", a swap followed by an insertion inside the swapped pair would
    // cost 2, but that is not allowed, so the answer is 3.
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
        EXPECT_EQ(zq::EditDistance(c.b, c.a), c.distance);
    }
}

// Words are compared without regard to ASCII case, and the match comes back in the candidate's own
// spelling. The closest candidate within a bound set by the word's length wins; only if there is
// none does a longer word get its chance as the single one that begins with the text.
TEST(ClosestMatch, Matches)
{
    struct Case
    {
        const char* name;
        std::string word;
        std::vector<std::string> candidates;
        std::string match;
    };
    // "a" and "b" are 1 apart, which is no less than their length, so nothing is shared and
    // nothing matches; "a" and "ab" are also 1 apart, but the longer has two letters. "tog" is 3
    // from "toggle", too far for a word of three letters, so only the prefix search finds it.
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
        {"a tie goes to the earlier that sorts later", "slidec", {"slideb", "slidea"}, "slideb"},
        {"a tie goes to the earliest of three", "slidec", {"slidez", "slideb", "slidea"}, "slidez"},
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
        // An index of the list, and the list cut in two with either half indexed, answer alike.
        const zq::SuggestionIndex whole(c.candidates);
        // The braces make a list of parts, and each part may be a plain vector or an index.
        EXPECT_EQ(zq::ClosestMatch(c.word, {whole}), c.match);
        // The cut runs from 0 up to and including the size, so each half is empty once. A tie
        // across the cut must still go to the candidate that comes first in the whole list.
        for (std::size_t cut = 0; cut <= c.candidates.size(); ++cut)
        {
            const std::vector<std::string> front(c.candidates.begin(), c.candidates.begin() + cut);
            const std::vector<std::string> back(c.candidates.begin() + cut, c.candidates.end());
            const zq::SuggestionIndex frontIndex(front);
            const zq::SuggestionIndex backIndex(back);
            EXPECT_EQ(zq::ClosestMatch(c.word, {frontIndex, back}), c.match);
            EXPECT_EQ(zq::ClosestMatch(c.word, {front, backIndex}), c.match);
        }
    }
}

namespace
{

// The look-up as a plain scan that computes every full distance.
std::string ScanEveryDistance(const std::string& word, const std::vector<std::string>& candidates)
{
    // Folds only A to Z and works on a copy, so the candidate keeps its spelling for the result
    // and bytes of UTF-8 characters are not touched.
    const auto lower = [](std::string text) {
        for (char& c : text)
        {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return text;
    };
    if (word.empty())
    {
        return {};
    }
    const std::string lowered = lower(word);
    const std::size_t n = lowered.size();
    // The limit is exclusive: words of up to 3 bytes take distance 1, those of 4 to 6 take 2, and
    // longer ones take 3.
    int limit = n <= 3 ? 2 : n <= 6 ? 3 : 4;
    const std::string* best = nullptr;
    for (const std::string& candidate : candidates)
    {
        const int distance = zq::EditDistance(lowered, lower(candidate));
        // An empty candidate never counts. A distance equal to the longer length would mean that
        // no letter is kept, so it is refused even when it is below the limit.
        if (!candidate.empty() && distance < static_cast<int>(std::max(n, candidate.size())) && distance < limit)
        {
            // Lowering the limit to the distance just found means that a later candidate must be
            // strictly closer, so ties stay with the earlier one.
            limit = distance;
            best = &candidate;
        }
    }
    // The prefix search is a second choice: it runs only when nothing was close enough and the
    // word has at least three letters.
    if (best != nullptr || n < 3)
    {
        return best != nullptr ? *best : std::string();
    }
    std::vector<std::string> starts;
    for (const std::string& candidate : candidates)
    {
        // Only strictly longer candidates count. The comparison with the last one kept merges a
        // repeat when no other match lies between: "toggle", "slider", "toggle" counts once, but
        // "toggle", "together", "toggle" counts three times.
        if (candidate.size() > n && lower(candidate).compare(0, n, lowered) == 0 &&
            (starts.empty() || starts.back() != candidate))
        {
            starts.push_back(candidate);
        }
    }
    // With two or more beginnings the word is ambiguous, and no suggestion is better than an
    // arbitrary one.
    return starts.size() == 1 ? starts.front() : std::string();
}

} // namespace

TEST(ClosestMatch, BoundedSearchesGiveTheFullScansAnswer)
{
    // Ids of one shape that differ by a few letters, transposed pairs, case and length, so that
    // many candidates lie within the bound of each word and ties are common.
    std::vector<std::string> candidates;
    // Six stems with ten tails give 60 texts, some of them equal, such as "page.value_" with "1"
    // and "page.value_1" with nothing.
    const char* const stems[] = {"page.value_", "page.valeu_", "Page.Value_", "pg.value_", "page.val", "page.value_1"};
    for (const char* stem : stems)
    {
        for (const char* tail : {"", "1", "12", "21", "123", "132", "a", "ab", "ba", "abc"})
        {
            candidates.push_back(std::string(stem) + tail);
        }
    }
    // An empty candidate in the first half and a repeat at the very end, so that skipping and ties
    // are also tested across the two halves.
    candidates.insert(candidates.begin() + 7, "");
    candidates.push_back("page.value_12");
    // The lengths reach each of the three distance limits as well as words too short for the
    // prefix search. Among them are exact ids, other case, swaps, lost or added letters, and a
    // word with its segments reversed.
    const std::vector<std::string> words = {
        "page.value_", "page.value_13", "PAGE.VALUE_21", "page.vlaue_123", "pag.value_ab", "page.value_abcd",
        "page.valu", "page", "pg.v", "ab", "a", "page.value_1234", "xpage.value_1", "egap.eulav_", "page.vale_x",
        "p", "pa", "page.value_12", "age.value_1", "Page.Valeu_b",
    };
    const zq::SuggestionIndex index(candidates);
    const std::size_t half = candidates.size() / 2;
    const std::vector<std::string> front(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(half));
    const std::vector<std::string> back(candidates.begin() + static_cast<std::ptrdiff_t>(half), candidates.end());
    const zq::SuggestionIndex frontIndex(front);
    const zq::SuggestionIndex backIndex(back);
    for (const std::string& word : words)
    {
        SCOPED_TRACE(word);
        // The plain scan sets the expected answer, and all the ways of passing the candidates have
        // to agree with it: one list, one index, either mix of the two, and two indexes.
        const std::string expected = ScanEveryDistance(word, candidates);
        EXPECT_EQ(zq::ClosestMatch(word, candidates), expected);
        EXPECT_EQ(zq::ClosestMatch(word, {index}), expected);
        EXPECT_EQ(zq::ClosestMatch(word, {frontIndex, back}), expected);
        EXPECT_EQ(zq::ClosestMatch(word, {front, backIndex}), expected);
        EXPECT_EQ(zq::ClosestMatch(word, {frontIndex, backIndex}), expected);
    }
}

// Lists of ids of one pattern in shuffled order, and words near them or one segment off, from a
// fixed seed: the walk that skips runs by their lengths and their first places in the list gives
// what a scan of every full distance gives.
TEST(ClosestMatch, SkippedRunsNeverHideTheAnswer)
{
    // The seed is fixed and captured by reference, so every run draws the same sequence and a
    // failure can be repeated. Adding or removing a draw changes all the data after it.
    std::uint32_t seed = 12345;
    // Gives a number from 0 to below - 1, so below must not be 0. The multiplication wraps modulo
    // 2^32, which is well defined for unsigned numbers. The low eight bits are shifted out because
    // they repeat after short periods in a generator of this kind.
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    const auto randomText = [&next](std::size_t most) {
        static constexpr char letters[] = "ab01._xA";
        std::string text;
        // At least one letter, so a text is never empty; the steps that pick a position in a word
        // rely on that.
        const std::size_t size = 1 + next(static_cast<std::uint32_t>(most));
        for (std::size_t i = 0; i < size; ++i)
        {
            // sizeof counts the terminating zero too, so one is taken off to draw only from the
            // eight letters.
            text += letters[next(sizeof(letters) - 1)];
        }
        return text;
    };
    for (int round = 0; round < 40; ++round)
    {
        std::vector<std::string> candidates;
        // Even rounds share a fixed stem and odd rounds draw one, so that the ids of a round
        // differ mostly in their digits.
        const std::string stem = round % 2 == 0 ? "p.t" : randomText(4);
        for (int n = 0; n < 300; ++n)
        {
            // Every third round ignores the stem and uses free texts of 1 to 9 letters. The others
            // add a number from 1000 to 1399, close enough together that ties and repeats are to
            // be expected.
            candidates.push_back(round % 3 == 0 ? randomText(9) : stem + std::to_string(1000 + next(400)));
        }
        // Shuffles from the end: each place is swapped with one at or before it. The order
        // matters, since a tie goes to the candidate that comes first.
        for (std::size_t i = candidates.size(); i > 1; --i)
        {
            std::swap(candidates[i - 1], candidates[next(static_cast<std::uint32_t>(i))]);
        }
        // Built after the shuffle, so that the index sees the candidates in their final order.
        const zq::SuggestionIndex index(candidates);
        for (int w = 0; w < 30; ++w)
        {
            // Starts from a real candidate, so that most words end up near something in the list.
            std::string word = candidates[next(static_cast<std::uint32_t>(candidates.size()))];
            switch (next(5))
            {
            case 0:
                // The position may equal the size, which puts the letter at the end.
                word.insert(next(static_cast<std::uint32_t>(word.size() + 1)), 1, 'b');
                break;
            case 1:
                // A candidate of one letter becomes an empty word here, for which no suggestion is
                // expected.
                word.erase(next(static_cast<std::uint32_t>(word.size())), 1);
                break;
            case 2:
                // A whole extra segment moves the word away from its candidate and makes it
                // longer.
                word += "." + randomText(3);
                break;
            case 3:
                word = randomText(11);
                break;
            default:
                // Replaces one letter. The look-up ignores case, so 'X' changes nothing where an x
                // already stood.
                word[next(static_cast<std::uint32_t>(word.size()))] = 'X';
                break;
            }
            SCOPED_TRACE(word);
            const std::string expected = ScanEveryDistance(word, candidates);
            EXPECT_EQ(zq::ClosestMatch(word, {index}), expected);
            EXPECT_EQ(zq::ClosestMatch(word, candidates), expected);
        }
    }
}

// A budget bounds the work of many searches: while it lasts they answer as without one; a search
// that overruns it, and every one after, gives no suggestion, so the hint falls back.
TEST(ClosestMatch, ABudgetEndsTheSuggestionsWhenSpent)
{
    std::vector<std::string> ids;
    for (int n = 0; n < 2000; ++n)
    {
        // The ids run from page.setting_10000 to page.setting_11999. All have one length and a
        // long common beginning, so a search has many near candidates to work through.
        ids.push_back("page.setting_" + std::to_string(10000 + n));
    }
    const zq::SuggestionIndex index(ids);
    zq::SuggestionBudget plenty(1000000);
    EXPECT_EQ(zq::DidYouMeanHint("page.setitng_10005", {index}, "write an id", &plenty),
              "did you mean 'page.setting_10005'?");
    // Ten ids, 10000 to 10009, are 1 away from this word, and the earliest of them wins. This time
    // the ids come as a plain list, with the same budget passed on.
    EXPECT_EQ(zq::DidYouMeanHint("page.setting_1000x", {ids}, "write an id", &plenty),
              "did you mean 'page.setting_10000'?");
    // Shows that the searches drew on the budget; without this the two answers above would also
    // pass if it were ignored.
    EXPECT_LT(plenty.Left(), 1000000u);

    // Too little for one search over these ids. The search that overruns gives the fallback, not
    // the best match found so far, and what is left stops at 0.
    zq::SuggestionBudget scant(40);
    EXPECT_EQ(zq::DidYouMeanHint("page.setitng_10005", {index}, "write an id", &scant), "write an id");
    EXPECT_EQ(scant.Left(), 0u);
    // Spent for good: even a word that is a candidate gets the fallback.
    EXPECT_EQ(zq::DidYouMeanHint("page.setting_10005", {index}, "write an id", &scant), "write an id");
    // The same word without a budget finds itself, so the fallback above came from the spent
    // budget and not from the word.
    EXPECT_EQ(zq::DidYouMeanHint("page.setting_10005", {index}, "write an id"), "did you mean 'page.setting_10005'?");
}

// The fallback is returned as it is when nothing matches, even when it is empty, and an empty word
// goes straight to it.
TEST(DidYouMeanHint, HintOrFallback)
{
    const std::vector<std::string> kinds = {"toggle", "slider", "choice"};
    EXPECT_EQ(zq::DidYouMeanHint("sldier", kinds, "write toggle"), "did you mean 'slider'?");
    EXPECT_EQ(zq::DidYouMeanHint("zzzzzz", kinds, "write toggle"), "write toggle");
    EXPECT_EQ(zq::DidYouMeanHint("zzzzzz", kinds, ""), "");
    EXPECT_EQ(zq::DidYouMeanHint("", kinds, "fallback"), "fallback");
}

TEST(Quote, QuotesAndEscapesOnlyControlBytes)
{
    struct Case
    {
        std::string text;
        std::string quoted;
    };
    // Inner quotes and backslashes stay as they are, so the result is for reading in a message and
    // cannot be parsed back. The row with a zero byte gives its length, because a string built
    // from the pointer alone would end before it.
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
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(zq::Quote(c.text), c.quoted);
    }
}

// The cap counts names: 13 names with a cap of 12 show twelve and then an ellipsis in place of the
// rest, while exactly 12 show no ellipsis.
TEST(JoinNames, CapsTheList)
{
    std::vector<std::string> thirteen;
    for (char c = 'a'; c < 'a' + 13; ++c)
    {
        thirteen.emplace_back(1, c);
    }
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
        std::string controlsOnly;
    };
    // Both functions treat control bytes alike; only quotes and backslashes separate them, as the
    // second and third rows show. Space and '~' are the ends of the printable ASCII range and
    // stay, while 0x7F just after it is escaped.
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
        unsigned char byte;
        const char* text;
    };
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
    // With "a" and a two-byte character, a cut at 2 would fall inside the character and moves back
    // to 1; a cut at 3 fits. In the last row the cut at 3 follows a complete character, so it
    // stays although the next byte looks like a continuation. The literal "a\xC3" "b" is in two
    // pieces because b is a hex digit and would become part of the escape.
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
        // PrintToString is used because some rows hold broken UTF-8, which is easier to read in a
        // failure message when printed that way.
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
    // '[' and '{', '@' and '`', and the second bytes of the two accented letters differ only in
    // the bit that separates upper from lower case in ASCII. Folding by that bit alone would call
    // them equal.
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
    // Seven bytes, the last of them zero: the whole length has to be compared, since a comparison
    // that stopped at the zero would accept it as "slider".
    EXPECT_FALSE(zq::IsOneOf(std::string("slider\0", 7), kinds));
    EXPECT_FALSE(zq::IsOneOf(std::string(), kinds));
}
