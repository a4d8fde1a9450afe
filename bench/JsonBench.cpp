// The JSON reader and writer on the generated inputs the speed goals name (saved settings documents
// of 1,000 and 10,000 values and a generic 2 MB document), each beside RapidJSON's DOM reader or
// writer over the same text in the same run. Goals: the reader at least 1.0x RapidJSON on the
// settings documents and 0.6x on the generic one; the writers at least 1.0x on the settings
// documents.
#include "BenchSupport.h"
#include "ZQJson.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string>
#include <type_traits>

namespace
{

const zq::JsonLimits kLimits{std::uint64_t{1} << 26, 64};

const char* const kReadInputs[] = {"settings_1k.json", "settings_10k.json", "generic.json"};
const char* const kWriteInputs[] = {"settings_1k.json", "settings_10k.json"};

// The input's text; false (the benchmark skipped) when it is missing or neither reader takes it.
bool LoadInput(benchmark::State& state, const char* name, std::string& text)
{
    text = bench::ReadInput(name);
    zq::JsonValue value;
    std::string error;
    rapidjson::Document document;
    if (text.empty() || !zq::ParseJson(text, value, error, kLimits) ||
        document.Parse(text.data(), text.size()).HasParseError())
    {
        state.SkipWithError((std::string(name) + ": missing or not read: " + error).c_str());
        return false;
    }
    return true;
}

void ReadOurs(benchmark::State& state, const char* name)
{
    bench::StartExtraThread();
    std::string text;
    if (!LoadInput(state, name, text))
    {
        return;
    }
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

void ReadRapidJson(benchmark::State& state, const char* name)
{
    bench::StartExtraThread();
    std::string text;
    if (!LoadInput(state, name, text))
    {
        return;
    }
    for (auto _ : state)
    {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document.HasParseError());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Both writers write the document read from the input. The output buffer is kept from one write
// to the next on both sides, so that the figures show the writers rather than how the allocator
// grows a fresh buffer.
void WriteOurs(benchmark::State& state, const char* name, int indent)
{
    bench::StartExtraThread();
    std::string text;
    if (!LoadInput(state, name, text))
    {
        return;
    }
    zq::JsonValue document;
    std::string error;
    zq::ParseJson(text, document, error, kLimits);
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

template <typename Writer>
void WriteRapidJson(benchmark::State& state, const char* name)
{
    bench::StartExtraThread();
    std::string text;
    if (!LoadInput(state, name, text))
    {
        return;
    }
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

// Each of ours runs right before its peer on the same input.
const bool kRegistered = [] {
    for (const char* name : kReadInputs)
    {
        benchmark::RegisterBenchmark((std::string("BM_JsonReadOurs/") + name).c_str(), ReadOurs, name);
        benchmark::RegisterBenchmark((std::string("BM_JsonReadRapidJson/") + name).c_str(), ReadRapidJson, name);
    }
    for (const char* name : kWriteInputs)
    {
        benchmark::RegisterBenchmark((std::string("BM_JsonWriteOursCompact/") + name).c_str(), WriteOurs, name, -1);
        benchmark::RegisterBenchmark((std::string("BM_JsonWriteRapidJsonCompact/") + name).c_str(),
                                     WriteRapidJson<rapidjson::Writer<rapidjson::StringBuffer>>, name);
        benchmark::RegisterBenchmark((std::string("BM_JsonWriteOursIndented/") + name).c_str(), WriteOurs, name, 2);
        benchmark::RegisterBenchmark((std::string("BM_JsonWriteRapidJsonIndented/") + name).c_str(),
                                     WriteRapidJson<rapidjson::PrettyWriter<rapidjson::StringBuffer>>, name);
    }
    return true;
}();

} // namespace
