// The reader of setting statements and their properties.
#pragma once

#include "Recipe/ZQValueReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zq::model_detail
{

// Declares settings, reopens them with override and reads the properties of their blocks.
class SettingReader : public ValueReader
{
public:
    using ValueReader::ValueReader;

    std::int64_t DeclareSetting(const Statement& statement, SettingKind kind, const std::string& pageId,
                                const std::string& sectionId);
    void CompileOverride(const Statement& statement, const std::string& pageId);
    void ReadSettingBlock(std::size_t settingIndex, const Statement& statement);
    void ReadValueSource(const Statement& statement, Setting& setting);
    void AddToSection(std::size_t settingIndex, const std::string& sectionId);
};

} // namespace zq::model_detail
