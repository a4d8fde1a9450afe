// Hints for messages: edit distance, the closest known word, quoting and id helpers.
#include "ZQHints.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zq
{

namespace
{

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}


bool IsControlByte(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

void AppendControlEscape(std::string& out, unsigned char byte)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    if (byte == '\n')
    {
        out += "\\n";
    }
    else if (byte == '\t')
    {
        out += "\\t";
    }
    else
    {
        out += "\\u{";
        if (byte >= 0x10)
        {
            out += hexDigits[byte >> 4];
        }
        out += hexDigits[byte & 0x0F];
        out += '}';
    }
}

} // namespace

int EditDistance(const std::string& a, const std::string& b)
{
    const std::size_t width = b.size() + 1;
    std::vector<int> beforeLast(width, 0);
    std::vector<int> last(width, 0);
    std::vector<int> current(width, 0);
    for (std::size_t k = 0; k < width; ++k)
    {
        last[k] = static_cast<int>(k);
    }
    for (std::size_t j = 1; j <= a.size(); ++j)
    {
        current[0] = static_cast<int>(j);
        for (std::size_t k = 1; k < width; ++k)
        {
            const int substitution = last[k - 1] + (a[j - 1] == b[k - 1] ? 0 : 1);
            int best = std::min({last[k] + 1, current[k - 1] + 1, substitution});
            if (j > 1 && k > 1 && a[j - 1] == b[k - 2] && a[j - 2] == b[k - 1])
            {
                best = std::min(best, beforeLast[k - 2] + 1);
            }
            current[k] = best;
        }
        std::swap(beforeLast, last);
        std::swap(last, current);
    }
    return last[width - 1];
}

namespace
{

// A match must be closer than this, by the length of the word.
int MatchLimit(std::size_t length)
{
    return length <= 3 ? 2 : length <= 6 ? 3 : 4;
}

std::size_t Difference(std::size_t a, std::size_t b)
{
    return a > b ? a - b : b - a;
}

} // namespace

SuggestionIndex::SuggestionIndex(const std::vector<std::string>& candidates)
{
    std::vector<std::string> lowered(candidates.size());
    std::vector<std::size_t> order;
    order.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        if (!candidates[i].empty())
        {
            lowered[i] = LowerAscii(candidates[i]);
            order.push_back(i);
        }
    }
    // Stable, so the candidates of one lowered text stay in list order and the first comes first.
    std::stable_sort(order.begin(), order.end(),
                     [&lowered](std::size_t a, std::size_t b) { return lowered[a] < lowered[b]; });
    for (const std::size_t position : order)
    {
        if (!entries.empty() && entries.back().lowered == lowered[position])
        {
            Entry& same = entries.back();
            same.oneSpelling = same.oneSpelling && same.spelling == candidates[position];
            continue;
        }
        entries.push_back(Entry{std::move(lowered[position]), position, candidates[position], true});
    }
    // From the last entry back: the run of entry i at depth d ends right after it when the next
    // entry shares fewer than d bytes with it, else where the next entry's run of that depth ends.
    runStarts.assign(entries.size() + 1, 0);
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        runStarts[i + 1] = runStarts[i] + entries[i].lowered.size();
    }
    runEnds.assign(runStarts.back(), 0);
    runShortest.assign(runStarts.back(), 0);
    runLongest.assign(runStarts.back(), 0);
    runFirst.assign(runStarts.back(), 0);
    for (std::size_t i = entries.size(); i-- > 0;)
    {
        const std::string& text = entries[i].lowered;
        const auto size = static_cast<std::uint32_t>(text.size());
        std::size_t shared = 0;
        if (i + 1 < entries.size())
        {
            const std::string& after = entries[i + 1].lowered;
            while (shared < text.size() && shared < after.size() && text[shared] == after[shared])
            {
                ++shared;
            }
        }
        for (std::size_t depth = 1; depth <= text.size(); ++depth)
        {
            const std::size_t at = runStarts[i] + depth - 1;
            if (depth > shared)
            {
                runEnds[at] = i + 1;
                runShortest[at] = size;
                runLongest[at] = size;
                runFirst[at] = entries[i].first;
                continue;
            }
            const std::size_t next = runStarts[i + 1] + depth - 1;
            runEnds[at] = runEnds[next];
            runShortest[at] = std::min(size, runShortest[next]);
            runLongest[at] = std::max(size, runLongest[next]);
            runFirst[at] = std::min(entries[i].first, runFirst[next]);
        }
    }
}

