// The reader of provider statements and their modes.
#pragma once

#include "Recipe/ZQPageReader.h"

#include <string>
#include <vector>

namespace zq::model_detail
{

// Reads providers: their detection, what they require, own, imply and conflict with, and their modes.
class ProviderReader : public PageReader
{
public:
    using PageReader::PageReader;

    void CompileProvider(const Statement& statement);
    void CompileProviderMode(const Statement& statement, Provider& provider, ProviderCompileRecord& record);
    void ReadDetect(const Statement& statement, std::vector<std::string>& plugins, std::vector<std::string>& cvars,
                    bool& hasPlugins, bool& hasCvars);
    void ReadRequires(const Statement& statement, Provider& provider);
    void ReadOwns(const Statement& statement, Provider& provider);
    void ReadImplies(const Statement& statement, Provider& provider);
    void ReadConflicts(const Statement& statement, Provider& provider);
    void ReadFact(const Statement& statement, Provider& provider);
    void ReadSwapChain(const Statement& statement, Provider& provider);
};

} // namespace zq::model_detail
