// Pages and sections: their heads, properties and the layers that reopen them.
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
using test::IdsOf;
using test::TextParts;
using test::kEllipsis;
using test::Lines;
using test::TextCase;

// One line inside the block of page p "P" { … }, which then sits on line 2 from column 3.
std::string InPage(const std::string& line)
{
    return "page p \"P\" {\n  " + line + "\n}";
}

std::string InSection(const std::string& line)
{
    return "page p \"P\" {\n  section s \"S\" {\n    " + line + "\n  }\n}";
}

// The whole list of diagnostics is compared, so each bad head must give exactly one. For page 3
// this means that the block is skipped with its head: icon x brings no message of its own. Columns
// count from 1: in page graphics "Graphics" extra the id starts at 6, the label at 15 and extra at
// 26, while in the last case extra itself stands at 15.
TEST(ZQCompilePages, RefusedPageHeadsCreateNoPage)
{
    const std::string idHint = " (write page graphics \"Graphics\")";
    const std::string shapeHint = " (write page <id> \"Label\" { " + kEllipsis + " }; properties go inside the block)";
    const TextCase cases[] = {
        {"page", {"test.zqset:1:1: error ZQ402: 'page' needs an id (write page <id> \"Label\" { " + kEllipsis + " })"}},
        {"page a.b \"X\"", {"test.zqset:1:6: error ZQ403: a page id is a simple identifier, found 'a.b'" + idHint}},
        {"page $x", {"test.zqset:1:6: error ZQ403: a page id is a simple identifier, found '$x'" + idHint}},
        {"page \"x\"", {"test.zqset:1:6: error ZQ403: a page id is a simple identifier, found string \"x\"" + idHint}},
        {"page 3 {\n  icon x\n}",
         {"test.zqset:1:6: error ZQ403: a page id is a simple identifier, found number 3" + idHint}},
        // The label is in its place, so the word after it is the one reported.
        {"page graphics \"Graphics\" extra",
         {"test.zqset:1:26: error ZQ402: a page takes an id and a label in quotes, found 'extra'" + shapeHint}},
        {"page graphics extra \"Graphics\"",
         {"test.zqset:1:15: error ZQ402: a page takes an id and a label in quotes, found 'extra'" + shapeHint}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        EXPECT_TRUE(compilation.model.pages.empty());
    }
}

// The message is an info and changes nothing: the page is created and its id stays Video, not
// turned into lower case.
TEST(ZQCompilePages, AnIdWithUnusualCharactersIsReportedAndKept)
{
    const Compilation compilation = CompileText("page Video \"Video\"");
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              Lines{"test.zqset:1:6: info ZQ418: id 'Video' has characters other than a-z, 0-9, '_' and '.' (ids are "
                    "the keys of the saved files: lower case is recommended)"});
    EXPECT_EQ(IdsOf(compilation.model.pages), Lines{"Video"});
}

// A page statement with a known id adds to the existing page. The one in b.zqset has no label and
// sets just the icon, so the label and the location stay those of a.zqset. Reopening is silent and
// does not move the page: graphics stays ahead of audio.
TEST(ZQCompilePages, LaterStatementsAndFilesReopenAPage)
{
    const Compilation compilation = CompileFiles({
        {"a.zqset", "page graphics \"Graphics\"\npage audio \"Audio\""},
        {"b.zqset", "page graphics {\n  icon monitor\n}"},
    });
    EXPECT_TRUE(compilation.diagnostics.empty());
    ASSERT_EQ(IdsOf(compilation.model.pages), (Lines{"graphics", "audio"}));
    const Page& page = compilation.model.pages[0];
    // The key is "page." followed by the page's id. It does not depend on the label's text, so the
    // new label further down keeps the same key.
    EXPECT_EQ(TextParts(page.label), (Lines{"TavroSettings", "page.graphics", "Graphics"}));
    EXPECT_EQ(page.icon, "monitor");
    EXPECT_EQ(page.scope, SettingScope::User);
    EXPECT_EQ(page.location.FileName(), "a.zqset");
    EXPECT_EQ(page.location.LineColumnText(), "1:1");
    EXPECT_EQ(compilation.model.FindPage("audio"), &compilation.model.pages[1]);

    // A label given again replaces the earlier one.
    const Compilation relabelled = CompileFiles({{"a.zqset", "page graphics \"Graphics\""},
                                                 {"b.zqset", "page graphics \"Video\""}});
    EXPECT_EQ(TextParts(relabelled.model.pages[0].label), (Lines{"TavroSettings", "page.graphics", "Video"}));
}

