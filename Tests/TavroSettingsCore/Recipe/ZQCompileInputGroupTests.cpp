// Input groups and shared blocks, and the checks of their labels and contexts.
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
using test::IdsOf;
using test::InInput;
using test::kEllipsis;
using test::TextParts;
using Lines = std::vector<std::string>;

// Recipes with group and shared blocks are compiled, and the diagnostics, labels and context lists
// are compared with exact values. The first tests cover reading: which heads are refused, how a
// group in two files is merged, and what each block line changes. The tests named Check cover what
// is settled once the files have been read together, namely made-up labels and contexts claimed
// more than once. The usage and hint strings are the tails of the expected messages, so a changed
// wording there affects several cases at once.
const std::string kGroupUsage = "group <id> \"Label\" { context \"/Game/Input/IMC_Default\" }";
const std::string kSharedHint = " (write shared { context \"/Game/Input/IMC_MouseLook\" })";

// A group of contexts that the finish pass has nothing to say about, with `line` in its block on line 4.
std::string InGroup(const std::string& line)
{
    // The label and the context on the group prevent the warnings ZQ417 and ZQ424, so the
    // diagnostics of a case come from its own line. That line starts in column 5, which puts the
    // argument of "label " in column 11.
    return "input {\n  group combat \"Combat\" {\n    context \"/Game/Input/IMC_Combat\"\n    " + line + "\n  }\n}";
}

TEST(ZQCompileInputGroup, RefusedGroupHeadsCreateNoGroup)
{
    // This tail belongs to a missing or malformed id, and the next one to a surplus or unquoted
    // argument after a good id.
    const std::string idHint = " (write " + kGroupUsage + ")";
    const std::string shapeHint = " (write " + kGroupUsage + "; contexts go inside the block)";
    struct Case
    {
        std::string line;
        std::string diagnostic;
    };
    // With no id the error points at the keyword, 2:3, and otherwise at the argument that is
    // wrong. A dotted id such as input.combat is refused here, although a bindings statement
    // accepts an id with its page prefix.
    const Case cases[] = {
        {"group", "test.zqset:2:3: error ZQ402: 'group' needs an id, a simple identifier" + idHint},
        {"group input.combat", "test.zqset:2:9: error ZQ402: 'group' needs an id, a simple identifier" + idHint},
        {"group $combat", "test.zqset:2:9: error ZQ402: 'group' needs an id, a simple identifier" + idHint},
        {"group \"combat\"", "test.zqset:2:9: error ZQ402: 'group' needs an id, a simple identifier" + idHint},
        {"group combat Combat",
         "test.zqset:2:16: error ZQ402: a group takes an id and a label in quotes, found 'Combat'" + shapeHint},
        {"group combat \"Combat\" \"/Game/Input/IMC_Combat\"",
         "test.zqset:2:25: error ZQ402: a group takes an id and a label in quotes, found string "
         "\"/Game/Input/IMC_Combat\"" +
             shapeHint},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        // The block holds a valid context line, so one diagnostic and no group means that the
        // block of a refused head adds nothing.
        const Compilation compilation = CompileText(InInput(c.line + " {\n    context \"/Game/Input/IMC_A\"\n  }"));
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{c.diagnostic});
        EXPECT_TRUE(compilation.model.input.groups.empty());
    }
}

TEST(ZQCompileInputGroup, AGroupDeclaredInTwoFilesIsOneGroup)
{
    // The second file reopens combat without a label, repeats one of its contexts and renames its
    // key, then creates a group of its own. Its namespace Mod applies to what it creates, not to
    // the label that combat already has.
    const Compilation compilation = CompileFiles({
        {"a.zqset", "input {\n  group combat \"Combat\" {\n    context \"/Game/Input/IMC_Combat\"\n  }\n}"},
        {"b.zqset", "namespace \"Mod\"\n"
                    "input {\n"
                    "  group combat {\n"
                    "    context \"/Game/Input/IMC_Melee\" \"/Game/Input/IMC_Combat\"\n"
                    "    key \"ui.combat\"\n"
                    "  }\n"
                    "  group Driving \"Driving\" {\n"
                    "    context \"/Game/Input/IMC_Car\"\n"
                    "  }\n"
                    "}"},
    });
    // The upper case D is reported as information at the id, and the group is created under that
    // spelling all the same.
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              Lines{"b.zqset:7:9: info ZQ418: id 'Driving' has characters other than a-z, 0-9, '_' and '.' (ids are "
                    "the keys of the saved files: lower case is recommended)"});
    const std::vector<InputGroup>& groups = compilation.model.input.groups;
    // Groups keep the order in which they were first declared, so reopening combat does not move
    // it.
    ASSERT_EQ(IdsOf(groups), (Lines{"combat", "Driving"}));
    EXPECT_EQ(groups[0].location.FileName() + ":" + groups[0].location.LineColumnText(), "a.zqset:2:3");
    // IMC_Melee is added after the context from a.zqset, and the repeated IMC_Combat is dropped.
    EXPECT_EQ(groups[0].contexts, (Lines{"/Game/Input/IMC_Combat", "/Game/Input/IMC_Melee"}));
    // The key line renames the key of the label written earlier and keeps its text.
    EXPECT_EQ(TextParts(groups[0].label), (Lines{"TavroSettings", "ui.combat", "Combat"}));
    // The made key keeps the spelling of the id, capital included.
    EXPECT_EQ(TextParts(groups[1].label), (Lines{"Mod", "input.group.Driving", "Driving"}));
}

