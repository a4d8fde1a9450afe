// Tests of the statement parser.
#include "ZQHints.h"
#include "ZQLexer.h"
#include "ZQPrinter.h"
#include "ZQSyntax.h"
#include "Text/ZQTextTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace
{

using zq::test::DumpDiagnostics;
using zq::test::Repeat;

// Feeds short texts to zq::ParseText and compares what comes back with expected strings. The dump
// helpers flatten a document into one line, each building on the one before, so a whole tree can
// sit beside its input in a table. One table checks trees with short diagnostics and another the
// full wording with its hints. Later tests cover the nesting limit, very large inputs, a reused
// document, unnamed texts and argument spans. The last one feeds random input and demands that
// cleanly parsed text survives printing and reparsing unchanged.
std::string JoinComments(const std::vector<std::string>& comments)
{
    std::string out;
    for (const std::string& comment : comments)
    {
        // Testing out for emptiness is enough to place the separator, because each entry adds at
        // least one character: an empty one becomes "~". So {"", "// a"} gives "~, // a".
        out += (out.empty() ? "" : ", ") + (comment.empty() ? std::string("~") : comment);
    }
    return out;
}

// [leading comments] head args <trailing> { block <closing> }, with ~ for a blank-line marker.
std::string DumpStatement(const zq::Statement& statement)
{
    std::string out;
    if (!statement.leadingComments.empty())
    {
        out += "[" + JoinComments(statement.leadingComments) + "] ";
    }
    // SourceText keeps the quotes of a string, so a head written "x" stays distinct from the word
    // x in the expected trees.
    out += statement.head.SourceText();
    for (const zq::Token& argument : statement.args)
    {
        out += " " + argument.SourceText();
    }
    if (!statement.trailingComment.empty())
    {
        out += " <" + statement.trailingComment + ">";
    }
    // Tests hasBlock rather than the size of block, so that "toggle a {}" dumps as "toggle a { }"
    // and differs from a statement without braces.
    if (statement.hasBlock)
    {
        out += " {";
        // Recursion is fine here: the parser limits how deep blocks nest, and the huge inputs
        // further down are never dumped. Each inner statement ends in ";", which makes "a { b {"
        // come out as "a { b { }; }".
        for (const zq::Statement& inner : statement.block)
        {
            out += " " + DumpStatement(inner) + ";";
        }
        if (!statement.closingComments.empty())
        {
            out += " [" + JoinComments(statement.closingComments) + "]";
        }
        out += " }";
    }
    return out;
}

std::string DumpDocument(const zq::Document& document)
{
    std::string out;
    for (const zq::Statement& statement : document.statements)
    {
        out += (out.empty() ? "" : " | ") + DumpStatement(statement);
    }
    // The part starts with a space even when no statement precedes it, which is why the
    // comments-only case expects " end[...".
    if (!document.endComments.empty())
    {
        out += " end[" + JoinComments(document.endComments) + "]";
    }
    return out;
}

} // namespace

