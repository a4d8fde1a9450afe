// The lines every block reads alike: keywords, arguments, durations, icons, state lines and reasons.
#pragma once

#include "Recipe/ZQCompileContext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zq::model_detail
{

// Reads the lines that blocks of every family share.
class LineReader : public CompileContext
{
public:
    using CompileContext::CompileContext;

    // Keyword checks: a statement that does not start with a word, a word the block does not take.
    bool ExpectKeyword(const Statement& statement, const char* where);
    template <std::size_t N>
    void UnknownKeyword(const Statement& statement, const char* where, const char* const (&keywords)[N])
    {
        ReportUnknownKeyword(statement, where, keywords, N);
    }

    // Argument readers: each reports its own diagnostic and leaves the out value alone on failure.
    // A usage is read only when a reader reports, so it is a view: a line that reads well builds no text.
    bool CheckArgCount(const Statement& statement, std::size_t minimum, std::size_t maximum, std::string_view usage);
    bool CheckNoBlock(const Statement& statement);
    bool ReadString(const Statement& statement, std::string& out, std::string_view usage);
    bool ReadWord(const Statement& statement, std::string& out, const std::vector<std::string>& allowed,
                  std::string_view usage);
    bool ReadWholeNumber(const Statement& statement, std::int32_t& out, std::string_view usage);
    bool ReadFlag(const Statement& statement, bool& out);
    bool ReadDuration(const Statement& statement, double minimum, double maximum, double& out);

    // State lines, icons and the conditional lines of a setting.
    // The token of an icon line, or null when the line is wrong.
    const Token* ReadIcon(const Statement& statement);
    bool ReadStateCondition(const Statement& statement, StateLines& lines, bool allowEnabled,
                            const std::string& keyBase);
    bool ReadReason(const Statement& statement, bool elseAllowed, const std::string& prefix, std::size_t index,
                    ConditionalText& entry);
    bool ReadForce(const Statement& statement, const Setting& setting, std::size_t index, ForceLine& rule);
    bool ReadNote(const Statement& statement, const Setting& setting, std::size_t index, TitleLine& note);

private:
    void ReportUnknownKeyword(const Statement& statement, const char* where, const char* const* keywords,
                              std::size_t count);
};

} // namespace zq::model_detail
