// The visible, enabled and available lines of a setting, its force rules and notes: how the
// when-clauses and reasons are read, keyed and replaced by later layers.
#include "Recipe/ZQCompileSettingTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::CompileFiles;
using test::CompileText;
using test::ConditionTexts;
using test::DiagnosticLines;
using test::kEllipsis;
using test::Lines;
using test::SettingS;

std::string ToggleWith(const Lines& lines)
{
    return test::SettingWith("toggle", lines);
}

// Each line's condition text, then its reason's key and source when it has one.
Lines Described(const std::vector<ConditionalText>& lines)
{
    Lines out;
    for (const ConditionalText& line : lines)
    {
        // The key and source are added only when the source is not empty, so an enabled line
        // without an else shows as its bare condition, "game.a", while one with a reason shows as
        // "game.b | p.s.reason.1 | Needs B.". A key without a sentence would not show up here.
        out.push_back(line.when.text +
                      (line.text.source.empty() ? "" : " | " + line.text.key + " | " + line.text.source));
    }
    return out;
}

// Runs one to two lines through a full compilation and compares the diagnostics and all three
// lists. Checking all three shows that a line lands in the list of its own keyword and nowhere
// else.
TEST(ZQCompileSettingConditions, StateLinesReadTheirConditionAndTheReasonOfAnEnabledLine)
{
    struct Case
    {
        Lines lines;
        Lines diagnostics;
        // The last three fields hold the text that Described builds, in the order the lines were
        // written.
        Lines visible;
        Lines enabled;
        Lines available;
    };
    const std::string visibleHint = " (write visible when <condition>)";
    const std::string enabledHint = " (write enabled when <condition> [else \"Reason.\"])";
    // Columns can be counted from the wrapping: in "visible when game.a else" the keyword starts
    // at 5, when at 13, the condition at 18 and else at 25. A refused line leaves its list empty,
    // even where the condition itself could be read, as with the reason after visible.
    const Case cases[] = {
        {{"visible when game.pc", "available when not game.demo"}, {}, {"game.pc"}, {}, {"not game.demo"}},
        // An else at the top level ends the condition; the first enabled line of the block is reason 0.
        {{"enabled when (game.a or game.b) else \"Needs A or B.\""},
         {},
         {},
         {"game.a or game.b | p.s.reason.0 | Needs A or B."},
         {}},
        {{"enabled when game.a", "enabled when game.b else \"Needs B.\""},
         {},
         {},
         {"game.a", "game.b | p.s.reason.1 | Needs B."},
         {}},
        // A failed line keeps its number and is dropped at the end of the block.
        {{"enabled when", "enabled when game.b else \"Needs B.\""},
         {"test.zqset:3:13: error ZQ301: a condition is missing (write a condition, e.g. graphics.hdr or "
          "platform.desktop)"},
         {},
         {"game.b | p.s.reason.1 | Needs B."},
         {}},
        {{"visible when game.a else \"Hidden.\""},
         {"test.zqset:3:25: error ZQ402: only 'enabled when' takes an 'else' reason" + visibleHint},
         {},
         {},
         {}},
        {{"enabled when game.a else why"},
         {"test.zqset:3:25: error ZQ402: 'else' is followed by the reason in double quotes" + enabledHint},
         {},
         {},
         {}},
        {{"enabled when game.a else \"A\" \"B\""},
         {"test.zqset:3:25: error ZQ402: 'else' is followed by the reason in double quotes" + enabledHint},
         {},
         {},
         {}},
        {{"visible if game.a"},
         {"test.zqset:3:13: error ZQ402: 'visible' is followed by 'when' and a condition" + visibleHint},
         {},
         {},
         {}},
        {{"available"},
         {"test.zqset:3:5: error ZQ402: 'available' is followed by 'when' and a condition (write available when "
          "<condition>)"},
         {},
         {},
         {}},
        {{"visible when game.a {", "}"},
         {"test.zqset:3:5: error ZQ402: 'visible' takes no block (remove the { " + kEllipsis + " } after it)"},
         {},
         {},
         {}},
    };
    for (const Case& c : cases)
    {
        const std::string text = ToggleWith(c.lines);
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        // The whole list is compared, so an extra diagnostic that follows from the first one fails
        // the case as well.
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        // The setting must still exist after a refused line: an error inside the block costs the
        // line, not the setting.
        const Setting& s = SettingS(compilation);
        EXPECT_EQ(Described(s.visible), c.visible);
        EXPECT_EQ(Described(s.enabled), c.enabled);
        EXPECT_EQ(Described(s.available), c.available);
    }
}

