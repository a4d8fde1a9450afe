// Helpers for setting tests: setting statements, the setting they declare and its texts.
#pragma once

#include "Recipe/ZQCompileModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq::test
{

// What a setting of each kind needs to compile without a diagnostic of its own, written after the
// line under test so that the line keeps its place.
inline std::string BasicsOf(const std::string& kind)
{
    if (kind == "slider")
    {
        return "    range 0 .. 100\n";
    }
    if (kind == "choice")
    {
        return "    options {\n      low \"Low\"\n      high \"High\"\n    }\n";
    }
    if (kind == "button")
    {
        return "    action apply\n";
    }
    if (kind == "info")
    {
        return "    value from gpu_name\n";
    }
    return "";
}

// page p { <kind> s "S" { <line> … } }: the line sits on line 3 from column 5, the setting is p.s.
inline std::string InSetting(const std::string& kind, const std::string& line, bool withBasics = true)
{
    return "page p \"P\" {\n  " + kind + " s \"S\" {\n    " + line + "\n" + (withBasics ? BasicsOf(kind) : "") +
           "  }\n}\n";
}

// page p { <kind> s "S" { <lines> } } with each line on its own row from line 3, column 5.
inline std::string SettingWith(const std::string& kind, const Lines& lines)
{
    std::string text = "page p \"P\" {\n  " + kind + " s \"S\" {\n";
    for (const std::string& line : lines)
    {
        text += "    " + line + "\n";
    }
    return text + "  }\n}\n";
}

// The setting p.s of a compile that must have it.
inline const Setting& SettingS(const Compilation& compilation)
{
    const Setting* setting = compilation.model.FindSetting("p.s");
    if (setting == nullptr)
    {
        ADD_FAILURE() << "no setting p.s";
        static const Setting none;
        return none;
    }
    return *setting;
}

inline std::vector<std::string> ParameterTexts(const std::vector<Parameter>& parameters)
{
    std::vector<std::string> texts;
    for (const Parameter& parameter : parameters)
    {
        texts.push_back(parameter.name + "=" + parameter.value.text);
    }
    return texts;
}

inline std::string JoinLines(const Lines& lines)
{
    std::string out;
    for (const std::string& line : lines)
    {
        out += (out.empty() ? "" : ", ") + line;
    }
    return out;
}

} // namespace zq::test
