// The input block: its head, reserved keys, contexts, categories and action rules.
#include "Recipe/ZQCompileModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::CompileFiles;
using test::CompileText;
using test::DiagnosticLines;
using test::InInput;
using test::TextParts;
using Lines = std::vector<std::string>;

std::vector<Lines> CategoryRows(const InputBlock& input)
{
    std::vector<Lines> rows;
    for (const InputCategory& category : input.categories)
    {
        rows.push_back(TextParts(category.label));
        // The name and the order go in front of the label parts, giving rows of the form name,
        // order, namespace, key, text.
        rows.back().insert(rows.back().begin(), {category.name, std::to_string(category.order)});
    }
    return rows;
}

TEST(ZQCompileInput, TheStatementHead)
{
    // A surplus argument is an error, but the block after it is still read, so Escape is reserved.
    const Compilation withArgument = CompileText("input \"keys\" {\n  reserve Escape\n}");
    EXPECT_EQ(DiagnosticLines(withArgument.diagnostics),
              Lines{"test.zqset:1:7: error ZQ402: 'input' takes a block only (write input { reserve Escape })"});
    EXPECT_EQ(withArgument.model.input.reservedKeys, Lines{"Escape"});

    // An input statement without a block is accepted and leaves the defaults, unlike a loading
    // statement, which needs its block.
    const Compilation withoutBlock = CompileText("input");
    EXPECT_TRUE(withoutBlock.diagnostics.empty()) << withoutBlock.diagnostics.ToText();
    EXPECT_TRUE(withoutBlock.model.input.remapUnmappable);
}

