// The smith-tutor command line: help and version, the refusals that must stop it before
// the tutorial starts, and the choice of host and adapter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

// The program is started as a process through runTutor, and its exit code, outputs, trace records
// and files are read back. Tests of the bare command line switch headless and withOut off and put
// their options in arguments. Where a run must stop early it is given no vq.cfg, so finding that
// file afterwards means that the tutorial started. The exit codes tell the endings apart: 0 for an
// answer, 1 for a failure while working, 2 for a command line or host that cannot be used, and 124
// for a key script that has run out.
TEST(CommandLine, HelpNamesEveryOptionKeyNameAndExitCode) {
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        TutorRun run = runTutor({.videoConfig = std::nullopt,
                                 .arguments = {flag},
                                 .headless = false,
                                 .withOut = false});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_THAT(run.err, IsEmpty());
        for (const char* text :
             {"Usage: smith-tutor", "--window",  "--terminal", "--headless",   "--adapter",
              "hercules",           "none",      "--mute",     "--fullscreen", "--scale N",
              "--keys KEYS",        "--out DIR", "--version",  "{Esc}",        "{PgDn}",
              "{F1}..{F10}",        "{xHH}",     "124",        "vq.cfg",       "dirovo"}) {
            EXPECT_THAT(run.out, HasSubstr(text));
        }
        // The help is read in an 80-column terminal.
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            // The limit is strict: a line of 79 passes and one of 80 fails. The size is in bytes,
            // so a character outside ASCII counts more than once.
            EXPECT_LT(line.size(), 80u) << line;
        }
        EXPECT_EQ(run.workFile("vq.cfg"), std::nullopt) << "the tutorial ran";
    }
}

TEST(CommandLine, VersionGivesTheNameAndANumber) {
    TutorRun run = runTutor({.arguments = {"--version"}, .headless = false, .withOut = false});
    EXPECT_EQ(run.exitCode, 0);
    // Three numbers joined by dots must come right before the final line end: "1.2.3" passes,
    // while "1.2" and "1.2.3-beta" do not.
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(^smith-tutor .*\d+\.\d+\.\d+\n$)")))
        << run.out;
}

// As any standard tool: text that could not be written is not a success.
TEST(CommandLine, HelpAndVersionThatCannotBeWrittenExit1) {
    // The two outputs fail in different ways: a full one can be opened but takes no data, a closed
    // one is no valid descriptor at all. Buffered output may report either failure as late as the
    // flush, so the exit code can be settled only after that.
    struct Case {
        const char* name;
        const char* flag;
        StandardOutput output;
        const char* reason;
    } const cases[] = {
        {"help to a full disk", "--help", StandardOutput::full, "No space left on device"},
        {"help to a closed output", "--help", StandardOutput::closed, "Bad file descriptor"},
        {"version to a full disk", "--version", StandardOutput::full, "No space left on device"},
        {"version to a closed output", "--version", StandardOutput::closed, "Bad file descriptor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorRun run = runTutor({.arguments = {c.flag},
                                 .headless = false,
                                 .withOut = false,
                                 .standardOutput = c.output});
        EXPECT_EQ(run.exitCode, 1);
        // The whole error text is compared, so no usage lines may follow: the command line was
        // right, and the exit code is 1 and not 2 for the same reason.
        EXPECT_EQ(run.err,
                  std::string("smith-tutor: cannot write to standard output: ") + c.reason + "\n");
    }
}

