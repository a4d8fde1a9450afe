// The menu reader: menus, their titles and their items.
#include "Recipe/ZQMenuReader.h"

#include "ZQHints.h"

#include <algorithm>
#include <utility>

namespace zq::model_detail
{

namespace
{

// Builds menus and their items from menu and override menu statements. CompileMenu finds or adds
// the menu, then sends title lines to ReadMenuTitle and item lines to CompileMenuItem, which
// checks the line's head, finds or adds the item, and applies the lines of its block. Several
// documents may write the same menu, so a statement changes what is already there, and an override
// requires that its target exists. What must outlast one statement is kept beside the model:
// titleLayers by menu id and menuItemWork by full item id.
constexpr const char* kTitleUsage = "title \"Paused\" [when <condition>]";
constexpr const char* kItemUsage = "item <id> \"Label\" { action <action> }";

// The item's own id from the id an item statement of `menuId` wrote: "quit" or "pause.quit" in menu
// pause; false for an id that names another menu or nests deeper.
bool OwnItemId(const std::string& written, const std::string& menuId, std::string& itemId)
{
    const std::size_t dot = written.find('.');
    if (dot == std::string::npos)
    {
        itemId = written;
        return true;
    }
    if (written.compare(0, dot, menuId) != 0 || dot != menuId.size() || dot + 1 == written.size() ||
        written.find('.', dot + 1) != std::string::npos)
    {
        return false;
    }
    itemId = written.substr(dot + 1);
    return true;
}

} // namespace

void MenuReader::CompileMenu(const Statement& statement, bool isOverride)
{
    const std::string head = isOverride ? "override menu" : "menu";
    const std::string usage = head + " main|pause { title \"\xE2\x80\xA6\"; item <id> \"Label\" { action \xE2\x80\xA6 } }";
    const TokenRun args = statement.args;
    // In an override the word menu takes the first argument place, so the id comes one place
    // later.
    const std::size_t idAt = isOverride ? 1 : 0;
    if (args.size() <= idAt || args[idAt].kind != TokenKind::Word)
    {
        Error(args.size() <= idAt ? statement.where : args[idAt].where, Diag::WrongShape,
              Quote(head) + " needs a menu id, main or pause", "write " + usage);
        return;
    }
    const Token& idToken = args[idAt];
    if (args.size() > idAt + 1)
    {
        const Token& extra = args[idAt + 1];
        Error(extra.where, Diag::WrongShape, "unexpected " + extra.Describe() + " after the menu id",
              "write " + usage + "; titles and items go inside the block");
        return;
    }
    const std::string& id = idToken.text;
    if (id != "main" && id != "pause")
    {
        Error(idToken.where, Diag::BadMenuAction, "there is no menu " + Quote(id),
              DidYouMeanHint(id, {"main", "pause"}, "the menus are main and pause"));
        return;
    }
    if (!statement.hasBlock)
    {
        Error(statement.where, Diag::WrongShape, Quote(head + " " + id) + " needs a block", "write " + usage);
        return;
    }
    // A plain menu statement for a menu that exists reopens it: its items and titles stay and the
    // location remains that of the first declaration.
    Menu* menu = FindMenu(id);
    if (menu == nullptr)
    {
        if (isOverride)
        {
            Error(idToken.where, Diag::UnknownReference, "there is no menu " + Quote(id) + " to override",
                  "override menu changes a menu an earlier layer declared; write menu " + id +
                      " { \xE2\x80\xA6 } to declare it");
            return;
        }
        Menu added;
        added.id = id;
        added.location = statement.where;
        model->menus.push_back(std::move(added));
        // The pointer is taken after the push_back, because growing the list may move its
        // elements. The loop below relies on it, so nothing called from there may add a menu.
        menu = &model->menus.back();
    }
    for (const Statement& line : statement.block)
    {
        if (!ExpectKeyword(line, kInMenu))
        {
            continue;
        }
        if (line.head.text == "title")
        {
            ReadMenuTitle(line, *menu);
        }
        else if (line.head.text == "item")
        {
            CompileMenuItem(line, *menu, isOverride);
        }
        else
        {
            UnknownKeyword(line, kInMenu, kMenuKeywords);
        }
    }
}

// A title may carry a condition, and one document can give several titles, which are kept in the
// order written. An error returns before the list is touched, so a bad title does not remove those
// of earlier documents.
void MenuReader::ReadMenuTitle(const Statement& statement, Menu& menu)
{
    if (!CheckNoBlock(statement))
    {
        return;
    }
    const TokenRun args = statement.args;
    const std::string hint = std::string("write ") + kTitleUsage;
    if (args.empty() || args[0].kind != TokenKind::String)
    {
        Error(args.empty() ? statement.where : args[0].where, Diag::WrongShape,
              "'title' takes the text in double quotes", hint);
        return;
    }
    TitleLine title;
    title.location = statement.where;
    if (args.size() > 1)
    {
        if (!args[1].IsWord("when"))
        {
            Error(args[1].where, Diag::WrongShape, "unexpected " + args[1].Describe() + " after the title", hint);
            return;
        }
        if (args.size() == 2)
        {
            Error(args[1].where, Diag::WrongShape, "'when' is followed by a condition", hint);
            return;
        }
        // The condition starts at index 2, after the text and the word when; the checks above
        // ensure that at least one token is there.
        if (!ParseWhenClause(args, 2, args.size(), title.when, *diagnostics))
        {
            return;
        }
    }
    // The first title of a later document replaces the titles of earlier ones.
    auto layer = titleLayers.find(menu.id);
    // The first good title of a document clears the list, and later ones find their own document
    // index and append. Clearing first also restarts the key numbers, so in menu pause the first
    // title gets menu.pause.title.0 and the second menu.pause.title.1.
    if (layer == titleLayers.end() || layer->second != documentIndex)
    {
        menu.titles.clear();
        titleLayers[menu.id] = documentIndex;
    }
    title.text = MakeText("menu." + menu.id + ".title." + std::to_string(menu.titles.size()), args[0].text);
    menu.titles.push_back(std::move(title));
}

bool MenuReader::ReadItemHead(const Statement& statement, const Menu& menu, std::string& itemId)
{
    const TokenRun args = statement.args;
    // A word that begins with $ is refused as an id, with the same message as a missing one.
    if (args.empty() || args[0].kind != TokenKind::Word || args[0].text.starts_with('$'))
    {
        Error(args.empty() ? statement.where : args[0].where, Diag::WrongShape, "'item' needs an id",
              std::string("write ") + kItemUsage);
        return false;
    }
    if (args.size() > 2 || (args.size() == 2 && args[1].kind != TokenKind::String))
    {
        // Points at the first token that does not fit: the second when it is not a quoted label,
        // otherwise the third. The index 2 is valid there, since a quoted second token reaches
        // this branch only with more than two arguments.
        const Token& misplaced = args[1].kind != TokenKind::String ? args[1] : args[2];
        Error(misplaced.where, Diag::WrongShape,
              "an item takes an id and a label in quotes, found " + misplaced.Describe(),
              std::string("write ") + kItemUsage + "; properties go inside the block");
        return false;
    }
    if (!OwnItemId(args[0].text, menu.id, itemId))
    {
        Error(args[0].where, Diag::WrongArgumentKind,
              "item " + Quote(args[0].text) + " is not an item of menu " + Quote(menu.id),
              "write the item's own id, e.g. item quit (its full id is " + menu.id + ".quit)");
        return false;
    }
    return true;
}

// Expects ReadItemHead to have passed, since it uses args[0] unchecked. The returned pointer
// refers into menu.items and holds until another item is added to that menu.
MenuItem* MenuReader::DeclareMenuItem(const Statement& statement, Menu& menu, const std::string& itemId,
                                      bool isOverride)
{
    const TokenRun args = statement.args;
    // Items are stored under the full id, so "item quit" and "item pause.quit" in menu pause both
    // reach pause.quit.
    const std::string fullId = menu.id + "." + itemId;
    CheckIdCharacters(fullId, args[0].where);

    auto found = std::find_if(menu.items.begin(), menu.items.end(),
                              [&](const MenuItem& item) { return item.id == fullId; });
    // An override that names no item is refused before menuItemWork is indexed, because the
    // indexing would create a record for an item that does not exist.
    if (found == menu.items.end() && isOverride)
    {
        std::vector<std::string> itemIds;
        for (const MenuItem& item : menu.items)
        {
            itemIds.push_back(LastIdSegment(item.id));
        }
        Error(args[0].where, Diag::UnknownReference,
              "menu " + Quote(menu.id) + " has no item " + Quote(itemId) + " to override",
              RecipeHint(itemId, {itemIds},
                         "override menu changes items an earlier layer declared; add one with menu " + menu.id +
                             " { item " + itemId + " \"Label\" { \xE2\x80\xA6 } }"));
        return nullptr;
    }
    MenuItemCompileRecord& record = menuItemWork[fullId];
    if (found == menu.items.end())
    {
        MenuItem added;
        added.id = fullId;
        added.location = statement.where;
        menu.items.push_back(std::move(added));
        // The push_back may invalidate the iterator, so it is set again to the new last element.
        found = menu.items.end() - 1;
        // Set when the item is first added and not by later statements, so the record keeps the ns
        // of the declaring one.
        record.ns = ns;
    }
    if (!isOverride)
    {
        // Two plain declarations in one document earn a warning, and the second is still applied
        // to the same item. The record keeps the first one's place for that message. Overrides
        // skip this check and leave the record's document and location alone.
        if (record.lastDocument == documentIndex)
        {
            Warning(statement.where, Diag::GivenTwice,
                    "item " + Quote(fullId) + " is declared twice in this file (first at " +
                        record.location.LineColumnText() + ")",
                    "merge the two declarations");
        }
        else
        {
            record.lastDocument = documentIndex;
            record.location = statement.where;
        }
    }
    return &*found;
}

// Lines take effect as they are read, except visible and enabled lines, which are collected and
// applied after the loop. A wrong line is reported and skipped without undoing the ones before it.
void MenuReader::CompileMenuItem(const Statement& statement, Menu& menu, bool isOverride)
{
    std::string itemId;
    if (!ReadItemHead(statement, menu, itemId))
    {
        return;
    }
    MenuItem* declared = DeclareMenuItem(statement, menu, itemId, isOverride);
    if (declared == nullptr)
    {
        return;
    }
    MenuItem& item = *declared;
    // A reference into the item, valid through the loop because nothing in it adds items to the
    // menu.
    const std::string& fullId = item.id;
    MenuItemCompileRecord& record = menuItemWork[fullId];
    const TokenRun args = statement.args;
    const std::string keyBase = "menu." + fullId;
    const std::string labelKey = keyBase + ".label";
    // The label is optional in the head: an override such as "item quit { order 5 }" leaves the
    // existing label alone. The record's explicitKey is passed along with the default key, here
    // menu.pause.quit.label, so a key line from an earlier statement is still known when the label
    // changes.
    if (args.size() == 2)
    {
        AssignText(item.label, args[1].text, labelKey, record.explicitKey);
    }

    StateLines lines;
    for (const Statement& line : statement.block)
    {
        if (!ExpectKeyword(line, kInMenuItem))
        {
            continue;
        }
        const std::string& word = line.head.text;
        // Handled ahead of the other words so that the author gets a message naming the two lines
        // that do work on a menu item.
        if (word == "available")
        {
            Error(line.where, Diag::UnknownKeyword, "a menu item has no 'available' gate",
                  "write visible when <condition> to hide it, or enabled when \xE2\x80\xA6 else \"\xE2\x80\xA6\" to "
                  "grey it");
            continue;
        }
        // True means the line was a state line and has been dealt with, so the words below need
        // not be tried.
        if (ReadStateCondition(line, lines, true, keyBase))
        {
            continue;
        }
        std::string text;
        if (word == "action")
        {
            // Set before the line is read, while actionRead is set after success; together they
            // tell an item with a wrong action line from one with no action line.
            record.actionSeen = true;
            if (ReadMenuAction(line, item))
            {
                record.actionRead = true;
            }
        }
        else if (word == "arrows")
        {
            ReadArrows(line, item);
        }
        else if (word == "confirm")
        {
            if (ReadString(line, text, "confirm \"Quit to the desktop?\""))
            {
                // The text is keyed under the item, for example menu.pause.quit.confirm, so a
                // later confirm line replaces both the text and its entry on the item.
                item.confirm = MakeText(keyBase + ".confirm", text);
            }
        }
        else if (word == "destructive")
        {
            ReadFlag(line, item.destructive);
        }
        else if (word == "order")
        {
            // On a failed read the item keeps its earlier order, as it does its destructive flag
            // above.
            ReadWholeNumber(line, item.order, "order <n>");
        }
        else if (word == "label")
        {
            if (ReadString(line, text, kLabelUsage))
            {
                AssignText(item.label, text, labelKey, record.explicitKey);
            }
        }
        else if (word == "key")
        {
            if (ReadString(line, text, kKeyUsage))
            {
                // Keep must run before the move on the next line, which leaves text without a
                // dependable value. The key goes to the present label and to the record, so that
                // later label lines can use it too.
                item.label.key = Keep(text);
                record.explicitKey = std::move(text);
            }
        }
        else
        {
            UnknownKeyword(line, kInMenuItem, kMenuItemKeywords);
        }
    }
    // A block that wrote visible or enabled lines replaces the item's lists, even when a line failed.
    if (lines.hasVisible)
    {
        EraseEmptyConditions(lines.visible);
        item.visible = std::move(lines.visible);
    }
    if (lines.hasEnabled)
    {
        EraseEmptyConditions(lines.enabled);
        item.enabled = std::move(lines.enabled);
    }
}

} // namespace zq::model_detail