// One look-up over its parts, as the scan of one list: first the closest candidate, the earliest of
// equally close ones; when none is close, the only candidate the word starts.
class SuggestionSearch
{
public:
    SuggestionSearch(std::string_view word, SuggestionBudget* searchBudget)
        : budget(searchBudget),
          lowered(LowerAscii(word)),
          length(lowered.size()),
          limit(MatchLimit(length)),
          widest(limit - 1),
          far(limit),
          width(static_cast<std::size_t>(2 * widest + 3))
    {
        // A text ends within this many rows: past the word's length by more than the widest bound,
        // every cell of a row is past it.
        const std::size_t rows = length + static_cast<std::size_t>(widest) + 3;
        cells.reserve(rows * width);
        rowMins.reserve(rows);
        cells.assign(width, far);
        for (std::size_t k = 0; k <= length && k <= static_cast<std::size_t>(widest) + 1; ++k)
        {
            cells[Slot(0, k)] = std::min(static_cast<int>(k), far);
        }
        rowMins.assign(1, 0);
    }

    std::string Run(std::initializer_list<SuggestionSource> parts)
    {
        if (lowered.empty())
        {
            return {};
        }
        for (const SuggestionSource& part : parts)
        {
            if (part.list != nullptr)
            {
                ScanList(*part.list);
            }
            else if (part.index != nullptr)
            {
                WalkIndex(*part.index);
            }
        }
        if (overrun)
        {
            return {};
        }
        if (best != nullptr)
        {
            return *best;
        }
        if (length < 3)
        {
            return {};
        }
        // A word too short for the distance may still be the only start of one candidate.
        for (const SuggestionSource& part : parts)
        {
            if (part.list != nullptr)
            {
                if (!Spend(part.list->size()))
                {
                    return {};
                }
                for (const std::string& candidate : *part.list)
                {
                    if (candidate.size() > length && StartsWithWord(candidate))
                    {
                        CountStart(candidate);
                    }
                }
            }
            else if (part.index != nullptr)
            {
                CountStarts(*part.index);
            }
        }
        return count == 1 ? *only : std::string();
    }

private:
    using Entry = SuggestionIndex::Entry;

    // The table of optimal-string-alignment distances of the word against a candidate read byte by
    // byte: row t holds the distances of the candidate's first t bytes to each prefix of the word.
    // A row keeps only the cells within the widest bound of its diagonal, and every cell past the
    // bound reads as far, so a row costs a few cells whatever the lengths; the rows of a prefix the
    // next candidate shares are kept for it.
    std::size_t Slot(std::size_t t, std::size_t k) const
    {
        return t * width + (k + static_cast<std::size_t>(widest) + 1 - t);
    }

    int Cell(std::size_t t, std::size_t k) const
    {
        if (k + static_cast<std::size_t>(widest) + 1 < t || k + static_cast<std::size_t>(widest) + 1 - t >= width)
        {
            return far;
        }
        return cells[Slot(t, k)];
    }

    // How far a text of `shortest` to `longest` bytes stays from the word in length after row t and
    // word prefix k: every later edit keeps that difference or narrows it by one at most.
    int LengthGap(std::size_t t, std::size_t k, std::size_t shortest, std::size_t longest) const
    {
        // The text length at which what is left of the text and of the word are alike long.
        const std::size_t even = length - k + t;
        const std::size_t gap = even < shortest ? shortest - even : even > longest ? even - longest : 0;
        return static_cast<int>(std::min(gap, static_cast<std::size_t>(far)));
    }