TEST(CommandLine, UsageErrorsStopBeforeTheTutorialWithExit2) {
    // Rows about a single option add --headless, so that a missing host or companion option is not
    // what gets reported. Adapter names are matched with their case, so "VGA" is refused where
    // "vga" is a card. "--keys" at the end lacks its value, whereas --out "" has one that is
    // empty; both are refused.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* message;
    } const cases[] = {
        {"unknown option", {"--colour"}, "--colour"},
        {"an argument", {"--headless", "tutorial"}, "tutorial"},
        {"two hosts", {"--window", "--headless"}, "excludes"},
        {"terminal and headless", {"--headless", "--terminal"}, "excludes"},
        {"keys without headless", {"--keys", "x"}, "--keys requires --headless"},
        {"out without headless", {"--out", "o"}, "--out requires --headless"},
        {"unknown adapter", {"--headless", "--adapter", "mda"}, "mda"},
        {"adapter in capitals", {"--headless", "--adapter", "VGA"}, "VGA"},
        {"scale zero", {"--headless", "--scale", "0"}, "--scale"},
        {"scale not a number", {"--headless", "--scale", "big"}, "--scale"},
        {"keys without a value", {"--headless", "--keys"}, "--keys"},
        {"an empty output folder", {"--headless", "--out", ""}, "--out: needs a folder name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorRun run = runTutor({.videoConfig = std::nullopt,
                                 .arguments = c.arguments,
                                 .headless = false,
                                 .withOut = false});
        EXPECT_EQ(run.exitCode, 2);
        // The user gets the fault itself, the usage lines and a pointer to the full help.
        EXPECT_THAT(run.err, AllOf(HasSubstr(c.message), HasSubstr("Usage: smith-tutor"),
                                   HasSubstr("--help")));
        EXPECT_THAT(run.out, IsEmpty());
        EXPECT_EQ(run.workFile("vq.cfg"), std::nullopt) << "the tutorial ran";
    }
}

TEST(CommandLine, BadKeyScriptsStopBeforeAnythingIsWritten) {
    // Positions in the message count from 1 and point at the opening brace: in "  {Escape}" two
    // blanks come first, so the brace is character 3. A brace must be closed, and the x form takes
    // exactly two hex digits: {x7} has one, and the G of {xG0} is not a digit.
    struct Case {
        const char* keys;
        const char* message;
    } const cases[] = {
        {"  {Escape}", "unknown key name {Escape} at character 3"},
        {"{", "without its \"}\""},
        {"ab{Enter", "without its \"}\""},
        {"{x7}", "two hex digits"},
        {"{xG0}", "two hex digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TutorRun run = runTutor({.videoConfig = std::nullopt, .keys = c.keys});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, AllOf(HasSubstr("--keys"), HasSubstr(c.message)));
        // The script has to be read to its end before the output folder is made; "ab{Enter" begins
        // with two good keys and must still leave nothing behind.
        EXPECT_FALSE(fs::exists(run.outDir)) << "output begun for a script that cannot run";
        EXPECT_EQ(run.workFile("vq.cfg"), std::nullopt) << "the tutorial ran";
    }
}

TEST(CommandLine, AnOutputFolderThatCannotBeMadeEndsWith1) {
    // This first run serves to provide a working folder, which the second run shares through
    // sameFolderAs. It must stay alive until then, as it is passed by pointer.
    TutorRun blocker = runTutor({.keys = "", .withOut = false});
    // An ordinary file stands where a parent folder is needed, so making "out" beneath it fails
    // whatever rights the user has. A folder without write permission would not stop a superuser.
    fs::path file = blocker.workDir / "not-a-folder";
    std::ofstream(file) << "x";
    TutorRun run = runTutor({.keys = "",
                             .arguments = {"--out", (file / "out").string()},
                             .withOut = false,
                             .sameFolderAs = &blocker});
    // The options are well formed and it is the file system that refuses, hence 1 and not the 2 of
    // a usage error.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err,
                AllOf(HasSubstr("cannot create the output folder"), HasSubstr("not-a-folder")));
}

