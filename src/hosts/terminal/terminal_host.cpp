// The terminal host: the PC's screen shown in the terminal (TerminalScreen), its
// keyboard read raw from it, its waits spent in poll, its speaker as the bell.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/console_text.h"
#include "hosts/host_factories.h"
#include "hosts/terminal/key_decoder.h"
#include "hosts/terminal/terminal_replies.h"
#include "hosts/terminal/terminal_screen.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "platform/graphics.h"

namespace smith {

namespace terminal {

namespace {

// The start-up questions wait this long for an answer; a terminal that gives none
// delays the start by this much once.
constexpr int kAttributesTimeoutMs = 200;
constexpr int kCellSizeTimeoutMs = 100;
constexpr std::string_view kAskAttributes = "\x1b[c";
constexpr std::string_view kAskCellSize = "\x1b[16t";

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
        probeGraphics();
    }

    Adapter adapter() const override { return options_.adapter; }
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
        session_->restore();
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
    std::optional<std::string> ask(std::string_view question, std::string_view prefix,
                                   char finalByte, int timeoutMs);

    void show(bool beforeKeyWait);
    void checkSignals();
    void waitUntilLargeEnough();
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

    std::string typedAhead_;  // bytes read while waiting for the start-up answers
    KeyDecoder decoder_;
    std::vector<std::uint8_t> codes_;
    std::uint64_t escapeDeadlineMs_ = 0;
};

// --- Start-up ------------------------------------------------------------------------

void TerminalHost::probeGraphics() {
    if (!kSixelBuiltIn) {
        return;
    }
    const std::optional<std::string> attributes =
        ask(kAskAttributes, "?", 'c', kAttributesTimeoutMs);
    if (!attributes || !reportsSixel(*attributes)) {
        return;
    }
    std::optional<CellPixels> cell = cellPixelsOfWindow(session_->size());
    if (!cell) {
        if (const std::optional<std::string> reply =
                ask(kAskCellSize, "6;", 't', kCellSizeTimeoutMs)) {
            cell = cellPixelsOf(*reply);
        }
    }
    screen_.drawImages(cell.value_or(kDefaultCellPixels));
}

// Asks the terminal and waits for its reply; keys typed meanwhile are kept for later.
std::optional<std::string> TerminalHost::ask(std::string_view question, std::string_view prefix,
                                             char finalByte, int timeoutMs) {
    session_->write(question);
    const std::uint64_t deadline = nowMs() + static_cast<std::uint64_t>(timeoutMs);
    for (;;) {
        if (const std::optional<TerminalReply> reply = findReply(typedAhead_, prefix, finalByte)) {
            std::string parameters(reply->parameters);
            typedAhead_.erase(reply->begin, reply->end - reply->begin);
            return parameters;
        }
        const int waitMs = msUntil(deadline);
        if (waitMs == 0) {
            return std::nullopt;
        }
        const WaitResult result = session_->wait(true, waitMs);
        if (result.input) {
            typedAhead_ += session_->readAvailable();
        } else if (result.hangup) {
            return std::nullopt;
        }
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

void TerminalHost::delay(std::uint16_t milliseconds) {
    checkSignals();
    show(false);
    const std::uint64_t deadline = nowMs() + milliseconds;
    while (nowMs() < deadline) {
        if (!screen_.fits()) {
            waitUntilLargeEnough();
            show(false);
        }
        session_->wait(false, msUntil(deadline));
        checkSignals();
    }
}

void TerminalHost::waitForInput(int timeoutMs) {
    checkSignals();
    show(true);
    if (!typedAhead_.empty()) {
        const bool queued = decode(typedAhead_);
        typedAhead_.clear();
        if (queued) {
            return;
        }
    }
    const std::uint64_t deadline = nowMs() + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
    for (;;) {
        if (!screen_.fits()) {
            waitUntilLargeEnough();
            show(true);
        }
        int waitMs = msUntil(deadline);
        if (decoder_.waiting()) {
            waitMs = std::min(waitMs, msUntil(escapeDeadlineMs_));
        }
        const WaitResult result = session_->wait(true, waitMs);
        checkSignals();
        if (result.input && readKeys()) {
            return;
        }
        if (result.hangup) {
            endAfterHangup();
        }
        if (decoder_.waiting() && nowMs() >= escapeDeadlineMs_) {
            decoder_.flush(codes_);
            if (decode({})) {
                return;
            }
        }
        if (nowMs() >= deadline) {
            return;
        }
    }
}

// Ends the program for a signal that asked for it, and redraws after a resize or after
// the terminal came back from a Ctrl-Z.
void TerminalHost::checkSignals() {
    if (const int signal = session_->endSignal(); signal != 0) {
        endedBySignal_ = true;
        throw ProgramExit{kExitCodeOfSignal + signal};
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

// The tutorial pauses while the terminal is too small to show it; keys typed at the
// message are dropped, since what they would answer cannot be seen.
void TerminalHost::waitUntilLargeEnough() {
    while (!screen_.fits()) {
        show(true);
        const WaitResult result = session_->wait(true, -1);
        if (result.input) {
            session_->readAvailable();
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
    return decode(bytes);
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
    throw ProgramExit{kExitCodeOfSignal + SIGHUP};
}

}  // namespace

}  // namespace terminal

std::unique_ptr<Host> makeTerminalHost(const HostOptions& options) {
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::string_view(term) == "dumb") {
        throw HostUnavailable("this terminal (TERM=dumb) cannot move its cursor or show colours");
    }
    std::string error;
    std::unique_ptr<terminal::TerminalSession> session = terminal::TerminalSession::open(error);
    if (!session) {
        throw HostUnavailable(error);
    }
    return std::make_unique<terminal::TerminalHost>(options, std::move(session));
}

}  // namespace smith
