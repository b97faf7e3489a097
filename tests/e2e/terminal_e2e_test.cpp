// smith-tutor --terminal in a real terminal: a detached tmux session on a private
// server, keys sent to it, its pane captured. Checks what the student sees (pages,
// the menu, braille graphics with their texts) and that every way out leaves the
// terminal's settings as they were. Skipped where tmux is not installed.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr auto kCommandTimeLimit = 10s;
constexpr auto kScreenTimeLimit = 10s;
constexpr auto kPollInterval = 50ms;

struct CommandResult {
    int exitCode = -1;  // -1: killed at the time limit, or not run
    std::string output;
};

// Runs a program (no shell) with a time limit, its standard output captured.
CommandResult runCommand(const std::vector<std::string>& arguments) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(ends[1], STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDERR_FILENO);
        unsetenv("TMUX");  // a test run inside tmux must not talk to that server
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(ends[1]);
    CommandResult result;
    const auto deadline = std::chrono::steady_clock::now() + kCommandTimeLimit;
    int status = 0;
    bool exited = false;
    for (bool open = true; open && std::chrono::steady_clock::now() < deadline;) {
        pollfd ready{ends[0], POLLIN, 0};
        if (poll(&ready, 1, 20) > 0) {
            char buffer[4096];
            const ssize_t count = read(ends[0], buffer, sizeof buffer);
            open = count > 0;
            if (open) {
                result.output.append(buffer, static_cast<std::size_t>(count));
            }
        } else if (!exited && waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;  // its output may still be in the pipe: read until it is empty
        } else if (exited) {
            open = false;
        }
    }
    close(ends[0]);
    while (!exited && std::chrono::steady_clock::now() < deadline) {
        exited = waitpid(pid, &status, WNOHANG) == pid;
        if (!exited) {
            std::this_thread::sleep_for(2ms);
        }
    }
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return result;
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool tmuxInstalled() {
    return runCommand({"tmux", "-V"}).exitCode == 0;
}

