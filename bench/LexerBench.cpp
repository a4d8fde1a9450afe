// Lexer and ParseText throughput over recipes, beside two byte loops over the same text: the
// shared 1.4 MB input (recipe.zqset), on which the lexer's goal is at least 0.45 times the rate of
// the classifying byte loop (BM_ClassifyingByteLoop), and a recipe generated here.
#include "BenchSupport.h"
#include "ZQLexer.h"
#include "ZQSyntax.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

// A recipe shaped like the shipped catalog: pages of settings with labels, ranges, options,
// conditions and comments.
std::string MakeRecipe(int settings)
{
    std::string text = "zqset 1\nnamespace bench\n\n";
    for (int i = 0; i < settings; ++i)
    {
        const std::string n = std::to_string(i);
        if (i % 50 == 0)
        {
            text += "page page_" + n + " {\n    label \"Page " + n + "\"\n    order " + n + "\n}\n\n";
        }
        text += "// Setting " + n + ": what it does and why it is here.\n";
        switch (i % 4)
        {
        case 0:
            text += "slider graphics.value_" + n + " {\n"
                    "    label \"Value " + n + "\"\n"
                    "    range 0 .. 100 step 5\n"
                    "    default 80\n"
                    "    format \"{0}%\"\n"
                    "    bind cvar r.Value" + n + " scale 0.01\n"
                    "}\n";
            break;
        case 1:
            text += "toggle display.flag_" + n + " {\n"
                    "    label \"Flag " + n + "\"\n"
                    "    default true\n"
                    "    visible when cap.hdr && platform.desktop /* only where it works */\n"
                    "    enabled when graphics.value_" + std::to_string(i - 1) + " >= 20 || !display.vsync\n"
                    "}\n";
            break;
        case 2:
            text += "choice render.mode_" + n + " {\n"
                    "    label \"Mode " + n + "\"\n"
                    "    option off \"Off\"\n"
                    "    option low \"Low\" { cost 1.5x }\n"
                    "    option high \"High\" { cost 3x; note \"Needs a fast GPU\" }\n"
                    "    default low\n"
                    "    force off when render.api in [\"d3d11\", \"vulkan\"]\n"
                    "}\n";
            break;
        default:
            text += "slider audio.volume_" + n + " { label \"Volume " + n + "\"; range -60dB .. 0dB; default -6dB }\n"
                    "info about.colour_" + n + " { accent #3366FFCC; delay 250ms; call \"/Script/Game.Lib\" F(-1) }\n";
            break;
        }
        text += "\n";
    }
    return text;
}

const std::string& GeneratedRecipe()
{
    static const std::string text = MakeRecipe(4000);
    return text;
}

const std::string& InputRecipe()
{
    static const std::string text = bench::ReadInput("recipe.zqset");
    return text;
}

using RecipeText = const std::string& (*)();

// The recipe a run reads; false, with the run skipped, when the input was not written.
bool ReadRecipe(benchmark::State& state, RecipeText recipe, const std::string*& text)
{
    text = &recipe();
    if (text->empty())
    {
        state.SkipWithError("no recipe.zqset: build BenchInputs with the inputs' generator");
        return false;
    }
    return true;
}

