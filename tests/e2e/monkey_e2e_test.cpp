// The monkey: hundreds of random key scripts, on every adapter and with any vq.cfg, in
// the tutorial and in the workbench. Each run must end by itself, in time, the way the
// program ends: 0, 124 when the script ran out, 1 only for a PC without a graphics card;
// nothing on stderr from the sanitizers; and every file the workbench saved is one the
// program takes back. The scripts are seeded: a failure names its seed and the command
// that repeats it; SMITH_MONKEY_SEED changes the first seed for a fresh set, and
// SMITH_MONKEY_SCRIPTS the scripts of each batch (for a long run under the sanitizers:
// SMITH_MONKEY_SCRIPTS=500 ctest -R Monkey in build-sanitize).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

constexpr int kScriptsPerBatch = 15;
constexpr int kBatchesPerAdapter = 4;  // ctest runs the batches side by side
constexpr std::size_t kMaxKeysPerScript = 160;
constexpr int kOneInThisManyWritesItsOutput = 8;  // snapshots cost time; the trace code runs
constexpr std::uint32_t kDefaultFirstSeed = 20261223;
constexpr std::chrono::seconds kRunLimit{60};  // a sanitizer build on a slow machine

// What a student might press, most often the keys that move the tutorial on; Escape
// rarely, so that a script gets deep into the sections.
constexpr std::array<std::string_view, 24> kKeys{
    " ", " ", " ", " ",     "{Enter}", "{Enter}", "A", "R", "L", "T",           "M",    "W",
    "N", "D", "m", "{Esc}", "0",       "5",       "9", "$", "-", "{Backspace}", "{F1}", "{Up}"};
constexpr std::array<const char*, 5> kAdapters{"cga", "ega", "vga", "hercules", "none"};
// Mostly usable ones: an unusable file ends the run at its error page.
constexpr std::array<const char*, 9> kVideoConfigs{"C", "E", "V", "H", "V", "C", "H", "", "V\r\n"};

std::uint32_t firstSeed() {
    const char* chosen = std::getenv("SMITH_MONKEY_SEED");
    return chosen != nullptr ? static_cast<std::uint32_t>(std::strtoul(chosen, nullptr, 10))
                             : kDefaultFirstSeed;
}

int scriptsPerBatch() {
    const char* chosen = std::getenv("SMITH_MONKEY_SCRIPTS");
    const long scripts = chosen != nullptr ? std::strtol(chosen, nullptr, 10) : 0;
    return scripts > 0 ? static_cast<int>(scripts) : kScriptsPerBatch;
}

// A key script of `length` keys drawn from `keys`, now and then any code at all.
template <std::size_t N>
std::string randomKeys(std::mt19937& random, const std::array<std::string_view, N>& keys,
                       std::size_t length) {
    auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    std::string script;
    for (std::size_t i = 0; i < length; ++i) {
        if (below(20) == 0) {
            constexpr const char* kHex = "0123456789ABCDEF";
            const std::size_t code = below(256);
            script += std::string("{x") + kHex[code / 16] + kHex[code % 16] + "}";
        } else {
            script += keys[below(keys.size())];
        }
    }
    return script;
}

struct MonkeyScript {
    std::string videoConfig;
    std::string keys;
    bool writesOutput = false;
};

MonkeyScript monkeyScript(std::uint32_t seed) {
    std::mt19937 random(seed);
    auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    MonkeyScript script;
    script.videoConfig = kVideoConfigs[below(kVideoConfigs.size())];
    script.writesOutput = below(kOneInThisManyWritesItsOutput) == 0;
    script.keys = randomKeys(random, kKeys, 1 + below(kMaxKeysPerScript));
    return script;
}

struct Batch {
    const char* adapter;
    int index;
};

class Monkey : public ::testing::TestWithParam<Batch> {};

TEST_P(Monkey, RandomScriptsEndInTimeTheWayTheProgramEnds) {
    const Batch& batch = GetParam();
    const std::uint32_t adapterOffset =
        static_cast<std::uint32_t>(std::string_view(batch.adapter).size()) * 100003u;
    const int scripts = scriptsPerBatch();
    for (int i = 0; i < scripts; ++i) {
        const std::uint32_t seed =
            firstSeed() + adapterOffset + static_cast<std::uint32_t>(batch.index * scripts + i);
        const MonkeyScript script = monkeyScript(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": printf '" + script.videoConfig +
                     "' > vq.cfg; smith-tutor --headless --adapter " + batch.adapter + " --keys '" +
                     script.keys + "'");
        const TutorRun run = runTutor({.videoConfig = script.videoConfig,
                                       .keys = script.keys,
                                       .arguments = {"--adapter", batch.adapter},
                                       .withOut = script.writesOutput,
                                       .timeLimit = kRunLimit});
        ASSERT_FALSE(run.timedOut);
        ASSERT_EQ(run.signal, 0);
        const bool noCard = std::string_view(batch.adapter) == "none";
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 124 || (noCard && run.exitCode == 1))
            << "exit code " << run.exitCode << "; stderr: " << run.err;
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("runtime error:"), std::string::npos) << run.err;
        if (script.writesOutput) {
            EXPECT_TRUE(run.badTraceLines.empty()) << run.badTraceLines.front();
            ASSERT_FALSE(run.trace.empty());
            EXPECT_EQ(run.trace.back().op, "exit");
        }
    }
}

