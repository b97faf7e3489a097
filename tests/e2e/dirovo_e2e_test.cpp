// dirovo, the installation program: the letter it writes, its refusals, and that a
// failed write leaves nothing half done.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Dirovo, WritesTheDecidingLetterOfEachAdapterAndNothingElse) {
    struct Case {
        const char* argument;
        const char* letter;
    } const cases[] = {
        {"cga", "C"}, {"ega", "E"}, {"vga", "V"}, {"hercules", "H"}, {"VGA", "V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // An earlier, longer file is replaced whole.
        TutorRun run = runDirovo({c.argument}, {.videoConfig = "Hercules\r\n"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.workFile("vq.cfg"), c.letter);
        EXPECT_EQ(filesIn(run.workDir), std::vector<std::string>{"vq.cfg"});
    }
}

TEST(Dirovo, RefusesBadArgumentsAndAQuestionWithoutTerminal) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    } const cases[] = {
        {"unknown adapter", {"mda"}},
        {"a letter instead of a name", {"V"}},
        {"two arguments", {"vga", "cga"}},
        {"no argument and stdin not a terminal", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorRun run = runDirovo(c.arguments, {.videoConfig = std::nullopt});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr("Usage: dirovo"));
        EXPECT_EQ(run.workFile("vq.cfg"), std::nullopt);
    }
}

TEST(Dirovo, HelpDescribesTheAdaptersOnStdout) {
    TutorRun run = runDirovo({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.out, HasSubstr("cga|ega|vga|hercules"));
    EXPECT_THAT(run.err, IsEmpty());
}

TEST(Dirovo, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    // A folder in the way of the rename: the letter cannot land.
    TutorRun blocked = runDirovo({"vga"}, {.videoConfig = std::nullopt});
    fs::remove(blocked.workDir / "vq.cfg");
    fs::create_directory(blocked.workDir / "vq.cfg");
    TutorRun run = runDirovo({"vga"}, {.sameFolderAs = &blocked});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("vq.cfg"));
    EXPECT_TRUE(fs::is_directory(run.workDir / "vq.cfg"));
    EXPECT_EQ(filesIn(run.workDir), std::vector<std::string>{"vq.cfg"});
}

TEST(Dirovo, AReadOnlyFolderIsReportedAndKeepsItsFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    TutorRun first = runDirovo({"cga"}, {.videoConfig = std::nullopt});
    fs::permissions(first.workDir, fs::perms::owner_write, fs::perm_options::remove);
    TutorRun run = runDirovo({"vga"}, {.sameFolderAs = &first});
    fs::permissions(first.workDir, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("cannot"));
    EXPECT_EQ(run.workFile("vq.cfg"), "C");
    EXPECT_EQ(filesIn(run.workDir), std::vector<std::string>{"vq.cfg"});
}

}  // namespace
}  // namespace smith::e2e
