// The reader of input blocks: groups, shared contexts and bindings rows.
#pragma once

#include "Recipe/ZQSettingReader.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace zq::model_detail
{

// Reads the input block and a page's bindings rows.
class InputReader : public SettingReader
{
public:
    using SettingReader::SettingReader;

    void CompileInputBlock(const Statement& statement);
    void CompileGroup(const Statement& statement);
    void CompileSharedBlock(const Statement& statement);
    void CompileBindingsBlock(const Statement& statement, std::size_t pageIndex);
    // Adds the statement's asset paths to the list, each once; a given map keeps each path's first line.
    void ReadContexts(const Statement& statement, std::vector<std::string>& list,
                      std::map<std::string, SourceLocation>* firstLocations);
};

} // namespace zq::model_detail
