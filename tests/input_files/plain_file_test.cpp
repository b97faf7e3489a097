// Reading the files others wrote: as many bytes as the file holds, up to the limit, also
// where the system does not say the size; and where a name leads once its links are
// followed.
#include "input_files/plain_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "temp_folder.h"

namespace smith {
namespace {

namespace fs = std::filesystem;

TEST(PlainFile, ReadsUpToTheLimitAndRefusesAByteMore) {
    testing::TempFolder folder;
    const fs::path path = folder.path() / "f";
    constexpr std::size_t kLimit = 10000;
    for (const std::size_t size : {std::size_t{0}, kLimit, kLimit + 1}) {
        SCOPED_TRACE(size);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, 'x');
        const PlainFileRead file = readPlainFile(path, kLimit);
        EXPECT_EQ(file.outcome,
                  size > kLimit ? PlainFileOutcome::tooLarge : PlainFileOutcome::read);
        EXPECT_EQ(file.text, size > kLimit ? "" : std::string(size, 'x'));
    }
}

// The system's own files say they hold nothing and hold a page or more.
TEST(PlainFile, ReadsAFileLongerThanItsSaidSize) {
    const PlainFileRead status = readPlainFile("/proc/self/status", 1 << 20);
    ASSERT_EQ(status.outcome, PlainFileOutcome::read);
    EXPECT_NE(status.text.find("\nPid:"), std::string::npos) << status.text;
    EXPECT_EQ(readPlainFile("/proc/self/status", 16).outcome, PlainFileOutcome::tooLarge);
}

TEST(PlainFile, ANameLeadsWithinTheFolderOnlyWhereItsLinksStayInside) {
    testing::TempFolder folder;
    testing::TempFolder elsewhere;
    const fs::path inside = folder.path() / "lesson";
    fs::create_directories(inside / "data");
    std::ofstream(inside / "data/a.s1p") << "x";
    std::ofstream(elsewhere.path() / "b.s1p") << "x";
    fs::create_symlink("data/a.s1p", inside / "near.s1p");
    fs::create_symlink(elsewhere.path() / "b.s1p", inside / "far.s1p");
    fs::create_symlink("..", inside / "up");
    EXPECT_EQ(pathWithinFolder(inside, "near.s1p"), fs::canonical(inside / "data/a.s1p"));
    EXPECT_EQ(pathWithinFolder(inside, "far.s1p"), std::nullopt);
    EXPECT_EQ(pathWithinFolder(inside, "up/lesson/data/a.s1p"),
              fs::canonical(inside / "data/a.s1p"));
    EXPECT_EQ(pathWithinFolder(inside, "missing.s1p"), inside / "missing.s1p");
}

}  // namespace
}  // namespace smith
