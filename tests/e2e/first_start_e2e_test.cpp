// A first start in a folder without a usable vq.cfg: the workbench asks the installer's
// question (dirovo's choices and words) and writes the answer, or ends with nothing
// written; the tutorial and its lesson files keep the DOS configuration error page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr int kKeysRanOut = 124;  // headless: the script ended while a key was awaited
constexpr const char* kQuestion = "Which graphics adapter does this PC have?";
constexpr const char* kComplaint = "Please type a number from 1 to 4.";
constexpr const char* kFormTitle = " Calvera Smith Chart Tutorial: Workbench";
constexpr const char* kInstallerHint = "'dirovo vga'";

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The keys answer the question only: an answer leaves the script ending at the form.
struct QuestionCase {
    const char* name;
    std::optional<std::string> videoConfig;  // before the run; nullopt: none
    const char* keys;
    std::vector<std::string> arguments;  // before --explore
    std::optional<std::string> written;  // vq.cfg afterwards; nullopt: none
    const char* driver;                  // the card start-up finds; nullptr: no form
    std::size_t complaints;
};

void PrintTo(const QuestionCase& row, std::ostream* out) {
    *out << row.name;
}

class WorkbenchWithoutVideoConfig : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(WorkbenchWithoutVideoConfig, AsksTheInstallersQuestionFirst) {
    const QuestionCase& c = GetParam();
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--explore");
    const TutorRun run =
        runTutor({.videoConfig = c.videoConfig, .keys = c.keys, .arguments = arguments});

    EXPECT_THAT(
        run.textSnapshot(1),
        AllOf(Contains("Calvera video installation"), Contains(kQuestion), Contains("  1  CGA"),
              Contains("  4  Hercules"), Contains("Choice (1-4, Enter to cancel):")));
    const std::vector<std::string> lines = run.linesWritten();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kComplaint),
              static_cast<std::ptrdiff_t>(c.complaints));
    EXPECT_EQ(run.workFile("vq.cfg"), c.written);
    EXPECT_EQ(filesIn(run.workDir),
              c.written ? std::vector<std::string>{"vq.cfg"} : std::vector<std::string>{})
        << "a temporary file left behind";

    if (c.driver == nullptr) {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_THAT(run.recordsOf("graphmode"), IsEmpty()) << "the workbench started";
        EXPECT_THAT(run.finalTextSnapshot(), Contains("Nothing chosen; vq.cfg is unchanged."));
        EXPECT_THAT(run.err, HasSubstr(kInstallerHint));
        return;
    }
    EXPECT_EQ(run.exitCode, kKeysRanOut) << run.err;
    ASSERT_THAT(run.recordsOf("graphmode"), Not(IsEmpty()));
    EXPECT_EQ(run.recordsOf("graphmode").front().text("driver"), c.driver);
    const std::vector<std::string> form = run.finalTextSnapshot();
    ASSERT_THAT(form, Not(IsEmpty()));
    EXPECT_EQ(form.front(), kFormTitle);
    EXPECT_THAT(run.err, Not(HasSubstr(kInstallerHint)));
}

INSTANTIATE_TEST_SUITE_P(
    FirstStart, WorkbenchWithoutVideoConfig,
    ::testing::Values(
        QuestionCase{"VgaInAnEmptyFolder", std::nullopt, "3", {}, "V", "EGA/VGA", 0},
        // --adapter auto: the card is the one answered, from the first screen on.
        QuestionCase{"HerculesGivesTheHerculesCard", std::nullopt, "4", {}, "H", "Herc", 0},
        QuestionCase{"CgaAfterKeysThatAnswerNothing", std::nullopt, "x{F5}1", {}, "C", "CGA", 2},
        QuestionCase{"OverTheEmptyFileTheTutorialLeaves", "", "2", {}, "E", "EGA/VGA", 0},
        QuestionCase{"OverALetterThatNamesNoCard", "h", "4", {}, "H", "Herc", 0},
        QuestionCase{
            "ACardAskedForStays", std::nullopt, "4", {"--adapter", "vga"}, "H", "EGA/VGA", 0},
        QuestionCase{"EscapeWritesNothing", std::nullopt, "{Esc}", {}, std::nullopt, nullptr, 0},
        QuestionCase{"EnterWritesNothing", std::nullopt, "x{Enter}", {}, std::nullopt, nullptr, 1},
        QuestionCase{"QKeepsTheFileThatWasThere", "h", "q", {}, "h", nullptr, 0}),
    [](const ::testing::TestParamInfo<QuestionCase>& row) { return std::string(row.param.name); });

// The answer cannot land (a folder named vq.cfg): the DOS run-time error of a vq.cfg
// that cannot be created, and nothing left behind.
TEST(WorkbenchWithoutVideoConfig, AnAnswerThatCannotBeWrittenEndsWithTheRuntimeError) {
    const TutorRun folder =
        runTutor({.videoConfig = std::nullopt, .keys = "{Esc}", .arguments = {"--explore"}});
    fs::create_directory(folder.workDir / "vq.cfg");
    const TutorRun run =
        runTutor({.keys = "3", .arguments = {"--explore"}, .sameFolderAs = &folder});
    EXPECT_EQ(run.exitCode, 5) << run.err;
    EXPECT_THAT(run.linesWritten(), Contains("Runtime error 5"));
    EXPECT_TRUE(fs::is_directory(run.workDir / "vq.cfg"));
    EXPECT_EQ(filesIn(run.workDir), std::vector<std::string>{"vq.cfg"});
}

// The tutorial, built in or from a lesson file, shows the DOS page as it always did and
// leaves the empty file; it never asks.
TEST(TutorialWithoutVideoConfig, ShowsTheConfigurationErrorPageAndLeavesAnEmptyFile) {
    const std::string lesson =
        (fs::path(SMITH_SOURCE_DIR) / "examples" / "quarter-wave.toml").string();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--lessons", lesson}}) {
        SCOPED_TRACE(arguments.empty() ? "built in" : "--lessons");
        const TutorRun run =
            runTutor({.videoConfig = std::nullopt, .keys = "3", .arguments = arguments});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_THAT(run.linesWritten(),
                    ElementsAre("", "",
                                "There has been an error.  A bad or missing video "
                                "configuration",
                                "file was detected.  You must run the installation program,",
                                "titled \"DIROVO.exe\" before running VQ or DARE.", "",
                                ".......press any key.........."));
        EXPECT_EQ(run.recordsOf("key").size(), 1U);
        EXPECT_EQ(run.workFile("vq.cfg"), "");
        EXPECT_THAT(run.err, HasSubstr(kInstallerHint));
    }
}

}  // namespace
}  // namespace smith::e2e
