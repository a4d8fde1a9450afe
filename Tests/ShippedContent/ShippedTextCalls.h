// The framework texts the plugin's code asks the runtime for, found by reading its sources, so
// that the check of the shipped strings grows with the code.
//
// How calls are found, in every .cpp and .h file under the folder (comments blanked first):
// - a call of a function named GetText with at least two arguments; its last two arguments are
//   the key and the English default (Runtime.GetText(TEXT("k"), TEXT("D")) and
//   ZQDisplay::GetText(Runtime, TEXT("k"), TEXT("D")) alike). Calls without arguments are the
//   engine's own text getters; a GetText after the type FText is a declaration or a definition,
//   whose forwarding body is covered by its callers.
// - both TEXT("...") literals: one text.
// - both plain names: the call sits in a wrapper lambda (auto Name = [...](... Key, ... Default)),
//   and every call Name(...) of that file gives one text from the literals in those positions.
// - both plain names with constants of their own: static const FString Name(TEXT("...")) written
//   before the call (the nearest one of each name), one text.
// - both Row[i], Row[j]: the call reads a table (Rows[][N] = { {TEXT(...), ...}, ... }) written
//   before it, and each row gives one text from its cells i and j.
// - anything else is reported as unreadable with its file and line, so that a new way of passing
//   keys fails the check instead of escaping it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace zq::shipped
{

struct CodeText
{
    std::string key;
    std::string english;
    std::string file;
};

struct ShippedTextCalls
{
    std::vector<CodeText> texts;
    std::vector<std::string> unreadable; // "<file>:<line>: GetText(<arguments>)"
};

namespace text_calls_detail
{

inline void AppendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80)
    {
        out += static_cast<char>(code);
    }
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The text of a TEXT("...") literal with its escapes decoded; false for anything else.
inline bool ReadLiteral(const std::string& argument, std::string& out)
{
    static const std::regex literal(R"re(^TEXT\("((?:[^"\\]|\\.)*)"\)$)re");
    std::smatch match;
    if (!std::regex_match(argument, match, literal))
    {
        return false;
    }
    const std::string body = match[1].str();
    out.clear();
    for (std::size_t i = 0; i < body.size(); ++i)
    {
        if (body[i] != '\\' || i + 1 == body.size())
        {
            out += body[i];
            continue;
        }
        const char escaped = body[++i];
        if (escaped == 'u' && i + 4 < body.size())
        {
            AppendUtf8(out, static_cast<std::uint32_t>(std::stoul(body.substr(i + 1, 4), nullptr, 16)));
            i += 4;
        }
        else
        {
            out += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        }
    }
    return true;
}

// The file with comments replaced by blanks (line breaks kept), strings left as they are.
inline std::string BlankComments(const std::string& text)
{
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        if (out[i] == '"' || out[i] == '\'')
        {
            const char quote = out[i];
            for (++i; i < out.size() && out[i] != quote && out[i] != '\n'; ++i)
            {
                i += out[i] == '\\' ? 1 : 0;
            }
        }
        else if (out.compare(i, 2, "//") == 0)
        {
            for (; i < out.size() && out[i] != '\n'; ++i)
            {
                out[i] = ' ';
            }
        }
        else if (out.compare(i, 2, "/*") == 0)
        {
            for (; i < out.size() && out.compare(i, 2, "*/") != 0; ++i)
            {
                out[i] = out[i] == '\n' ? '\n' : ' ';
            }
            if (i < out.size())
            {
                out[i] = out[i + 1] = ' ';
            }
        }
    }
    return out;
}

// The arguments of the call whose "(" is at open, split at top-level commas and trimmed; end is
// set after the ")".
inline std::vector<std::string> ReadArguments(const std::string& text, std::size_t open, std::size_t& end)
{
    std::vector<std::string> arguments;
    std::string current;
    int depth = 0;
    const auto trimmed = [](const std::string& s) {
        const std::size_t first = s.find_first_not_of(" \t\r\n");
        return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
    };
    for (std::size_t i = open; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '"')
        {
            const std::size_t start = i;
            for (++i; i < text.size() && text[i] != '"'; ++i)
            {
                i += text[i] == '\\' ? 1 : 0;
            }
            current += text.substr(start, i - start + 1);
            continue;
        }
        if (c == '(' || c == '[' || c == '{')
        {
            if (++depth == 1)
            {
                continue;
            }
        }
        else if (c == ')' || c == ']' || c == '}')
        {
            if (--depth == 0)
            {
                arguments.push_back(trimmed(current));
                end = i + 1;
                return arguments;
            }
        }
        else if (c == ',' && depth == 1)
        {
            arguments.push_back(trimmed(current));
            current.clear();
            continue;
        }
        current += c;
    }
    end = text.size();
    return {};
}

inline int LineOf(const std::string& text, std::size_t position)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
}

