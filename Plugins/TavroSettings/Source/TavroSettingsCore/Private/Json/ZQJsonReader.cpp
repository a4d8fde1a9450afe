// The strict JSON reader: one pass over the text, open containers on an explicit stack, and the
// document's nodes and texts in an arena of its own.
#include "ZQJson.h"

#include "ZQHints.h"
#include "Json/ZQJsonStorage.h"
#include "Json/ZQJsonText.h"
#include "ZQUtf8.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <system_error>
#include <type_traits>
#include <utility>

// The steps below run once per value or per key. Forced inline into the parse loop, they cost no
// call and keep the reader's state in registers instead of storing and reloading it each time.
#if defined(_MSC_VER)
#define ZQ_JSON_STEP __forceinline
#else
#define ZQ_JSON_STEP [[gnu::always_inline]] inline
#endif

namespace zq
{

namespace
{

using json_detail::Access;
using json_detail::Arena;
using json_detail::SkipStringRun;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The character after a backslash as a message shows it: control bytes escaped, a non-ASCII
// character whole, and U+FFFD for a byte that starts none, so the message stays one line of UTF-8.
std::string EscapedCharacterAt(const unsigned char* p, std::size_t available)
{
    if (p[0] < 0x80)
    {
        return EscapeControls(std::string_view(reinterpret_cast<const char*>(p), 1));
    }
    const DecodedCharacter character =
        DecodeUtf8OrReplace(std::string_view(reinterpret_cast<const char*>(p), available), 0);
    if (!character.valid)
    {
        return "\xEF\xBF\xBD";
    }
    return std::string(reinterpret_cast<const char*>(p), character.length);
}

std::string KeyMessage(const char* before, std::string_view key)
{
    return before + EscapeControls(key) + "\"";
}

// The offset of the first byte from p that is no JSON whitespace, or size. Most calls meet no
// whitespace at all, which the first test settles.
ZQ_JSON_STEP std::size_t SkipBlanks(const char* data, std::size_t p, std::size_t size)
{
    for (; p < size; ++p)
    {
        const char c = data[p];
        if (c > ' ' || (c != ' ' && c != '\n' && c != '\r' && c != '\t'))
        {
            break;
        }
    }
    return p;
}

// One escape at the backslash at p, appended to out; p moves past it. Saved documents hold few
// escapes, so this stays out of the string loop.
bool ReadEscape(JsonReader& reader, std::size_t quote, std::size_t& p, std::string& out)
{
    const auto* const bytes = reinterpret_cast<const unsigned char*>(reader.data);
    const std::size_t size = reader.size;
    if (p + 1 == size)
    {
        return reader.Fail(quote, "unterminated string");
    }
    const unsigned char escaped = bytes[p + 1];
    switch (escaped)
    {
    case '"':
    case '/':
    case '\\':
        out += static_cast<char>(escaped);
        break;
    case 'b':
        out += '\b';
        break;
    case 'f':
        out += '\f';
        break;
    case 'n':
        out += '\n';
        break;
    case 'r':
        out += '\r';
        break;
    case 't':
        out += '\t';
        break;
    case 'u':
    {
        std::uint16_t unit = 0;
        if (!reader.ReadHex4(p + 2, unit))
        {
            return false;
        }
        std::uint32_t codePoint = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF)
        {
            std::uint16_t low = 0;
            if (p + 7 >= size || bytes[p + 6] != '\\' || bytes[p + 7] != 'u')
            {
                return reader.Fail(p, "lone surrogate in \\u escape");
            }
            if (!reader.ReadHex4(p + 8, low))
            {
                return false;
            }
            if (low < 0xDC00 || low > 0xDFFF)
            {
                return reader.Fail(p, "lone surrogate in \\u escape");
            }
            codePoint = 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                        (static_cast<std::uint32_t>(low) - 0xDC00);
            p += 6;
        }
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
        {
            return reader.Fail(p, "lone surrogate in \\u escape");
        }
        AppendUtf8(out, codePoint);
        p += 4;
        break;
    }
    default:
        return reader.Fail(p, "invalid escape \\" + EscapedCharacterAt(bytes + p + 1, size - p - 1) +
                                  " (allowed: \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)");
    }
    p += 2;
    return true;
}

// The byte order of two keys (below 0, 0 or above 0), eight bytes at a time: keys of one object
// often share long prefixes, and a library call costs more than the comparison of a short key.
ZQ_JSON_STEP int CompareKeys(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little)
    {
        for (; i + 8 <= common; i += 8)
        {
            std::uint64_t x = 0;
            std::uint64_t y = 0;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x != y)
            {
                i += static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
                break;
            }
        }
    }
    for (; i < common; ++i)
    {
        if (a[i] != b[i])
        {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A value read while its container is still open. Its text and storage already sit in the
// document's arena; the container copies it into place when it closes.
struct OpenEntry
{
    std::string_view key; // in objects
    JsonKind kind = JsonKind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string_view text;
    void* storage = nullptr; // the JsonArray or JsonObject, by kind; null when empty
};

// The entries of the open containers, one after the other. It grows with realloc, which extends a
// large block in place or remaps its pages, where a vector would copy it into fresh pages each time.
class EntryStack
{
public:
    static_assert(std::is_trivially_copyable_v<OpenEntry>);

    EntryStack() = default;
    EntryStack(const EntryStack&) = delete;
    EntryStack& operator=(const EntryStack&) = delete;
    ~EntryStack()
    {
        std::free(first);
    }

    OpenEntry* data()
    {
        return first;
    }
    std::size_t size() const
    {
        return count;
    }
    const OpenEntry& back() const
    {
        return first[count - 1];
    }
    // The place after the last entry, where the next value is read in place: filled field by
    // field and never copied, a copy of a struct just written costs a stall. Push makes it an entry.
    OpenEntry& Slot()
    {
        if (count == capacity)
        {
            Grow();
        }
        return first[count];
    }
    void Push()
    {
        ++count;
    }
    // Drops the entries from `size` on.
    void resize(std::size_t size)
    {
        count = size;
    }

private:
    void Grow()
    {
        const std::size_t larger = capacity < 64 ? 64 : capacity * 2;
        void* const grown = std::realloc(first, larger * sizeof(OpenEntry));
        if (grown == nullptr)
        {
            throw std::bad_alloc();
        }
        first = static_cast<OpenEntry*>(grown);
        capacity = larger;
    }

    OpenEntry* first = nullptr;
    std::size_t count = 0;
    std::size_t capacity = 0;
};

// What the parse of one document builds: the arena, the entries of the open containers one after
// the other, and the look-ups for keys that came out of order.
struct DocumentBuilder
{
    // Objects with keys out of order are searched key by key up to this many members; larger ones
    // get an index, so that no document costs more than n log n to check.
    static constexpr std::size_t LongestSearchedObject = 16;

    std::size_t textSize = 0;
    Arena* arena = nullptr;
    EntryStack entries;
    std::vector<JsonReader::Frame> frames;
    std::vector<std::set<std::string_view>> keyIndexes; // by depth, for large objects out of order
    std::string decoded; // a string with escapes, while it is decoded
    std::vector<const OpenEntry*> keyOrder; // the entries of an object out of order, sorted

    explicit DocumentBuilder(std::size_t documentSize) : textSize(documentSize)
    {
    }
    DocumentBuilder(const DocumentBuilder&) = delete;
    DocumentBuilder& operator=(const DocumentBuilder&) = delete;
    ~DocumentBuilder()
    {
        if (arena != nullptr)
        {
            json_detail::ReleaseArena(*arena);
        }
    }

    Arena& Memory()
    {
        if (arena == nullptr)
        {
            // About twice the text holds a saved settings document in one or two chunks.
            constexpr std::size_t smallest = 1024;
            constexpr std::size_t largest = std::size_t{1} << 16;
            arena = new Arena(std::clamp(textSize * 2, smallest, largest));
        }
        return *arena;
    }

    // A copy of bytes in the arena.
    std::string_view Keep(std::string_view bytes)
    {
        if (bytes.empty())
        {
            return {};
        }
        char* const copy = Memory().AllocateArray<char>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), copy);
        return std::string_view(copy, bytes.size());
    }

    // False when the open object at the top already holds the key.
    bool IsNewKey(JsonReader::Frame& frame, std::string_view key)
    {
        const std::size_t count = entries.size() - frame.first;
        if (count == 0)
        {
            return true;
        }
        if (frame.keysInOrder)
        {
            const int order = CompareKeys(entries.back().key, key);
            if (order < 0)
            {
                return true;
            }
            if (order == 0)
            {
                return false;
            }
            frame.keysInOrder = false;
        }
        const std::size_t depth = frames.size() - 1;
        if (depth < keyIndexes.size() && !keyIndexes[depth].empty())
        {
            return keyIndexes[depth].insert(key).second;
        }
        const OpenEntry* const first = entries.data() + frame.first;
        const OpenEntry* const last = entries.data() + entries.size();
        if (std::any_of(first, last, [&](const OpenEntry& entry) {
                return entry.key.size() == key.size() && CompareKeys(entry.key, key) == 0;
            }))
        {
            return false;
        }
        if (count >= LongestSearchedObject)
        {
            keyIndexes.resize(std::max(keyIndexes.size(), depth + 1));
            std::set<std::string_view>& index = keyIndexes[depth];
            for (const OpenEntry* entry = first; entry != last; ++entry)
            {
                index.insert(entry->key);
            }
            index.insert(key);
        }
        return true;
    }

    // Fills a value in place from an entry, borrowing its text and storage from the arena.
    static void Place(JsonValue& value, const OpenEntry& entry)
    {
        value.kind = entry.kind;
        value.boolean = entry.boolean;
        value.number = entry.number;
        switch (entry.kind)
        {
        case JsonKind::String:
            Access::Borrow(value.text, entry.text);
            break;
        case JsonKind::Array:
            if (entry.storage != nullptr)
            {
                Access::Borrow(value.array, static_cast<JsonArray*>(entry.storage));
            }
            break;
        case JsonKind::Object:
            if (entry.storage != nullptr)
            {
                Access::Borrow(value.object, static_cast<JsonObject*>(entry.storage));
            }
            break;
        case JsonKind::Null:
        case JsonKind::Bool:
        case JsonKind::Number:
            break;
        }
    }

    // Storage in the arena for the entries of the closing container at the top, which leave the
    // entry stack; returns the slot that now holds the container.
    OpenEntry& Close(const JsonReader::Frame& frame)
    {
        OpenEntry* const first = entries.data() + frame.first;
        const std::size_t count = entries.size() - frame.first;
        JsonKind kind = JsonKind::Array;
        void* storage = nullptr;
        if (frame.isObject)
        {
            const auto placeMember = [](JsonMember& member, const OpenEntry& entry) {
                Access::Borrow(member.first, entry.key);
                Place(member.second, entry);
            };
            kind = JsonKind::Object;
            if (frame.keysInOrder)
            {
                storage = Store<JsonMember>(count, [first](std::size_t i) -> const OpenEntry& { return first[i]; },
                                                   placeMember);
            }
            else
            {
                // Sorted by reference: an entry is several times the size of a pointer.
                keyOrder.resize(count);
                for (std::size_t i = 0; i < count; ++i)
                {
                    keyOrder[i] = first + i;
                }
                std::sort(keyOrder.begin(), keyOrder.end(),
                          [](const OpenEntry* a, const OpenEntry* b) { return CompareKeys(a->key, b->key) < 0; });
                storage = Store<JsonMember>(
                    count, [this](std::size_t i) -> const OpenEntry& { return *keyOrder[i]; }, placeMember);
                const std::size_t depth = frames.size() - 1;
                if (depth < keyIndexes.size())
                {
                    keyIndexes[depth].clear();
                }
            }
        }
        else
        {
            storage = Store<JsonValue>(count, [first](std::size_t i) -> const OpenEntry& { return first[i]; }, Place);
        }
        entries.resize(frame.first);
        OpenEntry& closed = entries.Slot();
        closed = OpenEntry{};
        closed.kind = kind;
        closed.storage = storage;
        return closed;
    }

    template <typename Entry, typename EntryAt, typename Fill>
    JsonEntries<Entry>* Store(std::size_t count, EntryAt entryAt, Fill fill)
    {
        Arena& memory = Memory();
        auto* const storage = new (memory.AllocateArray<JsonEntries<Entry>>(1)) JsonEntries<Entry>();
        Access::Header(*storage).arena = &memory;
        Entry* const placed = memory.AllocateArray<Entry>(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            fill(*new (placed + i) Entry(), entryAt(i));
        }
        Access::SetEntries(*storage, placed, count);
        return storage;
    }

    // The document's value, which holds the arena from now on; a String copies its text.
    JsonValue Finish(const OpenEntry& entry)
    {
        JsonValue value;
        value.kind = entry.kind;
        value.boolean = entry.boolean;
        value.number = entry.number;
        if (entry.kind == JsonKind::String)
        {
            value.text = JsonText(entry.text);
        }
        else if (entry.storage != nullptr)
        {
            arena->references.fetch_add(1, std::memory_order_relaxed);
            if (entry.kind == JsonKind::Array)
            {
                value.array = Access::Adopt(static_cast<JsonArray*>(entry.storage));
            }
            else
            {
                value.object = Access::Adopt(static_cast<JsonObject*>(entry.storage));
            }
        }
        return value;
    }
};

