// The whole tutorial on the headless host: start-up, the menu's "A" through all 24
// examples and the end screen, in virtual time. Once with nothing written, once with
// the full trace and a snapshot before every key.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "calc/circuit.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/key_script.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "prompts/video_choices.h"
#include "shell/startup.h"

namespace {

using namespace smith;
namespace fs = std::filesystem;

// Keys of the sections when every wait is answered: R, L, T, M, W, N.
constexpr int kKeysOfAllSections = 12 + 10 + 15 + 12 + 19 + 7;

std::string allSectionsScript() {
    // The credit screen, the introduction, "A", every wait of the run, then Escape at
    // the menu for the end screen.
    return "  A" + std::string(kKeysOfAllSections, ' ') + "{Esc}";
}

// The tutorial reads vq.cfg from its current folder: a folder of its own with a "V",
// removed when the benchmarks end.
class WorkFolder {
  public:
    WorkFolder()
        : path_(fs::temp_directory_path() / ("bench_tutorial." + std::to_string(getpid()))) {
        fs::create_directories(path_);
        std::ofstream(path_ / kVideoConfigFile) << 'V';
        fs::current_path(path_);
    }
    ~WorkFolder() {
        std::error_code ignored;
        fs::current_path(path_.parent_path(), ignored);
        fs::remove_all(path_, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

const fs::path& workFolder() {
    static const WorkFolder folder;
    return folder.path();
}

int runWholeTutorial(const std::optional<fs::path>& outDir) {
    resetGraphicsKernel();
    resetConsole();
    clearAllRecords();
    HeadlessHost host(Adapter::vga, parseKeyScript(allSectionsScript()), outDir);
    return runTutorialOnHost(host);
}

void runAndCheck(benchmark::State& state, const std::optional<fs::path>& outDir) {
    workFolder();
    for (auto _ : state) {
        if (runWholeTutorial(outDir) != 0) {
            state.SkipWithError("the tutorial did not end at the menu's Escape");
            break;
        }
    }
}

void BM_AllSectionsHeadless(benchmark::State& state) {
    runAndCheck(state, std::nullopt);
}
BENCHMARK(BM_AllSectionsHeadless)->Unit(benchmark::kMillisecond);

void BM_AllSectionsWithTraceAndSnapshots(benchmark::State& state) {
    runAndCheck(state, workFolder() / "out");
}
BENCHMARK(BM_AllSectionsWithTraceAndSnapshots)->Unit(benchmark::kMillisecond);

}  // namespace
