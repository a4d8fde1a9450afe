// Menus: their heads, titles, items and the layers that reopen them.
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
using test::ConditionTexts;
using test::DiagnosticLines;
using test::IdsOf;
using test::kEllipsis;
using test::TextCase;
using test::TextParts;
using Lines = std::vector<std::string>;

// Shared by the id and shape hints of RefusedItemHeadsCreateNoItem, which add the surrounding
// "(write" and their own endings.
const std::string kItemUsage = "item <id> \"Label\" { action <action> }";

// One line inside the block of menu pause, which then sits on line 2 from column 3.
std::string InPause(const std::string& line)
{
    // Just the first line is indented here. A caller that passes more lines has to indent them
    // itself, as AnItemIdMayBeWrittenInFull does for its second item.
    return "menu pause {\n  " + line + "\n}";
}

// Builds the usage text for either head, "menu" or "override menu". It has no "(write" and no
// closing bracket, because some messages continue after it with "; titles and items go inside the
// block)".
std::string MenuUsage(const std::string& head)
{
    return head + " main|pause { title \"" + kEllipsis + "\"; item <id> \"Label\" { action " + kEllipsis + " } }";
}

// Flattens each title into four strings so that a whole list can be compared at once: the three
// parts of its text, namespace, key and source, then its condition. A title without a condition
// ends in an empty string, e.g. {"TavroSettings", "menu.pause.title.0", "Paused", ""}.
std::vector<Lines> TitleParts(const Menu& menu)
{
    std::vector<Lines> parts;
    for (const TitleLine& title : menu.titles)
    {
        parts.push_back(TextParts(title.text));
        // Appends to the entry pushed on the line above, so the condition ends up as its fourth
        // string.
        parts.back().push_back(title.when.text);
    }
    return parts;
}

// A menu comes into being only once its head is accepted. Even a valid id creates nothing when the
// block is missing, as in menu main, or when override finds no menu declared before it.
TEST(ZQCompileMenu, RefusedMenuHeadsDeclareNoMenu)
{
    // The hint repeats the form the writer used, so a failed override menu is answered with the
    // override spelling and a failed menu with the plain one.
    const std::string menuHint = " (write " + MenuUsage("menu") + ")";
    const std::string overrideHint = " (write " + MenuUsage("override menu") + ")";
    const std::string pauseBlock = " {\n  item quit \"Quit\" {\n    action quit\n  }\n}";
    // Something missing is reported at the start of the statement, 1:1, and something wrong at the
    // word itself: in menu main extra the surplus word starts at column 11. Ids are
    // case-sensitive, so Main is refused, but like paus it is close enough to earn a suggestion.
    // The id options is close to neither menu, so that message lists both.
    const TextCase cases[] = {
        {"menu", {"test.zqset:1:1: error ZQ402: 'menu' needs a menu id, main or pause" + menuHint}},
        {"menu \"main\" {\n}", {"test.zqset:1:6: error ZQ402: 'menu' needs a menu id, main or pause" + menuHint}},
        {"menu main extra {\n}",
         {"test.zqset:1:11: error ZQ402: unexpected 'extra' after the menu id (write " + MenuUsage("menu") +
          "; titles and items go inside the block)"}},
        {"menu options {\n}",
         {"test.zqset:1:6: error ZQ422: there is no menu 'options' (the menus are main and pause)"}},
        {"menu paus {\n}", {"test.zqset:1:6: error ZQ422: there is no menu 'paus' (did you mean 'pause'?)"}},
        {"menu Main {\n}", {"test.zqset:1:6: error ZQ422: there is no menu 'Main' (did you mean 'main'?)"}},
        {"menu main", {"test.zqset:1:1: error ZQ402: 'menu main' needs a block" + menuHint}},
        {"override menu", {"test.zqset:1:1: error ZQ402: 'override menu' needs a menu id, main or pause" + overrideHint}},
        {"override menu pause \"x\" {\n}",
         {"test.zqset:1:21: error ZQ402: unexpected string \"x\" after the menu id (write " +
          MenuUsage("override menu") + "; titles and items go inside the block)"}},
        {"override menu pause", {"test.zqset:1:1: error ZQ402: 'override menu pause' needs a block" + overrideHint}},
        // Nothing of the block is read, so its item reports nothing.
        {"override menu pause" + pauseBlock,
         {"test.zqset:1:15: error ZQ406: there is no menu 'pause' to override (override menu changes a menu an "
          "earlier layer declared; write menu pause { " +
          kEllipsis + " } to declare it)"}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        // Whole messages are compared in order, so an extra diagnostic fails the case just as a
        // missing one does.
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        EXPECT_TRUE(compilation.model.menus.empty());
    }
}

TEST(ZQCompileMenu, MenusAreDeclaredOnceAndReopened)
{
    const Compilation compilation = CompileFiles({
        {"a.zqset", "menu pause {\n  item resume \"Resume\" { action resume }\n}\n"
                    "menu main {\n  item play \"Play\" { action play }\n}\n"
                    "override menu pause {\n  item resume { order 5 }\n}"},
        {"b.zqset", "override menu main {\n  item play \"Start\"\n}\nmenu pause {\n  item quit \"Quit\" { action quit "
                    "}\n}\nmenu main {\n  entry credits\n}"},
    });
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              Lines{"b.zqset:8:3: error ZQ401: unknown keyword 'entry' in a menu (the keywords here are: title, "
                    "item)"});
    // Holds a reference into compilation, so compilation has to stay in scope for the checks that
    // follow.
    const std::vector<Menu>& menus = compilation.model.menus;
    // Menus stay in the order of their first declaration. The reopened blocks, override or plain,
    // neither add an entry nor move one.
    ASSERT_EQ(IdsOf(menus), (Lines{"pause", "main"}));
    // The location remains that of the first declaration, although b.zqset reopens the menu later.
    EXPECT_EQ(menus[0].location.FileName() + ":" + menus[0].location.LineColumnText(), "a.zqset:1:1");
    // The item quit was added by a plain menu block in b.zqset, which is how a later document
    // extends a menu.
    EXPECT_EQ(IdsOf(menus[0].items), (Lines{"pause.resume", "pause.quit"}));
    EXPECT_EQ(menus[0].items[0].order, 5);
    ASSERT_EQ(IdsOf(menus[1].items), Lines{"main.play"});
    // Overriding the label changes the text alone. The key is built from the menu and item ids, so
    // it stays the same for "Play" and "Start".
    EXPECT_EQ(TextParts(menus[1].items[0].label), (Lines{"TavroSettings", "menu.main.play.label", "Start"}));
}

