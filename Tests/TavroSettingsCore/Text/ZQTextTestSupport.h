// Text helpers of the lexer and parser tests: repeated text and diagnostics as short lines.
#pragma once

#include "ZQDiagnostics.h"

#include <string>

namespace zq::test
{

inline std::string Repeat(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
    {
        out += text;
    }
    return out;
}

// "line:column CODE message" per diagnostic, one per line.
inline std::string DumpDiagnostics(const Diagnostics& diagnostics)
{
    std::string out;
    for (const Diagnostic& d : diagnostics)
    {
        out += d.where.LineColumnText() + " " + d.code + " " + d.message + "\n";
    }
    return out;
}

} // namespace zq::test
