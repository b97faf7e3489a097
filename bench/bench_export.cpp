// The whole handout: all 24 examples run on the export host and every file written
// (pages, pictures, drawings, points, index.html), into a folder that holds the
// previous iteration's export, as a second export into the same folder would find it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "export/handout.h"
#include "tutorial/examples.h"

namespace {

using namespace smith;
namespace fs = std::filesystem;

void BM_WholeHandout(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("bench_export." + std::to_string(getpid()));
    int examples = 0;
    for (auto _ : state) {
        examples = writeHandout({.folder = folder,
                                 .adapter = Adapter::vga,
                                 .videoConfigLetter = 'V',
                                 .sections = tutorialSections()})
                       .examples;
    }
    state.counters["examples"] = examples;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(BM_WholeHandout)->Unit(benchmark::kMillisecond);

}  // namespace
