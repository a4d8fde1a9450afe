// JSON values, the strict reader and the writer: saved settings, exports and the glyph manifest.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zq
{

enum class JsonKind : std::uint8_t
{
    Null = 0,
    Bool = 1,
    Number = 2,
    String = 3,
    Array = 4,
    Object = 5,
};

struct JsonValue;
struct JsonMember;

namespace json_detail
{

struct Arena;
struct Access;

// What every array or object storage starts with: who owns it, and a link for freeing it.
struct StorageHeader
{
    // Values that share storage of its own; unused for storage in a document's arena.
    std::atomic<std::size_t> references{1};
    // The parsed document whose arena holds this storage, or null for storage of its own.
    Arena* arena = nullptr;
    // Links storage that is being freed, so that freeing a deep value never recurses.
    void* nextToFree = nullptr;
};

} // namespace json_detail

// The bytes of a String value or of a key. A text of its own holds a heap copy; a text read from
// a document views the document's arena, which the value that holds the document keeps alive. A
// copy always has bytes of its own.
class JsonText
{
public:
    JsonText() noexcept = default;
    explicit JsonText(std::string_view text);
    JsonText(const JsonText& other) : JsonText(other.View())
    {
    }
    JsonText(JsonText&& other) noexcept : bytes(other.bytes), sizeAndOwned(other.sizeAndOwned)
    {
        other.bytes = nullptr;
        other.sizeAndOwned = 0;
    }
    JsonText& operator=(const JsonText& other)
    {
        JsonText copy(other);
        Swap(copy);
        return *this;
    }
    JsonText& operator=(JsonText&& other) noexcept
    {
        JsonText taken(std::move(other));
        Swap(taken);
        return *this;
    }
    ~JsonText()
    {
        if ((sizeAndOwned & OwnedBit) != 0)
        {
            delete[] bytes;
        }
    }

    std::string_view View() const noexcept
    {
        return std::string_view(bytes, size());
    }
    const char* data() const noexcept
    {
        return bytes;
    }
    std::size_t size() const noexcept
    {
        return sizeAndOwned & ~OwnedBit;
    }
    bool empty() const noexcept
    {
        return size() == 0;
    }
    operator std::string_view() const noexcept
    {
        return View();
    }
    operator std::string() const
    {
        return std::string(View());
    }

    friend bool operator==(const JsonText& a, const JsonText& b) noexcept
    {
        return a.View() == b.View();
    }
    friend bool operator==(const JsonText& a, std::string_view b) noexcept
    {
        return a.View() == b;
    }

private:
    friend struct json_detail::Access;
    static constexpr std::size_t OwnedBit = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

    void Swap(JsonText& other) noexcept
    {
        std::swap(bytes, other.bytes);
        std::swap(sizeAndOwned, other.sizeAndOwned);
    }

    const char* bytes = nullptr;
    std::size_t sizeAndOwned = 0; // the size, with OwnedBit set when the bytes are this text's own
};

// The elements of an array or the members of an object, in order, read only: values change
// their storage through JsonValue, which copies it first while it is shared.
template <typename Contents>
class JsonStorageRef;

template <typename Entry>
class JsonEntries
{
public:
    using value_type = Entry;
    using const_iterator = const Entry*;
    using iterator = const Entry*;

    JsonEntries() noexcept = default;
    JsonEntries(const JsonEntries&) = delete;
    JsonEntries& operator=(const JsonEntries&) = delete;

    const Entry* begin() const noexcept
    {
        return first;
    }
    const Entry* end() const noexcept
    {
        return first + count;
    }
    std::size_t size() const noexcept
    {
        return count;
    }
    bool empty() const noexcept
    {
        return count == 0;
    }
    const Entry& operator[](std::size_t index) const noexcept
    {
        return first[index];
    }

private:
    friend struct json_detail::Access;
    template <typename>
    friend class JsonStorageRef;

    json_detail::StorageHeader header;
    const Entry* first = nullptr;
    std::size_t count = 0;
};

using JsonArray = JsonEntries<JsonValue>;
// Sorted by key in byte order (found by binary search), so every document is written with
// sorted keys.
using JsonObject = JsonEntries<JsonMember>;

namespace json_detail
{

void Retain(StorageHeader& storage) noexcept;
template <typename Entry>
void Release(JsonEntries<Entry>* storage) noexcept;
std::size_t UseCount(const StorageHeader& storage) noexcept;

} // namespace json_detail

// A shared reference to the storage of an Array or an Object; null stands for none. A copy
// shares the storage and counts one more user of it.
template <typename Contents>
class JsonStorageRef
{
public:
    JsonStorageRef() noexcept = default;
    JsonStorageRef(const JsonStorageRef& other) noexcept : bits(other.bits & ~BorrowedBit)
    {
        if (Contents* storage = Get())
        {
            json_detail::Retain(HeaderOf(*storage));
        }
    }
    JsonStorageRef(JsonStorageRef&& other) noexcept : bits(other.bits)
    {
        other.bits = 0;
    }
    JsonStorageRef& operator=(JsonStorageRef other) noexcept
    {
        std::swap(bits, other.bits);
        return *this;
    }
    ~JsonStorageRef()
    {
        if (bits != 0 && (bits & BorrowedBit) == 0)
        {
            json_detail::Release(Get());
        }
    }

    const Contents& operator*() const noexcept
    {
        return *Get();
    }
    const Contents* operator->() const noexcept
    {
        return Get();
    }
    explicit operator bool() const noexcept
    {
        return bits != 0;
    }
    // How many values share the storage; for storage read from a document, how many values hold
    // any part of that document.
    long use_count() const noexcept
    {
        const Contents* storage = Get();
        return storage != nullptr ? static_cast<long>(json_detail::UseCount(HeaderOf(*storage))) : 0;
    }

    friend bool operator==(const JsonStorageRef& a, const JsonStorageRef& b) noexcept
    {
        return a.Get() == b.Get();
    }
    friend bool operator==(const JsonStorageRef& a, std::nullptr_t) noexcept
    {
        return a.bits == 0;
    }

private:
    friend struct json_detail::Access;
    // A reference inside a document's arena counts no user: the value that holds the document does.
    static constexpr std::uintptr_t BorrowedBit = 1;

    static json_detail::StorageHeader& HeaderOf(const Contents& storage) noexcept;

    Contents* Get() const noexcept
    {
        return reinterpret_cast<Contents*>(bits & ~BorrowedBit);
    }

    std::uintptr_t bits = 0;
};

// A JSON value. Arrays and objects keep their contents in shared storage: a copy costs one
// reference count, and a container is copied (one level only) when a value that shares it is
// changed. Null storage means an empty array or object. A parsed document keeps its nodes and
// texts in one arena of its own, which lives while any value holds a part of it; its storage is
// never changed in place.
struct JsonValue
{
    JsonValue() noexcept = default;
    JsonValue(const JsonValue&) = default;
    JsonValue(JsonValue&&) noexcept = default;
    // The source may be a part of this value (walking a document by node = node.Member(...)): it
    // is copied or taken whole before this value lets go of the storage it lives in.
    JsonValue& operator=(const JsonValue& other)
    {
        JsonValue copy(other);
        Swap(copy);
        return *this;
    }
    JsonValue& operator=(JsonValue&& other) noexcept
    {
        JsonValue taken(std::move(other));
        Swap(taken);
        return *this;
    }
    ~JsonValue() = default;

    JsonKind kind = JsonKind::Null;
    bool boolean = false;
    double number = 0.0;
    JsonText text;
    JsonStorageRef<JsonArray> array;
    JsonStorageRef<JsonObject> object;

    // The member, or the shared Null value when this is no Object or lacks the key.
    const JsonValue& Member(std::string_view key) const;
    const JsonArray& Items() const;
    const JsonObject& Members() const;
    const JsonText& String() const;
    // A Bool or a numeric String is not converted.
    double NumberOr(double fallback) const;

    static const JsonValue& Null();
    static JsonValue FromString(std::string_view text);
    static JsonValue MakeObject();
    // One Array member of Strings per entry, in key order.
    static JsonValue FromStringLists(const std::map<std::string, std::vector<std::string>>& lists);

    // A value of another kind becomes an empty Object first; returns the stored member, which
    // stays valid until this object next changes. Keys set in order are appended; any other
    // key moves the members after it.
    JsonValue& Set(std::string_view key, JsonValue value);
    void Remove(std::string_view key);
    // A value of another kind becomes an Array first.
    void Append(JsonValue value);

private:
    void Swap(JsonValue& other) noexcept
    {
        std::swap(kind, other.kind);
        std::swap(boolean, other.boolean);
        std::swap(number, other.number);
        std::swap(text, other.text);
        std::swap(array, other.array);
        std::swap(object, other.object);
    }
};

// One member of an object: its key and its value.
struct JsonMember
{
    JsonText first;
    JsonValue second;
};

template <typename Contents>
json_detail::StorageHeader& JsonStorageRef<Contents>::HeaderOf(const Contents& storage) noexcept
{
    return const_cast<json_detail::StorageHeader&>(storage.header);
}

// What a caller lets one document cost. The defaults are those of saved settings documents and the
// glyph manifest; the settings import passes 1048576 bytes and 16 levels.
struct JsonLimits
{
    // The deepest nesting any limit allows; the reader's stack of open containers stays small.
    static constexpr int DeepestNesting = 1024;

    std::uint64_t maxBytes = 4194304; // a document of exactly this size is read
    int maxDepth = 64; // below 1 counts as 1, above DeepestNesting (1,024) as DeepestNesting
};

// The strict reader: RFC 8259 JSON in UTF-8, an optional byte order mark, no duplicate keys. The
// first fault ends the parse; nesting is kept on an explicit stack, never the call stack.
struct JsonReader
{
    // One open array or object; its entries so far wait on the reader's entry stack.
    struct Frame
    {
        std::size_t first = 0; // the place of its first entry on the entry stack
        std::string_view key; // the key whose value is being read (objects only)
        std::size_t keyOffset = 0;
        bool isObject = false;
        bool keysInOrder = true; // every key so far came after the one before it
    };

    const char* data = nullptr;
    std::size_t size = 0;
    JsonLimits limits;
    std::size_t position = 0;
    std::size_t start = 0; // lines and columns are counted from here: after a byte order mark
    std::string error;
    std::size_t errorOffset = 0;

    JsonReader(const char* bytes, std::size_t byteCount, const JsonLimits& readerLimits)
        : data(bytes), size(byteCount), limits(readerLimits)
    {
    }

    // On failure errorText becomes "line:column: message" and out is untouched.
    bool Parse(JsonValue& out, std::string& errorText);

    bool ParseDocument(JsonValue& out);
    bool ReadNumber(double& out);
    bool ReadHex4(std::size_t offset, std::uint16_t& unit);
    // Space, tab, line feed and carriage return.
    void SkipWhitespace();
    // Keeps the first failure only; always returns false.
    bool Fail(std::size_t offset, std::string message);
    // "line:column" of an offset; columns count characters.
    std::string LineColumn(std::size_t offset) const;
};

// On success out takes the document and error is untouched; on failure out is untouched and error
// holds "line:column: message".
bool ParseJson(std::string_view text, JsonValue& out, std::string& error, const JsonLimits& limits);

// Appends the text of value to out: compact when indent is below 0, else one element or member
// per line, indent blanks per level. depth is the nesting level of value (0 for a document).
// Nesting is kept on an explicit stack, so any depth can be written.
void WriteJson(std::string& out, const JsonValue& value, int indent, int depth);

// Appends text as a JSON string literal; a byte that starts no UTF-8 character becomes U+FFFD.
void WriteJsonString(std::string& out, std::string_view text);

} // namespace zq
