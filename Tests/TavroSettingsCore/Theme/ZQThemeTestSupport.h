// Helpers of the theme tests: theme texts compiled or read by one statement reader.
#pragma once

#include "Recipe/ZQCompileTestSupport.h"
#include "ZQTheme.h"
#include "ZQThemeCompiler.h"
#include "ZQThemeDecl.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zq::test
{

// Theme texts collected by one theme-statement reader. The documents stay here because the
// declarations' spans point into them.
struct CollectedThemes
{
    std::vector<Document> documents;
    Diagnostics diagnostics;
    ReportOnceSink sink;
    std::string defaultNamespace = "TavroSettings";
    std::unique_ptr<ThemeStatements> statements;

    std::vector<std::string> Lines() const { return DiagnosticLines(diagnostics); }
    const ThemeDecl* Find(const std::string& id) const
    {
        const auto found = statements->Declarations.find(id);
        return found == statements->Declarations.end() ? nullptr : &found->second;
    }
};

// Parses each {name, text} and collects its theme blocks in order.
inline std::unique_ptr<CollectedThemes> CollectThemes(const std::vector<std::pair<std::string, std::string>>& sources)
{
    auto collected = std::make_unique<CollectedThemes>();
    collected->sink.target = &collected->diagnostics;
    collected->statements = std::make_unique<ThemeStatements>(collected->sink, collected->defaultNamespace);
    collected->documents.resize(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i)
    {
        ParseText(sources[i].second, sources[i].first, collected->documents[i], collected->diagnostics);
    }
    for (const Document& document : collected->documents)
    {
        collected->statements->CollectDocument(document);
    }
    return collected;
}

inline std::unique_ptr<CollectedThemes> CollectThemes(const std::string& text)
{
    return CollectThemes({{"t.zqset", text}});
}

// Theme texts compiled by the theme pass alone, as documents of one compile.
struct CompiledThemes
{
    std::vector<Document> documents;
    std::vector<Theme> themes;
    Diagnostics diagnostics;
    bool passed = false;

    std::vector<std::string> Lines() const { return DiagnosticLines(diagnostics); }
    const Theme* Find(const std::string& id) const { return ThemeSet::Find(themes, id); }
};

inline CompiledThemes CompileThemeSources(const std::vector<std::pair<std::string, std::string>>& sources)
{
    CompiledThemes compiled;
    compiled.documents.resize(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i)
    {
        ParseText(sources[i].second, sources[i].first, compiled.documents[i], compiled.diagnostics);
    }
    CompileOptions options;
    options.textNamespace = "TavroSettings";
    compiled.passed =
        CompileThemes(DocumentPointers(compiled.documents), compiled.themes, compiled.diagnostics, options);
    return compiled;
}

inline CompiledThemes CompileThemeSource(const std::string& text)
{
    return CompileThemeSources({{"t.zqset", text}});
}

// A theme named t whose block is `body`, starting on line 2.
inline std::string ThemeText(const std::string& body)
{
    return "theme t {\n" + body + "\n}\n";
}

inline std::string ColorText(const ThemeColor& c)
{
    return std::to_string(c.R) + " " + std::to_string(c.G) + " " + std::to_string(c.B) + " " +
           std::to_string(c.A);
}

// The compiled value of `focus.color` (a Color row) or `row.bg` (a Fill row) in a theme with a
// small palette, and the diagnostics of the compile.
struct CompiledValue
{
    std::optional<ThemeValue> value;
    std::vector<std::string> lines;
};

inline const char* kPalette = "palette { accent #FF8800; red #FF0000; blue #0000FF; danger #CC0000 }\n";

inline CompiledValue CompileProperty(const std::string& selector, const std::string& property, const std::string& value,
                              const std::string& extra = std::string())
{
    const CompiledThemes compiled =
        CompileThemeSource("theme t {\n" + extra + kPalette + "style " + selector + " { " + property + " " + value + " }\n}\n");
    CompiledValue result;
    result.lines = compiled.Lines();
    const Theme* theme = compiled.Find("t");
    if (theme != nullptr)
    {
        const ThemeStyle* style = theme->FindStyle(selector);
        if (style != nullptr && style->Properties.count(property) != 0)
        {
            result.value = style->Properties.at(property);
        }
    }
    return result;
}

} // namespace zq::test
