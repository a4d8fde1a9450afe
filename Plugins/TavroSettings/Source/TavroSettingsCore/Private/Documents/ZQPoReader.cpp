// The .po reader: catalog entries, their escapes and the language of a catalog.
#include "ZQPoCatalog.h"

#include "ZQDiagnostics.h"
#include "ZQHints.h"
#include "ZQUtf8.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

namespace zq
{

namespace
{

// Reads .po text into catalog entries. PoCatalog::Parse empties the catalog, runs a PoParser over
// the text and then settles the language. Run cuts the text into lines, HandleLine sorts them by
// their first characters and gathers one entry in shared state, and FinishEntry judges that entry,
// stores it or reads it as the header, and resets the state. Entries carry no end mark: a blank
// line, a line that can only belong to the next entry, or the end of the text closes one. Problems
// go to the diagnostics and reading continues.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The escaped character as the message shows it: a whole UTF-8 sequence, never a lone lead byte.
std::string EscapedCharacter(std::string_view line, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(line[at]);
    // The lead byte tells the length: 0xE2 announces three bytes. The loop below stops early at
    // the end of the line or at a byte that continues nothing, so a cut sequence is never read
    // past.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t end = at + 1;
    while (end < line.size() && end < at + length && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
    {
        ++end;
    }
    return EscapeControls(line.substr(at, end - at));
}

// Reads one file. Entry diagnostics carry the entry's first line; line diagnostics that line.
class PoParser
{
public:
    PoParser(const std::string& fileName, PoCatalog& catalog, Diagnostics& diagnostics)
        : Document(std::make_shared<const std::string>(fileName)), Catalog(catalog), Sink(diagnostics)
    {
    }

    void Run(std::string_view text);
    const std::string& HeaderLanguage() const { return Language; }

private:
    void HandleLine(std::string_view line);
    void FinishEntry();
    void ReadKeywordLine(std::string_view line, std::string_view keyword, std::string& target,
                         bool& seenFlag);
    void NoteFirstLine()
    {
        if (Entry.FirstLine == 0)
        {
            Entry.FirstLine = LineNumber;
        }
    }
    void ResetEntry();
    SourceLocation At(int line) const { return SourceLocation{Document, line, 1}; }

    // Shared by the locations handed to the diagnostics, so the file name is stored once.
    std::shared_ptr<const std::string> Document;
    PoCatalog& Catalog;
    Diagnostics& Sink;
    // Its Current pointer aims at one of its own strings, the one that continuation lines extend;
    // null means that there is none.
    PoEntryState Entry;
    std::unordered_map<std::string, std::size_t> Positions; // full msgctxt → position in Entries
    std::string Language;
    // Receives each decoded string first, so a line that fails to parse leaves the entry's texts
    // alone.
    std::string Scratch;
    int LineNumber = 0;
};

void PoParser::Run(std::string_view text)
{
    // A leading byte order mark would keep the first line from matching any keyword.
    if (StartsWith(text, "\xEF\xBB\xBF"))
    {
        text.remove_prefix(3);
    }
    std::size_t position = 0;
    while (position < text.size())
    {
        const void* found = std::memchr(text.data() + position, '\n', text.size() - position);
        const std::size_t end =
            found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
                             : text.size();
        std::string_view line = text.substr(position, end - position);
        // Steps over the newline. On a last line without one this lands past the end, which also
        // ends the loop.
        position = end + 1;
        ++LineNumber;
        if (!line.empty() && line.back() == '\r')
        {
            line.remove_suffix(1);
        }
        std::size_t first = 0;
        while (first < line.size() && IsBlank(line[first]))
        {
            ++first;
        }
        HandleLine(line.substr(first));
    }
    // The last entry often has no blank line after it and would be lost without this call.
    FinishEntry();
}

void PoParser::HandleLine(std::string_view line)
{
    if (line.empty())
    {
        FinishEntry();
        return;
    }
    if (line[0] == '#')
    {
        if (StartsWith(line, "#~"))
        {
            return; // obsolete entries are ignored completely
        }
        // A comment after a msgid or msgstr belongs to the next entry. One between msgctxt and
        // msgid closes nothing.
        if (Entry.bSeenSource || Entry.bSeenTranslation)
        {
            FinishEntry();
        }
        if (StartsWith(line, "#,") && line.size() >= 5 && line.find("fuzzy") != std::string_view::npos)
        {
            Entry.bFuzzy = true;
        }
        // The entry's first line may thus be its comment, and that is the line its diagnostics
        // name.
        NoteFirstLine();
        return;
    }
    if (StartsWith(line, "msgctxt"))
    {
        // Flags from comments alone do not close an entry here, so a fuzzy mark just above stays
        // with the msgctxt it precedes.
        if (Entry.bSeenContext || Entry.bSeenSource || Entry.bSeenTranslation)
        {
            FinishEntry();
        }
        NoteFirstLine();
        ReadKeywordLine(line, "msgctxt", Entry.Context, Entry.bSeenContext);
        return;
    }
    // Tested before msgid and msgstr, because msgid_plural also starts with msgid and msgstr[0]
    // with msgstr.
    if (StartsWith(line, "msgid_plural") || StartsWith(line, "msgstr["))
    {
        Entry.bPlural = true;
        NoteFirstLine();
        // With no current text, the continuation lines of a plural form are parsed and then
        // dropped instead of being added to the msgid.
        Entry.Current = nullptr;
        return;
    }
    if (StartsWith(line, "msgid"))
    {
        if (Entry.bSeenSource || Entry.bSeenTranslation)
        {
            FinishEntry();
        }
        NoteFirstLine();
        ReadKeywordLine(line, "msgid", Entry.Source, Entry.bSeenSource);
        return;
    }
    if (StartsWith(line, "msgstr"))
    {
        // A second msgstr in a row starts an entry without a msgid, which FinishEntry later
        // reports.
        if (Entry.bSeenTranslation)
        {
            FinishEntry();
        }
        NoteFirstLine();
        ReadKeywordLine(line, "msgstr", Entry.Translation, Entry.bSeenTranslation);
        return;
    }
    if (line[0] == '"')
    {
        std::string error;
        if (!ParsePoString(line, 0, Scratch, error))
        {
            Sink.Error(At(LineNumber), Diag::CatalogLineUnreadable, std::move(error),
                       "continue a text with \"\xE2\x80\xA6\" on its own line");
        }
        else if (Entry.Current != nullptr)
        {
            Entry.Current->append(Scratch);
        }
        else if (!Entry.bPlural)
        {
            Sink.Error(At(LineNumber), Diag::CatalogLineUnreadable, "a continuation line follows no msgid or msgstr",
                       "start the entry with msgid \"\xE2\x80\xA6\"");
        }
        return;
    }
    Sink.Error(At(LineNumber), Diag::CatalogLineUnreadable, "unexpected line in a .po file",
               "an entry is msgctxt \"ns:key\", msgid \"\xE2\x80\xA6\", msgstr \"\xE2\x80\xA6\"");
}

void PoParser::ReadKeywordLine(std::string_view line, std::string_view keyword, std::string& target,
                               bool& seenFlag)
{
    const std::size_t quote = line.find('"', keyword.size());
    std::string error;
    // If the line has no quote, the start is set to its end, so ParsePoString fails with its
    // message about a missing string.
    if (!ParsePoString(line, quote == std::string_view::npos ? line.size() : quote, Scratch, error))
    {
        Sink.Error(At(LineNumber), Diag::CatalogLineUnreadable, std::string(keyword) + ": " + error,
                   "write " + std::string(keyword) + " \"text\"");
        return;
    }
    // The swap hands the decoded text over without copying and leaves the old buffer for the next
    // line.
    target.swap(Scratch);
    seenFlag = true;
    Entry.Current = &target;
}

void PoParser::FinishEntry()
{
    PoEntryState& e = Entry;
    // Nothing but comments was gathered, as with a licence block above a blank line: it is
    // forgotten without a message, along with its fuzzy mark.
    if (!e.bSeenContext && !e.bSeenSource && !e.bSeenTranslation && !e.bPlural)
    {
        ResetEntry();
        return;
    }
    const SourceLocation where = At(e.FirstLine);
    // Judged before completeness, since an entry with only msgstr[0] has no plain msgstr and would
    // otherwise be an error rather than a skipped entry.
    if (e.bPlural)
    {
        Sink.Warning(where, Diag::CatalogPluralSkipped, "translate each text with a single msgstr");
    }
    else if (!e.bSeenSource || !e.bSeenTranslation)
    {
        Sink.Error(where, Diag::CatalogLineUnreadable, "an entry needs a msgid and a msgstr",
                   "write msgid \"\xE2\x80\xA6\" then msgstr \"\xE2\x80\xA6\"");
    }
    else if (e.bSeenContext)
    {
        const std::size_t colon = e.Context.find(':');
        // The first colon splits: TavroSettings:page.graphics gives the namespace TavroSettings
        // and the key page.graphics. Later colons stay in the key, while ":key" and "ns:" are
        // refused because one side is empty.
        if (colon == std::string::npos || colon == 0 || colon + 1 == e.Context.size())
        {
            Sink.Warning(where, Diag::CatalogContextUnusable,
                         "msgctxt \"" + EscapeControls(e.Context) + "\" is not <namespace>:<key>",
                         "write msgctxt \"TavroSettings:page.graphics\"");
        }
        else
        {
            // The texts are moved out but the context is only copied from, as the lines below
            // still need it whole.
            PoEntry entry{e.Context.substr(0, colon), e.Context.substr(colon + 1), std::move(e.Source),
                          std::move(e.Translation), e.bFuzzy};
            // The size before the push is the index the new entry will get. For a repeated context
            // the slot keeps the older index, and the entry there is replaced in place, so the
            // other positions stay right.
            const auto [slot, inserted] = Positions.try_emplace(e.Context, Catalog.Entries.size());
            if (inserted)
            {
                Catalog.Entries.push_back(std::move(entry));
            }
            else
            {
                Sink.Warning(where, Diag::CatalogKeyTwice,
                             "msgctxt \"" + EscapeControls(e.Context) + "\" appears twice: the last one is kept",
                             "remove the older entry");
                Catalog.Entries[slot->second] = std::move(entry);
            }
        }
    }
    else if (!e.Source.empty())
    {
        Sink.Warning(where, Diag::CatalogContextUnusable, "this entry has no msgctxt: it matches no text",
                     "write msgctxt \"<namespace>:<key>\" before its msgid");
    }
    else
    {
        // The header; a later Language: line wins, also when its value is empty.
        std::string_view rest = e.Translation;
        while (!rest.empty())
        {
            const std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            // The rest advances before the prefix test, so skipping a line with continue cannot
            // loop forever.
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
            if (!StartsWith(line, "Language:"))
            {
                continue;
            }
            // Nine is the length of "Language:"; from "Language: de_DE" the trimming below leaves
            // de_DE.
            line.remove_prefix(9);
            while (!line.empty() && IsBlank(line.front()))
            {
                line.remove_prefix(1);
            }
            while (!line.empty() && (IsBlank(line.back()) || line.back() == '\r'))
            {
                line.remove_suffix(1);
            }
            // Copied, because the view points into the translation that ResetEntry is about to
            // clear.
            Language.assign(line);
        }
    }
    ResetEntry();
}

void PoParser::ResetEntry()
{
    Entry.Context.clear();
    Entry.Source.clear();
    Entry.Translation.clear();
    Entry.bSeenContext = false;
    Entry.bSeenSource = false;
    Entry.bSeenTranslation = false;
    Entry.bFuzzy = false;
    Entry.bPlural = false;
    // Zero is free to mean "not noted yet" because lines are counted from 1.
    Entry.FirstLine = 0;
    // Otherwise a stray quoted line after a blank one would be appended to a cleared text instead
    // of being reported.
    Entry.Current = nullptr;
}

} // namespace

// Decodes the quoted string whose opening quote is at start. On failure the value may hold the
// part decoded so far, so callers use it only after true.
bool ParsePoString(std::string_view line, std::size_t start, std::string& value, std::string& error)
{
    value.clear();
    if (start >= line.size() || line[start] != '"')
    {
        error = "expected a string in double quotes";
        return false;
    }
    std::size_t p = start + 1;
    while (true)
    {
        // Copy the run up to the next quote or backslash in one go.
        std::size_t run = p;
        while (run < line.size() && line[run] != '"' && line[run] != '\\')
        {
            ++run;
        }
        value.append(line.data() + p, run - p);
        p = run;
        if (p >= line.size())
        {
            error = "the string is not closed";
            return false;
        }
        if (line[p] == '"')
        {
            break;
        }
        // There is no character left to escape; the next round then finds the end of the line and
        // reports the string as not closed.
        if (p + 1 == line.size())
        {
            value += '\\'; // a backslash ending the line is kept as it is
            ++p;
            continue;
        }
        const char escaped = line[p + 1];
        // From here p is past the escaped character, so the numeric escapes read on from p and the
        // error below looks back at p - 1.
        p += 2;
        switch (escaped)
        {
        case '"': value += '"'; continue;
        case '\\': value += '\\'; continue;
        case 'a': value += '\a'; continue;
        case 'b': value += '\b'; continue;
        case 'f': value += '\f'; continue;
        case 'n': value += '\n'; continue;
        case 'r': value += '\r'; continue;
        case 't': value += '\t'; continue;
        case 'v': value += '\v'; continue;
        default: break;
        }
        // One to three octal digits: \101 is 1 * 64 + 0 * 8 + 1 = 65, the letter A. Three digits
        // can reach 511, so only the low byte is kept: \777 gives 255.
        if (escaped >= '0' && escaped <= '7')
        {
            unsigned code = static_cast<unsigned>(escaped - '0');
            for (int digits = 1; digits < 3 && p < line.size() && line[p] >= '0' && line[p] <= '7'; ++digits)
            {
                code = code * 8 + static_cast<unsigned>(line[p++] - '0');
            }
            value += static_cast<char>(code & 0xFF);
            continue;
        }
        // One or two hex digits: \x41 is 4 * 16 + 1 = 65, and in \x414 the last 4 is ordinary
        // text. An x with no digit after it falls through to the unknown escape.
        if (escaped == 'x' && p < line.size() && HexDigitValue(line[p]) >= 0)
        {
            int code = HexDigitValue(line[p++]);
            if (p < line.size() && HexDigitValue(line[p]) >= 0)
            {
                code = code * 16 + HexDigitValue(line[p++]);
            }
            value += static_cast<char>(code);
            continue;
        }
        error = "unknown escape \\" + EscapedCharacter(line, p - 1);
        return false;
    }
    // Only spaces and tabs may follow the closing quote.
    for (std::size_t rest = p + 1; rest < line.size(); ++rest)
    {
        if (!IsBlank(line[rest]))
        {
            error = "unexpected text after the string";
            return false;
        }
    }
    return true;
}

std::string PoLanguageFromFileName(const std::string& fileName)
{
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // Cut at the first dot, so de.ui.po gives de; a name without a dot is returned whole.
    return base.substr(0, base.find('.'));
}

SourceLocation PoLocation(const std::string& fileName, int line)
{
    return SourceLocation{std::make_shared<const std::string>(fileName), line, 1};
}

bool PoCatalog::Parse(std::string_view text, const std::string& fileName, PoCatalog& catalog,
                      Diagnostics& diagnostics)
{
    // The diagnostics may already hold errors from elsewhere, so success means that none were
    // added here. Warnings do not count, and entries read despite an error stay in the catalog.
    const int errorsBefore = diagnostics.ErrorCount();
    catalog.Language.clear();
    // The parser records positions counted from zero and starts with none known, so old entries
    // must not remain.
    catalog.Entries.clear();
    PoParser parser(fileName, catalog, diagnostics);
    parser.Run(text);
    // The header wins over the file name, and an empty Language: line counts as no header. The tag
    // is kept as written; TranslationTable::AddCatalog normalizes it, turning de_DE into de-DE.
    catalog.Language =
        parser.HeaderLanguage().empty() ? PoLanguageFromFileName(fileName) : parser.HeaderLanguage();
    return diagnostics.ErrorCount() == errorsBefore;
}

} // namespace zq
