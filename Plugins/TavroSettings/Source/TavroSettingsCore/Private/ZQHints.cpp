/*
 * Builds the wording that messages share: spelling suggestions, quoted names, joined name lists,
 * and text with its control bytes made visible. DidYouMeanHint asks ClosestMatch for a candidate,
 * which scores the names with EditDistance and falls back to a prefix search, and the result is
 * wrapped by Quote. All functions work on bytes and keep no state between calls. Case folding
 * covers ASCII letters, while bytes of multi-byte UTF-8 characters pass through the escapers
 * unchanged.
 */
#include "ZQHints.h"

#include <algorithm>

namespace zq
{

namespace
{

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(const std::string& text)
{
    std::string out = text;
    // The lambda picks the char overload; the bare name is overloaded, so std::transform could not
    // deduce which one is meant.
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return LowerAscii(c); });
    return out;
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

// Counts the insertions, deletions, substitutions and swaps of neighbouring bytes that turn a into
// b, keeping just three rows of the usual table. "ab" to "ba" costs 1 through the swap rule rather
// than 2 substitutions. Either argument may be empty; the result is then the length of the other.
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
            // The swap case looks two rows and two columns back, hence the guard that both j and k
            // exceed 1.
            if (j > 1 && k > 1 && a[j - 1] == b[k - 2] && a[j - 2] == b[k - 1])
            {
                best = std::min(best, beforeLast[k - 2] + 1);
            }
            current[k] = best;
        }
        // Rotates the rows without copying: the finished row ends up in last, the one before it in
        // beforeLast, and the oldest buffer is reused as current. That is why the answer is read
        // from last.
        std::swap(beforeLast, last);
        std::swap(last, current);
    }
    return last[width - 1];
}

std::string ClosestMatch(const std::string& word, const std::vector<std::string>& candidates)
{
    if (word.empty() || candidates.empty())
    {
        return {};
    }
    const std::string lowered = LowerAscii(word);
    const std::size_t n = lowered.size();
    // The limit is exclusive: words of up to 3 bytes allow 1 edit, 4 to 6 allow 2, longer ones 3.
    // Each hit lowers it, so a later candidate must be strictly closer and the first one wins a
    // tie.
    int limit = n <= 3 ? 2 : n <= 6 ? 3 : 4;
    const std::string* best = nullptr;
    for (const std::string& candidate : candidates)
    {
        if (candidate.empty())
        {
            continue;
        }
        const int distance = EditDistance(lowered, LowerAscii(candidate));
        const int longer = static_cast<int>(std::max(n, candidate.size()));
        // A distance equal to the longer length means nothing was kept. Without this test "a"
        // would suggest "b" at distance 1.
        if (distance < longer && distance < limit)
        {
            limit = distance;
            best = &candidate;
        }
    }
    if (best != nullptr)
    {
        return *best;
    }
    if (n < 3)
    {
        return {};
    }
    // A word too short for the distance may still be the only start of one candidate.
    const std::string* only = nullptr;
    const std::string* previous = nullptr;
    int count = 0;
    for (const std::string& candidate : candidates)
    {
        if (candidate.size() <= n || LowerAscii(candidate).compare(0, n, lowered) != 0)
        {
            continue;
        }
        // Equal neighbours among the matches count once. Repeats split by another match need no
        // care, since that other match already makes the prefix ambiguous.
        if (previous == nullptr || *previous != candidate)
        {
            ++count;
            only = &candidate;
        }
        previous = &candidate;
    }
    return count == 1 ? *only : std::string();
}

std::string DidYouMeanHint(const std::string& word, const std::vector<std::string>& candidates,
                           const std::string& fallback)
{
    const std::string match = ClosestMatch(word, candidates);
    if (match.empty())
    {
        return fallback;
    }
    return "did you mean " + Quote(match) + "?";
}

std::string Quote(const std::string& text)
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
    // The space, 0x20, is left out of the quoted range and reads as "byte 0x20", as do control and
    // non-ASCII bytes in their own hex form.
    if (byte >= 0x21 && byte <= 0x7E)
    {
        return std::string{'\'', static_cast<char>(byte), '\''};
    }
    static constexpr char hexDigits[] = "0123456789abcdef";
    return std::string("byte 0x") + hexDigits[byte >> 4] + hexDigits[byte & 0x0F];
}

std::string EscapeString(const std::string& text)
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

// Unlike EscapeString, leaves quotes and backslashes alone, so the result is for display and
// cannot be turned back into the input unambiguously.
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
    // Reading text[maxBytes] is in range because the text is longer than maxBytes here.
    while (lead > 0 && maxBytes - lead < 3 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80)
    {
        --lead;
    }
    const auto first = static_cast<unsigned char>(text[lead]);
    const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    // With the bytes 61 C3 A9 and maxBytes 2, lead steps back to 1, where a two-byte character
    // ends at 3, past the cut, so only 61 is kept. If lead never moved, the cut already falls
    // between characters.
    const bool splits = lead < maxBytes && first >= 0xC0 && lead + length > maxBytes;
    return std::string(text.substr(0, splits ? lead : maxBytes));
}

bool EqualsNoCase(const std::string& a, const std::string& b)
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
