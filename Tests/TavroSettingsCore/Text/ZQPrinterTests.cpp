// Tests of the printer.
#include "ZQHints.h"
#include "ZQLexer.h"
#include "ZQPrinter.h"
#include "ZQSyntax.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Parses recipe text, prints the resulting document and compares the output with the expected
// layout. Reprint does both steps and expects a parse without findings, so a mistake in a table
// row shows up instead of being hidden by the parser's recovery. Printed text is fed through it
// again, since canonical text must come out unchanged. Other tests build tokens and statements by
// hand to control their source positions, from which the printer decides whether tokens stood
// together and whether a block was written on one line.
std::string Reprint(const std::string& text)
{
    zq::Document document;
    zq::Diagnostics diagnostics;
    zq::ParseText(text, "t.zqset", document, diagnostics);
    // This has to be a non-fatal check, because the fatal GoogleTest macros can only be used in
    // functions that return void.
    EXPECT_EQ(diagnostics.ToText(), "");
    return zq::PrintDocument(document);
}

} // namespace

TEST(Printer, CanonicalLayout)
{
    struct Case
    {
        const char* name;
        std::string text;
        // Output ends with exactly one line break, except that an empty document prints nothing at
        // all.
        std::string printed;
    };
    // A block stays on one line only if it was written on one and holds no comment; a single inner
    // block over lines also opens the outer one. Indentation is four blanks a level whatever the
    // source used, but the later lines of a block comment keep their own. Where a statement over
    // several lines is joined, a line comment has to move to the end: in the options row "//
    // cheap" would otherwise hide "high]".
    const Case cases[] = {
        {"empty document", "", ""},
        {"comments only", "\n\n// a\n\n\n// b\n\n\n", "// a\n\n// b\n"},
        {"blank lines collapse, none at the ends", "\n\ntoggle a\n\n\n\ntoggle b\n\n", "toggle a\n\ntoggle b\n"},
        {"one-line block stays on one line", "toggle a { hidden; label \"A\" }", "toggle a { hidden; label \"A\" }\n"},
        {"nested one-line blocks", "a {b{c}; d {}}", "a { b { c }; d {} }\n"},
        {"multi-line block is indented", "toggle a {\nhidden\n  label \"A\"\n}",
         "toggle a {\n    hidden\n    label \"A\"\n}\n"},
        {"empty block", "toggle a {}", "toggle a {}\n"},
        {"empty block over lines", "toggle a {\n\n}", "toggle a {}\n"},
        {"a comment inside breaks the one-line form", "toggle a { hidden /* why */ }",
         "toggle a {\n    hidden /* why */\n}\n"},
        {"an inner block over lines breaks the outer one", "a { b {\n c } }", "a {\n    b {\n        c\n    }\n}\n"},
        {"no blank line after '{' or before '}'", "page p {\n\n\n  a\n\n  b\n\n\n}\n",
         "page p {\n    a\n\n    b\n}\n"},
        {"comments keep their places", "// lead\ntoggle a { // open\n  // inner\n  hidden // why\n\n  // last\n}\n// end",
         "// lead\ntoggle a { // open\n    // inner\n    hidden // why\n\n    // last\n}\n// end\n"},
        {"trailing comment after a one-line block", "a { b } // t", "a { b } // t\n"},
        {"comment after '}' once the trailing comment is taken", "a { // t\n  b\n} // u",
         "a { // t\n    b\n    // u\n}\n"},
        {"statements on one line split", "a; b;c", "a\nb\nc\n"},
        {"multi-line statement joins", "a (1,\n     2,\n     3)", "a (1, 2, 3)\n"},
        {"block comment over lines", "/* one\n   two */\na", "/* one\n   two */\na\n"},
        {"several comments after '{' stay there", "a /* x */ /* y */ {\n  b\n}", "a { /* x */ /* y */\n    b\n}\n"},
        {"several comments after a one-line block", "a /* x */ /* y */ { b }", "a { b } /* x */ /* y */\n"},
        // Comments of continuation lines that cannot follow the joined line get lines of their own.
        {"a comment over lines after a line comment",
         "options [\n    low,  // cheap\n    /* the pretty one,\n       for new machines */\n    high\n]",
         "options [low, high] // cheap\n/* the pretty one,\n       for new machines */\n"},
        {"a comment after one over lines", "a [1, /* one\n  two */\n  /* three */ 2]\nb",
         "a [1, 2] /* one\n  two */\n/* three */\nb\n"},
        {"inside a block over lines", "x {\n  a (1, // one\n    /* two\n  */ 2) {\n    b\n  }\n}",
         "x {\n    a (1, 2) { // one\n        /* two\n  */\n        b\n    }\n}\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reprint(c.text), c.printed);
        // Going through Reprint again also proves that the printed text parses without findings.
        EXPECT_EQ(Reprint(c.printed), c.printed); // canonical text prints unchanged
    }
}

TEST(Printer, TokenSpacing)
{
    struct Case
    {
        std::string text;
        std::string printed;
    };
    // Around '=' and ':' the author's spacing is kept on each side, while operators such as '<'
    // get blanks on both. "x a -1" must not become "a - 1", since the lexer read -1 as one number.
    // In the escape row the string starts at column 3 and prints as three characters, so a
    // touching '=' would stand at column 6; it stands at 11, because the source spelling is eight
    // long, and so gets a blank.
    const Case cases[] = {
        {"a=1", "a=1"},
        {"a = 1", "a = 1"},
        {"a= 1", "a= 1"},
        {"a =1", "a =1"},
        {"a:b c : d", "a:b c : d"},
        {"x [a,b]", "x [a, b]"},
        {"x ( a , b )", "x (a, b)"},
        {"x a<b", "x a < b"},
        {"x a-1", "x a - 1"},
        {"x a -1", "x a -1"},
        {"x (-1) [-2]", "x (-1) [-2]"},
        {"x !y ! z", "x !y !z"},
        {"x ! = y ! == z", "x ! = y ! == z"}, // joined they would read as "!="
        {"x f(y) f (y)", "x f(y) f (y)"},
        {"x \"s\"(y) 1(y)", "x \"s\" (y) 1 (y)"},
        {"x a&&b ..5", "x a && b .. 5"},
        {"x #FfF 60HZ 1.50", "x #FfF 60hz 1.50"},
        // touching is measured on the printed form: an escape written differently does not touch
        {"x \"\\u{41}\"=1 \"B\"=2", "x \"A\" =1 \"B\"=2"},
        {"x \"\xC3\xA9\"=1", "x \"\xC3\xA9\"=1"},
        {"x \"a\\u{D}\\t\\\"\\\\\"", "x \"a\\u{D}\\t\\\"\\\\\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Reprint(c.text), c.printed + "\n");
    }
}

TEST(Printer, StringsEscapeControlBytes)
{
    // Built by hand because parsing could not deliver these bytes: in source text a raw carriage
    // return ends the line, and the lexer drops other raw control characters from strings.
    zq::Statement statement;
    const zq::SourceLocation nowhere;
    statement.head = zq::MakeToken(zq::TokenKind::Word, "label", nowhere);
    const std::vector<zq::Token> args = {zq::MakeToken(zq::TokenKind::String, "a\rb\tc\"d\x1B\xC3\xA9", nowhere)};
    statement.args = args;
    EXPECT_EQ(zq::StatementLineText(statement), "label \"a\\u{D}b\\tc\\\"d\\u{1B}\xC3\xA9\"");
}

TEST(Printer, BytesTheLexerSkipsKeepTheirTokensApart)
{
    struct Case
    {
        std::string text;
        std::string printed;
    };
    // A skipped byte still takes a column, so its neighbours do not count as touching. Without the
    // blank, "> =" would read back as ">=" and "a b" as the single word ab.
    const Case cases[] = {
        {"x >\x9f= 1", "x > = 1"},
        {"x a\x80\x80" "b", "x a b"},
        {"x \"s\"\xBF=1", "x \"s\" =1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(zq::EscapeString(c.text));
        zq::Document document;
        zq::Diagnostics diagnostics;
        // Reprint cannot be used for this first pass, since it expects no findings and these
        // inputs must cause one.
        zq::ParseText(c.text, "t.zqset", document, diagnostics);
        EXPECT_NE(diagnostics.ToText().find("ZQ109"), std::string::npos);
        const std::string printed = zq::PrintDocument(document);
        EXPECT_EQ(printed, c.printed + "\n");
        // What is printed reads back as the same statement, without a finding.
        EXPECT_EQ(Reprint(printed), printed);
    }
}

TEST(Printer, TouchingNeedsOneLineOfOneDocument)
{
    auto at = [](const char* text, zq::TokenKind kind, std::shared_ptr<const std::string> name, int line, int column) {
        zq::SourceLocation where;
        where.document = std::move(name);
        where.line = line;
        where.column = column;
        return zq::MakeToken(kind, text, where);
    };
    const auto a = std::make_shared<const std::string>("a.zqset");
    // A second string with the same contents, so its pointer differs from the first. It shows that
    // documents are compared by name and not by address.
    const auto sameText = std::make_shared<const std::string>("a.zqset");
    const auto b = std::make_shared<const std::string>("b.zqset");
    const zq::TokenKind word = zq::TokenKind::Word;
    const zq::TokenKind symbol = zq::TokenKind::Symbol;

    struct Case
    {
        const char* name;
        zq::Token previous;
        zq::Token next;
        bool touches;
    };
    const Case cases[] = {
        {"adjacent", at("ab", word, a, 3, 5), at("=", symbol, a, 3, 7), true},
        {"a blank between", at("ab", word, a, 3, 5), at("=", symbol, a, 3, 8), false},
        {"another line", at("ab", word, a, 3, 5), at("=", symbol, a, 4, 7), false},
        {"equal names, two copies", at("ab", word, a, 3, 5), at("=", symbol, sameText, 3, 7), true},
        {"another document", at("ab", word, a, 3, 5), at("=", symbol, b, 3, 7), false},
        {"no document on either", at("ab", word, nullptr, 3, 5), at("=", symbol, nullptr, 3, 7), true},
        {"no document on one", at("ab", word, a, 3, 5), at("=", symbol, nullptr, 3, 7), false},
        {"unknown line", at("ab", word, a, 0, 5), at("=", symbol, a, 0, 7), false},
        {"code points, not bytes", at("\xC3\xA9", word, a, 1, 1), at("=", symbol, a, 1, 2), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.previous.Touches(c.next), c.touches);
    }
}

TEST(Printer, BuiltStatementsWithoutLocations)
{
    // Statements the engine side builds itself carry no locations, so nothing touches.
    const zq::SourceLocation nowhere;
    zq::Statement item;
    item.head = zq::MakeToken(zq::TokenKind::Word, "layer", nowhere);
    const std::vector<zq::Token> args = {zq::MakeToken(zq::TokenKind::Word, "opacity", nowhere),
                                         zq::MakeToken(zq::TokenKind::Symbol, "=", nowhere),
                                         zq::MakeToken(zq::TokenKind::Number, "0.5", nowhere)};
    item.args = args;

    zq::Document document;
    // The reference stays valid because no further statement is added to the document.
    zq::Statement& loading = document.statements.emplace_back();
    loading.head = zq::MakeToken(zq::TokenKind::Word, "loading", nowhere);
    // Set separately because an empty block is still printed as {}, so an empty list alone cannot
    // mean that there is no block.
    loading.hasBlock = true;
    // The item is copied in twice, so the comment added to the second copy below leaves the first
    // one as it is.
    loading.block.push_back(item);
    loading.block.push_back(item);
    // Every statement lies on "line 0", so the block counts as written on one line.
    EXPECT_EQ(zq::PrintDocument(document), "loading { layer opacity = 0.5; layer opacity = 0.5 }\n");

    // The text includes its own slashes. One comment is enough to open the block over several
    // lines; on a single line it would swallow the statement after it and the closing brace.
    loading.block[1].leadingComments.push_back("// second");
    EXPECT_EQ(zq::PrintDocument(document),
              "loading {\n    layer opacity = 0.5\n    // second\n    layer opacity = 0.5\n}\n");
}
