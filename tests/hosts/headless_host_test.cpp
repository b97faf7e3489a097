// The headless host in process: keys one stroke per wait, the exhausted script, virtual
// time, and what an output folder receives and when.
#include "hosts/headless/headless_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "calc/circuit.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "temp_folder.h"

namespace smith {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> linesOf(const fs::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

class HeadlessHostTest : public testing::TempFolderTest {
  protected:
    // The platform's power-on state on this host.
    void start(HeadlessHost& host) {
        installHost(host);
        resetGraphicsKernel();
        resetConsole();
        clearAllRecords();
    }

    int exitCodeOf(const std::function<void()>& body) {
        try {
            body();
        } catch (const ProgramExit& exit) {
            return exit.code;
        }
        return -1;
    }

    void enterGraphics() {
        registerDriver(GraphicsDriver::egaVga);
        std::int16_t driver = 0;
        std::int16_t mode = 0;
        initGraph(driver, mode, "");
        setGraphMode(0);
    }
};

TEST_F(HeadlessHostTest, TypesOneStrokePerWaitThenEndsWith124) {
    HeadlessHost host(Adapter::vga, parseKeyScript("a{F10}"), std::nullopt);
    start(host);
    EXPECT_EQ(host.traceListener(), nullptr) << "no folder, no trace";
    EXPECT_EQ(readKey(), 'a');
    EXPECT_EQ(readKey(), 0);
    EXPECT_TRUE(keyPressed()) << "the scan code waits with the 0";
    EXPECT_EQ(readKey(), 68);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(exitCodeOf([] { readKey(); }), kKeyScriptExhaustedExitCode);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "key script exhausted\n");
}

TEST_F(HeadlessHostTest, AScriptLongerThanTheKeyQueueArrivesWhole) {
    std::string script;
    for (int i = 0; i < 500; ++i) {
        script += static_cast<char>('a' + i % 26);
    }
    HeadlessHost host(Adapter::vga, parseKeyScript(script), std::nullopt);
    start(host);
    std::string typed;
    while (typed.size() < script.size()) {
        typed += static_cast<char>(readKey());
    }
    EXPECT_EQ(typed, script);
}

TEST_F(HeadlessHostTest, DelaysMoveTheVirtualClockAtOnce) {
    HeadlessHost host(Adapter::vga, {}, std::nullopt);
    start(host);
    delayMs(3000);
    delayMs(2);
    EXPECT_EQ(host.nowMs(), 3002u);
}

TEST_F(HeadlessHostTest, TracesWithTimesAndEndsWithTheExitRecord) {
    fs::path out = folder_ / "run" / "out";  // two levels missing
    HeadlessHost host(Adapter::vga, parseKeyScript("x"), out);
    start(host);
    ASSERT_NE(host.traceListener(), nullptr);
    writeLine("first");
    delayMs(30);
    readKey();
    host.programEnded(7);

    EXPECT_THAT(
        linesOf(out / "trace.jsonl"),
        ElementsAre(R"({"t":0,"op":"writeLine","text":"first"})", R"({"t":0,"op":"delay","ms":30})",
                    R"({"t":30,"op":"key","code":120})", R"({"t":30,"op":"exit","code":7})"));
}

TEST_F(HeadlessHostTest, SnapshotsTheScreenBeforeEachKeyAndAtTheEnd) {
    HeadlessHost host(Adapter::vga, parseKeyScript("12"), folder_);
    start(host);
    writeLine("page one");
    readKey();
    enterGraphics();
    readKey();
    restoreCrtMode();
    writeLine("last page");
    host.programEnded(0);

    EXPECT_THAT(contentsOf(folder_ / "screen-0001.txt"), StartsWith("page one\n\n"));
    EXPECT_FALSE(fs::exists(folder_ / "screen-0001.png"));
    EXPECT_THAT(contentsOf(folder_ / "screen-0002.png"), StartsWith("\x89PNG"));
    EXPECT_FALSE(fs::exists(folder_ / "screen-0002.txt"));
    EXPECT_THAT(contentsOf(folder_ / "screen-final.txt"), StartsWith("last page\n"));
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(HeadlessHostTest, AnOutputFolderDropsOnlyEarlierSnapshots) {
    for (const char* name : {"trace.jsonl", "screen-0001.txt", "screen-0042.png",
                             "screen-final.png", "screen-12345.txt", "notes.txt", "screen-1.txt"}) {
        std::ofstream(folder_ / name) << "old";
    }
    HeadlessHost host(Adapter::vga, {}, folder_);
    start(host);
    host.programEnded(0);
    EXPECT_THAT(namesIn(folder_),
                ElementsAre("notes.txt", "screen-1.txt", "screen-final.txt", "trace.jsonl"));
}

// Pictures of the same names that no run of ours left (no trace beside them) stay.
TEST_F(HeadlessHostTest, AFolderWithoutAnEarlierTraceKeepsItsFiles) {
    for (const char* name : {"screen-0001.png", "screen-0002.txt"}) {
        std::ofstream(folder_ / name) << "someone's";
    }
    HeadlessHost host(Adapter::vga, {}, folder_);
    start(host);
    host.programEnded(0);
    EXPECT_THAT(namesIn(folder_), ElementsAre("screen-0001.png", "screen-0002.txt",
                                              "screen-final.txt", "trace.jsonl"));
    EXPECT_EQ(contentsOf(folder_ / "screen-0001.png"), "someone's");
}

TEST_F(HeadlessHostTest, AnOutputFolderThatCannotBeMadeIsAClearError) {
    std::ofstream(folder_ / "taken") << "a file";
    EXPECT_THAT([&] { HeadlessHost host(Adapter::vga, {}, folder_ / "taken"); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("output folder")));
    EXPECT_THAT([&] { HeadlessHost host(Adapter::vga, {}, folder_ / "taken" / "below"); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("taken/below")));
}

}  // namespace
}  // namespace smith
