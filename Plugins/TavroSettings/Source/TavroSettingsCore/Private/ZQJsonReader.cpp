/*
 * Parses a JSON text into a JsonValue tree with an explicit stack of frames instead of recursion,
 * so nesting depth costs heap memory and not call stack. ParseJson sets up a JsonReader, and
 * ParseDocument drives ReadKey and ReadScalar, which hand strings and numbers on to their own
 * readers. All of them share the cursor in position and move it past what they accept. A failure
 * is recorded through Fail and passed up as false until Parse prefixes it with line and column.
 * The cursor and the recorded error are not reset, so a reader serves one document.
 */
#include "ZQJson.h"

#include "ZQHints.h"
#include "ZQJsonText.h"
#include "ZQLexer.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>

namespace zq
{

namespace
{

using json_detail::SkipStringRun;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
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

std::string KeyMessage(const char* before, const std::string& key)
{
    return before + EscapeControls(key) + "\"";
}

} // namespace

// The caller's out is assigned only once the whole document has been accepted, and error only on
// failure, so neither signals anything by itself: check the returned bool.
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

// Each pass of the outer loop starts one value. A non-empty container is pushed and the loop
// continues with its first element; a finished value falls into the inner loop, which stores it
// and closes containers. For {"a":[1]} the object frame is pushed holding key "a", then the array
// frame; 1 goes into the array, ']' turns the array into the current value, it is stored under
// "a", and '}' makes the object the value that ends up in out.
bool JsonReader::ParseDocument(JsonValue& out)
{
    // Both limits hold before a byte is read, so a caller's bounds also bound the work.
    if (size > limits.maxBytes)
    {
        return Fail(0, "document larger than " + std::to_string(limits.maxBytes) + " bytes");
    }
    // Skips a UTF-8 byte order mark. Setting start as well keeps it out of the columns, so the
    // first real character is still reported as 1:1.
    if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
        static_cast<unsigned char>(data[1]) == 0xBB && static_cast<unsigned char>(data[2]) == 0xBF)
    {
        position = 3;
        start = 3;
    }
    // A limit of zero or less still admits one level of container: [1] passes and [[1]] is
    // refused. Scalars use no level.
    const int depthLimit = std::max(limits.maxDepth, 1);
    std::vector<Frame> stack;
    JsonValue value;
    for (;;)
    {
        SkipWhitespace();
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
            ++position;
            SkipWhitespace();
            value = JsonValue();
            value.kind = isObject ? JsonKind::Object : JsonKind::Array;
            // An empty container is already complete, so it skips the stack and goes straight to
            // the storing loop. No JsonObject or JsonArray is allocated for it here; its kind
            // alone tells what it is.
            if (position < size && data[position] == (isObject ? '}' : ']'))
            {
                ++position;
            }
            else
            {
                if (isObject)
                {
                    value.object = std::make_shared<JsonObject>();
                }
                else
                {
                    value.array = std::make_shared<JsonArray>();
                }
                // The frame is pushed before its first key is read because ReadKey keeps the key
                // and its offset in the frame, where they wait while the value is parsed, however
                // deep that value goes.
                stack.push_back(Frame{std::move(value), std::string(), 0, isObject});
                if (isObject && !ReadKey(stack.back()))
                {
                    return false;
                }
                continue;
            }
        }
        else if (!ReadScalar(value))
        {
            return false;
        }