    // Row t from the two rows before it; returns its floor for texts of `shortest` to `longest`
    // bytes (RowFloor). In a row, slot s holds the cell of word prefix k = s + t - widest - 1, so the
    // cells a cell reads sit at fixed slots: above at s + 1 of the row before, diagonal at s of it,
    // left at s - 1, and the transposed pair at s of row t - 2.
    int ComputeRow(std::size_t t, std::string_view text, int bound, std::size_t shortest, std::size_t longest)
    {
        if (cells.size() < (t + 1) * width)
        {
            cells.resize((t + 1) * width);
            rowMins.resize(t + 1);
        }
        int* const row = cells.data() + t * width;
        const int* const above = row - width;
        const int* const twoAbove = t > 1 ? above - width : nullptr;
        std::fill(row, row + width, far);
        const std::size_t centre = static_cast<std::size_t>(widest) + 1;
        int rowMin = far;
        int floor = far;
        if (t <= centre)
        {
            row[centre - t] = rowMin = std::min(static_cast<int>(t), far);
            floor = rowMin + LengthGap(t, 0, shortest, longest);
        }
        const char byte = LowerAscii(text[t - 1]);
        const char before = t > 1 ? LowerAscii(text[t - 2]) : '\0';
        const std::size_t reach = static_cast<std::size_t>(bound);
        const std::size_t first = t > reach + 1 ? t - reach : 1;
        const std::size_t last = std::min(length, t + reach);
        for (std::size_t k = first; k <= last; ++k)
        {
            const std::size_t s = k + centre - t;
            int cell = std::min({above[s + 1] + 1, row[s - 1] + 1, above[s] + (lowered[k - 1] == byte ? 0 : 1)});
            if (twoAbove != nullptr && k > 1 && byte == lowered[k - 2] && before == lowered[k - 1])
            {
                cell = std::min(cell, twoAbove[s] + 1);
            }
            row[s] = std::min(cell, far);
            rowMin = std::min(rowMin, row[s]);
            floor = std::min(floor, row[s] + LengthGap(t, k, shortest, longest));
        }
        rowMins[t] = rowMin;
        return floor;
    }

    // The least distance a text of `shortest` to `longest` bytes can end at from row t: a cell of
    // the row plus the difference in length still left.
    int RowFloor(std::size_t t, std::size_t shortest, std::size_t longest) const
    {
        const int* const row = cells.data() + t * width;
        int floor = far;
        for (std::size_t s = 0; s < width; ++s)
        {
            // Slot s of row t holds the cell of word prefix k = s + t - widest - 1.
            if (row[s] >= floor || s + t < static_cast<std::size_t>(widest) + 1)
            {
                continue;
            }
            const std::size_t k = s + t - static_cast<std::size_t>(widest) - 1;
            if (k <= length)
            {
                floor = std::min(floor, row[s] + LengthGap(t, k, shortest, longest));
            }
        }
        return floor;
    }

    // Reads the rows of the text past those it shares with the text read before: the depth at which
    // every text with that prefix is past the bound (or, by `firsts`, comes at or after `before` in
    // the list), or 0 when the whole text was read. The texts of that prefix are from
    // `shortest[depth - 1]` to `longest[depth - 1]` bytes long; without those, the text is the only
    // one. A cell within the bound is exact; the bound only shrinks, so rows kept from before stay
    // right.
    std::size_t ReadRows(std::string_view text, int bound, const std::uint32_t* shortest = nullptr,
                         const std::uint32_t* longest = nullptr, const std::size_t* firsts = nullptr,
                         std::size_t before = 0)
    {
        const std::size_t most = std::min({keptRows, previous.size(), text.size()});
        std::size_t shared = 0;
        while (shared < most && LowerAscii(previous[shared]) == LowerAscii(text[shared]))
        {
            ++shared;
        }
        previous = text;
        for (std::size_t t = shared + 1; t <= text.size(); ++t)
        {
            // A run whose every candidate comes after `before` in the list cannot give the answer.
            if (firsts != nullptr && firsts[t - 1] >= before)
            {
                keptRows = t - 1;
                return t;
            }
            if (!Spend(1))
            {
                keptRows = t - 1;
                return t;
            }
            const std::size_t shortestText = shortest != nullptr ? shortest[t - 1] : text.size();
            const std::size_t longestText = longest != nullptr ? longest[t - 1] : text.size();
            // A row follows from the row before and, one more away, the row before that: every
            // longer text passes one of the two, the row before at one more edit.
            if (ComputeRow(t, text, bound, shortestText, longestText) > bound &&
                (rowMins[t - 1] >= bound || RowFloor(t - 1, shortestText, longestText) + 1 > bound))
            {
                keptRows = t;
                return t;
            }
        }
        keptRows = text.size();
        return 0;
    }

