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
#include <thread>
#include <vector>

#include "../support/model_terminal.h"
#include "tutor_run.h"

namespace smith::e2e {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr auto kTimeLimit = 10s;
constexpr auto kLinkSettleTime = 100ms;  // for the model's answers to be written
constexpr std::string_view kAskAttributes = "\x1b[c";
constexpr std::string_view kAskCellSize = "\x1b[16t";
// XTSMGRAPHICS in the three-parameter form; like xterm, the model answers no other.
constexpr std::string_view kAskSixelLimit = "\x1b[?2;1;0S";
constexpr std::string_view kAskKittyGraphics = "\x1b_Gi=31,";
constexpr std::string_view kImageStart = "\x1bP";
constexpr std::string_view kGraphicsCommandStart = "\x1b_G";
constexpr const char* kPendingInputFile = "pending-input";
constexpr const char* kCreditPrompt = "....press any key to continue.......";

struct TerminalSetup {
    std::string attributes = {};  // the answer to ESC [ c; "" gives none
    std::string cellSize = {};    // to ESC [ 16 t
    unsigned short widthPx = 0;   // the window's size in pixels, 0 when unknown
    unsigned short heightPx = 0;
    bool muted = true;               // run with --mute
    std::string sixelLimit = {};     // to XTSMGRAPHICS, ESC [ ? 2 ; 1 ; 0 S
    std::string kittyGraphics = {};  // to the kitty graphics query
    unsigned short columns = 80;
    unsigned short rows = 25;
    std::vector<const char*> arguments = {};  // more options for the program
    // The link's delay each way: an answer arrives twice this after its question left.
    std::chrono::milliseconds linkDelay = {};
    bool insideTmux = false;            // run as a program in a tmux pane is (TMUX, TERM)
    std::string typedBeforeStart = {};  // in the terminal's input before the program starts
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
        winsize size{.ws_row = setup_.rows,
                     .ws_col = setup_.columns,
                     .ws_xpixel = setup_.widthPx,
                     .ws_ypixel = setup_.heightPx};
        int terminal = -1;
        int report[2];
        if (openpty(&pty_, &terminal, nullptr, nullptr, &size) != 0 || pipe(report) != 0) {
            ADD_FAILURE() << "openpty failed";
            return;
        }
        tcgetattr(terminal, &found_);
        if (!setup_.typedBeforeStart.empty()) {
            type(setup_.typedBeforeStart);  // waiting in the terminal when the program starts
        }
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
    // Bytes left in the terminal for the shell once the program ended.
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
        answerQuestions();
        sendDueAnswers();
    }