std::string quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string readFile(const fs::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The tutorial in a tmux pane of its own server, whose socket is in the test's folder. Around it, a
// shell records the terminal settings before and after, the exit code, stderr and the program's
// pid. Ctrl-C reaches the shell too (no job control puts the program in a group of its own, as an
// interactive shell would): the shell waits it out with a trap.
class TutorInTmux {
  public:
    TutorInTmux(const std::vector<std::string>& arguments, int columns, int rows)
        : server_(folder_.path() / "tmux.socket") {
        std::ofstream(folder_.path() / "vq.cfg") << "V";
        std::string tutor = quoted(SMITH_TUTOR_PATH) + " --terminal --mute";
        for (const std::string& argument : arguments) {
            tutor += " " + quoted(argument);
        }
        start(tutor, columns, rows);
    }
    // Another command in the pane in place of the tutorial (its words quoted for the
    // shell), in a folder without vq.cfg.
    static std::unique_ptr<TutorInTmux> running(const std::string& command, int columns, int rows) {
        std::unique_ptr<TutorInTmux> pane(new TutorInTmux());
        pane->start(command, columns, rows);
        return pane;
    }
    ~TutorInTmux() { tmux({"kill-server"}); }
    TutorInTmux(const TutorInTmux&) = delete;
    TutorInTmux& operator=(const TutorInTmux&) = delete;

    bool started() const { return started_; }
    // tmux key names ("Space", "Escape", "C-c") or literal characters.
    void sendKey(const std::string& key) { tmux({"send-keys", "-t", "tutor", key}); }
    // Characters typed as themselves (UTF-8), none taken for a key's name.
    void sendText(const std::string& text) { tmux({"send-keys", "-t", "tutor", "-l", text}); }
    void resize(int columns, int rows) {
        tmux({"resize-window", "-t", "tutor", "-x", std::to_string(columns), "-y",
              std::to_string(rows)});
    }
    std::string pane() { return tmux({"capture-pane", "-p", "-t", "tutor"}).output; }
    // The pane with what has scrolled off its top.
    std::string paneWithHistory() {
        return tmux({"capture-pane", "-p", "-S", "-", "-t", "tutor"}).output;
    }

    // The pane once `wanted` shows on it; what it showed last when the time is up.
    std::string waitForPane(const std::string& wanted) {
        std::string shown;
        for (const auto deadline = std::chrono::steady_clock::now() + kScreenTimeLimit;
             std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(kPollInterval)) {
            shown = pane();
            if (shown.find(wanted) != std::string::npos) {
                break;
            }
        }
        return shown;
    }

    // The program's exit code once the shell around it has noted it; nullopt at the
    // time limit.
    std::optional<int> waitForExit() {
        const fs::path file = folder_.path() / "stty-after";
        for (const auto deadline = std::chrono::steady_clock::now() + kScreenTimeLimit;
             std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(kPollInterval)) {
            if (fs::exists(file) && fs::file_size(file) > 0) {
                return std::stoi(readFile(folder_.path() / "exit-code"));
            }
        }
        return std::nullopt;
    }

    std::optional<pid_t> tutorPid() {
        for (const auto deadline = std::chrono::steady_clock::now() + kScreenTimeLimit;
             std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(kPollInterval)) {
            const std::string pid = readFile(folder_.path() / "pid");
            if (!pid.empty() && pid.back() == '\n') {
                return static_cast<pid_t>(std::stoi(pid));
            }
        }
        return std::nullopt;
    }

    // The terminal's modes from stty -a, without its first line (speed and size).
    std::string settingsBefore() const { return modes(folder_.path() / "stty-before"); }
    std::string settingsAfter() const { return modes(folder_.path() / "stty-after"); }
    std::string standardError() const { return readFile(folder_.path() / "stderr"); }
    // A file the program wrote in its folder, its current directory.
    std::string fileWritten(const std::string& name) const {
        return readFile(folder_.path() / name);
    }

  private:
    TutorInTmux() : server_(folder_.path() / "tmux.socket") {}

    void start(const std::string& command, int columns, int rows) {
        std::ofstream(folder_.path() / "tmux.conf") << "set -g remain-on-exit on\n";
        const std::string script =
            "ulimit -c 0; trap : INT; stty -a > stty-before; "
            "sh -c 'echo $$ > pid; exec \"$@\" 2> stderr' tutor " +
            command +
            "; "
            "echo $? > exit-code; stty -a > stty-after";
        started_ = tmux({"-f", (folder_.path() / "tmux.conf").string(), "new-session", "-d", "-s",
                         "tutor", "-x", std::to_string(columns), "-y", std::to_string(rows), "-c",
                         folder_.path().string(), "sh", "-c", script})
                       .exitCode == 0;
    }

    static std::string modes(const fs::path& sttyOutput) {
        const std::string all = readFile(sttyOutput);
        const std::size_t firstLineEnd = all.find('\n');
        return firstLineEnd == std::string::npos ? "" : all.substr(firstLineEnd + 1);
    }

    CommandResult tmux(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"tmux", "-S", server_.string()});
        return runCommand(arguments);
    }

    TempFolder folder_;
    fs::path server_;  // its socket, removed with the folder
    bool started_ = false;
};

constexpr const char* kCreditPrompt = "....press any key to continue.......";
constexpr const char* kIntroductionTitle = "  Introduction --- Smith Chart Tutorial.";
constexpr const char* kMenuTitle = "        MENU -- Calvera, Smith Chart Tutorial";
constexpr const char* kPagerPrompt =
    "  ......press any key to continue, ESC to exit, M to MENU.....";
constexpr const char* kSchematicPrompt = "Press any key to continue the tutorial";

// The UTF-8 of U+2800 to U+28FF begins E2 A0 to E2 A3.
int brailleCells(const std::string& pane) {
    int cells = 0;
    for (std::size_t i = 0; i + 2 < pane.size(); ++i) {
        const auto lead = static_cast<unsigned char>(pane[i]);
        const auto second = static_cast<unsigned char>(pane[i + 1]);
        cells += lead == 0xE2 && second >= 0xA0 && second <= 0xA3;
    }
    return cells;
}