    // Counts work against the budget; false, for good, once it is spent.
    bool Spend(std::size_t steps)
    {
        if (budget == nullptr)
        {
            return true;
        }
        if (overrun || budget->left < steps)
        {
            budget->left = 0;
            overrun = true;
            return false;
        }
        budget->left -= steps;
        return true;
    }

    // The distance of a text whose rows were read whole, when it is a match at most `bound` away.
    bool IsMatch(std::size_t size, int bound, int& distance) const
    {
        distance = Cell(size, length);
        return distance <= bound && distance < static_cast<int>(std::max(length, size));
    }

    void ScanList(const std::vector<std::string>& candidates)
    {
        for (const std::string& candidate : candidates)
        {
            const int bound = limit - 1;
            if (bound < 0 || !Spend(1))
            {
                return;
            }
            int distance = 0;
            if (candidate.empty() || Difference(candidate.size(), length) > static_cast<std::size_t>(bound) ||
                ReadRows(candidate, bound) != 0 || !IsMatch(candidate.size(), bound, distance))
            {
                continue;
            }
            limit = distance;
            best = &candidate;
        }
    }

    // The scan of the list the index was made from. The entries come by text, not in list order, so
    // the index is walked with bounds 0, 1, 2 ... until a walk finds a match: every match of that
    // walk is the closest, and the one whose candidate comes first is the scan's. A tight bound
    // is what keeps a walk short; a prefix past the bound skips every entry that starts with it.
    void WalkIndex(const SuggestionIndex& index)
    {
        const std::vector<Entry>& entries = index.entries;
        if (limit <= 0)
        {
            return;
        }
        // Within no distance, only the word itself matches.
        const auto same = FirstNotBeforeWord(entries);
        if (same != entries.end() && same->lowered == lowered)
        {
            limit = 0;
            best = &same->spelling;
            return;
        }
        for (int bound = 1; bound < limit; ++bound)
        {
            // Rows read under a smaller bound hold cells that a larger one needs exactly.
            keptRows = 0;
            previous = {};
            const Entry* found = nullptr;
            for (std::size_t i = 0; i < entries.size();)
            {
                // The lengths of the texts that share each prefix end a run once no length left can
                // come within the bound; the rows of a text too short are those of its run.
                const Entry& entry = entries[i];
                const std::size_t run = index.runStarts[i];
                if (!Spend(1))
                {
                    return;
                }
                const std::size_t depth =
                    ReadRows(entry.lowered, bound, index.runShortest.data() + run, index.runLongest.data() + run,
                             found != nullptr ? index.runFirst.data() + run : nullptr,
                             found != nullptr ? found->first : 0);
                if (overrun)
                {
                    return;
                }
                if (depth != 0)
                {
                    i = index.runEnds[run + depth - 1];
                    continue;
                }
                int distance = 0;
                if (IsMatch(entry.lowered.size(), bound, distance) && (found == nullptr || entry.first < found->first))
                {
                    found = &entry;
                }
                ++i;
            }
            if (found != nullptr)
            {
                limit = bound;
                best = &found->spelling;
                return;
            }
        }
    }

    std::vector<Entry>::const_iterator FirstNotBeforeWord(const std::vector<Entry>& entries) const
    {
        return std::lower_bound(entries.begin(), entries.end(), lowered,
                                [](const Entry& entry, const std::string& text) { return entry.lowered < text; });
    }

    bool StartsWithWord(const std::string& candidate) const
    {
        for (std::size_t i = 0; i < length; ++i)
        {
            if (LowerAscii(candidate[i]) != lowered[i])
            {
                return false;
            }
        }
        return true;
    }

    // Counts the candidates the word starts as the scan does: a run of one spelling counts once.
    void CountStart(const std::string& candidate)
    {
        if (previousStart == nullptr || *previousStart != candidate)
        {
            ++count;
            only = &candidate;
        }
        previousStart = &candidate;
    }

