// The check of a setting's bind line against the built-in driver catalogue.
#include "Checks/ZQModelChecks.h"

#include "ZQHints.h"

#include <algorithm>

namespace zq::model_detail
{

namespace
{

std::vector<std::string> DriverNames()
{
    std::vector<std::string> names;
    for (const BuiltinDriverInfo& driver : BuiltinDrivers())
    {
        names.emplace_back(driver.name);
    }
    return names;
}

} // namespace

void CheckDriverBindings(CompileContext& context, const Setting& setting)
{
    const BindSpec& bind = setting.bind;
    // Quoted only when a message needs it.
    const auto quotedId = [&] { return Quote(setting.id); };
    if (bind.kind == 1)
    {
        const BuiltinDriverInfo* driver = FindBuiltinDriver(bind.name);
        const std::string quotedDriver = Quote(bind.name);
        if (driver == nullptr)
        {
            context.Warning(bind.location, Diag::UnknownBindingName,
                            "unknown driver " + quotedDriver + ": the adapter hides " + quotedId(),
                            DidYouMeanHint(bind.name, DriverNames(),
                                           "use a driver of the adapter (see Drivers.md), or bind store"));
            return;
        }
        if ((driver->kinds & KindMask(setting.kind)) == 0)
        {
            context.Warning(bind.location, Diag::DriverKindMismatch,
                            "driver " + quotedDriver + " drives " + KindPlurals(driver->kinds) + "; " + quotedId() +
                                " is a " + KindName(setting.kind),
                            "declare the setting with a matching kind");
        }
        const std::string parameter = driver->parameter;
        const std::vector<std::string> values = SplitChoices(driver->values);
        bool given = false;
        for (const Parameter& written : bind.params)
        {
            if (parameter.empty() || written.name != parameter)
            {
                context.Warning(written.value.where, Diag::UnknownBindingName,
                                "driver " + quotedDriver + " has no parameter " + Quote(written.name),
                                parameter.empty() ? std::string("remove it") : "its parameter is " + parameter);
                continue;
            }
            given = true;
            const std::string value = TokenValueText(written.value);
            if (!values.empty() && std::find(values.begin(), values.end(), value) == values.end())
            {
                context.Warning(written.value.where, Diag::UnknownBindingName,
                                Quote(value) + " is not a value of " + parameter + "=",
                                DidYouMeanHint(value, values, "the values are: " + JoinNames(values, 12)));
            }
        }
        if (driver->required && !given)
        {
            context.Warning(bind.location, Diag::UnknownBindingName,
                            "driver " + quotedDriver + " needs " + parameter + "=\xE2\x80\xA6",
                            "write bind driver " + bind.name + " " + parameter + "=" +
                                (values.empty() ? std::string("<name>") : values.front()));
        }
        return;
    }
    if (bind.kind == 2)
    {
        if (bind.scale != 1.0 && setting.kind != SettingKind::Slider)
        {
            context.Warning(bind.location, Diag::PropertyNotForKind,
                            "'scale' multiplies a slider value; " + quotedId() + " is a " + KindName(setting.kind),
                            "remove scale, or use map");
        }
        if (setting.kind == SettingKind::Toggle)
        {
            for (const StringPair& entry : bind.map)
            {
                if (entry.first != "true" && entry.first != "false")
                {
                    context.Error(bind.location, Diag::ValueDoesNotFit,
                                  "map entry " + Quote(entry.first) + " is not a value of toggle " + quotedId(),
                                  "map the values true and false");
                }
            }
        }
        else if (setting.kind == SettingKind::Choice &&
                 (setting.optionSource.empty() || setting.optionSource == "quality_levels"))
        {
            for (const StringPair& entry : bind.map)
            {
                if (!context.HasValue(setting, entry.first))
                {
                    context.Error(bind.location, Diag::ValueDoesNotFit,
                                  "map entry " + Quote(entry.first) + " is not an option of " + quotedId(),
                                  context.ValuesHint(setting, entry.first));
                }
            }
        }
        return;
    }
    if (bind.kind == 3 && bind.getter.empty() &&
        (setting.kind == SettingKind::Toggle || setting.kind == SettingKind::Slider ||
         setting.kind == SettingKind::Choice))
    {
        const std::int64_t position = context.SettingIndex(setting.id);
        const bool hasDefault = position >= 0 && static_cast<std::size_t>(position) < context.settingWork.size() &&
                                !context.settingWork[static_cast<std::size_t>(position)].defaults.empty();
        if (!hasDefault)
        {
            context.Warning(bind.location, Diag::RecordIncomplete,
                            quotedId() + " reflects a setter without a getter and has no default",
                            "write get <Getter>, or a default");
        }
    }
}

} // namespace zq::model_detail
