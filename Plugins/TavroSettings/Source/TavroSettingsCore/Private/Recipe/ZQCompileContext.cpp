// The state one recipe pass shares: reporting, and the texts and ids every reader makes.
#include "Recipe/ZQCompileContext.h"

#include "ZQHints.h"

#include <memory>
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
    auto made = std::make_shared<DocumentSource>();
    madeTexts = &made->kept;
    model->sources.push_back(std::move(made));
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

ModelText CompileContext::Keep(std::string_view text) const
{
    if (text.empty())
    {
        return ModelText();
    }
    for (const std::string_view kept : recentlyKept)
    {
        if (kept == text)
        {
            return ModelText::Kept(kept);
        }
    }
    const std::string_view kept = madeTexts->Keep(text);
    recentlyKept[nextRecentlyKept] = kept;
    nextRecentlyKept = (nextRecentlyKept + 1) % recentlyKept.size();
    return ModelText::Kept(kept);
}

Text CompileContext::MakeText(std::string_view key, std::string_view source) const
{
    return MakeTextIn(ns, key, source);
}

Text CompileContext::MakeTextIn(std::string_view textNamespace, std::string_view key, std::string_view source) const
{
    Text text;
    text.ns = Keep(textNamespace);
    text.key = Keep(key);
    text.source = Keep(source);
    return text;
}

void CompileContext::AssignText(Text& field, std::string_view source, std::string_view defaultKey,
                                std::string_view explicitKey) const
{
    field = MakeText(explicitKey.empty() ? defaultKey : explicitKey, source);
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
