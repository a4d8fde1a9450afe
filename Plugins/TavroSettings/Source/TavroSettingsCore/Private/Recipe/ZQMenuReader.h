// The reader of menus and their items.
#pragma once

#include "Recipe/ZQProviderReader.h"

namespace zq::model_detail
{

// Reads menus, their titles and their items with the actions and arrows of each.
class MenuReader : public ProviderReader
{
public:
    using ProviderReader::ProviderReader;

    void CompileMenu(const Statement& statement, bool isOverride);
    void ReadMenuTitle(const Statement& statement, Menu& menu);
    void CompileMenuItem(const Statement& statement, Menu& menu, bool isOverride);
    bool ReadMenuAction(const Statement& statement, MenuItem& item);
    void ReadArrows(const Statement& statement, MenuItem& item);
};

} // namespace zq::model_detail
