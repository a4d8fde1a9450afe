// One value change and then the state of every row, as a settings menu redraws after a change, on a
// model of 1,000 settings with conditions, force lines, presets and a provider that owns rows.
#include "ZQCondition.h"
#include "ZQLexer.h"
#include "ZQModel.h"
#include "ZQStore.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

zq::Condition ParseCondition(const std::string& text)
{
    zq::Diagnostics diagnostics;
    std::vector<zq::Token> tokens;
    zq::Lexer lexer;
    lexer.text = text;
    lexer.diagnostics = &diagnostics;
    lexer.Run(tokens);
    zq::ExprParser parser(tokens, 0, tokens.size() - 1, diagnostics);
    zq::Condition condition;
    condition.expr = parser.ParseCondition();
    if (condition.expr == nullptr || !diagnostics.empty())
    {
        std::fprintf(stderr, "condition does not parse: %s\n", text.c_str());
        std::abort();
    }
    zq::CollectReadIds(*condition.expr, condition.reads);
    condition.text = zq::ExprToText(*condition.expr, 0);
    return condition;
}

zq::ConditionalText Line(const std::string& condition, const std::string& reason = "")
{
    return zq::ConditionalText{ParseCondition(condition), zq::Text{"Bench", "reason", reason}, {}};
}

// Ten pages of 100 settings: toggles, sliders and choices in turn. Every row reads a fact and the
// row before it; every tenth row has a force line, every fiftieth is a preset over the next rows.
zq::Model MakeModel(int count)
{
    zq::Model model;
    static const char* const pages[] = {"display", "graphics", "audio", "controls", "access",
                                        "camera",  "network",  "game",  "input",    "video"};
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i)
    {
        char id[64];
        std::snprintf(id, sizeof id, "%s.setting_%04d", pages[(i / 100) % 10], i);
        ids.push_back(id);
    }
    for (int i = 0; i < count; ++i)
    {
        zq::Setting setting;
        setting.id = ids[i];
        setting.page = ids[i].substr(0, ids[i].find('.'));
        setting.section = setting.page + ".main";
        switch (i % 3)
        {
        case 0:
            setting.kind = zq::SettingKind::Toggle;
            setting.defaultValue = zq::Value::FromBool(i % 2 == 0);
            break;
        case 1:
            setting.kind = zq::SettingKind::Slider;
            setting.hasRange = true;
            setting.min = 0;
            setting.max = 100;
            setting.step = 5;
            setting.defaultValue = zq::Value::FromNumber(50);
            break;
        default:
            setting.kind = zq::SettingKind::Choice;
            for (const char* option : {"low", "medium", "high"})
            {
                zq::Option record;
                record.id = option;
                setting.options.push_back(record);
            }
            setting.defaultValue = zq::Value::FromString("medium");
            break;
        }
        setting.visible.push_back(Line("cap.hdr or platform.desktop"));
        if (i > 0)
        {
            setting.enabled.push_back(Line(ids[i - 1] + " != 0 and not game.locked", "Needs the row above."));
        }
        if (i % 10 == 5)
        {
            setting.forceRules.push_back({setting.defaultValue, ParseCondition("platform.handheld"), {}, {}});
        }
        if (i % 50 == 2 && i + 3 < count)
        {
            // A preset whose options set the two toggles after it.
            for (zq::Option& option : setting.options)
            {
                const bool on = option.id != "low";
                option.sets.push_back({ids[i + 1], zq::Value::FromBool(on), {}});
                option.sets.push_back({ids[i + 4 < count ? i + 4 : i + 1], zq::Value::FromBool(on), {}});
            }
            setting.defaultValue = {};
        }
        model.settings.push_back(std::move(setting));
    }
    zq::Setting upscaler;
    upscaler.id = "video.upscaler";
    upscaler.page = "video";
    upscaler.kind = zq::SettingKind::Choice;
    upscaler.bind.kind = 1;
    upscaler.bind.name = "render.upscaler";
    upscaler.optionSource = "upscalers";
    model.settings.push_back(upscaler);
    zq::Provider dlss;
    dlss.id = "dlss";
    for (int i = 0; i < count; i += 25)
    {
        dlss.owns.push_back({ids[i], zq::Text{"Bench", "owned", "Set by DLSS."}});
    }
    model.providers.push_back(dlss);
    zq::RebuildIdIndex(model.settings, model.settingIndex);
    zq::RebuildIdIndex(model.providers, model.providerIndex);
    return model;
}

void ChangeAndEvaluateAllStates(benchmark::State& state)
{
    const zq::Model model = MakeModel(static_cast<int>(state.range(0)));
    zq::Store store(model);
    store.SetPlatforms({"desktop", "windows"});
    store.SetFact("cap.hdr", zq::Value::FromBool(true));
    store.ChangeValue("video.upscaler", zq::Value::FromString("dlss:quality"), nullptr);
    const std::string changedId = model.settings[1].id;
    double value = 0;
    std::vector<std::string> changed;
    for (auto _ : state)
    {
        value = value == 0 ? 100 : 0;
        changed.clear();
        benchmark::DoNotOptimize(store.ChangeValue(changedId, zq::Value::FromNumber(value), &changed));
        int enabled = 0;
        for (const zq::Setting& setting : model.settings)
        {
            enabled += zq::StoreOps::GetSettingState(store, setting).bEnabled ? 1 : 0;
        }
        benchmark::DoNotOptimize(enabled);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(model.settings.size()));
}

} // namespace

BENCHMARK(ChangeAndEvaluateAllStates)->Arg(1000)->Unit(benchmark::kMicrosecond);
