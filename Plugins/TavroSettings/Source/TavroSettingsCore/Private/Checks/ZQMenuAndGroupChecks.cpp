// The checks of menus and their items, and of input groups and their contexts.
#include "Checks/ZQModelChecks.h"

#include "ZQHints.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace zq::model_detail
{

// Each menu's list is rebuilt: an item with a readable action gets any missing label, has its page
// and conditions checked, and moves to a new list that is sorted and put back. An item without one
// is dropped, so nothing after this sees it. A problem found by the later checks is reported but
// does not remove the item.
void CheckMenus(CompileContext& context)
{
    // Declared outside the loops because record may be a reference to it for an item that has no
    // entry in menuItemWork.
    const MenuItemCompileRecord noRecord;
    for (Menu& menu : context.model->menus)
    {
        // Items are moved out of menu.items one by one, so the old list holds moved-from items
        // until it is replaced after the sort. Dropped items are the ones never moved.
        std::vector<MenuItem> kept;
        kept.reserve(menu.items.size());
        for (MenuItem& item : menu.items)
        {
            const auto found = context.menuItemWork.find(item.id);
            const MenuItemCompileRecord& record = found == context.menuItemWork.end() ? noRecord : found->second;
            if (!record.actionRead)
            {
                // An item whose action lines all failed was reported by them already.
                if (!record.actionSeen)
                {
                    context.Error(
                        item.location, Diag::RecordIncomplete, "menu item " + Quote(item.id) + " has no action",
                        "write action play|resume|settings|open_level \"<map>\"|restart|main_menu|quit, or action "
                        "event \"<name>\" for your game");
                }
                continue;
            }
            if (item.label.source.empty())
            {
                const std::string shown = DisplayNameFromId(item.id);
                context.Warning(item.location, Diag::MissingLabel,
                                "menu item " + Quote(item.id) + " has no label: it shows as " + Quote(shown),
                                "write item " + LastIdSegment(item.id) + " \"Label\" { \xE2\x80\xA6 }");
                // A key written in the recipe wins. Otherwise the key is built from the item's id:
                // for item quit, QualifyId gets "menu.quit" and "label". The text is made in the
                // namespace kept in the item's record.
                const std::string key =
                    record.explicitKey.empty() ? QualifyId("menu." + item.id, "label") : record.explicitKey;
                item.label = context.MakeTextIn(record.ns, key, shown);
            }
            // This call can clear the item's actionArg when the page does not exist, so it has to
            // run before the item is moved into kept.
            CheckMenuItemPages(context, menu, item);
            for (const ConditionalText& line : item.visible)
            {
                // A menu belongs to no page, so the prefix is empty here, while the checks of
                // settings and pages pass a page id.
                CheckValueReferences(context, line.when, std::string());
            }
            for (const ConditionalText& line : item.enabled)
            {
                CheckValueReferences(context, line.when, std::string());
            }
            kept.push_back(std::move(item));
        }
        // A stable sort keeps items of equal order as they were written: orders 2, 1, 2 on a, b, c
        // give b, a, c.
        std::stable_sort(kept.begin(), kept.end(),
                         [](const MenuItem& a, const MenuItem& b) { return a.order < b.order; });
        menu.items = std::move(kept);
        for (const TitleLine& title : menu.titles)
        {
            CheckValueReferences(context, title.when, std::string());
        }
    }
}

// Three passes whose order matters. The first leaves each context in one group and records which,
// the second takes shared contexts out of that group, and the last reports groups with no context
// left, including those emptied by the first two.
void CheckInputGroups(CompileContext& context)
{
    InputBlock& input = context.model->input;
    const GroupWork noWork;
    // The written return type makes this hand back a reference. With plain auto every call would
    // copy the whole record.
    auto workOf = [&](const std::string& id) -> const GroupWork& {
        const auto found = context.groupWork.find(id);
        return found == context.groupWork.end() ? noWork : found->second;
    };

    // Context → the group that keeps it: the first group that lists it.
    std::unordered_map<std::string, std::size_t> owner;
    for (std::size_t g = 0; g < input.groups.size(); ++g)
    {
        InputGroup& group = input.groups[g];
        const GroupWork& work = workOf(group.id);
        if (group.label.source.empty())
        {
            const std::string shown = DisplayNameFromId(group.id);
            context.Warning(group.location, Diag::MissingLabel,
                            "group " + Quote(group.id) + " has no label: its block shows as " + Quote(shown),
                            "write group " + group.id + " \"Label\" { \xE2\x80\xA6 }");
            const std::string key =
                work.explicitKey.empty() ? QualifyId("input.group", group.id) : work.explicitKey;
            group.label = context.MakeTextIn(work.ns, key, shown);
        }
        std::vector<std::string> stayed;
        stayed.reserve(group.contexts.size());
        for (std::string& inputContext : group.contexts)
        {
            // emplace leaves an existing entry alone, so when nothing was added, first still
            // points to the earlier group's index. With A listing x and y, and B listing y and z,
            // y stays in A and B keeps only z. The map copies the key, so the string can still be
            // moved into stayed.
            const auto [first, added] = owner.emplace(inputContext, g);
            if (added)
            {
                stayed.push_back(std::move(inputContext));
                continue;
            }
            const std::string& firstGroup = input.groups[first->second].id;
            const auto line = work.contextLocations.find(inputContext);
            context.Warning(
                line == work.contextLocations.end() ? group.location : line->second, Diag::BadInputGroup,
                "context " + Quote(inputContext) + " is in groups " + Quote(firstGroup) + " and " + Quote(group.id) +
                    ": it stays in " + Quote(firstGroup),
                "list a context in one group; a context active with every group goes in shared { \xE2\x80\xA6 }");
        }
        group.contexts = std::move(stayed);
    }

    // Here the shared list wins over the group, whereas between two groups the earlier one wins.
    // As the first pass left each context in a single group, removing it from its owner is enough.
    for (const std::string& inputContext : input.sharedContexts)
    {
        const auto found = owner.find(inputContext);
        if (found == owner.end())
        {
            continue;
        }
        InputGroup& group = input.groups[found->second];
        // The line is looked up in the context's own map, not in the group's record, and the
        // warning carries a blank location when the map has no entry.
        const auto line = context.contextLocations.find(inputContext);
        context.Warning(line == context.contextLocations.end() ? SourceLocation{} : line->second, Diag::BadInputGroup,
                        "context " + Quote(inputContext) + " is shared and in group " + Quote(group.id) +
                            ": it is shared",
                        "remove it from the group or from shared { \xE2\x80\xA6 }");
        std::erase(group.contexts, inputContext);
    }

    for (const InputGroup& group : input.groups)
    {
        if (group.contexts.empty())
        {
            context.Warning(group.location, Diag::BadInputGroup,
                            "group " + Quote(group.id) + " lists no context: it changes nothing",
                            "write context \"/Game/Input/IMC_\xE2\x80\xA6\" inside its block");
        }
    }
}

} // namespace zq::model_detail
