// Tests of condition texts and evaluation.
#include "ZQCondition.h"
#include "Text/ZQConditionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using zq::ExprRef;
using zq::ExprRefKind;
using zq_test::ParseConditionText;

// Parses a text and prints its tree back at context level 0. A failed parse records a failure with
// the parser's messages and gives an empty string, so a null tree is never dereferenced and the
// caller's comparison goes on.
std::string PrintText(const std::string& text)
{
    const auto parsed = ParseConditionText(text);
    EXPECT_TRUE(parsed.expr) << parsed.diagnostics.ToText();
    return parsed.expr ? zq::ExprToText(*parsed.expr, 0) : std::string();
}

// Each row is printed twice: once from the written text and once from its own output. The second
// pass must change nothing, which catches a printer that drops parentheses the parser needs.
TEST(ConditionText, PrintsCanonicallyWithOnlyTheNeededParentheses)
{
    struct Case
    {
        const char* text;
        const char* printed;
    };
    // Operators of one level group to the left, so "(a - b) - c" loses its pair, while "a - (b -
    // c)" keeps it because the bare text would read as the other tree. Comparisons do not chain,
    // so a comparison inside another keeps its pair on either side. `not` binds looser than `==`:
    // "not (a == b)" loses the pair, "(not a) == b" needs it. Values print as stored: 50% becomes
    // 0.5, and the 21-digit number becomes the nearest double.
    const Case cases[] = {
        {"((a)) and (b)", "a and b"},
        {"a && b || !c", "a and b or not c"},
        {"a or (b and c)", "a or b and c"},
        {"a and (b or c)", "a and (b or c)"},
        {"(a or b) or c", "a or b or c"},
        {"a or (b or c)", "a or (b or c)"},
        {"a - (b - c)", "a - (b - c)"},
        {"(a - b) - c", "a - b - c"},
        {"a * (b + c)", "a * (b + c)"},
        {"(a * b) + c", "a * b + c"},
        {"a / (b * c)", "a / (b * c)"},
        {"(a < b) == c", "(a < b) == c"},
        {"a == (b < c)", "a == (b < c)"},
        {"a == (b + c)", "a == b + c"},
        {"not (a == b)", "not a == b"},
        {"(not a) == b", "(not a) == b"},
        {"not (a and b)", "not (a and b)"},
        {"not not a", "not not a"},
        {"- - x", "--x"},
        {"-(a * b)", "-(a * b)"},
        {"-a * b", "-a * b"},
        {"-(a)", "-a"},
        {"-(not a)", "-(not a)"},
        {"(x + 1) in [2]", "x + 1 in [2]"},
        {"(a == b) in [true]", "(a == b) in [true]"},
        {"x in [dlss,2 ,\"s\", false,]", "x in [dlss, 2, \"s\", false]"},
        {"supported(dlss,quality)", "supported(dlss, quality)"},
        {"changed((a or b))", "changed(a or b)"},
        {"active( p ) and supported(q, 1.5)", "active(p) and supported(q, 1.5)"},
        {"volume >= 50%", "volume >= 0.5"},
        {"a -1", "a - 1"},
        {"a - -1", "a - -1"},
        {"flag == true", "flag == true"},
        {"name == \"say \\\"hi\\\"\\nnow \\\\ \\t\"", "name == \"say \\\"hi\\\"\\nnow \\\\ \\t\""},
        {"name == \"\\u{1}\\u{D}\\u{7F}\"", "name == \"\\u{1}\\u{D}\\u{7F}\""},
        // numbers are written as the lexer reads them: never with an exponent
        {"x < 0.0000001", "x < 0.0000001"},
        {"x > 123456789012345678901", "x > 123456789012345683968"},
        {"x == 70% or x == 12.5%", "x == 0.7 or x == 0.125"},
    };
    for (const Case& c : cases)
    {
        // The trace names the row in a failure message, since every row runs through the same
        // lines.
        SCOPED_TRACE(c.text);
        const std::string printed = PrintText(c.text);
        EXPECT_EQ(printed, c.printed);
        // The canonical text reads back as the same tree.
        EXPECT_EQ(PrintText(printed), printed);
    }
}

