#include "ZQCompiler.h"

// Placeholders for the whole-model checks of settings, pages, renames and cycles: each accepts its
// input and does nothing yet.
namespace zq::model_detail
{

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

void Compiler::CheckRenames()
{
}

} // namespace zq::model_detail
