// Language version, rename and strings lines.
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
using test::DiagnosticLines;
using test::TextParts;
using test::kEllipsis;
using test::Lines;
using test::TextCase;

// Compiles short recipe texts and checks the diagnostics they give and what reaches the model.
// CompileText takes one text, reported under the name test.zqset, while CompileFiles takes several
// named files whose statements meet in one model. DiagnosticLines turns each diagnostic into a
// line of file, position, severity, code, message and hint, and whole lists are compared, so an
// extra, missing or reordered diagnostic fails a test. Many cases also show that a refused line
// does not stop the compile.
TEST(ZQCompileDocument, LanguageVersionLines)
{
    // Used for versions above 1 only. Version 0 gets the shorter hint to write zqset 1, as no
    // update of the plugin would help there.
    const std::string updateHint = " (update the plugin, or write zqset 1 and use only version 1 statements)";
    // A wrong argument is reported at its own column, a missing one or an unwanted block at the
    // statement. In "zqset 1 2" the extra 2 stands at column 9; for a bare "zqset" the position is
    // 1:1. 1.0 counts as the whole number 1, but 1.5 and 1px are refused as not whole, before any
    // version is compared.
    const TextCase cases[] = {
        {"zqset 1\npage p \"P\"", {}},
        {"zqset 1.0", {}},
        {"page p \"P\"\nzqset 1",
         {"test.zqset:2:1: error ZQ409: 'zqset' must be the first statement of the file (move it to the top)"}},
        // Out of place and of another version: both are reported.
        {"namespace \"Game\"\nzqset 2",
         {"test.zqset:2:1: error ZQ409: 'zqset' must be the first statement of the file (move it to the top)",
          "test.zqset:2:7: error ZQ409: this file is written for version 2 of the language; this plugin reads "
          "version 1" +
              updateHint}},
        {"zqset 2.0", {"test.zqset:1:7: error ZQ409: this file is written for version 2 of the language; this "
                       "plugin reads version 1" +
                           updateHint}},
        {"zqset 0", {"test.zqset:1:7: error ZQ409: this file is written for version 0 of the language; this plugin "
                     "reads version 1 (write zqset 1)"}},
        // Beyond the 32-bit range the number is shown as written.
        {"zqset 3000000000", {"test.zqset:1:7: error ZQ409: this file is written for version 3000000000 of the "
                              "language; this plugin reads version 1" +
                                  updateHint}},
        {"zqset 1.5", {"test.zqset:1:7: error ZQ403: 'zqset' takes a whole number, found number 1.5 (write zqset 1)"}},
        {"zqset 1px", {"test.zqset:1:7: error ZQ403: 'zqset' takes a whole number, found number 1px (write zqset 1)"}},
        {"zqset one", {"test.zqset:1:7: error ZQ403: 'zqset' takes a whole number, found 'one' (write zqset 1)"}},
        {"zqset", {"test.zqset:1:1: error ZQ402: 'zqset' is missing an argument (write zqset 1)"}},
        {"zqset 1 2", {"test.zqset:1:9: error ZQ402: unexpected number 2 after 'zqset' (write zqset 1)"}},
        {"zqset 1 {\n}",
         {"test.zqset:1:1: error ZQ402: 'zqset' takes no block (remove the { " + kEllipsis + " } after it)"}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DiagnosticLines(CompileText(c.text).diagnostics), c.diagnostics);
    }
}

TEST(ZQCompileDocument, AFileOfAnotherVersionIsStillCompiled)
{
    // The unsupported version costs one diagnostic, and the page and version lines after it still
    // take effect.
    const Compilation compilation = CompileText("zqset 2\npage p \"P\"\nversion 3");
    EXPECT_EQ(compilation.diagnostics.size(), 1u);
    EXPECT_EQ(compilation.model.pages.size(), 1u);
    // The number comes from the "version 3" statement, which is separate from the language version
    // that zqset names.
    EXPECT_EQ(compilation.model.schemaVersion, 3);
    // Each file has its own first statement.
    EXPECT_TRUE(CompileFiles({{"a.zqset", "zqset 1"}, {"b.zqset", "zqset 1"}}).diagnostics.empty());
}

