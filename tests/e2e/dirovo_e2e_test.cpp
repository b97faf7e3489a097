// dirovo, the installation program: the letter it writes, its refusals, and that a
// failed write leaves nothing half done.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

// Directory iteration has no fixed order, so the names are sorted to compare with a literal list.
// Hidden names are included, so a leftover temporary file shows up whatever it is called. A folder
// that cannot be opened throws.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Its messages are its report: one that is lost is said on stderr. Once vq.cfg is
// written, that is not a failure (exit 1 means not written); the usage lost is one.
TEST(Dirovo, MessagesThatCannotBeWrittenAreReportedWithoutDenyingTheFile) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        StandardOutput output;
        const char* reason;
        int exitCode;
        const char* written;  // vq.cfg afterwards; nullptr: none
    } const cases[] = {
        {"written to a full disk",
         {"vga"},
         StandardOutput::full,
         "No space left on device",
         0,
         "V"},
        {"written to a closed output",
         {"cga"},
         StandardOutput::closed,
         "Bad file descriptor",
         0,
         "C"},
        {"help to a full disk",
         {"--help"},
         StandardOutput::full,
         "No space left on device",
         1,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No vq.cfg is there at the start, so one found afterwards was written by this run.
        TutorRun run =
            runDirovo(c.arguments, {.videoConfig = std::nullopt, .standardOutput = c.output});
        EXPECT_EQ(run.exitCode, c.exitCode);
        std::string expectedError =
            std::string("dirovo: cannot write to standard output: ") + c.reason + "\n";
        // The expected text grows with the outcome: "vga" on a full disk must give two lines and
        // exit code 0, "--help" one line and exit code 1.
        if (c.written != nullptr) {
            expectedError += "dirovo: vq.cfg was written all the same\n";
        }
        EXPECT_EQ(run.workFile("vq.cfg"),
                  c.written != nullptr ? std::optional<std::string>(c.written) : std::nullopt);
        // The whole of stderr is compared, so an extra or repeated message fails the case too.
        EXPECT_EQ(run.err, expectedError);
    }
}

struct TerminalRun {
    // Stays -1 when the fork fails, and is set to -1 when a signal ends the program, so neither
    // passes for a real exit code.
    int exitCode = -1;
    std::string screen;  // what dirovo wrote, with the echo of what was typed
};

// dirovo without an argument on a pseudo-terminal, with `typed` already typed ahead.
TerminalRun runDirovoOnTerminal(const fs::path& workDir, std::string_view typed) {
    // An idle wait ends after this long, which brings the loop back to its check of the deadline.
    constexpr int kPollMs = 100;
    constexpr auto kTimeLimit = std::chrono::seconds(20);
    TerminalRun run;
    int terminal = -1;
    // The child gets the new terminal as stdin, stdout and stderr; the parent keeps the other end
    // in `terminal`, to type into and to read the screen from.
    pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) {
        ADD_FAILURE() << "forkpty failed";
        return run;
    }
    if (pid == 0) {
        if (chdir(workDir.c_str()) == 0) {
            execl(DIROVO_PATH, DIROVO_PATH, static_cast<char*>(nullptr));
        }
        // Reached only when chdir or execl failed. _exit skips the exit handlers and the buffered
        // output copied from the test process, and 127 matches none of the expected codes.
        _exit(127);
    }
    // The terminal holds these bytes until the program reads them, so no waiting for the question
    // is needed. Ctrl-D on an empty line reaches the reader as end of input.
    EXPECT_EQ(write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    for (;;) {
        pollfd ready{terminal, POLLIN, 0};
        // Checked before each wait, so a program that keeps printing is stopped as well as a
        // silent one.
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "dirovo still running; it showed:\n" << run.screen;
            kill(pid, SIGKILL);
            break;
        }
        // 0 is a timeout and -1 an error such as an interrupted call; both try again until the
        // deadline. A closed far side gives a positive result, so the read below sees it.
        if (poll(&ready, 1, kPollMs) <= 0) {
            continue;
        }
        char buffer[512];
        ssize_t count = read(terminal, buffer, sizeof buffer);
        if (count <= 0) {  // EIO: the program has gone and closed its side
            break;
        }
        run.screen.append(buffer, static_cast<std::size_t>(count));
    }
    int status = 0;
    // Collects the child after either way out of the loop, so no zombie is left; after SIGKILL the
    // status is no normal exit.
    waitpid(pid, &status, 0);
    close(terminal);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(Dirovo, AsksOnATerminalUntilItGetsAnAnswer) {
    struct Case {
        const char* name;
        const char* typed;
        int exitCode;
        std::optional<std::string> written;
        const char* shown;
    } const cases[] = {
        {"a number", "3\n", 0, "V", "written for VGA"},
        {"a name", "hercules\n", 0, "H", "written for Hercules"},
        {"a wrong answer, then a number", "7\nx\n1\n", 0, "C", "Please type a number"},
        {"an empty line cancels", "\n", 1, std::nullopt, "unchanged"},
        // Ctrl-D: the answer goes on a line of its own, not after the question.
        {"end of input cancels", "\x04", 1, std::nullopt, "cancel): \r\nNothing chosen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asking for help writes no vq.cfg, so the run only supplies an empty working folder.
        // `folder` stays in scope until its file has been read below.
        TutorRun folder = runDirovo({"--help"}, {.videoConfig = std::nullopt});  // a fresh folder
        TerminalRun run = runDirovoOnTerminal(folder.workDir, c.typed);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.screen;
        // The menu line must appear in every case, cancelled ones included. The terminal turns
        // "\n" into "\r\n" on output, hence the "\r\n" in the last case's text.
        EXPECT_THAT(run.screen, AllOf(HasSubstr("4  Hercules"), HasSubstr(c.shown)));
        EXPECT_EQ(folder.workFile("vq.cfg"), c.written);
    }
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
        // Exactly one letter, without a line end: any rest of the ten bytes of "Hercules\r\n"
        // would fail here.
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
        // Bad usage is 2, apart from the 1 of a question cancelled on a terminal or a failed
        // write.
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
    // The first run's file has to go before a folder can take its name.
    fs::remove(blocked.workDir / "vq.cfg");
    fs::create_directory(blocked.workDir / "vq.cfg");
    TutorRun run = runDirovo({"vga"}, {.sameFolderAs = &blocked});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("vq.cfg"));
    EXPECT_TRUE(fs::is_directory(run.workDir / "vq.cfg"));
    // The folder is the only entry, so the temporary file was removed after the failed rename.
    EXPECT_EQ(filesIn(run.workDir), std::vector<std::string>{"vq.cfg"});
}

TEST(Dirovo, AReadOnlyFolderIsReportedAndKeepsItsFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    TutorRun first = runDirovo({"cga"}, {.videoConfig = std::nullopt});
    // Without write permission on the folder no entry can be created or renamed in it, even though
    // vq.cfg itself stays writable.
    fs::permissions(first.workDir, fs::perms::owner_write, fs::perm_options::remove);
    TutorRun run = runDirovo({"vga"}, {.sameFolderAs = &first});
    // Given back before the checks, so the folder can be cleaned up whatever they find.
    fs::permissions(first.workDir, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("cannot"));
    // "C" comes from the first run; "V" would mean the refused run had replaced it.
    EXPECT_EQ(run.workFile("vq.cfg"), "C");
    EXPECT_EQ(filesIn(run.workDir), std::vector<std::string>{"vq.cfg"});
}

}  // namespace
}  // namespace smith::e2e
