// Checks of single records after every statement is read: rename lines, page labels and the
// pages and actions of menu items.
#include "Recipe/ZQCompiler.h"

#include "Checks/ZQCompileChecksTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zq
{
namespace
{

using test::CompileText;
using test::DiagnosticLines;
using test::Lines;
using test::LinesWithCodes;
using test::TextParts;

// A rename line maps an old id to a current one. The target must be a setting, the old id must not
// be one any more, and the lines together must not lead back to an id.
TEST(ZQCompileChecksRecords, RenameLinesAreCheckedAgainstSettingsAndEachOther)
{
    const std::string settings = "page p \"P\" {\n  toggle a \"A\"\n  toggle b \"B\"\n  toggle c \"C\"\n}\n";
    const std::string cycle = " form a cycle (remove one of the rename lines)";
    struct Case
    {
        // One or more rename lines, separated by line breaks.
        std::string renames; // from line 6 on
        Lines diagnostics;
    };
    // In the x.b and x.c loop, a walk from x.a that ended only on coming back to x.a would never
    // end, so the check must also stop when it meets other ids again. Renaming p.a, which still
    // exists, is a warning, because the line then affects a live setting.
    const Case cases[] = {
        {"rename old.a p.a", {}},
        {"rename old.a p.aa",
         {"test.zqset:6:1: warning ZQ420: rename target 'p.aa' is not a setting (did you mean 'p.a'?)"}},
        {"rename old.a gone.x",
         {"test.zqset:6:1: warning ZQ420: rename target 'gone.x' is not a setting (write rename <old id> <current id>)"}},
        {"rename p.a p.b",
         {"test.zqset:6:1: warning ZQ420: 'p.a' is still a setting: its saved value will be read as 'p.b' (rename "
          "only ids that no longer exist)"}},
        {"rename x.a x.b\nrename x.b x.a",
         {"test.zqset:6:1: error ZQ420: renames 'x.a' and 'x.b'" + cycle,
          "test.zqset:7:1: error ZQ420: renames 'x.b' and 'x.a'" + cycle}},
        // The chain from the first line loops without coming back to x.a, so that line is silent.
        {"rename x.a x.b\nrename x.b x.c\nrename x.c x.b",
         {"test.zqset:7:1: error ZQ420: renames 'x.b' and 'x.c'" + cycle,
          "test.zqset:8:1: error ZQ420: renames 'x.c' and 'x.b'" + cycle}},
        // Each line of a cycle names the id whose line renames to its old id.
        {"rename x.a x.b\nrename x.b x.c\nrename x.c x.d\nrename x.d x.a",
         {"test.zqset:6:1: error ZQ420: renames 'x.a' and 'x.d'" + cycle,
          "test.zqset:7:1: error ZQ420: renames 'x.b' and 'x.a'" + cycle,
          "test.zqset:8:1: error ZQ420: renames 'x.c' and 'x.b'" + cycle,
          "test.zqset:9:1: error ZQ420: renames 'x.d' and 'x.c'" + cycle}},
        // A line whose chain runs into a cycle without coming back to it stays silent.
        {"rename x.t x.a\nrename x.a x.b\nrename x.b x.c\nrename x.c x.a",
         {"test.zqset:7:1: error ZQ420: renames 'x.a' and 'x.c'" + cycle,
          "test.zqset:8:1: error ZQ420: renames 'x.b' and 'x.a'" + cycle,
          "test.zqset:9:1: error ZQ420: renames 'x.c' and 'x.b'" + cycle}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.renames);
        const Compilation compilation = CompileText(settings + c.renames + "\n");
        // Not const, because the filter below edits it. The 'gone.x' warning survives that filter:
        // its x is followed by a quote, so the text holds no "x.".
        Lines found = LinesWithCodes(compilation, {"ZQ420"});
        // The not-a-setting warnings of a cycle's lines are not what these cases are about.
        std::erase_if(found, [](const std::string& line) { return line.find("x.") != std::string::npos &&
                                                                 line.find("not a setting") != std::string::npos; });
        EXPECT_EQ(found, c.diagnostics);
    }
}

// The label is built from the id and is reported, so a page without one still has a text to show.
TEST(ZQCompileChecksRecords, APageWithoutALabelGetsOneFromItsId)
{
    struct Case
    {
        std::string text;
        Lines diagnostics;
        // Namespace, key and text of the label, in that order.
        Lines label;
    };
    const Case cases[] = {
        {"page graphics_quality {\n}",
         {"test.zqset:1:1: warning ZQ417: page 'graphics_quality' has no label: it shows as 'Graphics quality' "
          "(write page graphics_quality \"Label\")"},
         {"TavroSettings", "page.graphics_quality", "Graphics quality"}},
        {"namespace \"Game\"\npage graphics_quality {\n  key \"menu.gq\"\n}",
         {"test.zqset:2:1: warning ZQ417: page 'graphics_quality' has no label: it shows as 'Graphics quality' "
          "(write page graphics_quality \"Label\")"},
         {"Game", "menu.gq", "Graphics quality"}},
        {"page graphics_quality \"Quality\"", {}, {"TavroSettings", "page.graphics_quality", "Quality"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        // No filter by code here: the recipe must give nothing besides the label warning.
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        // Must be an ASSERT, since the next line reads pages[0]. It leaves the whole test, so
        // later cases do not run after a failure here.
        ASSERT_EQ(compilation.model.pages.size(), 1u);
        EXPECT_EQ(TextParts(compilation.model.pages[0].label), c.label);
    }
}

// A page's own condition, and that of a section in it, may use the page's short ids just as its
// settings do.
TEST(ZQCompileChecksRecords, PageAndSectionConditionsAreCheckedWithThePageAsPrefix)
{
    const Compilation compilation = CompileText("page video \"Video\" {\n  visible when vsync or vsnyc\n"
                                                "  section main \"Main\" {\n    visible when platform.windoes\n  }\n"
                                                "  toggle vsync \"VSync\"\n}");
    // The known vsync at 2:16 is silent and the misspelt one is reported at 2:25, so both sides of
    // the "or" are checked. The page comes before its section.
    EXPECT_EQ(LinesWithCodes(compilation, {"ZQ410"}),
              (Lines{"test.zqset:2:25: warning ZQ410: unknown path 'vsnyc': it reads as false (did you mean 'vsync'?)",
                     "test.zqset:4:18: warning ZQ410: unknown platform 'platform.windoes': it reads as false (did you "
                     "mean 'windows'?)"}));
}

// Menu items are checked on records set up directly, the way the menu check hands them over.
TEST(ZQCompileChecksRecords, MenuItemPagesAndActionsByMenu)
{
    struct Case
    {
        std::string menu;
        // The raw action number. By the expected messages 0 is play, 1 is resume, 2 opens a
        // settings page and 5 is main_menu.
        std::uint8_t action;
        std::string page;
        Lines diagnostics;
        // The page argument after the check, which may change the item: an unknown page is
        // cleared, a known one is kept.
        std::string pageAfter;
    };
    // Must match the location given to the item below.
    const std::string at = "menu.zqset:4:3: ";
    // Actions 0, 1 and 5 are run in both menus, because each makes sense in one and not in the
    // other. For action 2, an empty page is valid and means the first page, so clearing an unknown
    // name leaves the item with a page to open.
    const Case cases[] = {
        {"pause", 2, "video",
         {at + "error ZQ406: menu item 'pause.options' opens page 'video', which does not exist (did you mean "
               "'vide'?)"},
         ""},
        {"pause", 2, "sound",
         {at + "error ZQ406: menu item 'pause.options' opens page 'sound', which does not exist (write action "
               "settings <page id>, or action settings for the first page)"},
         ""},
        {"pause", 2, "vide", {}, "vide"},
        {"pause", 2, "", {}, ""},
        {"main", 0, "", {}, ""},
        {"pause", 0, "",
         {at + "warning ZQ422: 'play' starts the game from the main menu; in the pause menu it does nothing (write "
               "action resume)"},
         ""},
        {"main", 1, "",
         {at + "warning ZQ422: 'resume' closes the pause menu: the main menu has nothing to resume (write action "
               "play)"},
         ""},
        {"pause", 1, "", {}, ""},
        {"main", 5, "",
         {at + "warning ZQ422: 'main_menu' returns to the main menu, which is already open (remove the item, or "
               "choose another action)"},
         ""},
        {"pause", 5, "", {}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.menu + " " + std::to_string(c.action) + " " + c.page);
        // A new model and diagnostics list per case, so nothing carries over. They are declared
        // before the compiler and so are destroyed after it.
        Model model;
        Diagnostics diagnostics;
        const CompileOptions options;
        model_detail::Compiler compiler(model, diagnostics, options);
        model.pages.push_back(Page{});
        model.pages.back().id = "vide";
        // The page has to be entered both in the model and in this lookup, as no recipe is read
        // that would do it. 0 is its position in model.pages.
        compiler.pageIds.emplace("vide", 0);
        Menu menu;
        menu.id = c.menu;
        MenuItem item;
        item.id = c.menu + ".options";
        item.action = c.action;
        item.actionArg = c.page;
        // Gives the prefix menu.zqset:4:3 that the expected lines start with.
        item.location = SourceLocation{std::make_shared<const std::string>("menu.zqset"), 4, 3};
        compiler.CheckMenuItemPages(menu, item);
        const Lines lines = DiagnosticLines(diagnostics);
        EXPECT_EQ(lines, c.diagnostics);
        // Checked apart from the messages: reporting an unknown page without clearing it would
        // pass the comparison above.
        EXPECT_EQ(item.actionArg, c.pageAfter);
    }
}

} // namespace
} // namespace zq
