// Tests of the two documents the diagnostics name: they are where the messages say, their examples
// compile cleanly, and their tables agree with the compiler's catalogue and the shipped styles.
#include "ShippedContentSupport.h"

#include "ZQModel.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <sstream>
#include <utility>

namespace zq::shipped
{
namespace
{

// Reads the documents as plain text and compares them with what the compiler reports. Examples
// cuts out the fenced snippets, which CompileWithShippedThemes compiles together with the shipped
// themes. NamedRows splits the tables into cells, which are matched against the built-in drivers
// and the compiled styles. DocumentNamedBy works from the other end and takes a file name out of
// the diagnostic that a small source provokes. A document that cannot be opened reads as empty
// text and so shows up as missing rows or examples.
fs::path DocsDir()
{
    return PluginDir() / "Docs";
}

// The cells of the table rows of a document whose first cell is a name in backquotes.
std::vector<std::vector<std::string>> NamedRows(const std::string& document)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(ReadText(DocsDir() / document));
    for (std::string line; std::getline(lines, line);)
    {
        // Searching backwards from position 0 is a test for the start of the line. Header and
        // separator rows have no backquote there and drop out.
        if (line.rfind("| `", 0) != 0)
        {
            continue;
        }
        std::vector<std::string> cells;
        // Dropping the leading bar avoids an empty first cell, and a bar at the very end of the
        // line adds none: "| `a` | b |" gives "`a`" and "b".
        std::istringstream parts(line.substr(1));
        for (std::string cell; std::getline(parts, cell, '|');)
        {
            const std::size_t first = cell.find_first_not_of(' ');
            const std::size_t last = cell.find_last_not_of(' ');
            cells.push_back(first == std::string::npos ? std::string() : cell.substr(first, last - first + 1));
        }
        rows.push_back(cells);
    }
    return rows;
}

// The fenced zqset examples of a document.
std::vector<std::string> Examples(const std::string& document)
{
    std::vector<std::string> examples;
    std::istringstream lines(ReadText(DocsDir() / document));
    std::string example;
    bool inside = false;
    for (std::string line; std::getline(lines, line);)
    {
        // The fence must be the whole line, so indented fences and those of other languages are
        // passed over.
        if (!inside && line == "```zqset")
        {
            inside = true;
            example.clear();
        }
        else if (inside && line == "```")
        {
            inside = false;
            // An example is stored only when its fence closes; a block that is never closed yields
            // nothing.
            examples.push_back(example);
        }
        else if (inside)
        {
            example += line + "\n";
        }
    }
    return examples;
}

// The document a diagnostic's text sends the reader to, as "see <name>".
std::string DocumentNamedBy(const Compilation& compilation, const std::string& code)
{
    for (const Diagnostic& diagnostic : compilation.diagnostics)
    {
        const std::string text = diagnostic.ToText();
        const std::size_t see = text.find("(see ");
        // The first diagnostic that has both the code and a pointer wins. If there is none, the
        // empty result fails the caller's comparison.
        if (diagnostic.code == code && see != std::string::npos)
        {
            // The name starts five characters after "(see " is found and ends before the next
            // bracket. With "(see Styles.md)" at 10, the bracket is at 24 and the length is 24 -
            // 10 - 5 = 9.
            return text.substr(see + 5, text.find(')', see) - see - 5);
        }
    }
    return "";
}

Compilation CompileWithShippedThemes(const std::string& name, const std::string& text)
{
    SourceSet sources;
    for (const fs::path& file : FilesOf(ThemesDir(), ".zqset"))
    {
        sources.sources.push_back(RecipeSource{file.generic_string(), ReadText(file)});
    }
    // The snippet joins the shipped themes as one more source, so it can refer to them.
    sources.sources.push_back(RecipeSource{name, text});
    Compilation compilation;
    // The result is not needed here, as the callers judge by the diagnostics, which also tell them
    // what went wrong.
    sources.Compile(compilation, ShippedOptions());
    return compilation;
}

TEST(ShippedDocs, TheDocumentsTheDiagnosticsNameShipInTheDocsFolder)
{
    struct Case
    {
        const char* code;
        const char* text;
        const char* document;
    };
    const Case cases[] = {
        {"ZQ611", "theme slow extends base {\n    motion hover 450ms out_cubic\n}\n", "Styles.md"},
        {"ZQ412", "page p \"P\" {\n    toggle s \"S\" {\n        bind driver my.own\n    }\n}\n", "Drivers.md"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        const std::string named = DocumentNamedBy(CompileWithShippedThemes("case.zqset", c.text), c.code);
        EXPECT_EQ(named, c.document);
        // An empty name fails here too, because the path is then the folder itself and not a
        // regular file.
        EXPECT_TRUE(fs::is_regular_file(DocsDir() / named)) << named;
    }
}

TEST(ShippedDocs, TheExamplesCompileWithoutADiagnostic)
{
    for (const char* document : {"Styles.md", "Drivers.md"})
    {
        const std::vector<std::string> examples = Examples(document);
        EXPECT_FALSE(examples.empty()) << document;
        for (const std::string& example : examples)
        {
            const Compilation compilation = CompileWithShippedThemes(document, example);
            // Every diagnostic counts, whatever its severity, and they are joined so that one
            // failure shows them all.
            std::string lines;
            for (const Diagnostic& diagnostic : compilation.diagnostics)
            {
                lines += diagnostic.ToText() + "\n";
            }
            EXPECT_EQ(lines, "") << document << ":\n" << example;
        }
    }
}

// Drivers.md lists the compiler's catalogue in its order, with the same kinds and parameters.
TEST(ShippedDocs, DriversListsEveryDriverOfTheCatalogue)
{
    const std::vector<std::vector<std::string>> rows = NamedRows("Drivers.md");
    const std::span<const BuiltinDriverInfo> catalogue = BuiltinDrivers();
    // Rows and drivers are paired by position below, so the counts must agree before either is
    // indexed.
    ASSERT_EQ(rows.size(), catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i)
    {
        const BuiltinDriverInfo& driver = catalogue[i];
        SCOPED_TRACE(driver.name);
        ASSERT_GE(rows[i].size(), 5u);
        EXPECT_EQ(rows[i][0], "`" + std::string(driver.name) + "`");
        std::string kinds;
        // The kinds are bits, and the words come in this fixed order: a driver with 5 (1 + 4) must
        // be listed as "toggle, choice".
        for (const auto& [bit, word] : {std::pair{1u, "toggle"}, std::pair{2u, "slider"}, std::pair{4u, "choice"}})
        {
            if ((driver.kinds & bit) != 0)
            {
                kinds += (kinds.empty() ? "" : ", ") + std::string(word);
            }
        }
        EXPECT_EQ(rows[i][1], kinds);
        std::string parameter = "none";
        // An empty parameter name marks a driver that takes none.
        if (*driver.parameter != '\0')
        {
            parameter = "`" + std::string(driver.parameter) + "` (" + (driver.required ? "required" : "optional") + ")";
            std::string values;
            // The values are separated by bars: "a|b" for a required parameter p must appear as
            // "`p` (required): `a`, `b`". An empty list is described by the fixed phrase below.
            std::istringstream words(driver.values);
            for (std::string word; std::getline(words, word, '|');)
            {
                values += (values.empty() ? "" : ", ") + ("`" + word + "`");
            }
            parameter += ": " + (values.empty() ? std::string("a channel the project settings declare") : values);
        }
        EXPECT_EQ(rows[i][2], parameter);
        EXPECT_FALSE(rows[i][4].empty());
    }
}

// Styles.md describes every shipped style with its name, layout and sound set as compiled, and
// names every palette name.
TEST(ShippedDocs, StylesDescribesEveryShippedStyle)
{
    std::map<std::string, std::vector<std::string>> described;
    std::set<std::string> paletteNames;
    for (const std::vector<std::string>& row : NamedRows("Styles.md"))
    {
        const std::string name = row[0].substr(1, row[0].size() - 2);
        // The number of cells tells the tables apart: five for a style, two for a palette name.
        // Rows of another width are ignored.
        if (row.size() == 5)
        {
            described[name] = row;
        }
        else if (row.size() == 2)
        {
            paletteNames.insert(name);
        }
    }
    // Together with the lookup of each style below, equal counts mean that the document describes
    // no style that is not shipped.
    EXPECT_EQ(described.size(), ShippedStyles().size());
    for (const StyleName& style : ShippedStyles())
    {
        SCOPED_TRACE(style.id);
        const Theme* theme = CompileShippedThemes().Find(style.id);
        ASSERT_NE(theme, nullptr);
        ASSERT_EQ(described.count(style.id), 1u);
        const std::vector<std::string>& row = described[style.id];
        EXPECT_EQ(row[1], style.name);
        EXPECT_EQ(row[2], theme->LayoutKind);
        const std::string& hover = theme->Sounds.at("hover").File;
        // The fourth cell is the folder of the sound set, checked through the hover sound: "x" in
        // the table needs "sounds/x/hover.wav" in the theme.
        EXPECT_EQ("sounds/" + row[3] + "/hover.wav", hover);
    }
    for (const std::string& name : PaletteNames())
    {
        EXPECT_EQ(paletteNames.count(name), 1u) << name;
    }
}

} // namespace
} // namespace zq::shipped
