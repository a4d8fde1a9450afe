// Tests of translating a model's texts with culture fallback.
#include "ZQCulture.h"
#include "ZQModel.h"

#include <gtest/gtest.h>

#include <string>

namespace zq
{
namespace
{

// Takes the entries by value so that they can be moved into the catalog.
PoCatalog Catalog(const std::string& language, std::vector<PoEntry> entries)
{
    return PoCatalog{language, std::move(entries)};
}

// All entries share the namespace Game, which a lookup must name as well.
PoEntry Entry(const std::string& key, const std::string& source, const std::string& translation, bool fuzzy = false)
{
    return PoEntry{"Game", key, source, translation, fuzzy};
}

// A lookup tries the culture itself and then its parents. An entry counts only if it is
// translated, not fuzzy, and made from the source text asked for.
TEST(ZQModelTranslation, TranslatesWithCultureFallback)
{
    TranslationTable table;
    table.AddCatalog(Catalog("pt", {Entry("apply", "Apply", "Aplicar"), Entry("quit", "Quit", "Sair"),
                                    Entry("back", "Back", "Voltar"), Entry("reset", "Reset", "Repor")}));
    table.AddCatalog(Catalog("pt_BR", {Entry("apply", "Apply", "Aplicar agora"), Entry("quit", "Quit", "Sair", true),
                                       Entry("back", "Back", ""), Entry("reset", "Reset all", "Redefinir")}));
    table.AddCatalog(Catalog("zh-Hant", {Entry("apply", "Apply", "套用")}));
    // Must never be found: neither an unknown culture nor an empty one falls back to the catalog
    // without a language.
    table.AddCatalog(Catalog("", {Entry("apply", "Apply", "no language")}));

    struct Case
    {
        const char* culture;
        const char* key;
        const char* source;
        const char* translation; // null: none counts, the source text is shown
    };
    // "Reset" does not match the regional entry, made from "Reset all", so pt answers with
    // "Repor"; asked for "Reset all", the regional entry fits. zh-hant-tw is normalised first and
    // then found under its parent zh-Hant.
    const Case cases[] = {
        {"pt-BR", "apply", "Apply", "Aplicar agora"},
        {"PT_br", "apply", "Apply", "Aplicar agora"},
        {"pt", "apply", "Apply", "Aplicar"},
        {"pt-PT", "apply", "Apply", "Aplicar"},
        // A fuzzy, an untranslated and an out-of-date regional entry give way to the language's.
        {"pt-BR", "quit", "Quit", "Sair"},
        {"pt-BR", "back", "Back", "Voltar"},
        {"pt-BR", "reset", "Reset", "Repor"},
        {"pt-BR", "reset", "Reset all", "Redefinir"},
        {"pt", "reset", "Reset all", nullptr},
        {"zh-hant-tw", "apply", "Apply", "套用"},
        {"fr", "apply", "Apply", nullptr},
        {"", "apply", "Apply", nullptr},
        {"pt-BR", "missing", "Missing", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.culture) + " " + c.key + " " + c.source);
        // The result is a pointer, and null tells the caller to show the source text.
        const std::string* translated = table.Translate(c.culture, Text{"Game", c.key, c.source});
        if (c.translation == nullptr)
        {
            EXPECT_EQ(translated, nullptr);
        }
        else
        {
            ASSERT_NE(translated, nullptr);
            EXPECT_EQ(*translated, c.translation);
        }
    }
    // The namespace is part of the key.
    EXPECT_EQ(table.Translate("pt", Text{"Other", "apply", "Apply"}), nullptr);
}

// The parent is the tag without its last part. A single part gives the empty string, and so does
// the empty string, so a walk up the parents has to stop there.
TEST(ZQModelTranslation, ParentCultures)
{
    EXPECT_EQ(ParentCulture("pt-BR"), "pt");
    EXPECT_EQ(ParentCulture("zh-Hant-TW"), "zh-Hant");
    EXPECT_EQ(ParentCulture("pt"), "");
    EXPECT_EQ(ParentCulture(""), "");
}

} // namespace
} // namespace zq
