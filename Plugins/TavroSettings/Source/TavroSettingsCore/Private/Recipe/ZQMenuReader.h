// The reader of menus and their items.
#pragma once

#include "Recipe/ZQProviderReader.h"

#include <string>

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

private:
    // Checks an item line's id and label and gives the item's own id; false, reported, when it has none.
    bool ReadItemHead(const Statement& statement, const Menu& menu, std::string& itemId);
    // The item the line writes, declared when it is new; null, reported, for an override of no item.
    MenuItem* DeclareMenuItem(const Statement& statement, Menu& menu, const std::string& itemId, bool isOverride);
};

} // namespace zq::model_detail
