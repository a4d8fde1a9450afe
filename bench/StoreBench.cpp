// One value change and then the state of every row, as a settings menu redraws after a change, on a
// compiled recipe of 1,000 settings with conditions, force lines, presets and a provider that owns
// rows. StoreBench.sh prints the callgrind instruction count per change beside the time.
#include "BenchSupport.h"
#include "ZQCompile.h"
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

const char* const Pages[] = {"display", "graphics", "audio", "controls", "access",
                             "camera",  "network",  "game",  "input",    "video"};

enum class RowKind
{
    Toggle,
    Slider,
    Choice,
    Preset,
};

// Toggles, sliders and choices in turn; every fiftieth row is a preset over the next two toggles.
RowKind KindOf(int i)
{
    if (i % 50 == 2)
    {
        return RowKind::Preset;
    }
    switch (i % 3)
    {
    case 0:
        return RowKind::Toggle;
    case 1:
        return RowKind::Slider;
    default:
        return RowKind::Choice;
    }
}

std::string IdOf(int i)
{
    char id[64];
    std::snprintf(id, sizeof id, "%s.setting_%04d", Pages[(i / 100) % 10], i);
    return id;
}

// A condition that holds when the row's value is not at its lowest.
std::string RaisedCondition(int i)
{
    switch (KindOf(i))
    {
    case RowKind::Toggle:
        return IdOf(i);
    case RowKind::Slider:
        return IdOf(i) + " > 0";
    case RowKind::Choice:
    case RowKind::Preset:
        break;
    }
    return IdOf(i) + " != low";
}

std::vector<int> NextToggles(int i, int count)
{
    std::vector<int> toggles;
    for (int next = i + 1; next < count && toggles.size() < 2; ++next)
    {
        if (KindOf(next) == RowKind::Toggle)
        {
            toggles.push_back(next);
        }
    }
    return toggles;
}

void AppendRow(std::string& text, int i, int count)
{
    const std::string id = IdOf(i);
    const std::string name = id.substr(id.find('.') + 1);
    const RowKind kind = KindOf(i);
    std::string defaultValue;
    switch (kind)
    {
    case RowKind::Toggle:
        defaultValue = i % 2 == 0 ? "true" : "false";
        text += "  toggle " + name + " \"Row " + std::to_string(i) + "\" {\n    default " + defaultValue + "\n";
        break;
    case RowKind::Slider:
        defaultValue = "50";
        text += "  slider " + name + " \"Row " + std::to_string(i) +
                "\" {\n    range 0 .. 100\n    step 5\n    default 50\n";
        break;
    case RowKind::Choice:
        defaultValue = "medium";
        text += "  choice " + name + " \"Row " + std::to_string(i) +
                "\" {\n    default medium\n    options {\n      low \"Low\"\n      medium \"Medium\"\n"
                "      high \"High\"\n    }\n";
        break;
    case RowKind::Preset:
    {
        // No default of its own: it settles on the option its targets' defaults match.
        text += "  choice " + name + " \"Row " + std::to_string(i) + "\" {\n    fallback custom\n    options {\n";
        const std::vector<int> targets = NextToggles(i, count);
        for (const char* option : {"low", "medium", "high"})
        {
            text += std::string("      ") + option + " \"" + option + "\" {\n";
            for (int target : targets)
            {
                text += "        set " + IdOf(target) + (option == std::string("low") ? " false\n" : " true\n");
            }
            text += "      }\n";
        }
        text += "      custom \"Custom\"\n    }\n";
        break;
    }
    }
    text += "    visible when cap.hdr or platform.desktop\n";
    if (i > 0)
    {
        text += "    enabled when " + RaisedCondition(i - 1) + " and not game.locked else \"Needs the row above.\"\n";
    }
    if (i % 10 == 5 && kind != RowKind::Preset)
    {
        text += "    force " + defaultValue + " when platform.handheld \"Fixed on handhelds.\"\n";
    }
    text += "  }\n";
}

// Ten pages of 100 rows, then the upscaler selector and a provider that owns every 25th row.
std::string MakeRecipe(int count)
{
    std::string text;
    int page = -1;
    for (int i = 0; i < count; ++i)
    {
        if ((i / 100) % 10 != page)
        {
            if (page >= 0)
            {
                text += "}\n";
            }
            page = (i / 100) % 10;
            text += std::string("page ") + Pages[page] + " \"" + Pages[page] + "\" {\n";
        }
        AppendRow(text, i, count);
    }
    if (page >= 0)
    {
        text += "}\n";
    }
    text += "page upscaling \"Upscaling\" {\n  choice upscaler \"Upscaler\" {\n    bind driver render.upscaler\n"
            "    options from upscalers\n  }\n}\n";
    text += "provider dlss \"DLSS\" {\n  kind upscaler\n";
    for (int i = 0; i < count; i += 25)
    {
        text += "  owns " + IdOf(i) + " \"Set by DLSS.\"\n";
    }
    text += "}\n";
    return text;
}

zq::Compilation CompileRecipe(int count)
{
    zq::Compilation compilation;
    zq::CompileOptions options;
    options.textNamespace = "Bench";
    const zq::SourceSet sources{{zq::RecipeSource{"bench.zqset", MakeRecipe(count)}}};
    if (!sources.CompileModel(compilation, options))
    {
        for (const zq::Diagnostic& diagnostic : compilation.diagnostics)
        {
            if (diagnostic.severity == zq::Severity::Error)
            {
                std::fprintf(stderr, "%s\n", diagnostic.ToText().c_str());
            }
        }
        std::abort();
    }
    return compilation;
}

// Changes taken by ChangeOnce in this process, for StoreBench.sh.
std::int64_t changesCounted = 0;

// One change and the state of every row after it. StoreBench.sh counts the instructions of this
// function alone under callgrind, so it is never inlined.
[[gnu::noinline]] int ChangeOnce(zq::Store& store, const zq::Model& model, const std::string& id, double value,
                                 std::vector<std::string>& changed)
{
    ++changesCounted;
    changed.clear();
    benchmark::DoNotOptimize(store.ChangeValue(id, zq::Value::FromNumber(value), &changed));
    int enabled = 0;
    for (const zq::Setting& setting : model.settings)
    {
        enabled += zq::StoreOps::GetSettingState(store, setting).bEnabled ? 1 : 0;
    }
    return enabled;
}

void ChangeAndEvaluateAllStates(benchmark::State& state)
{
    bench::StartExtraThread();
    const zq::Compilation compilation = CompileRecipe(static_cast<int>(state.range(0)));
    const zq::Model& model = compilation.model;
    zq::Store store(model);
    store.SetPlatforms({"desktop", "windows"});
    store.SetFact("cap.hdr", zq::Value::FromBool(true));
    store.ChangeValue("upscaling.upscaler", zq::Value::FromString("dlss:quality"), nullptr);
    const std::string changedId = IdOf(1);
    double value = 0;
    std::vector<std::string> changed;
    for (auto _ : state)
    {
        value = value == 0 ? 100 : 0;
        benchmark::DoNotOptimize(ChangeOnce(store, model, changedId, value, changed));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(model.settings.size()));
    if (std::getenv("ZQ_STORE_BENCH_COUNT") != nullptr)
    {
        std::fprintf(stderr, "changes counted: %lld\n", static_cast<long long>(changesCounted));
    }
}

} // namespace

BENCHMARK(ChangeAndEvaluateAllStates)->Arg(1000)->Unit(benchmark::kMicrosecond);