inline bool IsName(const std::string& s)
{
    static const std::regex name(R"(^[A-Za-z_]\w*$)");
    return std::regex_match(s, name);
}

// Texts from the calls of a wrapper lambda declared before position whose parameters include the
// two names; false when there is none.
inline bool ReadWrapperCalls(const std::string& text, std::size_t position, const std::string& keyName,
                             const std::string& defaultName, const std::string& file, std::vector<CodeText>& out)
{
    static const std::regex head(R"(auto\s+(\w+)\s*=\s*\[[^\]]*\]\s*\(([^)]*)\))");
    std::smatch last;
    bool found = false;
    for (auto it = std::sregex_iterator(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), head);
         it != std::sregex_iterator(); ++it)
    {
        last = *it;
        found = true;
    }
    if (!found)
    {
        return false;
    }
    std::vector<std::string> parameters;
    std::stringstream list(last[2].str());
    for (std::string parameter; std::getline(list, parameter, ',');)
    {
        static const std::regex tail(R"((\w+)\s*$)");
        std::smatch name;
        parameters.push_back(std::regex_search(parameter, name, tail) ? name[1].str() : std::string());
    }
    const auto keyAt = std::find(parameters.begin(), parameters.end(), keyName);
    const auto defaultAt = std::find(parameters.begin(), parameters.end(), defaultName);
    if (keyAt == parameters.end() || defaultAt == parameters.end())
    {
        return false;
    }
    const std::size_t keyIndex = static_cast<std::size_t>(keyAt - parameters.begin());
    const std::size_t defaultIndex = static_cast<std::size_t>(defaultAt - parameters.begin());
    const std::regex call("\\b" + last[1].str() + "\\s*\\(");
    const std::size_t from = static_cast<std::size_t>(last.position(0) + last.length(0));
    for (auto it = std::sregex_iterator(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), call);
         it != std::sregex_iterator(); ++it)
    {
        std::size_t end = 0;
        const std::vector<std::string> arguments =
            ReadArguments(text, from + static_cast<std::size_t>(it->position(0) + it->length(0)) - 1, end);
        CodeText entry{std::string(), std::string(), file};
        if (arguments.size() > std::max(keyIndex, defaultIndex) && ReadLiteral(arguments[keyIndex], entry.key) &&
            ReadLiteral(arguments[defaultIndex], entry.english))
        {
            out.push_back(entry);
        }
    }
    return true;
}

// Texts from the rows of the table written last before position; false when there is none.
inline bool ReadTableRows(const std::string& text, std::size_t position, std::size_t keyCell, std::size_t defaultCell,
                          const std::string& file, std::vector<CodeText>& out)
{
    const std::size_t table = text.rfind("[][", position);
    const std::size_t open = table == std::string::npos ? std::string::npos : text.find('{', table);
    if (open == std::string::npos || open > position)
    {
        return false;
    }
    std::size_t end = 0;
    const std::vector<std::string> rows = ReadArguments(text, open, end);
    for (const std::string& row : rows)
    {
        std::size_t rowEnd = 0;
        const std::vector<std::string> cells = ReadArguments(row, 0, rowEnd);
        CodeText entry{std::string(), std::string(), file};
        if (cells.size() > std::max(keyCell, defaultCell) && ReadLiteral(cells[keyCell], entry.key) &&
            ReadLiteral(cells[defaultCell], entry.english))
        {
            out.push_back(entry);
        }
    }
    return !rows.empty();
}