TEST(ZQCompileDocument, RenameLines)
{
    // For malformed lines. The warning about an unknown target has a hint of its own, ending in
    // <current id>, so the two texts must not be merged.
    const std::string usage = " (write rename <old id> <new id>)";
    struct Case
    {
        std::string text;
        // An unknown target is only a warning and its record is kept, while a line refused with an
        // error leaves no record.
        Lines renames; // first>second of each record
        Lines diagnostics;
    };
    // None of these texts declares a setting, so every rename that is accepted also brings the
    // warning about its target. A wrong count of arguments is ZQ402 and a wrong kind of argument
    // ZQ403; an empty string counts as the wrong kind, not as a missing argument.
    const Case cases[] = {
        {"rename old_fov video.fov\nrename \"gfx.vsync\" \"video.vsync\"",
         {"old_fov>video.fov", "gfx.vsync>video.vsync"},
         {"test.zqset:1:1: warning ZQ420: rename target 'video.fov' is not a setting (write rename <old id> <current id>)",
          "test.zqset:2:1: warning ZQ420: rename target 'video.vsync' is not a setting (write rename <old id> "
          "<current id>)"}},
        {"rename fov fov",
         {},
         {"test.zqset:1:1: error ZQ420: a setting cannot be renamed to itself (remove this line)"}},
        {"rename fov", {}, {"test.zqset:1:1: error ZQ402: 'rename' is missing an argument" + usage}},
        {"rename", {}, {"test.zqset:1:1: error ZQ402: 'rename' is missing arguments" + usage}},
        {"rename a b c", {}, {"test.zqset:1:12: error ZQ402: unexpected 'c' after 'rename'" + usage}},
        {"rename a b {\n}",
         {},
         {"test.zqset:1:1: error ZQ402: 'rename' takes no block (remove the { " + kEllipsis + " } after it)"}},
        {"rename 3 fov", {}, {"test.zqset:1:1: error ZQ403: rename takes two setting ids" + usage}},
        {"rename fov \"\"", {}, {"test.zqset:1:1: error ZQ403: rename takes two setting ids" + usage}},
        // A refused line does not claim its old id.
        {"rename a a\nrename a b", {"a>b"},
         {"test.zqset:1:1: error ZQ420: a setting cannot be renamed to itself (remove this line)",
          "test.zqset:2:1: warning ZQ420: rename target 'b' is not a setting (write rename <old id> <current id>)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        Lines renames;
        // The records are compared in the order of their lines, as the first case with two renames
        // shows.
        for (const NamePair& rename : compilation.model.renames)
        {
            renames.push_back(rename.first + ">" + rename.second);
        }
        EXPECT_EQ(renames, c.renames);
    }
}

TEST(ZQCompileDocument, AnOldIdIsRenamedOncePerCompile)
{
    // The first file to rename an old id keeps it, and the later line is refused with the position
    // of the first, 2:3. The rename in a.zqset is indented under a page, yet its ids are taken as
    // written: the target stays fov and does not become video.fov.
    const Compilation compilation = CompileFiles({
        {"a.zqset", "page video \"Video\"\n  rename old_fov fov"},
        {"b.zqset", "rename old_fov other"},
    });
    // Not in file order: the error in b.zqset comes before the warning about the target in
    // a.zqset.
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{"b.zqset:1:1: error ZQ420: 'old_fov' is already renamed at 2:3 (keep one rename line per old id)",
                     "a.zqset:2:3: warning ZQ420: rename target 'fov' is not a setting (write rename <old id> <current "
                     "id>)"}));
    // The lines below read the first record, so the test must stop here if there is none.
    ASSERT_EQ(compilation.model.renames.size(), 1u);
    EXPECT_EQ(compilation.model.renames[0].second, "fov");
    // The location proves that the record kept is the one from a.zqset and not a mix of both
    // lines.
    EXPECT_EQ(compilation.model.renames[0].location.FileName(), "a.zqset");
}

