// The reader of bind lines, call targets, action lists and value source clauses.
#pragma once

#include "Recipe/ZQLineReader.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zq::model_detail
{

// Reads what a setting or a provider does and where its value lives: bind lines, calls, actions and
// the call, cvar or value clauses of a write block.
class ActionReader : public LineReader
{
public:
    using LineReader::LineReader;

    bool ReadParameters(TokenRun tokens, std::size_t first, std::size_t end,
                        std::vector<Parameter>& list, std::string_view usage);
    bool ReadBind(const Statement& statement, BindSpec& binding);
    bool ReadBindCvar(const Statement& statement, BindSpec& binding);
    bool ReadReflectBinding(const Statement& statement, BindSpec& binding);
    bool ReadCallTarget(TokenRun tokens, std::size_t first, std::size_t end, ActionStep& step,
                        const SourceLocation& where);
    void ReadSettingAction(const Statement& statement, Setting& setting);
    bool ReadActionBlock(const Statement& statement, std::vector<ActionStep>& steps);
    void ReadActions(const Statement& statement, std::vector<ActionStep>& steps);
    // Reads a call, cvar or value clause into `out`, replacing it only on success; a non-empty key
    // base allows a reason map whose texts are keyed under it.
    bool ReadWriteBlock(const Statement& statement, WriteSpec& out, const std::string& keyBase);
};

} // namespace zq::model_detail
