// The JSON reader and writer on saved settings documents, beside RapidJSON's DOM reader and its
// writers over the same text in the same run.
#include "ZQJson.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{

const zq::JsonLimits kLimits{std::uint64_t{1} << 26, 64};

// A tavro-settings/1 document holding `count` values: ids on pages and sections, and a mix of
// toggles, whole and fractional numbers and choice strings as the settings menus save them.
zq::JsonValue MakeSettingsDocument(int count)
{
    static const char* const pages[] = {"display", "graphics", "audio", "controls", "access"};
    static const char* const choices[] = {"High", "Borderless", "Epic", "Off", "en-US", "Gamepad"};
    zq::JsonValue values = zq::JsonValue::MakeObject();
    for (int i = 0; i < count; ++i)
    {
        char id[64];
        std::snprintf(id, sizeof id, "%s.section_%02d.setting_%05d", pages[i % 5], i / 97, i);
        zq::JsonValue value;
        switch (i % 4)
        {
        case 0:
            value.kind = zq::JsonKind::Bool;
            value.boolean = i % 3 == 0;
            break;
        case 1:
            value.kind = zq::JsonKind::Number;
            value.number = i * 10;
            break;
        case 2:
            value.kind = zq::JsonKind::Number;
            value.number = (i % 100) / 64.0 + 0.1;
            break;
        default:
            value = zq::JsonValue::FromString(choices[i % 6]);
            break;
        }
        values.Set(id, value);
    }
    zq::JsonValue document = zq::JsonValue::MakeObject();
    document.Set("format", zq::JsonValue::FromString("tavro-settings/1"));
    document.Set("scope", zq::JsonValue::FromString("machine"));
    document.Set("engine", zq::JsonValue::FromString("5.4.2-34007158+++UE5+Release-5.4"));
    document.Set("saved_at", zq::JsonValue::FromString("2024-06-11T18:04:52Z"));
    zq::JsonValue schema;
    schema.kind = zq::JsonKind::Number;
    schema.number = 3;
    document.Set("schema", schema);
    document.Set("values", values);
    return document;
}

// The saved text of a document, as the settings store writes it (indent 2).
const std::string& SettingsText(int count)
{
    static std::map<int, std::string> texts;
    std::string& text = texts[count];
    if (text.empty())
    {
        zq::WriteJson(text, MakeSettingsDocument(count), 2, 0);
    }
    return text;
}

zq::JsonValue ReadOurs(const std::string& text)
{
    zq::JsonValue value;
    std::string error;
    if (!zq::ParseJson(text, value, error, kLimits))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    return value;
}

void ReadRapidJson(const std::string& text)
{
    rapidjson::Document document;
    if (document.Parse(text.data(), text.size()).HasParseError())
    {
        std::fprintf(stderr, "RapidJSON refused the document\n");
        std::abort();
    }
}

