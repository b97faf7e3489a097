// The terminal host: the PC's screen shown in the terminal (TerminalScreen), its
// keyboard read raw from it, its waits spent in poll, its speaker as the bell.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/host_factories.h"
#include "hosts/terminal/key_decoder.h"
#include "hosts/terminal/terminal_replies.h"
#include "hosts/terminal/terminal_screen.h"
#include "hosts/terminal/terminal_session.h"
#include "output/snapshot.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "platform/graphics.h"

namespace smith {

namespace terminal {

namespace {

// How long the start-up questions wait for the fence's reply (terminal_replies.h): the
// round trip of a slow link with room to spare. A terminal that never answers delays
// the start by this much, and the end by as much again (its answer, should it come
// late, must not reach the shell).
constexpr int kFenceTimeoutMs = 2000;
// A sixel terminal that does not tell its largest image shows at least this.
constexpr PixelBox kAssumedSixelLimit{1000, 1000};

// Keys typed while the terminal is too small, kept for the tutorial: a few dozen keys
// with their escape sequences; more would only replay a user's impatience.
constexpr std::size_t kMostKeptBytes = 256;

constexpr std::string_view kBell = "\a";
constexpr int kExitCodeOfSignal = 128;  // as the shell reports a process a signal ended

// What the console shows, for stderr once the terminal is back: the reason a run that
// failed gives ("Graphics Error: ...", "Runtime error N") would vanish with the screen.
void printConsoleLines(const ConsoleState& console) {
    for (int row = 0; row < kConsoleRows; ++row) {
        if (const std::string line = consoleRowText(console, row); !line.empty()) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    }
}

// On a PC the last page stays on the screen when the program ends (the end screen, or
// the page left with Escape); here it would vanish with the alternate screen, so it is
// written out once the terminal is back, without its blank rows above and below.
void printLastPage(const ConsoleState& console) {
    int first = 0;
    int last = kConsoleRows - 1;
    while (first <= last && consoleRowText(console, first).empty()) {
        ++first;
    }
    while (last >= first && consoleRowText(console, last).empty()) {
        --last;
    }
    for (int row = first; row <= last; ++row) {
        std::printf("%s\n", consoleRowText(console, row).c_str());
    }
    std::fflush(stdout);
}

class TerminalHost final : public Host, private TraceListener {
  public:
    TerminalHost(const HostOptions& options, std::unique_ptr<TerminalSession> session)
        : options_(options), session_(std::move(session)) {
        screen_.setSize(session_->size());
        screen_.showTextAs(textDisplayOf(options_.adapter));
        probeGraphics();
    }

    Adapter adapter() const override { return options_.adapter; }
    void changeAdapter(Adapter adapter) override {
        options_.adapter = adapter;
        screen_.showTextAs(textDisplayOf(adapter));
    }
    std::uint64_t nowMs() override {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now() - start_)
                                              .count());
    }
    void delay(std::uint16_t milliseconds) override;
    void waitForInput(int timeoutMs) override;
    void setTone(std::uint16_t hz) override {
        if (hz != 0 && !options_.mute) {
            session_->write(kBell);
        }
    }
    // The screen keeps the texts of the graphics screen from the calls it hears of.
    TraceListener* traceListener() override { return this; }
    void programEnded(int exitCode) override {
        screen_.removeImage(out_);
        session_->write(out_);
        out_.clear();
        awaitFenceBeforeLeaving();
        session_->restore();
        if (!answeredInTime_) {
            std::fprintf(stderr,
                         "smith-tutor: the terminal did not answer its start-up questions "
                         "within %d s; --terminal-graphics chooses how graphics are drawn\n",
                         kFenceTimeoutMs / 1000);
        }
        if (endedBySignal_) {
            return;
        }
        if (exitCode != 0) {
            printConsoleLines(consoleState());
        } else if (!graphicsActive()) {
            printLastPage(consoleState());
        }
    }

