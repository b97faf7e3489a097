// Start-up of the tutorial in the headless host without a trace: from process start
// through the credit screen, the chart grid and the introduction to the menu, and out
// by its Escape. Every interactive host pays this before the menu shows.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "calc/circuit.h"
#include "hosts/headless/headless_host.h"
#include "platform/console.h"
#include "prompts/video_choices.h"
#include "shell/startup.h"

namespace smith {
namespace {

// The tutorial reads vq.cfg from the current folder: give it one of its own.
class VideoConfigFolder {
  public:
    VideoConfigFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "smith-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a folder for vq.cfg");
        }
        folder_ = pattern;
        std::ofstream(folder_ / kVideoConfigFile) << 'V';
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    ~VideoConfigFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

  private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

void startUpToTheMenu(benchmark::State& state) {
    VideoConfigFolder folder;
    // Credit screen, introduction, then Escape at the menu.
    const std::vector<KeyStroke> keys = parseKeyScript("  {Esc}");
    for (auto _ : state) {
        HeadlessHost host(Adapter::vga, keys, std::nullopt);
        resetConsole();
        clearAllRecords();
        if (runTutorialOnHost(host) != 0) {
            state.SkipWithError("start-up did not reach the menu");
            break;
        }
    }
}
BENCHMARK(startUpToTheMenu)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace smith