// A label line in the block wins over the label in the head: Pictures replaces P, while the key
// stays page.p. The icon is in quotes here and a bare word in the test above, and both forms are
// accepted.
TEST(ZQCompilePages, PageProperties)
{
    const Compilation compilation = CompileText("page p \"P\" {\n"
                                                "  icon \"graphics\"\n"
                                                "  order 7\n"
                                                "  scope machine\n"
                                                "  label \"Pictures\"\n"
                                                "  available when cap.hdr\n"
                                                "}");
    EXPECT_TRUE(compilation.diagnostics.empty());
    ASSERT_EQ(compilation.model.pages.size(), 1u);
    const Page& page = compilation.model.pages[0];
    EXPECT_EQ(page.icon, "graphics");
    EXPECT_EQ(page.order, 7);
    EXPECT_EQ(page.scope, SettingScope::Machine);
    EXPECT_EQ(TextParts(page.label), (Lines{"TavroSettings", "page.p", "Pictures"}));
    // An available line is a separate kind of condition and must not end up among the visible
    // lines.
    EXPECT_TRUE(page.visible.empty());
}

// The key line in a.zqset changes one part of the label, the label line in b.zqset the other two.
// That later label takes the namespace Game from its own file, but must not bring back the default
// key page.p.
TEST(ZQCompilePages, AKeyLineRenamesTheLabelKeyForGood)
{
    const Compilation compilation = CompileFiles({
        {"a.zqset", "page p \"P\" {\n  key \"menu.pictures\"\n}"},
        {"b.zqset", "namespace \"Game\"\npage p {\n  label \"Pictures\"\n}"},
    });
    EXPECT_TRUE(compilation.diagnostics.empty());
    EXPECT_EQ(TextParts(compilation.model.pages[0].label), (Lines{"Game", "menu.pictures", "Pictures"}));

    // Without a label, the key line keeps the text's namespace and source as they were.
    EXPECT_EQ(TextParts(CompileText(InPage("key \"k\"")).model.pages[0].label), (Lines{"TavroSettings", "k", "P"}));
}

