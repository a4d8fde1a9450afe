// The state one recipe pass shares: reporting, and the texts and ids every reader makes.
#include "Recipe/ZQCompileContext.h"

#include "ZQHints.h"

#include <string>
#include <utility>

namespace zq::model_detail
{

namespace
{

bool IsIdByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

} // namespace

CompileContext::CompileContext(Model& targetModel, Diagnostics& targetDiagnostics,
                               const CompileOptions& compileOptions)
    : model(&targetModel), diagnostics(&targetDiagnostics), options(&compileOptions)
{
}

void CompileContext::Error(const SourceLocation& where, Diag code, std::string message, std::string hint)
{
    diagnostics->Error(where, code, std::move(message), std::move(hint));
}

void CompileContext::Warning(const SourceLocation& where, Diag code, std::string message, std::string hint)
{
    diagnostics->Warning(where, code, std::move(message), std::move(hint));
}

void CompileContext::Info(const SourceLocation& where, Diag code, std::string message, std::string hint)
{
    diagnostics->Info(where, code, std::move(message), std::move(hint));
}

Text CompileContext::MakeText(std::string key, const std::string& source) const
{
    return Text{ns, std::move(key), source};
}

void CompileContext::AssignText(Text& field, const std::string& source, std::string defaultKey,
                          const std::string& explicitKey) const
{
    field = MakeText(explicitKey.empty() ? std::move(defaultKey) : explicitKey, source);
}

void CompileContext::CheckIdCharacters(const std::string& id, const SourceLocation& where)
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

} // namespace zq::model_detail
