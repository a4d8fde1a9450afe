// The source set: path normalising, import resolution and the order documents are parsed in.
#include "Recipe/ZQCompileTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::DiagnosticLines;
using test::DocumentNames;
using test::FakeFiles;
using test::OneSource;
using Lines = std::vector<std::string>;

// A plain character pointer, so the expected messages below wrap their first part in std::string
// before adding it; two pointers cannot be joined with a plus.
const char* const kMissingHint = "write the path relative to this file, and check that the file is among the recipes";

TEST(ZQSourceSet, NormalizesPaths)
{
    struct Case
    {
        const char* path;
        const char* normal;
    };
    // Empty and "." segments vanish, and ".." removes the segment before it: in "a//b/./c/../d" it
    // cancels c, which gives "a/b/d". Where nothing can be cancelled, ".." is kept, so "a/../../x"
    // becomes "../x". A drive is not cancelled either, nor is the root, so "C:/.." and "/../x"
    // stay whole. Backslashes turn into slashes before the segments are compared.
    const Case cases[] = {
        {"a//b/./c/../d", "a/b/d"},
        {"../x", "../x"},
        {"a/../../x", "../x"},
        {"a/..", ""},
        {"C:/..", "C:/.."},
        {"C:/a/..", "C:"},
        {"x\\y", "x/y"},
        {"Recipes\\menus\\..\\shared\\base.zqset", "Recipes/shared/base.zqset"},
        {"/themes/./a.zqset", "/themes/a.zqset"},
        {"/../x", "/../x"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(NormalizePath(c.path), c.normal);
    }
    // The file name and the slash before it are cut off. A file at the root and a file with no
    // directory both give "", so a relative import from "/display.zqset" is asked for without a
    // leading slash in the test below.
    EXPECT_EQ(DirectoryOf("catalog/display.zqset"), "catalog");
    EXPECT_EQ(DirectoryOf("display.zqset"), "");
    EXPECT_EQ(DirectoryOf("/display.zqset"), "");
}

TEST(ZQSourceSet, ResolvesImportPathsAgainstTheImporter)
{
    struct Case
    {
        const char* importer;
        const char* path;
        // The path the reader should be asked for, after joining and normalising.
        const char* asked;
    };
    // A relative path is joined to the importer's directory and then normalised: "catalog" and
    // "../shared/x.zqset" give "shared/x.zqset". A path that starts with a slash or a drive letter
    // and colon is used without the directory, even "C:a.zqset", which has no slash. Four
    // backslashes here are two in the recipe text.
    const Case cases[] = {
        {"catalog/display.zqset", "base.zqset", "catalog/base.zqset"},
        {"catalog/display.zqset", "../shared/x.zqset", "shared/x.zqset"},
        {"Recipes/menus/main.zqset", "../shared/base.zqset", "Recipes/shared/base.zqset"},
        {"Recipes/menus/main.zqset", "..\\\\shared\\\\base.zqset", "Recipes/shared/base.zqset"},
        {"catalog/display.zqset", "/themes/a.zqset", "/themes/a.zqset"},
        {"catalog/display.zqset", "C:/recipes/a.zqset", "C:/recipes/a.zqset"},
        {"catalog/display.zqset", "C:a.zqset", "C:a.zqset"},
        // A leading backslash is not a root: the absolute test comes before the slashes are turned.
        {"catalog/display.zqset", "\\\\shared\\\\b.zqset", "catalog/shared/b.zqset"},
        {"main.zqset", "sub/./x.zqset", "sub/x.zqset"},
        {"/display.zqset", "x.zqset", "x.zqset"},
        {"catalog\\display.zqset", "base.zqset", "catalog/base.zqset"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.importer) + " imports " + c.path);
        FakeFiles files;
        Compilation compilation;
        // No file is served, so each import fails. The diagnostics are of no interest here; only
        // the request that was recorded matters.
        SourceSet{{{c.importer, std::string("import \"") + c.path + "\"\n"}}}.Compile(compilation,
                                                                                     files.Options());
        // One request with the finished path: the reader sees neither the path as written nor a
        // series of guesses.
        EXPECT_EQ(files.requests, Lines{c.asked});
    }
}

// Sources and the files the reader serves, the documents in the order they come out, the paths the
// reader was asked for and the diagnostics.
struct ParseCase
{
    const char* name;
    std::vector<RecipeSource> sources;
    std::map<std::string, std::string> files;
    // The names of the parsed documents, imported ones included, in the order they come out.
    Lines order;
    // Imports satisfied by one of the sources must not show up here.
    Lines requests;
    // Defaults to none, so that rows which parse cleanly can leave it out.
    Lines diagnostics = {};
};