TEST(ZQCompileInputGroup, GroupBlockLines)
{
    // The label is the one expected after the line has run. The contexts are the same for all
    // cases, so they are not part of the table.
    struct Case
    {
        std::string line;
        Lines label;
        Lines diagnostics;
    };
    // Within one block a key line holds even when the label line follows it, as ui.fight with
    // "Fighting" shows. The refused lines leave the head's label "Combat" in place.
    const Case cases[] = {
        {"label \"Fighting\"", {"TavroSettings", "input.group.combat", "Fighting"}, {}},
        {"key \"ui.fight\"\n    label \"Fighting\"", {"TavroSettings", "ui.fight", "Fighting"}, {}},
        {"label Fighting",
         {"TavroSettings", "input.group.combat", "Combat"},
         {"test.zqset:4:11: error ZQ403: 'label' takes a string in double quotes, found 'Fighting' (write label "
          "\"Label\")"}},
        {"contexts \"/Game/Input/IMC_B\"",
         {"TavroSettings", "input.group.combat", "Combat"},
         {"test.zqset:4:5: error ZQ401: unknown keyword 'contexts' in a group (did you mean 'context'?)"}},
        {"reserve Escape",
         {"TavroSettings", "input.group.combat", "Combat"},
         {"test.zqset:4:5: error ZQ401: unknown keyword 'reserve' in a group (the keywords here are: context, label, "
          "key)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const Compilation compilation = CompileText(InGroup(c.line));
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        ASSERT_EQ(compilation.model.input.groups.size(), 1u);
        EXPECT_EQ(TextParts(compilation.model.input.groups[0].label), c.label);
        // The misspelled contexts line must not add IMC_B, and no other case names a context.
        EXPECT_EQ(compilation.model.input.groups[0].contexts, Lines{"/Game/Input/IMC_Combat"});
    }
}

TEST(ZQCompileInputGroup, SharedBlocks)
{
    // The text is a complete file, already wrapped by InInput, so it is compiled as it stands.
    struct Case
    {
        std::string text;
        Lines shared;
        Lines diagnostics;
    };
    // The case "shared look" has two faults and gives two errors, the argument at 2:10 before the
    // missing block at 2:3. Unknown keywords do not stop the block: both the second and the third
    // line of the last case are reported.
    const Case cases[] = {
        {InInput("shared {\n    context \"/Game/Input/IMC_Look\" \"/Game/Input/IMC_Menu\"\n  }"),
         {"/Game/Input/IMC_Look", "/Game/Input/IMC_Menu"},
         {}},
        // An argument is reported and the block is still read.
        {InInput("shared look {\n    context \"/Game/Input/IMC_Look\"\n  }"),
         {"/Game/Input/IMC_Look"},
         {"test.zqset:2:10: error ZQ402: 'shared' takes a block only" + kSharedHint}},
        {InInput("shared"), {}, {"test.zqset:2:3: error ZQ402: 'shared' needs a block" + kSharedHint}},
        {InInput("shared look"),
         {},
         {"test.zqset:2:10: error ZQ402: 'shared' takes a block only" + kSharedHint,
          "test.zqset:2:3: error ZQ402: 'shared' needs a block" + kSharedHint}},
        {InInput("shared {\n    contxt \"/Game/Input/IMC_Look\"\n    reserve Escape\n  }"),
         {},
         {"test.zqset:3:5: error ZQ401: unknown keyword 'contxt' in a shared block (did you mean 'context'?)",
          "test.zqset:4:5: error ZQ401: unknown keyword 'reserve' in a shared block (the keywords here are: context)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        EXPECT_EQ(compilation.model.input.sharedContexts, c.shared);
    }
}

TEST(ZQCompileInputGroupCheck, GroupsWithoutALabelShowOneMadeFromTheirId)
{
    // Neither group is given a label. The second one has a key, which shows that a key alone does
    // not count as a label.
    const Compilation compilation = CompileFiles({
        {"a.zqset", "namespace \"Game\"\n"
                    "input {\n"
                    "  group close_combat {\n"
                    "    context \"/Game/Input/IMC_Melee\"\n"
                    "  }\n"
                    "  group driving {\n"
                    "    context \"/Game/Input/IMC_Car\"\n"
                    "    key \"ui.driving\"\n"
                    "  }\n"
                    "}"},
        // The made label keeps the namespace the group was created in.
        {"b.zqset", "input {\n  group close_combat {\n    context \"/Game/Input/IMC_Fists\"\n  }\n}"},
    });
    const std::string hint = " \"Label\" { " + kEllipsis + " })";
    // Reopening close_combat in b.zqset gives no second warning, and the position is that of its
    // first declaration. The made text turns '_' into a space and the first letter into a capital:
    // close_combat becomes "Close combat".
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{"a.zqset:3:3: warning ZQ417: group 'close_combat' has no label: its block shows as 'Close "
                     "combat' (write group close_combat" +
                         hint,
                     "a.zqset:6:3: warning ZQ417: group 'driving' has no label: its block shows as 'Driving' (write "
                     "group driving" +
                         hint}));
    const std::vector<InputGroup>& groups = compilation.model.input.groups;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(TextParts(groups[0].label), (Lines{"Game", "input.group.close_combat", "Close combat"}));
    // The made text is joined with the key that the file wrote, so ui.driving is not replaced by a
    // key made from the id.
    EXPECT_EQ(TextParts(groups[1].label), (Lines{"Game", "ui.driving", "Driving"}));
}

TEST(ZQCompileInputGroupCheck, AContextBelongsToOneGroupOrIsShared)
{
    // '/Game/X' is claimed by a, by b and by shared, and '/Game/Y' by b and c. This runs both
    // rules on one context: the first group wins over later groups, and shared wins over the group
    // that is left.
    const Compilation compilation = CompileFiles({
        {"a.zqset", "input {\n"
                    "  group a \"A\" {\n"
                    "    context \"/Game/X\"\n"
                    "  }\n"
                    "  group b \"B\" {\n"
                    "    context \"/Game/Y\" \"/Game/X\"\n"
                    "  }\n"
                    "  group c \"C\" {\n"
                    "    context \"/Game/Z\" \"/Game/Y\"\n"
                    "  }\n"
                    "}"},
        {"b.zqset", "input {\n"
                    "  shared {\n"
                    "    context \"/Game/X\"\n"
                    "  }\n"
                    "  group empty \"Empty\"\n"
                    "}"},
    });
    const std::string inOneGroup =
        " (list a context in one group; a context active with every group goes in shared { " + kEllipsis + " })";
    const std::string noContext =
        " lists no context: it changes nothing (write context \"/Game/Input/IMC_" + kEllipsis + "\" inside its block)";
    // The order is not that of the files: conflicts between groups come first, then conflicts with
    // shared, then groups without contexts. Group a had a context but lost it to shared, so it is
    // reported as empty at the end, along with the group that listed none.
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{"a.zqset:6:23: warning ZQ424: context '/Game/X' is in groups 'a' and 'b': it stays in 'a'" +
                         inOneGroup,
                     "a.zqset:9:23: warning ZQ424: context '/Game/Y' is in groups 'b' and 'c': it stays in 'b'" +
                         inOneGroup,
                     "b.zqset:3:13: warning ZQ424: context '/Game/X' is shared and in group 'a': it is shared (remove "
                     "it from the group or from shared { " +
                         kEllipsis + " })",
                     "a.zqset:2:3: warning ZQ424: group 'a'" + noContext,
                     "b.zqset:5:3: warning ZQ424: group 'empty'" + noContext}));
    const InputBlock& input = compilation.model.input;
    ASSERT_EQ(IdsOf(input.groups), (Lines{"a", "b", "c", "empty"}));
    // A group that has lost its last context stays in the model with an empty list.
    EXPECT_TRUE(input.groups[0].contexts.empty());
    EXPECT_EQ(input.groups[1].contexts, Lines{"/Game/Y"});
    EXPECT_EQ(input.groups[2].contexts, Lines{"/Game/Z"});
    EXPECT_EQ(input.sharedContexts, Lines{"/Game/X"});
}

} // namespace
} // namespace zq