// Covers three outcomes: titles of one document collect in a list, an accepted title of a later
// document replaces that list, and a refused one leaves it alone.
TEST(ZQCompileMenu, TitlesAddUpInADocumentAndALaterDocumentReplacesThem)
{
    const std::string twoTitles = "menu pause {\n  title \"Paused\"\n  title \"Paused online\" when net.client\n}";
    const Compilation oneDocument = CompileText(twoTitles);
    EXPECT_TRUE(oneDocument.diagnostics.empty()) << oneDocument.diagnostics.ToText();
    ASSERT_EQ(oneDocument.model.menus.size(), 1u);
    const Menu& menu = oneDocument.model.menus[0];
    // The number at the end of each title key is its place in the list, counted from 0, and the
    // condition is kept as written.
    EXPECT_EQ(TitleParts(menu),
              (std::vector<Lines>{{"TavroSettings", "menu.pause.title.0", "Paused", ""},
                                  {"TavroSettings", "menu.pause.title.1", "Paused online", "net.client"}}));
    EXPECT_EQ(menu.titles[1].location.LineColumnText(), "3:3");

    // Two titles exist before b.zqset is read. Its single title must discard both rather than
    // become a third.
    const Compilation layered = CompileFiles({
        {"a.zqset", twoTitles},
        {"b.zqset", "namespace \"Game\"\noverride menu pause {\n  title \"Break\"\n}"},
    });
    EXPECT_TRUE(layered.diagnostics.empty()) << layered.diagnostics.ToText();
    // Numbering starts again, so "Break" takes title.0 instead of title.2. Its namespace comes
    // from the document that wrote it, here "Game", not from the one that first declared the menu.
    EXPECT_EQ(TitleParts(layered.model.menus[0]), (std::vector<Lines>{{"Game", "menu.pause.title.0", "Break", ""}}));

    // A refused title line of a later document neither adds a title nor empties the earlier ones.
    const Compilation refused = CompileFiles({
        {"a.zqset", twoTitles},
        {"b.zqset", "menu pause {\n  title \"Break\" when\n}"},
    });
    // The word when without a condition is the single error, which shows that the title line
    // really was refused before the next check looks at what is left.
    EXPECT_EQ(refused.diagnostics.ErrorCount(), 1);
    // Emptying the list as soon as a later document reaches a title line would give 0 here. The
    // old titles may go only once a new one has been accepted.
    EXPECT_EQ(refused.model.menus[0].titles.size(), 2u);
}

