#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

using JsonArray = std::vector<JsonValue>;
// Keys in byte order, so every document is written with sorted keys.
using JsonObject = std::map<std::string, JsonValue>;

// A JSON value. Arrays and objects keep their contents in shared storage: a copy costs two
// reference counts, and a container is copied (one level only) when a value that shares it is
// changed. Null storage means an empty array or object.
struct JsonValue
{
    JsonKind kind = JsonKind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::shared_ptr<JsonArray> array;
    std::shared_ptr<JsonObject> object;

    // The member, or the shared Null value when this is no Object or lacks the key.
    const JsonValue& Member(const std::string& key) const;
    const JsonArray& Items() const;
    const JsonObject& Members() const;
    const std::string& String() const;
    // A Bool or a numeric String is not converted.
    double NumberOr(double fallback) const;

    static const JsonValue& Null();
    static JsonValue FromString(std::string text);
    static JsonValue MakeObject();
    // One Array member of Strings per entry, in key order.
    static JsonValue FromStringLists(const std::map<std::string, std::vector<std::string>>& lists);

    // A value of another kind becomes an empty Object first; returns the stored member.
    JsonValue& Set(std::string key, JsonValue value);
    void Remove(const std::string& key);
    // A value of another kind becomes an empty Array first.
    void Append(JsonValue value);
};

// What a caller lets one document cost. The defaults are those of saved settings documents and the
// glyph manifest; the settings import passes 1048576 bytes and 16 levels.
struct JsonLimits
{
    // Writing and destroying a value recurse once per level: no limit reads deeper than this.
    static constexpr int DeepestNesting = 1024;

    std::uint64_t maxBytes = 4194304; // a document of exactly this size is read
    int maxDepth = 64; // below 1 counts as 1, above DeepestNesting (1,024) as DeepestNesting
};

// The strict reader: RFC 8259 JSON in UTF-8, an optional byte order mark, no duplicate keys. The
// first fault ends the parse; nesting is kept on an explicit stack, never the call stack.
struct JsonReader
{
    struct Frame
    {
        JsonValue container;
        std::string key;
        std::size_t keyOffset = 0;
        bool isObject = false;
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
    bool ReadScalar(JsonValue& out);
    bool ReadKey(Frame& frame);
    bool ReadStringValue(std::string& out);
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
void WriteJson(std::string& out, const JsonValue& value, int indent, int depth);

// Appends text as a JSON string literal; a byte that starts no UTF-8 character becomes U+FFFD.
void WriteJsonString(std::string& out, std::string_view text);

} // namespace zq
