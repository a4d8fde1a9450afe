#pragma once

#include <string>
#include <vector>

namespace zq
{

// One translated entry of a .po catalog, addressed by the namespace and key of its msgctxt.
struct PoEntry
{
    std::string Namespace;   // msgctxt before its first ':', never empty
    std::string Key;         // msgctxt after that ':', never empty; may hold further ':'
    std::string Source;      // msgid
    std::string Translation; // msgstr, may be empty
    bool Fuzzy = false;
};

// One parsed .po catalog: its culture tag as written and its entries in file order, each
// msgctxt at most once.
struct PoCatalog
{
    std::string Language;
    std::vector<PoEntry> Entries;
};

} // namespace zq
