// Tests of the recipe lexer, as a table of inputs and their tokens.
#include "ZQHints.h"
#include "ZQLexer.h"
#include "Text/ZQTextTestSupport.h"
#include "ZQValue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

using zq::test::DumpDiagnostics;

// Feeds short recipe texts to the lexer and compares tokens, findings and positions with expected
// strings. Lex runs a new lexer on one input and returns its tokens and diagnostics together, and
// DumpTokens flattens the tokens so that a table row needs a single string comparison. The tables
// cover token kinds, recovery after errors, full message texts and source columns. The remaining
// tests deal with dropped comments, a lexer without name or diagnostics, the storage behind token
// texts, the UTF-8 helpers, and how a token describes and classifies itself.
struct LexResult
{
    std::vector<zq::Token> tokens;
    zq::Diagnostics diagnostics;
};

// Each call starts from a new lexer, so no lexer settings carry over from one table row to the
// next. Comments stay in the token list unless the caller passes false, which lets the tables
// check their text.
LexResult Lex(const std::string& text, bool keepComments = true)
{
    LexResult result;
    zq::Lexer lexer;
    lexer.text = text;
    // This name ends up in the token locations and at the front of the full diagnostic texts, so
    // expected strings further down depend on it.
    lexer.documentName = std::make_shared<const std::string>("t.zqset");
    // The lexer reports through this pointer, so the list must exist for the whole of Run. That is
    // why result is declared before the lexer and returned only after Run has ended.
    lexer.diagnostics = &result.diagnostics;
    lexer.keepComments = keepComments;
    lexer.Run(result.tokens);
    return result;
}

// One word per token: the kind and what it holds, blank-separated, so a table row shows the whole
// token list.
std::string DumpTokens(const std::vector<zq::Token>& tokens)
{
    std::string out;
    for (const zq::Token& token : tokens)
    {
        if (!out.empty())
        {
            out += ' ';
        }
        switch (token.kind)
        {
        case zq::TokenKind::Word:
            out += token.text;
            break;
        case zq::TokenKind::String:
            // Escaping keeps quotes, backslashes and line breaks inside the string visible, so
            // they cannot be confused with the dump's own layout.
            out += "str(" + zq::EscapeString(token.text) + ")";
            break;
        case zq::TokenKind::Number:
            // Shows the written digits, the unit after a bar if there is one, and the parsed
            // value. For 60Hz that gives num(60|hz=60), which also shows the unit in lower case;
            // 007 gives num(007=7), where text and value differ.
            out += "num(" + token.text + (token.unit.empty() ? "" : "|" + token.unit) + "=" +
                   zq::FormatNumber(token.number) + ")";
            break;
        case zq::TokenKind::Colour:
        {
            // Eight hex digits and the closing null take 9 bytes, so 16 are enough. The value
            // reads as RRGGBBAA: #abcd doubles each digit to AABBCCDD, and #fff, which names no
            // alpha, gets FF there.
            char hex[16];
            std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(token.colour));
            out += "col(" + token.text + "=" + hex + ")";
            break;
        }
        case zq::TokenKind::Symbol:
            // A line break is a symbol whose text is a single line feed, so it gets a readable
            // name. Other symbols are escaped because a block comment is a symbol too and may hold
            // line feeds itself.
            out += token.text == "\n" ? std::string("NL") : "sym(" + zq::EscapeString(token.text) + ")";
            break;
        case zq::TokenKind::End:
            out += "END";
            break;
        }
    }
    return out;
}

} // namespace

