// Start-up and the menu as a student meets them in the built program: the video
// configuration error, the pages and the beep in order, the delay setting, the end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

constexpr const char* kErrorPageLine =
    "There has been an error.  A bad or missing video configuration";
constexpr const char* kCreditPrompt = "....press any key to continue.......";
constexpr const char* kIntroductionTitle = "  Introduction --- Smith Chart Tutorial.";

// Index of the first record at or after `from` that `matches`, or the trace's size.
template <typename Match>
std::size_t findRecord(const TutorRun& run, std::size_t from, Match matches) {
    for (std::size_t i = from; i < run.trace.size(); ++i) {
        if (matches(run.trace[i])) {
            return i;
        }
    }
    return run.trace.size();
}

TEST(StartupEndToEnd, MissingConfigurationIsCreatedEmptyAndStopsAfterAKey) {
    TutorRun first = runTutor({.videoConfig = std::nullopt, .keys = "x"});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_THAT(first.linesWritten(), Contains(kErrorPageLine));
    EXPECT_EQ(first.recordsOf("key").size(), 1u);
    EXPECT_EQ(first.workFile("vq.cfg"), "");
    EXPECT_TRUE(first.recordsOf("graphmode").empty());

    TutorRun second = runTutor({.keys = "x", .sameFolderAs = &first});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_THAT(second.linesWritten(), Contains(kErrorPageLine));
}

// The error page names the DOS installer; stderr names the one that exists here, once,
// and only when the configuration is the reason the tutorial stopped.
TEST(StartupEndToEnd, AnUnusableConfigurationNamesTheRealInstallerOnStderr) {
    struct Case {
        const char* name;
        std::optional<std::string> videoConfig;
        bool hint;
    } const cases[] = {
        {"missing", std::nullopt, true},
        {"empty", "", true},
        {"bad letter", "h", true},
        {"usable", "V", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorRun run = runTutor({.videoConfig = c.videoConfig, .keys = "x", .withOut = false});
        const bool named = run.err.find("'dirovo vga'") != std::string::npos &&
                           run.err.find("desktop") != std::string::npos;
        EXPECT_EQ(named, c.hint) << run.err;
    }
}

TEST(StartupEndToEnd, CreditScreenThenGridAndBeepThenIntroduction) {
    TutorRun run = runTutor({.videoConfig = "V", .keys = "  {Esc}"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::size_t credit = findRecord(run, 0, [](const TraceRecord& r) {
        return r.op == "writeLine" && r.text("text") == kCreditPrompt;
    });
    const std::size_t creditKey =
        findRecord(run, credit, [](const TraceRecord& r) { return r.op == "key"; });
    const std::size_t textMode2 = findRecord(run, creditKey, [](const TraceRecord& r) {
        return r.op == "textmode" && r.integer("mode") == 2;
    });
    const std::size_t tone = findRecord(run, textMode2, [](const TraceRecord& r) {
        return r.op == "sound" && r.integer("hz") == 150;
    });
    const std::size_t introduction = findRecord(run, tone, [](const TraceRecord& r) {
        return r.op == "writeLine" && r.text("text") == kIntroductionTitle;
    });
    ASSERT_LT(introduction, run.trace.size()) << "credit, key, text mode 2, beep, introduction";

    // The beep: 30 ms of 150 Hz, then 50 ms of silence before anything else happens.
    const TraceRecord& silence = run.trace[tone + 2];
    EXPECT_EQ(silence.op, "sound");
    EXPECT_EQ(silence.integer("hz"), 0);
    EXPECT_EQ(silence.t - run.trace[tone].t, 30);
    EXPECT_EQ(run.trace[introduction].t - run.trace[tone].t, 80);
}

TEST(StartupEndToEnd, EscapeAtTheMenuShowsTheEndScreen) {
    TutorRun run = runTutor({.videoConfig = "V", .keys = "  {Esc}"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> screen = run.finalTextSnapshot();
    ASSERT_GE(screen.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(screen.begin(), screen.begin() + 4),
                ElementsAre("  This ends the Calvera Tutorial.  We hope that you have",
                            "  found it interesting and useful.      Enter \"VQ\" from DOS",
                            "  to activate the Smith-Chart program where you can try some",
                            "  of your own circuits."));
    EXPECT_EQ(run.trace.back().op, "exit");
    EXPECT_EQ(run.trace.back().integer("code"), 0);
}

// The step delay typed at "D" is the pause between the sweep steps of the next chart.
TEST(StartupEndToEnd, DelaySetAtTheMenuPacesTheSweep) {
    struct Case {
        const char* name;
        const char* delayKeys;  // typed at the menu before "R"
        std::int64_t stepDelayMs;
        std::size_t errorTones;
    } const cases[] = {
        {"start-up value", "", 2, 0},
        {"clamped to 3000", "D5000{Enter}", 3000, 0},
        {"rejected then 25", "D25 {Enter}25{Enter}", 25, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Credit, introduction, the delay, "R", its first page, the schematic page; the
        // script then runs out at the end of the first sweep.
        TutorRun run =
            runTutor({.videoConfig = "V", .keys = std::string("  ") + c.delayKeys + "R  "});
        EXPECT_EQ(run.exitCode, 124) << run.err;

        std::size_t chart = findRecord(run, 0, [](const TraceRecord& r) { return r.op == "Bar"; });
        std::set<std::int64_t> stepDelays;
        for (std::size_t i = chart; i < run.trace.size(); ++i) {
            if (run.trace[i].op == "delay") {
                stepDelays.insert(run.trace[i].integer("ms"));
            }
        }
        EXPECT_THAT(stepDelays, Contains(c.stepDelayMs));
        if (c.stepDelayMs != 2) {
            EXPECT_THAT(stepDelays, Not(Contains(2)));
        }
        std::size_t tones = 0;
        for (const TraceRecord& r : run.recordsOf("sound")) {
            tones += r.integer("hz") == 1000 ? 1u : 0u;
        }
        EXPECT_EQ(tones, c.errorTones);
    }
}

}  // namespace
}  // namespace smith::e2e
