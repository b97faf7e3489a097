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

// The start-up questions end with a request for the primary device attributes, which
// every terminal answers, and answers in order: once its reply is in, any answer to
// the questions before it is too. A terminal that gives none delays the start by this
// much once.
constexpr int kAttributesTimeoutMs = 200;
constexpr std::string_view kAskAttributes = "\x1b[c";
constexpr std::string_view kAskCellSize = "\x1b[16t";
constexpr std::string_view kAskSixelLimit = "\x1b[?2;1S";  // XTSMGRAPHICS: the largest image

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
        if (options_.adapter == Adapter::hercules) {
            screen_.showMonochromeText();
        }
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
        screen_.removeImage(out_);
        session_->write(out_);
        out_.clear();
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
    std::optional<std::string> askFenced();
    std::optional<std::string> takeReply(std::string_view prefix, char finalByte);
    std::optional<std::string> takeGraphicsReply();
    std::optional<std::string> takeOut(const std::optional<TerminalReply>& reply);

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

    std::string typedAhead_;  // bytes read while waiting for the start-up answers
    KeyDecoder decoder_;
    std::vector<std::uint8_t> codes_;
    std::uint64_t escapeDeadlineMs_ = 0;
};

// --- Start-up ------------------------------------------------------------------------

// Kitty graphics, then sixel images, then braille: the first the terminal has, unless
// the command line chose. Then the size of the cells, and the largest sixel image.
void TerminalHost::probeGraphics() {
    ImageProtocol protocol = ImageProtocol::none;
    bool answers = true;  // the terminal answers questions at all
    switch (options_.terminalGraphics) {
        case TerminalGraphics::automatic: {
            session_->write(kKittyQuery);
            const std::optional<std::string> attributes = askFenced();
            answers = attributes.has_value();
            const std::optional<std::string> kitty = takeGraphicsReply();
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
    std::optional<CellPixels> cell = cellPixelsOfWindow(session_->size());
    const bool asksLimit = protocol == ImageProtocol::sixel;
    if (answers && (!cell || asksLimit)) {
        session_->write(std::string(cell ? "" : kAskCellSize) +
                        std::string(asksLimit ? kAskSixelLimit : ""));
        askFenced();
    }
    if (!cell) {
        const std::optional<std::string> reply = takeReply("6;", 't');
        cell = reply ? cellPixelsOf(*reply) : std::nullopt;
    }
    const std::optional<std::string> limit = asksLimit ? takeReply("?2;", 'S') : std::nullopt;
    screen_.setCellPixels(cell.value_or(kDefaultCellPixels));
    screen_.drawImages(protocol, limit ? sixelLimitOf(*limit).value_or(PixelBox{}) : PixelBox{});
}

// Asks for the device attributes after the questions already written, and waits for
// the reply; their answers, and keys typed meanwhile, are kept for later.
std::optional<std::string> TerminalHost::askFenced() {
    return ask(kAskAttributes, "?", 'c', kAttributesTimeoutMs);
}

// A reply that came before the fence's, taken out of the bytes kept.
std::optional<std::string> TerminalHost::takeReply(std::string_view prefix, char finalByte) {
    return takeOut(findReply(typedAhead_, prefix, finalByte));
}

std::optional<std::string> TerminalHost::takeGraphicsReply() {
    return takeOut(findGraphicsReply(typedAhead_));
}

std::optional<std::string> TerminalHost::takeOut(const std::optional<TerminalReply>& reply) {
    if (!reply) {
        return std::nullopt;
    }
    std::string parameters(reply->parameters);
    typedAhead_.erase(reply->begin, reply->end - reply->begin);
    return parameters;
}

// Asks the terminal and waits for its reply; keys typed meanwhile are kept for later.
std::optional<std::string> TerminalHost::ask(std::string_view question, std::string_view prefix,
                                             char finalByte, int timeoutMs) {
    session_->write(question);
    const std::uint64_t deadline = nowMs() + static_cast<std::uint64_t>(timeoutMs);
    for (;;) {
        if (std::optional<std::string> reply = takeReply(prefix, finalByte)) {
            return reply;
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
    return std::make_unique<terminal::TerminalHost>(options, terminal::TerminalSession::open());
}

}  // namespace smith
