// Tests of the shipped fonts: every font role of every style finds a font file of the plugin's font
// folder, and every file there is its Debian package's file with its licence beside it.
#include "ShippedContentSupport.h"

#include "ZQFonts.h"
#include "ZQThemeSchema.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace zq::shipped
{
namespace
{

// One row of the font folder's README: where a shipped file comes from.
struct FontSource
{
    // A bare file name, looked up in the plugin's font folder.
    std::string file;
    std::string package;
    // Must equal the Version field of the package manager's status file character for character,
    // including any revision suffix.
    std::string version;
    // The path at which the package installs the file, opened as it stands for the byte
    // comparison.
    std::string installed;
    // The licence file in the font folder, taken from the part of the fifth cell before the colon.
    std::string licence;
    std::string licenceNames; // the licences the file is under, as the README names them
};

std::string Trim(const std::string& text)
{
    // The carriage return is stripped only at the end, where a README with Windows line ends would
    // leave one.
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The rows of the README's table whose first cell names a font file.
std::vector<FontSource> FontManifest()
{
    std::vector<FontSource> rows;
    std::istringstream lines(ReadText(FontsDir() / "README.md"));
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("| ", 0) != 0)
        {
            continue;
        }
        std::vector<std::string> cells;
        std::istringstream parts(line.substr(1));
        for (std::string cell; std::getline(parts, cell, '|');)
        {
            cells.push_back(Trim(cell));
        }
        const std::string extension = cells.empty() ? "" : Lower(fs::path(cells[0]).extension().string());
        // The extension test keeps font rows only, which drops the header and separator rows. More
        // than five cells are accepted, so further columns do no harm.
        if (cells.size() >= 5 && (extension == ".ttf" || extension == ".otf"))
        {
            // "OFL.txt: SIL OFL 1.1" splits into the file "OFL.txt" and the names after the colon.
            // Without a colon the whole cell is the file and the names stay empty, which the
            // licence check then reports.
            const std::size_t colon = cells[4].find(':');
            rows.push_back({cells[0], cells[1], cells[2], cells[3], cells[4].substr(0, colon),
                            colon == std::string::npos ? std::string() : cells[4].substr(colon + 1)});
        }
    }
    return rows;
}

// The installed version of a Debian package, from the package manager's status file.
std::string InstalledVersion(const std::string& package)
{
    // Where this file does not exist, the text is empty and so is the version, which then matches
    // no version the README gives.
    std::istringstream status(ReadText("/var/lib/dpkg/status"));
    bool inPackage = false;
    bool installed = false;
    std::string version;
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind("Package: ", 0) == 0)
        {
            // A stanza is judged only when the next one begins, because its Status and Version
            // lines come after its Package line. If a package is listed more than once, the first
            // installed stanza wins.
            if (inPackage && installed)
            {
                return version;
            }
            inPackage = line.substr(9) == package;
            // Both values are cleared so that nothing from an earlier stanza counts for this one.
            installed = false;
            version.clear();
        }
        else if (inPackage && line.rfind("Status: ", 0) == 0)
        {
            // The space before the word matters: "install ok installed" passes, while
            // "half-installed" and "deinstall ok config-files" do not.
            installed = line.find(" installed") != std::string::npos && line.find("not-installed") == std::string::npos;
        }
        else if (inPackage && line.rfind("Version: ", 0) == 0)
        {
            version = line.substr(9);
        }
    }
    // The last stanza has no Package line after it, so it is judged here.
    return inPackage && installed ? version : std::string();
}

// Each licence name, spelled as the README must spell it, with a phrase that its full text
// contains. A font under a licence not listed here needs a new pair, or its row is reported as
// naming none.
const std::pair<const char*, const char*> kLicenceTexts[] = {
    {"SIL OFL 1.1", "The goals of the Open Font License (OFL)"},
    {"Apache 2.0", "TERMS AND CONDITIONS FOR USE, REPRODUCTION, AND DISTRIBUTION"},
    {"BSD-3-Clause", "Redistribution and use in source and binary forms"},
    {"EPL 2.0", "Eclipse Public License - v 2.0"},
    {"EDL 1.0", "Eclipse Distribution License - v 1.0"},
};

