// Headless runs of the real tutorial: the trace's shape and clock, the snapshots, the
// exhausted script, and a run without --out that leaves nothing behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace fs = std::filesystem;

// Credit screen, introduction, "R" at the menu, the first page of the section: the
// run then waits at the schematic page of its first example.
constexpr const char* kKeysToFirstSchematic = "  R ";
constexpr int kSchematicKeyIndex = 5;

// Every op the trace may hold, with exactly its fields.
const std::map<std::string, std::set<std::string>>& traceShapes() {
    static const std::map<std::string, std::set<std::string>> shapes{
        {"textmode", {"mode"}},
        {"graphmode", {"driver", "mode", "width", "height"}},
        {"clearScreen", {}},
        {"writeLine", {"text"}},
        {"color", {"fg"}},
        {"key", {"code"}},
        {"sound", {"hz"}},
        {"delay", {"ms"}},
        {"PutPixel", {"x", "y", "c"}},
        {"Line", {"x1", "y1", "x2", "y2"}},
        {"Rectangle", {"x1", "y1", "x2", "y2"}},
        {"Bar", {"x1", "y1", "x2", "y2"}},
        {"OutText", {"x", "y", "text"}},
        {"SetViewPort", {"x1", "y1", "x2", "y2"}},
        {"ClearViewPort", {}},
        {"GraphDefaults", {}},
        {"SetFillStyle", {"pattern", "color"}},
        {"exit", {"code"}},
    };
    return shapes;
}

TEST(HeadlessRun, EveryTraceRecordHasItsOpsFieldsAndTheVirtualClock) {
    TutorRun run = runTutor({.keys = kKeysToFirstSchematic});
    ASSERT_EQ(run.exitCode, 124) << run.err;
    EXPECT_THAT(run.badTraceLines, ::testing::IsEmpty());
    ASSERT_FALSE(run.trace.empty());

    std::set<std::string> opsSeen;
    std::int64_t clockMs = 0;  // the sum of the delays so far: nothing else takes time
    for (const TraceRecord& record : run.trace) {
        auto shape = traceShapes().find(record.op);
        ASSERT_NE(shape, traceShapes().end()) << "unknown op " << record.op;
        std::vector<std::string> names = record.fieldNames();
        std::set<std::string> fields(names.begin(), names.end());
        EXPECT_EQ(fields, shape->second) << record.op << " at t=" << record.t;
        EXPECT_EQ(record.t, clockMs) << record.op;
        if (record.op == "delay") {
            clockMs += record.integer("ms");
        }
        opsSeen.insert(record.op);
    }
    EXPECT_EQ(run.trace.back().op, "exit");
    EXPECT_EQ(run.trace.back().integer("code"), 124);
    // Start-up, the menu and a schematic page use most of the platform.
    for (const char* op : {"textmode", "graphmode", "clearScreen", "writeLine", "color", "key",
                           "sound", "delay", "Line", "OutText", "SetViewPort", "GraphDefaults"}) {
        EXPECT_THAT(opsSeen, Contains(op));
    }
}

TEST(HeadlessRun, KeysAreTracedAsTypedOneCodeEach) {
    TutorRun run = runTutor({.keys = "{x20}{Enter}"});
    std::vector<std::int64_t> codes;
    for (const TraceRecord& key : run.recordsOf("key")) {
        codes.push_back(key.integer("code"));
    }
    EXPECT_THAT(codes, ElementsAre(32, 13));
}

