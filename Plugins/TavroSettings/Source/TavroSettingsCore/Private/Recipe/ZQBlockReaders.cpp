// The line reader's icon and state lines: visible, enabled and available conditions.
#include "Recipe/ZQLineReader.h"

#include "ZQHints.h"

#include <string_view>
#include <utility>

namespace zq
{

void EraseEmptyConditions(std::vector<ConditionalText>& lines)
{
    std::erase_if(lines, [](const ConditionalText& line) { return !line.when.expr; });
}

namespace model_detail
{

const Token* LineReader::ReadIcon(const Statement& statement)
{
    const std::string usage = "icon \"name\"";
    if (!CheckArgCount(statement, 1, 1, usage) || !CheckNoBlock(statement))
    {
        return nullptr;
    }
    const Token& argument = statement.args[0];
    if (argument.kind != TokenKind::Word && argument.kind != TokenKind::String)
    {
        Error(argument.where, Diag::WrongArgumentKind,
              "an icon is a file name of icons/ without .svg, found " + argument.Describe(), "write icon \"graphics\"");
        return nullptr;
    }
    return &argument;
}

bool LineReader::ReadStateCondition(const Statement& statement, StateLines& lines, bool allowEnabled,
                                    const std::string& keyBase)
{
    if (statement.head.kind != TokenKind::Word)
    {
        return false;
    }
    // Asked of every line of every block: a view compares the length before any byte.
    const std::string_view word = statement.head.text;
    if (word == "visible" || word == "available")
    {
        const bool visible = word == "visible";
        ConditionalText entry;
        if (ReadReason(statement, false, keyBase, 0, entry))
        {
            (visible ? lines.visible : lines.available).push_back(std::move(entry));
        }
        (visible ? lines.hasVisible : lines.hasAvailable) = true;
        return true;
    }
    if (word == "enabled" && allowEnabled)
    {
        // A failed line still takes its number, so the reason keys of later lines do not shift.
        ConditionalText entry;
        if (!ReadReason(statement, true, keyBase, lines.enabled.size(), entry))
        {
            entry = ConditionalText{};
        }
        lines.enabled.push_back(std::move(entry));
        lines.hasEnabled = true;
        return true;
    }
    return false;
}

} // namespace model_detail
} // namespace zq
