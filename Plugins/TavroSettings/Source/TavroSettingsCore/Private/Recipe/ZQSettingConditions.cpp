// The line reader's reasons, force lines and notes: conditional lines with their texts.
#include "Recipe/ZQLineReader.h"

#include "ZQHints.h"

#include <algorithm>
#include <string>
#include <utility>

namespace zq
{

// Turns statements that carry a condition into records: reasons, force lines and notes. Each of
// the three readers refuses a block, checks the shape of the arguments, resets its output record
// and hands a token range to ParseWhenClause, which fills in the expression, the ids it reads and
// its text. Errors go to the diagnostics. A record can be partly filled when a reader returns
// false, so its content counts only after true. The index argument becomes part of the key of the
// text shown to the player.
bool ParseWhenClause(TokenRun tokens, std::size_t from, std::size_t to, Condition& condition,
                     Diagnostics& diagnostics)
{
    condition = Condition{};
    // The end is clamped before the start, so the start can never lie past it: with 4 tokens, a
    // range of 6 to 9 becomes 4 to 4, which is empty.
    to = std::min(to, tokens.size());
    from = std::min(from, to);
    ExprPtr expr = ExprParser(tokens, from, to, diagnostics).ParseCondition();
    if (!expr)
    {
        return false;
    }
    // The ids and the text are taken from the tree before it is moved away; after the move `expr`
    // is null.
    CollectReadIds(*expr, condition.reads);
    condition.text = ExprToText(*expr, 0);
    condition.expr = std::move(expr);
    return true;
}

namespace model_detail
{

namespace
{

// The position of the first `else` outside brackets after `when`, or the argument count.
std::size_t FindElse(TokenRun args)
{
    int depth = 0;
    // Index 0 holds `when`, so the search starts at 1. For `when busy else "Wait."` it returns 2.
    // An `else` inside brackets is passed over and stays part of the condition range.
    for (std::size_t i = 1; i < args.size(); ++i)
    {
        const Token& token = args[i];
        if (token.IsSymbol("(") || token.IsSymbol("["))
        {
            ++depth;
        }
        else if (token.IsSymbol(")") || token.IsSymbol("]"))
        {
            --depth;
        }
        else if (depth == 0 && token.IsWord("else"))
        {
            return i;
        }
    }
    return args.size();
}

} // namespace

bool LineReader::ReadReason(const Statement& statement, bool elseAllowed, const std::string& prefix, std::size_t index,
                            ConditionalText& entry)
{
    // Called only on the error paths, so a well-formed line builds no usage string.
    const auto usage = [&] {
        return "write " + statement.head.text + " when <condition>" + (elseAllowed ? " [else \"Reason.\"]" : "");
    };
    if (!CheckNoBlock(statement))
    {
        return false;
    }
    const TokenRun args = statement.args;
    if (args.empty() || !args[0].IsWord("when"))
    {
        Error(args.empty() ? statement.where : args[0].where, Diag::WrongShape,
              Quote(statement.head.text) + " is followed by 'when' and a condition", usage());
        return false;
    }
    const std::size_t elseAt = FindElse(args);
    entry = ConditionalText{};
    entry.location = statement.where;
    // Without an `else` the whole rest is the condition, and the entry's text stays empty.
    if (elseAt == args.size())
    {
        return ParseWhenClause(args, 1, args.size(), entry.when, *diagnostics);
    }
    if (!elseAllowed)
    {
        Error(args[elseAt].where, Diag::WrongShape, "only 'enabled when' takes an 'else' reason", usage());
        return false;
    }
    // The `else` must be the second to last argument: in `when busy else "Wait."` it sits at 2 of
    // 4. Testing the size first also keeps the read of the next argument in bounds.
    if (elseAt + 2 != args.size() || args[elseAt + 1].kind != TokenKind::String)
    {
        Error(args[elseAt].where, Diag::WrongShape, "'else' is followed by the reason in double quotes", usage());
        return false;
    }
    entry.text = MakeText(QualifyId(prefix, "reason." + std::to_string(index)), args[elseAt + 1].text);
    // The range stops before `else`, so the reason never reaches the expression parser.
    return ParseWhenClause(args, 1, elseAt, entry.when, *diagnostics);
}

// Expects the value at 0, `when` at 1 and the condition from 2 on, hence at least three arguments.
// The rule keeps the value as a token; ResolveValueLines later reads it against the setting.
bool LineReader::ReadForce(const Statement& statement, const Setting& setting, std::size_t index, ForceLine& rule)
{
    const char* const usage = "force <value> when <condition> [\"Reason shown to the player.\"]";
    if (!CheckNoBlock(statement))
    {
        return false;
    }
    const TokenRun args = statement.args;
    if (args.size() < 3 || !args[1].IsWord("when"))
    {
        Error(args.empty() ? statement.where : args[0].where, Diag::WrongShape,
              "'force' takes a value, 'when' and a condition", WriteHint(usage));
        return false;
    }
    if (!IsValueToken(args[0]))
    {
        Error(args[0].where, Diag::WrongArgumentKind,
              "a forced value is true, false, a number or an option id, found " + args[0].Describe(), WriteHint(usage));
        return false;
    }
    // A trailing string is the reason only when the condition stands without it; otherwise it is
    // the right side of a comparison.
    std::size_t conditionEnd = args.size();
    // More than three arguments means that a condition token remains once the string is taken off.
    // In `force low when busy "Wait."` the trial covers only index 2 and parses, so the condition
    // ends at 3 and the string is the reason.
    if (args.size() > 3 && args.back().kind == TokenKind::String)
    {
        // The trial has its own diagnostics, so a failed guess about the string reports nothing to
        // the user.
        Diagnostics trial;
        Condition withoutReason;
        if (ParseWhenClause(args, 2, args.size() - 1, withoutReason, trial))
        {
            conditionEnd = args.size() - 1;
        }
    }
    rule = ForceLine{};
    rule.value = args[0];
    rule.location = statement.where;
    // Parses again over the chosen range because the trial's condition is dropped; this time
    // errors reach the real diagnostics.
    if (!ParseWhenClause(args, 2, conditionEnd, rule.when, *diagnostics))
    {
        return false;
    }
    if (conditionEnd != args.size())
    {
        rule.reason = MakeText(QualifyId(setting.id, "force." + std::to_string(index)), args.back().text);
    }
    return true;
}

bool LineReader::ReadNote(const Statement& statement, const Setting& setting, std::size_t index, TitleLine& note)
{
    const char* const usage = "note \"Sentence added to the detail panel.\" [when <condition>]";
    if (!CheckNoBlock(statement))
    {
        return false;
    }
    const TokenRun args = statement.args;
    if (args.empty() || args[0].kind != TokenKind::String)
    {
        Error(args.empty() ? statement.where : args[0].where, Diag::WrongShape,
              "'note' takes the sentence in double quotes", WriteHint(usage));
        return false;
    }
    note = TitleLine{};
    note.location = statement.where;
    note.text = MakeText(QualifyId(setting.id, "note." + std::to_string(index)), args[0].text);
    if (args.size() == 1)
    {
        return true;
    }
    // Needs at least one token after `when`; a note ending in a bare `when` falls through to the
    // error below, where index 1 is known to exist.
    if (args.size() > 2 && args[1].IsWord("when"))
    {
        return ParseWhenClause(args, 2, args.size(), note.when, *diagnostics);
    }
    Error(args[1].where, Diag::WrongShape, "a note is followed by 'when' and a condition, or by nothing",
          WriteHint(usage));
    return false;
}

} // namespace model_detail
} // namespace zq
