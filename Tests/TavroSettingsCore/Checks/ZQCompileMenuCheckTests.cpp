// The checks of menus once every document is read: actions, labels, pages and order.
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
using test::kEllipsis;
using test::TextParts;
using Lines = std::vector<std::string>;

// Compiles menus from text and checks the finished model against the diagnostics: which items
// stay, what action and label they carry, and in what order they end up. Single documents go
// through CompileText, while CompileFiles stacks several so that a later one can reopen an item of
// an earlier one. The expected lists also fix the order of the messages, which shows when each
// check runs. Item ids are compared in their full form, with the menu's id in front, as in
// 'main.play'.
TEST(ZQCompileMenuCheck, ItemsWithoutAUsableActionLeaveTheMenu)
{
    // Two items fail in different ways: credits has no action line at all, and styles has one with
    // an unknown name. Both must leave the menu, with one error each.
    const Compilation compilation = CompileText("menu main {\n"
                                                "  item play \"Play\" { action play }\n"
                                                "  item credits \"Credits\" { order 5 }\n"
                                                "  item styles \"Styles\" { action styles }\n"
                                                "  item quit \"Quit\" { action quit }\n"
                                                "}");
    // The refused action line is reported once, by its reader; only the item without any action
    // line gets the finish pass's error.
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{"test.zqset:4:33: error ZQ403: unknown menu action 'styles' (the actions are: play, resume, "
                     "settings, open_level, restart, main_menu, quit, event; for an action of your game, write action "
                     "event \"<name>\")",
                     "test.zqset:3:3: error ZQ408: menu item 'main.credits' has no action (write action "
                     "play|resume|settings|open_level \"<map>\"|restart|main_menu|quit, or action event \"<name>\" for "
                     "your game)"}));
    EXPECT_EQ(IdsOf(compilation.model.menus[0].items), (Lines{"main.play", "main.quit"}));
}

TEST(ZQCompileMenuCheck, AnActionFromAnEarlierLayerKeepsAReopenedItem)
{
    // The second document reopens quit with an unknown action. That line is refused with one error
    // and must not wipe out the action already read from the first document, or the item would be
    // dropped as having none.
    const Compilation compilation = CompileFiles({
        {"a.zqset", "menu pause {\n  item quit \"Quit\" { action quit }\n}"},
        {"b.zqset", "override menu pause {\n  item quit {\n    action leave\n  }\n}"},
    });
    EXPECT_EQ(compilation.diagnostics.ErrorCount(), 1);
    ASSERT_EQ(compilation.model.menus[0].items.size(), 1u);
    // This is the stored number of quit, the action given in a.zqset. It matches the place of
    // quit, counted from 0, in the list of actions that the unknown action error prints.
    EXPECT_EQ(compilation.model.menus[0].items[0].action, 6);
}

TEST(ZQCompileMenuCheck, ItemsWithoutALabelShowOneMadeFromTheirId)
{
    struct Case
    {
        std::string text;
        Lines label;
        std::string diagnostic;
    };
    // The same warning serves the first two cases, since a key line does not stand in for a label.
    const std::string noLabel = "test.zqset:2:3: warning ZQ417: menu item 'main.quit_game' has no label: it shows as "
                                "'Quit game' (write item quit_game \"Label\" { " +
                                kEllipsis + " })";
    // Key and text are completed separately. With neither written, both come from the ids; a key
    // line replaces just the key, so the text is still made and still warned about; with both
    // written nothing is made and no warning follows.
    const Case cases[] = {
        {"menu main {\n  item quit_game { action quit }\n}",
         {"TavroSettings", "menu.main.quit_game.label", "Quit game"},
         noLabel},
        {"menu main {\n  item quit_game {\n    action quit\n    key \"ui.quit\"\n  }\n}",
         {"TavroSettings", "ui.quit", "Quit game"},
         noLabel},
        {"menu main {\n  item quit_game \"Leave\" {\n    action quit\n    key \"ui.quit\"\n  }\n}",
         {"TavroSettings", "ui.quit", "Leave"},
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        // An empty diagnostic stands for no message. It has to become an empty list, because a
        // list holding one empty string would not equal it.
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostic.empty() ? Lines{} : Lines{c.diagnostic});
        ASSERT_EQ(compilation.model.menus[0].items.size(), 1u);
        EXPECT_EQ(TextParts(compilation.model.menus[0].items[0].label), c.label);
    }

    // The made label takes the namespace of the document that declared the item.
    const Compilation layered = CompileFiles({
        {"a.zqset", "namespace \"Game\"\nmenu main {\n  item credits { action event \"credits\" }\n}"},
        {"b.zqset", "namespace \"Mod\"\nmenu main {\n  item credits { order 3 }\n}"},
    });
    // The item appears in two documents, neither with a label, yet it is warned about once.
    EXPECT_EQ(layered.diagnostics.WarningCount(), 1);
    EXPECT_EQ(TextParts(layered.model.menus[0].items[0].label), (Lines{"Game", "menu.main.credits.label", "Credits"}));
}

