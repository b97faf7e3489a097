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

// A name this run would write that no earlier run of ours left: a user's file, or a
// link planted to make us write elsewhere. The run stops with the name, and neither the
// file nor what a link points to changes.
struct TakenName {
    const char* label;
    bool earlierTrace;  // an earlier run's trace.jsonl is in the folder
    const char* name;
    bool asLink;  // a link to a file outside the folder, else a file of its own
};

class HeadlessHostTakenNameTest : public HeadlessHostTest,
                                  public ::testing::WithParamInterface<TakenName> {};

TEST_P(HeadlessHostTakenNameTest, IsRefusedAndLeftAsItWas) {
    const TakenName& taken = GetParam();
    const fs::path out = folder_ / "out";
    const fs::path outside = folder_ / "precious";
    fs::create_directory(out);
    std::ofstream(outside) << "precious";
    if (taken.earlierTrace) {
        std::ofstream(out / "trace.jsonl") << "old";
    }
    if (taken.asLink) {
        fs::create_symlink(outside, out / taken.name);
    } else {
        std::ofstream(out / taken.name) << "someone's";
    }

    EXPECT_THAT(
        [&] {
            HeadlessHost host(Adapter::vga, parseKeyScript("x"), out);
            start(host);
            writeLine("a page");
            readKey();
            host.programEnded(0);
        },
        ::testing::ThrowsMessage<std::runtime_error>(HasSubstr(taken.name)));

    EXPECT_EQ(contentsOf(outside), "precious");
    if (taken.asLink) {
        EXPECT_TRUE(fs::is_symlink(out / taken.name)) << "a link is not ours to remove";
    } else {
        EXPECT_EQ(contentsOf(out / taken.name), "someone's");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, HeadlessHostTakenNameTest,
    ::testing::Values(TakenName{"UsersSnapshot", false, "screen-0001.txt", false},
                      TakenName{"UsersFinalSnapshot", false, "screen-final.txt", false},
                      TakenName{"LinkAsTrace", false, "trace.jsonl", true},
                      TakenName{"LinkAsSnapshotBesideOurTrace", true, "screen-0001.txt", true},
                      TakenName{"LinkAsFinalBesideOurTrace", true, "screen-final.txt", true}),
    [](const ::testing::TestParamInfo<TakenName>& row) { return std::string(row.param.label); });

TEST_F(HeadlessHostTest, ADanglingLinkIsNotFollowedToMakeAFile) {
    const fs::path target = folder_ / "made-through-the-link";
    fs::create_symlink(target, folder_ / "trace.jsonl");
    EXPECT_THAT([&] { HeadlessHost host(Adapter::vga, {}, folder_); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("trace.jsonl")));
    EXPECT_FALSE(fs::exists(target));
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
