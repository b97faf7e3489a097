// The monkey: hundreds of random key scripts, on every adapter and with any vq.cfg. Each
// run must end by itself, in time, the way the program ends: 0, 124 when the script ran
// out, 1 only for a PC without a graphics card; nothing on stderr from the sanitizers.
// The scripts are seeded: a failure names its seed and the command that repeats it, and
// SMITH_MONKEY_SEED changes the first seed for a fresh set.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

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
    const std::size_t length = 1 + below(kMaxKeysPerScript);
    for (std::size_t i = 0; i < length; ++i) {
        if (below(20) == 0) {  // now and then any code at all
            constexpr const char* kHex = "0123456789ABCDEF";
            const std::size_t code = below(256);
            script.keys += std::string("{x") + kHex[code / 16] + kHex[code % 16] + "}";
        } else {
            script.keys += kKeys[below(kKeys.size())];
        }
    }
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
    for (int i = 0; i < kScriptsPerBatch; ++i) {
        const std::uint32_t seed = firstSeed() + adapterOffset +
                                   static_cast<std::uint32_t>(batch.index * kScriptsPerBatch + i);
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

std::vector<Batch> allBatches() {
    std::vector<Batch> batches;
    for (const char* adapter : kAdapters) {
        for (int index = 0; index < kBatchesPerAdapter; ++index) {
            batches.push_back({adapter, index});
        }
    }
    return batches;
}

INSTANTIATE_TEST_SUITE_P(Adapters, Monkey, ::testing::ValuesIn(allBatches()),
                         [](const ::testing::TestParamInfo<Batch>& row) {
                             return std::string(row.param.adapter) + "_" +
                                    std::to_string(row.param.index);
                         });

}  // namespace
}  // namespace smith::e2e
