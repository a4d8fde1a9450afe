// The recipe pass as a whole: empty sets, version lines, top-level keywords and misplaced records.
#include "Recipe/ZQCompileTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::CompileText;
using test::DiagnosticLines;
using test::DocumentNames;
using test::FakeFiles;
using test::OneSource;
using test::TextCase;
using Lines = std::vector<std::string>;

// Runs the whole recipe compile over short texts and compares the formatted diagnostics with
// complete expected lists, so an extra, lost or reordered diagnostic fails a test. Tables of text
// and diagnostics go through one loop, where a text compiled under no other name is reported as
// test.zqset. Later tests drive a source set directly and reuse or prefill one Compilation to pin
// down what a compile resets and what it keeps. Import tests serve their files from memory and
// check the document order as well. The last two feed a separate theme text to documents that were
// compiled beforehand.
template <std::size_t N>
void ExpectDiagnostics(const TextCase (&cases)[N])
{
    for (const TextCase& c : cases)
    {
        // The row's text is the only thing that identifies it, so a failure prints it. The check
        // below does not stop the loop, and the remaining rows still run.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DiagnosticLines(CompileText(c.text).diagnostics), c.diagnostics);
    }
}

TEST(ZQCompilePipeline, EmptySourceSetGivesAnEmptyModel)
{
    // No source at all is a success, not an error: there is nothing to report and no document is
    // made.
    Compilation compilation;
    EXPECT_TRUE(SourceSet{}.Compile(compilation, CompileOptions{}));
    EXPECT_TRUE(compilation.documents.empty());
    EXPECT_TRUE(compilation.diagnostics.empty());
    // The version is 1, not 0, when no version line was applied. The refused lines in the next
    // test fall back to this same value.
    EXPECT_EQ(compilation.model.schemaVersion, 1);
    EXPECT_TRUE(compilation.model.pages.empty());
    EXPECT_TRUE(compilation.model.settings.empty());
}

