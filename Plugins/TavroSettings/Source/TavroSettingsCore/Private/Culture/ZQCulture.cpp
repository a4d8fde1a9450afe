// Culture tags in their normal form, and the translation table the catalogs fill.
#include "ZQCulture.h"

namespace zq
{

namespace
{

char ToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

char ToUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

} // namespace

std::string NormalizeCulture(const std::string& tag)
{
    std::string result;
    std::string part;
    std::size_t partIndex = 0;
    const auto finishPart = [&] {
        // Later parts are placed by their length: two bytes a region, four bytes a script; a
        // language, a numeric region or a variant stays lower case.
        if (partIndex > 0 && part.size() == 2)
        {
            part[0] = ToUpper(part[0]);
            part[1] = ToUpper(part[1]);
        }
        else if (partIndex > 0 && part.size() == 4)
        {
            part[0] = ToUpper(part[0]);
        }
        if (!part.empty())
        {
            if (!result.empty())
            {
                result += '-';
            }
            result += part;
        }
        part.clear();
        ++partIndex;
    };
    for (char c : tag)
    {
        if (c == '-' || c == '_')
        {
            finishPart();
        }
        else
        {
            part += ToLower(c);
        }
    }
    finishPart();
    return result;
}

void TranslationTable::AddCatalog(const PoCatalog& catalog)
{
    std::map<std::string, PoEntry>& entries = cultures[NormalizeCulture(catalog.Language)];
    for (const PoEntry& entry : catalog.Entries)
    {
        entries.insert_or_assign(entry.Namespace + ":" + entry.Key, entry);
    }
}

} // namespace zq
