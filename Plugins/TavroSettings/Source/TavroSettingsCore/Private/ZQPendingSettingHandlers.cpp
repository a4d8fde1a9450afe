#include "ZQCompiler.h"

// Placeholders for the setting and override statements and their finish steps: each accepts its
// input and does nothing yet.
namespace zq::model_detail
{

void Compiler::CompileOverride(const Statement& /*statement*/, const std::string& /*pageId*/)
{
}

std::int64_t Compiler::DeclareSetting(const Statement& /*statement*/, SettingKind /*kind*/,
                                      const std::string& /*pageId*/, const std::string& /*sectionId*/)
{
    return -1;
}

void Compiler::CheckSliderRange(std::size_t /*settingIndex*/)
{
}

void Compiler::ResolveValueLines(std::size_t /*settingIndex*/)
{
}

} // namespace zq::model_detail