TEST(ZQCompileSettingConditions, AnElseInsideBracketsIsPartOfTheCondition)
{
    const Compilation compilation = CompileText(ToggleWith({"enabled when (game.a else) else \"R\""}));
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              Lines{"test.zqset:3:18: error ZQ303: this '(' is never closed (add ')' after the condition it groups)"});
    // A reason that reads well does not save the line: without a condition nothing is kept.
    EXPECT_TRUE(SettingS(compilation).enabled.empty());
}

// A quoted string at the end of a force line can be the reason or the last operand of a
// comparison. It is the reason only if what remains is a condition: "game.low" is one, but
// "game.mode ==" is not, and neither is the empty rest of when "safe", so those strings stay in
// the condition.
TEST(ZQCompileSettingConditions, ForceRulesTakeATrailingReasonOnlyWhenTheConditionStandsWithoutIt)
{
    const std::string usage = " (write force <value> when <condition> [\"Reason shown to the player.\"])";
    struct Case
    {
        Lines lines;
        Lines diagnostics;
        Lines rules; // value, condition, reason key and reason
    };
    // Two checks can refuse the value. A token of the wrong sort, such as a color, gets ZQ403 with
    // the usage; a word that could be an option id gets ZQ414, because a toggle accepts just true
    // or false.
    const Case cases[] = {
        {{"force false when game.low \"Too slow.\""}, {}, {"false | game.low | p.s.force.0 | Too slow."}},
        {{"force false when game.mode == \"safe\""}, {}, {"false | game.mode == \"safe\" |  | "}},
        {{"force false when \"safe\""}, {}, {"false | \"safe\" |  | "}},
        // The failed first line still takes number 0.
        {{"force #f00 when game.a", "force true when game.b \"Always.\""},
         {"test.zqset:3:11: error ZQ403: a forced value is true, false, a number or an option id, found color #f00" +
          usage},
         {"true | game.b | p.s.force.1 | Always."}},
        {{"force false if game.a"},
         {"test.zqset:3:11: error ZQ402: 'force' takes a value, 'when' and a condition" + usage},
         {}},
        {{"force false when"},
         {"test.zqset:3:11: error ZQ402: 'force' takes a value, 'when' and a condition" + usage},
         {}},
        {{"force"}, {"test.zqset:3:5: error ZQ402: 'force' takes a value, 'when' and a condition" + usage}, {}},
        {{"force maybe when game.a"},
         {"test.zqset:3:11: error ZQ414: the forced value of 'p.s' is true or false (a toggle), not 'maybe' (write "
          "true or false)"},
         {}},
    };
    for (const Case& c : cases)
    {
        const std::string text = ToggleWith(c.lines);
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        Lines rules;
        for (const ForceRule& rule : SettingS(compilation).forceRules)
        {
            // A rule without a reason has both key and source empty, which gives the trailing " |
            // | " with two spaces in the expected text.
            rules.push_back(rule.value.ToText() + " | " + rule.when.text + " | " + rule.reason.key + " | " +
                            rule.reason.source);
        }
        EXPECT_EQ(rules, c.rules);
    }
}

