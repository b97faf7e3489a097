// The handout's folder in process: a second export into a folder that one holds, a full
// disk at each step of an export, and a marker no export could have written.
#include "export/handout_folder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "file_size_limit.h"
#include "temp_folder.h"

namespace smith::testing {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

std::map<std::string, std::string> filesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(file),
                                                   std::istreambuf_iterator<char>()};
    }
    return files;
}

// A small export: two pages.
void exportInto(const fs::path& folder, std::string_view text = "page") {
    HandoutFolder handout(folder);
    handout.write("101-page-1.txt", text);
    handout.write("101-page-2.txt", text);
    handout.finish();
}

class HandoutFolderTest : public TempFolderTest {
  protected:
    fs::path handout() const { return folder_ / "handout"; }
};

// The lock is on the folder itself, as another export would hold it.
TEST_F(HandoutFolderTest, AFolderAnotherExportHoldsIsRefusedUntouched) {
    exportInto(handout());
    const std::map<std::string, std::string> before = filesOf(handout());
    const int held = open(handout().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_THAT([&] { exportInto(handout(), "again"); },
                ::testing::ThrowsMessage<HandoutRefused>(HasSubstr("another export is writing")));
    EXPECT_EQ(filesOf(handout()), before);
    close(held);
    EXPECT_NO_THROW(exportInto(handout(), "again"));
}

// A marker is a file like any other, and anyone may write one: whatever it lists, an
// export removes only names of the forms an export writes.
TEST_F(HandoutFolderTest, AForgedMarkerRemovesOnlyNamesAnExportWrites) {
    exportInto(handout());
    std::string marker = filesOf(handout()).at(kHandoutMarkerName);  // the export's two pages
    const char* const mine[] = {"notes.txt",     "101-notes.txt",
                                "1-chart.png",   "section-r-closing.txt",
                                "101-page-.txt", "index.htm"};
    const char* const exports[] = {"index.html",           "999-page-12.txt", "101-schematic.png",
                                   "101-chart.png",        "101-chart.svg",   "101-locus.csv",
                                   "section-R-closing.txt"};
    for (const char* name : mine) {
        std::ofstream(handout() / name) << "someone's";
        marker += std::string(name) + "\n";
    }
    for (const char* name : exports) {
        std::ofstream(handout() / name) << "an export's";
        marker += std::string(name) + "\n";
    }
    std::ofstream(handout() / kHandoutMarkerName) << marker;
    exportInto(handout());
    const std::map<std::string, std::string> files = filesOf(handout());
    for (const char* name : mine) {
        EXPECT_EQ(files.at(name), "someone's") << name;
    }
    for (const char* name : exports) {
        EXPECT_FALSE(files.contains(name) && files.at(name) == "an export's") << name;
    }
}

// Whichever step the disk fills at, the next export takes the folder and leaves only
// its own files there.
TEST_F(HandoutFolderTest, AFullDiskLeavesAFolderTheNextExportTakes) {
    exportInto(folder_ / "measure");
    const rlim_t marker = filesOf(folder_ / "measure").at(kHandoutMarkerName).size();
    const rlim_t heading = marker - 2 * std::string_view("101-page-N.txt\n").size();
    const std::string page(1000, 'x');
    struct Case {
        const char* name;
        rlim_t fileSizeLimit;
    };
    const Case cases[] = {
        {"nothing fits", 0},
        {"the marker's heading is cut", heading / 2},
        {"a name in the marker is cut", heading + 3},
        {"a page does not fit", heading + 100},
    };
    for (const bool earlierExport : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (earlierExport ? ", over an export" : ""));
            fs::remove_all(handout());
            if (earlierExport) {
                exportInto(handout());
            }
            {
                const FileSizeLimit full(c.fileSizeLimit);
                EXPECT_THROW(exportInto(handout(), page), std::runtime_error);
            }
            EXPECT_NO_THROW(exportInto(handout(), "after"));
            std::map<std::string, std::string> files = filesOf(handout());
            files.erase(kHandoutMarkerName);
            EXPECT_EQ(files, (std::map<std::string, std::string>{{"101-page-1.txt", "after"},
                                                                 {"101-page-2.txt", "after"}}));
        }
    }
}

// A marker larger than any export writes is refused after its first bytes.
TEST_F(HandoutFolderTest, AHugeMarkerIsRefusedUnread) {
    exportInto(handout());
    const int marker = open((handout() / kHandoutMarkerName).c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(marker, 0);
    ASSERT_EQ(ftruncate(marker, off_t{1} << 30), 0) << "a sparse gibibyte";
    close(marker);
    EXPECT_THAT([&] { exportInto(handout()); },
                ::testing::ThrowsMessage<HandoutRefused>(HasSubstr("not an earlier handout")));
}

}  // namespace
}  // namespace smith::testing
