// Helpers for tests that compile recipes and read the model: files, ids, texts and conditions.
#pragma once

#include "Recipe/ZQCompileTestSupport.h"

#include <string>
#include <vector>

namespace zq::test
{

// Compiles the texts as sources of one compile, in the order given, without an import reader.
inline Compilation CompileFiles(std::vector<RecipeSource> sources)
{
    Compilation compilation;
    CompileOptions options;
    options.textNamespace = "TavroSettings";
    SourceSet{std::move(sources)}.Compile(compilation, options);
    return compilation;
}

// The ids of a record list, in list order.
template <typename Record>
std::vector<std::string> IdsOf(const std::vector<Record>& records)
{
    std::vector<std::string> ids;
    for (const Record& record : records)
    {
        ids.push_back(record.id);
    }
    return ids;
}

// A text's three parts, for comparing texts at once.
inline std::vector<std::string> TextParts(const Text& text)
{
    return {text.ns, text.key, text.source};
}

// The condition text of each line, in list order.
inline std::vector<std::string> ConditionTexts(const std::vector<ConditionalText>& lines)
{
    std::vector<std::string> texts;
    for (const ConditionalText& line : lines)
    {
        texts.push_back(line.when.text);
    }
    return texts;
}

// One line inside an input block, which then sits on line 2 from column 3.
inline std::string InInput(const std::string& line)
{
    return "input {\n  " + line + "\n}";
}

} // namespace zq::test