void ParseOurs(benchmark::State& state)
{
    const std::string& text = SettingsText(static_cast<int>(state.range(0)));
    ReadOurs(text);
    for (auto _ : state)
    {
        zq::JsonValue value;
        std::string error;
        const bool read = zq::ParseJson(text, value, error, kLimits);
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void ParseRapidJson(benchmark::State& state)
{
    const std::string& text = SettingsText(static_cast<int>(state.range(0)));
    ReadRapidJson(text);
    for (auto _ : state)
    {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document.HasParseError());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// One step of building a document as a reader does, in text order: open a container, store a
// scalar, or close the container and store it in the one around it.
struct BuildStep
{
    enum class Action
    {
        Open,
        Store,
        Close,
    };
    Action action = Action::Store;
    std::string key; // of the member stored or opened; empty in arrays and at the top
    zq::JsonValue value; // the scalar stored, or an empty container of the kind opened
};

void ListBuildSteps(const zq::JsonValue& value, const std::string& key, std::vector<BuildStep>& steps)
{
    if (value.kind != zq::JsonKind::Array && value.kind != zq::JsonKind::Object)
    {
        steps.push_back({BuildStep::Action::Store, key, value});
        return;
    }
    zq::JsonValue empty;
    empty.kind = value.kind;
    steps.push_back({BuildStep::Action::Open, key, empty});
    for (const zq::JsonValue& item : value.Items())
    {
        ListBuildSteps(item, std::string(), steps);
    }
    for (const auto& [memberKey, member] : value.Members())
    {
        ListBuildSteps(member, memberKey, steps);
    }
    steps.push_back({BuildStep::Action::Close, key, zq::JsonValue()});
}

void StoreBuilt(zq::JsonValue& container, const std::string& key, zq::JsonValue value)
{
    if (container.kind == zq::JsonKind::Array)
    {
        container.array->push_back(std::move(value));
    }
    else
    {
        container.object->emplace_hint(container.object->end(), key, std::move(value));
    }
}

// What the data model alone costs a reader of the document: every container, node and key
// string built and dropped again, with no text read. The figure is per byte of the text, so that
// it reads beside ParseOurs.
void BuildOursWithoutText(benchmark::State& state)
{
    const std::string& text = SettingsText(static_cast<int>(state.range(0)));
    std::vector<BuildStep> steps;
    ListBuildSteps(ReadOurs(text), std::string(), steps);
    std::vector<std::pair<zq::JsonValue, std::string>> open;
    for (auto _ : state)
    {
        zq::JsonValue document;
        for (const BuildStep& step : steps)
        {
            switch (step.action)
            {
            case BuildStep::Action::Open:
                open.emplace_back(step.value, step.key);
                if (step.value.kind == zq::JsonKind::Array)
                {
                    open.back().first.array = std::make_shared<zq::JsonArray>();
                }
                else
                {
                    open.back().first.object = std::make_shared<zq::JsonObject>();
                }
                break;
            case BuildStep::Action::Store:
                StoreBuilt(open.back().first, step.key, step.value);
                break;
            case BuildStep::Action::Close:
            {
                zq::JsonValue closed = std::move(open.back().first);
                open.pop_back();
                if (open.empty())
                {
                    document = std::move(closed);
                }
                else
                {
                    StoreBuilt(open.back().first, step.key, std::move(closed));
                }
                break;
            }
            }
        }
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void WriteOurs(benchmark::State& state, int indent)
{
    const zq::JsonValue document = ReadOurs(SettingsText(static_cast<int>(state.range(0))));
    // The output buffer is kept from one write to the next, on both sides, so that the figures
    // show the writers rather than how the allocator grows a fresh buffer.
    std::string out;
    std::size_t written = 0;
    for (auto _ : state)
    {
        out.clear();
        zq::WriteJson(out, document, indent, 0);
        written = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
}

void WriteOursCompact(benchmark::State& state)
{
    WriteOurs(state, -1);
}

void WriteOursIndented(benchmark::State& state)
{
    WriteOurs(state, 2);
}

template <typename Writer>
void WriteRapidJson(benchmark::State& state)
{
    const std::string& text = SettingsText(static_cast<int>(state.range(0)));
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    rapidjson::StringBuffer buffer;
    std::size_t written = 0;
    for (auto _ : state)
    {
        buffer.Clear();
        Writer writer(buffer);
        if constexpr (!std::is_same_v<Writer, rapidjson::Writer<rapidjson::StringBuffer>>)
        {
            writer.SetIndent(' ', 2);
        }
        document.Accept(writer);
        written = buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
}

void WriteRapidJsonCompact(benchmark::State& state)
{
    WriteRapidJson<rapidjson::Writer<rapidjson::StringBuffer>>(state);
}

void WriteRapidJsonIndented(benchmark::State& state)
{
    WriteRapidJson<rapidjson::PrettyWriter<rapidjson::StringBuffer>>(state);
}

} // namespace

BENCHMARK(ParseOurs)->Arg(1000)->Arg(10000);
BENCHMARK(ParseRapidJson)->Arg(1000)->Arg(10000);
BENCHMARK(BuildOursWithoutText)->Arg(1000)->Arg(10000);
BENCHMARK(WriteOursCompact)->Arg(1000)->Arg(10000);
BENCHMARK(WriteRapidJsonCompact)->Arg(1000)->Arg(10000);
BENCHMARK(WriteOursIndented)->Arg(1000)->Arg(10000);
BENCHMARK(WriteRapidJsonIndented)->Arg(1000)->Arg(10000);