void ExpectParse(const ParseCase& c)
{
    SCOPED_TRACE(c.name);
    FakeFiles files;
    files.files = c.files;
    std::vector<Document> documents;
    Diagnostics diagnostics;
    // Parse returns true exactly when the row expects no diagnostics, so the return value and the
    // messages are checked against each other.
    EXPECT_EQ(SourceSet{c.sources}.Parse(documents, diagnostics, files.Options()), c.diagnostics.empty());
    EXPECT_EQ(DocumentNames(documents), c.order);
    EXPECT_EQ(files.requests, c.requests);
    EXPECT_EQ(DiagnosticLines(diagnostics), c.diagnostics);
}

TEST(ZQSourceSet, PutsEveryRecipeAfterTheRecipesItImports)
{
    // Imports are followed depth first, and a document is placed once its own imports are done. In
    // the recipe imported twice, a leads to b and b to c, so b is requested before c but the order
    // is c, b, a; d then finds c already placed. Names are matched in three steps: an exact match
    // among the known recipes, then a match in other case if there is just one, then the reader.
    // Two candidates that differ only in case are ambiguous, so neither is chosen.
    const ParseCase cases[] = {
        {"a later source imports an earlier one",
         {{"first.zqset", ""}, {"second.zqset", "import \"first.zqset\""}},
         {},
         {"first.zqset", "second.zqset"},
         {}},
        {"an earlier source imports a later one",
         {{"first.zqset", "import \"second.zqset\""}, {"second.zqset", ""}},
         {},
         {"second.zqset", "first.zqset"},
         {}},
        {"an import read through the reader comes before its importer",
         {{"menus/main.zqset", "import \"base.zqset\""}},
         {{"menus/base.zqset", ""}},
         {"menus/base.zqset", "menus/main.zqset"},
         {"menus/base.zqset"}},
        {"a recipe imported twice is read once and placed before its first importer",
         {{"a.zqset", "import \"b.zqset\"\nimport \"c.zqset\""}, {"d.zqset", "import \"c.zqset\""}},
         {{"b.zqset", "import \"c.zqset\""}, {"c.zqset", ""}},
         {"c.zqset", "b.zqset", "a.zqset", "d.zqset"},
         {"b.zqset", "c.zqset"}},
        {"unrelated sources keep their order",
         {{"z.zqset", ""}, {"a.zqset", ""}, {"m.zqset", ""}},
         {},
         {"z.zqset", "a.zqset", "m.zqset"},
         {}},
        {"an import differing in case from one recipe binds to it",
         {{"Catalog/Base.zqset", ""}, {"catalog/main.zqset", "import \"base.zqset\""}},
         {},
         {"Catalog/Base.zqset", "catalog/main.zqset"},
         {}},
        {"an import differing in case from two recipes asks the reader",
         {{"Catalog/Base.zqset", ""}, {"CATALOG/base.zqset", ""}, {"catalog/main.zqset", "import \"base.zqset\""}},
         {{"catalog/base.zqset", ""}},
         {"Catalog/Base.zqset", "CATALOG/base.zqset", "catalog/base.zqset", "catalog/main.zqset"},
         {"catalog/base.zqset"}},
        {"an exact match wins over a match in other case",
         {{"catalog/base.zqset", ""}, {"Catalog/Base.zqset", ""}, {"catalog/main.zqset", "import \"base.zqset\""}},
         {},
         {"catalog/base.zqset", "Catalog/Base.zqset", "catalog/main.zqset"},
         {}},
        {"import lines of other shapes are left to the recipe pass",
         {{"a.zqset", "import b\nimport \"b.zqset\" \"c.zqset\"\nimport"}},
         {{"b.zqset", ""}},
         {"a.zqset"},
         {}},
    };
    for (const ParseCase& c : cases)
    {
        ExpectParse(c);
    }
}

