// Tests of the condition parser.
#include "ZQCondition.h"
#include "Text/ZQConditionTestSupport.h"
#include "ZQLexer.h"
#include "Text/ZQTextTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using zq::Expr;
using zq::ExprKind;
using zq::test::Repeat;
using zq_test::ParseConditionText;

// Indexed by the value of the kind, so the names must stay in the order of the ExprKind
// enumerators. A new kind needs its entry at the same position, or later names shift and the
// lookup can run past the table.
const char* KindName(ExprKind kind)
{
    static const char* const names[] = {
        "Literal", "Ref", "Not", "Negate", "And", "Or", "Equal", "NotEqual", "Less", "LessEqual",
        "Greater", "GreaterEqual", "In", "Add", "Subtract", "Multiply", "Divide", "Call"};
    return names[static_cast<int>(kind)];
}

// The tree as text: n:, s:, b: and w: mark number, string, bool and bare-word literals; a
// reference is its name.
std::string Shape(const Expr& e)
{
    switch (e.kind)
    {
    case ExprKind::Literal:
        // Must come before the switch on the value: a bare word also holds a String value and
        // would otherwise be written with s: instead of w:.
        if (e.bare)
        {
            return "w:" + e.name;
        }
        switch (e.value.kind)
        {
        case zq::ValueKind::Number:
            return "n:" + zq::FormatNumber(e.value.number);
        case zq::ValueKind::String:
            return "s:" + e.value.text;
        case zq::ValueKind::Bool:
            return e.value.boolean ? "b:true" : "b:false";
        case zq::ValueKind::None:
            break;
        }
        return "none";
    case ExprKind::Reference:
        return e.name;
    default:
        break;
    }
    // Calls show the function's own name, as in supported(w:dlss). Literals and references have
    // already returned, so the table serves the operators.
    std::string out = e.kind == ExprKind::Call ? e.name : KindName(e.kind);
    out += '(';
    for (std::size_t i = 0; i < e.children.size(); ++i)
    {
        // Recurses once per level of the tree. For an In node the first child is the operand on
        // the left and the rest are the list items, so x in [a] gives In(x, w:a).
        out += (i ? ", " : "") + Shape(*e.children[i]);
    }
    return out + ')';
}

// `count` terms joined by the operator: a and a and a.
std::string Chain(const std::string& op, int count)
{
    // The first term stands outside the repetition, so a count of 3 repeats " and a" twice.
    // Operators group to the left, so the tree of a chain is as high as its number of terms:
    // And(And(a, a), a) has height 3.
    return "a" + Repeat(" " + op + " a", count - 1);
}