TEST(StatementParser, TreesAndDiagnostics)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string tree;
        // In the short form of DumpDiagnostics, without hints. An empty string also means that
        // ParseText must return true.
        std::string diagnostics;
    };
    // Diagnostics are compared in the order they are reported, not sorted by position: unclosed
    // blocks come innermost first (1:7 before 1:3), unclosed brackets outermost first (1:3 before
    // 1:4). An open bracket carries a statement over a line end only while the next line starts
    // deeper than the head. In "a (1,\n2)" the 2 stands in column 1 like a, so the bracket is
    // reported, 2 heads a new statement and its ')' has nothing to close.
    const Case cases[] = {
        {"empty", "", "", ""},
        {"blank lines only", "\n\n \n", "", ""},
        {"comments only", "\n// a\n\n\n/* b */\n\n", " end[~, // a, ~, /* b */]", ""},
        {"blank lines between statements leave one marker", "toggle a\n\n\n\ntoggle b", "toggle a | [~] toggle b", ""},
        {"semicolons", "toggle a; toggle b // c\n;;toggle c", "toggle a | toggle b <// c> | toggle c", ""},
        {"comment on the next line leads the next statement", "toggle a\n// c\ntoggle b", "toggle a | [// c] toggle b", ""},
        {"comment after the last statement", "toggle a\n// c\n\n", "toggle a end[// c]", ""},
        {"string and number heads", "\"x\" 1\n5 a", "\"x\" 1 | 5 a", ""},
        {"comment inside the arguments", "a /* x */ b // y", "a b </* x */ // y>", ""},
        {"blocks and their comments",
         "page p { // open\n    toggle a\n\n    // last\n\n} // after",
         "page p <// open> { toggle a; [~, // last, // after] }", ""},
        {"comment after the closing brace is trailing when free", "a {\n  b\n} // t", "a <// t> { b; }", ""},
        {"every comment on the line of the braces", "a /* x */ { /* y */ /* z */ b } /* u */ // v",
         "a </* x */ /* y */ /* z */> { b; [/* u */, // v] }", ""},
        {"every comment after a free closing brace", "a {\n  b\n} /* u */ /* v */", "a </* u */ /* v */> { b; }", ""},
        {"one-line block", "toggle a { hidden; label \"A\" }", "toggle a { hidden; label \"A\"; }", ""},
        {"continuation lines deeper than the head", "a (1,\n    // c\n\n    2)\nb", "a ( 1 , 2 ) <// c> | b", ""},
        {"closing bracket at any column", "  a [1\n]", "a [ 1 ]", ""},
        {"continuation at the head's column ends the statement", "a (1,\n2)",
         "a ( 1 , | 2", "1:3 ZQ205 this '(' is never closed\n2:2 ZQ205 ')' closes nothing\n"},
        {"brackets never closed, innermost last", "a ([ ;b", "a ( [ | b",
         "1:3 ZQ205 this '(' is never closed\n1:4 ZQ205 this '[' is never closed\n"},
        {"bracket open at the end of the text", "a (\n\n", "a (", "1:3 ZQ205 this '(' is never closed\n"},
        {"bracket open before a block", "a ( {\n}", "a ( { }", "1:3 ZQ205 this '(' is never closed\n"},
        {"mismatched closer", "a ( ]", "a ( ]", "1:5 ZQ205 ']' does not match the '(' at 1:3\n"},
        {"stray closer dropped", "a ) b", "a b", "1:3 ZQ205 ')' closes nothing\n"},
        {"brace on the next line joins the statement", "toggle a\n{\n  label x\n}",
         "toggle a { label x; }", "2:1 ZQ204 a block '{' must start on the line of its statement\n"},
        {"brace on the next line after a block is dropped", "toggle a {}\n{ x }\ny",
         "toggle a { } | y", "2:1 ZQ204 a block '{' must start on the line of its statement\n"},
        {"brace at the start of the text", "{ x }", "", "1:1 ZQ204 a block '{' must start on the line of its statement\n"},
        {"colour at the start of a statement", "#fff x y\nz", "z", "1:1 ZQ201 expected a statement, found color #fff\n"},
        {"symbol at the start skips its block", "= 1 { a\n b } c\nd", "c | d",
         "1:1 ZQ201 expected a statement, found '='\n"},
        {"stray closing brace", "}\na", "a", "1:1 ZQ202 '}' closes no block\n"},
        {"unclosed block", "a {\n  b\n", "a { b; }", "1:3 ZQ203 this block is never closed\n"},
        {"nested unclosed blocks", "a { b {", "a { b { }; }",
         "1:7 ZQ203 this block is never closed\n1:3 ZQ203 this block is never closed\n"},
    };
    for (const Case& c : cases)
    {
        // The checks below run for every row from the same source lines, so only this name tells
        // which row failed.
        SCOPED_TRACE(c.name);
        zq::Document document;
        zq::Diagnostics diagnostics;
        const bool ok = zq::ParseText(c.text, "t.zqset", document, diagnostics);
        EXPECT_EQ(DumpDocument(document), c.tree);
        EXPECT_EQ(DumpDiagnostics(diagnostics), c.diagnostics);
        // Ties the return value to the diagnostics: true exactly when the row expects none, even
        // though a failing text still yields a tree.
        EXPECT_EQ(ok, c.diagnostics.empty());
    }
}