TEST(ConditionText, WrapsForTheLevelOfItsContext)
{
    const auto parsed = ParseConditionText("a and b");
    ASSERT_TRUE(parsed.expr);
    // An `and` stays bare at context level 2 and is wrapped at 3, so parentheses appear once the
    // context's level is above the operator's own.
    EXPECT_EQ(zq::ExprToText(*parsed.expr, 2), "a and b");
    EXPECT_EQ(zq::ExprToText(*parsed.expr, 3), "(a and b)");

    // Only a tree built by hand holds a literal without a value.
    const zq::ExprPtr none = zq::MakeLiteral(zq::Value{}, {});
    EXPECT_EQ(zq::ExprToText(*none, 0), "none");
}

TEST(ConditionText, QuotesStrings)
{
    struct Case
    {
        std::string text;
        std::string quoted;
    };
    // A hex escape in a C++ literal takes in every hex digit that follows it. Here each one is
    // followed by a backslash or the closing quote, so each stands for one byte; keep that when
    // adding rows.
    const Case cases[] = {
        {"", "\"\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\b", "\"a\\\\b\""},
        {"line\nnext", "\"line\\nnext\""},
        // Control bytes are escaped, UTF-8 is copied as it is.
        {"tab\tcr\r\x01\x7F", "\"tab\\tcr\\u{D}\\u{1}\\u{7F}\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zq::QuoteConditionString(c.text), c.quoted);
    }
}

// Flattens a reference to one string, so that a row can list what it expects as plain text. The
// column after '@' counts from 1; the line is left out because the condition texts have only one.
std::string RefText(const ExprRef& ref)
{
    std::string out;
    // There is no default: a kind without a case here would leave only "@column", which then shows
    // up as a mismatch in the table.
    switch (ref.kind)
    {
    case ExprRefKind::Id:
        out = "Id " + ref.name;
        break;
    case ExprRefKind::Value:
        out = "Value " + ref.name + "=" + ref.value;
        break;
    case ExprRefKind::Call:
        out = "Call " + ref.name + "(";
        for (std::size_t i = 0; i < ref.args.size(); ++i)
        {
            // The comma goes before every argument but the first, so an empty argument still
            // shows: the arguments "a b" and "" give "a b,".
            out += (i ? "," : "") + ref.args[i];
        }
        out += ")";
        break;
    }
    return out + "@" + std::to_string(ref.location.column);
}

TEST(ConditionText, CollectsWhatAConditionReads)
{
    struct Case
    {
        const char* text;
        // In the order CollectRefs gives them, repeats included. That need not be column order: in
        // "high != display.quality" the id at column 9 comes before the value at column 1.
        std::vector<std::string> refs;
        // Each id once, in the order first met. A plain name given to `changed` counts as read,
        // while "supported(dlss, 2) or active(true)" reads nothing.
        std::vector<std::string> reads;
    };
    // With `==` and `!=`, a bare name facing an id is taken as a value of that id, and a dotted
    // name is the id whichever side it is on; two dotted names are both ids. "quality < high" has
    // no such rule, so both names are ids. Names in an `in` list are values of the id on the left;
    // when the left is a sum, as in "x + y in [a]", they are not collected at all. An argument
    // that is an expression leaves an empty place in the call, and its own references follow.
    const Case cases[] = {
        {"quality == high", {"Id quality@1", "Value quality=high@12"}, {"quality"}},
        {"high != display.quality", {"Id display.quality@9", "Value display.quality=high@1"},
         {"display.quality"}},
        {"display.mode == \"x\"", {"Id display.mode@1"}, {"display.mode"}},
        {"a.b == c.d", {"Id a.b@1", "Id c.d@8"}, {"a.b", "c.d"}},
        {"quality < high", {"Id quality@1", "Id high@11"}, {"quality", "high"}},
        {"not (quality == high)", {"Id quality@6", "Value quality=high@17"}, {"quality"}},
        {"x in [a, 2, b]", {"Id x@1", "Value x=a@7", "Value x=b@13"}, {"x"}},
        {"x + y in [a]", {"Id x@1", "Id y@5"}, {"x", "y"}},
        {"changed(display.vsync)", {"Call changed(display.vsync)@1"}, {"display.vsync"}},
        {"changed(a.x == b.y)", {"Call changed()@1", "Id a.x@9", "Id b.y@16"}, {"a.x", "b.y"}},
        {"changed(a == b)", {"Call changed()@1", "Id a@9", "Value a=b@14"}, {"a"}},
        {"supported(dlss, 2) or active(true)",
         {"Call supported(dlss,2)@1", "Call active(true)@23"}, {}},
        {"supported(\"a b\", x + y)", {"Call supported(a b,)@1", "Id x@18", "Id y@22"}, {"x", "y"}},
        {"a and a or changed(a)", {"Id a@1", "Id a@7", "Call changed(a)@12"}, {"a"}},
        {"-level * 2 > limit", {"Id level@2", "Id limit@14"}, {"level", "limit"}},
        {"true", {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseConditionText(c.text);
        // The tree is dereferenced below, so a failed parse has to end the test here.
        ASSERT_TRUE(parsed.expr) << parsed.diagnostics.ToText();
        std::vector<ExprRef> refs;
        parsed.expr->CollectRefs(refs);
        std::vector<std::string> texts;
        for (const ExprRef& ref : refs)
        {
            texts.push_back(RefText(ref));
        }
        EXPECT_EQ(texts, c.refs);

        std::vector<std::string> reads;
        zq::CollectReadIds(*parsed.expr, reads);
        EXPECT_EQ(reads, c.reads);
    }
}

TEST(ConditionText, CollectingAppendsToWhatIsThere)
{
    const auto parsed = ParseConditionText("b and changed(a) and c");
    ASSERT_TRUE(parsed.expr);
    // The walk meets b, a and c. The first two are already in the list, so only c is added:
    // duplicates are checked against what the caller passed in, not just against this walk.
    std::vector<std::string> reads = {"a", "b"};
    zq::CollectReadIds(*parsed.expr, reads);
    EXPECT_EQ(reads, (std::vector<std::string>{"a", "b", "c"}));

    // One default reference is there beforehand; b, changed(a) and c follow it, which makes four.
    std::vector<ExprRef> refs(1);
    parsed.expr->CollectRefs(refs);
    EXPECT_EQ(refs.size(), 4u);
}

TEST(ConditionText, WalksTheTallestAndWidestTrees)
{
    std::string chain = "a0";
    std::vector<std::string> ids = {"a0"};
    // A single name has height 1 and each `and` puts one more level on top, so MaxExprHeight names
    // give a tree of exactly that height: "a0 and a1" is 2 high.
    for (int i = 1; i < zq::MaxExprHeight; ++i)
    {
        chain += " and a" + std::to_string(i);
        ids.push_back("a" + std::to_string(i));
    }
    // Left grouping needs no parentheses, so the chain prints as it was written.
    EXPECT_EQ(PrintText(chain), chain);
    const auto tall = ParseConditionText(chain);
    ASSERT_TRUE(tall.expr);
    EXPECT_EQ(tall.expr->height, zq::MaxExprHeight);
    std::vector<std::string> reads;
    zq::CollectReadIds(*tall.expr, reads);
    EXPECT_EQ(reads, ids);

    // One word here and 99,999 from the loop make a list of 100,000. The text already has the
    // printer's own spacing, so it must come back unchanged.
    std::string list = "x in [w";
    for (int i = 1; i < 100000; ++i)
    {
        list += ", w";
    }
    list += "]";
    EXPECT_EQ(PrintText(list), list);
}

} // namespace
