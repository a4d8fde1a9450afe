// The JSON writer: compact or indented text, nesting on an explicit stack, bytes written straight
// into the output.
#include "ZQJson.h"

#include "Json/ZQJsonText.h"
#include "ZQValue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace zq
{

namespace
{

using json_detail::SkipStringRun;

using namespace std::string_view_literals;

// The end of the output being written. The string grows ahead of the text in steps and is cut
// back to the text when writing ends, so that most bytes cost a store and no size check.
class JsonSink
{
public:
    explicit JsonSink(std::string& text) : out(text), next(text.data() + text.size()), end(next)
    {
    }
    JsonSink(const JsonSink&) = delete;
    JsonSink& operator=(const JsonSink&) = delete;
    ~JsonSink()
    {
        out.resize(static_cast<std::size_t>(next - out.data()));
    }

    // Where the next byte goes, with room for at least `bytes` of them.
    char* Room(std::size_t bytes)
    {
        if (static_cast<std::size_t>(end - next) < bytes)
        {
            Grow(bytes);
        }
        return next;
    }
    // The bytes up to `written` are written.
    void Commit(char* written)
    {
        next = written;
    }
    void Put(std::string_view bytes)
    {
        char* const at = Room(bytes.size());
        std::memcpy(at, bytes.data(), bytes.size());
        next = at + bytes.size();
    }
    void Put(char byte)
    {
        char* const at = Room(1);
        *at = byte;
        next = at + 1;
    }

private:
    void Grow(std::size_t bytes)
    {
        const std::size_t used = static_cast<std::size_t>(next - out.data());
        out.resize(std::max({out.capacity(), out.size() * 2, used + bytes + 256}));
        next = out.data() + used;
        end = out.data() + out.size();
    }

    std::string& out;
    char* next;
    char* end;
};

void PutLineBreak(JsonSink& sink, int indent, int depth)
{
    const std::size_t blanks = indent > 0 && depth > 0
        ? static_cast<std::size_t>(indent) * static_cast<std::size_t>(depth)
        : 0;
    char* const at = sink.Room(blanks + 1);
    at[0] = '\n';
    std::memset(at + 1, ' ', blanks);
    sink.Commit(at + 1 + blanks);
}

void PutString(JsonSink& sink, std::string_view text)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // Room for the quotes and the text as it stands; each escape asks for more.
    char* p = sink.Room(size + 2);
    *p++ = '"';
    std::size_t i = 0;
    for (;;)
    {
        // Copy the longest run of bytes that need no escape at once.
        const std::size_t run = i;
        i = static_cast<std::size_t>(SkipStringRun(bytes + i, bytes + size) - bytes);
        if (i > run)
        {
            std::memcpy(p, text.data() + run, i - run);
            p += i - run;
        }
        if (i == size)
        {
            break;
        }
        const unsigned char c = bytes[i++];
        // An escape writes at most six bytes where one stood.
        sink.Commit(p);
        p = sink.Room(6 + (size - i) + 1);
        const auto put = [&p](std::string_view escape) {
            std::memcpy(p, escape.data(), escape.size());
            p += escape.size();
        };
        switch (c)
        {
        case '"':
            put("\\\""sv);
            break;
        case '\\':
            put("\\\\"sv);
            break;
        case '\b':
            put("\\b"sv);
            break;
        case '\t':
            put("\\t"sv);
            break;
        case '\n':
            put("\\n"sv);
            break;
        case '\f':
            put("\\f"sv);
            break;
        case '\r':
            put("\\r"sv);
            break;
        default:
            if (c >= 0x80)
            {
                put("\xEF\xBF\xBD"sv);
            }
            else
            {
                const char escape[] = {'\\', 'u', '0', '0', hexDigits[c >> 4], hexDigits[c & 0x0F]};
                put(std::string_view(escape, sizeof escape));
            }
            break;
        }
    }
    *p++ = '"';
    sink.Commit(p);
}

// A value other than an array or object with entries.
void PutScalar(JsonSink& sink, const JsonValue& value)
{
    switch (value.kind)
    {
    case JsonKind::Bool:
        sink.Put(value.boolean ? "true"sv : "false"sv);
        return;
    case JsonKind::Number:
        if (std::isfinite(value.number))
        {
            sink.Commit(FormatNumberTo(sink.Room(FormatNumberRoom), value.number));
        }
        else
        {
            sink.Put("null"sv);
        }
        return;
    case JsonKind::String:
        PutString(sink, value.String());
        return;
    case JsonKind::Array:
        sink.Put("[]"sv);
        return;
    case JsonKind::Object:
        sink.Put("{}"sv);
        return;
    case JsonKind::Null:
        break;
    }
    sink.Put("null"sv);
}

// An array or object being written: its entries, and the next one to write.
struct OpenContainer
{
    const JsonValue* items = nullptr;
    const JsonMember* members = nullptr; // for an object
    std::size_t next = 0;
    std::size_t count = 0;
};

} // namespace

void WriteJsonString(std::string& out, std::string_view text)
{
    JsonSink sink(out);
    PutString(sink, text);
}

void WriteJson(std::string& out, const JsonValue& value, int indent, int depth)
{
    JsonSink sink(out);
    std::vector<OpenContainer> open;
    const JsonValue* current = &value;
    for (;;)
    {
        if (current->kind == JsonKind::Array && current->array && !current->array->empty())
        {
            sink.Put('[');
            open.push_back(OpenContainer{current->array->begin(), nullptr, 0, current->array->size()});
        }
        else if (current->kind == JsonKind::Object && current->object && !current->object->empty())
        {
            sink.Put('{');
            open.push_back(OpenContainer{nullptr, current->object->begin(), 0, current->object->size()});
        }
        else
        {
            PutScalar(sink, *current);
        }

        // The next entry to write: in the innermost open container that has one left, after the
        // closing brackets of those that have none.
        for (;;)
        {
            if (open.empty())
            {
                return;
            }
            OpenContainer& top = open.back();
            const int entryDepth = depth + static_cast<int>(open.size());
            if (top.next < top.count)
            {
                if (top.next > 0)
                {
                    sink.Put(',');
                }
                if (indent >= 0)
                {
                    PutLineBreak(sink, indent, entryDepth);
                }
                if (top.members != nullptr)
                {
                    const JsonMember& member = top.members[top.next];
                    PutString(sink, member.first);
                    sink.Put(indent >= 0 ? ": "sv : ":"sv);
                    current = &member.second;
                }
                else
                {
                    current = &top.items[top.next];
                }
                ++top.next;
                break;
            }
            if (indent >= 0)
            {
                PutLineBreak(sink, indent, entryDepth - 1);
            }
            sink.Put(top.members != nullptr ? '}' : ']');
            open.pop_back();
        }
    }
}

} // namespace zq