        // The value is complete: store it in the open container, then close containers for as
        // long as their closing brackets follow.
        for (;;)
        {
            // No open container means the value just finished is the document itself; after it
            // only whitespace may follow.
            if (stack.empty())
            {
                SkipWhitespace();
                if (position < size)
                {
                    return Fail(position, "unexpected " +
                                              DescribeByte(static_cast<unsigned char>(data[position])) +
                                              " after the JSON value");
                }
                out = std::move(value);
                return true;
            }
            Frame& top = stack.back();
            if (top.isObject)
            {
                JsonObject& members = *top.container.object;
                // Documents this system writes have sorted keys: a key after the last one goes
                // in at the end without a search.
                auto place = members.end();
                // The last key is not smaller than the new one, so the key is either out of order
                // or a repeat. After "a" and "c", a "b" finds "c" as its lower bound and goes in
                // before it; a second "c" finds itself and is refused, with the error at that
                // second key's opening quote.
                if (!members.empty() && !(members.rbegin()->first < top.key))
                {
                    place = members.lower_bound(top.key);
                    if (place != members.end() && place->first == top.key)
                    {
                        return Fail(top.keyOffset, KeyMessage("duplicate key \"", top.key));
                    }
                }
                members.emplace_hint(place, std::move(top.key), std::move(value));
            }
            else
            {
                top.container.array->push_back(std::move(value));
            }
            SkipWhitespace();
            const char closing = top.isObject ? '}' : ']';
            if (position == size)
            {
                return Fail(position,
                            std::string("unexpected end of document: expected ',' or '") + closing + "'");
            }
            const char next = data[position];
            if (next == ',')
            {
                ++position;
                SkipWhitespace();
                // Either closing bracket is caught here, whatever the open container is. Otherwise
                // an object would report a missing key and an array a missing value, hiding the
                // real cause.
                if (position < size && (data[position] == '}' || data[position] == ']'))
                {
                    return Fail(position, "trailing comma is not allowed in JSON");
                }
                if (top.isObject && !ReadKey(top))
                {
                    return false;
                }
                // Leaves only the inner loop; the outer one then reads the next element or the
                // value of the key just read.
                break;
            }
            if (next != closing)
            {
                return Fail(position, std::string("expected ',' or '") + closing + "', found " +
                                          DescribeByte(static_cast<unsigned char>(next)));
            }
            ++position;
            // The container must be moved out before pop_back destroys its frame, which also ends
            // the life of the reference top. It then becomes the current value, and the loop
            // stores it in its parent.
            value = std::move(top.container);
            stack.pop_back();
        }
    }
}

// Expects position to be on a byte, not at the end. The out value is reset first because the
// caller reuses one variable for all values, and the false and null branches rely on the defaults
// this restores.
bool JsonReader::ReadScalar(JsonValue& out)
{
    out = JsonValue();
    const char c = data[position];
    if (c == '"')
    {
        out.kind = JsonKind::String;
        return ReadStringValue(out.text);
    }
    // Only a minus sign or a digit starts a number, so "+1" and ".5" end in the "expected a value"
    // error below.
    if (c == '-' || IsDigit(c))
    {
        out.kind = JsonKind::Number;
        return ReadNumber(out.number);
    }
    const std::string_view rest(data + position, size - position);
    if (rest.starts_with("true"))
    {
        out.kind = JsonKind::Bool;
        out.boolean = true;
        position += 4;
        return true;
    }
    if (rest.starts_with("false"))
    {
        out.kind = JsonKind::Bool;
        position += 5;
        return true;
    }
    if (rest.starts_with("null"))
    {
        position += 4;
        return true;
    }
    if (c == '\'')
    {
        return Fail(position, "strings use double quotes in JSON");
    }
    return Fail(position, "expected a value, found " + DescribeByte(static_cast<unsigned char>(c)));
}

bool JsonReader::ReadKey(Frame& frame)
{
    SkipWhitespace();
    if (position == size)
    {
        return Fail(position, "unexpected end of document: expected a string key");
    }
    if (data[position] != '"')
    {
        return Fail(position, "expected a string key, found " +
                                  DescribeByte(static_cast<unsigned char>(data[position])));
    }
    frame.keyOffset = position;
    // The previous member's key was moved into the object, which leaves this string in an
    // unspecified state, and ReadStringValue appends to whatever is there.
    frame.key.clear();
    if (!ReadStringValue(frame.key))
    {
        return false;
    }
    SkipWhitespace();
    if (position < size && data[position] == ':')
    {
        ++position;
        return true;
    }
    return Fail(position, KeyMessage("expected ':' after the key \"", frame.key));
}

