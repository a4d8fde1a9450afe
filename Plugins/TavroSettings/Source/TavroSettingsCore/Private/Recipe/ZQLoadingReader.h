// The reader of the loading block.
#pragma once

#include "Recipe/ZQMenuReader.h"

namespace zq::model_detail
{

// Reads the loading block: its images, tips and hold line.
class LoadingReader : public MenuReader
{
public:
    using MenuReader::MenuReader;

    void CompileLoading(const Statement& statement);
    void ReadHold(const Statement& statement, LoadingBlock& loading);
};

} // namespace zq::model_detail
