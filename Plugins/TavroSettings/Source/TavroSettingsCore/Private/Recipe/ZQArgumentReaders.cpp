#include "Recipe/ZQCompiler.h"

#include "ZQHints.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zq
{

namespace
{

// A namespace becomes part of catalog keys ("ns:key"), so it holds no separator, quote or
// control byte.
bool IsUsableNamespace(const std::string& name)
{
    if (name.empty())
    {
        return false;
    }
    for (const char c : name)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ':' || c == '"' || c == ' ' || byte < 0x20 || byte == 0x7F)
        {
            return false;
        }
    }
    return true;
}

bool IsIdByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

} // namespace

bool IsWholeNumber(double value)
{
    return std::isfinite(value) && value == std::trunc(value);
}

std::string WriteHint(std::string_view usage)
{
    std::string hint = "write ";
    hint += usage;
    return hint;
}

namespace model_detail
{

bool Compiler::CheckArgCount(const Statement& statement, std::size_t minimum, std::size_t maximum,
                             std::string_view usage)
{
    const std::size_t count = statement.args.size();
    if (count < minimum)
    {
        Error(statement.where, Diag::WrongShape,
              Quote(statement.head.text) + " is missing " + (minimum - count == 1 ? "an argument" : "arguments"),
              WriteHint(usage));
        return false;
    }
    if (count > maximum)
    {
        const Token& surplus = statement.args[maximum];
        Error(surplus.where, Diag::WrongShape,
              "unexpected " + surplus.Describe() + " after " + Quote(statement.head.text), WriteHint(usage));
        return false;
    }
    return true;
}

bool Compiler::CheckNoBlock(const Statement& statement)
{
    if (!statement.hasBlock)
    {
        return true;
    }
    Error(statement.where, Diag::WrongShape, Quote(statement.head.text) + " takes no block",
          "remove the { \xE2\x80\xA6 } after it");
    return false;
}

bool Compiler::ReadString(const Statement& statement, std::string& out, std::string_view usage)
{
    if (!CheckArgCount(statement, 1, 1, usage) || !CheckNoBlock(statement))
    {
        return false;
    }
    const Token& argument = statement.args[0];
    if (argument.kind != TokenKind::String)
    {
        Error(argument.where, Diag::WrongArgumentKind,
              Quote(statement.head.text) + " takes a string in double quotes, found " + argument.Describe(),
              WriteHint(usage));
        return false;
    }
    out = argument.text;
    return true;
}

bool Compiler::ReadWord(const Statement& statement, std::string& out, const std::vector<std::string>& allowed,
                        std::string_view usage)
{
    if (!CheckArgCount(statement, 1, 1, usage) || !CheckNoBlock(statement))
    {
        return false;
    }
    const Token& argument = statement.args[0];
    if (argument.kind != TokenKind::Word)
    {
        Error(argument.where, Diag::WrongArgumentKind,
              Quote(statement.head.text) + " takes a word, found " + argument.Describe(), WriteHint(usage));
        return false;
    }
    if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), argument.text) == allowed.end())
    {
        Error(argument.where, Diag::WrongArgumentKind,
              Quote(argument.text) + " is not a value of " + Quote(statement.head.text),
              DidYouMeanHint(argument.text, allowed, WriteHint(usage)));
        return false;
    }
    out = argument.text;
    return true;
}

bool Compiler::ReadWholeNumber(const Statement& statement, std::int32_t& out, std::string_view usage)
{
    if (!CheckArgCount(statement, 1, 1, usage) || !CheckNoBlock(statement))
    {
        return false;
    }
    const Token& argument = statement.args[0];
    if (argument.kind != TokenKind::Number || !argument.unit.empty() || !IsWholeNumber(argument.number))
    {
        Error(argument.where, Diag::WrongArgumentKind,
              Quote(statement.head.text) + " takes a whole number, found " + argument.Describe(), WriteHint(usage));
        return false;
    }
    if (argument.number < -2147483648.0 || argument.number > 2147483647.0)
    {
        Error(argument.where, Diag::WrongArgumentKind,
              Quote(statement.head.text) + " takes a whole number from -2147483648 to 2147483647, found " +
                  argument.Describe(),
              WriteHint(usage));
        return false;
    }
    out = static_cast<std::int32_t>(argument.number);
    return true;
}

bool Compiler::ReadFlag(const Statement& statement, bool& out)
{
    if (!CheckNoBlock(statement))
    {
        return false;
    }
    if (statement.args.empty())
    {
        out = true;
        return true;
    }
    if (statement.args.size() == 1 && (statement.args[0].IsWord("true") || statement.args[0].IsWord("false")))
    {
        out = statement.args[0].text == "true";
        return true;
    }
    Error(statement.args[0].where, Diag::WrongArgumentKind,
          Quote(statement.head.text) + " takes no value, or true or false", "write " + statement.head.text);
    return false;
}

void Compiler::BeginDocument(const Document& document)
{
    bool accepted = false;
    for (const Statement& statement : document.statements)
    {
        if (!statement.head.IsWord("namespace"))
        {
            continue;
        }
        std::string name;
        if (!ReadString(statement, name, "namespace \"Game.Settings\""))
        {
            continue;
        }
        if (accepted)
        {
            Error(statement.where, Diag::BadNamespace, "this file already has a namespace",
                  "keep one namespace line per file");
            continue;
        }
        if (!IsUsableNamespace(name))
        {
            Error(statement.args[0].where, Diag::BadNamespace, "namespace " + Quote(name) + " is not usable",
                  "write a non-empty name without spaces or ':', e.g. \"Game.Settings\"");
            continue;
        }
        ns = std::move(name);
        accepted = true;
    }
}

Text Compiler::MakeText(std::string key, const std::string& source) const
{
    return Text{ns, std::move(key), source};
}

void Compiler::AssignText(Text& field, const std::string& source, std::string defaultKey,
                          const std::string& explicitKey) const
{
    field = MakeText(explicitKey.empty() ? std::move(defaultKey) : explicitKey, source);
}

void Compiler::CheckIdCharacters(const std::string& id, const SourceLocation& where)
{
    for (const char c : id)
    {
        if (!IsIdByte(c))
        {
            Info(where, Diag::UnusualIdCharacters,
                 "id " + Quote(id) + " has characters other than a-z, 0-9, '_' and '.'",
                 "ids are the keys of the saved files: lower case is recommended");
            return;
        }
    }
}

} // namespace model_detail
} // namespace zq