  private:
    void traceEvent(const TraceEvent& event) override { screen_.follow(event); }
    void probeGraphics();
    void ask(std::vector<Question> questions);
    bool awaitFence(std::uint64_t deadlineMs);
    std::string_view withoutReplies(std::string_view bytes);
    void awaitFenceBeforeLeaving();

    void show(bool beforeKeyWait);
    void checkSignals();
    void waitUntilLargeEnough();
    bool takeTypedAhead();
    bool takeKeys(std::optional<std::uint64_t> deadline, bool beforeKeyWait);
    bool readKeys();
    bool decode(std::string_view bytes);
    [[noreturn]] void endAfterHangup();
    int msUntil(std::uint64_t deadline) {
        const std::uint64_t now = nowMs();
        return deadline > now ? static_cast<int>(deadline - now) : 0;
    }

    HostOptions options_;
    std::unique_ptr<TerminalSession> session_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    TerminalScreen screen_;
    std::string out_;
    bool endedBySignal_ = false;

    std::string typedAhead_;  // keys read while waiting for the start-up answers
    // The start-up questions' replies; while their fence is out, what the terminal sends
    // is sorted by them.
    std::optional<RoundOfReplies> replies_;
    bool answeredInTime_ = true;
    bool hungUp_ = false;
    std::string keysBetweenReplies_;
    KeyDecoder decoder_;
    std::vector<std::uint8_t> codes_;
    std::uint64_t escapeDeadlineMs_ = 0;
};

// --- Start-up ------------------------------------------------------------------------

// A terminal multiplexer between us and the terminal takes a kitty graphics query for
// a title (tmux, screen) and passes no kitty images on.
bool insideMultiplexer() {
    const char* tmux = std::getenv("TMUX");
    const char* term = std::getenv("TERM");
    const std::string_view name = term != nullptr ? term : "";
    return (tmux != nullptr && *tmux != '\0') || name.starts_with("tmux") ||
           name.starts_with("screen");
}

std::string_view questionText(Question question) {
    switch (question) {
        case Question::kittyGraphics:
            return kKittyQuery;
        case Question::cellSize:
            return kAskCellSize;
        case Question::sixelLimit:
            return kAskSixelLimit;
        case Question::deviceAttributes:
            return kAskDeviceAttributes;
    }
    return {};
}

// Kitty graphics, then sixel images, then braille: the first the terminal has, unless
// the command line chose. Then the size of the cells, and the largest sixel image. All
// is asked at once: over a slow link each round of questions costs a round trip.
void TerminalHost::probeGraphics() {
    const TerminalGraphics chosen = options_.terminalGraphics;
    const bool automatic = chosen == TerminalGraphics::automatic;
    std::optional<CellPixels> cell = cellPixelsOfWindow(session_->size());
    std::vector<Question> questions;
    if (automatic && !insideMultiplexer()) {
        questions.push_back(Question::kittyGraphics);
    }
    if (!cell) {
        questions.push_back(Question::cellSize);
    }
    if (kSixelBuiltIn && (automatic || chosen == TerminalGraphics::sixel)) {
        questions.push_back(Question::sixelLimit);
    }
    if (automatic || !questions.empty()) {
        ask(std::move(questions));
    }
    const auto reply = [this](Question question) {
        return replies_ ? replies_->reply(question) : std::nullopt;
    };

    ImageProtocol protocol = ImageProtocol::none;
    switch (chosen) {
        case TerminalGraphics::automatic: {
            const std::optional<std::string> kitty = reply(Question::kittyGraphics);
            const std::optional<std::string> attributes = reply(Question::deviceAttributes);
            if (kitty && reportsKittyGraphics(*kitty, kKittyQueryImageId)) {
                protocol = ImageProtocol::kitty;
            } else if (kSixelBuiltIn && attributes && reportsSixel(*attributes)) {
                protocol = ImageProtocol::sixel;
            }
            break;
        }
        case TerminalGraphics::kitty:
            protocol = ImageProtocol::kitty;
            break;
        case TerminalGraphics::sixel:
            protocol = kSixelBuiltIn ? ImageProtocol::sixel : ImageProtocol::none;
            break;
        case TerminalGraphics::braille:
            break;
    }
    if (const std::optional<std::string> cellReply = reply(Question::cellSize);
        !cell && cellReply) {
        cell = cellPixelsOf(*cellReply);
    }
    const std::optional<std::string> limit = reply(Question::sixelLimit);
    screen_.setCellPixels(cell.value_or(kDefaultCellPixels));
    screen_.drawImages(
        protocol, protocol != ImageProtocol::sixel
                      ? PixelBox{}
                      : (limit ? sixelLimitOf(*limit) : std::nullopt).value_or(kAssumedSixelLimit));
}

// Asks the questions, the fence after them, and waits for the fence's reply. Keys typed
// meanwhile are kept for later; keys typed before are dropped, since a reply among them
// would be taken for the terminal's.
void TerminalHost::ask(std::vector<Question> questions) {
    session_->discardInput();
    questions.push_back(Question::deviceAttributes);
    std::string text;
    for (Question question : questions) {
        text += questionText(question);
    }
    replies_.emplace(std::move(questions));
    session_->write(text);
    answeredInTime_ = awaitFence(nowMs() + kFenceTimeoutMs);
}

// Reads until the fence's reply is in, the deadline passes or the terminal hangs up;
// true when the reply came.
bool TerminalHost::awaitFence(std::uint64_t deadlineMs) {
    while (!replies_->fenced() && !hungUp_) {
        const int waitMs = msUntil(deadlineMs);
        if (waitMs == 0) {
            return false;
        }
        const WaitResult result = session_->wait(true, waitMs);
        if (result.input) {
            replies_->feed(session_->readAvailable(), typedAhead_);
        } else if (result.hangup) {
            hungUp_ = true;
        }
    }
    if (!replies_->fenced()) {
        replies_->flush(typedAhead_);  // an Escape typed last must not wait for more
        return false;
    }
    return true;
}

// The bytes read once the tutorial runs, less any reply to questions whose fence is
// still out. A reply comes in one write; what is left unfinished is typed keys.
std::string_view TerminalHost::withoutReplies(std::string_view bytes) {
    if (!replies_ || replies_->fenced()) {
        return bytes;
    }
    keysBetweenReplies_.clear();
    replies_->feed(bytes, keysBetweenReplies_);
    replies_->flush(keysBetweenReplies_);
    return keysBetweenReplies_;
}

// A reply that is still on its way would reach the shell once the terminal is back.
void TerminalHost::awaitFenceBeforeLeaving() {
    if (replies_ && !replies_->fenced()) {
        awaitFence(nowMs() + kFenceTimeoutMs);
    }
}

// --- Waiting -------------------------------------------------------------------------

void TerminalHost::show(bool beforeKeyWait) {
    screen_.show(nowMs(), beforeKeyWait, out_);
    if (!out_.empty()) {
        session_->write(out_);
        out_.clear();
    }
}

// Keys typed meanwhile go into the key queue, as the PC's keyboard buffer took them
// during a sweep; left in the terminal, they would reach the shell at the end.
void TerminalHost::delay(std::uint16_t milliseconds) {
    checkSignals();
    show(false);
    takeTypedAhead();
    const std::uint64_t deadline = nowMs() + milliseconds;
    while (nowMs() < deadline) {
        takeKeys(deadline, false);
    }
}

void TerminalHost::waitForInput(int timeoutMs) {
    checkSignals();
    show(true);
    if (takeTypedAhead()) {
        return;
    }
    const std::optional<std::uint64_t> deadline =
        timeoutMs == kWaitForEvent
            ? std::nullopt
            : std::optional(nowMs() + static_cast<std::uint64_t>(std::max(timeoutMs, 0)));
    while (!takeKeys(deadline, true)) {
        if (deadline && nowMs() >= *deadline) {
            return;
        }
    }
}

bool TerminalHost::takeTypedAhead() {
    if (typedAhead_.empty()) {
        return false;
    }
    const bool queued = decode(typedAhead_);
    typedAhead_.clear();
    return queued;
}

// One wait on the terminal (until the deadline, or for ever without one), then what it
// brought: keys into the queue, a signal's request, the hangup. True when keys were queued.
bool TerminalHost::takeKeys(std::optional<std::uint64_t> deadline, bool beforeKeyWait) {
    if (!screen_.fits()) {
        waitUntilLargeEnough();
        show(beforeKeyWait);
        if (takeTypedAhead()) {
            return true;
        }
    }
    int waitMs = deadline ? msUntil(*deadline) : kWaitForEvent;
    if (decoder_.waiting()) {
        const int escapeMs = msUntil(escapeDeadlineMs_);
        waitMs = waitMs == kWaitForEvent ? escapeMs : std::min(waitMs, escapeMs);
    }
    const WaitResult result = session_->wait(true, waitMs);
    checkSignals();
    if (result.input && readKeys()) {
        return true;
    }
    if (result.hangup) {
        endAfterHangup();
    }
    if (decoder_.waiting() && nowMs() >= escapeDeadlineMs_) {
        decoder_.flush(codes_);
        return decode({});
    }
    return false;
}

// Ends the program for a signal that asked for it, and redraws after a resize or after
// the terminal came back from a Ctrl-Z.
void TerminalHost::checkSignals() {
    if (const int signal = session_->endSignal(); signal != 0) {
        endedBySignal_ = true;
        throw ProgramExit{kExitCodeOfSignal + signal, ExitCause::hostClosed};
    }
    const bool resumed = session_->takeResumed();
    const bool resized = session_->takeResized();
    if (resized) {
        screen_.setSize(session_->size());
    } else if (resumed) {
        screen_.redrawAll();
    }
    if (resized || resumed) {
        show(true);
    }
}

// The tutorial pauses while the terminal is too small to show it. Keys typed at the
// message are kept for when it goes on, as a PC's keyboard kept keys typed ahead, up to
// a keyboard buffer's worth of bytes.
void TerminalHost::waitUntilLargeEnough() {
    while (!screen_.fits()) {
        show(true);
        const WaitResult result = session_->wait(true, -1);
        if (result.input) {
            const std::string_view keys = withoutReplies(session_->readAvailable());
            typedAhead_.append(
                keys.substr(0, kMostKeptBytes - std::min(kMostKeptBytes, typedAhead_.size())));
        } else if (result.hangup) {
            endAfterHangup();
        }
        checkSignals();
    }
}

bool TerminalHost::readKeys() {
    const std::string_view bytes = session_->readAvailable();
    if (bytes.empty()) {
        endAfterHangup();  // ready to read, yet nothing there: the terminal has gone
    }
    return decode(withoutReplies(bytes));
}

// Decodes the bytes and queues the codes of the keys they complete (and those a flush
// left); true when any were queued.
bool TerminalHost::decode(std::string_view bytes) {
    decoder_.feed(bytes, codes_);
    if (decoder_.waiting()) {
        escapeDeadlineMs_ = nowMs() + kEscapeTimeoutMs;
    }
    for (std::size_t i = 0; i < codes_.size(); ++i) {
        if (codes_[i] == kKeyExtended && i + 1 < codes_.size()) {
            queueExtendedKey(codes_[++i]);  // both codes or, in a full queue, neither
        } else {
            queueKey(codes_[i]);
        }
    }
    const bool queued = !codes_.empty();
    codes_.clear();
    return queued;
}

void TerminalHost::endAfterHangup() {
    endedBySignal_ = true;
    throw ProgramExit{kExitCodeOfSignal + SIGHUP, ExitCause::hostClosed};
}

}  // namespace

}  // namespace terminal

std::unique_ptr<Host> makeTerminalHost(const HostOptions& options) {
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::string_view(term) == "dumb") {
        throw HostUnavailable("this terminal (TERM=dumb) cannot move its cursor or show colours");
    }
    return std::make_unique<terminal::TerminalHost>(options, terminal::TerminalSession::open());
}

}  // namespace smith
