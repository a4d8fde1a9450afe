// zq::PoCatalog::Parse on a catalog of 20,000 entries as translators write them: a header,
// reference and flags comments, wrapped continuation lines, escapes and UTF-8 texts.
// With ZQ_PO_CATALOG_OUT set, the catalog is also written to that file, so that
// PoReaderBench.sh can time msgfmt -c on the same bytes.
#include "ZQDiagnostics.h"
#include "ZQPoCatalog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

// Builds one translation catalog in memory, once per process, and times how fast it parses. The
// text is a pure function of the entry count, so runs are comparable. The benchmark fetches it
// before its loop, which keeps generation and the optional file write out of the timing, and each
// pass then parses into a fresh catalog.
constexpr int kEntryCount = 20000;

std::string MakeCatalog(int count)
{
    // The empty msgid marks the header entry. It comes on top of the counted entries, and the size
    // check after parsing expects it not to be among them.
    std::string text =
        "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: TavroSettings 1.0\\n\"\n"
        "\"PO-Revision-Date: 2025-03-07 18:04+0000\\n\"\n\"Last-Translator: Bench <bench@example.com>\\n\"\n"
        "\"Language-Team: German\\n\"\n\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n\"Language: de\\n\"\n\n";
    static const char* const pages[] = {"display", "graphics", "audio", "controls", "access"};
    // snprintf silently cuts what exceeds 511 characters, so a longer template needs a larger
    // buffer.
    char line[512];
    for (int i = 0; i < count; ++i)
    {
        const char* page = pages[i % 5];
        std::snprintf(line, sizeof line, "#. Label of a setting on the %s page\n#: recipes/%s.zqset:%d\n", page, page,
                      i + 1);
        text += line;
        // 17, 3 and 5 share no factor, so flagged entries meet both text forms and all pages: 0 is
        // wrapped on display, 17 single-line on audio.
        if (i % 17 == 0)
        {
            text += "#, fuzzy\n";
        }
        // The index keeps each context distinct: entry 7 gives audio.setting_00007.label.
        std::snprintf(line, sizeof line, "msgctxt \"TavroSettings:%s.setting_%05d.label\"\n", page, i);
        text += line;
        if (i % 3 == 0)
        {
            std::snprintf(line, sizeof line,
                          "msgid \"\"\n\"Setting number %d changes how the %s page behaves when \"\n"
                          "\"the player picks \\\"High\\\" or \\\"Low\\\".\\n\"\n"
                          "msgstr \"\"\n\"Einstellung Nummer %d \xC3\xA4ndert, wie sich die Seite %s \"\n"
                          "\"verh\xC3\xA4lt, wenn \\\"Hoch\\\" oder \\\"Niedrig\\\" gew\xC3\xA4hlt wird.\\n\"\n\n",
                          i, page, i, page);
        }
        else
        {
            std::snprintf(line, sizeof line, "msgid \"Setting %d\\tof %s\"\nmsgstr \"Einstellung %d\\tvon %s\"\n\n", i,
                          page, i, page);
        }
        text += line;
    }
    return text;
}

const std::string& Catalog()
{
    static const std::string text = [] {
        std::string made = MakeCatalog(kEntryCount);
        if (const char* out = std::getenv("ZQ_PO_CATALOG_OUT"))
        {
            // The temporary stream closes at the end of this statement, so the file is flushed
            // before parsing starts; binary mode keeps its bytes equal to the text.
            std::ofstream(out, std::ios::binary) << made;
        }
        return made;
    }();
    return text;
}

void BM_PoCatalogParse(benchmark::State& state)
{
    const std::string& text = Catalog();
    for (auto _ : state)
    {
        // Constructing and destroying both objects is part of the measured time.
        zq::PoCatalog catalog;
        zq::Diagnostics diagnostics;
        const bool ok = zq::PoCatalog::Parse(text, "loc/de.po", catalog, diagnostics);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(catalog.Entries.data());
        if (!ok || catalog.Entries.size() != kEntryCount)
        {
            state.SkipWithError("the catalog did not parse into every entry");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["entries"] = kEntryCount;
}
BENCHMARK(BM_PoCatalogParse)->Unit(benchmark::kMillisecond);

} // namespace