TEST(ConditionParser, BuildsTreesByPrecedence)
{
    struct Case
    {
        const char* text;
        const char* shape;
    };
    // From loosest to tightest the rows fix this order: or, and, not, comparisons and in, + and -,
    // * and /, unary minus. Hence not a == b negates the whole comparison, while -a * b negates
    // only a. Binary operators group to the left, so a - b - c is (a - b) - c. Parentheses leave
    // no node of their own. A comparison in parentheses may be compared again, though a < b < c
    // without them is an error.
    const Case cases[] = {
        {"a and not b or c", "Or(And(a, Not(b)), c)"},
        {"a or b and c", "Or(a, And(b, c))"},
        {"a || b or c", "Or(Or(a, b), c)"},
        {"! a && b", "And(Not(a), b)"},
        {"not not a", "Not(Not(a))"},
        {"not a == b", "Not(Equal(a, b))"},
        {"a != b and c <= 1", "And(NotEqual(a, b), LessEqual(c, n:1))"},
        {"a > b or a >= b or a < b", "Or(Or(Greater(a, b), GreaterEqual(a, b)), Less(a, b))"},
        {"(a < b) < c", "Less(Less(a, b), c)"},
        {"-a * b", "Multiply(Negate(a), b)"},
        {"- - a", "Negate(Negate(a))"},
        {"a - b - c", "Subtract(Subtract(a, b), c)"},
        {"a + b * c", "Add(a, Multiply(b, c))"},
        {"a / b * c", "Multiply(Divide(a, b), c)"},
        {"a + b == c * 2", "Equal(Add(a, b), Multiply(c, n:2))"},
        {"((a)) and (b)", "And(a, b)"},
        {"a == (b or c)", "Equal(a, Or(b, c))"},
        // Numbers: a percentage is scaled, other units are dropped, a lone -1 after an operand
        // subtracts.
        {"volume > 50%", "Greater(volume, n:0.5)"},
        {"delay == 100ms", "Equal(delay, n:100)"},
        {"a -1", "Subtract(a, n:1)"},
        {"a -50%", "Subtract(a, n:0.5)"},
        {"a-1", "Subtract(a, n:1)"},
        {"a - -1", "Subtract(a, n:-1)"},
        {"a * -1", "Multiply(a, n:-1)"},
        {"-1 < a -1 -2", "Less(n:-1, Subtract(Subtract(a, n:1), n:2))"},
        {"a == \"x y\" or b == true or c != false", "Or(Or(Equal(a, s:x y), Equal(b, b:true)), NotEqual(c, b:false))"},
        // Lists hold literals; a bare word is a word literal, not a reference.
        {"x in [dlss, 2, \"s\", true]", "In(x, w:dlss, n:2, s:s, b:true)"},
        {"x in [a,]", "In(x, w:a)"},
        {"x + 1 in [2, -3, 10%]", "In(Add(x, n:1), n:2, n:-3, n:0.1)"},
        {"not x in [a]", "Not(In(x, w:a))"},
        // Calls: a lone word before ',' or ')' is a word literal, anything else a whole condition.
        {"supported(dlss, quality)", "supported(w:dlss, w:quality)"},
        {"supported(true)", "supported(b:true)"},
        {"changed(display.vsync)", "changed(w:display.vsync)"},
        {"changed(a == b)", "changed(Equal(a, b))"},
        {"supported(a.b, (c))", "supported(w:a.b, c)"},
        {"supported(x + 1, \"m\")", "supported(Add(x, n:1), s:m)"},
        {"active(p) and not changed(s)", "And(active(w:p), Not(changed(w:s)))"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseConditionText(c.text);
        // Stops the test when parsing failed, because Shape needs a tree to walk.
        ASSERT_TRUE(parsed.expr) << parsed.diagnostics.ToText();
        // An accepted condition must leave no diagnostics behind at all, not even a warning.
        EXPECT_TRUE(parsed.diagnostics.empty());
        EXPECT_EQ(Shape(*parsed.expr), c.shape);
    }
}

TEST(ConditionParser, MarksBareWordsAndLocatesNodesAtTheirTokens)
{
    const auto parsed = ParseConditionText("quality == high and display.mode in [dlss]");
    ASSERT_TRUE(parsed.expr);
    // These references point into the tree owned by parsed, which must outlive them and the table
    // below.
    const Expr& all = *parsed.expr;
    const Expr& equal = *all.children[0];
    const Expr& in = *all.children[1];
    struct Case
    {
        const char* what;
        const Expr& node;
        bool bare;
        int column;
    };
    // Operator nodes sit at their operator, not at their first operand: the == is at column 9
    // although its left side starts at column 1. Both plain words around == are marked bare, while
    // the dotted reference is not.
    const Case cases[] = {
        {"and", all, false, 17},
        {"==", equal, false, 9},
        {"quality", *equal.children[0], true, 1},
        {"high", *equal.children[1], true, 12},
        {"in", in, false, 34},
        {"display.mode", *in.children[0], false, 21},
        {"dlss", *in.children[1], true, 38},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.node.bare, c.bare);
        EXPECT_EQ(c.node.location.line, 1);
        EXPECT_EQ(c.node.location.column, c.column);
    }
    // A word literal holds its word both as its name and as a String value.
    const Expr& dlss = *in.children[1];
    EXPECT_EQ(dlss.value.kind, zq::ValueKind::String);
    EXPECT_EQ(dlss.value.text, "dlss");
    EXPECT_EQ(dlss.name, "dlss");

    const auto call = ParseConditionText("x or supported(true)");
    ASSERT_TRUE(call.expr);
    const Expr& supported = *call.expr->children[1];
    EXPECT_EQ(supported.location.column, 6);
    // The word true in an argument list becomes a Bool literal, so it is not marked as a bare
    // word.
    EXPECT_FALSE(supported.children[0]->bare);
}

