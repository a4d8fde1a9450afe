#include "ZQCompiler.h"

// Placeholders for the page, section, setting, rename, strings and language-version statements and
// their finish steps: each accepts its input and does nothing yet.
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

void Compiler::CompileOverride(const Statement& /*statement*/, const std::string& /*pageId*/)
{
}

std::int64_t Compiler::DeclareSetting(const Statement& /*statement*/, SettingKind /*kind*/,
                                      const std::string& /*pageId*/, const std::string& /*sectionId*/)
{
    return -1;
}

void Compiler::ApplyVisibilityLines()
{
}

void Compiler::CheckSliderRange(std::size_t /*settingIndex*/)
{
}

void Compiler::ResolveValueLines(std::size_t /*settingIndex*/)
{
}

void Compiler::OrderModel()
{
}

} // namespace zq::model_detail