TEST(StatementParser, DiagnosticTexts)
{
    struct Case
    {
        std::string text;
        // The complete ToText form: name, line and column, severity, code, message and the hint in
        // brackets.
        std::string diagnostics;
    };
    const Case cases[] = {
        {"\"x\" = 1\n=", "t.zqset:2:1: error ZQ201: expected a statement, found '=' (a statement starts with a keyword "
                         "or an id, e.g. toggle vsync \"VSync\")\n"},
        {"}", "t.zqset:1:1: error ZQ202: '}' closes no block (remove it, or check that the '{' above ends its "
              "statement line)\n"},
        {"a {", "t.zqset:1:3: error ZQ203: this block is never closed (add '}' after its last statement)\n"},
        {"a\n{}", "t.zqset:2:1: error ZQ204: a block '{' must start on the line of its statement (move '{' to the "
                  "end of the line above)\n"},
        {"a [", "t.zqset:1:3: error ZQ205: this '[' is never closed (add ']' before the end of the statement)\n"},
        {"a ]", "t.zqset:1:3: error ZQ205: ']' closes nothing (remove it or add the matching '[')\n"},
        {"a [)", "t.zqset:1:4: error ZQ205: ')' does not match the '[' at 1:3 (close it with ']')\n"},
        // Arguments are gathered over the tokens read before them: the brace and the bracket named
        // here were read long before the messages about them.
        {"a {\n\n// c\nb x y z\n", "t.zqset:1:3: error ZQ203: this block is never closed (add '}' after its last "
                                   "statement)\n"},
        {"a\n\n\nb (1 2 3 4 5 6 7 8 9 ]", "t.zqset:4:22: error ZQ205: ']' does not match the '(' at 4:3 (close it "
                                         "with ')')\n"},
        {"a\n  (\n)", "t.zqset:2:3: error ZQ201: expected a statement, found '(' (a statement starts with a keyword "
                      "or an id, e.g. toggle vsync \"VSync\")\n"
                      "t.zqset:3:1: error ZQ201: expected a statement, found ')' (a statement starts with a keyword "
                      "or an id, e.g. toggle vsync \"VSync\")\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        zq::Document document;
        zq::Diagnostics diagnostics;
        // The result is ignored because TreesAndDiagnostics already checks it against the
        // diagnostics.
        zq::ParseText(c.text, "t.zqset", document, diagnostics);
        EXPECT_EQ(diagnostics.ToText(), c.diagnostics);
    }
}

TEST(StatementParser, NestingLimit)
{
    // nested(2) gives the lines "a {", "a {", "x", "}", "}" and "after". The brace of level k is
    // thus at k:3, and the 64:3 expected below is the 64th brace.
    auto nested = [](int levels) {
        // Each level on its own line: a {, and x innermost.
        return Repeat("a {\n", levels) + "x\n" + Repeat("}\n", levels) + "after\n";
    };
    // Follows the first statement of each level, which is enough because nested() puts the whole
    // chain there. A statement whose block is empty still counts through hasBlock, so the one with
    // the refused 64th block is included and the depth is 64 there.
    auto depthOf = [](const zq::Document& document) {
        int depth = 0;
        const std::vector<zq::Statement>* level = &document.statements;
        // The emptiness check must come first, since front() on an empty vector is undefined.
        while (!level->empty() && level->front().hasBlock)
        {
            ++depth;
            level = &level->front().block;
        }
        return depth;
    };

    zq::Document document;
    zq::Diagnostics diagnostics;
    EXPECT_TRUE(zq::ParseText(nested(63), "t", document, diagnostics));
    EXPECT_EQ(depthOf(document), 63);
    // Two top-level statements mean that all 63 closing braces found their blocks; otherwise
    // "after" would have landed inside one. ASSERT guards the index on the next line.
    ASSERT_EQ(document.statements.size(), 2u);
    EXPECT_EQ(document.statements[1].head.text, "after");

    // ParseText adds to the diagnostics it is given, so they are cleared to compare the next text
    // alone. The document needs no clearing because ParseText resets it.
    diagnostics.clear();
    EXPECT_FALSE(zq::ParseText(nested(64), "t", document, diagnostics));
    EXPECT_EQ(diagnostics.ToText(),
              "t:64:3: error ZQ206: blocks are nested more than 64 levels deep (flatten the recipe)\n");
    // The refused block and everything inside it are dropped; what follows it still parses.
    EXPECT_EQ(depthOf(document), 64);
    ASSERT_EQ(document.statements.size(), 2u);
    EXPECT_EQ(document.statements[1].head.text, "after");
}

TEST(StatementParser, HugeInputsStayFlat)
{
    struct Case
    {
        const char* name;
        std::string text;
        // An exact count, so neither lost nor repeated errors go unnoticed.
        int errors;
    };
    const int n = 50000; // deep enough to overflow the stack of a parser that recursed per level
    // Of the 50000 braces the 64th is refused with a single error, and the 63 accepted blocks
    // before it are each reported as never closed: 1 + 63. Every unclosed '(' and every stray '}'
    // counts once, hence n. In the empty-lines case b stands in column 3, deeper than a, so it
    // continues the statement and only the bracket is reported.
    const Case cases[] = {
        {"deep braces", Repeat("a {", n), 1 + 63},
        {"deep brackets", "a " + Repeat("(", n), n},
        {"stray closers", Repeat("}", n), n},
        {"open bracket then many empty lines", "a (" + Repeat("\n", n) + "  b", 1},
        {"many statements", Repeat("toggle a.b { label \"x\" }\n", n / 10), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        zq::Document document;
        zq::Diagnostics diagnostics;
        zq::ParseText(c.text, "t", document, diagnostics);
        EXPECT_EQ(diagnostics.ErrorCount(), c.errors);
    }
}

TEST(ParseText, ResetsTheDocumentAndCountsOnlyNewErrors)
{
    zq::Document document;
    // Name, statements and end comments are all filled with old values, so anything ParseText
    // failed to replace would show up below.
    document.name = "old";
    document.statements.emplace_back();
    document.endComments.push_back("// old");

    zq::Diagnostics diagnostics;
    // This error is already in the list before parsing. The next call must still return true,
    // since it judges only by the errors it adds itself.
    diagnostics.Error(zq::SourceLocation(), "ZQ999", "earlier", "");
    EXPECT_TRUE(zq::ParseText("a 1\n", "dir/menu.zqset", document, diagnostics));
    EXPECT_EQ(document.name, "dir/menu.zqset");
    EXPECT_EQ(DumpDocument(document), "a 1");
    ASSERT_EQ(document.statements.size(), 1u);
    // This reference points into the document, so it must not be used after the second ParseText
    // below refills it.
    const zq::Statement& statement = document.statements[0];
    ASSERT_TRUE(statement.where.document != nullptr);
    EXPECT_EQ(*statement.where.document, "dir/menu.zqset");
    EXPECT_EQ(statement.where.document, statement.args[0].where.document); // one shared name

    // Warnings from the lexer do not exist, but a failing text keeps what it could parse.
    EXPECT_FALSE(zq::ParseText("a 1\n@ b\nc", "x", document, diagnostics));
    // The '@' leaves nothing in the tree and b becomes a head of its own. A single "a 1" also
    // shows that the earlier result was replaced, not extended.
    EXPECT_EQ(DumpDocument(document), "a 1 | b | c");
}

TEST(ParseText, AnUnnamedTextReportsAsInput)
{
    zq::Document document;
    zq::Diagnostics diagnostics;
    EXPECT_FALSE(zq::ParseText("}\n", "", document, diagnostics));
    ASSERT_EQ(diagnostics.size(), 1u);
    // An empty name is stored as a null pointer rather than as an empty string, so code reading
    // where.document has to check it first. "<input>" appears only when the diagnostic is turned
    // into text.
    EXPECT_EQ(diagnostics[0].where.document, nullptr);
    // rfind with position 0 can match only at the very start, which makes it a prefix test that
    // leaves the rest of the message open.
    EXPECT_EQ(diagnostics[0].ToText().rfind("<input>:1:1: error ZQ202: ", 0), 0u) << diagnostics[0].ToText();
}

TEST(Statement, ArgsFrom)
{
    zq::Document document;
    zq::Diagnostics diagnostics;
    // The leading newline and indent put the head at 2:3, so a location left at the start of the
    // text could not pass by accident.
    ASSERT_TRUE(zq::ParseText("\n  range 0 .. 100", "t", document, diagnostics));
    const zq::Statement& statement = document.statements.at(0);

    const zq::TokenSpan all = statement.ArgsFrom(0);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].text, "..");
    // The span is located at the head of the statement, not at its first argument, which stands at
    // 2:9. That gives even an empty span a usable place for an error message.
    EXPECT_EQ(all.where.LineColumnText(), "2:3");

    const zq::TokenSpan last = statement.ArgsFrom(2);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].number, 100.0);

    // 3 is exactly the number of arguments and 5 lies beyond it; both must give an empty span
    // instead of reading past the end.
    for (const std::size_t past : {3u, 5u})
    {
        const zq::TokenSpan none = statement.ArgsFrom(past);
        EXPECT_TRUE(none.empty());
        EXPECT_EQ(none.first, nullptr);
        EXPECT_EQ(none.begin(), none.end());
        EXPECT_EQ(none.where.LineColumnText(), "2:3");
    }
}

