#include "ZQCompiler.h"

// Placeholders for the provider statement and its checks: each accepts its input and does nothing
// yet.
namespace zq::model_detail
{

void Compiler::CompileProvider(const Statement& /*statement*/)
{
}

void Compiler::CheckProvider(Provider& /*provider*/)
{
}

} // namespace zq::model_detail