    // The answers whose round trip over the link is over, in the order they were given.
    void sendDueAnswers() {
        const auto now = std::chrono::steady_clock::now();
        while (!answers_.empty() && answers_.front().first <= now) {
            type(answers_.front().second);
            answers_.erase(answers_.begin());
        }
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
            std::vector<const char*> arguments{SMITH_TUTOR_PATH, "--terminal"};
            if (setup_.muted) {
                arguments.push_back("--mute");
            }
            arguments.insert(arguments.end(), setup_.arguments.begin(), setup_.arguments.end());
            arguments.push_back(nullptr);
            unsetenv("TMUX");
            setenv("TERM", setup_.insideTmux ? "tmux-256color" : "xterm-256color", 1);
            if (setup_.insideTmux) {
                setenv("TMUX", "/tmp/tmux-1000/default,4242,0", 1);
            }
            if (chdir(folder_.path().c_str()) == 0) {
                execv(SMITH_TUTOR_PATH, const_cast<char* const*>(arguments.data()));
            }
            _exit(127);
        }
        setpgid(tutor, tutor);
        [[maybe_unused]] const ssize_t reported = write(report, &tutor, sizeof tutor);
        int status = 0;
        while (waitpid(tutor, &status, 0) != tutor) {
        }
        // What the shell would read: every byte left, once what was on its way when the
        // program ended has crossed the link.
        std::this_thread::sleep_for(2 * setup_.linkDelay + kLinkSettleTime);
        termios cooked{};
        tcgetattr(STDIN_FILENO, &cooked);
        termios everyByte = cooked;
        everyByte.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        tcsetattr(STDIN_FILENO, TCSANOW, &everyByte);
        int pending = 0;
        ioctl(STDIN_FILENO, FIONREAD, &pending);
        tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
        std::ofstream(folder_.path() / kPendingInputFile) << pending;
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }

    // Answers the questions in the order they were asked, as a terminal does, once the
    // question and its answer have crossed the link.
    void answerQuestions() {
        const std::pair<std::string_view, const std::string*> questions[] = {
            {kAskAttributes, &setup_.attributes},
            {kAskCellSize, &setup_.cellSize},
            {kAskSixelLimit, &setup_.sixelLimit},
            {kAskKittyGraphics, &setup_.kittyGraphics},
        };
        for (;;) {
            std::size_t first = std::string::npos;
            std::size_t length = 0;
            const std::string* reply = nullptr;
            for (const auto& [question, answer] : questions) {
                const std::size_t at = output_.find(question, answeredUpTo_);
                if (at < first) {
                    first = at;
                    length = question.size();
                    reply = answer;
                }
            }
            if (first == std::string::npos) {
                return;
            }
            answeredUpTo_ = first + length;
            if (!reply->empty()) {
                answers_.emplace_back(std::chrono::steady_clock::now() + 2 * setup_.linkDelay,
                                      *reply);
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
    testing::ModelTerminal screen_{setup_.columns, setup_.rows};
    std::size_t answeredUpTo_ = 0;
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> answers_;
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

// From the credit screen to the first page of section R.
void walkToTheFirstPage(TutorOnPty& tutor) {
    EXPECT_TRUE(tutor.readUntilShown(kCreditPrompt));
    tutor.type(" ");
    EXPECT_TRUE(tutor.readUntilShown("Introduction --- Smith Chart Tutorial."));
    tutor.type(" ");
    EXPECT_TRUE(tutor.readUntilShown("MENU -- Calvera"));
    tutor.type("r");
    EXPECT_TRUE(tutor.readUntilShown("ESC to exit, M to MENU"));
}

// Through the first page of section R; returns where the output of the graphics
// screens (the schematic page, then the chart) begins.
std::size_t walkToTheFirstSchematic(TutorOnPty& tutor) {
    walkToTheFirstPage(tutor);
    const std::size_t graphicsStart = tutor.output().size();
    tutor.type(" ");
    return graphicsStart;
}

struct ShownImage {
    int width = 0;
    int height = 0;
    testing::ModelTerminal::Position at;
};

int numberAfter(const std::string& text, std::string_view key) {
    const std::size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size());
}

// The last sixel image: the size its raster attributes declare ("1;1;W;H).
std::optional<ShownImage> lastSixelImage(const testing::ModelTerminal& screen) {
    if (screen.images() == 0) {
        return std::nullopt;
    }
    const std::string& image = screen.lastImage();
    const std::size_t raster = image.find("\"1;1;");
    if (raster == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t widthAt = raster + 5;
    const std::size_t heightAt = image.find(';', widthAt) + 1;
    return ShownImage{std::atoi(image.c_str() + widthAt), std::atoi(image.c_str() + heightAt),
                      screen.lastImageAt()};
}

// The last kitty image: its first command names the size (s=W,v=H).
std::optional<ShownImage> lastKittyImage(const testing::ModelTerminal& screen) {
    const std::vector<std::string>& commands = screen.graphicsCommands();
    for (auto command = commands.rbegin(); command != commands.rend(); ++command) {
        if (command->starts_with("a=T,")) {
            return ShownImage{numberAfter(*command, ",s="), numberAfter(*command, ",v="),
                              screen.lastGraphicsCommandAt()};
        }
    }
    return std::nullopt;
}

enum class Drawn { kitty, sixel, braille };

const std::string kSixelAttributes = "\x1b[?62;4;22c";
constexpr std::string_view kNoAnswerNotice = "the terminal did not answer its start-up questions";
const std::string kKittyAnswer = "\x1b_Gi=31;OK\x1b\\";

// The pictures of the terminals that users run it in: the protocol the terminal has
// (kitty, then sixel, then braille, unless the command line chose), and the image as
// the largest 4:3 box of its pixels within its limit, in whole sixel bands, centred.
TEST(TerminalPty, EachTerminalGetsItsBestPictureAtFourByThree) {
    struct Case {
        const char* name;
        TerminalSetup setup;
        Drawn drawn;
        ShownImage image;  // for kitty and sixel
        bool asksCellSize;
        bool asksKitty = true;
    } const cases[] = {
        {"xterm 132 x 42 with sixel and its 1000 x 1000 limit",
         {.attributes = kSixelAttributes,
          .widthPx = 1188,
          .heightPx = 798,
          .sixelLimit = "\x1b[?2;0;1000;1000S",
          .columns = 132,
          .rows = 42},
         Drawn::sixel,
         {1000, 750, {10, 0}},
         false},
        {"xterm told a smaller limit, answering only the three-parameter form",
         {.attributes = kSixelAttributes,
          .widthPx = 1188,
          .heightPx = 798,
          .sixelLimit = "\x1b[?2;0;800;600S",
          .columns = 132,
          .rows = 42},
         Drawn::sixel,
         {800, 600, {21, 4}},
         false},
        {"a sixel terminal that tells no limit: 1000 x 1000 assumed",
         {.attributes = kSixelAttributes,
          .widthPx = 1188,
          .heightPx = 798,
          .columns = 132,
          .rows = 42},
         Drawn::sixel,
         {1000, 750, {10, 0}},
         false},
        {"xterm over a slow link, 150 ms each way",
         {.attributes = kSixelAttributes,
          .cellSize = "\x1b[6;20;10t",
          .sixelLimit = "\x1b[?2;0;1000;1000S",
          .linkDelay = 150ms},
         Drawn::sixel,
         {640, 480, {8, 0}},
         true},
        {"inside tmux with sixel: no kitty query, which tmux would keep as the title",
         {.attributes = kSixelAttributes,
          .cellSize = "\x1b[6;20;10t",
          .kittyGraphics = kKittyAnswer,
          .insideTmux = true},
         Drawn::sixel,
         {640, 480, {8, 0}},
         true,
         false},
        {"replies typed before start-up are not the terminal's",
         {.attributes = "\x1b[?1;2c",
          .cellSize = "\x1b[6;20;10t",
          .insideTmux = true,
          .typedBeforeStart = "\x1b[?62;4c" + kKittyAnswer},
         Drawn::braille,
         {},
         true,
         false},
        {"mlterm: sixel, cells asked, no limit told",
         {.attributes = kSixelAttributes, .cellSize = "\x1b[6;16;8t"},
         Drawn::sixel,
         {512, 384, {8, 0}},
         true},
        {"sixel with a height off the bands",
         {.attributes = kSixelAttributes, .cellSize = "\x1b[6;19;9t", .columns = 100, .rows = 30},
         Drawn::sixel,
         {728, 546, {9, 0}},
         true},
        {"kitty 100 x 30",
         {.attributes = "\x1b[?62;c",
          .widthPx = 900,
          .heightPx = 570,
          .kittyGraphics = kKittyAnswer,
          .columns = 100,
          .rows = 30},
         Drawn::kitty,
         {760, 570, {7, 0}},
         false},
        {"kitty, also answering sixel",
         {.attributes = kSixelAttributes,
          .cellSize = "\x1b[6;20;10t",
          .kittyGraphics = kKittyAnswer},
         Drawn::kitty,
         {666, 500, {6, 0}},
         true},
        {"kitty forced away: --terminal-graphics sixel",
         {.attributes = kSixelAttributes,
          .cellSize = "\x1b[6;20;10t",
          .kittyGraphics = kKittyAnswer,
          .arguments = {"--terminal-graphics", "sixel"}},
         Drawn::sixel,
         {640, 480, {8, 0}},
         true,
         false},
        {"braille forced on a sixel terminal",
         {.attributes = kSixelAttributes, .arguments = {"--terminal-graphics", "braille"}},
         Drawn::braille,
         {},
         true,
         false},
        {"no graphics",
         {.attributes = "\x1b[?62;22c", .cellSize = "\x1b[6;20;10t"},
         Drawn::braille,
         {},
         true},
        {"no answer at all", {}, Drawn::braille, {}, true},
    };
    for (const Case& c : cases) {
        TutorOnPty tutor(c.setup);
        const std::size_t graphicsStart = walkToTheFirstSchematic(tutor);
        if (c.drawn == Drawn::braille) {
            EXPECT_TRUE(tutor.readUntilShown("continue the tutorial")) << c.name;
            tutor.type(" ");
            EXPECT_TRUE(tutor.readUntilShown("VSWR =")) << c.name;
        } else {
            const std::string_view start =
                c.drawn == Drawn::sixel ? kImageStart : kGraphicsCommandStart;
            EXPECT_TRUE(tutor.readUntilWritten(start)) << c.name << ": the schematic";
            tutor.type(" ");
            EXPECT_TRUE(tutor.readUntil([&](const std::string& out) {
                return occurrences(out.substr(graphicsStart), start) >= 2;
            })) << c.name
                << ": the chart";
            const std::optional<ShownImage> image = c.drawn == Drawn::sixel
                                                        ? lastSixelImage(tutor.screen())
                                                        : lastKittyImage(tutor.screen());
            ASSERT_TRUE(image) << c.name;
            EXPECT_EQ(image->width, c.image.width) << c.name;
            EXPECT_EQ(image->height, c.image.height) << c.name;
            EXPECT_EQ(image->at, c.image.at) << c.name << ": placed";
            EXPECT_NEAR(static_cast<double>(image->width) / image->height, 4.0 / 3.0, 0.01)
                << c.name;
            if (c.drawn == Drawn::sixel) {
                EXPECT_EQ(image->height % 6, 0) << c.name << ": whole sixel bands";
            }
        }
        const std::string graphics = tutor.output().substr(graphicsStart);
        EXPECT_EQ(graphics.find("\xe2\xa0") != std::string::npos, c.drawn == Drawn::braille)
            << c.name << ": braille";
        EXPECT_EQ(graphics.find(kImageStart) != std::string::npos, c.drawn == Drawn::sixel)
            << c.name << ": sixel images";
        EXPECT_EQ(graphics.find(kGraphicsCommandStart) != std::string::npos,
                  c.drawn == Drawn::kitty)
            << c.name << ": kitty images";
        EXPECT_EQ(occurrences(tutor.output(), kAskCellSize), c.asksCellSize ? 1 : 0) << c.name;
        EXPECT_EQ(occurrences(tutor.output(), kAskKittyGraphics), c.asksKitty ? 1 : 0) << c.name;
        tutor.type("\x1b");  // at the key wait after the sweep
        EXPECT_EQ(tutor.exitCode(), 0) << c.name;
        EXPECT_EQ(tutor.output().find(kNoAnswerNotice) != std::string::npos,
                  c.setup.attributes.empty())
            << c.name << ": the notice of a terminal that did not answer";
        EXPECT_TRUE(sameModes(tutor.settingsNow(), tutor.settingsFound())) << c.name;
        EXPECT_THAT(tutor.screen().unknownSequences(), ::testing::IsEmpty()) << c.name;
        expectHandedBack(tutor.screen(), c.name);
    }
}

// Where a text stands on the model's screen: its first cell.
std::optional<testing::ModelTerminal::Position> findOnScreen(const testing::ModelTerminal& screen,
                                                             std::string_view text, int rows) {
    for (int row = 0; row < rows; ++row) {
        if (const std::size_t column = screen.line(row).find(text); column != std::string::npos) {
            return testing::ModelTerminal::Position{static_cast<int>(column), row};
        }
    }
    return std::nullopt;
}

// A Hercules PC has only monochrome text: the pages in the terminal's own colours, its
// yellow texts bold (intense); on a colour card the same page is yellow.
TEST(TerminalPty, HerculesTextPagesUseTheTerminalsOwnColoursWithBoldForIntense) {
    struct Case {
        const char* name;
        const char* adapter;
        int foregroundSgr;
        int backgroundSgr;
        bool bold;
    } const cases[] = {
        {"hercules", "hercules", testing::ModelTerminal::kDefaultForeground,
         testing::ModelTerminal::kDefaultBackground, true},
        {"vga: yellow on black", "vga", 93, 40, false},
    };
    for (const Case& c : cases) {
        TutorOnPty tutor({.arguments = {"--adapter", c.adapter}});
        ASSERT_TRUE(tutor.readUntilShown(kCreditPrompt)) << c.name;
        tutor.type(" ");
        constexpr std::string_view kIntroduction = "Introduction --- Smith Chart Tutorial.";
        ASSERT_TRUE(tutor.readUntilShown(kIntroduction)) << c.name;
        const auto at = findOnScreen(tutor.screen(), kIntroduction, 25);
        ASSERT_TRUE(at) << c.name;
        const testing::ModelTerminal::Cell& cell = tutor.screen().at(at->column, at->row);
        EXPECT_EQ(cell.foregroundSgr, c.foregroundSgr) << c.name;
        EXPECT_EQ(cell.backgroundSgr, c.backgroundSgr) << c.name;
        EXPECT_EQ(cell.bold, c.bold) << c.name;
        kill(tutor.pid(), SIGTERM);
        EXPECT_EQ(tutor.exitCode(), 128 + SIGTERM) << c.name;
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

// An answer still crossing the link when the program is asked to end is waited for,
// so that it does not reach the shell as typed text; one slower than the start-up's
// wait is waited for again on the way out, and the run says the terminal did not answer.
TEST(TerminalPty, AnAnswerOnItsWayAtTheEndNeverReachesTheShell) {
    struct Case {
        const char* name;
        std::chrono::milliseconds linkDelay;
        bool endAtOnce;  // Ctrl-C as soon as the first question is out; else at the credits
        int exitCode;
        bool notice;
    } const cases[] = {
        {"Ctrl-C within the round trip", 150ms, true, 128 + SIGINT, false},
        {"a terminal slower than the start-up's wait", 1100ms, false, 128 + SIGTERM, true},
    };
    for (const Case& c : cases) {
        TutorOnPty tutor({.attributes = kSixelAttributes,
                          .cellSize = "\x1b[6;20;10t",
                          .linkDelay = c.linkDelay});
        if (c.endAtOnce) {
            ASSERT_TRUE(tutor.readUntilWritten(kAskAttributes)) << c.name;
            kill(tutor.pid(), SIGINT);
        } else {
            ASSERT_TRUE(tutor.readUntilShown(kCreditPrompt)) << c.name;
            kill(tutor.pid(), SIGTERM);
        }
        EXPECT_EQ(tutor.exitCode(), c.exitCode) << c.name;
        EXPECT_EQ(tutor.inputLeftForTheShell(), 0) << c.name;
        EXPECT_EQ(tutor.output().find(kNoAnswerNotice) != std::string::npos, c.notice) << c.name;
        EXPECT_TRUE(sameModes(tutor.settingsNow(), tutor.settingsFound())) << c.name;
    }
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
        walkToTheFirstPage(tutor);
        if (c.duringTheSweep) {
            tutor.type(" ");
            ASSERT_TRUE(tutor.readUntilShown("continue the tutorial")) << c.name;
            tutor.type(" ");  // the chart: the paste comes while it is drawn and swept
        }
        tutor.type(paste);
        EXPECT_EQ(tutor.exitCode(), 0) << c.name;
        EXPECT_EQ(tutor.inputLeftForTheShell(), 0) << c.name;
    }
}

}  // namespace
}  // namespace smith::e2e