// `perAdapter` batches on each of the adapters.
std::vector<Batch> batchesOn(std::span<const char* const> adapters, int perAdapter) {
    std::vector<Batch> batches;
    for (const char* adapter : adapters) {
        for (int index = 0; index < perAdapter; ++index) {
            batches.push_back({adapter, index});
        }
    }
    return batches;
}

std::string batchName(const ::testing::TestParamInfo<Batch>& row) {
    return std::string(row.param.adapter) + "_" + std::to_string(row.param.index);
}

INSTANTIATE_TEST_SUITE_P(Adapters, Monkey,
                         ::testing::ValuesIn(batchesOn(kAdapters, kBatchesPerAdapter)), batchName);

// --- The workbench ----------------------------------------------------------------------

// What a student does in the workbench: moving about the form, typing numbers of any
// width, running, tuning, saving, answering Escape's question; Escape now and then.
constexpr std::array<std::string_view, 30> kWorkbenchKeys{
    "{Tab}",    "{Tab}",   "{Down}",  "{Up}", "{Left}", "{Right}",   "{Right}", "{PgUp}",
    "{PgDn}",   "{Enter}", "{Enter}", "{F2}", "{F2}",   "{F3}",      "{F1}",    " ",
    "0",        "1",       "5",       "9",    "-",      ".",         "e",       "{Backspace}",
    "{Delete}", "y",       "n",       "G",    "{Esc}",  "dipole.s1p"};
constexpr std::size_t kMaxWorkbenchKeys = 240;
constexpr int kWorkbenchBatchesPerAdapter = 2;
constexpr std::array<const char*, 4> kWorkbenchAdapters{"cga", "ega", "vga", "hercules"};

class WorkbenchMonkey : public ::testing::TestWithParam<Batch> {};

TEST_P(WorkbenchMonkey, RandomScriptsEndInTimeAndSaveOnlyFilesTheProgramTakes) {
    const Batch& batch = GetParam();
    // Each card its own scripts: the seeds of a batch follow its card's place in the list.
    const auto card =
        static_cast<std::uint32_t>(std::find(kWorkbenchAdapters.begin(), kWorkbenchAdapters.end(),
                                             std::string_view(batch.adapter)) -
                                   kWorkbenchAdapters.begin());
    const std::uint32_t adapterOffset = 500009u + card * 1000003u;
    // The measured antenna's lesson beside the runs: half of them start from it.
    const TutorRun folder = runTutor({.keys = "{Esc}", .arguments = {"--explore"}});
    for (const char* name : {"dipole-match.toml", "dipole.s1p"}) {
        std::filesystem::copy_file(std::filesystem::path(SMITH_SOURCE_DIR) / "examples" / name,
                                   folder.workDir / name);
    }
    const int scripts = scriptsPerBatch();
    int savedFiles = 0;
    for (int i = 0; i < scripts; ++i) {
        const std::uint32_t seed =
            firstSeed() + adapterOffset + static_cast<std::uint32_t>(batch.index * scripts + i);
        std::mt19937 random(seed);
        const bool fromTheLesson = random() % 2 == 0;
        const bool writesOutput = random() % kOneInThisManyWritesItsOutput == 0;
        const std::string keys =
            randomKeys(random, kWorkbenchKeys, 1 + random() % kMaxWorkbenchKeys);
        std::vector<std::string> arguments{"--adapter", batch.adapter, "--explore"};
        if (fromTheLesson) {
            arguments.emplace_back("dipole-match.toml");
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + ": smith-tutor --headless --adapter " +
                     batch.adapter + " --explore" + (fromTheLesson ? " dipole-match.toml" : "") +
                     " --keys '" + keys + "'");
        for (const std::filesystem::directory_entry& entry :
             std::filesystem::directory_iterator(folder.workDir)) {
            if (entry.path().filename().string().starts_with("workbench-")) {
                std::filesystem::remove(entry.path());
            }
        }
        const TutorRun run = runTutor({.keys = keys,
                                       .arguments = arguments,
                                       .withOut = writesOutput,
                                       .sameFolderAs = &folder,
                                       .timeLimit = kRunLimit});
        ASSERT_FALSE(run.timedOut);
        ASSERT_EQ(run.signal, 0);
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 124)
            << "exit code " << run.exitCode << "; stderr: " << run.err;
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("runtime error:"), std::string::npos) << run.err;
        for (const std::filesystem::directory_entry& entry :
             std::filesystem::directory_iterator(folder.workDir)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with("workbench-")) {
                continue;
            }
            const TutorRun checked = runTutor({.videoConfig = std::nullopt,
                                               .arguments = {"--check-lessons", name},
                                               .headless = false,
                                               .withOut = false,
                                               .sameFolderAs = &folder});
            EXPECT_EQ(checked.exitCode, 0) << name << ": " << checked.err;
            ++savedFiles;
        }
    }
    // For a long run's figures (ctest -V): what the batch saved and checked.
    std::printf("%d runs, %d saved files checked\n", scripts, savedFiles);
}

INSTANTIATE_TEST_SUITE_P(Adapters, WorkbenchMonkey,
                         ::testing::ValuesIn(batchesOn(kWorkbenchAdapters,
                                                       kWorkbenchBatchesPerAdapter)),
                         batchName);

}  // namespace
}  // namespace smith::e2e
