// The .po catalog reader and its entries.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zq
{

struct Diagnostics;
struct SourceLocation;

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

    // Reads the text of one .po file into `catalog` (overwritten). Single-form entries with a
    // msgctxt "namespace:key" are kept; plural entries are skipped with a warning. fileName
    // locates the diagnostics and names the language when the header has none. True when no
    // error was added (warnings allowed).
    static bool Parse(std::string_view text, const std::string& fileName, PoCatalog& catalog,
                      Diagnostics& diagnostics);
};

// The entry being read: its texts, what it has seen, and the text continuation lines extend.
struct PoEntryState
{
    std::string Context;
    std::string Source;
    std::string Translation;
    bool bSeenContext = false;
    bool bSeenSource = false;
    bool bSeenTranslation = false;
    bool bFuzzy = false;
    bool bPlural = false;
    int FirstLine = 0;              // 0 while unset
    std::string* Current = nullptr; // none at the start of an entry and after a plural line
};

// Reads one double-quoted string with C escapes starting at `start`; only blanks and tabs may
// follow it. On false, `error` says why and `value` is not to be used.
bool ParsePoString(std::string_view line, std::size_t start, std::string& value, std::string& error);

// The file name without folders, up to its first '.': loc/de.po gives de, pt-BR.po gives pt-BR.
std::string PoLanguageFromFileName(const std::string& fileName);

// The file, the line and column 1.
SourceLocation PoLocation(const std::string& fileName, int line);

} // namespace zq