// A refused title leaves the menu itself in place, unlike a refused head. The tests read the
// titles list to see that no part of the line was stored.
TEST(ZQCompileMenu, RefusedTitleLines)
{
    const std::string hint = " (write title \"Paused\" [when <condition>])";
    // The title keyword starts at column 3 and its text at column 9. "Paused" with its quotes
    // takes columns 9 to 16, so whatever follows the text is reported at column 18. A missing text
    // or an unwanted block is reported at the keyword instead.
    const TextCase cases[] = {
        {InPause("title"), {"test.zqset:2:3: error ZQ402: 'title' takes the text in double quotes" + hint}},
        {InPause("title Paused"), {"test.zqset:2:9: error ZQ402: 'title' takes the text in double quotes" + hint}},
        {InPause("title \"Paused\" when"), {"test.zqset:2:18: error ZQ402: 'when' is followed by a condition" + hint}},
        {InPause("title \"Paused\" if net.client"),
         {"test.zqset:2:18: error ZQ402: unexpected 'if' after the title" + hint}},
        {InPause("title \"Paused\" \"again\""),
         {"test.zqset:2:18: error ZQ402: unexpected string \"again\" after the title" + hint}},
        {InPause("title \"Paused\" {\n  }"),
         {"test.zqset:2:3: error ZQ402: 'title' takes no block (remove the { " + kEllipsis + " } after it)"}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        ASSERT_EQ(compilation.model.menus.size(), 1u);
        EXPECT_TRUE(compilation.model.menus[0].titles.empty());
    }

    // A condition that does not parse is reported by the condition parser alone.
    const Compilation badCondition = CompileText(InPause("title \"Paused\" when net.client and"));
    // The condition ends after and, with no right-hand side. A count of 1 shows that the title
    // reader adds no message of its own on top.
    EXPECT_EQ(badCondition.diagnostics.ErrorCount(), 1);
    EXPECT_TRUE(badCondition.model.menus[0].titles.empty());
}

// An item head takes one id and at most one quoted label. Any other shape, or an id that belongs
// elsewhere, refuses the item but keeps the menu around it.
TEST(ZQCompileMenu, RefusedItemHeadsCreateNoItem)
{
    const std::string idHint = " (write " + kItemUsage + ")";
    const std::string shapeHint = " (write " + kItemUsage + "; properties go inside the block)";
    // The message shows both forms of the id, because a writer may use the short quit or the full
    // pause.quit.
    const std::string notOfPause = " (write the item's own id, e.g. item quit (its full id is pause.quit))";
    // A dotted id has to be exactly the menu's own id, a dot and one more part. So main.quit names
    // another menu, pause.a.b has a part too many, and pauses.quit shows that the menu part must
    // match as a whole, not just begin with pause. All three are reported at column 8, where the
    // id starts.
    const TextCase cases[] = {
        {InPause("item"), {"test.zqset:2:3: error ZQ402: 'item' needs an id" + idHint}},
        {InPause("item $quit"), {"test.zqset:2:8: error ZQ402: 'item' needs an id" + idHint}},
        {InPause("item \"quit\""), {"test.zqset:2:8: error ZQ402: 'item' needs an id" + idHint}},
        {InPause("item quit Quit"),
         {"test.zqset:2:13: error ZQ402: an item takes an id and a label in quotes, found 'Quit'" + shapeHint}},
        {InPause("item quit \"Quit\" now"),
         {"test.zqset:2:20: error ZQ402: an item takes an id and a label in quotes, found 'now'" + shapeHint}},
        {InPause("item main.quit"),
         {"test.zqset:2:8: error ZQ403: item 'main.quit' is not an item of menu 'pause'" + notOfPause}},
        {InPause("item pause.a.b"),
         {"test.zqset:2:8: error ZQ403: item 'pause.a.b' is not an item of menu 'pause'" + notOfPause}},
        {InPause("item pauses.quit"),
         {"test.zqset:2:8: error ZQ403: item 'pauses.quit' is not an item of menu 'pause'" + notOfPause}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        ASSERT_EQ(compilation.model.menus.size(), 1u);
        EXPECT_TRUE(compilation.model.menus[0].items.empty());
    }
}

TEST(ZQCompileMenu, AnItemIdMayBeWrittenInFull)
{
    const Compilation compilation = CompileText(InPause("item pause.quit \"Quit\" { action quit }\n"
                                                        "  item Resume \"Resume\" { action resume }"));
    // The capital letter produces an info message, not an error. The item is still created, and
    // its id keeps the capital.
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              Lines{"test.zqset:3:8: info ZQ418: id 'pause.Resume' has characters other than a-z, 0-9, '_' and '.' "
                    "(ids are the keys of the saved files: lower case is recommended)"});
    EXPECT_EQ(IdsOf(compilation.model.menus[0].items), (Lines{"pause.quit", "pause.Resume"}));
}

// Puts every kind of item property except label into one block and checks that each lands in its
// own field without disturbing the others.
TEST(ZQCompileMenu, ItemProperties)
{
    const Compilation compilation = CompileText("menu pause {\n"
                                                "  item quit \"Quit\" {\n"
                                                "    action quit\n"
                                                "    key \"ui.quit\"\n"
                                                "    confirm \"Quit to the desktop?\"\n"
                                                "    destructive\n"
                                                "    order 90\n"
                                                "    arrows \"prev\" \"next\"\n"
                                                "    visible when platform.desktop\n"
                                                "    enabled when net.standalone else \"Not online.\"\n"
                                                "    enabled when player.primary else \"Only the first player.\"\n"
                                                "  }\n"
                                                "}");
    // An empty list matters as much as the fields do, since a refused line would leave its field
    // at the default and say why here.
    EXPECT_TRUE(compilation.diagnostics.empty()) << compilation.diagnostics.ToText();
    ASSERT_EQ(compilation.model.menus.size(), 1u);
    ASSERT_EQ(compilation.model.menus[0].items.size(), 1u);
    const MenuItem& item = compilation.model.menus[0].items[0];
    // An item's location is that of its item keyword, not of its id, which starts at column 8.
    EXPECT_EQ(item.location.LineColumnText(), "2:3");
    // The explicit key takes the place of menu.pause.quit.label, the key the item would get by
    // itself. Its namespace and source text stay unchanged.
    EXPECT_EQ(TextParts(item.label), (Lines{"TavroSettings", "ui.quit", "Quit"}));
    // The explicit label key plays no part in the confirm key.
    EXPECT_EQ(TextParts(item.confirm), (Lines{"TavroSettings", "menu.pause.quit.confirm", "Quit to the desktop?"}));
    EXPECT_TRUE(item.destructive);
    EXPECT_EQ(item.order, 90);
    EXPECT_EQ(item.arrowLeft, "prev");
    EXPECT_EQ(item.arrowRight, "next");
    EXPECT_EQ(ConditionTexts(item.visible), Lines{"platform.desktop"});
    // Repeated enabled lines in one block add up and keep the order in which they were written.
    EXPECT_EQ(ConditionTexts(item.enabled), (Lines{"net.standalone", "player.primary"}));
    // Reasons are numbered by enabled line, starting at 0. The visible line above them does not
    // use up a number.
    EXPECT_EQ(TextParts(item.enabled[0].text),
              (Lines{"TavroSettings", "menu.pause.quit.reason.0", "Not online."}));
    EXPECT_EQ(TextParts(item.enabled[1].text),
              (Lines{"TavroSettings", "menu.pause.quit.reason.1", "Only the first player."}));
}

// Each bad line follows a valid label and action, so the item itself survives and its fields can
// be checked for traces of the refused line.
TEST(ZQCompileMenu, RefusedItemLines)
{
    // A line to place inside the item and the one message it must produce.
    struct Case
    {
        std::string line;
        std::string diagnostic;
    };
    // An unknown word gets a suggestion when it is close to a keyword, as lable is to label, and
    // the full keyword list otherwise, as for sound. The word available has its own message
    // pointing to visible and enabled. Wrong values are reported at the value: destructive fills
    // columns 5 to 15, so maybe is at 17.
    const Case cases[] = {
        {"available when platform.desktop",
         "test.zqset:4:5: error ZQ401: a menu item has no 'available' gate (write visible when <condition> to hide it, "
         "or enabled when " +
             kEllipsis + " else \"" + kEllipsis + "\" to grey it)"},
        {"confirm", "test.zqset:4:5: error ZQ402: 'confirm' is missing an argument (write confirm \"Quit to the "
                    "desktop?\")"},
        {"destructive maybe",
         "test.zqset:4:17: error ZQ403: 'destructive' takes no value, or true or false (write destructive)"},
        {"order high", "test.zqset:4:11: error ZQ403: 'order' takes a whole number, found 'high' (write order <n>)"},
        {"label Quit",
         "test.zqset:4:11: error ZQ403: 'label' takes a string in double quotes, found 'Quit' (write label \"Label\")"},
        {"key ui.quit", "test.zqset:4:9: error ZQ403: 'key' takes a string in double quotes, found 'ui.quit' (write "
                        "key \"localization.key\")"},
        {"sound \"quit\"",
         "test.zqset:4:5: error ZQ401: unknown keyword 'sound' in a menu item (the keywords here are: action, arrows, "
         "confirm, destructive, visible, enabled, order, label, key)"},
        {"lable \"Quit\"", "test.zqset:4:5: error ZQ401: unknown keyword 'lable' in a menu item (did you mean "
                           "'label'?)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        // The tested line comes fourth, after the menu head, the item head and the action, which
        // gives the line number 4 in the expected positions.
        const Compilation compilation =
            CompileText("menu pause {\n  item quit \"Quit\" {\n    action quit\n    " + c.line + "\n  }\n}");
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{c.diagnostic});
        ASSERT_EQ(compilation.model.menus[0].items.size(), 1u);
        const MenuItem& item = compilation.model.menus[0].items[0];
        // The same check serves all cases, including the refused label and key lines: neither may
        // change the text or the generated key.
        EXPECT_EQ(TextParts(item.label), (Lines{"TavroSettings", "menu.pause.quit.label", "Quit"}));
        EXPECT_TRUE(item.confirm.source.empty());
        EXPECT_FALSE(item.destructive);
        // 100 is the order of an item that sets none, so the refused order line must leave that
        // value.
        EXPECT_EQ(item.order, 100);
    }
}

// Within one document a repeated item warns but is still merged. Across documents the merge is
// silent, because changing an item is what a later layer is for.
TEST(ZQCompileMenu, ItemsDeclaredAgainWarnWithinADocumentAndMergeAcrossDocuments)
{
    const Compilation compilation = CompileFiles({
        {"a.zqset", "menu main {\n"
                    "  item play \"Play\" { action play }\n"
                    "}\n"
                    "menu main {\n"
                    "  item play { order 5 }\n"
                    "  item play { destructive }\n"
                    "}"},
        {"b.zqset", "menu main {\n"
                    "  item play \"Start\"\n"
                    "}\n"
                    "menu main {\n"
                    "  item play { order 7 }\n"
                    "}"},
    });
    // The common part of the three warnings. What differs is the file and the line of the repeat,
    // and the first declaration is at 2:3 in both files.
    const std::string twice = ": warning ZQ405: item 'main.play' is declared twice in this file (first at ";
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{"a.zqset:5:3" + twice + "2:3) (merge the two declarations)",
                     "a.zqset:6:3" + twice + "2:3) (merge the two declarations)",
                     "b.zqset:5:3" + twice + "2:3) (merge the two declarations)"}));
    ASSERT_EQ(compilation.model.menus[0].items.size(), 1u);
    const MenuItem& item = compilation.model.menus[0].items[0];
    // Merging keeps the place of the very first declaration, even though the label now comes from
    // b.zqset.
    EXPECT_EQ(item.location.FileName() + ":" + item.location.LineColumnText(), "a.zqset:2:3");
    EXPECT_EQ(item.label.source, "Start");
    // The order goes from 5 in a.zqset to 7 in b.zqset, so the last block that sets it wins.
    EXPECT_EQ(item.order, 7);
    // Set by a block that drew a warning and not mentioned in b.zqset. It shows both that warned
    // blocks take effect and that unmentioned properties survive a merge.
    EXPECT_TRUE(item.destructive);
}