TEST(ConditionParser, ReportsTheFirstErrorOnly)
{
    struct Case
    {
        const char* text;
        const char* code;
        const char* message;
        const char* hint;
        // Counted from 1. When the text ends too early there is no token to blame, so the column
        // is that of the last one: 3 for "a ==".
        int column;
    };
    const char* const valueHint =
        "write a setting id, a fact (cap.hdr, platform.desktop), a number, a string, true or false";
    const char* const listHint = "write values separated by commas: [dlss, fsr]";
    const char* const supportedHint = "write supported(<provider>[, <mode>])";
    // An opening bracket that is never closed is reported at the bracket, not where the text ran
    // out: "b and (a" gives column 7. Wrong argument counts are reported at the function name, an
    // unexpected token at itself. Function names are case sensitive, so Changed is unknown but
    // close enough for a suggestion; frobnicate resembles none, so its hint lists the functions.
    // In the chained comparison a < b < c the second operator is the one reported.
    const Case cases[] = {
        {"a ==", "ZQ301", "the condition ends too early", "complete it, e.g. graphics.hdr and cap.hdr", 3},
        {"a and", "ZQ301", "the condition ends too early", "complete it, e.g. graphics.hdr and cap.hdr", 3},
        {"not", "ZQ301", "the condition ends too early", "complete it, e.g. graphics.hdr and cap.hdr", 1},
        {"(", "ZQ301", "the condition ends too early", "complete it, e.g. graphics.hdr and cap.hdr", 1},
        {"a == #fff", "ZQ301", "expected a value or a setting, found color #fff", valueHint, 6},
        {"a or and", "ZQ301", "expected a value or a setting, found 'and'", valueHint, 6},
        {"a == == b", "ZQ301", "expected a value or a setting, found '=='", valueHint, 6},
        {"a b", "ZQ302", "unexpected 'b' after the condition", "join conditions with 'and' or 'or'", 3},
        {"a == 1 5%", "ZQ302", "unexpected number 5% after the condition", "join conditions with 'and' or 'or'", 8},
        {"a \"b\"", "ZQ302", "unexpected string \"b\" after the condition", "join conditions with 'and' or 'or'", 3},
        {"a < b in [c]", "ZQ302", "unexpected 'in' after the condition", "join conditions with 'and' or 'or'", 7},
        {"x in [a] == b", "ZQ302", "unexpected '==' after the condition", "join conditions with 'and' or 'or'", 10},
        {"a )", "ZQ303", "')' closes nothing", "remove it or add the matching '('", 3},
        {"b and (a", "ZQ303", "this '(' is never closed", "add ')' after the condition it groups", 7},
        {"(a b c", "ZQ303", "this '(' is never closed", "add ')' after the condition it groups", 1},
        {"supported(", "ZQ303", "this '(' is never closed", "add ')' after the arguments", 10},
        {"supported(a,", "ZQ303", "this '(' is never closed", "add ')' after the arguments", 10},
        {"supported(a b)", "ZQ303", "expected ',' or ')' after an argument, found 'b'", supportedHint, 13},
        {"active(a == b", "ZQ303", "expected ',' or ')' after an argument, found the end of the line",
         "write active(<provider>)", 13},
        {"suported(dlss)", "ZQ304", "unknown function 'suported'", "did you mean 'supported'?", 1},
        {"a and frobnicate(x)", "ZQ304", "unknown function 'frobnicate'",
         "the functions are supported(), active() and changed()", 7},
        {"Changed(x)", "ZQ304", "unknown function 'Changed'", "did you mean 'changed'?", 1},
        {"supported()", "ZQ305", "'supported' takes 1 or 2 arguments, not 0", supportedHint, 1},
        {"supported(a, b, c)", "ZQ305", "'supported' takes 1 or 2 arguments, not 3", supportedHint, 1},
        {"x and active(a, b)", "ZQ305", "'active' takes 1 argument, not 2", "write active(<provider>)", 7},
        {"changed()", "ZQ305", "'changed' takes 1 argument, not 0", "write changed(<setting>)", 1},
        {"a = b", "ZQ306", "'=' is not a comparison", "write == to compare", 3},
        {"a and = b", "ZQ306", "'=' is not a comparison", "write == to compare", 7},
        {"a == b = c", "ZQ306", "'=' is not a comparison", "write == to compare", 8},
        {"x in a", "ZQ307", "'in' needs a list in brackets", "write x in [a, b]", 6},
        {"x in", "ZQ307", "'in' needs a list in brackets", "write x in [a, b]", 3},
        {"x in []", "ZQ307", "the list is empty", "write at least one value: [dlss]", 6},
        {"x in [a b]", "ZQ307", "expected ',' or ']' in the list, found 'b'", listHint, 9},
        {"x in [a", "ZQ307", "expected ',' or ']' in the list, found the end of the line", listHint, 7},
        {"x in [a,", "ZQ307", "this '[' is never closed", "end the list with ]", 6},
        {"x in [and]", "ZQ307", "a list holds values, found 'and'", listHint, 7},
        {"x in [a, (b)]", "ZQ307", "a list holds values, found '('", listHint, 10},
        {"x in [#fff]", "ZQ307", "a list holds values, found color #fff", listHint, 7},
        {"a < b < c", "ZQ309", "comparisons cannot be chained", "write a < b and b < c", 7},
        {"changed(a == b != c)", "ZQ309", "comparisons cannot be chained", "write a < b and b < c", 16},
        // Many faults, one report: the first one met.
        {"(a = b) ) x in [ supported(", "ZQ306", "'=' is not a comparison", "write == to compare", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseConditionText(c.text);
        // A failed parse returns no partial tree, even when the part before the error was
        // complete.
        EXPECT_FALSE(parsed.expr);
        // ASSERT, because the next line reads the first entry.
        ASSERT_EQ(parsed.diagnostics.size(), 1u) << parsed.diagnostics.ToText();
        const zq::Diagnostic& d = parsed.diagnostics[0];
        EXPECT_EQ(d.severity, zq::Severity::Error);
        EXPECT_EQ(d.code, c.code);
        EXPECT_EQ(d.message, c.message);
        EXPECT_EQ(d.hint, c.hint);
        EXPECT_EQ(d.where.line, 1);
        EXPECT_EQ(d.where.column, c.column);
    }
}

TEST(ConditionParser, EmptyRangeIsReportedAtTheTokenBeforeIt)
{
    struct Case
    {
        const char* text;
        // Token indices of a half-open range: from is the first token parsed and to is the one
        // after the last. In "visible when" the tokens are 0 and 1, so 2 to 2 is the empty range
        // after them.
        std::size_t from;
        std::size_t to;
        int column;
    };
    const Case cases[] = {
        {"visible when", 2, 2, 9},   // the 'when'
        {"visible when", 2, 99, 9},  // a range past the tokens is cut to them
        {"when", 0, 0, 1},           // nothing before the range: the token at it
        {"", 0, 0, 0},               // no token at all: no location
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The lexer gets its own list, so that the count further down covers only what the parser
        // reports.
        zq::Diagnostics lexed;
        auto tokens = zq_test::LexCondition(c.text, lexed);
        // Even the empty text yields an End token, so there is something to remove. For that row
        // the list is then empty, which gives the case with no location.
        tokens.pop_back(); // the range never holds the End token in these cases
        zq::Diagnostics diagnostics;
        zq::ExprParser parser(tokens, c.from, c.to, diagnostics);
        EXPECT_FALSE(parser.ParseCondition());
        ASSERT_EQ(diagnostics.size(), 1u);
        EXPECT_EQ(diagnostics[0].code, "ZQ301");
        EXPECT_EQ(diagnostics[0].message, "a condition is missing");
        EXPECT_EQ(diagnostics[0].hint, "write a condition, e.g. graphics.hdr or platform.desktop");
        // Real columns start at 1, so 0 stands for a diagnostic without a location.
        EXPECT_EQ(diagnostics[0].where.column, c.column);
    }
}

TEST(ConditionParser, ParsesOnlyItsRange)
{
    // enabled when a and b else "Reason": the caller hands over the tokens between when and else.
    zq::Diagnostics lexed;
    const auto tokens = zq_test::LexCondition("enabled when a and b else \"Reason\"", lexed);
    zq::Diagnostics diagnostics;
    // The tokens are enabled 0, when 1, a 2, and 3, b 4, else 5, so 2 to 5 covers exactly a and b.
    // The parser must treat index 5 as the end and not complain about the else.
    zq::ExprParser parser(tokens, 2, 5, diagnostics);
    const zq::ExprPtr expr = parser.ParseCondition();
    ASSERT_TRUE(expr) << diagnostics.ToText();
    EXPECT_EQ(Shape(*expr), "And(a, b)");

    // Ends the range right after the and. The b is still in the token list, but reading it would
    // cross the end of the range, so the condition counts as cut short.
    zq::ExprParser early(tokens, 2, 4, diagnostics);
    EXPECT_FALSE(early.ParseCondition());
    // Both parsers write to the same list, so a count of one also shows that the first parse
    // reported nothing.
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].message, "the condition ends too early");
    EXPECT_EQ(diagnostics[0].where.column, 16); // the 'and', last token of the range
}