TEST(ZQCompileDocument, StringsLines)
{
    // Shared by both faults of the statement itself, an argument before the block and a missing
    // block. Faults of lines inside the block have hints that name their key.
    const std::string hint = " (write strings { apply \"Apply\" })";
    struct Case
    {
        std::string text;
        Lines strings; // key=source of each entry, in key order
        Lines diagnostics;
    };
    // A key written twice keeps its last text without a diagnostic, so apply ends as "Use". An
    // argument before the block is an error, but the block is still read. Without a block,
    // "strings x" gives two errors, the argument at column 9 first and the missing block at column
    // 1 after it. Inside a block, an entry with a block of its own is dropped whole, even though
    // its text is valid: quit is not in the result.
    const Case cases[] = {
        {"strings {\n  apply \"Apply\"\n  page \"Page\"\n  apply \"Use\"\n}", {"apply=Use", "page=Page"}, {}},
        {"strings {\n}", {}, {}},
        {"strings \"x\" {\n  apply \"Apply\"\n}", {"apply=Apply"},
         {"test.zqset:1:9: error ZQ402: 'strings' takes a block only" + hint}},
        {"strings", {}, {"test.zqset:1:1: error ZQ402: 'strings' needs a block" + hint}},
        {"strings x", {},
         {"test.zqset:1:9: error ZQ402: 'strings' takes a block only" + hint,
          "test.zqset:1:1: error ZQ402: 'strings' needs a block" + hint}},
        // A refused line is skipped and the block goes on.
        {"strings {\n  3 \"x\"\n  apply\n  back Back\n  quit \"Quit\" {\n  }\n  ok \"OK\"\n}", {"ok=OK"},
         {"test.zqset:2:3: error ZQ403: a string key is an identifier, found number 3 (write <key> \"Text\", e.g. "
          "apply \"Apply\")",
          "test.zqset:3:3: error ZQ402: 'apply' is missing an argument (write apply \"Text\")",
          "test.zqset:4:8: error ZQ403: 'back' takes a string in double quotes, found 'Back' (write back \"Text\")",
          "test.zqset:5:3: error ZQ402: 'quit' takes no block (remove the { " + kEllipsis + " } after it)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        Lines strings;
        // Only the source text is compared here; the namespace and the full key of an entry are
        // checked in the test of two files below.
        for (const auto& [key, text] : compilation.model.strings)
        {
            strings.push_back(key + "=" + text.source);
        }
        EXPECT_EQ(strings, c.strings);
    }
}

TEST(ZQCompileDocument, AStringOfALaterFileReplacesTheWholeText)
{
    // Only b.zqset has a namespace line, so the result shows which file each part of a text comes
    // from.
    const Compilation compilation = CompileFiles({
        {"a.zqset", "strings {\n  apply \"Apply\"\n  back \"Back\"\n}"},
        {"b.zqset", "namespace \"Game\"\nstrings {\n  apply \"Use\"\n}"},
    });
    // Replacing a string of an earlier file is allowed and gives not even a warning.
    EXPECT_TRUE(compilation.diagnostics.empty());
    ASSERT_NE(compilation.model.FindString("apply"), nullptr);
    // The parts are namespace, key and source, with the key made of "ui." and the name in the
    // block. The namespace changes along with the source, so apply moves to Game as a whole.
    EXPECT_EQ(TextParts(*compilation.model.FindString("apply")), (Lines{"Game", "ui.apply", "Use"}));
    // The text that b.zqset does not mention keeps TavroSettings, the namespace given when a file
    // names none: a namespace line does not reach back into an earlier file.
    EXPECT_EQ(TextParts(*compilation.model.FindString("back")), (Lines{"TavroSettings", "ui.back", "Back"}));
}

} // namespace
} // namespace zq
