// Helpers for the finish pass's check tests: diagnostic lines with their codes and forced toggles.
#pragma once

#include "Recipe/ZQCompileSettingTestSupport.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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

// page p with one toggle per entry: id and the condition of its force rule (none when empty). The
// force line of the n-th toggle (from 0) with a condition is on line 3 + 3n, column 5.
inline std::string ForcedToggles(const std::vector<std::pair<std::string, std::string>>& toggles)
{
    std::string text = "page p \"P\" {\n";
    for (const auto& [id, reads] : toggles)
    {
        text += "  toggle " + id + " \"" + id + "\" {\n";
        if (!reads.empty())
        {
            text += "    force false when " + reads + "\n";
        }
        text += "  }\n";
    }
    return text + "}\n";
}

inline const std::string kForceHint = " (a forced value cannot depend on itself; remove one of the conditions)";

} // namespace zq::test
