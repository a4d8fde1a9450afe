// The per-setting checks once every document is read.
#include "Checks/ZQModelChecks.h"

#include "ZQHints.h"

#include <algorithm>

namespace zq::model_detail
{

namespace
{

// Being a preset is not declared but derived: one option with set lines is enough, even if the
// others have none. The fallback check and the reordering at the end of CheckSetting both depend
// on this.
bool IsPreset(const Setting& setting)
{
    return setting.kind == SettingKind::Choice &&
           std::any_of(setting.options.begin(), setting.options.end(),
                       [](const Option& option) { return !option.sets.empty(); });
}


// Settings and options without a label show a name made from their id.
void FillMissingLabels(CompileContext& context, Setting& setting, const SettingCompileRecord& record)
{
    if (setting.label.source.empty())
    {
        const std::string shown = DisplayNameFromId(setting.id);
        context.Warning(setting.location, Diag::MissingLabel, Quote(setting.id) + " has no label: it shows as " + Quote(shown),
                        std::string("write ") + KindName(setting.kind) + " " + LastIdSegment(setting.id) +
                            " \"Label\"");
        // A key written in the recipe wins over the one built from the setting's id. The label is
        // stored in the setting, so later code finds a text there.
        const std::string key = record.explicitKey.empty() ? QualifyId(setting.id, "label") : record.explicitKey;
        setting.label = context.MakeTextIn(record.ns, key, shown);
    }
    for (Option& option : setting.options)
    {
        // Options are completed without a warning; only the setting's own missing label is
        // reported.
        if (!option.label.source.empty())
        {
            continue;
        }
        // A recorded key is used as it is. Otherwise option low of a setting gets a key built from
        // the setting's id and "opt.low".
        const auto keyed = record.optionKeys.find(option.id);
        const std::string key =
            keyed != record.optionKeys.end() ? keyed->second : QualifyId(setting.id, "opt." + option.id);
        option.label = context.MakeTextIn(record.ns, key, DisplayNameFromId(option.id));
    }
}

// What each kind needs to show or do something, and the page an open_page action names.
void CheckKindNeeds(CompileContext& context, const Setting& setting)
{
    // A choice may have no options of its own as long as it names a source for them. A setting has
    // one kind, so at most one of these three reports is made. A choice or button that lacks its
    // part is an error, while an info that shows nothing is only a warning.
    if (setting.kind == SettingKind::Choice && setting.options.empty() && setting.optionSource.empty())
    {
        context.Error(setting.location, Diag::RecordIncomplete, "choice " + Quote(setting.id) + " has no options",
                      "write options { <id> \"Label\" \xE2\x80\xA6 } or options from <source>");
    }
    else if (setting.kind == SettingKind::Button && setting.action.empty())
    {
        context.Error(setting.location, Diag::RecordIncomplete, "button " + Quote(setting.id) + " has no action",
                      "write action reset_page, or action event \"<name>\" for your game");
    }
    else if (setting.kind == SettingKind::Info && setting.valueSource.empty() && setting.desc.source.empty())
    {
        context.Warning(setting.location, Diag::RecordIncomplete, "info " + Quote(setting.id) + " shows nothing",
                        "write value from <source>");
    }

    // This applies to a setting of any kind. The test for empty parameters must come first,
    // because front() on an empty list is undefined. Only the first parameter is read as the page,
    // and the error points at that word instead of the setting.
    if (setting.action == "open_page" && !setting.actionParams.empty())
    {
        const Token& target = setting.actionParams.front().value;
        if (context.PageIndex(target.text) < 0)
        {
            context.Error(target.where, Diag::UnknownReference, "there is no page " + Quote(target.text),
                          context.RecipeHint(target.text, {context.PageIds()}, "write action open_page <page id>"));
        }
    }
}

// A preset's fallback: an option without set lines, or a value of the setting's own source.
void CheckFallback(CompileContext& context, const Setting& setting, const SettingCompileRecord& record)
{
    // Only a preset needs a fallback, so any other setting without one passes silently. A fallback
    // that is given is checked below for every setting, preset or not.
    if (setting.fallback.empty())
    {
        if (IsPreset(setting))
        {
            context.Warning(setting.location, Diag::BadPreset, "preset " + Quote(setting.id) + " has no fallback option",
                            "add an option without set lines, e.g. custom \"Custom\", and write fallback custom");
        }
        return;
    }
    const SourceLocation& where = record.fallbackLocation.line != 0 ? record.fallbackLocation : setting.location;
    // The search runs from the back, so if two options share the id, the later one is tested for
    // set lines.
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
        // Reached when the fallback is not among the written options. It is looked up only if the
        // setting has no option source or uses quality_levels; with another source it is accepted
        // without a check.
        if (!context.HasValue(setting, setting.fallback))
        {
            const std::vector<std::string> values = context.ValuesOf(setting);
            context.Error(where, Diag::BadPreset,
                          "fallback " + Quote(setting.fallback) + " is not an option of " + Quote(setting.id),
                          context.RecipeHint(setting.fallback, {values}, "add the option, e.g. custom \"Custom\""));
        }
    }
}

// An after or before line names a setting of the same section.
void CheckPlacement(CompileContext& context, const Setting& setting)
{
    // When both lines are given, after is used and before is not checked.
    const std::string& placedBy = setting.after.empty() ? setting.before : setting.after;
    if (placedBy.empty())
    {
        return;
    }
    // The setting's page is passed along for resolving the name. The sections are compared only
    // once the name has resolved, since other is null otherwise.
    const Setting* other = context.ResolveSetting(placedBy, setting.page);
    if (other == nullptr)
    {
        context.Warning(setting.location, Diag::BadOrder,
                        Quote(setting.id) + " is placed relative to " + Quote(placedBy) + ", which is not a setting",
                        context.RecipeHint(placedBy, {context.SettingIdSuggestions()}, "write after <setting id>"));
    }
    else if (other->section != setting.section)
    {
        context.Warning(setting.location, Diag::BadOrder,
                        Quote(setting.id) + " is placed relative to " + Quote(other->id) + ", which is in another section",
                        "after and before order settings of the same section");
    }
}

// The values that the setting's and its options' conditions compare with.
void CheckConditionValues(CompileContext& context, const Setting& setting)
{
    // Looping over pointers lets the three lists share one body without copying them. Each
    // condition in this function is checked with the setting's page as the prefix.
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
    // Only the condition of a force rule is checked here, not the value it forces.
    for (const ForceRule& rule : setting.forceRules)
    {
        CheckValueReferences(context, rule.when, setting.page);
    }
    for (const TitleLine& note : setting.notes)
    {
        CheckValueReferences(context, note.when, setting.page);
    }
}

} // namespace