// The rest of a string from p, the first byte the run of plain bytes stopped at, appended to out.
bool DecodeString(JsonReader& reader, std::size_t quote, std::size_t p, std::string& out)
{
    const char* const data = reader.data;
    const auto* const bytes = reinterpret_cast<const unsigned char*>(data);
    const std::size_t size = reader.size;
    for (;;)
    {
        if (p == size)
        {
            return reader.Fail(quote, "unterminated string");
        }
        const unsigned char c = bytes[p];
        if (c == '"')
        {
            reader.position = p + 1;
            return true;
        }
        if (c == '\\')
        {
            if (!ReadEscape(reader, quote, p, out))
            {
                return false;
            }
        }
        else if (c >= 0x80)
        {
            return reader.Fail(p, "invalid UTF-8 in a string");
        }
        else
        {
            return reader.Fail(p, "control character in a string (write \\n, \\t or \\u00XX)");
        }
        // Copy the longest run of bytes that need no decoding in one append.
        const std::size_t run = p;
        p = static_cast<std::size_t>(SkipStringRun(bytes + p, bytes + size) - bytes);
        out.append(data + run, p - run);
    }
}

// The string at the opening quote at the reader's position, decoded into the arena. Most strings
// hold no escape: their bytes are copied as they stand.
ZQ_JSON_STEP bool ReadString(JsonReader& reader, DocumentBuilder& builder, std::string_view& out)
{
    const char* const data = reader.data;
    const auto* const bytes = reinterpret_cast<const unsigned char*>(data);
    const std::size_t quote = reader.position;
    const std::size_t p = static_cast<std::size_t>(SkipStringRun(bytes + quote + 1, bytes + reader.size) - bytes);
    if (p < reader.size && bytes[p] == '"')
    {
        out = builder.Keep(std::string_view(data + quote + 1, p - quote - 1));
        reader.position = p + 1;
        return true;
    }
    builder.decoded.assign(data + quote + 1, p - quote - 1);
    if (!DecodeString(reader, quote, p, builder.decoded))
    {
        return false;
    }
    out = builder.Keep(builder.decoded);
    return true;
}

