// The WebAssembly build under node against the native build: the same command line
// gives the same trace.jsonl, byte for byte, the same text snapshots and exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

namespace fs = std::filesystem;

// Names of the text snapshots a run left (the WebAssembly build writes no PNG).
std::vector<std::string> textSnapshotNames(const TutorRun& run) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(run.outDir)) {
        if (entry.path().extension() == ".txt") {
            names.push_back(entry.path().filename().string());
        }
    }
    // directory_iterator gives entries in no specified order, so without the sort two equal sets
    // of snapshots could compare as different.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the options twice, native first, changing only the program. It asks that both runs agree,
// not that they succeed, so a script that ends in an error exit can be compared too. The options
// must leave withOut on, because the trace and the snapshots are read from outDir.
void expectSameRun(const RunOptions& options) {
    RunOptions onNode = options;
    onNode.program = SMITH_WEB_NODE_TUTOR_PATH;
    const TutorRun native = runTutor(options);
    const TutorRun wasm = runTutor(onNode);
    EXPECT_EQ(wasm.exitCode, native.exitCode) << wasm.err;
    EXPECT_EQ(wasm.err, native.err);
    EXPECT_EQ(wasm.out, native.out);
    // Two missing traces must not pass as equal. A failure here returns from this helper only, so
    // a caller's loop still goes on to its next case.
    ASSERT_TRUE(fs::exists(native.outDir / "trace.jsonl"));
    EXPECT_EQ(readWholeFile(wasm.outDir / "trace.jsonl"),
              readWholeFile(native.outDir / "trace.jsonl"));
    const std::vector<std::string> names = textSnapshotNames(native);
    // The loop below walks the native names only; this comparison is what catches a snapshot that
    // only the WebAssembly run wrote.
    EXPECT_EQ(textSnapshotNames(wasm), names);
    for (const std::string& name : names) {
        EXPECT_EQ(readWholeFile(wasm.outDir / name), readWholeFile(native.outDir / name)) << name;
    }
}

// The shell's "command -v" exits with 0 only when it finds the name, so node itself is not
// started.
bool nodeInstalled() {
    return std::system("command -v node >/dev/null 2>&1") == 0;
}

class WebNodeEndToEnd : public ::testing::Test {
  protected:
    // A skip in SetUp also keeps the test body from running, so a machine without the build or
    // without node reports skipped tests, not failures.
    void SetUp() override {
        if (!fs::exists(SMITH_WEB_NODE_TUTOR_PATH)) {
            GTEST_SKIP() << "no WebAssembly build at " << SMITH_WEB_NODE_TUTOR_PATH
                         << " (make web builds it; it needs emscripten)";
        }
        if (!nodeInstalled()) {
            GTEST_SKIP() << "node is not installed";
        }
    }
};

TEST_F(WebNodeEndToEnd, WholeTourOnEveryAdapter) {
    struct Case {
        const char* adapter;
        const char* videoConfig;
    } const cases[] = {
        {"cga", "C"}, {"ega", "E"}, {"vga", "V"}, {"hercules", "H"}, {"none", "V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adapter);
        expectSameRun({.videoConfig = c.videoConfig,
                       .keys = std::string(kStartupKeys) + "A" + keysOfAll() + "{Esc}",
                       .arguments = {"--adapter", c.adapter}});
    }
}

TEST_F(WebNodeEndToEnd, KeyScriptsOfTheMenu) {
    std::string everySection;
    for (char letter : kSectionLetters) {
        // Each section is started by its own letter at the menu, so the letter goes before its
        // keys; under "A" the keys follow one another without letters.
        everySection += letter + keysOfSection(letter);
    }
    struct Case {
        const char* name;
        std::string keys;
        const char* adapter;
    } const cases[] = {
        {"every section from the menu", everySection + "{Esc}", "ega"},
        {"keys the menu does not take", "Q?{F1}{Up}{Esc}", "vga"},
        {"delay entry",
         "D5000{Enter}D25 {Enter}25{Enter}DX{Backspace}7{Enter}R" + keysOfSection('R') + "{Esc}",
         "cga"},
        {"back to the menu from a pager", "A M{Esc}", "hercules"},
        {"script runs out in a sweep", "R  ", "vga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // videoConfig keeps its default "V" here, whatever adapter the case names.
        expectSameRun({.keys = kStartupKeys + c.keys, .arguments = {"--adapter", c.adapter}});
    }
}

// A lesson whose load is measured: the file beside it is read and swept alike, and its
// check says the same.
TEST_F(WebNodeEndToEnd, TheMeasuredAntennaLesson) {
    const std::string lesson =
        (fs::path(SMITH_SOURCE_DIR) / "examples" / "dipole-match.toml").string();
    // After the two start-up blanks and "H" come 3 * 3 + 1 = 10 blanks for the lesson's waits.
    expectSameRun({.keys = "  H" + std::string(3 * 3 + 1, ' ') + "{Esc}",
                   .arguments = {"--adapter", "vga", "--lessons", lesson}});
    // This run has no --out and so no trace to compare, which expectSameRun insists on; exit code
    // and output are compared directly.
    RunOptions check{.videoConfig = std::nullopt,
                     .arguments = {"--check-lessons", lesson},
                     .headless = false,
                     .withOut = false};
    const TutorRun native = runTutor(check);
    check.program = SMITH_WEB_NODE_TUTOR_PATH;
    const TutorRun wasm = runTutor(check);
    EXPECT_EQ(native.exitCode, 0) << native.err;
    EXPECT_EQ(wasm.exitCode, native.exitCode) << wasm.err;
    EXPECT_EQ(wasm.out, native.out);
}

TEST_F(WebNodeEndToEnd, VideoConfigurationProblems) {
    struct Case {
        const char* name;
        std::optional<std::string> videoConfig;
    } const cases[] = {
        {"no vq.cfg: written at start-up", std::nullopt},
        {"a letter that names no card", "Q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each run gets its own fresh folder, so with nullopt the second run cannot find a vq.cfg
        // left by the first.
        expectSameRun({.videoConfig = c.videoConfig, .keys = "  {Esc}"});
    }
}

}  // namespace
}  // namespace smith::e2e
