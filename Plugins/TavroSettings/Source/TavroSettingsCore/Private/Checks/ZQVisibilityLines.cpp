// The top-level hide and enable lines, applied to the records they name.
#include "Checks/ZQModelChecks.h"
#include "Recipe/ZQLineReader.h"

#include "ZQHints.h"

#include <algorithm>
#include <set>
#include <utility>

namespace zq::model_detail
{

namespace
{

// Applies the gathered hide and enable lines to the model, one id at a time. ApplyVisibilityLines
// checks the shape of a line, then hands its ids to EnableOptin or HideRecord, and tries an id
// that HideRecord does not find as a provider. Settings, sections, pages and menu items are only
// flagged, so their indexes stay valid. Providers are really removed, which shifts indexes, so
// their ids are collected first and RemoveHiddenProviders runs once after the last line.
void AppendIds(std::vector<std::string>& ids, const std::vector<std::string>& more)
{
    ids.insert(ids.end(), more.begin(), more.end());
}

// An enable line turns an optin setting on.
void EnableOptin(LineReader& reader, const Token& argument, const std::string& id)
{
    const std::int64_t setting = reader.SettingIndex(id);
    // The index is signed so that a negative one can mean "no such setting"; the cast below relies
    // on this test.
    if (setting < 0)
    {
        reader.Warning(argument.where, Diag::UnknownReference, "there is no setting " + Quote(id) + " to enable",
                       reader.RecipeHint(id, {reader.SettingIdSuggestions()}, "check the id (page.setting)"));
        return;
    }
    Setting& record = reader.model->settings[static_cast<std::size_t>(setting)];
    if (!record.optin)
    {
        reader.Warning(argument.where, Diag::UnknownReference, Quote(id) + " is not optin: it is already shown",
                       "remove this line");
    }
    // Set even after the warning, which therefore changes nothing in the result.
    record.optinEnabled = true;
}

// Hides the setting, section, page or menu item of that id; false when the id names none.
bool HideRecord(LineReader& reader, const std::string& id)
{
    // One id may name records of several kinds; the first kind in this order is hidden.
    if (const std::int64_t setting = reader.SettingIndex(id); setting >= 0)
    {
        reader.model->settings[static_cast<std::size_t>(setting)].hidden = true;
        return true;
    }
    if (const std::int64_t section = reader.SectionIndex(id); section >= 0)
    {
        reader.model->sections[static_cast<std::size_t>(section)].hidden = true;
        return true;
    }
    if (const std::int64_t page = reader.PageIndex(id); page >= 0)
    {
        reader.model->pages[static_cast<std::size_t>(page)].hidden = true;
        return true;
    }
    if (MenuItem* item = reader.FindMenuItem(id))
    {
        item->hidden = true;
        return true;
    }
    return false;
}

// The hint of a hide line whose id names nothing.
std::string UnknownHideHint(LineReader& reader, const std::string& id)
{
    const std::vector<std::string> itemIds = reader.MenuItemIds();
    // An id without a dot may be the last part of a menu item's id: for "quit" the hint offers
    // pause.quit if that item exists. The first match is the one shown.
    if (id.find('.') == std::string::npos)
    {
        const auto item = std::find_if(itemIds.begin(), itemIds.end(),
                                       [&](const std::string& itemId) { return LastIdSegment(itemId) == id; });
        if (item != itemIds.end())
        {
            return "a menu item is named with its menu: write hide " + *item;
        }
    }
    std::vector<std::string> others;
    // Without suggestions the list stays empty and the copying is saved.
    if (reader.Suggesting())
    {
        for (const Section& section : reader.model->sections)
        {
            others.push_back(section.id);
        }
        AppendIds(others, reader.PageIds());
        AppendIds(others, reader.ProviderIds());
        AppendIds(others, itemIds);
    }
    return reader.RecipeHint(id, {reader.SettingIdSuggestions(), others},
                             "hide takes the id of a setting, a section, a page, a provider or a menu item (pause.quit)");
}

// Hidden providers leave the model; their swap-chain lines stay, since they act before any plugin
// starts.
void RemoveHiddenProviders(LineReader& reader, const std::set<std::string>& hidden)
{
    // The two lists are filled in step, so that one index still means the same provider in both
    // after the removal.
    std::vector<Provider> kept;
    std::vector<ProviderCompileRecord> keptWork;
    for (std::size_t i = 0; i < reader.model->providers.size(); ++i)
    {
        Provider& provider = reader.model->providers[i];
        if (hidden.contains(provider.id))
        {
            reader.model->hiddenProviderSwapchains.insert(reader.model->hiddenProviderSwapchains.end(),
                                                          provider.swapchains.begin(), provider.swapchains.end());
            continue;
        }
        kept.push_back(std::move(provider));
        // The work list may be shorter than the provider list; an empty record fills the gap and
        // keeps the indexes aligned.
        keptWork.push_back(i < reader.providerWork.size() ? std::move(reader.providerWork[i])
                                                          : ProviderCompileRecord{});
    }
    reader.model->providers = std::move(kept);
    reader.providerWork = std::move(keptWork);
    // Positions change when a provider goes: with a, b and c loaded and b hidden, c moves from 2
    // to 1. The old map would point at the wrong provider or past the end.
    reader.providerIds.clear();
    for (std::size_t i = 0; i < reader.model->providers.size(); ++i)
    {
        reader.providerIds.emplace(reader.model->providers[i].id, static_cast<std::int64_t>(i));
    }
}

} // namespace

void ApplyVisibilityLines(LineReader& reader)
{
    // A set, so a provider named on several lines is removed once. It stays in providerIds until
    // the loop ends, so the second mention is not reported as unknown.
    std::set<std::string> hiddenNow;
    for (const VisibilityLine& entry : reader.visibilityLines)
    {
        const Statement& statement = *entry.statement;
        const std::string keyword = entry.enable ? "enable" : "hide";
        if (!reader.CheckNoBlock(statement))
        {
            continue;
        }
        if (statement.args.empty())
        {
            reader.Error(statement.where, Diag::WrongShape, Quote(keyword) + " needs an id",
                         "write " + keyword + " gameplay.head_bob");
            continue;
        }
        // The word "provider" is special only in first place on a hide line; on an enable line it
        // is read as a setting id.
        const bool providerMode = !entry.enable && statement.args[0].IsWord("provider");
        if (providerMode && statement.args.size() < 2)
        {
            reader.Error(statement.where, Diag::WrongShape, "'hide provider' needs a provider id",
                         "write hide provider dlss");
            continue;
        }
        // In provider mode the loop starts at 1 to step over the word itself.
        for (std::size_t i = providerMode ? 1 : 0; i < statement.args.size(); ++i)
        {
            const Token& argument = statement.args[i];
            if (argument.kind != TokenKind::Word)
            {
                reader.Error(argument.where, Diag::WrongArgumentKind, "an id is a word, found " + argument.Describe(),
                             "write " + keyword + " graphics.vsync");
                // Only this argument is skipped; the other ids on the line still take effect.
                continue;
            }
            const std::string& id = argument.text;
            if (entry.enable)
            {
                EnableOptin(reader, argument, id);
                continue;
            }
            // Without the word "provider" a setting, section, page or menu item of the same id
            // wins over the provider. With it, HideRecord is not asked at all.
            if (!providerMode && HideRecord(reader, id))
            {
                continue;
            }
            if (reader.providerIds.contains(id))
            {
                hiddenNow.insert(id);
                // The reader remembers the id as well, because providerIds no longer holds it once
                // the provider is removed.
                reader.hiddenProviders.insert(id);
                continue;
            }
            reader.Warning(argument.where, Diag::UnknownReference, "nothing is named " + Quote(id) + " to hide",
                           UnknownHideHint(reader, id));
        }
    }
    if (!hiddenNow.empty())
    {
        RemoveHiddenProviders(reader, hiddenNow);
    }
}

} // namespace zq::model_detail