TEST(ZQCompilePipeline, VersionLines)
{
    // Ends the diagnostics about a wrong argument of version. The range error "starts at 1" and
    // the block error bring advice of their own, so their rows do not append it.
    const std::string usage = " (write version <n>)";
    struct Case
    {
        const char* text;
        // The version left in the model after the text: the last accepted line wins, and a refused
        // line leaves the earlier value alone. "version 4" followed by "version 0" therefore ends
        // at 4 with one error.
        int version;
        Lines diagnostics;
    };
    // What counts is the value, not the spelling: 3.0 is whole and accepted, 2.5 is not, and
    // 2147483648 is one above the largest version. A line is taken or refused as a unit, so
    // "version 2 3" and "version 2 { }" leave 1 although their first argument is fine. A bad
    // argument is located at itself (column 9, after "version "), a missing one at the keyword,
    // and a surplus one at the surplus (column 11).
    const Case cases[] = {
        {"version 3", 3, {}},
        {"version 3.0", 3, {}},
        {"version 2\nversion 5", 5, {}},
        {"version 4\nversion 0", 4,
         {"test.zqset:2:9: error ZQ403: the schema version starts at 1 (write version 1, then raise it)"}},
        {"version -2", 1,
         {"test.zqset:1:9: error ZQ403: the schema version starts at 1 (write version 1, then raise it)"}},
        {"version 2.5", 1, {"test.zqset:1:9: error ZQ403: 'version' takes a whole number, found number 2.5" + usage}},
        {"version 3px", 1, {"test.zqset:1:9: error ZQ403: 'version' takes a whole number, found number 3px" + usage}},
        {"version two", 1, {"test.zqset:1:9: error ZQ403: 'version' takes a whole number, found 'two'" + usage}},
        {"version 2147483648", 1,
         {"test.zqset:1:9: error ZQ403: 'version' takes a whole number from -2147483648 to 2147483647, found "
          "number 2147483648" +
          usage}},
        {"version", 1, {"test.zqset:1:1: error ZQ402: 'version' is missing an argument" + usage}},
        {"version 2 3", 1, {"test.zqset:1:11: error ZQ402: unexpected number 3 after 'version'" + usage}},
        {"version 2 {\n}", 1,
         {"test.zqset:1:1: error ZQ402: 'version' takes no block (remove the { \xE2\x80\xA6 } after it)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        // Both results are needed: a refused line could be reported properly and still change the
        // model.
        EXPECT_EQ(compilation.model.schemaVersion, c.version);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
    }
}

TEST(ZQCompilePipeline, ImportLinesOfOtherShapesAreReportedByTheRecipePass)
{
    // Follows the shape errors of import, which are worded like those of other statements because
    // these lines are not followed as imports.
    const std::string usage = " (write import \"relative/path.zqset\")";
    // In the second row the first path is well formed, yet a.zqset is not reported as missing: one
    // surplus argument keeps the line from being resolved at all. The surplus string starts at
    // column 18, after "import " (7 characters), the 9 characters of "a.zqset" with its quotes,
    // and a space.
    const TextCase cases[] = {
        {"import base", {"test.zqset:1:8: error ZQ403: 'import' takes a string in double quotes, found 'base'" + usage}},
        {"import \"a.zqset\" \"b.zqset\"",
         {"test.zqset:1:18: error ZQ402: unexpected string \"b.zqset\" after 'import'" + usage}},
        {"import", {"test.zqset:1:1: error ZQ402: 'import' is missing an argument" + usage}},
    };
    ExpectDiagnostics(cases);
}

TEST(ZQCompilePipeline, TopLevelKeywords)
{
    // The list is cut after twelve keywords. The bytes E2 80 A6 are the UTF-8 form of the ellipsis
    // that marks the cut.
    const std::string listed = "the keywords here are: zqset, namespace, import, version, rename, strings, page, "
                               "section, toggle, slider, choice, button, \xE2\x80\xA6";
    // The advice depends on the word. A near miss gets a suggestion, and case matters, so Page is
    // only close to page. A property known elsewhere is told where it belongs, and anything else
    // gets the list. An unknown statement is skipped with its block: the line inside frobnicate
    // adds no diagnostic. A string is quoted back with its escapes, so a tab shows as \t.
    const TextCase cases[] = {
        {"Page video", {"test.zqset:1:1: error ZQ401: unknown keyword 'Page' at the top of the file (did you mean "
                        "'page'?)"}},
        {"versoin 2", {"test.zqset:1:1: error ZQ401: unknown keyword 'versoin' at the top of the file (did you "
                       "mean 'version'?)"}},
        {"desc \"x\"", {"test.zqset:1:1: error ZQ401: unknown keyword 'desc' at the top of the file ('desc' is a "
                        "setting property: write it inside the block of a setting)"}},
        {"frobnicate {\n  nothing here is read\n}",
         {"test.zqset:1:1: error ZQ401: unknown keyword 'frobnicate' at the top of the file (" + listed + ")"}},
        {"42 x", {"test.zqset:1:1: error ZQ401: expected a keyword at the top of the file, found number 42 (a "
                  "statement starts with a keyword, e.g. toggle, page, desc)"}},
        {"\"x\\ty\"", {"test.zqset:1:1: error ZQ401: expected a keyword at the top of the file, found string "
                       "\"x\\ty\" (a statement starts with a keyword, e.g. toggle, page, desc)"}},
        // Dispatched as keywords, they are applied after every statement and name nothing here.
        {"namespace \"Game\"\nhide video.vsync\nenable video.vsync",
         {"test.zqset:2:6: warning ZQ406: nothing is named 'video.vsync' to hide (hide takes the id of a setting, a "
          "section, a page, a provider or a menu item (pause.quit))",
          "test.zqset:3:8: warning ZQ406: there is no setting 'video.vsync' to enable (check the id (page.setting))"}},
    };
    ExpectDiagnostics(cases);
}

TEST(ZQCompilePipeline, SectionsAndSettingsOutsideAPage)
{
    // Shared by the rows whose id has the wrong form. A well-formed id with an undeclared page
    // gets different advice.
    const std::string sectionHint =
        " (write it inside its page: page <id> { section <id> \"Label\" { \xE2\x80\xA6 } })";
    // The form of the id is checked before its page is looked up. "advanced" has no page part and
    // a quoted id is not accepted as one, so both fail at the keyword, while video.advanced passes
    // and fails at column 9 because page video is missing. For settings the misplacement comes
    // first: info without an id gets the same error as a complete toggle, with its own keyword in
    // the advice.
    const TextCase cases[] = {
        {"section advanced", {"test.zqset:1:1: error ZQ402: a section outside a page needs an absolute id "
                              "<page>.<section>" +
                              sectionHint}},
        {"section \"video.advanced\"", {"test.zqset:1:1: error ZQ402: a section outside a page needs an absolute "
                                        "id <page>.<section>" +
                                        sectionHint}},
        {"section", {"test.zqset:1:1: error ZQ402: a section outside a page needs an absolute id <page>.<section>" +
                     sectionHint}},
        {"section video.advanced \"Advanced\"",
         {"test.zqset:1:9: error ZQ406: page 'video' does not exist (declare the page first: page video \"Label\" "
          "{ \xE2\x80\xA6 })"}},
        {"toggle video.vsync \"VSync\"",
         {"test.zqset:1:1: error ZQ406: a new setting is declared inside a page (write page <page id> { toggle "
          "<id> \"Label\" { \xE2\x80\xA6 } }, or override an existing id)"}},
        {"info", {"test.zqset:1:1: error ZQ406: a new setting is declared inside a page (write page <page id> { "
                  "info <id> \"Label\" { \xE2\x80\xA6 } }, or override an existing id)"}},
    };
    ExpectDiagnostics(cases);
}

TEST(ZQCompilePipeline, NamespaceLines)
{
    const std::string unusableHint = " (write a non-empty name without spaces or ':', e.g. \"Game.Settings\")";
    // Letters beyond ASCII are allowed; an empty name, spaces, colons and control characters are
    // not, and the message shows control characters as escapes. The second row's literal is split
    // in two because a C++ hex escape takes all hex digits that follow, and the "be" of "bersicht"
    // would otherwise join \x9C.
    const TextCase cases[] = {
        {"namespace \"Game.Settings\"", {}},
        {"namespace \"Spiel.\xC3\x9C" "bersicht\"", {}},
        {"namespace \"\"", {"test.zqset:1:11: error ZQ421: namespace '' is not usable" + unusableHint}},
        {"namespace \"my game\"", {"test.zqset:1:11: error ZQ421: namespace 'my game' is not usable" + unusableHint}},
        {"namespace \"game:menu\"",
         {"test.zqset:1:11: error ZQ421: namespace 'game:menu' is not usable" + unusableHint}},
        {"namespace \"game\\tmenu\"",
         {"test.zqset:1:11: error ZQ421: namespace 'game\\tmenu' is not usable" + unusableHint}},
        {"namespace \"game\\u{7F}\"",
         {"test.zqset:1:11: error ZQ421: namespace 'game\\u{7F}' is not usable" + unusableHint}},
        {"namespace \"game\\u{1}\"",
         {"test.zqset:1:11: error ZQ421: namespace 'game\\u{1}' is not usable" + unusableHint}},
        {"namespace \"A\"\nnamespace \"B\"",
         {"test.zqset:2:1: error ZQ421: this file already has a namespace (keep one namespace line per file)"}},
        // A refused name leaves the file without a namespace, so a later line is still read.
        {"namespace \"\"\nnamespace \"B\"", {"test.zqset:1:11: error ZQ421: namespace '' is not usable" + unusableHint}},
        {"namespace Game",
         {"test.zqset:1:11: error ZQ403: 'namespace' takes a string in double quotes, found 'Game' (write namespace "
          "\"Game.Settings\")"}},
    };
    ExpectDiagnostics(cases);
}

TEST(ZQCompilePipeline, SuccessCountsOnlyErrorsAddedByTheCompile)
{
    // The Compilation already holds an error, so a result taken from the total error count would
    // be false even for good text.
    Compilation compilation;
    compilation.diagnostics.Error({}, "ZQ999", "reported before", "");
    const SourceSet good{{{"a.zqset", "version 2"}}};
    EXPECT_TRUE(good.Compile(compilation, CompileOptions{}));
    // Both entry points must follow the rule, on the same Compilation with its old error still
    // inside.
    EXPECT_TRUE(good.CompileModel(compilation, CompileOptions{}));
    EXPECT_FALSE(OneSource("a.zqset", "version 0").Compile(compilation, CompileOptions{}));
    // One error from before and one from "version 0": compiling adds to the diagnostics and does
    // not clear them.
    EXPECT_EQ(compilation.diagnostics.size(), 2u);
}

TEST(ZQCompilePipeline, AParseErrorStillCompilesTheStatementsRead)
{
    // The stray brace is an error between two good lines. Seeing 4 rather than 2 proves that
    // reading resumed after it.
    const Compilation compilation = CompileText("version 2\n}\nversion 4");
    EXPECT_EQ(compilation.model.schemaVersion, 4);
    // Stops the test here if the list has another size, since the next line indexes into it.
    ASSERT_EQ(compilation.diagnostics.size(), 1u);
    EXPECT_EQ(compilation.diagnostics[0].code, "ZQ202");
    EXPECT_EQ(compilation.diagnostics.ErrorCount(), 1);
}

TEST(ZQCompilePipeline, DocumentsCompileImportsFirst)
{
    // The importer's own lines are compiled after everything it imports, wherever the import stands.
    FakeFiles files;
    // The two versions differ so that the order shows. Were base.zqset compiled at the place of
    // its import line, its 7 would come last and win over the importer's 2.
    files.files = {{"base.zqset", "version 7"}};
    Compilation compilation;
    EXPECT_TRUE(OneSource("game.zqset", "version 2\nimport \"base.zqset\"").Compile(compilation, files.Options()));
    EXPECT_EQ(DocumentNames(compilation.documents), (Lines{"base.zqset", "game.zqset"}));
    EXPECT_EQ(compilation.model.schemaVersion, 2);
}

TEST(ZQCompilePipeline, CompileModelKeepsNoDocumentsOrThemes)
{
    Compilation compilation;
    // Leftovers of an imagined earlier compile. The result must be emptied of them, not merely
    // left without additions.
    compilation.documents.resize(2);
    compilation.themes.resize(2);
    compilation.model.schemaVersion = 9;
    // Theme statements belong to the theme pass, which this compile does not run.
    EXPECT_TRUE(OneSource("a.zqset", "theme dark {\n  anything\n}\noverride theme dark {\n  anything\n}\nversion 3")
                    .CompileModel(compilation, CompileOptions{}));
    EXPECT_TRUE(compilation.documents.empty());
    EXPECT_TRUE(compilation.themes.empty());
    // 3 comes from the line after both theme blocks, so they were stepped over correctly, and the
    // stale 9 is gone.
    EXPECT_EQ(compilation.model.schemaVersion, 3);
    EXPECT_TRUE(compilation.diagnostics.empty());
}

TEST(ZQCompilePipeline, CompileStartsFromAnEmptyModel)
{
    Compilation compilation;
    EXPECT_TRUE(OneSource("a.zqset", "version 5").Compile(compilation, CompileOptions{}));
    // The same object is compiled into again with an empty text. Version 5 must not survive, and
    // the document list must hold one entry instead of two.
    EXPECT_TRUE(OneSource("a.zqset", "").Compile(compilation, CompileOptions{}));
    EXPECT_EQ(compilation.model.schemaVersion, 1);
    EXPECT_EQ(DocumentNames(compilation.documents), Lines{"a.zqset"});
}

TEST(ZQCompilePipeline, ReportsEveryProblemOfEveryDocumentInOnePass)
{
    FakeFiles files;
    // Import paths are relative to the importing file: "b.zqset" inside lib/a.zqset means
    // lib/b.zqset. The two files import each other, which makes the cycle.
    files.files = {{"lib/a.zqset", "import \"b.zqset\"\nversion 0"}, {"lib/b.zqset", "import \"a.zqset\"\nlabel x"}};
    Compilation compilation;
    EXPECT_FALSE(OneSource("main.zqset", "import \"lib/a.zqset\"\nimport \"lib/none.zqset\"\nnamespace \"\"\nPage x")
                     .Compile(compilation, files.Options()));
    const std::string missingHint =
        " (write the path relative to this file, and check that the file is among the recipes)";
    // Import problems come first, the missing recipe ahead of the cycle. Then the documents' own
    // problems follow in compile order: lib/b, lib/a, main. Neither kind of import error stops the
    // statements from being checked.
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{
                  "main.zqset:2:8: error ZQ801: import \"lib/none.zqset\": no such recipe (lib/none.zqset)" +
                      missingHint,
                  "lib/b.zqset:1:8: error ZQ802: import cycle: lib/b.zqset and lib/a.zqset import each other "
                  "(remove one of the imports)",
                  "lib/b.zqset:2:1: error ZQ401: unknown keyword 'label' at the top of the file ('label' is a "
                  "setting property: write it inside the block of a setting)",
                  "lib/a.zqset:2:9: error ZQ403: the schema version starts at 1 (write version 1, then raise it)",
                  "main.zqset:3:11: error ZQ421: namespace '' is not usable (write a non-empty name without spaces "
                  "or ':', e.g. \"Game.Settings\")",
                  "main.zqset:4:1: error ZQ401: unknown keyword 'Page' at the top of the file (did you mean 'page'?)",
              }));
    // The cycle is cut at the import in lib/b.zqset, so that file is finished first. No document
    // is dropped because of it.
    EXPECT_EQ(DocumentNames(compilation.documents), (Lines{"lib/b.zqset", "lib/a.zqset", "main.zqset"}));
}