std::vector<std::string> lines(const std::string& pane) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = pane.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(pane.substr(start, end - start));
    }
    return lines;
}

// The credit page and the introduction, each with a key, to the menu.
void keysToMenu(TutorInTmux& tutor) {
    EXPECT_THAT(tutor.waitForPane(kCreditPrompt), HasSubstr(kCreditPrompt));
    tutor.sendKey("Space");
    EXPECT_THAT(tutor.waitForPane(kIntroductionTitle), HasSubstr(kIntroductionTitle));
    tutor.sendKey("Space");
    EXPECT_THAT(tutor.waitForPane(kMenuTitle), HasSubstr(kMenuTitle));
}

class TerminalE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmuxInstalled()) {
            GTEST_SKIP() << "tmux is not installed";
        }
    }
};

TEST_F(TerminalE2e, PagesMenuAndBrailleScreensThenEscapeRestoresTheTerminal) {
    TutorInTmux tutor({}, 80, 25);
    ASSERT_TRUE(tutor.started());

    const std::string credit = tutor.waitForPane(kCreditPrompt);
    ASSERT_THAT(credit, HasSubstr(kCreditPrompt));
    ASSERT_GE(lines(credit).size(), 9u);
    EXPECT_EQ(lines(credit)[8], kCreditPrompt) << "drawn in place from the top row:\n" << credit;

    tutor.sendKey("Space");
    EXPECT_THAT(tutor.waitForPane(kIntroductionTitle), HasSubstr(kIntroductionTitle));
    tutor.sendKey("Space");
    const std::string menu = tutor.waitForPane(kMenuTitle);
    ASSERT_THAT(menu, HasSubstr(kMenuTitle));
    EXPECT_THAT(menu, AllOf(HasSubstr("  R         Simple Elements on the Smith Chart"),
                            HasSubstr("  ESC       End the Tutorial Session."),
                            Not(HasSubstr("Introduction"))))
        << "the menu replaced the introduction:\n"
        << menu;

    tutor.sendKey("r");
    const std::string page = tutor.waitForPane(kPagerPrompt);
    EXPECT_THAT(page, AllOf(HasSubstr("Example 101"), HasSubstr(kPagerPrompt)));
    EXPECT_THAT(page, Not(HasSubstr(kMenuTitle))) << page;

    tutor.sendKey("Space");
    const std::string schematic = tutor.waitForPane(kSchematicPrompt);
    EXPECT_THAT(schematic,
                AllOf(HasSubstr(kSchematicPrompt), HasSubstr("Part A"), HasSubstr("Chart Z0 =")))
        << "the schematic's texts readable over its braille:\n"
        << schematic;
    EXPECT_GT(brailleCells(schematic), 100) << schematic;

    tutor.sendKey("Space");
    const std::string chart = tutor.waitForPane("VSWR =");
    EXPECT_THAT(chart, AllOf(HasSubstr("Z-in = R + jX."), HasSubstr("Return Loss (dB.) ="),
                             HasSubstr("Z0 =")))
        << chart;
    EXPECT_GT(brailleCells(chart), 300) << "the chart's dots:\n" << chart;
    for (const std::string& line : lines(chart)) {
        EXPECT_LE(line.size(), 80u * 3) << "no line wider than the pane: " << line;
    }

    tutor.sendKey("Escape");  // at the key wait after the last point of the sweep
    EXPECT_EQ(tutor.waitForExit(), 0);
    EXPECT_EQ(tutor.settingsAfter(), tutor.settingsBefore());
    EXPECT_THAT(tutor.pane(), Not(HasSubstr("Z-in"))) << "the alternate screen was left";
    EXPECT_EQ(tutor.standardError(), "");
}

