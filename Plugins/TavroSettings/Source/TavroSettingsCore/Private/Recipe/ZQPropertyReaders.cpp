// The line reader's durations.
#include "Recipe/ZQLineReader.h"

#include "ZQHints.h"

namespace zq::model_detail
{

// Reads the statement's single argument as a time in seconds. The limits are in seconds too,
// whatever unit was written, and both ends are allowed. A failed check reports itself and leaves
// out untouched, so the caller's earlier value survives.
bool LineReader::ReadDuration(const Statement& statement, double minimum, double maximum, double& out)
{
    const std::string& head = statement.head.text;
    const std::string usage = head + " <duration>, e.g. " + head + " 0.5s";
    if (!CheckArgCount(statement, 1, 1, usage) || !CheckNoBlock(statement))
    {
        return false;
    }
    const Token& argument = statement.args[0];
    if (argument.kind != TokenKind::Number || (!argument.unit.empty() && argument.unit != "s" && argument.unit != "ms"))
    {
        Error(argument.where, Diag::WrongArgumentKind,
              Quote(head) + " takes a duration in seconds (s) or milliseconds (ms), found " + argument.Describe(),
              "write " + usage);
        return false;
    }
    // The unit check above lets through no unit, s and ms, so a bare number falls to the seconds
    // side. 250ms becomes 250 * 0.001 = 0.25, while 0.5 and 0.5s both stay 0.5.
    const double seconds = argument.unit == "ms" ? argument.number * 0.001 : argument.number;
    // Written so that NaN is outside every range.
    if (!(seconds >= minimum) || seconds > maximum)
    {
        Error(argument.where, Diag::BadLoadingDuration,
              Quote(head) + " " + FormatNumber(seconds) + " s is outside " + FormatNumber(minimum) + " .. " +
                  FormatNumber(maximum) + " s",
              "write a duration in that range");
        return false;
    }
    out = seconds;
    return true;
}

} // namespace zq::model_detail