// Whether the call sits in a GetText definition written after any wrapper lambda and hands on that
// definition's own parameters: its callers are the calls that count.
inline bool ForwardsItsParameters(const std::string& text, std::size_t position, const std::string& keyName,
                                  const std::string& defaultName)
{
    static const std::regex definition(R"(FText\s+(?:\w+\s*::\s*)*GetText\s*\(([^)]*)\))");
    static const std::regex lambda(R"(auto\s+\w+\s*=\s*\[)");
    std::ptrdiff_t definitionAt = -1;
    std::string parameters;
    std::ptrdiff_t lambdaAt = -1;
    const auto stop = text.begin() + static_cast<std::ptrdiff_t>(position);
    for (auto it = std::sregex_iterator(text.begin(), stop, definition); it != std::sregex_iterator(); ++it)
    {
        definitionAt = it->position(0);
        parameters = (*it)[1].str();
    }
    for (auto it = std::sregex_iterator(text.begin(), stop, lambda); it != std::sregex_iterator(); ++it)
    {
        lambdaAt = it->position(0);
    }
    const std::regex key("\\b" + keyName + "\\b");
    const std::regex english("\\b" + defaultName + "\\b");
    return definitionAt > lambdaAt && std::regex_search(parameters, key) && std::regex_search(parameters, english);
}

// The text of the nearest constant static const FString name(TEXT("...")) before position, if any.
inline bool ReadNamedConstant(const std::string& text, std::size_t position, const std::string& name, std::string& out)
{
    const std::regex constant("static\\s+const\\s+FString\\s+" + name + "\\s*\\(\\s*(TEXT\\(\"(?:[^\"\\\\]|\\\\.)*\"\\))\\s*\\)");
    const auto stop = text.begin() + static_cast<std::ptrdiff_t>(position);
    std::string literal;
    for (auto it = std::sregex_iterator(text.begin(), stop, constant); it != std::sregex_iterator(); ++it)
    {
        literal = (*it)[1].str();
    }
    return !literal.empty() && ReadLiteral(literal, out);
}

inline void ScanFile(const std::filesystem::path& path, ShippedTextCalls& result)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text = BlankComments(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    const std::string file = path.generic_string();
    static const std::regex call(R"(\bGetText\s*\()");
    static const std::regex declared(R"(FText\s+(?:\w+\s*::\s*)*$)");
    static const std::regex cell(R"(^(\w+)\[(\d+)\]$)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
    {
        const std::size_t at = static_cast<std::size_t>(it->position(0));
        const std::size_t lookBack = std::min<std::size_t>(at, 80);
        const std::string before = text.substr(at - lookBack, lookBack);
        if (std::regex_search(before, declared))
        {
            continue;
        }
        std::size_t end = 0;
        const std::vector<std::string> arguments = ReadArguments(text, at + static_cast<std::size_t>(it->length(0)) - 1, end);
        if (arguments.size() < 2)
        {
            continue;
        }
        const std::string& key = arguments[arguments.size() - 2];
        const std::string& english = arguments.back();
        CodeText entry{std::string(), std::string(), file};
        std::smatch keyCell;
        std::smatch defaultCell;
        bool read = false;
        if (ReadLiteral(key, entry.key) && ReadLiteral(english, entry.english))
        {
            result.texts.push_back(entry);
            read = true;
        }
        else if (IsName(key) && IsName(english))
        {
            read = ForwardsItsParameters(text, at, key, english) || ReadWrapperCalls(text, at, key, english, file, result.texts);
            if (!read && ReadNamedConstant(text, at, key, entry.key) && ReadNamedConstant(text, at, english, entry.english))
            {
                result.texts.push_back(entry);
                read = true;
            }
        }
        else if (std::regex_match(key, keyCell, cell) && std::regex_match(english, defaultCell, cell))
        {
            read = ReadTableRows(text, at, std::stoul(keyCell[2].str()), std::stoul(defaultCell[2].str()), file, result.texts);
        }
        if (!read)
        {
            std::string joined;
            for (const std::string& argument : arguments)
            {
                joined += (joined.empty() ? "" : ", ") + argument;
            }
            result.unreadable.push_back(file + ":" + std::to_string(LineOf(text, at)) + ": GetText(" + joined + ")");
        }
    }
}

} // namespace text_calls_detail

// Every text the sources under the folder pass to GetText, in file name order.
inline ShippedTextCalls FindTextCalls(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
        {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    ShippedTextCalls result;
    for (const std::filesystem::path& file : files)
    {
        text_calls_detail::ScanFile(file, result);
    }
    return result;
}

} // namespace zq::shipped
