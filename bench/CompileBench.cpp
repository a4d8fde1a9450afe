// The whole recipe compile over generated game recipes of 1,000 to 10,000 settings, beside
// nlohmann::json parsing a JSON text of the same size in the same run. The goal: the compile is no
// slower per byte than that parse, and its time per setting stays flat as the recipe grows.
// BM_CopyTodaysResults is what copying and freeing the results costs in today's data shapes: no
// floor under a compile, which can build leaner records or move them instead.
// BM_CompileShape runs recipes of one shape each, with their findings, at 1,000 and 10,000 lines
// and at the sizes the goals name: 3,000 unknown condition paths cost at most 3 times 3,000 known
// ones (UnknownNames, UnknownLongNames and KnownNames at 9,000 lines), and 20,000 options at most
// 12 times 2,000 (ManyOptions and UnknownOptions at 40,000 and 4,000 lines).
// The compiles and the parse report what one run allocates ("allocs") and the bytes it allocates
// per byte of text ("alloc_bytes_per_byte", 20 at most for the compile), counted by the test
// programs' allocation functions.
#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "ZQCompile.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace
{

// What the iterations of a run allocated, per iteration: made before the loop, reported after it.
struct AllocationMeter
{
    FAllocationCounter counter;

    void Report(benchmark::State& state, std::size_t textBytes) const
    {
        const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["allocs"] = static_cast<double>(counter.GetCount()) / iterations;
        state.counters["alloc_bytes_per_byte"] =
            static_cast<double>(counter.GetBytes()) / iterations / static_cast<double>(textBytes);
    }
};

constexpr int kSettingsPerSection = 10;
constexpr int kSectionsPerPage = 5;
constexpr int kSettingsPerPage = kSettingsPerSection * kSectionsPerPage;

// The full id of setting n of a generated recipe.
std::string SettingId(const char* stem, int n)
{
    return "page_" + std::to_string(n / kSettingsPerPage) + "." + stem + "_" + std::to_string(n);
}

// Setting n; the settings come in runs of ten that read and set the ones before them.
void AppendSetting(std::string& text, int n)
{
    const std::string number = std::to_string(n);
    const int run = n - n % kSettingsPerSection;
    const std::string slider = SettingId("value", run);
    const std::string toggle = SettingId("flag", run + 1);
    const std::string choice = SettingId("mode", run + 2);
    switch (n % kSettingsPerSection)
    {
    case 0:
        text += "    slider value_" + number + " \"Value " + number + "\" {\n"
                "      range 0 .. 100\n"
                "      step 5\n"
                "      default 80\n"
                "      default 60 on console\n"
                "      bind cvar r.Value" + number + " scale 0.01\n"
                "    }\n";
        break;
    case 1:
        text += "    toggle flag_" + number + " \"Flag " + number + "\" {\n"
                "      default true\n"
                "      visible when game.desktop\n"
                "      enabled when " + slider + " >= 20 else \"Raise the value first.\"\n"
                "      bind cvar r.Flag" + number + "\n"
                "    }\n";
        break;
    case 2:
        text += "    choice mode_" + number + " \"Mode " + number + "\" {\n"
                "      options {\n"
                "        off \"Off\"\n"
                "        low \"Low\"\n"
                "        high \"High\"\n"
                "      }\n"
                "      default low\n"
                "      force off when " + toggle + " == false\n"
                "    }\n";
        break;
    case 3:
        text += "    choice preset_" + number + " \"Preset " + number + "\" {\n"
                "      options {\n"
                "        low \"Low\" {\n"
                "          set " + choice + " low\n"
                "          set " + toggle + " false\n"
                "        }\n"
                "        high \"High\" {\n"
                "          set " + choice + " high\n"
                "          set " + slider + " 100\n"
                "        }\n"
                "        custom \"Custom\"\n"
                "      }\n"
                "      fallback custom\n"
                "    }\n";
        break;
    case 4:
        text += "    // Only where the mode is on.\n"
                "    slider detail_" + number + " \"Detail " + number + "\" {\n"
                "      range 1 .. 8\n"
                "      default 4\n"
                "      visible when " + choice + " != off\n"
                "    }\n";
        break;
    case 5:
        text += "    toggle extra_" + number + " \"Extra " + number + "\" {\n"
                "      default false\n"
                "      enabled when " + toggle + " and " + choice + " == high\n"
                "    }\n";
        break;
    case 6:
        text += "    choice quality_" + number + " \"Quality " + number + "\" {\n"
                "      options {\n"
                "        low \"Low\"\n"
                "        medium \"Medium\"\n"
                "        high \"High\"\n"
                "        epic \"Epic\"\n"
                "      }\n"
                "      default high\n"
                "      bind cvar sg.Quality" + number + "\n"
                "    }\n";
        break;
    default:
        text += "    slider volume_" + number + " \"Volume " + number + "\" {\n"
                "      range 0 .. 100\n"
                "      default 75\n"
                "    }\n";
        break;
    }
}

// A recipe shaped like a large game's: pages of sections of settings, renames of earlier ids, a
// main and a pause menu and an input block.
std::string MakeRecipe(int settings)
{
    std::string text = "zqset 1\nnamespace \"Bench\"\nversion 3\n\n";
    for (int n = 0; n < settings; ++n)
    {
        const int page = n / kSettingsPerPage;
        const int section = n / kSettingsPerSection;
        if (n % kSettingsPerPage == 0)
        {
            text += "page page_" + std::to_string(page) + " \"Page " + std::to_string(page) + "\" {\n";
        }
        if (n % kSettingsPerSection == 0)
        {
            text += "  section section_" + std::to_string(section) + " \"Section " + std::to_string(section) +
                    "\" {\n";
        }
        AppendSetting(text, n);
        if (n % kSettingsPerSection == kSettingsPerSection - 1 || n + 1 == settings)
        {
            text += "  }\n";
        }
        if (n % kSettingsPerPage == kSettingsPerPage - 1 || n + 1 == settings)
        {
            text += "}\n\n";
        }
    }
    for (int n = 0; n < settings; n += kSettingsPerSection)
    {
        text += "rename old.value_" + std::to_string(n) + " " + SettingId("value", n) + "\n";
    }
    text += "\nmenu main {\n"
            "  title \"Bench\"\n"
            "  item play \"Play\" { action play }\n"
            "  item options \"Options\" { action settings }\n"
            "  item quit \"Quit\" { action quit }\n"
            "}\n"
            "menu pause {\n"
            "  item resume \"Resume\" { action resume }\n"
            "  item options \"Options\" { action settings }\n"
            "  item quit \"Quit\" { action quit }\n"
            "}\n\n"
            "input {\n"
            "  reserve Escape\n"
            "  category \"Movement\"\n"
            "  category \"Combat\"\n"
            "  category \"Camera\" order 5\n"
            "  hide action \"IA_Debug*\"\n"
            "  label action \"IA_Jump\" \"Jump\"\n"
            "}\n";
    return text;
}

// The same settings as chains: toggle n forced by toggle n + 1, preset n setting preset n + 1.
std::string MakeChains(int settings)
{
    std::string text = "page p \"P\" {\n";
    for (int n = 0; n < settings; ++n)
    {
        const std::string id = std::to_string(100000 + n);
        const std::string next = std::to_string(100000 + n + 1);
        const bool last = n + 1 == settings;
        text += "  toggle t" + id + " \"T\" {\n    force false when " + (last ? std::string("game.on") : "t" + next) +
                "\n  }\n";
        text += "  choice c" + id + " \"C\" {\n    options {\n      a \"A\"";
        if (!last)
        {
            text += " {\n        set c" + next + " a\n      }";
        }
        text += "\n      custom \"Custom\"\n    }\n    fallback custom\n  }\n";
    }
    return text + "}\n";
}

// Each generated text is made once per size and kept for the whole run.
template <std::string (*Make)(int)>
const std::string& Generated(int settings)
{
    static std::map<int, std::string> texts;
    std::string& text = texts[settings];
    if (text.empty())
    {
        text = Make(settings);
    }
    return text;
}

const std::string& Recipe(int settings)
{
    return Generated<MakeRecipe>(settings);
}

// A JSON text of at least `bytes` bytes: the same kind of settings, as objects with nested arrays.
std::string MakeJson(std::size_t bytes)
{
    std::string text = "{\"format\":\"tavro-settings/1\",\"settings\":[\n";
    for (int n = 0; text.size() < bytes; ++n)
    {
        const std::string number = std::to_string(n);
        if (n > 0)
        {
            text += ",\n";
        }
        text += "  {\"id\": \"" + SettingId("value", n) + "\", \"kind\": \"slider\", \"label\": \"Value " + number +
                "\", \"range\": [0, 100], \"step\": 5, \"default\": 80.5, \"visible\": true,\n"
                "   \"options\": [{\"id\": \"low\", \"label\": \"Low\"}, {\"id\": \"high\", \"label\": \"High\"}],\n"
                "   \"bind\": {\"kind\": \"cvar\", \"name\": \"r.Value" + number + "\", \"scale\": 0.01}}";
    }
    return text + "\n]}\n";
}

// Reported as the time one setting takes.
benchmark::Counter TimePerSetting(int settings)
{
    return benchmark::Counter(static_cast<double>(settings),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

zq::CompileOptions Options()
{
    zq::CompileOptions options;
    options.textNamespace = "TavroSettings";
    return options;
}

// The diagnostics of a compile that should give none, cut to a line a skipped run can show.
std::string FirstProblems(const zq::Diagnostics& diagnostics)
{
    std::string text = diagnostics.ToText();
    return text.size() > 400 ? text.substr(0, 400) : text;
}

void RunCompile(benchmark::State& state, const std::string& text, int settings)
{
    const zq::SourceSet sources{{zq::RecipeSource{"bench.zqset", text}}};
    const zq::CompileOptions options = Options();
    {
        zq::Compilation compilation;
        sources.Compile(compilation, options);
        if (!compilation.diagnostics.empty())
        {
            state.SkipWithError(FirstProblems(compilation.diagnostics).c_str());
            return;
        }
    }
    const AllocationMeter allocations;
    for (auto _ : state)
    {
        zq::Compilation compilation;
        const bool ok = sources.Compile(compilation, options);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(compilation.model.settings.data());
    }
    allocations.Report(state, text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["per_setting"] = TimePerSetting(settings);
}

void BM_Compile(benchmark::State& state)
{
    bench::StartExtraThread();
    const int settings = static_cast<int>(state.range(0));
    RunCompile(state, Recipe(settings), settings);
}

// The recipe pass alone, over documents parsed once.
void BM_CompileRecipes(benchmark::State& state)
{
    const int settings = static_cast<int>(state.range(0));
    const std::string& text = Recipe(settings);
    const zq::SourceSet sources{{zq::RecipeSource{"bench.zqset", text}}};
    const zq::CompileOptions options = Options();
    std::vector<zq::Document> documents;
    zq::Diagnostics parsed;
    sources.Parse(documents, parsed, options);
    const std::vector<const zq::Document*> pointers = zq::DocumentPointers(documents);
    for (auto _ : state)
    {
        zq::Model model;
        zq::Diagnostics diagnostics;
        const bool ok = zq::CompileRecipes(pointers, model, diagnostics, options);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(model.settings.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["per_setting"] = TimePerSetting(settings);
}

// What copying the parsed documents and the compiled model of the same recipe costs, then freeing
// both, in the shapes the records have today. It measures those shapes, not a floor under any
// compile: records built leaner, or moved rather than copied, cost less than this.
void BM_CopyTodaysResults(benchmark::State& state)
{
    const int settings = static_cast<int>(state.range(0));
    const std::string& text = Recipe(settings);
    const zq::SourceSet sources{{zq::RecipeSource{"bench.zqset", text}}};
    zq::Compilation compiled;
    sources.Compile(compiled, Options());
    for (auto _ : state)
    {
        std::vector<zq::Document> documents = compiled.documents;
        zq::Model model = compiled.model;
        benchmark::DoNotOptimize(documents.data());
        benchmark::DoNotOptimize(model.settings.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["per_setting"] = TimePerSetting(settings);
}

// Force rules and presets in one long chain each: the cycle checks walk every link.
void BM_CompileChains(benchmark::State& state)
{
    const int settings = static_cast<int>(state.range(0));
    RunCompile(state, Generated<MakeChains>(settings / 2), settings);
}

// Recipes of one shape each, about `lines` lines long, that a careless check makes quadratic; the
// run at 10,000 lines should take no more than n log n over the run at 1,000 (a ratio of 15 at most).
std::string FixedId(int n)
{
    return std::to_string(100000 + n);
}

// One choice with an option per line for half the lines, and toggles shown by one option each, by
// its id or (`unknown`) by an id one letter off.
std::string MakeOptionReferences(int lines, bool unknown)
{
    const int options = lines / 2;
    std::string text = "page p \"P\" {\n  choice c \"C\" {\n    options {\n";
    for (int n = 0; n < options; ++n)
    {
        text += "      o" + FixedId(n) + " \"O\"\n";
    }
    text += "    }\n    default o" + FixedId(options / 2) + "\n  }\n";
    for (int n = 0; n < lines / 6; ++n)
    {
        text += "  toggle t" + FixedId(n) + " \"T\" {\n    visible when c == " + (unknown ? "u" : "o") +
                FixedId(n * 3 % options) + "\n  }\n";
    }
    return text + "}\n";
}

std::string MakeManyOptions(int lines)
{
    return MakeOptionReferences(lines, false);
}

std::string MakeUnknownOptions(int lines)
{
    return MakeOptionReferences(lines, true);
}

// Toggles whose conditions read settings, by a name one letter off (`unknown`) or by their own.
std::string MakeConditionPaths(int lines, bool unknown)
{
    std::string text = "page p \"P\" {\n";
    for (int n = 0; n < lines / 3; ++n)
    {
        text += "  toggle t" + FixedId(n) + " \"T\" {\n    visible when p." + (unknown ? "u" : "t") +
                FixedId(n == 0 ? 0 : n - 1) + "\n  }\n";
    }
    return text + "}\n";
}

std::string MakeUnknownNames(int lines)
{
    return MakeConditionPaths(lines, true);
}

// Toggles whose conditions read settings by their own ids with one segment more: near many ids at
// once, so that each search for a suggestion has many candidates within its bound.
std::string MakeUnknownLongNames(int lines)
{
    std::string text = "page p \"P\" {\n";
    for (int n = 0; n < lines / 3; ++n)
    {
        text += "  toggle t" + FixedId(n) + " \"T\" {\n    visible when p.t" + FixedId(n == 0 ? 0 : n - 1) + ".on\n  }\n";
    }
    return text + "}\n";
}

std::string MakeKnownNames(int lines)
{
    return MakeConditionPaths(lines, false);
}

// Toggles on half the lines, and a hide line for each, by an id one letter off.
std::string MakeUnknownHides(int lines)
{
    std::string text = "page p \"P\" {\n";
    for (int n = 0; n < lines / 2; ++n)
    {
        text += "  toggle t" + FixedId(n) + " \"T\"\n";
    }
    text += "}\n";
    for (int n = 0; n < lines / 2; ++n)
    {
        text += "hide p.u" + FixedId(n) + "\n";
    }
    return text;
}

// One rename per line, each renaming the id the line before gave, the last to a setting.
std::string MakeRenameChain(int lines)
{
    std::string text = "page p \"P\" {\n  toggle s \"S\"\n}\n";
    for (int n = 0; n < lines; ++n)
    {
        text += "rename old.r" + FixedId(n) + " " + (n + 1 == lines ? std::string("p.s") : "old.r" + FixedId(n + 1)) +
                "\n";
    }
    return text;
}

// Toggles each forced by the next, the last by the first: one cycle through all of them.
std::string MakeForceCycle(int lines)
{
    const int settings = lines / 3;
    std::string text = "page p \"P\" {\n";
    for (int n = 0; n < settings; ++n)
    {
        text += "  toggle t" + FixedId(n) + " \"T\" {\n    force false when t" + FixedId((n + 1) % settings) +
                "\n  }\n";
    }
    return text + "}\n";
}

// Presets each setting the next, the last setting the first.
std::string MakeDeepPresets(int lines)
{
    const int settings = lines / 9;
    std::string text = "page p \"P\" {\n";
    for (int n = 0; n < settings; ++n)
    {
        text += "  choice c" + FixedId(n) + " \"C\" {\n    options {\n      a \"A\" {\n        set c" +
                FixedId((n + 1) % settings) + " a\n      }\n      custom \"Custom\"\n    }\n    fallback custom\n  }\n";
    }
    return text + "}\n";
}

struct Shape
{
    const char* name;
    std::string (*make)(int lines);
    // Lines beyond 1,000 and 10,000 that a goal names: 9,000 lines read 3,000 condition paths;
    // 4,000 and 40,000 lines hold 2,000 and 20,000 options.
    std::vector<int> goalLines;
};

const Shape kShapes[] = {
    {"ManyOptions", MakeManyOptions, {4000, 40000}},
    {"UnknownOptions", MakeUnknownOptions, {4000, 40000}},
    {"KnownNames", MakeKnownNames, {9000}},
    {"UnknownNames", MakeUnknownNames, {9000}},
    {"UnknownLongNames", MakeUnknownLongNames, {9000}},
    {"UnknownHides", MakeUnknownHides, {}},
    {"RenameChain", MakeRenameChain, {}},
    {"ForceCycle", MakeForceCycle, {}},
    {"DeepPresets", MakeDeepPresets, {}},
};

// The whole compile of one shape, findings included: these recipes are meant to report.
void BM_CompileShape(benchmark::State& state, const Shape& shape)
{
    const int lines = static_cast<int>(state.range(0));
    const std::string text = shape.make(lines);
    const zq::SourceSet sources{{zq::RecipeSource{"bench.zqset", text}}};
    const zq::CompileOptions options = Options();
    std::size_t findings = 0;
    for (auto _ : state)
    {
        zq::Compilation compilation;
        const bool ok = sources.Compile(compilation, options);
        benchmark::DoNotOptimize(ok);
        findings = compilation.diagnostics.size();
    }
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    state.counters["findings"] = static_cast<double>(findings);
}

const bool kShapesRegistered = [] {
    for (const Shape& shape : kShapes)
    {
        benchmark::internal::Benchmark* run =
            benchmark::RegisterBenchmark((std::string("BM_CompileShape/") + shape.name).c_str(), BM_CompileShape, shape)
                ->Arg(1000)
                ->Arg(10000)
                ->Unit(benchmark::kMillisecond);
        for (const int lines : shape.goalLines)
        {
            run->Arg(lines);
        }
    }
    return true;
}();

void BM_NlohmannParse(benchmark::State& state)
{
    bench::StartExtraThread();
    const std::string& recipe = Recipe(static_cast<int>(state.range(0)));
    const std::string text = MakeJson(recipe.size());
    if (nlohmann::json::parse(text, nullptr, false).is_discarded())
    {
        state.SkipWithError("nlohmann::json refused the text");
        return;
    }
    const AllocationMeter allocations;
    for (auto _ : state)
    {
        nlohmann::json document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document);
    }
    allocations.Report(state, text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

} // namespace

BENCHMARK(BM_Compile)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParse)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileRecipes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyTodaysResults)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileChains)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