TEST(CommandLine, WithoutAHostOptionOrAnyScreenItSaysSoWithExit2) {
    // X11 and Wayland programs find their screen through these two variables. They are taken out
    // of the environment so that the result is the same on a desktop as on a machine without a
    // screen.
    TutorRun run =
        runTutor({.videoConfig = std::nullopt,
                  .headless = false,
                  .withOut = false,
                  .environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, AllOf(HasSubstr("no host"), HasSubstr("--headless")));
    EXPECT_EQ(run.workFile("vq.cfg"), std::nullopt) << "the tutorial ran";
}

TEST(CommandLine, TheTerminalHostNeedsATerminal) {
    // The parser accepts --terminal by itself; it is the lack of a terminal to draw on that stops
    // this run, and it ends with 2 like a usage error.
    TutorRun run = runTutor({.videoConfig = std::nullopt,
                             .arguments = {"--terminal"},
                             .headless = false,
                             .withOut = false});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr("terminal"));
    EXPECT_EQ(run.workFile("vq.cfg"), std::nullopt) << "the tutorial ran";
}

// The first graphics mode start-up enters shows which card the PC was given.
TEST(CommandLine, AutoAdapterIsTheCardThatVqCfgNames) {
    // The expected values are those of the first graphmode record. EGA and VGA give the same one,
    // as they share a driver name and a first mode. In "CH" the H comes last and decides, so the
    // screen is 720 by 348 and not the 640 by 200 of a C.
    struct Case {
        const char* name;
        const char* videoConfig;
        std::vector<std::string> arguments;
        const char* driver;
        std::int64_t mode, width, height;
    } const cases[] = {
        {"C", "C", {}, "CGA", 4, 640, 200},
        {"E", "E", {}, "EGA/VGA", 0, 640, 200},
        {"V", "V", {"--adapter", "auto"}, "EGA/VGA", 0, 640, 200},
        {"H", "H", {}, "Herc", 0, 720, 348},
        {"last letter decides", "CH", {}, "Herc", 0, 720, 348},
        {"explicit EGA", "E", {"--adapter", "ega"}, "EGA/VGA", 0, 640, 200},
        {"explicit Hercules", "H", {"--adapter", "hercules"}, "Herc", 0, 720, 348},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorRun run =
            runTutor({.videoConfig = c.videoConfig, .keys = "", .arguments = c.arguments});
        // With an empty key script the run goes on until it first asks for a key and then ends
        // with 124. That is the expected end here, well after the first graphics mode was entered.
        EXPECT_EQ(run.exitCode, 124) << run.err;
        std::vector<TraceRecord> modes = run.recordsOf("graphmode");
        // Fatal, because the checks below read the first record.
        ASSERT_FALSE(modes.empty());
        EXPECT_EQ(modes[0].text("driver"), c.driver);
        EXPECT_EQ(modes[0].integer("mode"), c.mode);
        EXPECT_EQ(modes[0].integer("width"), c.width);
        EXPECT_EQ(modes[0].integer("height"), c.height);
        // The file must hold the same text after the run: reading the card from it, or overriding
        // it with --adapter, does not rewrite it.
        EXPECT_EQ(run.workFile("vq.cfg"), c.videoConfig) << "vq.cfg changed";
    }
}

TEST(CommandLine, NoGraphicsCardEndsWithItsThreeLinesAndExit1) {
    TutorRun run = runTutor({.keys = "", .arguments = {"--adapter", "none"}});
    // The key script is empty here too, so 1 instead of 124 shows that the program ended by itself
    // before it asked for a key.
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> lines = run.linesWritten();
    // The three lines are counted from the end, since others may come before them. The check is
    // fatal because the size is unsigned: with two lines, size() - 3 would wrap round to a huge
    // index.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_THAT(lines[lines.size() - 3], ::testing::StartsWith("Graphics Error: "));
    EXPECT_EQ(lines[lines.size() - 2], "You probably don't have a graphics card!");
    EXPECT_EQ(lines[lines.size() - 1], "Program Aborted...");
    EXPECT_TRUE(run.recordsOf("key").empty()) << "it waited for a key";
    EXPECT_THAT(run.err, IsEmpty()) << "the key script was asked for";
}

}  // namespace
}  // namespace smith::e2e
