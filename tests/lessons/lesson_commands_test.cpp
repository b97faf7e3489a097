// The lesson-file commands: what they write, where they refuse, and what they report.
#include "lessons/lesson_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "file_size_limit.h"
#include "lessons/lesson_file.h"
#include "temp_folder.h"
#include "tutorial/examples.h"

namespace smith {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

// Reads the bytes as they are, so a comparison also sees line ends. A file that cannot be opened
// gives empty text and no failure, so callers check separately that the file exists.
std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct WriteCase {
    const char* name;
    // Runs once the folder "sub" is there and before the command does, to put in place what the
    // command will meet.
    std::function<void(const fs::path& target)> before;
    LessonCommandResult result;
    const char* message;  // on stderr after "smith-tutor: TARGET "; empty: none
};

const WriteCase kWriteCases[] = {
    {"a new file", [](const fs::path&) {}, LessonCommandResult::done, ""},
    {"a file of the name", [](const fs::path& target) { std::ofstream(target) << "mine\n"; },
     LessonCommandResult::refused, "exists already; it is not overwritten"},
    {"a link that points nowhere",
     [](const fs::path& target) { fs::create_symlink(target.parent_path() / "elsewhere", target); },
     LessonCommandResult::refused, "exists already; it is not overwritten"},
    {"a folder that is not there", [](const fs::path& target) { fs::remove(target.parent_path()); },
     LessonCommandResult::refused, "cannot be created: No such file or directory"},
};

TEST(WriteLessonsCommand, WritesTheBuiltInTutorialOnlyAsANewFile) {
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        // The target lies one folder down so that a case can remove the target's own folder while
        // the temporary folder stays.
        const fs::path target = folder.path() / "sub" / "tutorial.toml";
        fs::create_directory(target.parent_path());
        c.before(target);
        // symlink_status looks at the link itself. Following it would call the link that points
        // nowhere missing, and the check below that it is still there would prove nothing.
        const bool existed = fs::exists(fs::symlink_status(target));
        const std::string before = existed ? fileText(target) : "";

        std::ostringstream err;
        EXPECT_EQ(writeLessonsCommand(target.string(), err), c.result);
        if (c.result == LessonCommandResult::done) {
            EXPECT_THAT(err.str(), IsEmpty());
            EXPECT_EQ(fileText(target), lessonFileText(builtInTutorial()));
        } else {
            EXPECT_EQ(err.str(), "smith-tutor: " + target.string() + " " + c.message + "\n");
            EXPECT_EQ(fs::exists(fs::symlink_status(target)), existed);
            EXPECT_EQ(existed ? fileText(target) : "", before) << "left as it was";
            EXPECT_FALSE(fs::exists(target.parent_path() / "elsewhere")) << "written through";
        }
    }
}

TEST(WriteLessonsCommand, AFullDiskFailsAndLeavesNoHalfFile) {
    testing::TempFolder folder;
    const fs::path target = folder.path() / "tutorial.toml";
    std::ostringstream err;
    {
        // The tutorial's text must be longer than these 1024 bytes, or the write would succeed.
        // The block ends the limit's life before the messages are compared.
        testing::FileSizeLimit limit(1024);
        EXPECT_EQ(writeLessonsCommand(target.string(), err), LessonCommandResult::failed);
    }
    EXPECT_EQ(err.str(), "smith-tutor: " + target.string() + " could not be written in full\n");
    // The part that did fit must be gone too; otherwise a second try would be refused because the
    // file exists already.
    EXPECT_FALSE(fs::exists(target));
}

TEST(CheckLessonsCommand, SaysOkWithTheCountsOrListsEveryProblem) {
    testing::TempFolder folder;
    const fs::path good = folder.path() / "good.toml";
    std::ofstream(good) << lessonFileText(builtInTutorial());
    const fs::path bad = folder.path() / "bad.toml";
    std::ofstream(bad) << "title = 7\n";

    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(checkLessonsCommand(good.string(), out, err), LessonCommandResult::done);
    EXPECT_THAT(out.str(), StartsWith(good.string() + ": ok: 6 sections, 24 examples\n"
                                                      "example 101: 29 points; ends at "))
        << "the ok line, then where each sweep ends";
    EXPECT_THAT(err.str(), IsEmpty());

    // Drops the first call's ok line, so that the empty output expected below is the second
    // call's. The error stream was just found empty and needs no reset.
    out.str("");
    EXPECT_EQ(checkLessonsCommand(bad.string(), out, err), LessonCommandResult::refused);
    EXPECT_THAT(out.str(), IsEmpty());
    EXPECT_THAT(err.str(), HasSubstr(bad.string() + ":1:"));
    // MatchesRegex must match the whole text, so a line without a line and column number fails
    // here, as does a last line without its newline.
    EXPECT_THAT(err.str(), MatchesRegex("([^\n]*:[0-9]+:[0-9]+: [^\n]+\n)+"));

    err.str("");
    EXPECT_EQ(loadLessonsForRun(bad.string(), err), LessonCommandResult::refused);
    EXPECT_THAT(err.str(), HasSubstr(bad.string() + ":1:"));
}

}  // namespace
}  // namespace smith
