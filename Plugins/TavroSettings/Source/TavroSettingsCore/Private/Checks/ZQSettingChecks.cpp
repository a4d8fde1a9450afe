// The per-setting checks once every document is read.
#include "Checks/ZQModelChecks.h"

#include "ZQHints.h"

#include <algorithm>

namespace zq::model_detail
{

namespace
{

bool IsPreset(const Setting& setting)
{
    return setting.kind == SettingKind::Choice &&
           std::any_of(setting.options.begin(), setting.options.end(),
                       [](const Option& option) { return !option.sets.empty(); });
}

} // namespace

void CheckSetting(CompileContext& context, std::size_t settingIndex)
{
    Setting& setting = context.model->settings[settingIndex];
    static const SettingCompileRecord noRecord;
    const SettingCompileRecord& record =
        settingIndex < context.settingWork.size() ? context.settingWork[settingIndex] : noRecord;
    // Quoted only when a message needs it.
    const auto quotedId = [&] { return Quote(setting.id); };

    const std::int64_t pageIndex = context.PageIndex(setting.page);
    if (!setting.scopeGiven && pageIndex >= 0)
    {
        setting.scope = context.model->pages[static_cast<std::size_t>(pageIndex)].scope;
    }

    if (setting.label.source.empty())
    {
        const std::string shown = DisplayNameFromId(setting.id);
        context.Warning(setting.location, Diag::MissingLabel, quotedId() + " has no label: it shows as " + Quote(shown),
                        std::string("write ") + KindName(setting.kind) + " " + LastIdSegment(setting.id) +
                            " \"Label\"");
        setting.label = Text{record.ns, record.explicitKey.empty() ? QualifyId(setting.id, "label") : record.explicitKey,
                             shown};
    }
    for (Option& option : setting.options)
    {
        if (!option.label.source.empty())
        {
            continue;
        }
        const auto keyed = record.optionKeys.find(option.id);
        option.label = Text{record.ns,
                            keyed != record.optionKeys.end() ? keyed->second : QualifyId(setting.id, "opt." + option.id),
                            DisplayNameFromId(option.id)};
    }

    if (setting.kind == SettingKind::Choice && setting.options.empty() && setting.optionSource.empty())
    {
        context.Error(setting.location, Diag::RecordIncomplete, "choice " + quotedId() + " has no options",
                      "write options { <id> \"Label\" \xE2\x80\xA6 } or options from <source>");
    }
    else if (setting.kind == SettingKind::Button && setting.action.empty())
    {
        context.Error(setting.location, Diag::RecordIncomplete, "button " + quotedId() + " has no action",
                      "write action reset_page, or action event \"<name>\" for your game");
    }
    else if (setting.kind == SettingKind::Info && setting.valueSource.empty() && setting.desc.source.empty())
    {
        context.Warning(setting.location, Diag::RecordIncomplete, "info " + quotedId() + " shows nothing",
                        "write value from <source>");
    }

    if (setting.action == "open_page" && !setting.actionParams.empty())
    {
        const Token& target = setting.actionParams.front().value;
        if (context.PageIndex(target.text) < 0)
        {
            context.Error(target.where, Diag::UnknownReference, "there is no page " + Quote(target.text),
                          DidYouMeanHint(target.text, context.PageIds(), "write action open_page <page id>"));
        }
    }

    if (!setting.fallback.empty())
    {
        const SourceLocation& where = record.fallbackLocation.line != 0 ? record.fallbackLocation : setting.location;
        const auto last = std::find_if(setting.options.rbegin(), setting.options.rend(),
                                       [&setting](const Option& option) { return option.id == setting.fallback; });
        if (last != setting.options.rend())
        {
            if (!last->sets.empty())
            {
                context.Error(where, Diag::BadPreset, "fallback option " + Quote(setting.fallback) + " has set lines",
                              "the fallback is shown when the values match no preset: remove its set lines");
            }
        }
        else if (setting.optionSource.empty() || setting.optionSource == "quality_levels")
        {
            if (!context.HasValue(setting, setting.fallback))
            {
                const std::vector<std::string> values = context.ValuesOf(setting);
                context.Error(where, Diag::BadPreset,
                              "fallback " + Quote(setting.fallback) + " is not an option of " + quotedId(),
                              DidYouMeanHint(setting.fallback, values, "add the option, e.g. custom \"Custom\""));
            }
        }
    }
    else if (IsPreset(setting))
    {
        context.Warning(setting.location, Diag::BadPreset, "preset " + quotedId() + " has no fallback option",
                        "add an option without set lines, e.g. custom \"Custom\", and write fallback custom");
    }

    CheckDriverBindings(context, setting);

    const std::string& placedBy = setting.after.empty() ? setting.before : setting.after;
    if (!placedBy.empty())
    {
        const Setting* other = context.ResolveSetting(placedBy, setting.page);
        if (other == nullptr)
        {
            context.Warning(setting.location, Diag::BadOrder,
                            quotedId() + " is placed relative to " + Quote(placedBy) + ", which is not a setting",
                            DidYouMeanHint(placedBy, {context.SettingIdSuggestions()}, "write after <setting id>"));
        }
        else if (other->section != setting.section)
        {
            context.Warning(setting.location, Diag::BadOrder,
                            quotedId() + " is placed relative to " + Quote(other->id) + ", which is in another section",
                            "after and before order settings of the same section");
        }
    }

    for (const std::vector<ConditionalText>* lines : {&setting.visible, &setting.enabled, &setting.available})
    {
        for (const ConditionalText& line : *lines)
        {
            CheckValueReferences(context, line.when, setting.page);
        }
    }
    for (const Option& option : setting.options)
    {
        for (const std::vector<ConditionalText>* lines : {&option.available, &option.enabled})
        {
            for (const ConditionalText& line : *lines)
            {
                CheckValueReferences(context, line.when, setting.page);
            }
        }
    }
    for (const ForceRule& rule : setting.forceRules)
    {
        CheckValueReferences(context, rule.when, setting.page);
    }
    for (const TitleLine& note : setting.notes)
    {
        CheckValueReferences(context, note.when, setting.page);
    }

    // The fallback goes last so that the menu lists the presets before it.
    if (IsPreset(setting) && !setting.fallback.empty())
    {
        const auto first = std::find_if(setting.options.begin(), setting.options.end(),
                                        [&setting](const Option& option) { return option.id == setting.fallback; });
        if (first != setting.options.end())
        {
            std::rotate(first, first + 1, setting.options.end());
        }
    }
}

} // namespace zq::model_detail
