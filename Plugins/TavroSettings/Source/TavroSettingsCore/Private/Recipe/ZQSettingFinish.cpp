// The finish pass's per-setting steps: slider ranges and the values that lines wrote.
#include "Recipe/ZQCompiler.h"

#include "Checks/ZQModelChecks.h"

#include "ZQHints.h"
#include "ZQStore.h"

#include <algorithm>
#include <utility>

namespace zq::model_detail
{

// Turns what the lines of one setting recorded into final numbers and values on the model. Both
// methods take an index that picks the setting in the model and its record in settingWork, so the
// two lists must stay aligned. CheckSliderRange settles range, step and whether the slider moves
// in whole numbers; ResolveValueLines rebuilds the defaults, the set lines of the options and the
// force rules. A line that cannot be used is left out while the work goes on, except that a preset
// which sets others loses all its force rules.
void Compiler::CheckSliderRange(std::size_t settingIndex)
{
    Setting& setting = model->settings[settingIndex];
    if (setting.kind != SettingKind::Slider)
    {
        return;
    }
    const SettingCompileRecord& record = settingWork[settingIndex];
    // Quoted only when a message needs it.
    const auto quotedId = [&] { return Quote(setting.id); };
    // A recorded range is scaled before it is compared, and the test is strict: 5 .. 5 is refused
    // just as 10 .. 5 is. A refused range leaves the range fields of the setting as they were.
    if (record.hasRange)
    {
        const double low = ScaleByUnit(*this, setting, *record.rangeMin);
        const double high = ScaleByUnit(*this, setting, *record.rangeMax);
        if (low < high)
        {
            setting.hasRange = true;
            setting.min = low;
            setting.max = high;
        }
        else
        {
            Error(record.rangeLocation, Diag::ValueDoesNotFit,
                  "the range of " + quotedId() + " goes from " + FormatNumber(low) + " to " + FormatNumber(high),
                  "write the lower bound first: range <min> .. <max>");
        }
    }
    else if (!setting.hasRange)
    {
        // Reached only when no line gave a range and the setting did not already have one.
        Error(setting.location, Diag::RecordIncomplete, "slider " + quotedId() + " has no range",
              "write range <min> .. <max> in its block");
    }
    if (record.hasStep)
    {
        setting.step = ScaleByUnit(*this, setting, *record.stepToken);
        // The span is compared only when a range exists. For 0 .. 10 a step of 10 passes and 20
        // warns, but the step is kept either way.
        if (setting.hasRange && setting.step > setting.max - setting.min)
        {
            Warning(record.stepToken->where, Diag::ValueDoesNotFit,
                    "the step of " + quotedId() + " is larger than its range", "write a smaller step");
        }
    }
    // Without a step the slider moves by a twentieth of its span; only this test uses that step.
    const double step = setting.step > 0.0 ? setting.step : (setting.max - setting.min) * 0.05;
    // The format "int" decides alone; otherwise both bounds and the step must be whole. With no
    // step, 0 .. 100 gives 5 and counts as whole, while 0 .. 50 gives 2.5 and does not. A zero or
    // negative step falls back to the twentieth too.
    setting.wholeNumbers = setting.format == "int" || (setting.hasRange && IsWholeNumber(setting.min) &&
                                                       IsWholeNumber(setting.max) && IsWholeNumber(step) && step > 0.0);
    // Matters for the format "int", which skips the tests on bounds and step: starting at 0.5 with
    // a step of 1 gives 0.5, 1.5, 2.5 and so on, without a whole number.
    if (setting.wholeNumbers && record.hasStep && !StoreOps::StepGridHoldsWholeNumber(setting))
    {
        Warning(record.stepToken->where, Diag::StepGridNotWhole,
                "the step grid of " + quotedId() + " holds no whole number",
                "start the range at a whole number or use a whole step");
    }
}

// Clears each result before filling it, so nothing from before is mixed in. The options come
// before the force rules because those need to know whether an option still sets another setting.
void Compiler::ResolveValueLines(std::size_t settingIndex)
{
    Setting& setting = model->settings[settingIndex];
    SettingCompileRecord& record = settingWork[settingIndex];
    // Quoted only when a message needs it.
    const auto quotedId = [&] { return Quote(setting.id); };

    setting.defaultValue = Value{};
    setting.platformDefaults.clear();
    for (const Assignment& line : record.defaults)
    {
        Value value;
        if (!ReadSettingValue(*this, setting, line.value, line.location, "the default", value))
        {
            continue;
        }
        // A later default without a platform replaces the earlier one, so the recorded order
        // decides; defaults with a platform are collected in that order.
        if (line.platform.empty())
        {
            setting.defaultValue = std::move(value);
        }
        else
        {
            setting.platformDefaults.push_back(PlatformDefault{Keep(line.platform), std::move(value)});
        }
    }

    bool setsOthers = false;
    for (Option& option : setting.options)
    {
        option.sets.clear();
        const auto recorded = record.optionLines.find(option.id);
        if (recorded == record.optionLines.end())
        {
            continue;
        }
        // The layer of each set line, so a later document replaces what an earlier one set.
        std::vector<std::int32_t> layers;
        // `layers` runs parallel to `option.sets`: each insert, replace or erase has to touch both
        // at the same index. If layer 0 sets a target to high and layer 1 to low, the entry is
        // replaced in place and its layer becomes 1.
        for (const Assignment& line : recorded->second)
        {
            const char* lineWord = line.unset ? "'unset'" : "'set'";
            const Setting* target = ResolveSetting(line.target, line.owner);
            if (target == nullptr)
            {
                Error(line.location, Diag::UnknownReference,
                      std::string(lineWord) + " names " + Quote(line.target) + ", which is not a setting",
                      RecipeHint(line.target, {SettingIdSuggestions()},
                                 line.unset ? "write unset <setting id>" : "write set <setting id> <value>"));
                continue;
            }
            if (target == &setting)
            {
                Error(line.location, Diag::BadPreset, "preset " + quotedId() + " cannot set itself",
                      "remove this line");
                continue;
            }
            // Compares the resolved id, not the word on the line, so a short and a full spelling
            // of one setting count as the same target.
            const auto found = std::find_if(option.sets.begin(), option.sets.end(),
                                            [target](const SetLine& set) { return set.setting == target->id; });
            // The index is taken before any erase, which would invalidate the iterator.
            const auto at = static_cast<std::size_t>(found - option.sets.begin());
            const bool present = found != option.sets.end();
            // Handled before the value is read, since an unset line has none. After the erase, a
            // set line of the same layer is a fresh entry and not a duplicate.
            if (line.unset)
            {
                if (present)
                {
                    option.sets.erase(found);
                    layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(at));
                }
                else
                {
                    Warning(line.location, Diag::BadPreset,
                            "option " + Quote(option.id) + " of " + quotedId() + " does not set " + Quote(target->id) +
                                ": nothing to unset",
                            "remove this line");
                }
                continue;
            }
            // Only a repeat within one layer is an error, and the first value stays; a different
            // layer goes on to replace it.
            if (present && layers[at] == line.layer)
            {
                Error(line.location, Diag::GivenTwice,
                      "option " + Quote(option.id) + " sets " + Quote(target->id) + " twice", "keep one");
                continue;
            }
            Value value;
            if (!ReadSettingValue(*this, *target, line.value, line.location, "the value", value))
            {
                continue;
            }
            SetLine set{target->id, std::move(value), line.location};
            if (present)
            {
                option.sets[at] = std::move(set);
                layers[at] = line.layer;
            }
            else
            {
                option.sets.push_back(std::move(set));
                layers.push_back(line.layer);
            }
        }
        // Judged after the unset lines have run, so a choice whose set lines were all removed can
        // still be forced.
        setsOthers = setsOthers || !option.sets.empty();
    }

    setting.forceRules.clear();
    // The force lines are read once, here: their conditions and reasons move into the rules.
    for (ForceLine& line : record.forceLines)
    {
        // Forcing a preset would keep its options from writing the settings they set.
        if (setting.kind == SettingKind::Choice && setsOthers)
        {
            Error(line.location, Diag::BadForce,
                  "preset " + quotedId() + " cannot be forced: its option would not write its set lines",
                  "force the settings it sets instead");
            // The test above gives the same answer for each force line, so one error is enough and
            // the loop ends with no rules.
            break;
        }
        Value value;
        if (ReadSettingValue(*this, setting, line.value, line.location, "the forced value", value))
        {
            setting.forceRules.push_back(
                ForceRule{std::move(value), std::move(line.when), std::move(line.reason), line.location});
        }
    }
}

} // namespace zq::model_detail