// The number at the reader's position (a '-' or a digit).
ZQ_JSON_STEP bool ReadNumberAt(JsonReader& reader, double& out)
{
    const char* const data = reader.data;
    const std::size_t size = reader.size;
    const std::size_t first = reader.position;
    const bool negative = data[first] == '-';
    std::size_t p = negative ? first + 1 : first;
    if (p == size || !IsDigit(data[p]))
    {
        return reader.Fail(p, "invalid number: a digit is expected");
    }
    // The grammar is checked while the digits are gathered into a whole number and a power of
    // ten; significantDigits counts from the first non-zero digit, so overflow is known.
    std::uint64_t significand = 0;
    std::size_t significantDigits = 0;
    std::int64_t exponent = 0; // wide enough for a digit count as large as any document
    if (data[p] == '0')
    {
        ++p;
        if (p < size && IsDigit(data[p]))
        {
            return reader.Fail(p, "invalid number: leading zeros are not allowed");
        }
    }
    else
    {
        for (; p < size && IsDigit(data[p]); ++p)
        {
            significand = significand * 10 + static_cast<std::uint64_t>(data[p] - '0');
            ++significantDigits;
        }
    }
    if (p < size && data[p] == '.')
    {
        ++p;
        if (p == size || !IsDigit(data[p]))
        {
            return reader.Fail(p, "invalid number: a digit is expected after '.'");
        }
        for (; p < size && IsDigit(data[p]); ++p)
        {
            significand = significand * 10 + static_cast<std::uint64_t>(data[p] - '0');
            significantDigits += significand != 0 ? 1u : 0u;
            --exponent;
        }
    }
    if (p < size && (data[p] == 'e' || data[p] == 'E'))
    {
        ++p;
        const bool negativeExponent = p < size && data[p] == '-';
        if (p < size && (data[p] == '+' || data[p] == '-'))
        {
            ++p;
        }
        if (p == size || !IsDigit(data[p]))
        {
            return reader.Fail(p, "invalid number: a digit is expected in the exponent");
        }
        int written = 0;
        for (; p < size && IsDigit(data[p]); ++p)
        {
            // Far beyond any double either way; the exact conversion below decides.
            written = written < 100000 ? written * 10 + (data[p] - '0') : written;
        }
        exponent += negativeExponent ? -written : written;
    }
    // Whole numbers up to 2^53 and powers of ten up to 10^22 are exact doubles, so one correctly
    // rounded multiplication or division gives the nearest double of the text.
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t exactLimit = std::uint64_t{1} << 53;
    double value = 0.0;
    if (significantDigits <= 19 && significand <= exactLimit && exponent >= -22 && exponent <= 22)
    {
        value = static_cast<double>(significand);
        value = exponent < 0 ? value / powersOfTen[-exponent] : value * powersOfTen[exponent];
        if (negative)
        {
            value = -value;
        }
    }
    else
    {
        // The library conversion is correctly rounded; a value too small for a double is
        // refused like one too large rather than read as zero.
        const std::from_chars_result converted =
            std::from_chars(data + first, data + p, value, std::chars_format::general);
        if (converted.ec == std::errc::result_out_of_range)
        {
            return reader.Fail(first, "number out of range");
        }
        if (converted.ec != std::errc() || converted.ptr != data + p)
        {
            return reader.Fail(first, "invalid number");
        }
    }
    out = value;
    reader.position = p;
    return true;
}