TEST(ZQSourceSet, ReportsImportsThatCannotBeFollowed)
{
    // Column 8 is where the path starts after "import ". A missing recipe is asked for again by
    // each line that names it, hence two requests and two errors. A cycle is reported at the
    // import that closes it: a is still open when b names it, so the error is in b. That import is
    // then dropped, which lets b be placed first and a after it. Each document still comes out
    // once.
    const ParseCase cases[] = {
        {"a recipe nobody provides, once per import line",
         {{"menus/main.zqset", "import \"../gone.zqset\"\n\nimport \"../gone.zqset\""}},
         {},
         {"menus/main.zqset"},
         {"gone.zqset", "gone.zqset"},
         {std::string("menus/main.zqset:1:8: error ZQ801: import \"../gone.zqset\": no such recipe (gone.zqset) (") +
              kMissingHint + ")",
          std::string("menus/main.zqset:3:8: error ZQ801: import \"../gone.zqset\": no such recipe (gone.zqset) (") +
              kMissingHint + ")"}},
        {"two recipes importing each other",
         {{"a.zqset", "import \"b.zqset\""}, {"b.zqset", "import \"a.zqset\""}},
         {},
         {"b.zqset", "a.zqset"},
         {},
         {"b.zqset:1:8: error ZQ802: import cycle: b.zqset and a.zqset import each other (remove one of the imports)"}},
        {"a recipe importing itself",
         {{"dir/a.zqset", "zqset 1\nimport \"./a.zqset\""}},
         {},
         {"dir/a.zqset"},
         {},
         {"dir/a.zqset:2:8: error ZQ802: import cycle: dir/a.zqset and dir/a.zqset import each other (remove one "
          "of the imports)"}},
        {"a cycle through a recipe read by the reader",
         {{"a.zqset", "import \"b.zqset\""}},
         {{"b.zqset", "import \"a.zqset\""}},
         {"b.zqset", "a.zqset"},
         {"b.zqset"},
         {"b.zqset:1:8: error ZQ802: import cycle: b.zqset and a.zqset import each other (remove one of the imports)"}},
    };
    for (const ParseCase& c : cases)
    {
        ExpectParse(c);
    }
}

TEST(ZQSourceSet, WithoutAReaderNoImportIsFound)
{
    std::vector<Document> documents;
    Diagnostics diagnostics;
    // Left without a reader, so an import can be met only by another source.
    CompileOptions options;
    EXPECT_FALSE(OneSource("a.zqset", "import \"b.zqset\"").Parse(documents, diagnostics, options));
    EXPECT_EQ(DiagnosticLines(diagnostics),
              Lines{std::string("a.zqset:1:8: error ZQ801: import \"b.zqset\": no such recipe (b.zqset) (") +
                    kMissingHint + ")"});
}

