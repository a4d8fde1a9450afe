#pragma once

#include "ZQPoCatalog.h"

#include <map>
#include <string>

namespace zq
{

// The canonical form of a culture tag: parts split at '-' and '_', the language lower case, a
// two-letter region upper case, a four-letter script in title case, joined with '-'. en_us and
// EN-us both give en-US.
std::string NormalizeCulture(const std::string& tag);

// The translations of every merged catalog, by normalised culture tag and then by catalog key
// ("namespace:key"). The table owns copies of the entries.
struct TranslationTable
{
    std::map<std::string, std::map<std::string, PoEntry>> cultures;

    // A later entry of a key replaces an earlier one, also across catalogs of one culture.
    // Fuzzy and untranslated entries are kept; the lookup decides which count.
    void AddCatalog(const PoCatalog& catalog);
};

} // namespace zq
