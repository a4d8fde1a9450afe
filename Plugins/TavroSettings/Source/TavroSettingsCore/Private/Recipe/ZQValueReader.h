// The reader of a setting's values and options: defaults, ranges, formats, costs, options and previews.
#pragma once

#include "Recipe/ZQActionReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zq::model_detail
{

// The option ids one options block is read against: the ids the block listed and the position of
// each option the setting has. Short lists are scanned; a long one is indexed, so a choice of any
// size reads in linear time and a usual choice allocates nothing more.
class OptionIds
{
public:
    OptionIds(const std::vector<Option>& options, std::size_t blockLines);
    // False when the block listed the id before.
    bool List(const std::string& id);
    // The position of the last option with the id, -1 when the setting has none.
    std::int64_t Position(const std::vector<Option>& options, const std::string& id) const;
    // Keeps the index in step after an option was appended.
    void Added(const std::vector<Option>& options);

private:
    bool indexed = false;
    std::vector<std::string> listed;
    IdMap listedIds;
    IdMap positions;
};

// Reads the lines that say which values a setting takes and how they show.
class ValueReader : public ActionReader
{
public:
    using ActionReader::ActionReader;

    void ReadDefault(const Statement& statement, std::vector<Assignment>& defaults);
    void ReadRange(const Statement& statement, SettingCompileRecord& record);
    void ReadFormat(const Statement& statement, Setting& setting);
    void ReadCost(const Statement& statement, Setting& setting);
    void ReadOptions(const Statement& statement, Setting& setting, SettingCompileRecord& record);
    void ReadOption(const Statement& statement, Setting& setting, SettingCompileRecord& record, OptionIds& seen);
    void ReadPreview(const Statement& statement, Setting& setting);

private:
    // Checks an option line's id and label; false, reported, when the line is no option to read.
    bool ReadOptionHead(const Statement& statement, const Setting& setting, OptionIds& seen);
    // Reads a `set` or `unset` line of an option into the option's lines.
    void ReadSetLine(const Statement& line, const std::string& word, const Setting& setting,
                     std::vector<Assignment>& lines);
};

} // namespace zq::model_detail