// Pages and conditions are checked for the items that stay, after every item's own check, and
// the titles' conditions after the items.
TEST(ZQCompileMenuCheck, KeptItemsAndTitlesHaveTheirPagesAndConditionsChecked)
{
    const Compilation compilation = CompileText("page video \"Video\"\n"
                                                "menu main {\n"
                                                "  title \"Main\" when platform.windoes\n"
                                                "  item options \"Options\" { action settings vido }\n"
                                                "  item quit \"Quit\" {\n"
                                                "    action quit\n"
                                                "    visible when net.clinet\n"
                                                "    enabled when player.primry else \"First player only.\"\n"
                                                "  }\n"
                                                "  item credits \"Credits\" {\n"
                                                "    visible when net.hots\n"
                                                "  }\n"
                                                "}");
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{"test.zqset:4:3: error ZQ406: menu item 'main.options' opens page 'vido', which does not exist "
                     "(did you mean 'video'?)",
                     "test.zqset:7:18: warning ZQ410: unknown network fact 'net.clinet': it reads as false (did you "
                     "mean 'client'?)",
                     "test.zqset:8:18: warning ZQ410: unknown player fact 'player.primry': it reads as false (did you "
                     "mean 'primary'?)",
                     "test.zqset:10:3: error ZQ408: menu item 'main.credits' has no action (write action "
                     "play|resume|settings|open_level \"<map>\"|restart|main_menu|quit, or action event \"<name>\" for "
                     "your game)",
                     "test.zqset:3:21: warning ZQ410: unknown platform 'platform.windoes': it reads as false (did you "
                     "mean 'windows'?)"}));
    // A wrong page is an error but does not remove the item, unlike a missing action. The assert
    // also guards the index below.
    ASSERT_EQ(IdsOf(compilation.model.menus[0].items), (Lines{"main.options", "main.quit"}));
    // An item that names a missing page opens the first page.
    EXPECT_EQ(compilation.model.menus[0].items[0].actionArg, "");
}

TEST(ZQCompileMenuCheck, ItemsAreSortedStablyByOrder)
{
    const Compilation compilation = CompileText("menu main {\n"
                                                "  item a \"A\" { action play; order 20 }\n"
                                                "  item b \"B\" { action play; order 10 }\n"
                                                "  item c \"C\" { action play }\n"
                                                "  item d \"D\" { action play; order 10 }\n"
                                                "  item e \"E\" { action play; order -1 }\n"
                                                "}");
    EXPECT_TRUE(compilation.diagnostics.empty()) << compilation.diagnostics.ToText();
    // The sort key is the order value: e has -1, b and d have 10, a has 20. The tie keeps b before
    // d as written, and c, which has no order line, goes behind them all, so a missing order does
    // not count as 0.
    EXPECT_EQ(IdsOf(compilation.model.menus[0].items), (Lines{"main.e", "main.b", "main.d", "main.a", "main.c"}));
}

} // namespace
} // namespace zq
