#include "ZQCompiler.h"

// Placeholders for the input, provider, menu and loading statements and the whole-model checks:
// each accepts its input and does nothing yet.
namespace zq::model_detail
{

void Compiler::CompileInputBlock(const Statement& /*statement*/)
{
}

void Compiler::CompileProvider(const Statement& /*statement*/)
{
}

void Compiler::CompileMenu(const Statement& /*statement*/, bool /*isOverride*/)
{
}

void Compiler::CompileLoading(const Statement& /*statement*/)
{
}

void Compiler::CheckPresetCycles()
{
}

void Compiler::CheckForceCycles()
{
}

void Compiler::CheckSetting(std::size_t /*settingIndex*/)
{
}

void Compiler::CheckPageLabel(std::size_t /*pageIndex*/)
{
}

void Compiler::CheckProvider(Provider& /*provider*/)
{
}

void Compiler::CheckRenames()
{
}

void Compiler::CheckMenus()
{
}

void Compiler::CheckInputGroups()
{
}

} // namespace zq::model_detail
