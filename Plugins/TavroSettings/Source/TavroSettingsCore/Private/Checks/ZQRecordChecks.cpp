// The checks of single records: a menu item's page, rename lines and page labels.
#include "Checks/ZQModelChecks.h"

#include "ZQHints.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zq::model_detail
{

void CheckMenuItemPages(CompileContext& context, const Menu& menu, MenuItem& item)
{
    if (item.action == ActionKind(MenuAction::Settings) && !item.actionArg.empty() &&
        context.PageIndex(item.actionArg) < 0)
    {
        context.Error(item.location, Diag::UnknownReference,
                      "menu item " + Quote(item.id) + " opens page " + Quote(item.actionArg) + ", which does not exist",
                      context.RecipeHint(item.actionArg, {context.PageIds()},
                                         "write action settings <page id>, or action settings for the first page"));
        item.actionArg.clear();
    }
    if (menu.id != "main")
    {
        if (item.action == ActionKind(MenuAction::Play))
        {
            context.Warning(item.location, Diag::BadMenuAction,
                            "'play' starts the game from the main menu; in the pause menu it does nothing",
                            "write action resume");
        }
        return;
    }
    if (item.action == ActionKind(MenuAction::Resume))
    {
        context.Warning(item.location, Diag::BadMenuAction,
                        "'resume' closes the pause menu: the main menu has nothing to resume", "write action play");
    }
    else if (item.action == ActionKind(MenuAction::MainMenu))
    {
        context.Warning(item.location, Diag::BadMenuAction,
                        "'main_menu' returns to the main menu, which is already open",
                        "remove the item, or choose another action");
    }
}

namespace
{

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The renames as a graph with one edge per line, from the old id to the new (each old id has one
// line, so a chain is a path). Each id is placed once, so whether the chain from a line's new id
// comes back to its old id is a look-up, not a walk along the chain.
class RenameChains
{
public:
    explicit RenameChains(const std::vector<NamePair>& renames)
    {
        lines.reserve(renames.size());
        for (const NamePair& rename : renames)
        {
            const std::size_t from = Node(rename.first);
            next[from] = Node(rename.second);
            lines.push_back(from);
        }
        FindCycles();
    }

    // When the line's old id lies on a cycle, the id whose line renames to it; otherwise null.
    const std::string* CycleThrough(std::size_t line) const
    {
        const std::size_t from = lines[line];
        return before[from] == kNone ? nullptr : names[before[from]];
    }

private:
    std::size_t Node(const std::string& id)
    {
        const auto [found, added] = nodes.emplace(id, names.size());
        if (added)
        {
            names.push_back(&found->first);
            next.push_back(kNone);
        }
        return found->second;
    }

    // Each id on a cycle learns the id before it; an id has one line, so that one is on the cycle too.
    void FindCycles()
    {
        const std::size_t count = names.size();
        std::vector<std::vector<std::size_t>> edges(count);
        for (std::size_t node = 0; node < count; ++node)
        {
            if (next[node] != kNone)
            {
                edges[node].push_back(next[node]);
            }
        }
        const std::vector<bool> onCycle = NodesOnCycles(edges);
        before.assign(count, kNone);
        for (std::size_t node = 0; node < count; ++node)
        {
            if (onCycle[node])
            {
                before[next[node]] = node;
            }
        }
    }

    std::unordered_map<std::string, std::size_t, IdHash> nodes;
    std::vector<const std::string*> names;
    std::vector<std::size_t> next;
    std::vector<std::size_t> lines;  // the old id of each line
    std::vector<std::size_t> before; // on a cycle, the id whose line renames to this one
};

} // namespace

void CheckRenames(CompileContext& context)
{
    const std::vector<NamePair>& renames = context.model->renames;
    const RenameChains chains(renames);
    for (std::size_t line = 0; line < renames.size(); ++line)
    {
        const NamePair& rename = renames[line];
        if (context.SettingIndex(rename.second) < 0)
        {
            context.Warning(rename.location, Diag::BadRename,
                            "rename target " + Quote(rename.second) + " is not a setting",
                            context.RecipeHint(rename.second, {context.SettingIdSuggestions()},
                                               "write rename <old id> <current id>"));
        }
        if (context.SettingIndex(rename.first) >= 0)
        {
            context.Warning(rename.location, Diag::BadRename,
                            Quote(rename.first) + " is still a setting: its saved value will be read as " +
                                Quote(rename.second),
                            "rename only ids that no longer exist");
        }
        if (const std::string* current = chains.CycleThrough(line))
        {
            context.Error(rename.location, Diag::BadRename,
                          "renames " + Quote(rename.first) + " and " + Quote(*current) + " form a cycle",
                          "remove one of the rename lines");
        }
    }
}

void CheckPageLabel(CompileContext& context, std::size_t pageIndex)
{
    Page& page = context.model->pages[pageIndex];
    if (page.label.source.empty())
    {
        const PageCompileRecord noRecord;
        const PageCompileRecord& record = pageIndex < context.pageWork.size() ? context.pageWork[pageIndex] : noRecord;
        const std::string shown = DisplayNameFromId(page.id);
        context.Warning(page.location, Diag::MissingLabel,
                        "page " + Quote(page.id) + " has no label: it shows as " + Quote(shown),
                        "write page " + page.id + " \"Label\"");
        const std::string key = record.explicitKey.empty() ? QualifyId("page", page.id) : record.explicitKey;
        page.label = context.MakeTextIn(record.ns, key, shown);
    }
    for (const ConditionalText& line : page.visible)
    {
        CheckValueReferences(context, line.when, page.id);
    }
    for (const std::string& sectionId : page.sections)
    {
        const std::int64_t position = context.SectionIndex(sectionId);
        if (position < 0)
        {
            continue;
        }
        for (const ConditionalText& line : context.model->sections[static_cast<std::size_t>(position)].visible)
        {
            CheckValueReferences(context, line.when, page.id);
        }
    }
}

} // namespace zq::model_detail