// The string, number, true, false or null at the reader's position.
ZQ_JSON_STEP bool ReadScalarAt(JsonReader& reader, DocumentBuilder& builder, OpenEntry& out)
{
    out = OpenEntry{};
    const char c = reader.data[reader.position];
    if (c == '"')
    {
        out.kind = JsonKind::String;
        return ReadString(reader, builder, out.text);
    }
    if (c == '-' || IsDigit(c))
    {
        out.kind = JsonKind::Number;
        return ReadNumberAt(reader, out.number);
    }
    const std::string_view rest(reader.data + reader.position, reader.size - reader.position);
    // Byte by byte: a library comparison costs more than these few bytes.
    const auto startsWith = [&rest](std::string_view word) {
        if (rest.size() < word.size())
        {
            return false;
        }
        for (std::size_t i = 0; i < word.size(); ++i)
        {
            if (rest[i] != word[i])
            {
                return false;
            }
        }
        return true;
    };
    if (startsWith("true"))
    {
        out.kind = JsonKind::Bool;
        out.boolean = true;
        reader.position += 4;
        return true;
    }
    if (startsWith("false"))
    {
        out.kind = JsonKind::Bool;
        reader.position += 5;
        return true;
    }
    if (startsWith("null"))
    {
        reader.position += 4;
        return true;
    }
    if (c == '\'')
    {
        return reader.Fail(reader.position, "strings use double quotes in JSON");
    }
    return reader.Fail(reader.position, "expected a value, found " + DescribeByte(static_cast<unsigned char>(c)));
}

