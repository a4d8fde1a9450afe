#include "Recipe/ZQCompiler.h"

#include "ZQHints.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace zq::model_detail
{

void Compiler::CheckMenus()
{
    const MenuItemCompileRecord noRecord;
    for (Menu& menu : model->menus)
    {
        std::vector<MenuItem> kept;
        kept.reserve(menu.items.size());
        for (MenuItem& item : menu.items)
        {
            const auto found = menuItemWork.find(item.id);
            const MenuItemCompileRecord& record = found == menuItemWork.end() ? noRecord : found->second;
            if (!record.actionRead)
            {
                // An item whose action lines all failed was reported by them already.
                if (!record.actionSeen)
                {
                    Error(item.location, Diag::RecordIncomplete, "menu item " + Quote(item.id) + " has no action",
                          "write action play|resume|settings|open_level \"<map>\"|restart|main_menu|quit, or action "
                          "event \"<name>\" for your game");
                }
                continue;
            }
            if (item.label.source.empty())
            {
                const std::string shown = DisplayNameFromId(item.id);
                Warning(item.location, Diag::MissingLabel,
                        "menu item " + Quote(item.id) + " has no label: it shows as " + Quote(shown),
                        "write item " + LastIdSegment(item.id) + " \"Label\" { \xE2\x80\xA6 }");
                item.label = Text{record.ns,
                                  record.explicitKey.empty() ? QualifyId("menu." + item.id, "label")
                                                             : record.explicitKey,
                                  shown};
            }
            CheckMenuItemPages(menu, item);
            for (const ConditionalText& line : item.visible)
            {
                CheckValueReferences(line.when, std::string());
            }
            for (const ConditionalText& line : item.enabled)
            {
                CheckValueReferences(line.when, std::string());
            }
            kept.push_back(std::move(item));
        }
        std::stable_sort(kept.begin(), kept.end(),
                         [](const MenuItem& a, const MenuItem& b) { return a.order < b.order; });
        menu.items = std::move(kept);
        for (const TitleLine& title : menu.titles)
        {
            CheckValueReferences(title.when, std::string());
        }
    }
}

void Compiler::CheckInputGroups()
{
    InputBlock& input = model->input;
    const GroupWork noWork;
    auto workOf = [&](const std::string& id) -> const GroupWork& {
        const auto found = groupWork.find(id);
        return found == groupWork.end() ? noWork : found->second;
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
            Warning(group.location, Diag::MissingLabel,
                    "group " + Quote(group.id) + " has no label: its block shows as " + Quote(shown),
                    "write group " + group.id + " \"Label\" { \xE2\x80\xA6 }");
            group.label = Text{work.ns, work.explicitKey.empty() ? QualifyId("input.group", group.id) : work.explicitKey,
                               shown};
        }
        std::vector<std::string> stayed;
        stayed.reserve(group.contexts.size());
        for (std::string& context : group.contexts)
        {
            const auto [first, added] = owner.emplace(context, g);
            if (added)
            {
                stayed.push_back(std::move(context));
                continue;
            }
            const std::string& firstGroup = input.groups[first->second].id;
            const auto line = work.contextLocations.find(context);
            Warning(line == work.contextLocations.end() ? group.location : line->second, Diag::BadInputGroup,
                    "context " + Quote(context) + " is in groups " + Quote(firstGroup) + " and " + Quote(group.id) +
                        ": it stays in " + Quote(firstGroup),
                    "list a context in one group; a context active with every group goes in shared { \xE2\x80\xA6 }");
        }
        group.contexts = std::move(stayed);
    }

    for (const std::string& context : input.sharedContexts)
    {
        const auto found = owner.find(context);
        if (found == owner.end())
        {
            continue;
        }
        InputGroup& group = input.groups[found->second];
        const auto line = contextLocations.find(context);
        Warning(line == contextLocations.end() ? SourceLocation{} : line->second, Diag::BadInputGroup,
                "context " + Quote(context) + " is shared and in group " + Quote(group.id) + ": it is shared",
                "remove it from the group or from shared { \xE2\x80\xA6 }");
        std::erase(group.contexts, context);
    }

    for (const InputGroup& group : input.groups)
    {
        if (group.contexts.empty())
        {
            Warning(group.location, Diag::BadInputGroup,
                    "group " + Quote(group.id) + " lists no context: it changes nothing",
                    "write context \"/Game/Input/IMC_\xE2\x80\xA6\" inside its block");
        }
    }
}

} // namespace zq::model_detail
