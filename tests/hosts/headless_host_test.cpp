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

std::string firstLineOf(const std::string& text) {
    return text.substr(0, text.find('\n'));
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

    // A whole run into `out`: a page before each key, and the end.
    void runInto(const fs::path& out, std::string_view keys) {
        HeadlessHost host(Adapter::vga, parseKeyScript(keys), out);
        start(host);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            writeLine("a page");
            readKey();
        }
        host.programEnded(0);
    }

    // What a run leaves as its record.
    std::string recordOfARun() {
        const fs::path out = folder_ / "a-run";
        runInto(out, "");
        return contentsOf(out / ".smith-tutor-run");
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

constexpr const char* kRecord = ".smith-tutor-run";

// The files of an earlier run are known by its record, never by their names: of those
// here only the ones the first run wrote are removed.
TEST_F(HeadlessHostTest, ARerunRemovesOnlyWhatTheEarlierRunRecorded) {
    runInto(folder_, "12");
    for (const char* name : {"notes.txt", "screen-0099.txt", "screen-final.png"}) {
        std::ofstream(folder_ / name) << "someone's";
    }
    runInto(folder_, "");
    EXPECT_THAT(namesIn(folder_),
                ElementsAre(kRecord, "notes.txt", "screen-0099.txt", "screen-final.png",
                            "screen-final.txt", "trace.jsonl"));
    EXPECT_EQ(contentsOf(folder_ / "screen-0099.txt"), "someone's");
}

// A record is a file like any other, and anyone may write one: whatever it lists, a run
// removes only names of the forms a run writes.
TEST_F(HeadlessHostTest, AForgedRecordRemovesOnlyNamesARunWrites) {
    const std::string heading = firstLineOf(recordOfARun()) + "\n";
    const char* const mine[] = {"thesis.tex", "screen-1.txt", "screen-final.jpg", "trace.json",
                                "screen-00a1.png"};
    const char* const runs[] = {"screen-0001.txt", "screen-12345.png", "screen-final.png",
                                "trace.jsonl"};
    std::string record = heading;
    for (const char* name : mine) {
        std::ofstream(folder_ / name) << "someone's";
        record += std::string(name) + "\n";
    }
    for (const char* name : runs) {
        std::ofstream(folder_ / name) << "a run's";
        record += std::string(name) + "\n";
    }
    std::ofstream(folder_ / kRecord) << record;
    runInto(folder_, "");
    for (const char* name : mine) {
        EXPECT_EQ(contentsOf(folder_ / name), "someone's") << name;
    }
    for (const char* name : runs) {
        EXPECT_NE(contentsOf(folder_ / name), "a run's") << name;
    }
}

// A record from another program, or one cut short by a full disk, names only what it
// holds in whole lines under our heading.
TEST_F(HeadlessHostTest, OnlyWholeLinesOfOurRecordCount) {
    struct Record {
        const char* name;
        std::string text;
    };
    const std::string heading = firstLineOf(recordOfARun());
    const Record records[] = {
        {"another heading", "a record of files\nscreen-0001.txt\n"},
        {"a last line cut short", heading + "\nscreen-0001.txt"},
        {"a path out of the folder", heading + "\n../screen-0001.txt\n"},
    };
    for (const Record& record : records) {
        SCOPED_TRACE(record.name);
        const fs::path out = folder_ / "out";
        fs::remove_all(out);
        fs::create_directory(out);
        std::ofstream(out / "screen-0001.txt") << "someone's";
        std::ofstream(out / kRecord) << record.text;
        std::ofstream(folder_ / "screen-0001.txt") << "someone's";
        EXPECT_THROW(runInto(out, "x"), std::runtime_error);
        EXPECT_EQ(contentsOf(out / "screen-0001.txt"), "someone's");
        EXPECT_EQ(contentsOf(folder_ / "screen-0001.txt"), "someone's");
    }
}

// Pictures of the same names that no run of ours left stay.
TEST_F(HeadlessHostTest, AFolderWithoutARecordKeepsItsFiles) {
    for (const char* name : {"screen-0001.png", "screen-0002.txt"}) {
        std::ofstream(folder_ / name) << "someone's";
    }
    runInto(folder_, "");
    EXPECT_THAT(namesIn(folder_), ElementsAre(kRecord, "screen-0001.png", "screen-0002.txt",
                                              "screen-final.txt", "trace.jsonl"));
    EXPECT_EQ(contentsOf(folder_ / "screen-0001.png"), "someone's");
}

// A name this run would write that no earlier run of ours recorded: a user's file, or a
// link planted to make us write elsewhere (also in place of a file a run recorded). The
// run stops with the name, and neither the file nor what a link points to changes, on
// the first run and on the next.
struct TakenName {
    const char* label;
    bool earlierRun;  // a run wrote into the folder before the name was taken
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
    if (taken.earlierRun) {
        runInto(out, "");
        fs::remove(out / taken.name);
    }
    if (taken.asLink) {
        fs::create_symlink(outside, out / taken.name);
    } else {
        std::ofstream(out / taken.name) << "someone's";
    }

    for (const char* attempt : {"first", "second"}) {
        SCOPED_TRACE(attempt);
        EXPECT_THAT([&] { runInto(out, "x"); },
                    ::testing::ThrowsMessage<std::runtime_error>(HasSubstr(taken.name)));
        EXPECT_EQ(contentsOf(outside), "precious");
        if (taken.asLink) {
            EXPECT_TRUE(fs::is_symlink(out / taken.name)) << "a link is not ours to remove";
        } else {
            EXPECT_EQ(contentsOf(out / taken.name), "someone's");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, HeadlessHostTakenNameTest,
    ::testing::Values(TakenName{"UsersSnapshot", false, "screen-0001.txt", false},
                      TakenName{"UsersFinalSnapshot", false, "screen-final.txt", false},
                      TakenName{"UsersTrace", false, "trace.jsonl", false},
                      TakenName{"LinkAsTrace", false, "trace.jsonl", true},
                      TakenName{"LinkAsRecordedTrace", true, "trace.jsonl", true},
                      TakenName{"LinkAsRecordedFinal", true, "screen-final.txt", true}),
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