// An override block may change items but not add them. An id the menu does not have is an error
// and creates no item, even when the block gives it a label and an action.
TEST(ZQCompileMenu, OverrideReachesOnlyItemsAnEarlierLayerDeclared)
{
    const std::string base = "menu pause {\n  item resume \"Resume\" { action resume }\n  item quit \"Quit\" { action "
                             "quit }\n}";
    const Compilation compilation = CompileFiles({
        {"a.zqset", base},
        {"b.zqset", "override menu pause {\n"
                    "  item resum \"Continue\"\n"
                    "  item options \"Options\" { action settings }\n"
                    "  item quit \"Leave\"\n"
                    "  item quit { order 1 }\n"
                    "}"},
    });
    // Reopening through override is no declaration, so the repeated quit does not warn.
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{"b.zqset:2:8: error ZQ406: menu 'pause' has no item 'resum' to override (did you mean "
                     "'resume'?)",
                     "b.zqset:3:8: error ZQ406: menu 'pause' has no item 'options' to override (override menu changes "
                     "items an earlier layer declared; add one with menu pause { item options \"Label\" { " +
                         kEllipsis + " } })"}));
    const Menu& menu = compilation.model.menus[0];
    // Neither resum nor options appears. Items are ordered by their order value, so quit with 1
    // now comes before resume, which keeps the default 100 although it was declared first.
    ASSERT_EQ(IdsOf(menu.items), (Lines{"pause.quit", "pause.resume"}));
    EXPECT_EQ(menu.items[0].label.source, "Leave");
    // A suggestion is not a correction: "Continue" was written for resum and must not reach
    // resume.
    EXPECT_EQ(menu.items[1].label.source, "Resume");
}