// A key and its ':' into the frame, from the reader's position.
ZQ_JSON_STEP bool ReadKeyAt(JsonReader& reader, DocumentBuilder& builder, JsonReader::Frame& frame)
{
    const std::size_t p = SkipBlanks(reader.data, reader.position, reader.size);
    reader.position = p;
    if (p == reader.size)
    {
        return reader.Fail(p, "unexpected end of document: expected a string key");
    }
    if (reader.data[p] != '"')
    {
        return reader.Fail(p, "expected a string key, found " +
                                  DescribeByte(static_cast<unsigned char>(reader.data[p])));
    }
    frame.keyOffset = p;
    if (!ReadString(reader, builder, frame.key))
    {
        return false;
    }
    const std::size_t colon = SkipBlanks(reader.data, reader.position, reader.size);
    if (colon < reader.size && reader.data[colon] == ':')
    {
        reader.position = colon + 1;
        return true;
    }
    reader.position = colon;
    return reader.Fail(colon, KeyMessage("expected ':' after the key \"", frame.key));
}

} // namespace

bool ParseJson(std::string_view text, JsonValue& out, std::string& error, const JsonLimits& limits)
{
    JsonReader reader{text.data(), text.size(), limits};
    return reader.Parse(out, error);
}

bool JsonReader::Parse(JsonValue& out, std::string& errorText)
{
    if (!ParseDocument(out))
    {
        errorText = LineColumn(errorOffset) + ": " + error;
        return false;
    }
    return true;
}

