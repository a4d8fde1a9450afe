// Helpers for provider tests: a provider statement and the one provider it declares.
#pragma once

#include "Recipe/ZQCompileModelTestSupport.h"

#include <string>

namespace zq::test
{

// The lines go inside a complete provider block, the first of them on line 3 from column 3.
inline std::string InProvider(const std::string& lines)
{
    return "provider dlss \"NVIDIA DLSS\" {\n  kind upscaler\n  " + lines + "\n}";
}

// The one provider of the model, or an empty record when there is not exactly one.
inline const Provider& OnlyProvider(const Compilation& compilation)
{
    static const Provider none;
    return compilation.model.providers.size() == 1 ? compilation.model.providers[0] : none;
}

} // namespace zq::test
