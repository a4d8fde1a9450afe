// Translating a model's texts through the catalogs, falling back through parent cultures.
#include "ZQCulture.h"
#include "ZQModel.h"

namespace zq
{

std::string ParentCulture(const std::string& tag)
{
    const std::size_t hyphen = tag.rfind('-');
    return hyphen == std::string::npos ? std::string() : tag.substr(0, hyphen);
}

const std::string* TranslationTable::Translate(const std::string& culture, const Text& text) const
{
    const std::string key = text.CatalogKey();
    // The empty tag ends the search, so entries of catalogs that name no language are never used.
    for (std::string tag = NormalizeCulture(culture); !tag.empty(); tag = ParentCulture(tag))
    {
        const auto entries = cultures.find(tag);
        if (entries == cultures.end())
        {
            continue;
        }
        const auto entry = entries->second.find(key);
        // An entry whose source text changed since it was translated is out of date.
        if (entry != entries->second.end() && !entry->second.Fuzzy && !entry->second.Translation.empty() &&
            entry->second.Source == text.source)
        {
            return &entry->second.Translation;
        }
    }
    return nullptr;
}

} // namespace zq