// Starts with position on the opening quote and moves it past the closing one only on success;
// until then the local p is the cursor. A string that never ends is reported at its opening quote,
// other faults at the byte or escape that caused them.
bool JsonReader::ReadStringValue(std::string& out)
{
    const auto* const bytes = reinterpret_cast<const unsigned char*>(data);
    const std::size_t quote = position;
    std::size_t p = quote + 1;
    for (;;)
    {
        // Copy the longest run of bytes that need no decoding in one append.
        const std::size_t run = p;
        p = static_cast<std::size_t>(SkipStringRun(bytes + p, bytes + size) - bytes);
        out.append(data + run, p - run);
        if (p == size)
        {
            return Fail(quote, "unterminated string");
        }
        const unsigned char c = bytes[p];
        // Well-formed multi-byte characters are expected to be inside the copied run, so a high
        // byte that stops it is taken as broken UTF-8.
        if (c >= 0x80)
        {
            return Fail(p, "invalid UTF-8 in a string");
        }
        if (c == '"')
        {
            position = p + 1;
            return true;
        }
        if (c != '\\')
        {
            return Fail(p, "control character in a string (write \\n, \\t or \\u00XX)");
        }
        if (p + 1 == size)
        {
            return Fail(quote, "unterminated string");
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
            // At least one byte follows the backslash at p, so p + 2 is at most size, which
            // ReadHex4 needs for its subtraction.
            if (!ReadHex4(p + 2, unit))
            {
                return false;
            }
            std::uint32_t codePoint = unit;
            if (unit >= 0xD800 && unit <= 0xDBFF)
            {
                std::uint16_t low = 0;
                if (p + 7 >= size || bytes[p + 6] != '\\' || bytes[p + 7] != 'u')
                {
                    return Fail(p, "lone surrogate in \\u escape");
                }
                if (!ReadHex4(p + 8, low))
                {
                    return false;
                }
                if (low < 0xDC00 || low > 0xDFFF)
                {
                    return Fail(p, "lone surrogate in \\u escape");
                }
                codePoint = 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                            (static_cast<std::uint32_t>(low) - 0xDC00);
                // Steps over the first escape of the pair, so the shared steps below, 4 for the
                // digits and 2 for the backslash and letter, finish the second one.
                p += 6;
            }
            else if (unit >= 0xDC00 && unit <= 0xDFFF)
            {
                return Fail(p, "lone surrogate in \\u escape");
            }
            AppendUtf8(out, codePoint);
            p += 4;
            break;
        }
        default:
            return Fail(p, "invalid escape \\" + EscapedCharacterAt(bytes + p + 1, size - p - 1) +
                               " (allowed: \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)");
        }
        p += 2;
    }
}

// Walks the JSON number grammar by hand before converting, since std::from_chars by itself would
// also take forms such as "01" and "1.". Moves position only on success; what follows the number
// is judged by the caller.
bool JsonReader::ReadNumber(double& out)
{
    const std::size_t first = position;
    const bool negative = data[first] == '-';
    const std::size_t digits = negative ? first + 1 : first;
    std::size_t p = digits;
    if (p == size || !IsDigit(data[p]))
    {
        return Fail(p, "invalid number: a digit is expected");
    }
    if (data[p] == '0')
    {
        ++p;
        if (p < size && IsDigit(data[p]))
        {
            return Fail(p, "invalid number: leading zeros are not allowed");
        }
    }
    while (p < size && IsDigit(data[p]))
    {
        ++p;
    }
    const std::size_t integerEnd = p;
    if (p < size && data[p] == '.')
    {
        ++p;
        if (p == size || !IsDigit(data[p]))
        {
            return Fail(p, "invalid number: a digit is expected after '.'");
        }
        while (p < size && IsDigit(data[p]))
        {
            ++p;
        }
    }
    if (p < size && (data[p] == 'e' || data[p] == 'E'))
    {
        ++p;
        if (p < size && (data[p] == '+' || data[p] == '-'))
        {
            ++p;
        }
        if (p == size || !IsDigit(data[p]))
        {
            return Fail(p, "invalid number: a digit is expected in the exponent");
        }
        while (p < size && IsDigit(data[p]))
        {
            ++p;
        }
    }
    double value = 0.0;
    // When p still equals integerEnd there was neither fraction nor exponent, so "100" takes this
    // short way and "1e2" the library one. Fifteen digits also fit std::int64_t without overflow.
    if (p == integerEnd && p - digits <= 15)
    {
        // A whole number of up to 15 digits is exact in a double.
        std::int64_t whole = 0;
        for (std::size_t i = digits; i < p; ++i)
        {
            whole = whole * 10 + (data[i] - '0');
        }
        value = static_cast<double>(whole);
        // The sign is applied to the double, not the integer, so "-0" gives negative zero, as the
        // library conversion does.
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
            return Fail(first, "number out of range");
        }
        if (converted.ec != std::errc() || converted.ptr != data + p)
        {
            return Fail(first, "invalid number");
        }
    }
    out = value;
    position = p;
    return true;
}

// Needs offset to be no greater than size, because size - offset is unsigned and would wrap. A bad
// digit is reported at its own place, too few remaining bytes at the start of the digits.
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
    while (position < size)
    {
        const char c = data[position];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
        {
            return;
        }
        ++position;
    }
}

// Keeps the first message and its offset; later calls change nothing. It returns false so that a
// reader can report and give up in a single return statement.
bool JsonReader::Fail(std::size_t offset, std::string message)
{
    if (error.empty())
    {
        error = std::move(message);
        errorOffset = offset;
    }
    return false;
}

// Rescans the text from start, which is affordable because it runs only once a parse has failed.
// Lines and columns count from 1, and columns count characters, not bytes.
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
