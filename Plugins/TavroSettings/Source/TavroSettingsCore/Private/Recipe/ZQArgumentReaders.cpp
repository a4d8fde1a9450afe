// The line reader's argument readers: counts, strings, words, whole numbers and flags.
#include "Recipe/ZQLineReader.h"

#include "ZQHints.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zq
{

namespace
{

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

bool LineReader::CheckArgCount(const Statement& statement, std::size_t minimum, std::size_t maximum,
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

bool LineReader::CheckNoBlock(const Statement& statement)
{
    if (!statement.hasBlock)
    {
        return true;
    }
    Error(statement.where, Diag::WrongShape, Quote(statement.head.text) + " takes no block",
          "remove the { \xE2\x80\xA6 } after it");
    return false;
}

bool LineReader::ReadString(const Statement& statement, std::string& out, std::string_view usage)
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

bool LineReader::ReadWord(const Statement& statement, std::string& out, const std::vector<std::string>& allowed,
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

bool LineReader::ReadWholeNumber(const Statement& statement, std::int32_t& out, std::string_view usage)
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

bool LineReader::ReadFlag(const Statement& statement, bool& out)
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

} // namespace model_detail
} // namespace zq
