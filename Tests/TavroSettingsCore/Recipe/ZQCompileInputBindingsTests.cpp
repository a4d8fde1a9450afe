// Bindings blocks of a page: their heads and lines.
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
using test::TextParts;
using Lines = std::vector<std::string>;

// Small recipe texts are compiled and the outcome is checked twice: the exact diagnostics, and the
// BindingsEntry values left in the model. Two helpers wrap a statement or a block line in page
// controls, so the expected line and column numbers follow from the wrapper's layout. Changing
// that layout shifts the positions written in the case tables. The later tests move from one file
// to several, where entries are matched by id and later statements change parts of an earlier
// entry.
const std::string kShapeRefused = ": error ZQ402: 'bindings' takes an id and an optional label (write bindings <id> "
                                  "\"Label\" { device kbm|gamepad; slots <n> })";

// One statement inside page controls, which then sits on line 2 from column 3.
std::string InControls(const std::string& statement)
{
    return "page controls \"Controls\" {\n  " + statement + "\n}";
}

// The lines inside the block of a new kbm entry of page controls, the first on line 4 from column 5.
std::string InKeyboard(const std::string& lines)
{
    // The device line keeps the missing-device error ZQ408 away, so a case reports just what its
    // own lines cause. After "slots " or "label " the value starts at column 11.
    return InControls("bindings keyboard \"Keyboard\" {\n    device kbm\n    " + lines + "\n  }");
}

// The result refers into the compilation, which must outlive it. at(0) throws when there is no
// entry, but further entries would go unnoticed here.
const BindingsEntry& OnlyEntry(const Compilation& compilation)
{
    return compilation.model.pages.at(0).bindings.at(0);
}

TEST(ZQCompileInputBindings, ABindingsBlockDeclaresAnEntryOfItsPage)
{
    // The three statements cover an id with a label, an id without one, and an id that already has
    // the page prefix. The prefix is not added twice: controls.wheel stays as it is, while pad
    // becomes controls.pad.
    const Compilation compilation = CompileText(InControls("bindings keyboard \"Keyboard\" { device kbm; slots 2 }\n"
                                                           "  bindings pad { device gamepad }\n"
                                                           "  bindings controls.wheel \"Wheel\" { device gamepad }"));
    EXPECT_TRUE(compilation.diagnostics.empty()) << compilation.diagnostics.ToText();
    const std::vector<BindingsEntry>& entries = compilation.model.pages.at(0).bindings;
    // The lines below index the entries, so a wrong list has to end the test here.
    ASSERT_EQ(IdsOf(entries), (Lines{"controls.keyboard", "controls.pad", "controls.wheel"}));
    EXPECT_EQ(entries[0].device, "kbm");
    EXPECT_EQ(entries[0].slots, 2);
    // The parts are namespace, key and text. The key is "bindings." followed by the full id, and
    // TavroSettings is the namespace when the file names none.
    EXPECT_EQ(TextParts(entries[0].label), (Lines{"TavroSettings", "bindings.controls.keyboard", "Keyboard"}));
    EXPECT_EQ(entries[0].location.LineColumnText(), "2:3");
    EXPECT_EQ(entries[1].device, "gamepad");
    // Without a slots line an entry has one slot.
    EXPECT_EQ(entries[1].slots, 1);
    EXPECT_TRUE(entries[1].label.source.empty());
}

TEST(ZQCompileInputBindings, RefusedHeadsCreateNoEntry)
{
    struct Case
    {
        std::string head;
        std::string diagnostic;
    };
    // The heads have no id, a quoted id, an unquoted label and a surplus argument. The error
    // points at the keyword in column 3, not at the argument that is wrong.
    const Case cases[] = {
        {"bindings", "test.zqset:2:3" + kShapeRefused},
        {"bindings \"keyboard\"", "test.zqset:2:3" + kShapeRefused},
        {"bindings keyboard Keyboard", "test.zqset:2:3" + kShapeRefused},
        {"bindings keyboard \"Keyboard\" 2", "test.zqset:2:3" + kShapeRefused},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.head);
        // The block itself is valid, so the single expected diagnostic can come from the head
        // alone.
        const Compilation compilation = CompileText(InControls(c.head + " {\n    device kbm\n  }"));
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{c.diagnostic});
        EXPECT_TRUE(compilation.model.pages.at(0).bindings.empty());
    }
}