TEST(ZQCompilePipeline, AnExtraThemeTextThatFailsToParseKeepsTheThemes)
{
    const Compilation compilation = CompileText("version 2");
    const std::vector<const Document*> documents = DocumentPointers(compilation.documents);
    // Two blank themes stand for earlier results; their number is enough to see whether the failed
    // call touched the list.
    std::vector<Theme> themes(2);
    Diagnostics diagnostics;
    // The block is never closed. This parse error makes the call return false before the list is
    // changed.
    EXPECT_FALSE(CompileThemeText(documents, "style.zqset", "theme x {\n", themes, diagnostics, CompileOptions{}));
    EXPECT_EQ(themes.size(), 2u);
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].code, "ZQ203");
    EXPECT_EQ(diagnostics[0].where.FileName(), "style.zqset");

    diagnostics.clear();
    EXPECT_TRUE(CompileThemeText(documents, "style.zqset", "theme x {\n}", themes, diagnostics, CompileOptions{}));
    // No number of diagnostics is required here, so an empty list passes too. Whatever is reported
    // must name the extra text.
    for (const Diagnostic& diagnostic : diagnostics)
    {
        EXPECT_EQ(diagnostic.where.FileName(), "style.zqset");
    }
}

TEST(ZQCompilePipeline, AnExtraThemeTextWithoutANameStillReportsItsProblems)
{
    // Locations of a text without a name carry no name at all; its problems must not vanish.
    const Compilation compilation = CompileText("theme noir \"Noir\" { palette { accent #FFB000 } }");
    // A copy, because the compilation is const and the call may change the list. It has to contain
    // noir, which the override refers to.
    std::vector<Theme> themes = compilation.themes;
    Diagnostics diagnostics;
    // The result is true although an error is reported: an unknown color does not fail the call
    // the way the unclosed block in the test above does.
    EXPECT_TRUE(CompileThemeText(DocumentPointers(compilation.documents), "",
                                 "override theme noir { style row { bg nope } }", themes, diagnostics,
                                 CompileOptions{}));
    // An empty name is printed as <input>. Column 38 is where "nope" starts in the one-line text.
    EXPECT_EQ(DiagnosticLines(diagnostics), Lines{"<input>:1:38: error ZQ607: unknown color 'nope'"});
}

} // namespace
} // namespace zq
