// Small models for the store's tests: recipe texts compiled as a game would, and, where a test
// needs what no recipe writes, records built by hand (page "p" of "p.x" is the page of every
// setting, and "p.main" its section).
#pragma once

#include "Recipe/ZQCompileTestSupport.h"
#include "ZQCondition.h"
#include "ZQLexer.h"
#include "ZQModel.h"
#include "ZQStore.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zq::test
{

// The model of a recipe text that must compile without an error; the caller keeps it alive for
// its stores.
inline Model CompileModel(const std::string& text)
{
    Compilation compilation = CompileText(text);
    for (const Diagnostic& diagnostic : compilation.diagnostics)
    {
        if (diagnostic.severity == Severity::Error)
        {
            ADD_FAILURE() << diagnostic.ToText() << "\nin:\n" << text;
        }
    }
    return std::move(compilation.model);
}

// The setting of a compiled model that must have it.
inline const Setting& SettingOf(const Model& model, const std::string& id)
{
    const Setting* setting = model.FindSetting(id);
    if (setting == nullptr)
    {
        ADD_FAILURE() << "no setting " << id;
        static const Setting none;
        return none;
    }
    return *setting;
}

inline Value B(bool flag)
{
    return Value::FromBool(flag);
}

inline Value N(double number)
{
    return Value::FromNumber(number);
}

inline Value S(std::string text)
{
    return Value::FromString(std::move(text));
}

// The value as a short text, so that tables state exactly what they expect: "none", "true",
// "0.3", "'fullscreen'".
inline std::string Show(const Value& value)
{
    switch (value.kind)
    {
    case ValueKind::None:
        return "none";
    case ValueKind::Bool:
        return value.boolean ? "true" : "false";
    case ValueKind::Number:
        return FormatNumber(value.number);
    case ValueKind::String:
        return "'" + value.text + "'";
    }
    return "?";
}

inline std::string Show(const std::vector<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids)
    {
        text += (text.empty() ? "" : " ") + id;
    }
    return text;
}

inline std::string Show(const std::set<std::string>& names)
{
    return Show(std::vector<std::string>(names.begin(), names.end()));
}

// One "id=value" line per value, in id order.
inline std::string ShowValues(const std::map<std::string, Value>& values)
{
    std::string out;
    for (const auto& [id, value] : values)
    {
        out += id + "=" + Show(value) + "\n";
    }
    return out;
}

// Default, Saved, Current and Pending of an entry, then "restart" when its flag is set.
inline std::string ShowEntry(const StoreEntry* entry)
{
    if (entry == nullptr)
    {
        return "no entry";
    }
    std::string text = "default " + Show(entry->Default) + ", saved " + Show(entry->Saved) +
                       ", current " + Show(entry->Current) + ", pending " + Show(entry->Pending);
    return entry->bRestartRequired ? text + ", restart" : text;
}

// A condition as the compiler keeps it; a text that does not parse fails the test.
inline Condition ParseCondition(const std::string& text)
{
    Diagnostics diagnostics;
    std::vector<Token> tokens;
    Lexer lexer;
    lexer.text = text;
    lexer.diagnostics = &diagnostics;
    lexer.Run(tokens);
    ExprParser parser(tokens, 0, tokens.size() - 1, diagnostics);
    Condition condition;
    condition.expr = parser.ParseCondition();
    EXPECT_TRUE(diagnostics.empty()) << text << ": " << diagnostics.ToText();
    if (condition.expr != nullptr)
    {
        CollectReadIds(*condition.expr, condition.reads);
        condition.text = ExprToText(*condition.expr, 0);
    }
    return condition;
}

inline Text Reason(const std::string& source)
{
    return Text{"Test", "reason", source};
}

inline ForceRule Force(Value value, const std::string& condition, const std::string& reason)
{
    return ForceRule{std::move(value), condition.empty() ? Condition{} : ParseCondition(condition),
                     Reason(reason), {}};
}

inline Setting MakeSetting(SettingKind kind, const std::string& id, Value defaultValue = {})
{
    Setting setting;
    setting.kind = kind;
    setting.id = id;
    setting.page = id.substr(0, id.find('.'));
    setting.section = setting.page + ".main";
    setting.defaultValue = std::move(defaultValue);
    return setting;
}

inline Setting Toggle(const std::string& id, Value defaultValue = {})
{
    return MakeSetting(SettingKind::Toggle, id, std::move(defaultValue));
}

inline Setting Slider(const std::string& id, double min, double max, double step, Value defaultValue = {})
{
    Setting setting = MakeSetting(SettingKind::Slider, id, std::move(defaultValue));
    setting.hasRange = true;
    setting.min = min;
    setting.max = max;
    setting.step = step;
    return setting;
}

inline Setting Choice(const std::string& id, const std::vector<std::string>& optionIds, Value defaultValue = {})
{
    Setting setting = MakeSetting(SettingKind::Choice, id, std::move(defaultValue));
    for (const std::string& optionId : optionIds)
    {
        Option option;
        option.id = optionId;
        setting.options.push_back(std::move(option));
    }
    return setting;
}

// Pages and sections for the settings' pages, in order of first use, and fresh id indexes.
inline Model MakeModel(std::vector<Setting> settings)
{
    Model model;
    for (Setting& setting : settings)
    {
        if (model.FindPage(setting.page) == nullptr)
        {
            Page page;
            page.id = setting.page;
            page.sections.push_back(setting.section);
            model.pages.push_back(std::move(page));
            RebuildIdIndex(model.pages, model.pageIndex);
        }
        if (model.FindSection(setting.section) == nullptr)
        {
            Section section;
            section.id = setting.section;
            section.page = setting.page;
            model.sections.push_back(std::move(section));
            RebuildIdIndex(model.sections, model.sectionIndex);
        }
        for (Section& section : model.sections)
        {
            if (section.id == setting.section)
            {
                section.settings.push_back(setting.id);
            }
        }
        model.settings.push_back(std::move(setting));
    }
    RebuildIdIndex(model.settings, model.settingIndex);
    return model;
}

inline void Reindex(Model& model)
{
    RebuildIdIndex(model.pages, model.pageIndex);
    RebuildIdIndex(model.sections, model.sectionIndex);
    RebuildIdIndex(model.settings, model.settingIndex);
    RebuildIdIndex(model.providers, model.providerIndex);
}

// A provider that owns the given settings while a selector holds its id.
inline Provider MakeProvider(const std::string& id, const std::vector<std::string>& owns = {},
                             const std::string& reason = "")
{
    Provider provider;
    provider.id = id;
    for (const std::string& setting : owns)
    {
        provider.owns.push_back(OwnedSetting{setting, Reason(reason)});
    }
    return provider;
}

// A host that knows a few facts and answers calls of one function.
class FakeHost : public StoreHost
{
public:
    std::map<std::string, Value> facts;
    std::map<std::string, Value> calls; // function name → answer
    std::vector<std::string> asked;

    Value ResolveFact(const std::string& name) override
    {
        asked.push_back(name);
        const auto found = facts.find(name);
        return found != facts.end() ? found->second : Value{};
    }

    Value CallConditionFunction(const std::string& name, const std::vector<Value>& /*args*/) override
    {
        const auto found = calls.find(name);
        return found != calls.end() ? found->second : Value{};
    }
};

} // namespace zq::test
