// Hints for messages: edit distance, the closest known word, quoting and id helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zq
{

// Optimal-string-alignment distance, byte-wise and case-sensitive.
int EditDistance(const std::string& a, const std::string& b);

// Candidate names sorted once for many look-ups: a look-up reads only the names that share a
// prefix close to the word, so its cost does not grow with the list.
class SuggestionIndex
{
public:
    SuggestionIndex() = default;
    explicit SuggestionIndex(const std::vector<std::string>& candidates);

private:
    friend class SuggestionSearch;
    struct Entry
    {
        std::string lowered;
        std::size_t first = 0;   // position of its first candidate in the list
        std::string spelling;    // that candidate
        bool oneSpelling = true; // every candidate with this lowered text is spelled alike
    };
    std::vector<Entry> entries; // by lowered text, without empty names
    // For entry i and a depth d from 1 to its length, at runEnds[runStarts[i] + d - 1]: the first
    // entry after i whose text does not start with the first d bytes of entry i's; at the same
    // place in runShortest and runLongest, the shortest and the longest text of that run, and in
    // runFirst the earliest position in the list of its candidates.
    std::vector<std::size_t> runStarts;
    std::vector<std::size_t> runEnds;
    std::vector<std::uint32_t> runShortest;
    std::vector<std::uint32_t> runLongest;
    std::vector<std::size_t> runFirst;
};

// The work the suggestion searches of one compile may still do, in rows of their distance tables
// and candidates read. A search that would overrun it gives no suggestion, and so does every search
// after it: a recipe with many unknown names gets its hints' fallbacks once the budget is spent,
// and what the searches cost stays proportional to the recipe.
class SuggestionBudget
{
public:
    explicit SuggestionBudget(std::size_t steps = 0) : left(steps) {}
    std::size_t Left() const { return left; }

private:
    friend class SuggestionSearch;
    std::size_t left;
};

// A part of the candidates of one look-up: a list, read in order, or the index of one.
struct SuggestionSource
{
    SuggestionSource(const std::vector<std::string>& candidates) : list(&candidates) {}
    SuggestionSource(const SuggestionIndex& candidates) : index(&candidates) {}
    const std::vector<std::string>* list = nullptr;
    const SuggestionIndex* index = nullptr;
};

// The candidate (with its own letter case) that the word most likely meant, or an empty string.
std::string ClosestMatch(std::string_view word, const std::vector<std::string>& candidates);
// The same over the parts taken as one list, one after another; with a budget, the search spends
// from it and gives no suggestion once it is spent.
std::string ClosestMatch(std::string_view word, std::initializer_list<SuggestionSource> parts,
                         SuggestionBudget* budget = nullptr);

// "did you mean 'x'?" when a candidate is close enough, else the fallback.
std::string DidYouMeanHint(std::string_view word, const std::vector<std::string>& candidates,
                           const std::string& fallback);
std::string DidYouMeanHint(std::string_view word, std::initializer_list<SuggestionSource> parts,
                           const std::string& fallback, SuggestionBudget* budget = nullptr);

// The text between single quotes; control bytes are escaped so the message stays one line.
std::string Quote(std::string_view text);

// The first `limit` names joined by ", ", with ", …" when some were left out.
std::string JoinNames(const std::vector<std::string>& names, std::size_t limit);

// The JSON reader's description of a raw byte: 'c' for printable ASCII, else "byte 0x.." .
std::string DescribeByte(unsigned char byte);

// The text with string-literal escapes, without the surrounding quotes.
std::string EscapeString(std::string_view text);

// The text with only its control bytes escaped as EscapeString does (quotes and backslashes stay),
// so that outside text quoted in a message keeps the message on one line.
std::string EscapeControls(std::string_view text);

// The text in double quotes with its control bytes escaped: outside text named in a message.
std::string QuotedControls(std::string_view text);

// The text with A-Z turned to a-z; other bytes stay.
std::string LowerAscii(std::string_view text);

// The longest prefix of at most maxBytes that does not split a UTF-8 character; every cut of a
// text for a message goes through it.
std::string CutText(std::string_view text, std::size_t maxBytes);

bool EqualsNoCase(std::string_view a, std::string_view b);

template <std::size_t N>
bool IsOneOf(std::string_view text, const char* const (&words)[N])
{
    for (const char* word : words)
    {
        if (text == word)
        {
            return true;
        }
    }
    return false;
}

} // namespace zq
