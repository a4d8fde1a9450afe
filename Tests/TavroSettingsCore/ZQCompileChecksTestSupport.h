#pragma once

#include "ZQCompileSettingTestSupport.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace zq::test
{

// The diagnostics with one of the given codes, as text lines, so a case shows only what it is about.
inline Lines LinesWithCodes(const Compilation& compilation, std::initializer_list<std::string> codes)
{
    Lines lines;
    for (const Diagnostic& diagnostic : compilation.diagnostics)
    {
        if (std::find(codes.begin(), codes.end(), diagnostic.code) != codes.end())
        {
            lines.push_back(diagnostic.ToText());
        }
    }
    return lines;
}

} // namespace zq::test