TEST_F(TerminalE2e, ASmallTerminalIsAskedToGrowAndTheTutorialGoesOnWhenItDoes) {
    TutorInTmux tutor({}, 70, 20);
    ASSERT_TRUE(tutor.started());
    const std::string small = tutor.waitForPane("enlarge the terminal to 80x25");
    EXPECT_THAT(small, AllOf(HasSubstr("Please enlarge the terminal to 80x25 (it has 70x20 now)."),
                             HasSubstr("kept for it"), Not(HasSubstr(kCreditPrompt))))
        << small;

    tutor.resize(80, 25);
    const std::string credit = tutor.waitForPane(kCreditPrompt);
    EXPECT_THAT(credit, AllOf(HasSubstr(kCreditPrompt), Not(HasSubstr("enlarge")))) << credit;

    tutor.sendKey("Space");
    EXPECT_THAT(tutor.waitForPane(kIntroductionTitle), HasSubstr(kIntroductionTitle));
    tutor.sendKey("Space");
    EXPECT_THAT(tutor.waitForPane(kMenuTitle), HasSubstr(kMenuTitle));
    tutor.sendKey("Escape");
    EXPECT_EQ(tutor.waitForExit(), 0);
    EXPECT_EQ(tutor.settingsAfter(), tutor.settingsBefore());
}

// However narrow the terminal, it says the size it needs; keys typed meanwhile (here the
// credit's and the introduction's) are kept for the tutorial, which takes them once it
// can be seen.
TEST_F(TerminalE2e, KeysTypedAtASmallTerminalAreKeptAndANarrowOneSaysTheSizeItNeeds) {
    TutorInTmux tutor({}, 16, 6);
    ASSERT_TRUE(tutor.started());
    const std::string narrow = tutor.waitForPane("80x25");
    EXPECT_THAT(narrow, AllOf(HasSubstr("80x25"), HasSubstr("16x6"))) << narrow;
    for (const std::string& line : lines(narrow)) {
        EXPECT_LE(line.size(), 16u) << line;
    }

    tutor.sendKey("Space");
    tutor.sendKey("Space");
    tutor.resize(80, 25);
    const std::string menu = tutor.waitForPane(kMenuTitle);
    EXPECT_THAT(menu, HasSubstr(kMenuTitle)) << "the keys typed at the message were lost";
    tutor.sendKey("Escape");
    EXPECT_EQ(tutor.waitForExit(), 0);
    EXPECT_EQ(tutor.settingsAfter(), tutor.settingsBefore());
}

TEST_F(TerminalE2e, EveryWayOutRestoresTheTerminal) {
    struct Case {
        const char* name;
        const char* key;  // sent at the menu, or
        int signal;       // sent to the program there
        int exitStatus;   // as the shell reports it
    } const cases[] = {
        {"Ctrl-C", "C-c", 0, 130},
        {"SIGTERM", nullptr, SIGTERM, 143},
        {"SIGHUP", nullptr, SIGHUP, 129},
        {"a crash", nullptr, SIGSEGV, 128 + SIGSEGV},
    };
    for (const Case& c : cases) {
        TutorInTmux tutor({}, 80, 25);
        ASSERT_TRUE(tutor.started()) << c.name;
        EXPECT_THAT(tutor.waitForPane(kCreditPrompt), HasSubstr(kCreditPrompt)) << c.name;
        if (c.key != nullptr) {
            tutor.sendKey(c.key);
        } else {
            const std::optional<pid_t> pid = tutor.tutorPid();
            ASSERT_TRUE(pid.has_value()) << c.name;
            kill(*pid, c.signal);
        }
        EXPECT_EQ(tutor.waitForExit(), c.exitStatus) << c.name;
        EXPECT_EQ(tutor.settingsAfter(), tutor.settingsBefore()) << c.name;
        EXPECT_THAT(tutor.pane(), Not(HasSubstr(kCreditPrompt))) << c.name;
        EXPECT_EQ(tutor.standardError(), "") << c.name << ": no console dump for a signal";
    }
}

