// A shared link's lesson in the workbench: its problems said against the link, not a
// file the student cannot see, and none of them stops the workbench.
#include "workbench/workbench_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "temp_folder.h"

namespace smith {
namespace {

TEST(SharedLink, ItsProblemsAreSaidByLineOfTheLinksLesson) {
    struct Case {
        const char* name;
        const char* lesson;
        // One entry for each line said, in order; empty where the lesson is sound and nothing may
        // be said.
        std::vector<std::string> said;
    } cases[] = {
        {"sound",
         "[[section]]\nkey = \"X\"\ntitle = \"W\"\n[[section.example]]\nnumber = 1\n"
         "pages = [\"Example 1\"]\nsweep = { steps = 1 }\n",
         {}},
        {"a faulty value",
         "[[section]]\nkey = \"X\"\ntitle = \"W\"\n[[section.example]]\n"
         "number = 1\npages = [\"Example 1\"]\nsweep = { steps = 0 }\n",
         {"line 7 of the shared link's lesson: \"sweep.steps\" must be from 1 to 1000, not 0"}},
        {"a warning",
         "[[section]]\nkey = \"X\"\ntitle = \"W\"\n[[section.example]]\nnumber = 1\n"
         "pages = [\"Example 1\"]\nsweep = { steps = 1 }\nfrequency_mhz = 2e8\n",
         {"line 8 of the shared link's lesson: warning: frequency_mhz is in MHz: 200000000 MHz "
          "is 200 THz"}},
        {"no TOML",
         "[[section]\n",
         {"line 1 of the shared link's lesson: Error while parsing table header: expected ']', "
          "saw '\\n'"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        testing::TempFolder folder;
        const std::filesystem::path file = folder.path() / "linked-network.toml";
        // The stream is a temporary, closed at the end of this statement, so the whole lesson is
        // in the file before it is read below.
        std::ofstream(file) << row.lesson;
        std::ostringstream errors;
        prepareWorkbenchFromSharedLink(file, errors);
        std::vector<std::string> lines;
        std::istringstream said(errors.str());
        for (std::string line; std::getline(said, line);) {
            lines.push_back(line);
        }
        // The whole list is compared, so an extra message or one that names the file's path fails
        // as well.
        EXPECT_EQ(lines, row.said);
    }
}

}  // namespace
}  // namespace smith