TEST(ZQCompileSettingConditions, NotesAreUnconditionalOrFollowedByAWhenClause)
{
    const std::string usage = " (write note \"Sentence added to the detail panel.\" [when <condition>])";
    struct Case
    {
        Lines lines;
        Lines diagnostics;
        Lines notes; // key, source and condition
    };
    const Case cases[] = {
        {{"note \"Only on PC.\"", "note \"Needs a restart.\" when game.running"},
         {},
         {"p.s.note.0 | Only on PC. | ", "p.s.note.1 | Needs a restart. | game.running"}},
        {{"note \"x\" when"},
         {"test.zqset:3:14: error ZQ402: a note is followed by 'when' and a condition, or by nothing" + usage},
         {}},
        {{"note \"x\" \"y\""},
         {"test.zqset:3:14: error ZQ402: a note is followed by 'when' and a condition, or by nothing" + usage},
         {}},
        {{"note words", "note \"Second.\""},
         {"test.zqset:3:10: error ZQ402: 'note' takes the sentence in double quotes" + usage},
         {"p.s.note.1 | Second. | "}},
        {{"note"}, {"test.zqset:3:5: error ZQ402: 'note' takes the sentence in double quotes" + usage}, {}},
    };
    for (const Case& c : cases)
    {
        const std::string text = ToggleWith(c.lines);
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        Lines notes;
        for (const TitleLine& note : SettingS(compilation).notes)
        {
            // An unconditional note has an empty condition text, so its line ends in " | ".
            notes.push_back(note.text.key + " | " + note.text.source + " | " + note.when.text);
        }
        EXPECT_EQ(notes, c.notes);
    }
}

// Replacement works per kind of line, not per line: one note in a later block removes all three
// earlier notes, while kinds the block does not mention stay as they were.
TEST(ZQCompileSettingConditions, ALaterBlockReplacesOnlyTheListsItWrites)
{
    // One setting with lines of four kinds, so that each override below can touch some kinds and
    // leave others.
    const std::string base = ToggleWith({"note \"One.\"", "note \"Two.\"", "note \"Three.\"", "visible when game.pc",
                                         "enabled when game.ready else \"Not yet.\"", "force false when game.low"});
    // A block that writes none of the lists, just a flag, has to leave every one of them in place.
    const Compilation untouched =
        CompileFiles({{"base.zqset", base}, {"mod.zqset", "override p.s {\n  advanced\n}\n"}});
    EXPECT_EQ(DiagnosticLines(untouched.diagnostics), Lines{});
    const Setting& kept = SettingS(untouched);
    EXPECT_EQ(kept.notes.size(), 3u);
    EXPECT_EQ(ConditionTexts(kept.visible), Lines{"game.pc"});
    EXPECT_EQ(kept.forceRules.size(), 1u);

    // A failed line of a kind still replaces that kind's lines, with nothing.
    const Compilation replaced = CompileFiles(
        {{"base.zqset", base},
         {"mod.zqset", "override p.s {\n  note \"Only.\"\n  visible when\n  force true when game.high\n}\n"}});
    EXPECT_EQ(DiagnosticLines(replaced.diagnostics),
              Lines{"mod.zqset:3:11: error ZQ301: a condition is missing (write a condition, e.g. graphics.hdr or "
                    "platform.desktop)"});
    const Setting& s = SettingS(replaced);
    // Stops the test here if the list is empty, since the next lines index into it.
    ASSERT_EQ(s.notes.size(), 1u);
    EXPECT_EQ(s.notes[0].text.source, "Only.");
    // Numbering starts again at 0 in the replacing block; it does not go on from the three notes
    // of the base file.
    EXPECT_EQ(s.notes[0].text.key, "p.s.note.0");
    EXPECT_TRUE(s.visible.empty());
    // The override has no enabled line, so the base line survives with its reason and its key.
    EXPECT_EQ(Described(s.enabled), Lines{"game.ready | p.s.reason.0 | Not yet."});
    ASSERT_EQ(s.forceRules.size(), 1u);
    // The base rule forced false, so true shows that the remaining rule is the one from mod.zqset.
    EXPECT_TRUE(s.forceRules[0].value.boolean);
}

} // namespace
} // namespace zq