TEST_F(TerminalE2e, TheEndScreenStaysInTheTerminalAfterTheTutorial) {
    TutorInTmux tutor({}, 80, 25);
    ASSERT_TRUE(tutor.started());
    keysToMenu(tutor);
    tutor.sendKey("Escape");
    EXPECT_EQ(tutor.waitForExit(), 0);
    EXPECT_EQ(tutor.settingsAfter(), tutor.settingsBefore());
    const std::string pane = tutor.paneWithHistory();
    EXPECT_THAT(pane, AllOf(HasSubstr("  This ends the Calvera Tutorial.  We hope that you have"),
                            HasSubstr("  of your own circuits."), Not(HasSubstr(kMenuTitle))))
        << "the last page is written out once the alternate screen is left:\n"
        << pane;
}

// A lesson file's prose reaches the console as code page 437; the terminal shows the
// characters, not the bytes.
TEST_F(TerminalE2e, LessonProseBeyondAsciiShowsAsItsCharacters) {
    TempFolder lessons;
    const fs::path file = lessons.path() / "lesson.toml";
    std::ofstream(file)
        << "[[section]]\nkey = \"Z\"\ntitle = \"Caf\u00e9 chart\"\n"
           "[[section.example]]\nnumber = 301\nsweep = { steps = 1 }\n"
           "pages = [\"Example 301\\n\\nZ = 50 \u03a9 at 25\u00b0, 3 \u00b5H.\\n\"]\n";
    TutorInTmux tutor({"--lessons", file.string()}, 80, 25);
    ASSERT_TRUE(tutor.started());
    EXPECT_THAT(tutor.waitForPane(kCreditPrompt), HasSubstr(kCreditPrompt));
    tutor.sendKey("Space");
    EXPECT_THAT(tutor.waitForPane(kIntroductionTitle), HasSubstr(kIntroductionTitle));
    tutor.sendKey("Space");
    const std::string menu = tutor.waitForPane(kMenuTitle);
    EXPECT_THAT(menu, HasSubstr("  Z         Caf\u00e9 chart")) << menu;
    tutor.sendKey("z");
    const std::string page = tutor.waitForPane(kPagerPrompt);
    EXPECT_THAT(page, HasSubstr("Z = 50 \u03a9 at 25\u00b0, 3 \u00b5H.")) << page;
    tutor.sendKey("Escape");
    EXPECT_EQ(tutor.waitForExit(), 0) << tutor.standardError();
}

TEST_F(TerminalE2e, TheWorkbenchFormRunsTunesAndComesBack) {
    TutorInTmux tutor({"--explore"}, 80, 25);
    ASSERT_TRUE(tutor.started());
    const std::string form = tutor.waitForPane("F2 Run");
    EXPECT_THAT(form, AllOf(HasSubstr("Workbench"), HasSubstr("[         100]"),
                            HasSubstr("[          50]")))
        << form;
    // Part a: a series capacitor of 10 pF, stepped by 1 pF; the chart shows it alone.
    for (const char* key : {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Right", "Tab", "Tab",
                            "1", "0", "Tab", "1", "Enter"}) {
        tutor.sendKey(key);
    }
    EXPECT_THAT(tutor.waitForPane("capacitor"), HasSubstr("capacitor"));
    tutor.sendKey("F2");
    const std::string schematic = tutor.waitForPane(kSchematicPrompt);
    EXPECT_THAT(schematic, HasSubstr("Part A")) << schematic;
    tutor.sendKey("Space");
    const std::string chart = tutor.waitForPane("Z-in = R + jX.");
    EXPECT_THAT(chart, HasSubstr("10.0000")) << chart;
    tutor.sendKey("Right");
    EXPECT_THAT(tutor.waitForPane("11.0000"), HasSubstr("11.0000"));
    tutor.sendKey("Enter");
    const std::string back = tutor.waitForPane("a is now 11 pF");
    EXPECT_THAT(back, AllOf(HasSubstr("a is now 11 pF"), HasSubstr("[        11]"))) << back;
    tutor.sendKey("Escape");  // the tuned network is not saved: asked, and answered
    EXPECT_THAT(tutor.waitForPane("Y ends"), HasSubstr("End the workbench?"));
    tutor.sendKey("y");
    EXPECT_EQ(tutor.waitForExit(), 0) << tutor.standardError();
    EXPECT_EQ(tutor.settingsAfter(), tutor.settingsBefore());
}

