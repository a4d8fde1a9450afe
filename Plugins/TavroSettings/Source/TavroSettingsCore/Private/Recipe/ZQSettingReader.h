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

private:
    // What a block collects into lists that replace the setting's own only when the block wrote them.
    struct BlockLines;

    // The property a line of the setting's block writes; null, reported, when it is none or not for the
    // setting's kind.
    const SettingPropertyInfo* PropertyOfLine(const Statement& line, const Setting& setting);
    void ReadProperty(const Statement& line, const SettingPropertyInfo& info, Setting& setting,
                      SettingCompileRecord& record, BlockLines& lines);
    // Erases the state lines whose condition failed and replaces the lists the block wrote.
    void StoreBlockLines(BlockLines& lines, Setting& setting, SettingCompileRecord& record);
};

} // namespace zq::model_detail
