#include "ZQCompiler.h"

// Placeholders for the input, menu and loading statements and their checks: each accepts its input
// and does nothing yet.
namespace zq::model_detail
{

void Compiler::CompileInputBlock(const Statement& /*statement*/)
{
}

void Compiler::CompileBindingsBlock(const Statement& /*statement*/, std::size_t /*pageIndex*/)
{
}

void Compiler::CompileMenu(const Statement& /*statement*/, bool /*isOverride*/)
{
}

void Compiler::CompileLoading(const Statement& /*statement*/)
{
}

void Compiler::CheckMenus()
{
}

void Compiler::CheckInputGroups()
{
}

} // namespace zq::model_detail