// The repository's files as a fresh clone has them, from the working tree (so that
// changes not yet committed are the ones tried); false where the sources are no git
// checkout.
bool copyTrackedFiles(const fs::path& to) {
    const CommandResult listed = runCommand({"git", "-C", SMITH_SOURCE_DIR, "ls-files", "-z"});
    if (listed.exitCode != 0) {
        return false;
    }
    for (std::size_t start = 0, end; (end = listed.output.find('\0', start)) != std::string::npos;
         start = end + 1) {
        const fs::path file = listed.output.substr(start, end - start);
        const fs::path from = fs::path(SMITH_SOURCE_DIR) / file;
        if (fs::exists(from)) {  // not deleted in the working tree
            fs::create_directories((to / file).parent_path());
            fs::copy(from, to / file, fs::copy_options::copy_symlinks);
        }
    }
    return true;
}

// make explore as a new user meets it: in a fresh clone, with no vq.cfg, dirovo asks on
// the terminal, then the workbench's form opens there. The clone builds into the tests'
// own build folder with the flags that folder was configured with, so nothing is
// configured or compiled again: what runs is the clone's Makefile and its recipe.
TEST_F(TerminalE2e, MakeExploreInAFreshCloneAsksForTheCardThenOpensTheForm) {
    std::string flags = readFile(fs::path(SMITH_BUILD_DIR) / "make-flags");
    if (flags.empty()) {
        GTEST_SKIP() << "the tests' build folder was not configured by make";
    }
    flags.erase(flags.find_last_not_of('\n') + 1);
    if (runCommand({"make", "--version"}).exitCode != 0) {
        GTEST_SKIP() << "make is not installed";
    }
    TempFolder folder;
    const fs::path clone = folder.path() / "clone";
    if (!copyTrackedFiles(clone)) {
        GTEST_SKIP() << "the sources are no git checkout";
    }
    // Without a display the program takes the terminal; no make above this one.
    const std::string makeExplore =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make "
        "--no-print-directory -C " +
        quoted(clone.string()) + " explore BUILD_DIR=" + quoted(SMITH_BUILD_DIR) + " " +
        quoted("BUILD_FLAGS=" + flags);
    const std::unique_ptr<TutorInTmux> pane = TutorInTmux::running(makeExplore, 80, 25);
    TutorInTmux& tutor = *pane;
    ASSERT_TRUE(tutor.started());

    EXPECT_THAT(tutor.waitForPane("Choice (1-4, Enter to cancel):"),
                HasSubstr("Which graphics adapter does this PC have?"))
        << tutor.standardError();
    const std::string made = tutor.paneWithHistory();
    EXPECT_THAT(made, AllOf(HasSubstr("--target smith-tutor dirovo"), Not(HasSubstr("cmake -S")),
                            HasSubstr("3  VGA")))
        << "built, not configured again, then asked:\n"
        << made;
    tutor.sendKey("3");
    tutor.sendKey("Enter");
    const std::string form = tutor.waitForPane("F2 Run");
    EXPECT_THAT(form, AllOf(HasSubstr("Workbench"), HasSubstr("[         100]"))) << form;
    EXPECT_EQ(readFile(clone / "vq.cfg"), "V");
}

