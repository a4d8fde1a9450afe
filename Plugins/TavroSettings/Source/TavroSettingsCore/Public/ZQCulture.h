// Culture tags: parsing, matching and the fallback chain.
#pragma once

#include "ZQPoCatalog.h"

#include <map>
#include <string>

namespace zq
{

struct Text;

// The canonical form of a culture tag: parts split at '-' and '_', the language lower case, a
// two-letter region upper case, a four-letter script in title case, joined with '-'. en_us and
// EN-us both give en-US.
std::string NormalizeCulture(const std::string& tag);

// The tag before its last '-': pt-BR gives pt, zh-Hant-TW gives zh-Hant, pt gives the empty tag.
std::string ParentCulture(const std::string& tag);

// The translations of every merged catalog, by normalised culture tag and then by catalog key
// ("namespace:key"). The table owns copies of the entries.
struct TranslationTable
{
    std::map<std::string, std::map<std::string, PoEntry>> cultures;

    // A later entry of a key replaces an earlier one, also across catalogs of one culture.
    // Fuzzy and untranslated entries are kept; the lookup decides which count.
    void AddCatalog(const PoCatalog& catalog);

    // The translation to show for the text in the culture, falling back to its parent cultures;
    // null when no catalog has a current, non-fuzzy translation of it.
    const std::string* Translate(const std::string& culture, const Text& text) const;
};

} // namespace zq
