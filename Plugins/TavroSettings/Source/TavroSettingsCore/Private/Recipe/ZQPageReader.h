// The reader of pages and sections.
#pragma once

#include "Recipe/ZQInputReader.h"

#include <cstdint>
#include <string>

namespace zq::model_detail
{

// Reads pages and their sections, and the settings and bindings rows declared in them.
class PageReader : public InputReader
{
public:
    using InputReader::InputReader;

    void CompilePage(const Statement& statement);
    void CompileSection(const Statement& statement, const std::string& pageId);
    std::uint64_t AddSection(const std::string& sectionId, const std::string& pageId,
                             const SourceLocation& where);
};

} // namespace zq::model_detail
