// smith-tutor --terminal on a pseudo-terminal that the test plays itself: it answers
// the start-up questions as a sixel terminal would (or would not), reads every byte the
// program writes, and stops and continues it as a shell's Ctrl-Z and fg would.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../support/model_terminal.h"
#include "tutor_run.h"

namespace smith::e2e {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr auto kTimeLimit = 10s;
constexpr std::string_view kAskAttributes = "\x1b[c";
constexpr std::string_view kAskCellSize = "\x1b[16t";
constexpr std::string_view kImageStart = "\x1bP";
constexpr const char* kPendingInputFile = "pending-input";
constexpr const char* kCreditPrompt = "....press any key to continue.......";

struct TerminalSetup {
    std::string attributes = {};  // the answer to ESC [ c; "" gives none
    std::string cellSize = {};    // to ESC [ 16 t
    unsigned short widthPx = 0;   // the window's size in pixels, 0 when unknown
    unsigned short heightPx = 0;
    bool muted = true;  // run with --mute
};

int occurrences(std::string_view text, std::string_view part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class TutorOnPty {
  public:
    explicit TutorOnPty(TerminalSetup setup) : setup_(std::move(setup)) {
        std::ofstream(folder_.path() / "vq.cfg") << "V";
        winsize size{
            .ws_row = 25, .ws_col = 80, .ws_xpixel = setup_.widthPx, .ws_ypixel = setup_.heightPx};
        int terminal = -1;
        int report[2];
        if (openpty(&pty_, &terminal, nullptr, nullptr, &size) != 0 || pipe(report) != 0) {
            ADD_FAILURE() << "openpty failed";
            return;
        }
        tcgetattr(terminal, &found_);
        shell_ = fork();
        if (shell_ == 0) {
            close(pty_);
            close(report[0]);
            login_tty(terminal);
            actAsShell(report[1]);
        }
        close(terminal);
        close(report[1]);
        if (read(report[0], &tutor_, sizeof tutor_) != sizeof tutor_) {
            ADD_FAILURE() << "the program did not start";
        }
        close(report[0]);
    }
    ~TutorOnPty() {
        if (shell_ > 0 && !exitStatus_) {
            kill(tutor_, SIGKILL);
            kill(shell_, SIGKILL);
            waitpid(shell_, nullptr, 0);
        }
        if (pty_ >= 0) {
            close(pty_);
        }
    }
    TutorOnPty(const TutorOnPty&) = delete;
    TutorOnPty& operator=(const TutorOnPty&) = delete;

    const std::string& output() const { return output_; }
    const testing::ModelTerminal& screen() const { return screen_; }
    const termios& settingsFound() const { return found_; }
    termios settingsNow() const {
        termios now{};
        tcgetattr(pty_, &now);
        return now;
    }
    pid_t pid() const { return tutor_; }
    // Bytes of complete lines left in the terminal for the shell once the program ended.
    int inputLeftForTheShell() const {
        int pending = -1;
        std::ifstream(folder_.path() / kPendingInputFile) >> pending;
        return pending;
    }

    void type(std::string_view bytes) {
        EXPECT_EQ(write(pty_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Reads (answering questions) until `done` holds for the output; false at the limit.
    bool readUntil(const std::function<bool(const std::string&)>& done) {
        for (const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
             std::chrono::steady_clock::now() < deadline;) {
            if (done(output_)) {
                return true;
            }
            readSome(50);
        }
        return done(output_);
    }
    // Until the bytes written hold `part` that often.
    bool readUntilWritten(std::string_view part, int times = 1) {
        return readUntil([&](const std::string& out) { return occurrences(out, part) >= times; });
    }
    // Until the screen shows `text`.
    bool readUntilShown(std::string_view text) {
        return readUntil([&](const std::string&) {
            return screen_.screenText().find(text) != std::string::npos;
        });
    }

    // The exit code once the program has ended (its output read meanwhile).
    std::optional<int> exitCode() {
        for (const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
             !exitStatus_ && std::chrono::steady_clock::now() < deadline;) {
            readSome(20);
            int status = 0;
            if (waitpid(shell_, &status, WNOHANG) == shell_) {
                exitStatus_ = status;
            }
        }
        readSome(0);
        if (!exitStatus_ || !WIFEXITED(*exitStatus_)) {
            return std::nullopt;
        }
        return WEXITSTATUS(*exitStatus_);
    }

    // Stopped as Ctrl-Z stops it: its state in /proc reads T.
    bool waitUntilStopped() {
        for (const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
             std::chrono::steady_clock::now() < deadline;) {
            readSome(20);
            std::ifstream stat("/proc/" + std::to_string(tutor_) + "/stat");
            std::string pid, name, state;
            if (stat >> pid >> name >> state && state == "T") {
                return true;
            }
        }
        return false;
    }

  private:
    void readSome(int timeoutMs) {
        pollfd ready{pty_, POLLIN, 0};
        while (poll(&ready, 1, timeoutMs) > 0 && (ready.revents & POLLIN) != 0) {
            char buffer[4096];
            const ssize_t count = read(pty_, buffer, sizeof buffer);
            if (count <= 0) {
                return;
            }
            output_.append(buffer, static_cast<std::size_t>(count));
            screen_.play({buffer, static_cast<std::size_t>(count)});
            timeoutMs = 0;
        }
        answer(kAskAttributes, setup_.attributes, attributesAsked_);
        answer(kAskCellSize, setup_.cellSize, cellSizeAsked_);
    }

    // What a shell does for a command: its own process group in the foreground of the
    // terminal, so that Ctrl-Z can stop it (a session leader's group is orphaned, and
    // the kernel would not stop it); it ends with the command's exit status.
    [[noreturn]] void actAsShell(int report) {
        const pid_t tutor = fork();
        if (tutor == 0) {
            signal(SIGTTOU, SIG_IGN);
            setpgid(0, 0);
            tcsetpgrp(STDIN_FILENO, getpid());
            signal(SIGTTOU, SIG_DFL);
            if (chdir(folder_.path().c_str()) == 0) {
                execl(SMITH_TUTOR_PATH, SMITH_TUTOR_PATH, "--terminal",
                      setup_.muted ? "--mute" : static_cast<char*>(nullptr),
                      static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        setpgid(tutor, tutor);
        [[maybe_unused]] const ssize_t reported = write(report, &tutor, sizeof tutor);
        int status = 0;
        while (waitpid(tutor, &status, 0) != tutor) {
        }
        int pending = 0;  // what the shell would read as its next command lines
        ioctl(STDIN_FILENO, FIONREAD, &pending);
        std::ofstream(folder_.path() / kPendingInputFile) << pending;
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }

    void answer(std::string_view question, const std::string& reply, int& answered) {
        for (; answered < occurrences(output_, question); ++answered) {
            if (!reply.empty()) {
                type(reply);
            }
        }
    }

    TerminalSetup setup_;
    TempFolder folder_;
    int pty_ = -1;
    pid_t shell_ = -1;
    pid_t tutor_ = -1;
    termios found_{};
    std::string output_;
    testing::ModelTerminal screen_{80, 25};
    int attributesAsked_ = 0;
    int cellSizeAsked_ = 0;
    std::optional<int> exitStatus_;
};

bool raw(const termios& settings) {
    return (settings.c_lflag & (ICANON | ECHO)) == 0;
}

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

void expectHandedBack(const testing::ModelTerminal& screen, const char* name) {
    EXPECT_FALSE(screen.alternateScreen()) << name;
    EXPECT_TRUE(screen.cursorShown()) << name;
    EXPECT_TRUE(screen.autowrap()) << name;
}

// From the credit screen through the first page of section R; returns where the output
// of the graphics screens (the schematic page, then the chart) begins.
std::size_t walkToTheFirstSchematic(TutorOnPty& tutor) {
    EXPECT_TRUE(tutor.readUntilShown(kCreditPrompt));
    tutor.type(" ");
    EXPECT_TRUE(tutor.readUntilShown("Introduction --- Smith Chart Tutorial."));
    tutor.type(" ");
    EXPECT_TRUE(tutor.readUntilShown("MENU -- Calvera"));
    tutor.type("r");
    EXPECT_TRUE(tutor.readUntilShown("ESC to exit, M to MENU"));
    const std::size_t graphicsStart = tutor.output().size();
    tutor.type(" ");
    return graphicsStart;
}

TEST(TerminalPty, AskedAttributesDecideBetweenSixelImagesAndBraille) {
    struct Case {
        const char* name;
        TerminalSetup setup;
        const char* rasterSize;  // of a whole-screen image; nullptr: braille
        bool asksCellSize;
    } const cases[] = {
        {"sixel, cell size from the window's pixels",
         {"\x1b[?62;4;22c", "", 1600, 1000},
         "\"1;1;1600;960",
         false},
        {"sixel, cell size asked", {"\x1b[?62;4;22c", "\x1b[6;16;8t", 0, 0}, "\"1;1;640;384", true},
        {"sixel, cell size unknown", {"\x1b[?64;4c", "", 0, 0}, "\"1;1;800;480", true},
        {"no sixel", {"\x1b[?62;22c", "", 0, 0}, nullptr, false},
        {"no answer at all", {"", "", 0, 0}, nullptr, false},
    };
    for (const Case& c : cases) {
        TutorOnPty tutor(c.setup);
        const std::size_t graphicsStart = walkToTheFirstSchematic(tutor);
        if (c.rasterSize != nullptr) {
            EXPECT_TRUE(tutor.readUntilWritten(c.rasterSize)) << c.name << ": the schematic";
            tutor.type(" ");
            EXPECT_TRUE(tutor.readUntilWritten(c.rasterSize, 2)) << c.name << ": the chart";
        } else {
            EXPECT_TRUE(tutor.readUntilShown("continue the tutorial")) << c.name;
            tutor.type(" ");
            EXPECT_TRUE(tutor.readUntilShown("VSWR =")) << c.name;
        }
        const std::string graphics = tutor.output().substr(graphicsStart);
        EXPECT_EQ(graphics.find("\xe2\xa0") != std::string::npos, c.rasterSize == nullptr)
            << c.name << ": braille";
        EXPECT_EQ(graphics.find(kImageStart) != std::string::npos, c.rasterSize != nullptr)
            << c.name << ": images";
        EXPECT_EQ(occurrences(tutor.output(), kAskCellSize), c.asksCellSize ? 1 : 0) << c.name;
        tutor.type("\x1b");  // at the key wait after the sweep
        EXPECT_EQ(tutor.exitCode(), 0) << c.name;
        EXPECT_TRUE(sameModes(tutor.settingsNow(), tutor.settingsFound())) << c.name;
        EXPECT_THAT(tutor.screen().unknownSequences(), ::testing::IsEmpty()) << c.name;
        expectHandedBack(tutor.screen(), c.name);
    }
}

TEST(TerminalPty, EveryToneRingsTheBellOnceUnlessMuted) {
    for (const bool muted : {false, true}) {
        TutorOnPty tutor({.muted = muted});
        ASSERT_TRUE(tutor.readUntilShown(kCreditPrompt));
        EXPECT_EQ(occurrences(tutor.output(), "\a"), 0) << "no tone yet";
        tutor.type(" ");  // the beep after the chart grid is built
        ASSERT_TRUE(tutor.readUntilShown("Introduction --- Smith Chart Tutorial."));
        tutor.type(" ");
        ASSERT_TRUE(tutor.readUntilShown("MENU -- Calvera"));
        tutor.type("d");
        ASSERT_TRUE(tutor.readUntilShown("Enter the desired (integer) value for the delay."));
        tutor.type("x\r");  // the error tone
        ASSERT_TRUE(tutor.readUntilShown("There has been an I/O error.  Try again."));
        EXPECT_EQ(occurrences(tutor.output(), "\a"), muted ? 0 : 2)
            << (muted ? "muted" : "sounding");
        kill(tutor.pid(), SIGTERM);
        EXPECT_EQ(tutor.exitCode(), 128 + SIGTERM);
    }
}

TEST(TerminalPty, CtrlZHandsTheTerminalBackAndFgTakesItAgain) {
    TutorOnPty tutor({});
    ASSERT_TRUE(tutor.readUntilShown(kCreditPrompt));
    EXPECT_TRUE(raw(tutor.settingsNow()));

    kill(tutor.pid(), SIGTSTP);
    ASSERT_TRUE(tutor.waitUntilStopped());
    EXPECT_TRUE(sameModes(tutor.settingsNow(), tutor.settingsFound())) << "while stopped";
    expectHandedBack(tutor.screen(), "while stopped");

    kill(tutor.pid(), SIGCONT);
    EXPECT_TRUE(tutor.readUntilWritten(kCreditPrompt, 2)) << "the page drawn again";
    EXPECT_TRUE(tutor.screen().alternateScreen());
    EXPECT_FALSE(tutor.screen().cursorShown());
    EXPECT_TRUE(raw(tutor.settingsNow()));

    tutor.type(" ");
    EXPECT_TRUE(tutor.readUntilShown("Introduction --- Smith Chart Tutorial."))
        << "keys arrive after the return";
    kill(tutor.pid(), SIGTERM);
    EXPECT_EQ(tutor.exitCode(), 128 + SIGTERM);
    EXPECT_TRUE(sameModes(tutor.settingsNow(), tutor.settingsFound()));
    expectHandedBack(tutor.screen(), "at the end");
}

// A paste longer than the program reads at once, Escape first: the program ends at the
// Escape, and the rest (command lines for the shell) is discarded with the terminal's
// pending input instead of being run by the shell.
TEST(TerminalPty, KeysTypedAheadNeverReachTheShell) {
    std::string paste = "\x1b";
    for (int line = 0; line < 60; ++line) {
        paste += "\rtouch FILE\r";
    }
    struct Case {
        const char* name;
        bool duringTheSweep;  // else at the section's first page
    } const cases[] = {{"at a page", false}, {"during a sweep", true}};
    for (const Case& c : cases) {
        TutorOnPty tutor({});
        if (c.duringTheSweep) {
            walkToTheFirstSchematic(tutor);
            ASSERT_TRUE(tutor.readUntilShown("continue the tutorial")) << c.name;
            tutor.type(" ");  // the chart: the paste comes while it is drawn and swept
        } else {
            ASSERT_TRUE(tutor.readUntilShown(kCreditPrompt));
            tutor.type(" ");
            ASSERT_TRUE(tutor.readUntilShown("Introduction --- Smith Chart Tutorial."));
            tutor.type(" ");
            ASSERT_TRUE(tutor.readUntilShown("MENU -- Calvera"));
            tutor.type("r");
            ASSERT_TRUE(tutor.readUntilShown("ESC to exit, M to MENU"));
        }
        tutor.type(paste);
        EXPECT_EQ(tutor.exitCode(), 0) << c.name;
        EXPECT_EQ(tutor.inputLeftForTheShell(), 0) << c.name;
    }
}

}  // namespace
}  // namespace smith::e2e
