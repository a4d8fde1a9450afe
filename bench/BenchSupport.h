// What the benchmarks share: the generated inputs the speed goals are measured on, and the extra
// thread an engine process has.
#pragma once

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace bench
{

// The text of an input that gen_inputs.py wrote into the build tree (settings_1k.json,
// settings_10k.json, generic.json, recipe.zqset, catalog.po); empty when it cannot be read.
inline std::string ReadInput(const std::string& name)
{
    std::ifstream file(std::string(TAVRO_BENCH_INPUTS_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// An engine process runs threads beside the game thread. A benchmark that a speed goal names
// starts one more thread first, so that reference counts take their atomic path, as they do there.
inline void StartExtraThread()
{
    static const bool started = [] {
        std::thread([] {
            for (;;)
            {
                std::this_thread::sleep_for(std::chrono::hours(1));
            }
        }).detach();
        return true;
    }();
    static_cast<void>(started);
}

} // namespace bench