TEST(ZQCompileInputBindings, BlockLines)
{
    // The slots and label are the values left after the lines have run, whether they were accepted
    // or refused.
    struct Case
    {
        std::string lines;
        std::int32_t slots;
        Lines label;
        Lines diagnostics;
    };
    // This label comes from the head that InKeyboard writes, and a refused line must leave it as
    // it is.
    const Lines keyboard = {"TavroSettings", "bindings.controls.keyboard", "Keyboard"};
    const std::string slotsRange = ": error ZQ403: a bindings page shows 1 to 4 keys per action (write slots 2)";
    // A refused value keeps what was there before: slots 0 and slots 5 leave the default 1, while
    // slots 9 after slots 3 leaves 3. A misspelling close to a keyword gets a suggestion, as keys
    // does, and press gets the list of keywords.
    const Case cases[] = {
        {"slots 4", 4, keyboard, {}},
        {"slots 0", 1, keyboard, {"test.zqset:4:11" + slotsRange}},
        {"slots 5", 1, keyboard, {"test.zqset:4:11" + slotsRange}},
        {"slots 3\n    slots 9", 3, keyboard, {"test.zqset:5:11" + slotsRange}},
        {"slots two",
         1,
         keyboard,
         {"test.zqset:4:11: error ZQ403: 'slots' takes a whole number, found 'two' (write slots <1-4>)"}},
        // A later label line replaces the head's label.
        {"label \"Keys\"", 1, {"TavroSettings", "bindings.controls.keyboard", "Keys"}, {}},
        {"key \"ui.keys\"", 1, {"TavroSettings", "ui.keys", "Keyboard"}, {}},
        {"label Keys",
         1,
         keyboard,
         {"test.zqset:4:11: error ZQ403: 'label' takes a string in double quotes, found 'Keys' (write label "
          "\"Label\")"}},
        {"keys 2",
         1,
         keyboard,
         {"test.zqset:4:5: error ZQ401: unknown keyword 'keys' in a bindings block (did you mean 'key'?)"}},
        {"press \"IA_Jump\"",
         1,
         keyboard,
         {"test.zqset:4:5: error ZQ401: unknown keyword 'press' in a bindings block (the keywords here are: device, "
          "slots, label, key)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines);
        const Compilation compilation = CompileText(InKeyboard(c.lines));
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        const BindingsEntry& entry = OnlyEntry(compilation);
        EXPECT_EQ(entry.device, "kbm");
        EXPECT_EQ(entry.slots, c.slots);
        EXPECT_EQ(TextParts(entry.label), c.label);
    }
}

TEST(ZQCompileInputBindings, ANewEntryNeedsADevice)
{
    // The position is that of the bindings statement, since there is no device line to point at,
    // and the message names the full id.
    const std::string noDevice = "test.zqset:2:3: error ZQ408: bindings 'controls.pad' has no device (write device kbm "
                                 "or device gamepad)";
    struct Case
    {
        std::string statement;
        Lines diagnostics;
    };
    // A refused device value does not count as a device. Both joystick and gamepd therefore give
    // two errors, first the one for the value and then ZQ408.
    const Case cases[] = {
        {"bindings pad \"Pad\"", {noDevice}},
        {"bindings pad \"Pad\" {\n    slots 2\n  }", {noDevice}},
        {"bindings pad \"Pad\" {\n    device joystick\n  }",
         {"test.zqset:3:12: error ZQ403: 'joystick' is not a value of 'device' (write device kbm|gamepad)", noDevice}},
        {"bindings pad \"Pad\" {\n    device gamepd\n  }",
         {"test.zqset:3:12: error ZQ403: 'gamepd' is not a value of 'device' (did you mean 'gamepad'?)", noDevice}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.statement);
        const Compilation compilation = CompileText(InControls(c.statement));
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        // The entry stays, so later layers can still give it a device.
        EXPECT_EQ(IdsOf(compilation.model.pages.at(0).bindings), Lines{"controls.pad"});
    }
}

TEST(ZQCompileInputBindings, ALaterFileReopensAnEntry)
{
    const RecipeSource a{"a.zqset",
                         InControls("bindings pad \"Pad\" {\n    device gamepad\n    key \"ui.pad\"\n    slots 2\n  }")};
    const RecipeSource b{"b.zqset", "namespace \"Mod\"\n" + InControls("bindings pad \"Gamepad\" {\n    slots 3\n  }")};
    const RecipeSource c{"c.zqset", InControls("bindings pad {\n    key \"ui.gamepad\"\n  }")};

    // Reopening needs no device line, and a label does not inherit the key of an earlier statement.
    const Compilation relabelled = CompileFiles({a, b});
    EXPECT_TRUE(relabelled.diagnostics.empty()) << relabelled.diagnostics.ToText();
    const BindingsEntry& entry = OnlyEntry(relabelled);
    // Reopening an entry does not move it: its location stays with the statement that created it.
    EXPECT_EQ(entry.location.FileName(), "a.zqset");
    EXPECT_EQ(entry.device, "gamepad");
    // The slots line of b replaces the 2 from a, while the device, which b does not mention, is
    // kept.
    EXPECT_EQ(entry.slots, 3);
    // The label from b brings its own namespace Mod, and its key is made from the id again instead
    // of staying ui.pad.
    EXPECT_EQ(TextParts(entry.label), (Lines{"Mod", "bindings.controls.pad", "Gamepad"}));

    // A key without a label renames the key and keeps the text.
    const Compilation rekeyed = CompileFiles({a, b, c});
    EXPECT_TRUE(rekeyed.diagnostics.empty()) << rekeyed.diagnostics.ToText();
    // The file c names no namespace, yet Mod stays, because a key line touches neither the
    // namespace nor the text.
    EXPECT_EQ(TextParts(OnlyEntry(rekeyed).label), (Lines{"Mod", "ui.gamepad", "Gamepad"}));
}

} // namespace
} // namespace zq