TEST(ZQSourceSet, AnImportTheHostRefusesIsReportedAndNeverRead)
{
    struct Case
    {
        const char* name;
        const char* text;
        Lines requests;
        Lines diagnostics;
    };
    const Case cases[] = {
        {"an allowed import is read", "import \"lib/ok.zqset\"", {"root/lib/ok.zqset"}, {}},
        {"a refused import is reported at its line", "zqset 1\nimport \"../saved/x.zqset\"", {},
         {"root/main.zqset:2:8: error ZQ804: import '../saved/x.zqset' lies outside the recipe folders; it is "
          "not read (import a file of the plugin or project recipe folders)"}},
        {"a source is imported whatever the host says", "import \"other.zqset\"", {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Lines requests;
        CompileOptions options;
        // Succeeds for any path and hands back an empty recipe, so a request missing from the list
        // means that the reader was not called, not that it failed.
        options.readImport = [&requests](const std::string& path, std::string& text) {
            requests.push_back(path);
            text.clear();
            return true;
        };
        // Receives the resolved path, such as "root/lib/ok.zqset", not the text of the import
        // line. Calling rfind with position 0 tests for a prefix.
        options.mayImport = [](const std::string& path) { return path.rfind("root/lib/", 0) == 0; };
        SourceSet set;
        set.sources.push_back({"root/main.zqset", c.text});
        // Lies outside "root/lib/", so the rule above would refuse it. It can still be imported
        // because the sources are searched before the host is asked.
        set.sources.push_back({"root/other.zqset", ""});
        std::vector<Document> documents;
        Diagnostics diagnostics;
        set.Parse(documents, diagnostics, options);
        // For the refused import this list is empty: the check has to come before the read, not
        // after it.
        EXPECT_EQ(requests, c.requests);
        EXPECT_EQ(DiagnosticLines(diagnostics), c.diagnostics);
    }
}

// A reader that serves an endless chain: level n imports level n + 1.
TEST(ZQSourceSet, NeverReadsAChainDeeperThanSixtyFourImports)
{
    std::vector<std::string> requests;
    CompileOptions options;
    options.readImport = [&requests](const std::string& path, std::string& text) {
        requests.push_back(path);
        // The path is the level number: reading "1" gives a recipe that imports "2", so only the
        // depth limit can end the chain.
        text = "import \"" + std::to_string(std::stoi(path) + 1) + "\"";
        return true;
    };
    std::vector<Document> documents;
    Diagnostics diagnostics;
    EXPECT_FALSE(OneSource("s.zqset", "import \"1\"").Parse(documents, diagnostics, options));
    // The source's import of "1" is the first level and "64" the last one read. The import of "65"
    // is refused before the reader is called, so it leaves no request behind.
    ASSERT_EQ(requests.size(), 64u);
    EXPECT_EQ(requests.back(), "64");
    // 64 imported recipes and the source itself. The deepest comes first, because each one follows
    // the recipe it imports.
    ASSERT_EQ(documents.size(), 65u);
    EXPECT_EQ(documents.front().name, "64");
    EXPECT_EQ(documents.back().name, "s.zqset");
    // Only the import that goes too deep is an error; the levels above it are kept.
    EXPECT_EQ(DiagnosticLines(diagnostics),
              Lines{"64:1:8: error ZQ803: imports are nested too deeply (import fewer levels of files)"});
}

TEST(ZQSourceSet, ReportsAChainOfSourcesDeeperThanSixtyFourImports)
{
    // c0 imports c1 … c64 imports c65: the 65th edge is not followed; c65 still comes in as a source.
    SourceSet sources;
    // Makes 66 sources, c0 to c65. The last has no text and so ends the chain.
    for (int i = 0; i <= 65; ++i)
    {
        sources.sources.push_back(
            {"c" + std::to_string(i), i < 65 ? "import \"c" + std::to_string(i + 1) + "\"" : std::string()});
    }
    std::vector<Document> documents;
    Diagnostics diagnostics;
    EXPECT_FALSE(sources.Parse(documents, diagnostics, CompileOptions{}));
    // The depth limit counts imports followed, not files read: all of these are sources, and the
    // reader is not even set.
    EXPECT_EQ(DiagnosticLines(diagnostics),
              Lines{"c64:1:8: error ZQ803: imports are nested too deeply (import fewer levels of files)"});
    // No source is lost to the limit. Following c0 places c64 down to c0 at positions 0 to 64, and
    // c65 is placed last, when its own turn as a source comes.
    ASSERT_EQ(documents.size(), 66u);
    EXPECT_EQ(documents[0].name, "c64");
    EXPECT_EQ(documents[64].name, "c0");
    EXPECT_EQ(documents[65].name, "c65");
}

TEST(ZQSourceSet, StopsLoadingAfterFourThousandNinetySixImportedRecipes)
{
    std::string text;
    for (int i = 0; i < 4098; ++i)
    {
        text += "import \"f" + std::to_string(i) + "\"\n";
    }
    text += "import \"f7\"\n"; // already loaded: still bound after the limit
    int reads = 0;
    CompileOptions options;
    // Counts the reads, so the limit can be checked on the calls themselves and not only on the
    // documents.
    options.readImport = [&reads](const std::string&, std::string& out) {
        ++reads;
        out.clear();
        return true;
    };
    std::vector<Document> documents;
    Diagnostics diagnostics;
    EXPECT_FALSE(OneSource("big.zqset", text).Parse(documents, diagnostics, options));
    // Refused imports do not reach the reader, and the repeated f7 is not read a second time.
    EXPECT_EQ(reads, 4096);
    // 4096 imported recipes plus the source, which does not count towards the limit.
    EXPECT_EQ(documents.size(), 4097u);
    const std::string tooMany =
        ": error ZQ803: too many recipe files are imported (more than 4096) (import fewer files)";
    EXPECT_EQ(DiagnosticLines(diagnostics), (Lines{"big.zqset:4097:8" + tooMany, "big.zqset:4098:8" + tooMany}));
}

TEST(ZQSourceSet, ParseErrorsKeepTheStatementsReadAndTheirImports)
{
    FakeFiles files;
    files.files = {{"b.zqset", "version 2"}};
    std::vector<Document> documents;
    Diagnostics diagnostics;
    // The stray brace on the first line is a syntax error, yet parsing goes on behind it. The
    // import that follows is still read and followed, so one mistake does not hide the recipes
    // further down.
    EXPECT_FALSE(OneSource("a.zqset", "}\nimport \"b.zqset\"\nversion 3").Parse(documents, diagnostics,
                                                                                   files.Options()));
    EXPECT_EQ(DocumentNames(documents), (Lines{"b.zqset", "a.zqset"}));
    // One error only: the brace must not make the lines after it fail as well.
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].code, "ZQ202");
    // The import and the version line; the brace leaves no statement.
    EXPECT_EQ(documents[1].statements.size(), 2u);
}

TEST(ZQSourceSet, ParseEmptiesTheDocumentsAndCountsOnlyNewErrors)
{
    // Three leftover documents, which Parse has to discard instead of appending to them.
    std::vector<Document> documents(3);
    Diagnostics diagnostics;
    // An error from before the call. Parse returns success by the errors it adds itself, so a
    // caller can pass the same diagnostics through several steps.
    diagnostics.Error({}, "ZQ999", "earlier", "");
    EXPECT_TRUE(OneSource("a.zqset", "version 2").Parse(documents, diagnostics, CompileOptions{}));
    EXPECT_EQ(DocumentNames(documents), Lines{"a.zqset"});
}

} // namespace
} // namespace zq