// Unlike a refused head, a refused property leaves its page in the model, with the values it had
// before the line. Each case gives exactly one diagnostic.
TEST(ZQCompilePages, RefusedPagePropertiesLeaveThePageAsItWas)
{
    // Positions follow from InPage: in icon 3 the keyword starts at column 3 and the number at 8.
    // An unknown word gets one of three hints: where it belongs if it is a keyword elsewhere
    // (enabled), a similar keyword if there is one (ordre), or the list of keywords (colour).
    // Values are case-sensitive, so scope User is refused.
    const TextCase cases[] = {
        {InPage("icon 3"), {"test.zqset:2:8: error ZQ403: an icon is a file name of icons/ without .svg, found number "
                            "3 (write icon \"graphics\")"}},
        {InPage("icon"), {"test.zqset:2:3: error ZQ402: 'icon' is missing an argument (write icon \"name\")"}},
        {InPage("icon a b"), {"test.zqset:2:10: error ZQ402: unexpected 'b' after 'icon' (write icon \"name\")"}},
        {InPage("order high"),
         {"test.zqset:2:9: error ZQ403: 'order' takes a whole number, found 'high' (write order <n>)"}},
        {InPage("scope User"),
         {"test.zqset:2:9: error ZQ403: 'User' is not a value of 'scope' (did you mean 'user'?)"}},
        {InPage("scope machine {\n  }"),
         {"test.zqset:2:3: error ZQ402: 'scope' takes no block (remove the { " + kEllipsis + " } after it)"}},
        {InPage("label Pictures"), {"test.zqset:2:9: error ZQ403: 'label' takes a string in double quotes, found "
                                    "'Pictures' (write label \"Label\")"}},
        {InPage("key 3"), {"test.zqset:2:7: error ZQ403: 'key' takes a string in double quotes, found number 3 "
                           "(write key \"localization.key\")"}},
        // Pages take no enabled lines: the word is no keyword of a page.
        {InPage("enabled when cap.hdr"),
         {"test.zqset:2:3: error ZQ401: unknown keyword 'enabled' in a page ('enabled' is a setting property: write "
          "it inside the block of a setting)"}},
        {InPage("colour red"),
         {"test.zqset:2:3: error ZQ401: unknown keyword 'colour' in a page (the keywords here are: icon, order, scope, "
          "visible, label, key, section, toggle, slider, choice, button, info, " +
          kEllipsis + ")"}},
        {InPage("ordre 3"), {"test.zqset:2:3: error ZQ401: unknown keyword 'ordre' in a page (did you mean 'order'?)"}},
        {InPage("3 x"), {"test.zqset:2:3: error ZQ401: expected a keyword in a page, found number 3 (a statement "
                         "starts with a keyword, e.g. toggle, page, desc)"}},
        {InPage("available"), {"test.zqset:2:3: error ZQ402: 'available' is followed by 'when' and a condition (write "
                               "available when <condition>)"}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        ASSERT_EQ(compilation.model.pages.size(), 1u);
        const Page& page = compilation.model.pages[0];
        // In icon a b the first argument alone would be valid, but the extra word discards the
        // whole line, so the icon stays empty.
        EXPECT_EQ(page.icon, "");
        EXPECT_EQ(page.order, 10);
        // The value in scope machine is valid too, but the block behind it makes the line fail, so
        // the scope must not have changed to Machine.
        EXPECT_EQ(page.scope, SettingScope::User);
        EXPECT_EQ(TextParts(page.label), (Lines{"TavroSettings", "page.p", "P"}));
    }
}

// Visible lines add up within one block, but as a group they replace those of earlier blocks. A
// block without a visible line leaves the earlier ones in place, so a file can reopen a page for
// its icon alone.
TEST(ZQCompilePages, VisibleLinesOfABlockReplaceThoseOfEarlierBlocks)
{
    const RecipeSource first{"a.zqset",
                             "page p \"P\" {\n  visible when cap.hdr\n  visible when not platform.mobile\n}"};
    const RecipeSource noVisibleLines{"b.zqset", "page p {\n  icon x\n}"};
    const RecipeSource oneVisibleLine{"c.zqset", "page p {\n  visible when cap.vrr\n}"};
    const RecipeSource failedLine{"d.zqset", "page p {\n  visible when\n}"};

    EXPECT_EQ(ConditionTexts(CompileFiles({first, noVisibleLines}).model.pages[0].visible),
              (Lines{"cap.hdr", "not platform.mobile"}));
    EXPECT_EQ(ConditionTexts(CompileFiles({first, oneVisibleLine}).model.pages[0].visible), Lines{"cap.vrr"});
    // A line that failed still counts as the block's visible lines: the earlier ones are gone.
    const Compilation failed = CompileFiles({first, failedLine});
    EXPECT_TRUE(failed.model.pages[0].visible.empty());
    ASSERT_EQ(failed.diagnostics.size(), 1u);
    EXPECT_EQ(failed.diagnostics[0].code, "ZQ301");
}

// The default number depends on the place of first declaration: 10 for the first page, 20 for the
// second, 30 for the third. An order line replaces the number of its own page and does not shift
// the defaults of the others.
TEST(ZQCompilePages, PagesAreNumberedByDeclarationAndSortedByOrder)
{
    struct Case
    {
        std::string text;
        Lines pages;
        std::vector<std::int32_t> orders;
    };
    // In the last case b is the first page declared, so a gets 20 even though b has order -1. The
    // later order 25 then replaces the -1, and a with 20 passes b.
    const Case cases[] = {
        {"page a \"A\"\npage b \"B\"\npage c \"C\"", {"a", "b", "c"}, {10, 20, 30}},
        {"page a \"A\"\npage b \"B\" {\n  order 5\n}", {"b", "a"}, {5, 10}},
        // Equal numbers keep the order of first declaration.
        {"page a \"A\" {\n  order 20\n}\npage b \"B\"", {"a", "b"}, {20, 20}},
        {"page b \"B\" {\n  order -1\n}\npage a \"A\"\npage b {\n  order 25\n}", {"a", "b"}, {20, 25}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_TRUE(compilation.diagnostics.empty());
        EXPECT_EQ(IdsOf(compilation.model.pages), c.pages);
        std::vector<std::int32_t> orders;
        for (const Page& page : compilation.model.pages)
        {
            orders.push_back(page.order);
        }
        EXPECT_EQ(orders, c.orders);
        // The index is rebuilt after sorting.
        EXPECT_EQ(compilation.model.FindPage(c.pages[0]), &compilation.model.pages[0]);
    }
}

// A label takes the namespace of the file whose statement sets its text, not of the file that
// declared the page first.
TEST(ZQCompilePages, TextsTakeTheNamespaceOfTheFileThatMakesThem)
{
    // The namespace line acts on the whole file, also on the statements above it.
    const Compilation compilation = CompileFiles({
        {"a.zqset", "page a \"A\" {\n  section s \"S\"\n}\nnamespace \"Game.Menu\"\npage b \"B\""},
        {"b.zqset", "page b \"Bee\""},
    });
    EXPECT_TRUE(compilation.diagnostics.empty());
    EXPECT_EQ(TextParts(compilation.model.FindPage("a")->label), (Lines{"Game.Menu", "page.a", "A"}));
    EXPECT_EQ(TextParts(compilation.model.FindSection("a.s")->label), (Lines{"Game.Menu", "section.a.s", "S"}));
    // b.zqset has no namespace line, so its label falls back to the TavroSettings that
    // CompileFiles puts in the options, although the earlier label of this page was made in
    // Game.Menu.
    EXPECT_EQ(TextParts(compilation.model.FindPage("b")->label), (Lines{"TavroSettings", "page.b", "Bee"}));
}

// A section's id has to be a bare word: in quotes it is refused even though the text s would do as
// an id. In the last case the block is dropped with its head, so its order line adds no second
// message.
TEST(ZQCompilePages, RefusedSectionHeadsCreateNoSection)
{
    const std::string idHint = " (write section <id> \"Label\" { " + kEllipsis + " })";
    const std::string shapeHint =
        " (write section <id> \"Label\" { " + kEllipsis + " }; properties go inside the block)";
    const TextCase cases[] = {
        {InPage("section"), {"test.zqset:2:3: error ZQ402: 'section' needs an id" + idHint}},
        {InPage("section \"s\""), {"test.zqset:2:11: error ZQ402: 'section' needs an id" + idHint}},
        {InPage("section $s"), {"test.zqset:2:11: error ZQ402: 'section' needs an id" + idHint}},
        {InPage("section s \"S\" t"),
         {"test.zqset:2:17: error ZQ402: a section takes an id and a label in quotes, found 't'" + shapeHint}},
        {InPage("section s 3 {\n    order 1\n  }"),
         {"test.zqset:2:13: error ZQ402: a section takes an id and a label in quotes, found number 3" + shapeHint}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        EXPECT_TRUE(compilation.model.sections.empty());
        // The page itself is intact, which is why pages[0] can be read. Its own list of section
        // ids must be empty as well, not just the model's list.
        EXPECT_TRUE(compilation.model.pages[0].sections.empty());
    }
}

// An id without a dot gets the page's id in front, while one with a dot is taken as it stands. So
// audio.mix keeps its name but belongs to graphics, the page it is written in. The section
// graphics.extra joins that page from outside its block, because the first part of its id names
// it.
TEST(ZQCompilePages, SectionIdsAreQualifiedWithTheirPage)
{
    const Compilation compilation = CompileText("page graphics \"Graphics\" {\n"
                                                "  section display \"Display\"\n"
                                                "  section audio.mix \"Mix\"\n"
                                                "}\n"
                                                "section graphics.extra \"Extra\"");
    EXPECT_TRUE(compilation.diagnostics.empty());
    EXPECT_EQ(IdsOf(compilation.model.sections), (Lines{"graphics.display", "audio.mix", "graphics.extra"}));
    EXPECT_EQ(compilation.model.pages[0].sections, (Lines{"graphics.display", "audio.mix", "graphics.extra"}));
    for (const Section& section : compilation.model.sections)
    {
        EXPECT_EQ(section.page, "graphics");
    }
    EXPECT_EQ(TextParts(compilation.model.sections[0].label),
              (Lines{"TavroSettings", "section.graphics.display", "Display"}));
    EXPECT_EQ(compilation.model.sections[2].location.LineColumnText(), "5:1");
}

// A section id belongs to one page in the whole model. Here audio.mix is already taken by audio
// when graphics names it, while in the test above no other page had claimed it.
TEST(ZQCompilePages, ASectionOfAnotherPageIsRefusedWithItsBlock)
{
    const Compilation compilation = CompileText("page audio \"Audio\" {\n"
                                                "  section mix \"Mix\"\n"
                                                "}\n"
                                                "page graphics \"Graphics\" {\n"
                                                "  section audio.mix \"Other\" {\n"
                                                "    order 1\n"
                                                "  }\n"
                                                "}");
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              Lines{"test.zqset:5:3: error ZQ406: section 'audio.mix' belongs to page 'audio' (declare it inside page "
                    "audio, or choose another id)"});
    const Section* section = compilation.model.FindSection("audio.mix");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->label.source, "Mix");
    // 10 is the default of a page's first section. A 1 here would mean that the refused block had
    // been applied to the section of page audio.
    EXPECT_EQ(section->order, 10);
    EXPECT_TRUE(compilation.model.FindPage("graphics")->sections.empty());
}

// Repeats are counted per file, so a.zqset and b.zqset may each declare g.s once without a
// warning. The warning does not stop the merge: advanced comes from the second block in a.zqset,
// order 5 from the first in b.zqset, and the label Sound from the last statement.
TEST(ZQCompilePages, ASectionDeclaredTwiceInOneFileWarnsAndMerges)
{
    const Compilation compilation = CompileFiles({
        {"a.zqset", "page g \"G\" {\n  section s \"S\"\n  section s {\n    advanced\n  }\n}"},
        // The first declaration in a later file is silent; a second one there names the very first.
        {"b.zqset", "page g {\n  section s {\n    order 5\n  }\n  section s \"Sound\"\n}"},
    });
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{"a.zqset:3:3: warning ZQ405: section 'g.s' is declared twice in this file (first at 2:3) (merge "
                     "the two blocks)",
                     "b.zqset:5:3: warning ZQ405: section 'g.s' is declared twice in this file (first at 2:3) (merge "
                     "the two blocks)"}));
    ASSERT_EQ(compilation.model.sections.size(), 1u);
    const Section& section = compilation.model.sections[0];
    EXPECT_TRUE(section.advanced);
    EXPECT_EQ(section.order, 5);
    EXPECT_EQ(section.label.source, "Sound");
    EXPECT_EQ(section.location.FileName(), "a.zqset");
    EXPECT_EQ(compilation.model.pages[0].sections, Lines{"g.s"});
}