// A measured antenna: the schematic's box names its file over the braille, and the
// chart ends at the file's impedance at 150 MHz.
TEST_F(TerminalE2e, AMeasuredAntennaShowsItsFileAndItsLastImpedance) {
    const fs::path lesson = fs::path(SMITH_SOURCE_DIR) / "examples" / "dipole-match.toml";
    TutorInTmux tutor({"--lessons", lesson.string()}, 80, 25);
    ASSERT_TRUE(tutor.started());
    keysToMenu(tutor);
    tutor.sendKey("h");
    EXPECT_THAT(tutor.waitForPane(kPagerPrompt), HasSubstr("Example 301"));
    tutor.sendKey("Space");
    const std::string schematic = tutor.waitForPane(kSchematicPrompt);
    EXPECT_THAT(schematic, AllOf(HasSubstr("dipole.s1p"), HasSubstr("measured"))) << schematic;
    tutor.sendKey("Space");
    // 150 MHz, the sweep's last point: 73 + j71.54 ohms as the file gives it.
    const std::string chart = tutor.waitForPane("71.5400");
    EXPECT_THAT(chart, AllOf(HasSubstr("73.0000"), HasSubstr("150.0000"))) << chart;
    tutor.sendKey("Escape");
    EXPECT_EQ(tutor.waitForExit(), 0) << tutor.standardError();
}

// The shipped exercise on a braille chart: the goal and each check's answer are texts
// laid over the picture, and the report is written as in a headless run.
TEST_F(TerminalE2e, AnExerciseIsTunedCheckedAndReported) {
    const std::string lessons =
        std::string(SMITH_SOURCE_DIR) + "/examples/single-stub-exercise.toml";
    TutorInTmux tutor(
        {"--terminal-graphics", "braille", "--lessons", lessons, "--report", "r.jsonl"}, 80, 25);
    ASSERT_TRUE(tutor.started());
    for (const char* key : {"Space", "Space", "s"}) {
        tutor.sendKey(key);
    }
    // Before the first exercise: the name, typed with a letter of the PC's character set.
    EXPECT_THAT(tutor.waitForPane("Your name, for your teacher's results:"),
                HasSubstr("at most 40 characters"));
    tutor.sendText("Zoë");
    EXPECT_THAT(tutor.waitForPane("Zoë"), HasSubstr("Zoë"));
    for (const char* key : {"Enter", "Space", "Space"}) {
        tutor.sendKey(key);
    }
    EXPECT_THAT(tutor.waitForPane("Goal: VSWR below 1.20"), HasSubstr("Enter checks, G gives up"));
    // The line one step up, the stub 31 steps up: VSWR 1.26; one step more: 1.19.
    for (const char* key : {"Right", "Down", "PPage", "PPage", "PPage", "Right", "Enter"}) {
        tutor.sendKey(key);
    }
    EXPECT_THAT(tutor.waitForPane("Not yet: VSWR 1.26"), HasSubstr("9.0000"));
    tutor.sendKey("Right");
    tutor.sendKey("Enter");
    EXPECT_THAT(tutor.waitForPane("Matched: VSWR 1.19"), HasSubstr("Goal met"));
    tutor.sendKey("Escape");
    EXPECT_EQ(tutor.waitForExit(), 0) << tutor.standardError();
    EXPECT_EQ(tutor.settingsAfter(), tutor.settingsBefore());
    const std::string report = tutor.fileWritten("r.jsonl");
    EXPECT_THAT(report, AllOf(HasSubstr("\"example\": 301, \"met\": true"),
                              HasSubstr("\"checks\": 2"), HasSubstr("\"b\": 9.1}"),
                              HasSubstr("\"ended\": \"met\", \"student\": \"Zoë\"")))
        << report;
}

TEST_F(TerminalE2e, AFailedStartShowsItsReasonOnStandardErrorAfterRestoring) {
    TutorInTmux tutor({"--adapter", "none"}, 80, 25);
    ASSERT_TRUE(tutor.started());
    EXPECT_EQ(tutor.waitForExit(), 1);
    EXPECT_EQ(tutor.settingsAfter(), tutor.settingsBefore());
    const std::string error = tutor.standardError();
    EXPECT_THAT(error, AllOf(HasSubstr("Graphics Error: "),
                             HasSubstr("You probably don't have a graphics card!"),
                             HasSubstr("Program Aborted...")));
    EXPECT_THAT(error, Not(HasSubstr("\x1b"))) << "plain lines, after the terminal is back";
}

}  // namespace
}  // namespace smith::e2e
