/*
 * Checks that run over records already in the model and report through Error and Warning, mostly
 * with a hint on what to write instead. The menu check drops a page argument that leads nowhere,
 * and the label check fills in a missing label, so both change the model as well as report; the
 * rename check only reports. Lookups such as PageIndex and SettingIndex signal an unknown id with
 * a negative index.
 */
#include "ZQCompiler.h"

#include "ZQHints.h"

#include <unordered_map>

namespace zq::model_detail
{

void Compiler::CheckMenuItemPages(const Menu& menu, MenuItem& item)
{
    // An empty argument passes: it is the short form that opens the first page.
    if (item.action == ActionKind(MenuAction::Settings) && !item.actionArg.empty() && PageIndex(item.actionArg) < 0)
    {
        Error(item.location, "ZQ406",
              "menu item " + Quote(item.id) + " opens page " + Quote(item.actionArg) + ", which does not exist",
              DidYouMeanHint(item.actionArg, PageIds(),
                             "write action settings <page id>, or action settings for the first page"));
        // With the argument cleared the item becomes that short form, so the model no longer holds
        // the id of a page that does not exist.
        item.actionArg.clear();
    }
    // Any menu whose id is not "main" is treated as the pause menu and returns before the main
    // menu checks below.
    if (menu.id != "main")
    {
        if (item.action == ActionKind(MenuAction::Play))
        {
            Warning(item.location, "ZQ422", "'play' starts the game from the main menu; in the pause menu it does nothing",
                    "write action resume");
        }
        return;
    }
    if (item.action == ActionKind(MenuAction::Resume))
    {
        Warning(item.location, "ZQ422", "'resume' closes the pause menu: the main menu has nothing to resume",
                "write action play");
    }
    else if (item.action == ActionKind(MenuAction::MainMenu))
    {
        Warning(item.location, "ZQ422", "'main_menu' returns to the main menu, which is already open",
                "remove the item, or choose another action");
    }
}

void Compiler::CheckRenames()
{
    const std::vector<NamePair>& renames = model->renames;
    // Old id → the last rename line that names it, the one a chain follows.
    std::unordered_map<std::string, std::size_t, IdHash> lastFrom;
    for (std::size_t i = 0; i < renames.size(); ++i)
    {
        lastFrom[renames[i].first] = i;
    }
    for (const NamePair& rename : renames)
    {
        if (SettingIndex(rename.second) < 0)
        {
            Warning(rename.location, "ZQ420", "rename target " + Quote(rename.second) + " is not a setting",
                    DidYouMeanHint(rename.second, {SettingIdSuggestions()}, "write rename <old id> <current id>"));
        }
        // An old id that is still a setting is only a warning, because the rename remains usable;
        // its saved value just goes to the other setting.
        if (SettingIndex(rename.first) >= 0)
        {
            Warning(rename.location, "ZQ420",
                    Quote(rename.first) + " is still a setting: its saved value will be read as " + Quote(rename.second),
                    "rename only ids that no longer exist");
        }
        // Bounded by the number of lines, so a loop that never returns to this line ends.
        std::string current = rename.second;
        // For the lines a to b and b to a, the walk for the first starts at b, finds the second
        // line and its target a, and reports a cycle; the second line reports its own in turn. For
        // a to b, b to c, c to b, the walk from a never meets a again and stops after four steps,
        // while the lines for b and c report the cycle.
        for (std::size_t steps = 0; steps <= renames.size(); ++steps)
        {
            const auto next = lastFrom.find(current);
            if (next == lastFrom.end())
            {
                break;
            }
            const std::string& target = renames[next->second].second;
            if (target == rename.first)
            {
                Error(rename.location, "ZQ420",
                      "renames " + Quote(rename.first) + " and " + Quote(current) + " form a cycle",
                      "remove one of the rename lines");
                break;
            }
            current = target;
        }
    }
}

void Compiler::CheckPageLabel(std::size_t pageIndex)
{
    Page& page = model->pages[pageIndex];
    if (page.label.source.empty())
    {
        const PageCompileRecord noRecord;
        // pageWork can be shorter than the page list; such a page gets an empty record, and so an
        // empty namespace and a generated key. The empty record is a named local because the
        // reference has to stay valid until the label is built.
        const PageCompileRecord& record = pageIndex < pageWork.size() ? pageWork[pageIndex] : noRecord;
        const std::string shown = DisplayNameFromId(page.id);
        Warning(page.location, "ZQ417", "page " + Quote(page.id) + " has no label: it shows as " + Quote(shown),
                "write page " + page.id + " \"Label\"");
        // An explicit key is kept even though the label text was missing.
        page.label = Text{record.ns, record.explicitKey.empty() ? QualifyId("page", page.id) : record.explicitKey,
                          shown};
    }
    for (const ConditionalText& line : page.visible)
    {
        CheckValueReferences(line.when, page.id);
    }
    for (const std::string& sectionId : page.sections)
    {
        const std::int64_t position = SectionIndex(sectionId);
        // A section id that is not in the model is passed over without a report here.
        if (position < 0)
        {
            continue;
        }
        for (const ConditionalText& line : model->sections[static_cast<std::size_t>(position)].visible)
        {
            // Conditions of a section are checked under the id of the page that lists it.
            CheckValueReferences(line.when, page.id);
        }
    }
}

} // namespace zq::model_detail