// Checks tokens and findings side by side, because an error does not stop the lexer. It reports
// the spot and goes on, either keeping a substitute token, as 1.2.3 becomes a string, or dropping
// the character, as with '@'. Each expected list finishes with END, so a run that stopped early
// would fail its row.
TEST(Lexer, TokensAndDiagnostics)
{
    struct Case
    {
        // Some rows split the literal, as in "\x01" "b", because a C++ hex escape takes in all hex
        // digits that follow it, and b is one.
        std::string text;
        // Expected list in the form DumpTokens writes. A number out of range keeps its digits here
        // but has the value 0, as the row of 400 nines shows.
        std::string tokens;
        // One line per finding with position, code and message, but without the hint. An empty
        // string demands that nothing was reported, so an unexpected finding fails the row just as
        // a missing one does.
        std::string diagnostics;
    };
    // Neighbouring rows often differ by one character that changes the result. In "a -1" the minus
    // stands apart from a and touches the digit, so it belongs to the number; in "a-1" it touches
    // the end of a value and becomes an operator. In "1..5" the two dots form one symbol between
    // two numbers, while the single dot of "5." is reported at column 2 and dropped. A color takes
    // letters, digits and underscores, so "#abcz_1.5" breaks at the dot and leaves 5 as a number.
    const Case cases[] = {
        {"", "END", ""},
        {"\xEF\xBB\xBF", "END", ""},
        {"\xEF\xBB\xBFtoggle", "toggle END", ""},
        // the minus rule: a minus touching the end of a value subtracts
        {"a-1", "a sym(-) num(1=1) END", ""},
        {"a -1", "a num(-1=-1) END", ""},
        {"f(-1)", "f sym(() num(-1=-1) sym()) END", ""},
        {"(x)-1", "sym(() x sym()) sym(-) num(1=1) END", ""},
        {"x[0]-1", "x sym([) num(0=0) sym(]) sym(-) num(1=1) END", ""},
        {"\"s\"-1 #fff-1", "str(s) sym(-) num(1=1) col(#fff=FFFFFFFF) sym(-) num(1=1) END", ""},
        {"a=-1", "a sym(=) num(-1=-1) END", ""},
        {"a\n-1", "a NL num(-1=-1) END", ""},
        {"a // c\n-1", "a sym(// c) NL num(-1=-1) END", ""},
        {"- 1 -x", "sym(-) num(1=1) sym(-) x END", ""},
        // numbers and units
        {"120ms 1.5x 0.5 -2 100% 60Hz", "num(120|ms=120) num(1.5|x=1.5) num(0.5=0.5) num(-2=-2) num(100|%=100) num(60|hz=60) END", ""},
        {"007 1.25", "num(007=7) num(1.25=1.25) END", ""},
        {"1..5", "num(1=1) sym(..) num(5=5) END", ""},
        {"5.", "num(5=5) END", "1:2 ZQ101 unexpected '.'\n"},
        {"1.2.3", "str(1.2.3) END", "1:1 ZQ104 '1.2.3' is not a number\n"},
        {"2k4", "str(2k4) END", "1:1 ZQ104 '2k4' is not a number\n"},
        {"1e5", "str(1e5) END", "1:1 ZQ104 '1e5' is not a number\n"},
        {"3_000", "str(3_000) END", "1:1 ZQ104 '3_000' is not a number\n"},
        {"10px.5", "str(10px.5) END", "1:1 ZQ104 '10px.5' is not a number\n"},
        {"-1.5e3.x%y, 2", "str(-1.5e3.x%y) sym(,) num(2=2) END", "1:1 ZQ104 '-1.5e3.x%y' is not a number\n"},
        {std::string(400, '9'), "num(" + std::string(400, '9') + "=0) END",
         "1:1 ZQ104 '" + std::string(400, '9') + "' is out of range\n"},
        // words
        {"graphics.vsync $base a_1.b2 x.1 _x", "graphics.vsync $base a_1.b2 x.1 _x END", ""},
        {"a.", "a END", "1:2 ZQ101 unexpected '.'\n"},
        {"a..b", "a sym(..) b END", ""},
        {"$ $1", "num(1=1) END", "1:1 ZQ101 unexpected character '$'\n1:3 ZQ101 unexpected character '$'\n"},
        // colours
        {"#fff #336699CC #abcd #A0b1C2", "col(#fff=FFFFFFFF) col(#336699CC=336699CC) col(#abcd=AABBCCDD) col(#A0b1C2=A0B1C2FF) END", ""},
        {"#12345", "col(#12345=00000000) END", "1:1 ZQ105 '#12345' is not a color\n"},
        {"#ggg", "col(#ggg=00000000) END", "1:1 ZQ105 '#ggg' is not a color\n"},
        {"#abcz_1.5", "col(#abcz_1=00000000) num(5=5) END", "1:1 ZQ105 '#abcz_1' is not a color\n1:8 ZQ101 unexpected '.'\n"},
        {"# x", "col(#=00000000) x END", "1:1 ZQ105 '#' is not a color\n"},
        // strings and escapes
        {"\"a\\\"b\\\\c\\nd\\te\"", "str(a\\\"b\\\\c\\nd\\te) END", ""},
        {"\"\\u{1F600}\\u{E9}\"", "str(\xF0\x9F\x98\x80\xC3\xA9) END", ""},
        {"\"a\\u{110000}b\"", "str(ab) END", "1:3 ZQ103 invalid \\u{\xE2\x80\xA6} escape\n"},
        {"\"\\u{}\" x", "str() x END", "1:2 ZQ103 invalid \\u{\xE2\x80\xA6} escape\n"},
        {"\"\\u{1234567}z\"", "str(z) END", "1:2 ZQ103 invalid \\u{\xE2\x80\xA6} escape\n"},
        {"\"\\u{0}\"", "str() END", "1:2 ZQ103 invalid \\u{\xE2\x80\xA6} escape\n"},
        {"\"\\u{D800}\"", "str() END", "1:2 ZQ103 invalid \\u{\xE2\x80\xA6} escape\n"},
        // a bad escape stops at the closing quote, which still closes the string
        {"\"\\u{12\" x", "str() x END", "1:2 ZQ103 invalid \\u{\xE2\x80\xA6} escape\n"},
        {"\"\\u12\"", "str(12) END", "1:2 ZQ103 \\u needs a code point in braces\n"},
        {"\"\\q\\\xC3\xA9\"", "str(q\xC3\xA9) END", "1:2 ZQ103 unknown escape '\\q'\n1:4 ZQ103 unknown escape '\\\xC3\xA9'\n"},
        {"\"\\\x01\"", "str(\\u{1}) END", "1:2 ZQ103 unknown escape '\\\\u{1}'\n"},
        {"\"\\\xFF\"", "str(\xEF\xBF\xBD) END", "1:2 ZQ103 unknown escape '\\\xEF\xBF\xBD'\n"},
        {"\"a\tb\"", "str(a\\tb) END", ""},
        {"\"a\x01" "b\x7F\"", "str(ab) END", "1:3 ZQ103 a string cannot hold a raw control character\n"
                                              "1:5 ZQ103 a string cannot hold a raw control character\n"},
        {"\"open\nx", "str(open) NL x END", "1:1 ZQ102 this string is not closed on its line\n"},
        {"\"open\\", "str(open) END", "1:1 ZQ102 this string is not closed on its line\n"},
        {"\"\xFF\xFE\xC3\xA9\"", "str(\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9) END", "1:2 ZQ109 this string is not valid UTF-8\n"},
        {"'single' x", "str(single) x END", "1:1 ZQ108 strings use double quotes, not single quotes\n"},
        {"'it\"s", "str(it\\\"s) END",
         "1:1 ZQ108 strings use double quotes, not single quotes\n1:1 ZQ102 this string is not closed on its line\n"},
        // comments
        {"a // note \t \nb", "a sym(// note) NL b END", ""},
        {"a /* x */ b", "a sym(/* x */) b END", ""},
        {"/* 1\n2\r\n3 */ b", "sym(/* 1\\n2\\n3 */) NL b END", ""},
        {"/* 1\n2 */  \nb", "sym(/* 1\\n2 */) NL b END", ""},
        {"/* 1\n2 */ // c\nb", "sym(/* 1\\n2 */) sym(// c) NL b END", ""},
        {"/* 1\n2 */", "sym(/* 1\\n2 */) END", ""},
        {"/*/ x", "sym(/*/ x) END", "1:1 ZQ106 this block comment is never closed\n"},
        // operators and stray characters
        {".. == != <= >= && || ->", "sym(..) sym(==) sym(!=) sym(<=) sym(>=) sym(&&) sym(||) sym(->) END", ""},
        {"{}()[],;=:<>!+-*/", "sym({) sym(}) sym(() sym()) sym([) sym(]) sym(,) sym(;) sym(=) sym(:) sym(<) sym(>) sym(!) sym(+) sym(-) sym(*) sym(/) END", ""},
        {"a & b | c", "a sym(&&) b sym(||) c END",
         "1:3 ZQ101 a single '&' is not an operator\n1:7 ZQ101 a single '|' is not an operator\n"},
        {"@@@", "END", "1:1 ZQ101 unexpected character '@'\n1:2 ZQ101 unexpected character '@'\n1:3 ZQ101 unexpected character '@'\n"},
        {"\x01\x7F~", "END", "1:1 ZQ101 unexpected character U+0001\n1:2 ZQ101 unexpected character U+007F\n1:3 ZQ101 unexpected character '~'\n"},
        {"\xC3\xA9 \xE2\x82\xAC", "END", "1:1 ZQ107 unexpected character '\xC3\xA9' outside a string\n"
                                         "1:3 ZQ107 unexpected character '\xE2\x82\xAC' outside a string\n"},
        {"\xFF\xC3", "END", "1:1 ZQ109 this file is not valid UTF-8\n1:2 ZQ109 this file is not valid UTF-8\n"},
        // line breaks
        {"a\r\nb\rc\nd", "a NL b NL c NL d END", ""},
        {"a \v\f b", "a b END", ""},
    };
    for (const Case& c : cases)
    {
        // Names the row in a failure message; the input is escaped because many rows hold control
        // bytes or broken UTF-8.
        SCOPED_TRACE(zq::EscapeString(c.text));
        const LexResult result = Lex(c.text);
        // Both checks are non-fatal, so one run reports wrong tokens as well as wrong findings,
        // and the rows after a failing one still run.
        EXPECT_EQ(DumpTokens(result.tokens), c.tokens);
        EXPECT_EQ(DumpDiagnostics(result.diagnostics), c.diagnostics);
    }
}

