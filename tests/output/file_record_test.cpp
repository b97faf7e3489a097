// The record of the files a run created in a folder: what counts as an earlier run's
// record, what it names, what it removes, and what a run that fails halfway (a name in
// the way, a full disk) leaves in it.
#include "output/file_record.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "temp_folder.h"

namespace smith {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

constexpr const char* kRecordName = ".record";
constexpr std::string_view kHeading = "files of a test run\n";

// The test's runs write text files only.
bool isTextFileName(std::string_view name) {
    return name.ends_with(".txt");
}

std::string contentsOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class FileRecordTest : public testing::TempFolderTest {
  protected:
    fs::path recordPath() const { return folder_ / kRecordName; }
    std::optional<std::vector<std::string>> earlier() const {
        return readFileRecord(recordPath(), kHeading, isTextFileName);
    }
    void plantRecord(const std::string& text) const {
        std::ofstream(recordPath(), std::ios::binary) << text;
    }
};

TEST_F(FileRecordTest, ARunsRecordNamesTheFilesItCreatedInOrder) {
    FileRecord record(folder_, kRecordName, kHeading);
    record.writeFile("one.txt", "1");
    std::ofstream(folder_ / "two.txt") << "2";
    record.add("two.txt");
    record.finish();
    EXPECT_EQ(earlier(), (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_EQ(contentsOf(folder_ / "one.txt"), "1");
}

// Only whole lines under the heading count, and only plain names in the folder of the
// forms a run writes: a record is easily forged.
TEST_F(FileRecordTest, AnEarlierRecordNamesOnlyWholeLinesOfPlainNames) {
    const std::string heading(kHeading);
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"only the heading", heading, {}},
        {"a last line cut short", heading + "a.txt\nb.t", {"a.txt"}},
        {"paths out of the folder", heading + "../a.txt\nsub/b.txt\n..\n.\n\nc.txt\n", {"c.txt"}},
        {"names no run writes", heading + "thesis.tex\na.txt\n.bashrc\n", {"a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plantRecord(c.text);
        EXPECT_EQ(earlier(), c.names);
    }
}

TEST_F(FileRecordTest, NoRecordOfOursIsNoEarlierRun) {
    EXPECT_EQ(earlier(), std::nullopt) << "none at all";
    plantRecord("another program's list\na.txt\n");
    EXPECT_EQ(earlier(), std::nullopt) << "another heading";
    plantRecord(std::string(kHeading.substr(0, 5)));
    EXPECT_EQ(earlier(), std::nullopt) << "a heading cut short";

    fs::remove(recordPath());
    std::ofstream(folder_ / "elsewhere") << kHeading << "a.txt\n";
    fs::create_symlink(folder_ / "elsewhere", recordPath());
    EXPECT_EQ(earlier(), std::nullopt) << "a link";

    fs::remove(recordPath());
    ASSERT_EQ(mkfifo(recordPath().c_str(), 0600), 0);
    EXPECT_EQ(earlier(), std::nullopt) << "a pipe, which no one writes: not waited for";

    // In a shared folder (/tmp) another user may plant a record naming this user's files.
    fs::remove(recordPath());
    plantRecord(std::string(kHeading) + "a.txt\n");
    constexpr uid_t kSomeoneElse = 65534;
    if (chown(recordPath().c_str(), kSomeoneElse, kSomeoneElse) == 0) {
        EXPECT_EQ(earlier(), std::nullopt) << "another user's";
    }
}

// A huge planted record is refused after its first bytes, not read whole.
TEST_F(FileRecordTest, ARecordLargerThanAnyRunWritesIsNotOurs) {
    std::string names;
    while (kHeading.size() + names.size() + 6 <= kLargestFileRecordBytes) {
        names += "a.txt\n";
    }
    plantRecord(std::string(kHeading) + names);
    ASSERT_TRUE(earlier().has_value()) << "the largest record is read";
    std::ofstream(recordPath(), std::ios::app) << std::string(6, 'x');
    EXPECT_EQ(earlier(), std::nullopt);

    const int file = open(recordPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(file, 0);
    ASSERT_EQ(write(file, kHeading.data(), kHeading.size()), static_cast<ssize_t>(kHeading.size()));
    ASSERT_EQ(ftruncate(file, off_t{1} << 30), 0) << "a sparse gibibyte";
    close(file);
    EXPECT_EQ(earlier(), std::nullopt);
}

// Removing an earlier run's files takes only regular files: a link or a folder by one of
// its names is not the run's.
TEST_F(FileRecordTest, RemovingTakesTheRecordAndItsRegularFilesOnly) {
    for (const char* name : {"ours.txt", "mine.txt"}) {
        std::ofstream(folder_ / name) << name;
    }
    fs::create_symlink(folder_ / "mine.txt", folder_ / "link.txt");
    fs::create_directory(folder_ / "folder.txt");
    plantRecord(std::string(kHeading) + "ours.txt\nlink.txt\nfolder.txt\nmissing.txt\n");
    removeRecordedFiles(folder_, kRecordName, *earlier());
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_THAT(left, ElementsAre("folder.txt", "link.txt", "mine.txt"));
}

// A name in the way is never written over nor recorded, so the next run leaves it too.
TEST_F(FileRecordTest, ANameInTheWayStaysOutOfTheRecord) {
    std::ofstream(folder_ / "taken.txt") << "someone's";
    {
        FileRecord record(folder_, kRecordName, kHeading);
        record.writeFile("first.txt", "1");
        EXPECT_THAT([&] { record.writeFile("taken.txt", "ours"); },
                    ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("taken.txt")));
    }
    EXPECT_EQ(earlier(), (std::vector<std::string>{"first.txt"}));
    EXPECT_EQ(contentsOf(folder_ / "taken.txt"), "someone's");
}

// A full disk at each step: the record is complete or gone, a file it names was created,
// and the next run can take the folder.
TEST_F(FileRecordTest, AFullDiskLeavesARecordTheNextRunCanUse) {
    const rlim_t heading = kHeading.size();
    struct Case {
        const char* name;
        rlim_t fileSizeLimit;
        std::vector<std::string> recorded;  // what the record left lists
        bool recordLeft;
    };
    const Case cases[] = {
        {"nothing fits", 0, {}, false},
        {"the heading is cut", heading / 2, {}, false},
        {"a file's name is cut", heading + 3, {}, true},
        {"a file's bytes do not fit", heading + 40, {"first.txt"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "run");
        const fs::path run = folder_ / "run";
        fs::create_directory(run);
        {
            const testing::FileSizeLimit full(c.fileSizeLimit);
            EXPECT_THROW(
                {
                    FileRecord record(run, kRecordName, kHeading);
                    record.writeFile("first.txt", std::string(100, 'x'));
                },
                std::runtime_error);
        }
        const std::optional<std::vector<std::string>> left =
            readFileRecord(run / kRecordName, kHeading, isTextFileName);
        EXPECT_EQ(left.has_value(), c.recordLeft);
        if (left) {
            EXPECT_EQ(*left, c.recorded);
            removeRecordedFiles(run, kRecordName, *left);
        }
        EXPECT_TRUE(fs::is_empty(run)) << "nothing is left that no record names";
    }
}

}  // namespace
}  // namespace smith