// Completes one setting and then checks it. The inherited scope and missing labels are written
// first, the five checks after them read the setting without changing it, and the options are
// reordered last. Problems are reported but never stop the later steps.
void CheckSetting(CompileContext& context, std::size_t settingIndex)
{
    Setting& setting = context.model->settings[settingIndex];
    static const SettingCompileRecord noRecord;
    // settingWork is read with the same index as the settings list. A setting beyond its end gets
    // the blank record, which is static so that one instance serves all calls.
    const SettingCompileRecord& record =
        settingIndex < context.settingWork.size() ? context.settingWork[settingIndex] : noRecord;

    const std::int64_t pageIndex = context.PageIndex(setting.page);
    // A setting that gives no scope of its own takes its page's. If the page does not exist, the
    // scope is left as it was.
    if (!setting.scopeGiven && pageIndex >= 0)
    {
        setting.scope = context.model->pages[static_cast<std::size_t>(pageIndex)].scope;
    }
    FillMissingLabels(context, setting, record);
    CheckKindNeeds(context, setting);
    CheckFallback(context, setting, record);
    CheckDriverBindings(context, setting);
    CheckPlacement(context, setting);
    CheckConditionValues(context, setting);

    // The fallback goes last so that the menu lists the presets before it.
    if (IsPreset(setting) && !setting.fallback.empty())
    {
        const auto first = std::find_if(setting.options.begin(), setting.options.end(),
                                        [&setting](const Option& option) { return option.id == setting.fallback; });
        // A fallback that is not a written option moves nothing. The test also keeps first + 1
        // from stepping past the end.
        if (first != setting.options.end())
        {
            // Rotating moves the one option to the end and keeps the order of the rest: custom,
            // low, high becomes low, high, custom. If the fallback is already last, nothing
            // changes.
            std::rotate(first, first + 1, setting.options.end());
        }
    }
}

} // namespace zq::model_detail
