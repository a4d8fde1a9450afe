// Helpers of the theme writer tests: a compiled theme and the text written from edits.
#pragma once

#include "ZQFonts.h"
#include "Theme/ZQThemeTestSupport.h"
#include "ZQThemeWriter.h"
#include "Theme/ZQThemeWriterLines.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace zq::test
{

// The theme t of a theme text that compiles cleanly; the body goes inside `theme t { }`.
inline Theme WriterTheme(const std::string& body)
{
    const CompiledThemes compiled = CompileThemeSource(ThemeText(body));
    EXPECT_EQ(compiled.Lines(), std::vector<std::string>{});
    const Theme* theme = compiled.Find("t");
    return theme != nullptr ? *theme : Theme{};
}

// Statement lines as a block holds them: each indented by four spaces and ended by a line feed.
inline std::string Block(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
    {
        text += "    ";
        text += line;
        text += '\n';
    }
    return text;
}

inline ThemeColor Rgba(float r, float g, float b, float a = 1.0f)
{
    return ThemeColor{r, g, b, a};
}

} // namespace zq::test