// Random bytes and random token soup, lexed, parsed and printed: nothing may crash, every
// diagnostic is located and one line, and a text that parses cleanly prints to a fixed point.
TEST(ParseText, RandomInputNeverBreaks)
{
    // Order matters: the 33 entries before the inner comment are the clean ones, and
    // cleanFragmentCount must change with them. An error-making fragment among them would leave
    // fewer clean parses.
    const char* const fragments[] = {
        "toggle", "a.b", "$v", "x", "{", "}", "(", ")", "[", "]", "\n", "\n\n", " ", "    ", "\t", "\r\n", "\r",
        "\"s\"", "\"t\\n\\u{E9}\"", "1", "-2", "60HZ", "1.5x", "#fff", "// c\n", "/* c */", "/* a\nb */", ";", "=",
        ",", ":", "&&", "!",
        // these make errors
        "\"", "'q'", "1e5", "#zz", "/*", "&", "-", "..", ".", "\\", "@", "\xC3\xA9", "\xFF", "\x01", "==", "->", "<",
        "\"\\q\"", "\"\\u{110000}\"",
    };
    // The first fragments never make an error on their own, so a soup of them often parses cleanly.
    constexpr std::size_t cleanFragmentCount = 33;
    constexpr std::size_t fragmentCount = sizeof(fragments) / sizeof(fragments[0]);
    // With a fixed seed mt19937 yields the same numbers on every platform. The draws use % instead
    // of a standard distribution, whose results may differ between libraries, so a failing text
    // can be reproduced.
    std::mt19937 random(20240611u);

    // A failed ASSERT in here leaves only the lambda, not the test, so the iteration carries on
    // after the call.
    auto checkDiagnostics = [](const zq::Diagnostics& diagnostics) {
        for (const zq::Diagnostic& d : diagnostics)
        {
            ASSERT_EQ(d.code.size(), 5u);
            ASSERT_TRUE(d.code.rfind("ZQ1", 0) == 0 || d.code.rfind("ZQ2", 0) == 0) << d.code;
            ASSERT_GE(d.where.line, 1);
            ASSERT_GE(d.where.column, 1);
            for (const std::string* text : {&d.message, &d.hint})
            {
                for (std::size_t i = 0; i < text->size();)
                {
                    const zq::DecodedCharacter c = zq::DecodeUtf8OrReplace(*text, i);
                    ASSERT_TRUE(c.valid) << zq::EscapeString(*text);
                    // Newline and tab lie below 0x20, so this also keeps each message and hint on
                    // one line, even when it quotes raw input.
                    ASSERT_FALSE(c.codePoint < 0x20 || c.codePoint == 0x7F) << zq::EscapeString(*text);
                    i += c.length;
                }
            }
        }
    };

    int clean = 0;
    for (int iteration = 0; iteration < 4000; ++iteration)
    {
        std::string text;
        const bool bytes = iteration % 4 == 0;
        const std::size_t choices = iteration % 2 == 0 ? fragmentCount : cleanFragmentCount;
        // Out of every four iterations one is raw bytes and one draws from all fragments, both up
        // to 199 pieces long. The two odd ones use clean fragments only and stop at 23, since
        // longer soups would rarely have matching brackets.
        const std::size_t length = random() % (choices == cleanFragmentCount ? 24 : 200);
        for (std::size_t i = 0; i < length; ++i)
        {
            if (bytes)
            {
                text += static_cast<char>(random() % 256);
            }
            else
            {
                text += fragments[random() % choices];
            }
        }
        SCOPED_TRACE(zq::EscapeString(text));

        zq::Document document;
        zq::Diagnostics diagnostics;
        const bool ok = zq::ParseText(text, "fuzz", document, diagnostics);
        checkDiagnostics(diagnostics);
        ASSERT_EQ(ok, diagnostics.ErrorCount() == 0);
        // Printed before ok is looked at, so the partial documents of failing texts go through the
        // printer too.
        const std::string printed = zq::PrintDocument(document);
        if (!ok)
        {
            continue;
        }
        ++clean;
        zq::Document again;
        zq::Diagnostics againDiagnostics;
        ASSERT_TRUE(zq::ParseText(printed, "fuzz", again, againDiagnostics))
            << zq::EscapeString(printed) << "\n" << againDiagnostics.ToText();
        // Compared with the first printout rather than with the random text, whose spacing the
        // printer need not keep.
        ASSERT_EQ(zq::PrintDocument(again), printed);
    }
    EXPECT_GT(clean, 200); // the soup must reach the clean path often enough to mean something
}