bool JsonReader::ParseDocument(JsonValue& out)
{
    // Both limits hold before a byte is read, so a caller's bounds also bound the work.
    if (size > limits.maxBytes)
    {
        return Fail(0, "document larger than " + std::to_string(limits.maxBytes) + " bytes");
    }
    if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
        static_cast<unsigned char>(data[1]) == 0xBB && static_cast<unsigned char>(data[2]) == 0xBF)
    {
        position = 3;
        start = 3;
    }
    const int depthLimit = std::clamp(limits.maxDepth, 1, JsonLimits::DeepestNesting);
    DocumentBuilder builder(size);
    std::vector<Frame>& stack = builder.frames;
    for (;;)
    {
        OpenEntry* value = &builder.entries.Slot();
        position = SkipBlanks(data, position, size);
        if (position == size)
        {
            return Fail(position, stack.empty() ? "empty document: expected a JSON value"
                                                : "unexpected end of document: expected a value");
        }
        const char opening = data[position];
        if (opening == '{' || opening == '[')
        {
            if (stack.size() >= static_cast<std::size_t>(depthLimit))
            {
                return Fail(position, "nesting deeper than " + std::to_string(depthLimit) + " levels");
            }
            const bool isObject = opening == '{';
            position = SkipBlanks(data, position + 1, size);
            if (position < size && data[position] == (isObject ? '}' : ']'))
            {
                ++position;
                *value = OpenEntry{};
                value->kind = isObject ? JsonKind::Object : JsonKind::Array;
            }
            else
            {
                stack.push_back(Frame{builder.entries.size(), {}, 0, isObject, true});
                if (isObject && !ReadKeyAt(*this, builder, stack.back()))
                {
                    return false;
                }
                continue;
            }
        }
        else if (!ReadScalarAt(*this, builder, *value))
        {
            return false;
        }

        // The value is complete: store it in the open container, then close containers for as
        // long as their closing brackets follow.
        for (;;)
        {
            if (stack.empty())
            {
                position = SkipBlanks(data, position, size);
                if (position < size)
                {
                    return Fail(position, "unexpected " +
                                              DescribeByte(static_cast<unsigned char>(data[position])) +
                                              " after the JSON value");
                }
                out = builder.Finish(*value);
                return true;
            }
            Frame& top = stack.back();
            if (top.isObject)
            {
                if (!builder.IsNewKey(top, top.key))
                {
                    return Fail(top.keyOffset, KeyMessage("duplicate key \"", top.key));
                }
                value->key = top.key;
            }
            builder.entries.Push();
            position = SkipBlanks(data, position, size);
            const char closing = top.isObject ? '}' : ']';
            if (position == size)
            {
                return Fail(position,
                            std::string("unexpected end of document: expected ',' or '") + closing + "'");
            }
            const char next = data[position];
            if (next == ',')
            {
                position = SkipBlanks(data, position + 1, size);
                if (position < size && (data[position] == '}' || data[position] == ']'))
                {
                    return Fail(position, "trailing comma is not allowed in JSON");
                }
                if (top.isObject && !ReadKeyAt(*this, builder, top))
                {
                    return false;
                }
                break;
            }
            if (next != closing)
            {
                return Fail(position, std::string("expected ',' or '") + closing + "', found " +
                                          DescribeByte(static_cast<unsigned char>(next)));
            }
            ++position;
            value = &builder.Close(top);
            stack.pop_back();
        }
    }
}

bool JsonReader::ReadNumber(double& out)
{
    return ReadNumberAt(*this, out);
}

bool JsonReader::ReadHex4(std::size_t offset, std::uint16_t& unit)
{
    if (size - offset < 4)
    {
        return Fail(offset, "invalid \\u escape: four hexadecimal digits are expected");
    }
    unsigned result = 0;
    for (std::size_t i = 0; i < 4; ++i)
    {
        const int digit = HexDigitValue(data[offset + i]);
        if (digit < 0)
        {
            return Fail(offset + i, "invalid \\u escape: four hexadecimal digits are expected");
        }
        result = result * 16 + static_cast<unsigned>(digit);
    }
    unit = static_cast<std::uint16_t>(result);
    return true;
}

void JsonReader::SkipWhitespace()
{
    position = SkipBlanks(data, position, size);
}

bool JsonReader::Fail(std::size_t offset, std::string message)
{
    if (error.empty())
    {
        error = std::move(message);
        errorOffset = offset;
    }
    return false;
}

std::string JsonReader::LineColumn(std::size_t offset) const
{
    const std::size_t end = std::min(offset, size);
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = start; i < end; ++i)
    {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte == '\n')
        {
            ++line;
            column = 1;
        }
        else if (byte != '\r' && (byte < 0x80 || byte > 0xBF))
        {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

} // namespace zq

#undef ZQ_JSON_STEP