TEST(ZQCompileInput, ReservedKeys)
{
    // The keys are those left in the model, which can be some of the line's arguments when others
    // are refused.
    struct Case
    {
        std::string line;
        Lines keys;
        Lines diagnostics;
    };
    const std::string hint = " (write reserve Escape F13)";
    // Arguments are judged one by one: 1.5 is refused while Tab after it is kept, and 5px and #fff
    // get an error each at their own column. A block after the line is different, as it refuses
    // the whole line and Tab is not reserved. A bare 1 is taken as the key name "1".
    const Case cases[] = {
        // Digit keys may be written bare.
        {"reserve 1 Tab \"Page Up\"", {"1", "Tab", "Page Up"}, {}},
        {"reserve Escape F13 Escape", {"Escape", "F13"}, {}},
        {"reserve", {}, {"test.zqset:2:3: error ZQ402: 'reserve' needs key names" + hint}},
        {"reserve 1.5 Tab", {"Tab"}, {"test.zqset:2:11: error ZQ403: a key name is a word, found number 1.5" + hint}},
        {"reserve 5px #fff",
         {},
         {"test.zqset:2:11: error ZQ403: a key name is a word, found number 5px" + hint,
          "test.zqset:2:15: error ZQ403: a key name is a word, found color #fff" + hint}},
        {"reserve Tab {\n  }", {}, {"test.zqset:2:3: error ZQ402: 'reserve' takes no block (remove the { \xE2\x80\xA6 } after it)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const Compilation compilation = CompileText(InInput(c.line));
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        EXPECT_EQ(compilation.model.input.reservedKeys, c.keys);
    }

    // Input blocks of several files add to one block.
    const Compilation twoFiles = CompileFiles({{"a.zqset", InInput("reserve Escape")},
                                               {"b.zqset", InInput("reserve Escape F1")}});
    EXPECT_TRUE(twoFiles.diagnostics.empty()) << twoFiles.diagnostics.ToText();
    // The second file repeats Escape, which stays listed once, and F1 is added after it.
    EXPECT_EQ(twoFiles.model.input.reservedKeys, (Lines{"Escape", "F1"}));
}

TEST(ZQCompileInput, ContextLines)
{
    struct Case
    {
        std::string line;
        Lines contexts;
        Lines diagnostics;
    };
    const std::string hint = " (write context \"/Game/Input/IMC_Default\")";
    // An unquoted word and an empty string are both refused at their own columns, 11 and 37, and
    // the path between them is kept. A block after the line refuses everything on it, as with
    // reserve.
    const Case cases[] = {
        {"context \"/Game/Input/IMC_A\" \"/Game/Input/IMC_B\" \"/Game/Input/IMC_A\"",
         {"/Game/Input/IMC_A", "/Game/Input/IMC_B"},
         {}},
        {"context", {}, {"test.zqset:2:3: error ZQ402: 'context' needs an asset path in quotes" + hint}},
        // The other arguments are still read.
        {"context IMC_A \"/Game/Input/IMC_B\" \"\"",
         {"/Game/Input/IMC_B"},
         {"test.zqset:2:11: error ZQ403: a context is an asset path in quotes, found 'IMC_A'" + hint,
          "test.zqset:2:37: error ZQ403: a context is an asset path in quotes, found string \"\"" + hint}},
        {"context \"/Game/Input/IMC_A\" {\n  }",
         {},
         {"test.zqset:2:3: error ZQ402: 'context' takes no block (remove the { \xE2\x80\xA6 } after it)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const Compilation compilation = CompileText(InInput(c.line));
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        EXPECT_EQ(compilation.model.input.contexts, c.contexts);
    }
}

TEST(ZQCompileInput, Categories)
{
    // Movement, the first category without an order, gets 10, and naming it again without an order
    // does not change that. The later "order -3" replaces the order Combat had. Negative orders
    // are allowed.
    const Compilation compilation = CompileText("input {\n"
                                                "  category \"Movement\"\n"
                                                "  category \"Combat\"\n"
                                                "  category \"Movement\"\n"
                                                "  category \"Camera\" order 5\n"
                                                "  category \"Combat\" order -3\n"
                                                "}");
    EXPECT_TRUE(compilation.diagnostics.empty()) << compilation.diagnostics.ToText();
    // The rows are in the order of first mention, not sorted by their order values: Movement with
    // 10 comes before Combat with -3.
    EXPECT_EQ(CategoryRows(compilation.model.input),
              (std::vector<Lines>{{"Movement", "10", "TavroSettings", "input.category.Movement", "Movement"},
                                  {"Combat", "-3", "TavroSettings", "input.category.Combat", "Combat"},
                                  {"Camera", "5", "TavroSettings", "input.category.Camera", "Camera"}}));

    const std::string refused = "test.zqset:2:3: error ZQ402: a category is a name in quotes and an optional order "
                                "(write category \"Name\" [order <n>])";
    // The faults lie in the name, the word order, the number or a surplus argument. The number
    // must be whole, without a unit, and in range: 3000000000 is above the largest signed 32-bit
    // value, 2147483647.
    const std::string lines[] = {
        "category",
        "category Movement",
        "category \"\"",
        "category \"Movement\" order",
        "category \"Movement\" 5",
        "category \"Movement\" rank 5",
        "category \"Movement\" order 1.5",
        "category \"Movement\" order 5s",
        "category \"Movement\" order 3000000000",
        "category \"Movement\" order 5 more",
    };
    for (const std::string& line : lines)
    {
        SCOPED_TRACE(line);
        const Compilation rejected = CompileText(InInput(line));
        // Every fault gives the same message at the keyword, so the lines need no expected value
        // of their own.
        EXPECT_EQ(DiagnosticLines(rejected.diagnostics), Lines{refused});
        EXPECT_TRUE(rejected.model.input.categories.empty());
    }
}

TEST(ZQCompileInput, ActionRules)
{
    // Two lines name the pattern IA_Debug*, one to hide it and one to label it, with another
    // pattern between them. Rules are matched by pattern, so the three lines make two rules.
    const Compilation compilation = CompileText("input {\n"
                                                "  hide action \"IA_Debug*\"\n"
                                                "  label action \"IA_Jump\" \"Jump\"\n"
                                                "  label action \"IA_Debug*\" \"Debug\"\n"
                                                "}");
    EXPECT_TRUE(compilation.diagnostics.empty()) << compilation.diagnostics.ToText();
    const std::vector<InputActionRule>& rules = compilation.model.input.actionRules;
    // The merged rule keeps the place of its first line, which is why IA_Debug* is at index 0
    // although its label comes last.
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].pattern, "IA_Debug*");
    EXPECT_TRUE(rules[0].hidden);
    // The pattern goes into the key unchanged, with its '*'.
    EXPECT_EQ(TextParts(rules[0].label), (Lines{"TavroSettings", "input.action.IA_Debug*", "Debug"}));
    EXPECT_EQ(rules[1].pattern, "IA_Jump");
    EXPECT_FALSE(rules[1].hidden);
    EXPECT_EQ(TextParts(rules[1].label), (Lines{"TavroSettings", "input.action.IA_Jump", "Jump"}));

    struct Case
    {
        std::string line;
        std::string diagnostic;
    };
    const std::string hideRefused =
        "test.zqset:2:3: error ZQ402: 'hide' takes 'action', a pattern in quotes (write hide action \"IA_Debug*\")";
    const std::string labelRefused = "test.zqset:2:3: error ZQ402: 'label' takes 'action', a pattern in quotes and a "
                                     "label (write label action \"IA_Jump\" \"Jump\")";
    // The word action, the quotes and the number of arguments are all required. Two patterns on
    // one hide line are refused as a whole instead of making two rules.
    const Case cases[] = {
        {"hide \"IA_Debug*\"", hideRefused},
        {"hide action", hideRefused},
        {"hide action \"\"", hideRefused},
        {"hide action IA_Debug", hideRefused},
        {"hide action \"IA_Debug*\" \"IA_Cheat*\"", hideRefused},
        {"hide actions \"IA_Debug*\"", hideRefused},
        {"label action \"IA_Jump\"", labelRefused},
        {"label action \"IA_Jump\" Jump", labelRefused},
        {"label \"IA_Jump\" \"Jump\"", labelRefused},
        {"hide action \"IA_Debug*\" {\n  }",
         "test.zqset:2:3: error ZQ402: 'hide' takes no block (remove the { \xE2\x80\xA6 } after it)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const Compilation rejected = CompileText(InInput(c.line));
        EXPECT_EQ(DiagnosticLines(rejected.diagnostics), Lines{c.diagnostic});
        // A refused line must not leave a rule behind that has a pattern but neither a label nor
        // the hidden mark.
        EXPECT_TRUE(rejected.model.input.actionRules.empty());
    }
}

TEST(ZQCompileInput, RemapUnmappableAndUnknownLines)
{
    // The remap value is what the model holds after the line. It is true in the refused cases
    // because that is the default.
    struct Case
    {
        std::string line;
        bool remap;
        Lines diagnostics;
    };
    // A bad value is reported at the value, 2:20, and a missing one at the keyword, 2:3. The word
    // device is a keyword of bindings blocks but unknown here, since the keywords depend on the
    // block. A line that starts with a string gets a message of its own, as there is no word to
    // compare with the keywords.
    const Case cases[] = {
        {"remap_unmappable false", false, {}},
        {"remap_unmappable true", true, {}},
        {"remap_unmappable maybe",
         true,
         {"test.zqset:2:20: error ZQ403: 'maybe' is not a value of 'remap_unmappable' (write remap_unmappable "
          "true|false)"}},
        {"remap_unmappable",
         true,
         {"test.zqset:2:3: error ZQ402: 'remap_unmappable' is missing an argument (write remap_unmappable "
          "true|false)"}},
        {"reserved Escape",
         true,
         {"test.zqset:2:3: error ZQ401: unknown keyword 'reserved' in an input block (did you mean 'reserve'?)"}},
        {"device kbm",
         true,
         {"test.zqset:2:3: error ZQ401: unknown keyword 'device' in an input block (the keywords here are: reserve, "
          "context, category, hide, label, remap_unmappable, group, shared)"}},
        {"\"Escape\"",
         true,
         {"test.zqset:2:3: error ZQ401: expected a keyword in an input block, found string \"Escape\" (a statement "
          "starts with a keyword, e.g. toggle, page, desc)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const Compilation compilation = CompileText(InInput(c.line));
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        EXPECT_EQ(compilation.model.input.remapUnmappable, c.remap);
    }
}

} // namespace
} // namespace zq