    void CountStarts(const SuggestionIndex& index)
    {
        const std::vector<Entry>& entries = index.entries;
        auto first = FirstNotBeforeWord(entries);
        if (first != entries.end() && first->lowered == lowered)
        {
            ++first; // the word itself is no longer candidate
        }
        const auto startsWithWord = [this](const Entry& entry) { return entry.lowered.compare(0, length, lowered) == 0; };
        if (first == entries.end() || !startsWithWord(*first))
        {
            return;
        }
        const auto second = first + 1;
        if (!first->oneSpelling || (second != entries.end() && startsWithWord(*second)))
        {
            count = 2; // two spellings at least: no start is the only one
            return;
        }
        CountStart(first->spelling);
    }

    SuggestionBudget* budget = nullptr;
    bool overrun = false; // the budget ran out: the search gives no suggestion
    std::string lowered;
    std::size_t length = 0;
    int limit = 0; // a match must be closer than this
    int widest = 0;
    int far = 0;
    std::size_t width = 0;
    std::vector<int> cells;
    std::vector<int> rowMins;
    std::string_view previous;
    std::size_t keptRows = 0;
    const std::string* best = nullptr;
    int count = 0;
    const std::string* only = nullptr;
    const std::string* previousStart = nullptr;
};

std::string ClosestMatch(std::string_view word, const std::vector<std::string>& candidates)
{
    return ClosestMatch(word, {SuggestionSource(candidates)});
}

std::string ClosestMatch(std::string_view word, std::initializer_list<SuggestionSource> parts,
                         SuggestionBudget* budget)
{
    if (budget != nullptr && budget->Left() == 0)
    {
        return {};
    }
    return SuggestionSearch(word, budget).Run(parts);
}

std::string DidYouMeanHint(std::string_view word, const std::vector<std::string>& candidates,
                           const std::string& fallback)
{
    return DidYouMeanHint(word, {SuggestionSource(candidates)}, fallback);
}

std::string DidYouMeanHint(std::string_view word, std::initializer_list<SuggestionSource> parts,
                           const std::string& fallback, SuggestionBudget* budget)
{
    const std::string match = ClosestMatch(word, parts, budget);
    if (match.empty())
    {
        return fallback;
    }
    return "did you mean " + Quote(match) + "?";
}

std::string Quote(std::string_view text)
{
    return "'" + EscapeControls(text) + "'";
}

std::string JoinNames(const std::vector<std::string>& names, std::size_t limit)
{
    const std::size_t shown = std::min(limit, names.size());
    std::string out;
    for (std::size_t i = 0; i < shown; ++i)
    {
        if (i > 0)
        {
            out += ", ";
        }
        out += names[i];
    }
    if (names.size() > limit)
    {
        out += ", \xE2\x80\xA6";
    }
    return out;
}

std::string DescribeByte(unsigned char byte)
{
    if (byte >= 0x21 && byte <= 0x7E)
    {
        return std::string{'\'', static_cast<char>(byte), '\''};
    }
    static constexpr char hexDigits[] = "0123456789abcdef";
    return std::string("byte 0x") + hexDigits[byte >> 4] + hexDigits[byte & 0x0F];
}

std::string EscapeString(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"')
        {
            out += "\\\"";
        }
        else if (c == '\\')
        {
            out += "\\\\";
        }
        else if (IsControlByte(byte))
        {
            AppendControlEscape(out, byte);
        }
        else
        {
            out += c;
        }
    }
    return out;
}

std::string LowerAscii(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return LowerAscii(c); });
    return out;
}

std::string QuotedControls(std::string_view text)
{
    return "\"" + EscapeControls(text) + "\"";
}

std::string EscapeControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControlByte(byte))
        {
            AppendControlEscape(out, byte);
        }
        else
        {
            out += c;
        }
    }
    return out;
}

std::string CutText(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
    {
        return std::string(text);
    }
    // Step back over at most three continuation bytes to the lead byte of the character at the
    // cut; when that character reaches past the cut, the cut ends before it.
    std::size_t lead = maxBytes;
    while (lead > 0 && maxBytes - lead < 3 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80)
    {
        --lead;
    }
    const auto first = static_cast<unsigned char>(text[lead]);
    const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    const bool splits = lead < maxBytes && first >= 0xC0 && lead + length > maxBytes;
    return std::string(text.substr(0, splits ? lead : maxBytes));
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
        {
            return false;
        }
    }
    return true;
}

} // namespace zq