TEST(ZQCompilePages, SectionProperties)
{
    const Compilation compilation = CompileFiles({
        {"a.zqset", "page p \"P\" {\n"
                    "  section s \"S\" {\n"
                    "    order 3\n"
                    "    advanced\n"
                    "    key \"menu.sound\"\n"
                    "    visible when cap.audio\n"
                    "    available when cap.hdr\n"
                    "  }\n"
                    "}"},
        {"b.zqset", "section p.s {\n  advanced false\n  label \"Sound\"\n}"},
    });
    EXPECT_TRUE(compilation.diagnostics.empty());
    ASSERT_EQ(compilation.model.sections.size(), 1u);
    const Section& section = compilation.model.sections[0];
    EXPECT_EQ(section.order, 3);
    EXPECT_FALSE(section.advanced);
    EXPECT_EQ(TextParts(section.label), (Lines{"TavroSettings", "menu.sound", "Sound"}));
    // As with pages, the available line is kept out of the visible conditions.
    EXPECT_EQ(ConditionTexts(section.visible), Lines{"cap.audio"});
}

// The refused line sits in the section's own block, so the page and the section exist and the
// section keeps its defaults. A fraction is refused, not rounded: order 1.5 leaves the order at
// 10.
TEST(ZQCompilePages, RefusedSectionPropertiesLeaveTheSectionAsItWas)
{
    const TextCase cases[] = {
        {InSection("advanced yes"),
         {"test.zqset:3:14: error ZQ403: 'advanced' takes no value, or true or false (write advanced)"}},
        {InSection("order 1.5"),
         {"test.zqset:3:11: error ZQ403: 'order' takes a whole number, found number 1.5 (write order <n>)"}},
        {InSection("label 3"), {"test.zqset:3:11: error ZQ403: 'label' takes a string in double quotes, found number "
                                "3 (write label \"Label\")"}},
        {InSection("enabled when cap.hdr"),
         {"test.zqset:3:5: error ZQ401: unknown keyword 'enabled' in a section ('enabled' is a setting property: "
          "write it inside the block of a setting)"}},
        {InSection("section t \"T\""),
         {"test.zqset:3:5: error ZQ401: unknown keyword 'section' in a section (the keywords here are: order, "
          "advanced, visible, label, key, toggle, slider, choice, button, info, override)"}},
        {InSection("visible when"), {"test.zqset:3:13: error ZQ301: a condition is missing (write a condition, e.g. "
                                     "graphics.hdr or platform.desktop)"}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        ASSERT_EQ(compilation.model.sections.size(), 1u);
        const Section& section = compilation.model.sections[0];
        EXPECT_FALSE(section.advanced);
        EXPECT_EQ(section.order, 10);
        EXPECT_EQ(TextParts(section.label), (Lines{"TavroSettings", "section.p.s", "S"}));
        // A visible line without a condition must not add an empty entry to the list.
        EXPECT_TRUE(section.visible.empty());
    }
}

// Order numbers are compared among the sections of one page. In page a, x has the default 10 and y
// has order 5, so y goes first. Neither is weighed against z, which leads the model's list because
// its page b has order 1.
TEST(ZQCompilePages, SectionsAreSortedWithinTheirPage)
{
    const Compilation compilation = CompileText("page a \"A\" {\n"
                                                "  section x \"X\"\n"
                                                "  section y \"Y\" {\n"
                                                "    order 5\n"
                                                "  }\n"
                                                "}\n"
                                                "page b \"B\" {\n"
                                                "  order 1\n"
                                                "  section z \"Z\"\n"
                                                "}");
    EXPECT_TRUE(compilation.diagnostics.empty());
    EXPECT_EQ(IdsOf(compilation.model.pages), (Lines{"b", "a"}));
    EXPECT_EQ(compilation.model.pages[1].sections, (Lines{"a.y", "a.x"}));
    // The model's list follows the pages and their sections.
    EXPECT_EQ(IdsOf(compilation.model.sections), (Lines{"b.z", "a.y", "a.x"}));
    EXPECT_EQ(compilation.model.FindSection("a.x"), &compilation.model.sections[2]);
}

// The toggle stands directly in the page, so a section main is created to hold it, ahead of extra.
// When b.zqset declares main itself, the section keeps its setting and its place and takes the new
// label.
TEST(ZQCompilePages, SettingsWrittenInAPageLandInItsMainSection)
{
    const Compilation compilation = CompileFiles({
        {"a.zqset", "page g \"G\" {\n  toggle vsync \"VSync\"\n  section extra \"Extra\"\n}"},
        // A later section main takes over the implicit one and its location, silently.
        {"b.zqset", "page g {\n  section main \"General\"\n}"},
    });
    EXPECT_TRUE(compilation.diagnostics.empty());
    const Section* main = compilation.model.FindSection("g.main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->settings, Lines{"g.vsync"});
    EXPECT_EQ(main->label.source, "General");
    // A section that was declared by a statement keeps its first location when it is reopened. The
    // implicit main has no statement of its own, so its first real declaration sets the location.
    EXPECT_EQ(main->location.FileName(), "b.zqset");
    EXPECT_EQ(compilation.model.pages[0].sections, (Lines{"g.main", "g.extra"}));
    EXPECT_EQ(compilation.model.FindSetting("g.vsync")->section, "g.main");
}

// A section main that was created just to hold loose settings goes away if it holds none at the
// end, while one declared in the recipe stays even when empty.
TEST(ZQCompilePages, OnlyAnImplicitMainSectionLeftEmptyIsRemoved)
{
    struct Case
    {
        std::string text;
        Lines sections;
    };
    const Case cases[] = {
        {"page g \"G\" {\n  section s \"S\" {\n    toggle t \"T\"\n  }\n}", {"g.s"}},
        {"page g \"G\" {\n  section main \"Main\"\n}", {"g.main"}},
        {"page g \"G\" {\n  toggle t \"T\"\n}", {"g.main"}},
        // The setting leaves the implicit section when a later statement moves it.
        {"page g \"G\" {\n  toggle t \"T\"\n  section s \"S\" {\n    toggle t\n  }\n}", {"g.s"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        // The removal has to reach both lists, or the page would still name a section that the
        // model does not have.
        EXPECT_EQ(IdsOf(compilation.model.sections), c.sections);
        EXPECT_EQ(compilation.model.pages[0].sections, c.sections);
    }
}

// The default number comes from the place in the section, not from the setting before it: a is
// first and gets 10, b would get 20 but sets 25, and c is third and gets 30, not 35. As 10, 25 and
// 30 rise, sorting keeps the written order.
TEST(ZQCompilePages, SettingsAreNumberedInTheOrderTheyJoinTheirSection)
{
    const Compilation compilation = CompileText("page g \"G\" {\n"
                                                "  section s \"S\" {\n"
                                                "    toggle a \"A\"\n"
                                                "    toggle b \"B\" {\n"
                                                "      order 25\n"
                                                "    }\n"
                                                "    toggle c \"C\"\n"
                                                "  }\n"
                                                "}");
    std::vector<std::int32_t> orders;
    for (const Setting& setting : compilation.model.settings)
    {
        orders.push_back(setting.order);
    }
    EXPECT_EQ(IdsOf(compilation.model.settings), (Lines{"g.a", "g.b", "g.c"}));
    EXPECT_EQ(orders, (std::vector<std::int32_t>{10, 25, 30}));
}

// A bindings block is stored in its page, not as a section, and gets the page's id in front of its
// own, so keys becomes controls.keys.
TEST(ZQCompilePages, BindingsBlocksBelongToTheirPage)
{
    const Compilation compilation =
        CompileText("page controls \"Controls\" {\n  bindings keys \"Keys\" {\n    device kbm\n    slots 2\n  }\n}");
    EXPECT_TRUE(compilation.diagnostics.empty());
    ASSERT_EQ(compilation.model.pages[0].bindings.size(), 1u);
    const BindingsEntry& entry = compilation.model.pages[0].bindings[0];
    EXPECT_EQ(entry.id, "controls.keys");
    EXPECT_EQ(entry.device, "kbm");
    EXPECT_EQ(entry.slots, 2);
}

} // namespace
} // namespace zq
