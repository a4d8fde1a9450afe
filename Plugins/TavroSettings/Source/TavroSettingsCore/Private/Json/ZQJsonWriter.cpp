#include "ZQJson.h"

#include "Json/ZQJsonText.h"
#include "ZQValue.h"

#include <cmath>
#include <string_view>

namespace zq
{

namespace
{

using json_detail::SkipStringRun;

using namespace std::string_view_literals;

void AppendLineBreak(std::string& out, int indent, int depth)
{
    // A line feed and the blanks of the usual depths in one append.
    static constexpr std::string_view lineBreak =
        "\n                                                                "sv;
    const std::size_t blanks = indent > 0 && depth > 0
        ? static_cast<std::size_t>(indent) * static_cast<std::size_t>(depth)
        : 0;
    if (blanks < lineBreak.size())
    {
        out.append(lineBreak.data(), blanks + 1);
        return;
    }
    out += '\n';
    out.append(blanks, ' ');
}

// An array or object: the brackets, and the entries separated by commas; indented, each entry on a
// line of its own and the closing bracket on the line after the last.
template <typename Container, typename WriteEntry>
void WriteContainer(std::string& out, const Container& entries, std::string_view brackets,
                    int indent, int depth, WriteEntry writeEntry)
{
    if (entries.empty())
    {
        out += brackets;
        return;
    }
    out += brackets[0];
    bool first = true;
    for (const auto& entry : entries)
    {
        if (!first)
        {
            out += ',';
        }
        first = false;
        if (indent >= 0)
        {
            AppendLineBreak(out, indent, depth + 1);
        }
        writeEntry(entry);
    }
    if (indent >= 0)
    {
        AppendLineBreak(out, indent, depth);
    }
    out += brackets[1];
}

} // namespace

void WriteJsonString(std::string& out, std::string_view text)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    out += '"';
    std::size_t i = 0;
    for (;;)
    {
        // Copy the longest run of bytes that need no escape in one append.
        const std::size_t run = i;
        i = static_cast<std::size_t>(SkipStringRun(bytes + i, bytes + size) - bytes);
        out.append(text.data() + run, i - run);
        if (i == size)
        {
            break;
        }
        const unsigned char c = bytes[i++];
        switch (c)
        {
        case '"':
            out += "\\\""sv;
            break;
        case '\\':
            out += "\\\\"sv;
            break;
        case '\b':
            out += "\\b"sv;
            break;
        case '\t':
            out += "\\t"sv;
            break;
        case '\n':
            out += "\\n"sv;
            break;
        case '\f':
            out += "\\f"sv;
            break;
        case '\r':
            out += "\\r"sv;
            break;
        default:
            if (c >= 0x80)
            {
                out += "\xEF\xBF\xBD"sv;
            }
            else
            {
                const char escape[] = {'\\', 'u', '0', '0', hexDigits[c >> 4], hexDigits[c & 0x0F]};
                out.append(escape, sizeof escape);
            }
            break;
        }
    }
    out += '"';
}

void WriteJson(std::string& out, const JsonValue& value, int indent, int depth)
{
    switch (value.kind)
    {
    case JsonKind::Bool:
        out += value.boolean ? "true"sv : "false"sv;
        return;
    case JsonKind::Number:
        if (std::isfinite(value.number))
        {
            out += FormatNumber(value.number);
        }
        else
        {
            out += "null"sv;
        }
        return;
    case JsonKind::String:
        WriteJsonString(out, value.String());
        return;
    case JsonKind::Array:
        WriteContainer(out, value.Items(), "[]"sv, indent, depth,
                       [&](const JsonValue& item) { WriteJson(out, item, indent, depth + 1); });
        return;
    case JsonKind::Object:
        WriteContainer(out, value.Members(), "{}"sv, indent, depth, [&](const auto& member) {
            WriteJsonString(out, member.first);
            out += indent >= 0 ? ": "sv : ":"sv;
            WriteJson(out, member.second, indent, depth + 1);
        });
        return;
    case JsonKind::Null:
        break;
    }
    out += "null"sv;
}

} // namespace zq
