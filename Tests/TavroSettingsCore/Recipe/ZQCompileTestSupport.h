// Helpers for every compile test: sources in memory, a compile of one text and its diagnostic lines.
#pragma once

#include "ZQCompile.h"

#include <map>
#include <string>
#include <vector>

namespace zq::test
{

using Lines = std::vector<std::string>;

inline const std::string kEllipsis = "\xE2\x80\xA6";

// A recipe text and every diagnostic its compile must give, in order.
struct TextCase
{
    std::string text;
    Lines diagnostics;
};

// Each diagnostic as its one-line text: location, severity, code, message and hint at once.
inline std::vector<std::string> DiagnosticLines(const Diagnostics& diagnostics)
{
    std::vector<std::string> lines;
    for (const Diagnostic& diagnostic : diagnostics)
    {
        lines.push_back(diagnostic.ToText());
    }
    return lines;
}

inline std::vector<std::string> DocumentNames(const std::vector<Document>& documents)
{
    std::vector<std::string> names;
    for (const Document& document : documents)
    {
        names.push_back(document.name);
    }
    return names;
}

// An import reader over fixed texts that records every path it is asked for.
struct FakeFiles
{
    std::map<std::string, std::string> files;
    std::vector<std::string> requests;

    CompileOptions Options()
    {
        CompileOptions options;
        options.textNamespace = "TavroSettings";
        options.readImport = [this](const std::string& path, std::string& text) {
            requests.push_back(path);
            const auto found = files.find(path);
            if (found == files.end())
            {
                return false;
            }
            text = found->second;
            return true;
        };
        return options;
    }
};

inline SourceSet OneSource(const std::string& name, const std::string& text)
{
    return SourceSet{{RecipeSource{name, text}}};
}

// Compiles one recipe text named test.zqset without an import reader.
inline Compilation CompileText(const std::string& text)
{
    Compilation compilation;
    CompileOptions options;
    options.textNamespace = "TavroSettings";
    OneSource("test.zqset", text).Compile(compilation, options);
    return compilation;
}

} // namespace zq::test