// One look at every byte, one byte per step, counting line feeds (the barrier keeps the compiler
// from turning it into a vector loop). A lower floor than the goal's: it classifies nothing.
void BM_ByteLoop(benchmark::State& state, RecipeText recipe)
{
    bench::StartExtraThread();
    const std::string* read = nullptr;
    if (!ReadRecipe(state, recipe, read))
    {
        return;
    }
    const std::string& text = *read;
    for (auto _ : state)
    {
        std::size_t lines = 0;
        for (const char c : text)
        {
            lines += c == '\n' ? 1 : 0;
            benchmark::DoNotOptimize(lines);
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_ByteLoop, input, InputRecipe);
BENCHMARK_CAPTURE(BM_ByteLoop, generated, GeneratedRecipe);

// Whether a byte continues a word: letters, digits, '_' and every byte from 0x80.
constexpr std::array<std::uint8_t, 256> kWordBytes = [] {
    std::array<std::uint8_t, 256> word{};
    for (unsigned byte = 0; byte < 256; ++byte)
    {
        word[byte] = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                     byte == '_' || byte >= 0x80;
    }
    return word;
}();

// The goal's floor, that of a single-pass scanner: every byte classified through a table, one byte
// per step, and the word starts counted (a word byte after one that is not). The lexer's goal is at
// least 0.45 times this loop's rate on the input.
void BM_ClassifyingByteLoop(benchmark::State& state, RecipeText recipe)
{
    bench::StartExtraThread();
    const std::string* read = nullptr;
    if (!ReadRecipe(state, recipe, read))
    {
        return;
    }
    const std::string& text = *read;
    std::size_t starts = 0;
    for (auto _ : state)
    {
        starts = 0;
        bool inWord = false;
        for (const char c : text)
        {
            const bool word = kWordBytes[static_cast<unsigned char>(c)] != 0;
            if (word && !inWord)
            {
                ++starts;
            }
            inWord = word;
            benchmark::DoNotOptimize(starts);
        }
        benchmark::DoNotOptimize(starts);
    }
    state.counters["word_starts"] = static_cast<double>(starts);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_ClassifyingByteLoop, input, InputRecipe);
BENCHMARK_CAPTURE(BM_ClassifyingByteLoop, generated, GeneratedRecipe);

// What a list of today's tokens costs without any scanning: one empty token per token of the
// recipe, each with its document's name, then dropped. It measures today's token shape, not
// a floor under any scanner: a leaner token costs less than this.
void BM_TodaysTokenListOnly(benchmark::State& state)
{
    const std::string& text = GeneratedRecipe();
    const zq::DocumentName name = zq::DocumentName::Of("bench.zqset");
    std::vector<zq::Token> counted;
    zq::TokenTexts kept;
    zq::Lexer counter;
    counter.text = text;
    counter.keptTexts = &kept;
    counter.Run(counted);
    const std::size_t count = counted.size();
    std::vector<zq::Token> tokens;
    for (auto _ : state)
    {
        tokens.clear();
        for (std::size_t i = 0; i < count; ++i)
        {
            zq::Token& token = tokens.emplace_back();
            token.where.document = name;
        }
        benchmark::DoNotOptimize(tokens.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TodaysTokenListOnly);

void BM_Lexer(benchmark::State& state, RecipeText recipe)
{
    bench::StartExtraThread();
    const std::string* read = nullptr;
    if (!ReadRecipe(state, recipe, read))
    {
        return;
    }
    const std::string& text = *read;
    const zq::DocumentName name = zq::DocumentName::Of("bench.zqset");
    std::vector<zq::Token> tokens;
    for (auto _ : state)
    {
        tokens.clear();
        zq::Diagnostics diagnostics;
        // As a parsed document lexes: the tokens view the text and the texts kept beside it.
        zq::TokenTexts kept;
        zq::Lexer lexer;
        lexer.text = text;
        lexer.keptTexts = &kept;
        lexer.documentName = name;
        lexer.diagnostics = &diagnostics;
        lexer.keepComments = true;
        lexer.Run(tokens);
        benchmark::DoNotOptimize(tokens.data());
    }
    state.counters["tokens"] = static_cast<double>(tokens.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_Lexer, input, InputRecipe);
BENCHMARK_CAPTURE(BM_Lexer, generated, GeneratedRecipe);

void BM_ParseText(benchmark::State& state)
{
    const std::string& text = GeneratedRecipe();
    {
        zq::Document document;
        zq::Diagnostics diagnostics;
        if (!zq::ParseText(text, "bench.zqset", document, diagnostics))
        {
            state.SkipWithError(diagnostics.ToText().c_str());
            return;
        }
    }
    for (auto _ : state)
    {
        zq::Document document;
        zq::Diagnostics diagnostics;
        const bool ok = zq::ParseText(text, "bench.zqset", document, diagnostics);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(document.statements.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseText);

} // namespace