// Each lexer diagnostic in full, as a user sees it: code, severity, message and hint.
TEST(Lexer, DiagnosticTexts)
{
    struct Case
    {
        std::string text;
        // The form is document:line:column, severity and code, then the message with its hint in
        // parentheses. A change to the wording of a message or hint has to be repeated here.
        std::string diagnostic;
    };
    // Some hints depend on the input. An unclosed string asks for the quote it was opened with, so
    // "x and 'x get different hints, and the hint for 1px2 repeats that text in quotes.
    const Case cases[] = {
        {"&", "t.zqset:1:1: error ZQ101: a single '&' is not an operator (write && (or 'and'))"},
        {"|", "t.zqset:1:1: error ZQ101: a single '|' is not an operator (write || (or 'or'))"},
        {".", "t.zqset:1:1: error ZQ101: unexpected '.' (numbers need a digit on both sides of the point (0.5) "
              "and paths have no spaces or final dot (graphics.vsync))"},
        {"\x1B", "t.zqset:1:1: error ZQ101: unexpected character U+001B (remove it, or put text in double quotes)"},
        {"?", "t.zqset:1:1: error ZQ101: unexpected character '?' (remove it, or put text in double quotes)"},
        {"\"x", "t.zqset:1:1: error ZQ102: this string is not closed on its line (close it with \"; write \\n for "
                "a line break)"},
        {"'x", "t.zqset:1:1: error ZQ102: this string is not closed on its line (close it with '; write \\n for "
               "a line break)"},
        {"\"\x02\"", "t.zqset:1:2: error ZQ103: a string cannot hold a raw control character (write \\n for a line "
                     "break, \\t for a tab, or \\u{hex} for another character)"},
        {"\"\\u{x}\"", "t.zqset:1:2: error ZQ103: invalid \\u{\xE2\x80\xA6} escape (write 1 to 6 hex digits of a "
                       "Unicode code point, e.g. \\u{E9})"},
        {"\"\\u\"", "t.zqset:1:2: error ZQ103: \\u needs a code point in braces (write \\u{1F600})"},
        {"\"\\a\"", "t.zqset:1:2: error ZQ103: unknown escape '\\a' (write \\\" \\\\ \\n \\t or \\u{hex}; a single "
                    "backslash is \\\\)"},
        {"1px2", "t.zqset:1:1: error ZQ104: '1px2' is not a number (a unit is letters right after the number "
                 "(120ms, 15%, 1.5x); write other text in quotes: \"1px2\")"},
        {"1" + std::string(320, '0'), "t.zqset:1:1: error ZQ104: '1" + std::string(320, '0') +
                                          "' is out of range (write a smaller number)"},
        {"#12", "t.zqset:1:1: error ZQ105: '#12' is not a color (write #RGB, #RGBA, #RRGGBB or #RRGGBBAA with hex "
                "digits 0-9 and A-F)"},
        {"/*", "t.zqset:1:1: error ZQ106: this block comment is never closed (close it with */)"},
        {"\xCE\xA9", "t.zqset:1:1: error ZQ107: unexpected character '\xCE\xA9' outside a string (ids use the "
                     "letters a-z, digits and '_'; put text in double quotes)"},
        {"'x'", "t.zqset:1:1: error ZQ108: strings use double quotes, not single quotes (write \"text\")"},
        {"\x80", "t.zqset:1:1: error ZQ109: this file is not valid UTF-8 (save the file as UTF-8)"},
        {"\"\xC0\x80\"", "t.zqset:1:2: error ZQ109: this string is not valid UTF-8 (save the file as UTF-8)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(zq::EscapeString(c.text));
        const LexResult result = Lex(c.text);
        // Collecting all texts first lets a failing match print the whole list.
        std::vector<std::string> texts;
        for (const zq::Diagnostic& d : result.diagnostics)
        {
            texts.push_back(d.ToText());
        }
        // Contains is used instead of equality because an input can cause more than one finding:
        // an unclosed single-quoted string is reported for its quotes (ZQ108) and for its missing
        // end (ZQ102).
        EXPECT_THAT(texts, testing::Contains(c.diagnostic));
    }
}

// Columns start at 1 and count characters, not bytes; a tab counts as one, and a leading byte
// order mark takes none. The printer's test for touching tokens relies on these columns.
TEST(Lexer, LocationsCountCharactersAndLines)
{
    struct Case
    {
        std::string text;
        // End is listed too because its position shows where the lexer stood after the last
        // character, which catches a miscount in skipped text that no other token follows.
        std::string where; // line:column of each token, End included
    };
    const Case cases[] = {
        {"", "1:1"},
        {"\xEF\xBB\xBF" "a", "1:1 1:2"},
        {"\xC3\xA9\"\xC3\xA9\" b", "1:2 1:6 1:7"}, // the stray é is dropped but counts one column
        {"\ta\tb", "1:2 1:4 1:5"},
        {"a\r\nb", "1:1 1:2 2:1 2:2"},
        {"a\rb", "1:1 1:2 2:1 2:2"},
        {"a\n\nb", "1:1 1:2 2:1 3:1 3:2"},
        {"/* \xE2\x82\xAC\r\n\r */ x", "1:1 3:4 3:5 3:6"},
        {"\"\\u{zz\rq\" x", "1:1 1:7 2:1 2:2 2:5"}, // a broken escape stops at a lone carriage return
        {"\"a\xFF\xC3\xA9\" x", "1:1 1:7 1:8"},
        // every byte that starts no character takes a column, wherever it is skipped
        {"a\x80 b", "1:1 1:4 1:5"},
        {"x >\x9f= 1", "1:1 1:3 1:5 1:7 1:8"},
        {"\"a\x80\" b", "1:1 1:6 1:7"},
        {"\"\\\x80\" b", "1:1 1:6 1:7"},
        {"\"\\\xC3\xA9\" b", "1:1 1:6 1:7"},
        {"/*\x80\xE2\x82*/x", "1:1 1:8 1:9"},
        {"\"\\u{\x80\" b", "1:1 1:8 1:9"},
        {"x\xE2\x82\xAC\"s\" a", "1:1 1:3 1:7 1:8"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(zq::EscapeString(c.text));
        const LexResult result = Lex(c.text);
        std::string where;
        for (const zq::Token& token : result.tokens)
        {
            where += (where.empty() ? "" : " ") + token.where.LineColumnText();
            // This has to be the fatal form, since the next check dereferences the pointer.
            ASSERT_TRUE(token.where.document != nullptr);
            EXPECT_EQ(*token.where.document, "t.zqset");
        }
        // Comparing the joined list also catches a missing or an extra token, which checking them
        // one by one could overlook.
        EXPECT_EQ(where, c.where);
    }
}

// Dropping comments must not change where statements end, so both modes have to give the same line
// breaks.
TEST(Lexer, CommentsAreDroppedUnlessKept)
{
    // Holds the three cases that matter: a line comment, a block comment across lines and a block
    // comment within one line.
    const std::string text = "a // one\n/* two\nthree */ b /* four */";
    // The first NL is the line feed after "// one". The second stands for the block comment that
    // spans two lines: the comment goes, its line break stays. The comment within one line leaves
    // nothing.
    EXPECT_EQ(DumpTokens(Lex(text, false).tokens), "a NL NL b END");
    EXPECT_EQ(DumpTokens(Lex(text, true).tokens), "a sym(// one) NL sym(/* two\\nthree */) NL b sym(/* four */) END");
}

TEST(Lexer, SnippetWithoutNameOrDiagnostics)
{
    // Theme snippets lex without a document name and may drop the diagnostics.
    zq::Lexer lexer;
    // The color is invalid on purpose, so the lexer has something to report while no list is there
    // to receive it.
    const std::string text = "#zz 1";
    lexer.text = text;
    std::vector<zq::Token> tokens;
    lexer.Run(tokens);
    // The broken color still yields a token, with value 0, and lexing goes on to the number.
    // Without a diagnostics list this zero is all the caller gets to see.
    EXPECT_EQ(DumpTokens(tokens), "col(#zz=00000000) num(1=1) END");
    // With no name set the location's document is null, so code that prints a location has to
    // allow for that.
    EXPECT_EQ(tokens[0].where.document, nullptr);
}

// A run without kept texts keeps each token's own text for the process, never the text it lexed:
// a process that lexes many texts keeps only their distinct snippets, and lexing one again adds none.
TEST(Lexer, ARunWithoutKeptTextsKeepsOnlyItsTokensTexts)
{
    // The 2000 lines are identical, so the text is long while its distinct snippets are few. The
    // string holds an escape, so its token text differs from the bytes in the source and cannot
    // simply refer to them.
    std::string text;
    for (int line = 0; line < 2000; ++line)
    {
        text += "volume \"Loud\\n\" 60hz // note\n";
    }
    // Holds addresses, not texts. They are compared in the second run, after the first run's
    // tokens and its input copy are gone, and are not dereferenced.
    std::vector<const char*> firstRun;
    for (int run = 0; run < 2; ++run)
    {
        // Each run lexes its own copy, which is destroyed at the end of the pass, so the texts do
        // not come from one shared input.
        const std::string copy = text;
        const LexResult result = Lex(copy);
        // Five tokens a line (word, string, number, comment, line feed) and one End make 10001.
        // The check is fatal because the second run indexes firstRun by token position and would
        // read past its end if the counts differed.
        ASSERT_EQ(result.tokens.size(), 2000u * 5 + 1);
        for (std::size_t i = 0; i < result.tokens.size(); ++i)
        {
            const zq::Token& token = result.tokens[i];
            SCOPED_TRACE(token.Describe());
            // The text is the kept snippet itself, not a part of a kept copy of the whole text (line
            // feeds and the End view constants of their own).
            if (token.kind != zq::TokenKind::Symbol || token.IsComment())
            {
                // Compares addresses, because equal characters would prove nothing about storage.
                // Keeping a text that is already kept has to return the same snippet, so a token
                // that viewed any other memory would differ here.
                EXPECT_EQ(token.text.data(), zq::KeepForProcess(token.text).data());
            }
            // The unit is stored apart from the text (60hz has text 60 and unit hz), so it needs
            // an address check of its own.
            EXPECT_EQ(token.unit.data(), zq::KeepForProcess(token.unit).data());
            if (run == 0)
            {
                firstRun.push_back(token.text.data());
            }
            else
            {
                // The same address in the second run shows that lexing the text again reused the
                // snippets of the first. Line feeds are included here, though the check above
                // leaves them out.
                EXPECT_EQ(token.text.data(), firstRun[i]);
            }
        }
        // Looks at the first line as text too, since the address checks would also accept tokens
        // with wrong contents.
        EXPECT_EQ(DumpTokens({result.tokens.begin(), result.tokens.begin() + 5}),
                  "volume str(Loud\\n) num(60|hz=60) sym(// note) NL");
    }
}

// Each failure has the same result: length 1, U+FFFD and valid false. A caller can therefore step
// over one byte and try again, which is how a string with two stray bytes comes to hold two
// replacement characters.
TEST(Lexer, DecodeUtf8OrReplace)
{
    struct Case
    {
        std::string bytes;
        // Bytes to advance. It is 1 for a broken sequence however many bytes that seemed to
        // announce, so a good character right after the bad byte is not swallowed.
        std::size_t length;
        std::uint32_t codePoint;
        // Needed besides the code point, because U+FFFD is also a real character that a text may
        // contain.
        bool valid;
    };
    // The rows sit on both sides of the limits. ED 9F BF is D7FF, the last code point before the
    // surrogates, and ED A0 80 would be D800; F4 8F BF BF is 10FFFF and F4 90 80 80 would be
    // 110000. E0 9F BF would give 7FF, which fits in two bytes, so the three-byte form is
    // overlong.
    const Case cases[] = {
        {"A", 1, 0x41, true},
        {"\xC3\xA9", 2, 0xE9, true},
        {"\xE2\x82\xAC", 3, 0x20AC, true},
        {"\xF0\x9F\x98\x80", 4, 0x1F600, true},
        {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF, true},
        {"\xED\x9F\xBF", 3, 0xD7FF, true},
        {"\xC0\x80", 1, 0xFFFD, false},         // overlong
        {"\xE0\x9F\xBF", 1, 0xFFFD, false},     // overlong
        {"\xF0\x8F\xBF\xBF", 1, 0xFFFD, false}, // overlong
        {"\xED\xA0\x80", 1, 0xFFFD, false},     // surrogate
        {"\xF4\x90\x80\x80", 1, 0xFFFD, false}, // above 10FFFF
        {"\xE2\x82", 1, 0xFFFD, false},         // cut short by the end
        {"\xE2" "A\xAC", 1, 0xFFFD, false},      // not a continuation
        {"\x80", 1, 0xFFFD, false},
        {"\xF8\x88\x80\x80\x80", 1, 0xFFFD, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(zq::EscapeString(c.bytes));
        const zq::DecodedCharacter decoded = zq::DecodeUtf8OrReplace(c.bytes, 0);
        EXPECT_EQ(decoded.length, c.length);
        EXPECT_EQ(decoded.codePoint, c.codePoint);
        EXPECT_EQ(decoded.valid, c.valid);
    }
    // An offset equal to the size is allowed and gives an invalid result.
    EXPECT_FALSE(zq::DecodeUtf8OrReplace("ab", 2).valid);
    // The offset counts bytes, so 1 points at the first byte of é.
    EXPECT_EQ(zq::DecodeUtf8OrReplace("a\xC3\xA9", 1).codePoint, 0xE9u);
}

TEST(Lexer, AppendUtf8RoundTripsThroughDecode)
{
    // These are the edges where the encoded length changes, 7F to 80, 7FF to 800 and FFFF to
    // 10000, and the two neighbours of the surrogate range, which has no valid encoding.
    for (const std::uint32_t codePoint : {0x1u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFFu, 0x10000u,
                                          0x10FFFFu})
    {
        SCOPED_TRACE(codePoint);
        std::string bytes;
        zq::AppendUtf8(bytes, codePoint);
        const zq::DecodedCharacter decoded = zq::DecodeUtf8OrReplace(bytes, 0);
        EXPECT_TRUE(decoded.valid);
        // Shows that exactly one character was appended, since a leftover byte would make the
        // string longer than the decoded length.
        EXPECT_EQ(decoded.length, bytes.size());
        EXPECT_EQ(decoded.codePoint, codePoint);
    }
}

TEST(Token, Describe)
{
    const zq::SourceLocation nowhere;
    // MakeToken takes no unit, so the number rows set it afterwards.
    auto number = [&](const char* text, const char* unit) {
        zq::Token token = zq::MakeToken(zq::TokenKind::Number, text, nowhere);
        token.unit = unit;
        return token;
    };
    // Forty bytes is the longest string text shown whole, not counting the quotes around it. One
    // more byte cuts it to 37 and three dots, which is 40 again.
    const std::string forty(40, 'x');
    struct Case
    {
        zq::Token token;
        std::string description;
    };
    // The limit applies to the escaped form: 36 x and two line feeds make 36 + 4 = 40 bytes and
    // stay whole. With 35 x the two bytes of é end exactly at 37, so é is kept before the dots;
    // with 36 x it would not fit and is left out. The last row uses a kind outside the named ones
    // and still gets its quoted text.
    const Case cases[] = {
        {zq::MakeToken(zq::TokenKind::Word, "vsync", nowhere), "'vsync'"},
        {zq::MakeToken(zq::TokenKind::String, "a\"b\\c\nd\re", nowhere), "string \"a\\\"b\\\\c\\nd\\u{D}e\""},
        {zq::MakeToken(zq::TokenKind::String, forty, nowhere), "string \"" + forty + "\""},
        {zq::MakeToken(zq::TokenKind::String, forty + "y", nowhere), "string \"" + std::string(37, 'x') + "...\""},
        // the cut counts escaped bytes: 36 x and one \n make 38
        {zq::MakeToken(zq::TokenKind::String, std::string(36, 'x') + "\n\n", nowhere),
         "string \"" + std::string(36, 'x') + "\\n\\n\""},
        // the cut never splits a character: é would straddle byte 37, so it ends before it
        {zq::MakeToken(zq::TokenKind::String, std::string(36, 'x') + "\xC3\xA9" + forty, nowhere),
         "string \"" + std::string(36, 'x') + "...\""},
        {zq::MakeToken(zq::TokenKind::String, std::string(35, 'x') + "\xC3\xA9" + forty, nowhere),
         "string \"" + std::string(35, 'x') + "\xC3\xA9...\""},
        {number("60", "hz"), "number 60hz"},
        {number("-1.5", ""), "number -1.5"},
        {zq::MakeToken(zq::TokenKind::Colour, "#FFF", nowhere), "color #FFF"},
        {zq::MakeToken(zq::TokenKind::Symbol, "\n", nowhere), "end of line"},
        {zq::MakeToken(zq::TokenKind::Symbol, "==", nowhere), "'=='"},
        {zq::MakeToken(zq::TokenKind::Symbol, "/* a\nb */", nowhere), "'/* a\\nb */'"},
        {zq::MakeToken(zq::TokenKind::End, "", nowhere), "end of file"},
        {zq::MakeToken(static_cast<zq::TokenKind>(9), "odd", nowhere), "'odd'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.token.Describe(), c.description);
    }
}

// Each predicate looks at the kind as well as the text, so quoted text is not taken for a keyword
// or a comment.
TEST(Token, Predicates)
{
    const zq::SourceLocation nowhere;
    const zq::Token word = zq::MakeToken(zq::TokenKind::Word, "toggle", nowhere);
    EXPECT_TRUE(word.IsWord("toggle"));
    // Words match by exact case and full length; a longer word with the same beginning is a
    // different word.
    EXPECT_FALSE(word.IsWord("Toggle"));
    EXPECT_FALSE(word.IsWord("toggles"));
    EXPECT_FALSE(zq::MakeToken(zq::TokenKind::String, "toggle", nowhere).IsWord("toggle"));

    EXPECT_TRUE(zq::MakeToken(zq::TokenKind::Symbol, "// x", nowhere).IsComment());
    EXPECT_TRUE(zq::MakeToken(zq::TokenKind::Symbol, "/**/", nowhere).IsComment());
    // A single slash is the division operator, so the second character has to decide.
    EXPECT_FALSE(zq::MakeToken(zq::TokenKind::Symbol, "/", nowhere).IsComment());
    EXPECT_FALSE(zq::MakeToken(zq::TokenKind::String, "// x", nowhere).IsComment());
}