TEST(ConditionParser, AcceptsSixtyFourNestedLevelsAndRefusesTheNext)
{
    struct Case
    {
        const char* what;
        // Builds a text with exactly this many nested levels. The lambdas below capture nothing,
        // which lets them convert to a plain function pointer.
        std::string (*build)(int levels);
    };
    // Groups, not, unary minus and calls share one count of levels, which the mixed row checks.
    // For 65 it writes 32 times "not (", worth two levels each, and one minus: 64 + 1. Groups add
    // no node to the tree, so this limit is separate from the limit on tree height.
    const Case cases[] = {
        {"groups", [](int n) { return Repeat("(", n) + "a" + Repeat(")", n); }},
        {"not", [](int n) { return Repeat("not ", n) + "a"; }},
        {"!", [](int n) { return Repeat("!", n) + "a"; }},
        {"unary minus", [](int n) { return Repeat("- ", n) + "a"; }},
        {"call arguments", [](int n) { return Repeat("changed(a or ", n) + "a" + Repeat(")", n); }},
        {"mixed", [](int n) { return Repeat("not (", n / 2) + Repeat("-", n % 2) + "a" + Repeat(")", n / 2); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto accepted = ParseConditionText(c.build(64));
        EXPECT_TRUE(accepted.expr) << accepted.diagnostics.ToText();

        const auto refused = ParseConditionText(c.build(65));
        EXPECT_FALSE(refused.expr);
        ASSERT_EQ(refused.diagnostics.size(), 1u);
        EXPECT_EQ(refused.diagnostics[0].code, "ZQ308");
        EXPECT_EQ(refused.diagnostics[0].message, "this condition is nested too deeply");
        EXPECT_EQ(refused.diagnostics[0].hint, "simplify it");
    }
    // Reported at the token after the 65th opening.
    const auto parens = ParseConditionText(Repeat("(", 65) + "a" + Repeat(")", 65));
    // With 65 opening brackets in columns 1 to 65, the token after the last of them is the a in
    // column 66.
    ASSERT_EQ(parens.diagnostics.size(), 1u);
    EXPECT_EQ(parens.diagnostics[0].where.column, 66);
}

TEST(ConditionParser, RefusesTreesTallerThanTheLimitAtTheOperator)
{
    struct Case
    {
        const char* what;
        std::string accepted;
        std::string refused;
        int column; // of the operator that would make the tree too tall
    };
    const std::string tall = Chain("and", 256); // height 256: the tallest tree there is
    // Each column is where the operator over the limit starts. In the and chain a further term
    // adds 6 characters, so term 257 starts at 256 x 6 + 1 and its and 4 before that, at 256 x 6 -
    // 3 = 1533. With || a term adds 5 characters and with + it adds 4. The rows for not, in, call
    // and comparison put one more node over a chain: 255 terms give height 256 and pass, 256 terms
    // give 257 and fail.
    const Case cases[] = {
        {"and", tall, Chain("and", 257), 256 * 6 - 3},
        {"or", Chain("or", 256), Chain("||", 257), 256 * 5 - 2},
        {"+", Chain("+", 256), Chain("-", 257), 256 * 4 - 1},
        {"*", Chain("*", 256), Chain("/", 257), 256 * 4 - 1},
        {"not", "not (" + Chain("and", 255) + ")", "not (" + tall + ")", 1},
        {"in", Chain("+", 255) + " in [b]", Chain("+", 256) + " in [b]", 256 * 4 - 1},
        {"call", "changed(" + Chain("and", 255) + ")", "changed(" + tall + ")", 1},
        {"comparison", "a == (" + Chain("or", 255) + ")", "(" + tall + ") == a", 256 * 6 - 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto accepted = ParseConditionText(c.accepted);
        ASSERT_TRUE(accepted.expr) << accepted.diagnostics.ToText();
        // Height counts levels of nodes, with a single leaf as 1, and the limit itself is still
        // allowed.
        EXPECT_LE(accepted.expr->height, zq::MaxExprHeight);

        const auto refused = ParseConditionText(c.refused);
        EXPECT_FALSE(refused.expr);
        ASSERT_EQ(refused.diagnostics.size(), 1u);
        EXPECT_EQ(refused.diagnostics[0].code, "ZQ308");
        EXPECT_EQ(refused.diagnostics[0].message, "this condition is nested too deeply");
        EXPECT_EQ(refused.diagnostics[0].hint, "simplify it");
        EXPECT_EQ(refused.diagnostics[0].where.column, c.column);
    }
}

// Under the sanitizers this shows that no text, however long, takes the stack down: not the
// parser, nor the walkers and destructors of the tallest tree it lets through.
TEST(ConditionParser, LongTextsNeverExhaustTheStack)
{
    // Far beyond both limits, so the chains fail on tree height and the other rows on nesting.
    // Both end in the same code, ZQ308, and the parser must stop there instead of recursing
    // through the rest.
    constexpr int terms = 100000;
    struct Case
    {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"and chain", Chain("and", terms)},
        {"minus chain", Chain("-", terms)},
        {"groups", Repeat("(", terms) + "a" + Repeat(")", terms)},
        {"not", Repeat("not ", terms) + "a"},
        {"unary minus", Repeat("- ", terms) + "a"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto parsed = ParseConditionText(c.text);
        EXPECT_FALSE(parsed.expr);
        ASSERT_EQ(parsed.diagnostics.size(), 1u);
        EXPECT_EQ(parsed.diagnostics[0].code, "ZQ308");
    }

    // Width is not limited: a list of 100,000 items is one node over its items.
    std::string list = "x in [a";
    // Starts at 1 because the list already holds its first item, which makes 100,000 items in all.
    for (int i = 1; i < terms; ++i)
    {
        list += ", a";
    }
    const auto wide = ParseConditionText(list + "]");
    ASSERT_TRUE(wide.expr) << wide.diagnostics.ToText();
    // One more than the items, because the x on the left of in is a child as well.
    EXPECT_EQ(wide.expr->children.size(), static_cast<std::size_t>(terms) + 1);
    // The In node is one level and the operand and items beneath it are the other, so the height
    // limit does not restrict long lists.
    EXPECT_EQ(wide.expr->height, 2);
}

} // namespace