TEST(HeadlessRun, SnapshotsShowTheScreenBeforeEachKeyAndAtTheEnd) {
    TutorRun run = runTutor({.keys = kKeysToFirstSchematic});
    ASSERT_EQ(run.exitCode, 124) << run.err;

    std::vector<std::string> credit = run.textSnapshot(1);
    ASSERT_EQ(credit.size(), 25u);
    EXPECT_THAT(credit, Contains("....press any key to continue......."));
    for (const std::string& line : credit) {
        EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing blank in \"" << line << "\"";
    }
    std::vector<std::string> introduction = run.textSnapshot(2);
    ASSERT_EQ(introduction.size(), 25u);
    EXPECT_THAT(introduction, Contains("  Introduction --- Smith Chart Tutorial."));

    // The run ends waiting at the schematic page: a picture of the 640 x 200 screen.
    EXPECT_FALSE(fs::exists(run.snapshotPath(kSchematicKeyIndex, "txt")));
    EXPECT_FALSE(fs::exists(run.snapshotPath(kSchematicKeyIndex, "png")));
    std::string picture = readWholeFile(run.finalSnapshotPath("png"));
    ASSERT_GE(picture.size(), 24u);
    EXPECT_THAT(picture, StartsWith("\x89PNG\r\n\x1a\n"));
    auto bigEndian = [&](std::size_t at) {
        return (static_cast<unsigned char>(picture[at]) << 24) |
               (static_cast<unsigned char>(picture[at + 1]) << 16) |
               (static_cast<unsigned char>(picture[at + 2]) << 8) |
               static_cast<unsigned char>(picture[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), 640u);  // IHDR width
    EXPECT_EQ(bigEndian(20), 200u);  // IHDR height
    EXPECT_FALSE(fs::exists(run.finalSnapshotPath("txt")));
}

TEST(HeadlessRun, AnExhaustedScriptSaysSoAndEndsWith124) {
    TutorRun run = runTutor({.keys = " "});
    EXPECT_EQ(run.exitCode, 124);
    EXPECT_EQ(run.err, "key script exhausted\n");
    ASSERT_EQ(run.recordsOf("key").size(), 1u);
    // It was waiting at the introduction, and that is what the last picture shows.
    EXPECT_THAT(run.finalTextSnapshot(), Contains("  Introduction --- Smith Chart Tutorial."));
}

TEST(HeadlessRun, TheProgramsOwnExitCodeComesThrough) {
    // The configuration error page waits for a key and ends with 0.
    TutorRun run = runTutor({.videoConfig = "h", .keys = "x"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.trace.back().op, "exit");
    EXPECT_EQ(run.trace.back().integer("code"), 0);
}

TEST(HeadlessRun, WithoutOutNothingIsWritten) {
    TutorRun run = runTutor({.keys = kKeysToFirstSchematic, .withOut = false});
    EXPECT_EQ(run.exitCode, 124);
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(run.workDir)) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(files, ElementsAre("vq.cfg"));
    EXPECT_FALSE(fs::exists(run.outDir));
    EXPECT_THAT(run.out, ::testing::IsEmpty());
}

TEST(HeadlessRun, ARerunIntoTheSameFolderKeepsNoStaleSnapshots) {
    TutorRun folder = runTutor({.keys = "", .withOut = false});  // a place for both runs
    fs::path out = folder.workDir / "snapshots";
    TutorRun first = runTutor({.keys = kKeysToFirstSchematic,
                               .arguments = {"--out", out.string()},
                               .withOut = false,
                               .sameFolderAs = &folder});
    ASSERT_TRUE(fs::exists(out / "screen-0004.txt"));
    TutorRun second = runTutor({.keys = " ",
                                .arguments = {"--out", out.string()},
                                .withOut = false,
                                .sameFolderAs = &folder});
    EXPECT_TRUE(fs::exists(out / "screen-0001.txt"));
    EXPECT_FALSE(fs::exists(out / "screen-0002.txt"));
    EXPECT_FALSE(fs::exists(out / "screen-0004.txt"));
    EXPECT_FALSE(fs::exists(out / "screen-final.png"));
    EXPECT_TRUE(fs::exists(out / "screen-final.txt"));
}

// A user's file by a snapshot's name ends the run, and the next one too: an earlier run
// is known by the files it recorded, not by a trace.jsonl beside them.
TEST(HeadlessRun, AUsersSnapshotNameIsNeverTakenForAnEarlierRuns) {
    TutorRun folder = runTutor({.keys = "", .withOut = false});
    const fs::path out = folder.workDir / "snapshots";
    fs::create_directory(out);
    std::ofstream(out / "screen-0002.txt") << "mine";
    for (const char* attempt : {"first", "second"}) {
        SCOPED_TRACE(attempt);
        TutorRun run = runTutor({.keys = kKeysToFirstSchematic,
                                 .arguments = {"--out", out.string()},
                                 .withOut = false,
                                 .sameFolderAs = &folder});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, HasSubstr("screen-0002.txt"));
        EXPECT_EQ(readWholeFile(out / "screen-0002.txt"), "mine");
    }
}

// A shared folder where someone planted a link by one of our names: the run ends with 1
// and the name, and the file the link points to stays as it was.
TEST(HeadlessRun, APlantedLinkEndsTheRunAndIsNotFollowed) {
    TutorRun folder = runTutor({.keys = "", .withOut = false});
    const fs::path shared = folder.workDir / "shared";
    const fs::path victim = folder.workDir / "victim";
    fs::create_directory(shared);
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, shared / "screen-0002.txt");

    TutorRun run = runTutor({.keys = kKeysToFirstSchematic,
                             .arguments = {"--out", shared.string()},
                             .withOut = false,
                             .sameFolderAs = &folder});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr((shared / "screen-0002.txt").string()));
    EXPECT_EQ(readWholeFile(victim), "keep me");
}

}  // namespace
}  // namespace smith::e2e
