// Menu item actions and arrow lines.
#include "Recipe/ZQCompileModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::CompileText;
using test::DiagnosticLines;
using Lines = std::vector<std::string>;

// The refusal tests compare whole messages, so this text has to match the reader's hint character
// for character, including the leading space that separates it from the message. It follows the
// two cases where no action name was read: a bare action, and action "play" with the name in
// quotes.
const std::string kActionHint = " (write action play|resume|settings [<page>]|open_level \"<map>\"|restart|main_menu|"
                                "quit, or action event \"<name>\")";
// Ends each argument error in ArrowLines. The error about a block after arrows carries its own
// advice and goes without it.
const std::string kArrowsHint =
    " (write arrows \"<left event>\" \"<right event>\", e.g. arrows \"previous_style\" \"next_style\")";

// Lines inside the block of item x of a menu; the first of them sits on line 3 from column 5.
std::string InItem(const std::string& lines, const std::string& menu = "pause")
{
    return "menu " + menu + " {\n  item x \"X\" {\n    " + lines + "\n  }\n}";
}

// Pins the number stored for each action word, 0 for play up to 7 for event, together with the
// argument kept beside it. Renumbering the actions breaks this test even if the words still read
// correctly.
TEST(ZQCompileMenuAction, ActionWordsAndTheirArguments)
{
    // One line to compile, the menu that holds it, and the number and argument expected on the
    // item.
    struct Case
    {
        std::string line;
        std::string menu;
        std::uint8_t action;
        std::string argument;
    };
    const Case cases[] = {
        {"action play", "main", 0, ""},
        {"action resume", "pause", 1, ""},
        {"action settings", "main", 2, ""},
        {"action settings controls", "pause", 2, "controls"},
        {"action open_level \"/Game/Maps/Level1\"", "main", 3, "/Game/Maps/Level1"},
        {"action restart", "pause", 4, ""},
        {"action main_menu", "pause", 5, ""},
        {"action quit", "main", 6, ""},
        {"action event \"credits\"", "main", 7, "credits"},
        // A later line replaces what an earlier one stored.
        {"action event \"credits\"\n    action resume", "pause", 1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        // The page line gives action settings controls a declared page to name. It pushes the item
        // down by one line, which is harmless here because this test checks no positions.
        const Compilation compilation = CompileText("page controls \"Controls\"\n" + InItem(c.line, c.menu));
        EXPECT_TRUE(compilation.diagnostics.empty()) << compilation.diagnostics.ToText();
        // ASSERT guards the indexing below. When it fails it leaves the whole test, so the
        // remaining cases do not run either.
        ASSERT_EQ(compilation.model.menus.size(), 1u);
        ASSERT_EQ(compilation.model.menus[0].items.size(), 1u);
        EXPECT_EQ(compilation.model.menus[0].items[0].action, c.action);
        // The argument must be replaced along with the number: in the last case event stores
        // "credits", then resume has to leave it empty again.
        EXPECT_EQ(compilation.model.menus[0].items[0].actionArg, c.argument);
    }
}

// An item whose only action line is refused leaves its menu with the reader's diagnostic alone.
TEST(ZQCompileMenuAction, RefusedActionLines)
{
    struct Case
    {
        std::string line;
        std::string diagnostic;
    };
    // A missing or badly shaped argument of open_level or event is reported at the action keyword,
    // column 5, while a surplus word is reported where it stands: in action quit now, quit starts
    // at column 12 and now at column 17. With settings controls audio the error points at the
    // first argument, column 21, not at audio. The escaped bytes in the last case are the UTF-8
    // ellipsis.
    const Case cases[] = {
        {"action", "test.zqset:3:5: error ZQ402: 'action' needs an action name" + kActionHint},
        {"action \"play\"", "test.zqset:3:12: error ZQ402: 'action' needs an action name" + kActionHint},
        {"action Quit", "test.zqset:3:12: error ZQ403: unknown menu action 'Quit' (did you mean 'quit'?)"},
        {"action credits",
         "test.zqset:3:12: error ZQ403: unknown menu action 'credits' (the actions are: play, resume, settings, "
         "open_level, restart, main_menu, quit, event; for an action of your game, write action event \"<name>\")"},
        {"action settings \"controls\"", "test.zqset:3:21: error ZQ402: 'settings' takes an optional page id (write "
                                         "action settings, or action settings controls)"},
        {"action settings controls audio", "test.zqset:3:21: error ZQ402: 'settings' takes an optional page id "
                                           "(write action settings, or action settings controls)"},
        {"action open_level", "test.zqset:3:5: error ZQ402: 'open_level' needs the map path in quotes (write action "
                              "open_level \"/Game/Maps/Level1\")"},
        {"action open_level Level1", "test.zqset:3:5: error ZQ402: 'open_level' needs the map path in quotes (write "
                                     "action open_level \"/Game/Maps/Level1\")"},
        {"action event", "test.zqset:3:5: error ZQ402: 'event' needs the event name in quotes (write action event "
                         "\"credits\")"},
        {"action event \"\"", "test.zqset:3:5: error ZQ402: 'event' needs the event name in quotes (write action event "
                              "\"credits\")"},
        {"action event \"a\" \"b\"", "test.zqset:3:5: error ZQ402: 'event' needs the event name in quotes (write "
                                     "action event \"credits\")"},
        {"action quit now", "test.zqset:3:17: error ZQ402: unexpected 'now' after action quit (write action quit)"},
        {"action play 1", "test.zqset:3:17: error ZQ402: unexpected number 1 after action play (write action play)"},
        {"action quit {\n    }",
         "test.zqset:3:5: error ZQ402: 'action' takes no block (remove the { \xE2\x80\xA6 } after it)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const Compilation compilation = CompileText(InItem(c.line));
        // Comparing the complete list also proves that dropping the item adds no second message
        // about it.
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{c.diagnostic});
        ASSERT_EQ(compilation.model.menus.size(), 1u);
        EXPECT_TRUE(compilation.model.menus[0].items.empty());
    }
}

// The second line fails at now, after quit was already recognised. The item must still hold 7 and
// "credits", so a refused line may not store its action, which would show here as 6, nor clear the
// argument.
TEST(ZQCompileMenuAction, ARefusedActionLineKeepsTheActionReadBeforeIt)
{
    const Compilation compilation = CompileText(InItem("action event \"credits\"\n    action quit now"));
    EXPECT_EQ(compilation.diagnostics.ErrorCount(), 1);
    ASSERT_EQ(compilation.model.menus[0].items.size(), 1u);
    EXPECT_EQ(compilation.model.menus[0].items[0].action, 7);
    EXPECT_EQ(compilation.model.menus[0].items[0].actionArg, "credits");
}

// Arrow lines need an item that survives compilation, because the stored names are read back from
// it.
TEST(ZQCompileMenuAction, ArrowLines)
{
    // The arrows are listed left, then right. Refused lines expect two empty strings, even where
    // the first two names were fine, as in "a" "b" "c": nothing is stored by halves.
    struct Case
    {
        std::string line;
        Lines arrows;
        Lines diagnostics;
    };
    const Case cases[] = {
        {"arrows \"previous_style\" \"next_style\"", {"previous_style", "next_style"}, {}},
        {"arrows \"previous_style\"", {"", ""}, {"test.zqset:4:5: error ZQ402: 'arrows' is missing an argument" + kArrowsHint}},
        {"arrows \"a\" \"b\" \"c\"",
         {"", ""},
         {"test.zqset:4:20: error ZQ402: unexpected string \"c\" after 'arrows'" + kArrowsHint}},
        {"arrows \"previous_style\" next",
         {"", ""},
         {"test.zqset:4:29: error ZQ403: 'arrows' takes two event names in double quotes, found 'next'" + kArrowsHint}},
        // The first bad argument stops the line: the second is not looked at.
        {"arrows \"\" 7",
         {"", ""},
         {"test.zqset:4:12: error ZQ403: 'arrows' needs two event names, found an empty one" + kArrowsHint}},
        {"arrows \"a\" \"b\" {\n    }",
         {"", ""},
         {"test.zqset:4:5: error ZQ402: 'arrows' takes no block (remove the { \xE2\x80\xA6 } after it)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const Compilation compilation = CompileText(InItem("action quit\n    " + c.line));
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        ASSERT_EQ(compilation.model.menus[0].items.size(), 1u);
        const MenuItem& item = compilation.model.menus[0].items[0];
        // The extra parentheses stop the preprocessor from taking the comma inside the braces as a
        // separator between macro arguments.
        EXPECT_EQ((Lines{item.arrowLeft, item.arrowRight}), c.arrows);
    }
}

} // namespace
} // namespace zq
