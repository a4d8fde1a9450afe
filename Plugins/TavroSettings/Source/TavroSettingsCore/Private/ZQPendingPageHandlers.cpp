#include "ZQCompiler.h"

// Placeholders for the page, section, rename, strings and language-version statements, the hide
// and enable lines and the ordering pass: each accepts its input and does nothing yet.
namespace zq::model_detail
{

void Compiler::CompileLanguageVersion(const Statement& /*statement*/, bool /*firstStatement*/)
{
}

void Compiler::CompileRename(const Statement& /*statement*/)
{
}

void Compiler::CompileStrings(const Statement& /*statement*/)
{
}

void Compiler::CompilePage(const Statement& /*statement*/)
{
}

void Compiler::CompileSection(const Statement& /*statement*/, const std::string& /*pageId*/)
{
}

void Compiler::ApplyVisibilityLines()
{
}

void Compiler::OrderModel()
{
}

} // namespace zq::model_detail
