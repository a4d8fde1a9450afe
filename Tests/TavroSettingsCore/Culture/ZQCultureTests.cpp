// Tests of culture tags and the translation table.
#include "ZQCulture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One row of the table below: a tag as written and its normalised form.
struct CultureCase
{
    const char* tag;
    const char* expected;
};

// Parts are split at hyphens and underscores, empty parts are dropped and the rest is joined with
// hyphens. The place and length of a part decide its case.
TEST(Culture, NormalizeCulture)
{
    // In "ZH-HANT-tw" the first part becomes lower case, the four-letter part gets one capital and
    // the two-letter part becomes upper case. "-us" gives "US" because the empty first part still
    // counts as the first. A space does not separate, so "en US" is a single part in lower case.
    const CultureCase cases[] = {
        {"en_us", "en-US"},
        {"EN-us", "en-US"},
        {"ZH-HANT-tw", "zh-Hant-TW"},
        {"sr_LATN", "sr-Latn"},
        {"es-419", "es-419"},
        {"DE", "de"},
        {"de-DE-1996", "de-DE-1996"},
        {"en--GB", "en-GB"},
        {"-us", "US"},
        {"en-", "en"},
        {"_", ""},
        {"", ""},
        {"EN-1a", "en-1A"},     // a two-byte part upper-cases its letters only
        {"de-4BCD", "de-4bcd"}, // a four-byte part whose first byte is no letter
        {"SGN-ase-x", "sgn-ase-x"},
        {"en-\xC3\xA9", "en-\xC3\xA9"}, // bytes outside ASCII letters never change
        {"en US", "en us"},
    };
    for (const CultureCase& c : cases)
    {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(zq::NormalizeCulture(c.tag), c.expected);
    }
}

zq::PoEntry Entry(const char* ns, const char* key, const char* source, const char* translation,
                  bool fuzzy = false)
{
    // Filled by position: four neighbouring strings, so a swapped pair would compile unnoticed.
    return zq::PoEntry{ns, key, source, translation, fuzzy};
}

// One line per stored entry: tag, catalog key, then the copied fields.
std::vector<std::string> Dump(const zq::TranslationTable& table)
{
    std::vector<std::string> lines;
    // The test compares lines in order, so it relies on both maps being walked in key order. An
    // empty tag leaves a line that starts with a space.
    for (const auto& [tag, entries] : table.cultures)
    {
        for (const auto& [key, e] : entries)
        {
            lines.push_back(tag + " " + key + " = " + e.Namespace + "|" + e.Key + "|" + e.Source + "|" +
                            e.Translation + (e.Fuzzy ? "|fuzzy" : ""));
        }
    }
    return lines;
}

// en_US and en-us are one culture, and the later entry wins, across catalogs and within one:
// page.graphics goes from "Graphics (US)" to "Visuals" to "Pictures".
TEST(Culture, CatalogsMergeUnderTheirNormalisedLanguage)
{
    zq::TranslationTable table;
    table.AddCatalog(
        {"en_US",
         {Entry("TavroSettings", "page.graphics", "Graphics", "Graphics (US)"),
          Entry("TavroSettings", "page.audio", "Audio", "Sound"),
          Entry("Game", "menu.main.play:label", "Play", "Start"),
          Entry("Game", "draft", "Draft", "Entwurf", true), Entry("Game", "untranslated", "Later", "")}});
    table.AddCatalog({"en-us",
                      {Entry("TavroSettings", "page.graphics", "Graphics", "Visuals"),
                       Entry("TavroSettings", "page.graphics", "Graphics", "Pictures")}});
    // A catalog without a language is stored under the empty tag, apart from the en-US entry with
    // the same key.
    table.AddCatalog({"", {Entry("TavroSettings", "page.audio", "Audio", "Orphan")}});
    table.AddCatalog({"pt_br", {}});

    // Fuzzy and untranslated entries are stored like the others, so a reader of the table has to
    // judge them itself.
    const std::vector<std::string> expected = {
        " TavroSettings:page.audio = TavroSettings|page.audio|Audio|Orphan",
        "en-US Game:draft = Game|draft|Draft|Entwurf|fuzzy",
        "en-US Game:menu.main.play:label = Game|menu.main.play:label|Play|Start",
        "en-US Game:untranslated = Game|untranslated|Later|",
        "en-US TavroSettings:page.audio = TavroSettings|page.audio|Audio|Sound",
        "en-US TavroSettings:page.graphics = TavroSettings|page.graphics|Graphics|Pictures",
    };
    EXPECT_EQ(Dump(table), expected);
    EXPECT_EQ(table.cultures.size(), 3u); // the empty catalog still opens pt-BR
    EXPECT_TRUE(table.cultures.count("pt-BR"));
}

// The catalog is altered after it was added and destroyed before the lookup; the table must show
// neither.
TEST(Culture, TheTableOwnsItsCopies)
{
    zq::TranslationTable table;
    {
        zq::PoCatalog catalog{"de", {Entry("TavroSettings", "apply", "Apply", "Anwenden")}};
        table.AddCatalog(catalog);
        catalog.Entries[0].Translation = "changed";
    }
    EXPECT_EQ(table.cultures.at("de").at("TavroSettings:apply").Translation, "Anwenden");
}

} // namespace
