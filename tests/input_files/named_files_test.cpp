// The sources of the files a document names: on disk in its folder and below, held in
// memory, or only asked for.
#include "input_files/named_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "temp_folder.h"

namespace smith {
namespace {

namespace fs = std::filesystem;

TEST(NamedFiles, OnDiskAFileInTheFolderIsReadAndALinkOutOfItIsNot) {
    testing::TempFolder outside;
    std::ofstream(outside.path() / "far.s1p") << "far";
    testing::TempFolder folder;
    fs::create_directory(folder.path() / "data");
    std::ofstream(folder.path() / "data/near.s1p") << "near";
    fs::create_symlink(outside.path() / "far.s1p", folder.path() / "far.s1p");
    FilesInFolder files(folder.path());

    const NamedFileRead near = files.read("data/near.s1p", 100);
    EXPECT_FALSE(near.leadsOutOfFolder);
    EXPECT_EQ(near.file.outcome, PlainFileOutcome::read);
    EXPECT_EQ(near.file.text, "near");
    EXPECT_TRUE(files.read("far.s1p", 100).leadsOutOfFolder);
    EXPECT_EQ(files.read("data/near.s1p", 3).file.outcome, PlainFileOutcome::tooLarge);
}

TEST(NamedFiles, InMemoryAsOnDisk) {
    FilesInMemory files(FileTexts{{"ant.s1p", "0123456789"}});
    const NamedFileRead held = files.read("ant.s1p", 10);
    EXPECT_EQ(held.file.outcome, PlainFileOutcome::read);
    EXPECT_EQ(held.file.text, "0123456789");
    EXPECT_EQ(files.read("ant.s1p", 9).file.outcome, PlainFileOutcome::tooLarge);
    const NamedFileRead missing = files.read("other.s1p", 10);
    EXPECT_EQ(missing.file.outcome, PlainFileOutcome::unreadable);
    EXPECT_EQ(missing.file.errorNumber, ENOENT);
}

TEST(NamedFiles, AskedForKeepsEachNameOnceInTheOrderAskedAndGivesNone) {
    FilesAskedFor files;
    for (const char* name : {"b.s1p", "a.s1p", "b.s1p"}) {
        EXPECT_EQ(files.read(name, 100).file.outcome, PlainFileOutcome::unreadable);
    }
    EXPECT_EQ(files.names(), (std::vector<std::string>{"b.s1p", "a.s1p"}));
}

}  // namespace
}  // namespace smith