TEST(ShippedFonts, EveryFontFileIsItsPackagesFileWithItsLicenceBeside)
{
    const std::vector<FontSource> manifest = FontManifest();
    ASSERT_FALSE(manifest.empty());
    std::set<std::string> listed;
    for (const FontSource& row : manifest)
    {
        listed.insert(row.file);
    }
    // This direction finds files that nobody listed; the loop over the manifest below finds rows
    // whose file is not there.
    for (const char* extension : {".ttf", ".otf"})
    {
        for (const fs::path& file : FilesOf(FontsDir(), extension))
        {
            EXPECT_EQ(listed.count(file.filename().string()), 1u)
                << file.filename().string() << " is not listed in the font folder's README";
        }
    }
    for (const FontSource& row : manifest)
    {
        std::vector<std::uint8_t> shipped;
        std::vector<std::uint8_t> installed;
        ASSERT_TRUE(ReadBytes(FontsDir() / row.file, shipped)) << row.file << " is listed but not shipped";
        EXPECT_TRUE(ReadBytes(row.installed, installed))
            << row.file << ": " << row.installed << " is missing; install " << row.package << " (tools/packages.sh)";
        // The test for empty bytes keeps two empty files from passing as equal.
        EXPECT_TRUE(!installed.empty() && shipped == installed)
            << row.file << " differs from " << row.installed << " of " << row.package;
        // Equal bytes alone would not show that the README's version is current, since a newer
        // package can carry the same font.
        EXPECT_EQ(InstalledVersion(row.package), row.version) << row.file << ": the installed " << row.package;

        // Each licence the README names must be there in full, found by a sentence of its text.
        const std::string licence = ReadText(FontsDir() / row.licence);
        int named = 0;
        for (const auto& [name, sentence] : kLicenceTexts)
        {
            // Names are searched inside the cell, so one row can name several licences, and the
            // text of each must then be in the same licence file.
            if (row.licenceNames.find(name) != std::string::npos)
            {
                ++named;
                EXPECT_NE(licence.find(sentence), std::string::npos)
                    << row.file << ": its licence file " << row.licence << " lacks the text of " << name;
            }
        }
        // Without this count, a row with a misspelled or absent licence name would pass with
        // nothing checked.
        EXPECT_GT(named, 0) << row.file << ": the README names no licence it knows";
    }
}

TEST(ShippedFonts, NoBarlowCondensedShips)
{
    for (const fs::path& file : FilesOf(FontsDir(), ".ttf"))
    {
        // Lowering the name first catches any capitalisation and any weight of the family.
        EXPECT_EQ(Lower(file.filename().string()).find("barlow"), std::string::npos) << file;
    }
    EXPECT_FALSE(fs::exists(FontsDir() / "BarlowCondensed_SemiBold.ttf"));
}

// What the font table reader makes of each shipped file: the family the style edits name, its
// weight and whether it is monospaced.
TEST(ShippedFonts, EachFileReadsAsItsFamily)
{
    struct Case
    {
        const char* file;
        const char* family;
        int weight;
        bool monospace;
    };
    // The expected values are what the font's own tables say, not what the file name suggests:
    // le-murmure.otf names no weight and reads as 600.
    const Case cases[] = {
        {"3270-Regular.ttf", "IBM 3270", 400, true},
        {"B612-Bold.otf", "B612", 700, false},
        {"B612-Regular.otf", "B612", 400, false},
        {"BebasNeue-Regular.otf", "Bebas Neue", 400, false},
        {"C-64-Regular.ttf", "C-64", 400, true},
        {"ComicNeue-Bold.otf", "Comic Neue", 700, false},
        {"ComicNeue-Regular.otf", "Comic Neue", 400, false},
        {"Inter-Bold.otf", "Inter", 700, false},
        {"Inter-Regular.otf", "Inter", 400, false},
        {"Inter-SemiBold.otf", "Inter", 600, false},
        {"JetBrainsMono-Bold.ttf", "JetBrains Mono", 700, true},
        {"JetBrainsMono-Regular.ttf", "JetBrains Mono", 400, true},
        {"LeagueSpartan-Bold.otf", "League Spartan", 700, false},
        {"le-murmure.otf", "Le Murmure", 600, false},
        {"Quicksand-Bold.ttf", "Quicksand", 700, false},
        {"Quicksand-Regular.ttf", "Quicksand", 400, false},
        {"RobotoSlab-Bold.otf", "Roboto Slab", 700, false},
        {"RobotoSlab-Regular.otf", "Roboto Slab", 400, false},
        {"Vollkorn-Bold.ttf", "Vollkorn", 700, false},
        {"Vollkorn-Regular.ttf", "Vollkorn", 400, false},
    };
    std::set<std::string> covered;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        covered.insert(c.file);
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(ReadBytes(FontsDir() / c.file, bytes));
        FontFileInfo info;
        ASSERT_TRUE(ReadFontFamilyName(bytes.data(), bytes.size(), info));
        EXPECT_EQ(info.family, c.family);
        EXPECT_EQ(info.weight, c.weight);
        EXPECT_FALSE(info.italic);
        EXPECT_EQ(info.monospace, c.monospace);
    }
    for (const FontSource& row : FontManifest())
    {
        // Ties the cases to the README, so a newly listed font fails until its expected values are
        // added above.
        EXPECT_EQ(covered.count(row.file), 1u) << row.file << " has no case here";
    }
}

