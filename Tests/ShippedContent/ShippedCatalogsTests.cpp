// The shipped translation catalogs: each parses cleanly, names its language and translates exactly
// the texts of its compiled set with their placeholders; each template is what the compiled set
// writes now, and msgmerge against it leaves every catalog as it is.
#include "ShippedContentSupport.h"
#include "ShippedTextTemplates.h"
#include "ZQDiagnostics.h"
#include "ZQPoCatalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <set>

namespace zq::shipped
{
namespace
{

// Holds the shipped catalogs and templates against texts compiled from the project itself.
// CompiledSet compiles a text set on first request and keeps the result, so the tests that need it
// share one compilation. One test compares parsed catalog entries with those texts key by key,
// another writes a template from them and lets TemplateDifference put a mismatch into words, and
// the last runs msgmerge and compares the files byte for byte. Two more use made-up texts to check
// TemplateDifference and the template writer. Texts are matched by one key, the namespace, a colon
// and the entry's key.
fs::path ProjectDir()
{
    return fs::path(TAVRO_PROJECT_DIR);
}

struct CompiledTextSet
{
    // Callers check this before they use the texts, because the texts are collected whether or not
    // the compilation succeeded.
    bool passed = false;
    std::vector<TemplateText> texts;
};

// Each set compiled once per test program.
const CompiledTextSet& CompiledSet(const TextSet& set)
{
    // The set's name is the only key, so two sets of one name would share the first one's texts.
    // Inserting into a std::map leaves references to its elements valid, so a caller may keep the
    // returned reference while other sets are compiled.
    static std::map<std::string, CompiledTextSet> compiled;
    auto found = compiled.find(set.name);
    if (found == compiled.end())
    {
        Compilation compilation;
        CompiledTextSet result;
        // A failed result is stored as well, so a later test sees the same failure instead of
        // compiling again.
        result.passed = CompileTextSet(ProjectDir(), set, compilation);
        result.texts = TemplateTexts(compilation.model, set.textNamespace);
        found = compiled.emplace(set.name, std::move(result)).first;
    }
    return found->second;
}

// The placeholders of a text, "{0}", "{1}" and named ones alike, in sorted order.
std::multiset<std::string> Placeholders(const std::string& text)
{
    // Braces are excluded inside the match, so it takes the innermost pair: "{0} of {max}" gives
    // "{0}" and "{max}", and "{{0}}" gives "{0}".
    static const std::regex placeholder(R"(\{[^{}]*\})");
    // A multiset keeps repeats, so a text that uses "{0}" twice needs a translation that uses it
    // twice, while the order in the sentence is free.
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    {
        found.insert(it->str());
    }
    return found;
}

// One string makes a failed comparison easy to read: "{0}" and "{1}" become "{0} {1}", and no
// parts give an empty string.
std::string Joined(const std::multiset<std::string>& parts)
{
    std::string joined;
    for (const std::string& part : parts)
    {
        joined += (joined.empty() ? "" : " ") + part;
    }
    return joined;
}

// How a shipped template differs from the one written now: the first text it lacks, the first
// it holds that the set lacks, the first whose English changed, or a difference in the file's
// form; empty when they are equal.
std::string TemplateDifference(const std::string& written, const std::string& shipped)
{
    // Equality of the bytes decides the result; everything below only finds words for the
    // difference, so each later return must be a text that is not empty.
    if (written == shipped)
    {
        return std::string();
    }
    PoCatalog expected;
    PoCatalog actual;
    Diagnostics findings;
    PoCatalog::Parse(written, "written.pot", expected, findings);
    if (!PoCatalog::Parse(shipped, "shipped.pot", actual, findings))
    {
        return "the shipped template does not parse: " + findings.ToText();
    }
    std::map<std::string, std::string> shippedSources;
    for (const PoEntry& entry : actual.Entries)
    {
        // Should a key occur twice, emplace keeps the first source and ignores the second.
        shippedSources.emplace(entry.Namespace + ":" + entry.Key, entry.Source);
    }
    std::set<std::string> writtenKeys;
    // Walking in the written order makes the reported text the first one of the set, and puts
    // missing and changed texts before extra ones. A renamed key is therefore reported as missing,
    // not as extra.
    for (const PoEntry& entry : expected.Entries)
    {
        const std::string key = entry.Namespace + ":" + entry.Key;
        writtenKeys.insert(key);
        const auto found = shippedSources.find(key);
        if (found == shippedSources.end())
        {
            return "missing " + key;
        }
        if (found->second != entry.Source)
        {
            return "changed " + key + ": \"" + found->second + "\" is now \"" + entry.Source + "\"";
        }
    }
    for (const PoEntry& entry : actual.Entries)
    {
        if (writtenKeys.count(entry.Namespace + ":" + entry.Key) == 0)
        {
            return "extra " + entry.Namespace + ":" + entry.Key;
        }
    }
    // Reached when keys and sources agree in both directions although the bytes differ, as when
    // two entries have swapped places.
    return "same texts, written differently (order or form)";
}

} // namespace

TEST(ShippedCatalogs, EachCatalogParsesCleanlyNamesItsLanguageAndTranslatesExactlyItsSetsTexts)
{
    for (const TextSet& set : ShippedTextSets())
    {
        const CompiledTextSet& compiled = CompiledSet(set);
        ASSERT_TRUE(compiled.passed) << set.name;
        // With no texts to look for, the check at the end that every text is translated would pass
        // without testing anything.
        ASSERT_FALSE(compiled.texts.empty()) << set.name;
        std::map<std::string, std::string> sources;
        for (const TemplateText& text : compiled.texts)
        {
            sources.emplace(text.context, text.source);
        }
        for (const std::string& file : set.catalogs)
        {
            SCOPED_TRACE(file);
            const std::string bytes = ReadText(ProjectDir() / file);
            // ReadText gives an empty string for a file it cannot open, so a missing catalog stops
            // here.
            ASSERT_FALSE(bytes.empty());
            EXPECT_NE(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0) << "the catalog starts with a byte-order mark";

            PoCatalog catalog;
            Diagnostics findings;
            EXPECT_TRUE(PoCatalog::Parse(bytes, file, catalog, findings));
            EXPECT_EQ(findings.ToText(), "");
            // The file name sets the expected language: a catalog named de.po must say "de".
            EXPECT_EQ(catalog.Language, fs::path(file).stem().string());
            // This looks at the raw bytes, since the header has to stand on a quoted line of its
            // own, ending in a written-out \n and followed by a plain line feed.
            EXPECT_NE(bytes.find("\n\"Language: " + catalog.Language + "\\n\"\n"), std::string::npos) << "no Language header";

            std::set<std::string> translated;
            for (const PoEntry& entry : catalog.Entries)
            {
                const std::string key = entry.Namespace + ":" + entry.Key;
                SCOPED_TRACE(key);
                translated.insert(key);
                const auto source = sources.find(key);
                if (source == sources.end())
                {
                    ADD_FAILURE() << "the set has no text " << key;
                    // Without a source there is nothing to compare, but the remaining entries are
                    // still checked.
                    continue;
                }
                EXPECT_EQ(entry.Source, source->second) << "the English changed since it was translated";
                EXPECT_FALSE(entry.Fuzzy);
                EXPECT_FALSE(entry.Translation.empty()) << "untranslated";
                // "{0} of {1}" and "{1}: {0}" both become "{0} {1}" and agree; a dropped, added or
                // misspelled placeholder does not.
                EXPECT_EQ(Joined(Placeholders(entry.Translation)), Joined(Placeholders(entry.Source)));
            }
            for (const TemplateText& text : compiled.texts)
            {
                EXPECT_EQ(translated.count(text.context), 1u) << "not translated: " << text.context;
            }
        }
    }
}

TEST(ShippedCatalogs, EachTemplateIsWhatItsCompiledSetWritesNow)
{
    for (const TextSet& set : ShippedTextSets())
    {
        SCOPED_TRACE(set.templateFile);
        const CompiledTextSet& compiled = CompiledSet(set);
        ASSERT_TRUE(compiled.passed);
        const std::string written = WriteTemplate(compiled.texts, set.textNamespace);
        // Comparing the description with an empty string makes the failure print the first
        // differing text instead of two whole templates.
        EXPECT_EQ(TemplateDifference(written, ReadText(ProjectDir() / set.templateFile)), "")
            << "run tools/update-translations";
    }
}

TEST(ShippedCatalogs, AChangedTemplateIsNamedByItsFirstMissingOrExtraText)
{
    const std::vector<TemplateText> texts = {
        {"TavroSettings:ui.ok", "OK"}, {"TavroSettings:ui.cancel", "Cancel"}, {"TavroSettings:ui.apply", "Apply"}};
    struct Case
    {
        const char* name;
        std::vector<TemplateText> shipped;
        const char* difference;
    };
    const Case cases[] = {
        {"equal", texts, ""},
        {"one missing", {texts[0], texts[2]}, "missing TavroSettings:ui.cancel"},
        {"two missing, the first named", {texts[2]}, "missing TavroSettings:ui.ok"},
        {"one extra", {texts[0], texts[1], texts[2], {"TavroSettings:ui.gone", "Gone"}}, "extra TavroSettings:ui.gone"},
        {"English changed", {texts[0], {"TavroSettings:ui.cancel", "Abort"}, texts[2]},
         "changed TavroSettings:ui.cancel: \"Abort\" is now \"Cancel\""},
        {"reordered", {texts[1], texts[0], texts[2]}, "same texts, written differently (order or form)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both sides go through WriteTemplate, the full texts as the newly written template and
        // the case's texts as the shipped one. Swapping the arguments would turn "missing" into
        // "extra".
        EXPECT_EQ(TemplateDifference(WriteTemplate(texts, "TavroSettings"), WriteTemplate(c.shipped, "TavroSettings")), c.difference);
    }
}

TEST(ShippedCatalogs, TheTemplateWriterEscapesWhatAPoStringCannotHoldAsIs)
{
    const std::vector<TemplateText> texts = {
        {"TavroSettings:a", "Say \"hi\""}, {"TavroSettings:b", "back\\slash"}, {"TavroSettings:c", "two\nlines\tand a tab"}};
    PoCatalog catalog;
    Diagnostics findings;
    ASSERT_TRUE(PoCatalog::Parse(WriteTemplate(texts, "TavroSettings"), "t.pot", catalog, findings)) << findings.ToText();
    // The loop below pairs entries and texts by position, so the counts must agree first. Getting
    // the original texts back shows that writing and parsing undo each other.
    ASSERT_EQ(catalog.Entries.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        EXPECT_EQ(catalog.Entries[i].Namespace + ":" + catalog.Entries[i].Key, texts[i].context);
        EXPECT_EQ(catalog.Entries[i].Source, texts[i].source);
    }
}

TEST(ShippedCatalogs, MergingEachCatalogWithItsTemplateChangesNothing)
{
    const fs::path scratch = fs::path(::testing::TempDir()) / "shipped-catalogs-merge";
    fs::create_directories(scratch);
    for (const TextSet& set : ShippedTextSets())
    {
        for (const std::string& file : set.catalogs)
        {
            SCOPED_TRACE(file);
            // Catalogs of different sets can have the same file name, so the set's name keeps one
            // merge from overwriting another.
            const fs::path merged = scratch / (set.name + "-" + fs::path(file).filename().string());
            // The paths are quoted because they may hold spaces, and -o leaves the shipped catalog
            // untouched. Without fuzzy matching, msgmerge does not fill a new text with the
            // translation of a similar one; without wrapping, it does not break long lines.
            const std::string command = std::string("\"") + TAVRO_MSGMERGE + "\" --quiet --no-wrap --no-fuzzy-matching -o \"" +
                                        merged.string() + "\" \"" + (ProjectDir() / file).string() + "\" \"" +
                                        (ProjectDir() / set.templateFile).string() + "\"";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            // Comparing inside EXPECT_TRUE keeps the contents of both files out of the failure
            // message.
            EXPECT_TRUE(ReadText(merged) == ReadText(ProjectDir() / file)) << "run tools/update-translations";
        }
    }
}

} // namespace zq::shipped