// The visible and enabled lists are replaced separately, and only by a block that contains a line
// of that kind. Other properties, such as order, leave both lists alone.
TEST(ZQCompileMenu, ABlockWithStateLinesReplacesTheItemsLists)
{
    const std::string base = "menu main {\n"
                             "  item play \"Play\" {\n"
                             "    action play\n"
                             "    visible when platform.desktop\n"
                             "    enabled when player.primary else \"First player only.\"\n"
                             "  }\n"
                             "}";
    // A reopening block without state lines keeps them; one whose visible line fails still
    // replaces the visible list, here with nothing.
    const Compilation compilation = CompileFiles({
        {"a.zqset", base},
        {"b.zqset", "menu main {\n  item play { order 1 }\n}"},
        {"c.zqset", "menu main {\n  item play {\n    visible when net.client and\n  }\n}"},
    });
    // The one error is the unfinished condition in c.zqset. The block in b.zqset, which sets
    // nothing but the order, reports nothing.
    EXPECT_EQ(compilation.diagnostics.ErrorCount(), 1);
    const MenuItem& item = compilation.model.menus[0].items[0];
    // Had the failed line been ignored, platform.desktop from a.zqset would still be here. The
    // list is replaced because the line is present, not because it parsed.
    EXPECT_TRUE(item.visible.empty());
    // The block in c.zqset has no enabled line, so this list passes through both later layers
    // unchanged.
    EXPECT_EQ(ConditionTexts(item.enabled), Lines{"player.primary"});

    // The opposite case: a valid enabled line and no visible line. It also shows that enabled is
    // accepted without an else text.
    const Compilation replaced = CompileFiles({
        {"a.zqset", base},
        {"b.zqset", "menu main {\n  item play {\n    enabled when net.standalone\n  }\n}"},
    });
    EXPECT_TRUE(replaced.diagnostics.empty()) << replaced.diagnostics.ToText();
    EXPECT_EQ(ConditionTexts(replaced.model.menus[0].items[0].visible), Lines{"platform.desktop"});
    // One entry, not two. Lines add up inside a block, but a later document's block starts the
    // list anew, so player.primary is gone.
    EXPECT_EQ(ConditionTexts(replaced.model.menus[0].items[0].enabled), Lines{"net.standalone"});
}

} // namespace
} // namespace zq