// Each role resolves as the menus resolve it: the theme's font text, its candidate file names in
// the plugin font folder, the first that exists, and a font table the reader understands.
TEST(ShippedFonts, EveryFontRoleOfEveryStyleResolvesToAShippedFile)
{
    // Failures are gathered instead of asserted one by one, so a single run names each role that
    // does not resolve.
    std::vector<std::string> failures;
    for (const Theme& theme : CompileShippedThemes().compilation.themes)
    {
        // Each theme is resolved twice, because the font is asked of the resolved theme and not of
        // the theme as written.
        for (const char* variant : {"", "high_contrast"})
        {
            const ResolvedTheme resolved(&theme, variant);
            for (const std::string& role : FontRoles())
            {
                const std::string reference = resolved.GetFont(role);
                const std::string where = theme.Id + " " + role + " (" + reference + ")";
                std::string found;
                for (const std::string& candidate : FontPathCandidates(reference))
                {
                    // The order of the candidates counts: once one exists, the later ones are not
                    // considered, even if the chosen file turns out to be unreadable as a font.
                    if (found.empty() && fs::is_regular_file(FontsDir() / candidate))
                    {
                        found = candidate;
                    }
                }
                std::vector<std::uint8_t> bytes;
                FontFileInfo info;
                if (found.empty())
                {
                    failures.push_back(where + ": no file in the plugin font folder");
                }
                else if (!ReadBytes(FontsDir() / found, bytes) || !ReadFontFamilyName(bytes.data(), bytes.size(), info))
                {
                    failures.push_back(where + ": not a font the reader understands");
                }
            }
        }
    }
    // Comparing with an empty list prints the gathered lines when the test fails.
    EXPECT_EQ(failures, std::vector<std::string>{});
}

// The style edits choose fonts by family from the plugin's catalogue: every shipped family is
// there, under the name the README's files read as.
TEST(ShippedFonts, TheCatalogueOfTheFontFolderHoldsEveryFamily)
{
    std::vector<ScannedFontFile> files;
    for (const char* extension : {".otf", ".ttf"})
    {
        for (const fs::path& file : FilesOf(FontsDir(), extension))
        {
            std::vector<std::uint8_t> bytes;
            ScannedFontFile scanned{"fonts/" + file.filename().string(), {}};
            // A file that cannot be read as a font is left out here and shows up below as a
            // missing family or a face too few.
            if (ReadBytes(file, bytes) && ReadFontFamilyName(bytes.data(), bytes.size(), scanned.info))
            {
                files.push_back(scanned);
            }
        }
    }
    // The registry groups the scanned files by family, so the three Inter files become one family
    // with three faces.
    const FontRegistry registry = BuildFontRegistry(files);
    std::map<std::string, std::size_t> faces;
    for (const FontFamily& family : registry)
    {
        faces[family.name] = family.faces.size();
    }
    // The counts add up to 20, one face for each file in the cases of EachFileReadsAsItsFamily, so
    // a new font changes both tables.
    const std::map<std::string, std::size_t> expected = {
        {"B612", 2},       {"Bebas Neue", 1}, {"C-64", 1},      {"Comic Neue", 2}, {"IBM 3270", 1},
        {"Inter", 3},      {"JetBrains Mono", 2}, {"Le Murmure", 1}, {"League Spartan", 1},
        {"Quicksand", 2},  {"Roboto Slab", 2}, {"Vollkorn", 2},
    };
    // The maps must match exactly, so an unexpected family fails just as a missing one does.
    EXPECT_EQ(faces, expected);
}

} // namespace
} // namespace zq::shipped
