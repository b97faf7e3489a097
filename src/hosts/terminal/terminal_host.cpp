// The terminal host: the PC's text pages drawn in place with ANSI colours, its graphics
// screens as sixel images or braille, its keyboard read raw from the terminal.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/host_factories.h"
#include "hosts/terminal/braille_picture.h"
#include "hosts/terminal/frame_painter.h"
#include "hosts/terminal/key_decoder.h"
#include "hosts/terminal/screen_layout.h"
#include "hosts/terminal/screen_texts.h"
#include "hosts/terminal/sixel_image.h"
#include "hosts/terminal/terminal_replies.h"
#include "hosts/terminal/terminal_session.h"
#include "hosts/terminal/text_page.h"
#include "platform/console.h"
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
constexpr CellPixels kDefaultCellPixels{10, 20};

// During an animation at most 25 images a second: a sixel image is large, and the
// terminal would fall behind. The frame before a key wait is always shown.
constexpr std::uint64_t kMinImageIntervalMs = 40;

constexpr std::string_view kBell = "\a";
constexpr std::string_view kClearScreen = "\x1b[0m\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr int kExitCodeOfSignal = 128;  // as the shell reports a process a signal ended

constexpr int kPaletteSize = 16;

// The text-palette colour nearest to each colour of the current graphics mode.
TextColours textColoursOfMode() {
    TextColours colours{};
    for (int index = 0; index < kPaletteSize; ++index) {
        const Rgb wanted = paletteColor(static_cast<std::uint8_t>(index));
        int bestDistance = -1;
        for (int candidate = 0; candidate < kPaletteSize; ++candidate) {
            const Rgb offered = textPaletteColor(static_cast<std::uint8_t>(candidate));
            const int red = wanted.r - offered.r;
            const int green = wanted.g - offered.g;
            const int blue = wanted.b - offered.b;
            const int distance = red * red + green * green + blue * blue;
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                colours[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(candidate);
            }
        }
    }
    return colours;
}

ScreenPalette paletteOfMode() {
    ScreenPalette palette{};
    for (int index = 0; index < kPaletteSize; ++index) {
        palette[static_cast<std::size_t>(index)] = paletteColor(static_cast<std::uint8_t>(index));
    }
    return palette;
}

void appendCursorMove(CellPosition to, std::string& out) {
    out += "\x1b[" + std::to_string(to.row + 1) + ';' + std::to_string(to.column + 1) + 'H';
}

// What the console shows, for stderr once the terminal is back: the reason a run that
// failed gives ("Graphics Error: ...", "Runtime error N") would vanish with the screen.
void printConsoleLines(const ConsoleState& console) {
    for (const auto& row : console.cells) {
        std::string line;
        for (const ConsoleCell& cell : row) {
            line += cell.character == '\0' ? ' ' : cell.character;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    }
}

class TerminalHost final : public Host {
  public:
    TerminalHost(const HostOptions& options, std::unique_ptr<TerminalSession> session)
        : options_(options), session_(std::move(session)) {
        size_ = session_->size();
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
    // The host follows the texts and changes of the graphics screen from the trace.
    bool tracing() const override { return true; }
    void trace(const TraceEvent& event) override;
    void programEnded(int exitCode) override {
        session_->restore();
        if (exitCode != 0 && !endedBySignal_) {
            printConsoleLines(consoleState());
        }
    }

  private:
    void probeGraphics();
    std::optional<std::string> ask(std::string_view question, std::string_view prefix,
                                   char finalByte, int timeoutMs);
    void takeCellPixelsFromSize();

    void present(bool beforeKeyWait);
    void presentTextPage();
    void presentBraille();
    void presentImage(bool beforeKeyWait);
    void showEnlargeMessage();
    void flushOutput();

    void checkSignals();
    void waitUntilLargeEnough();
    bool readKeys();
    bool deliverTypedAhead();
    bool queueCodes();
    [[noreturn]] void endAfterHangup();
    bool fits() const { return fitsTextPage(size_.columns, size_.rows); }
    int msUntil(std::uint64_t deadline) {
        const std::uint64_t now = nowMs();
        return deadline > now ? static_cast<int>(deadline - now) : 0;
    }

    HostOptions options_;
    std::unique_ptr<TerminalSession> session_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    TerminalSize size_;
    std::string out_;
    FramePainter painter_;
    bool endedBySignal_ = false;

    // Keyboard.
    std::string typedAhead_;  // bytes read while waiting for the start-up answers
    KeyDecoder decoder_;
    std::vector<std::uint8_t> codes_;
    std::uint64_t escapeDeadlineMs_ = 0;

    // Screens.
    CellGrid textPage_;
    bool enlargeMessageShown_ = false;
    ScreenTexts texts_;
    bool pictureChanged_ = true;
    CellGrid braille_;
    BraillePicture braillePicture_;
    bool sixel_ = false;
    CellPixels cellPixels_ = kDefaultCellPixels;
    SixelEncoder sixelEncoder_;
    bool imageShown_ = false;
    ScreenArea imageArea_;
    std::uint64_t lastImageMs_ = 0;
};

// --- Start-up ------------------------------------------------------------------------

void TerminalHost::probeGraphics() {
    if (!kSixelBuiltIn) {
        return;
    }
    const std::optional<std::string> attributes =
        ask(kAskAttributes, "?", 'c', kAttributesTimeoutMs);
    sixel_ = attributes && reportsSixel(*attributes);
    if (!sixel_) {
        return;
    }
    takeCellPixelsFromSize();
    if (size_.widthPx == 0 || size_.heightPx == 0) {
        if (const std::optional<std::string> reply =
                ask(kAskCellSize, "6;", 't', kCellSizeTimeoutMs)) {
            cellPixels_ = cellPixelsOf(*reply).value_or(kDefaultCellPixels);
        }
    }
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

void TerminalHost::takeCellPixelsFromSize() {
    if (size_.widthPx > 0 && size_.heightPx > 0 && size_.columns > 0 && size_.rows > 0) {
        cellPixels_ = {size_.widthPx / size_.columns, size_.heightPx / size_.rows};
    }
}

// --- Showing the screen --------------------------------------------------------------

void TerminalHost::present(bool beforeKeyWait) {
    if (!fits()) {
        showEnlargeMessage();
    } else if (!graphicsActive()) {
        presentTextPage();
    } else if (sixel_) {
        presentImage(beforeKeyWait);
    } else {
        presentBraille();
    }
    flushOutput();
}

void TerminalHost::presentTextPage() {
    enlargeMessageShown_ = false;
    imageShown_ = false;
    const ConsoleState& console = consoleState();
    textPageCells(console, textPage_);
    painter_.paint(textPage_, textPageArea(size_.columns, size_.rows).origin,
                   textPageCursor(console), out_);
}

void TerminalHost::presentBraille() {
    enlargeMessageShown_ = false;
    imageShown_ = false;
    const ScreenArea area = pictureArea(size_.columns, size_.rows);
    if (pictureChanged_ || braille_.columns() != area.columns || braille_.rows() != area.rows) {
        if (braille_.columns() != area.columns || braille_.rows() != area.rows) {
            braille_.resize(area.columns, area.rows);
        }
        braillePicture_.draw(framebuffer(), texts_.texts(), textColoursOfMode(), braille_);
        pictureChanged_ = false;
    }
    painter_.paint(braille_, area.origin, std::nullopt, out_);
}

void TerminalHost::presentImage(bool beforeKeyWait) {
    const ScreenArea area = pictureArea(size_.columns, size_.rows);
    const bool newPlace = !imageShown_ || area != imageArea_;
    if (!newPlace && !pictureChanged_) {
        return;
    }
    if (!newPlace && !beforeKeyWait && nowMs() - lastImageMs_ < kMinImageIntervalMs) {
        return;  // a later frame of the animation will show this change too
    }
    // An image that reaches the last row would scroll the screen when it ends: it stops
    // one row short there.
    const bool reachesBottom = area.origin.row + area.rows >= size_.rows;
    const int imageRows = reachesBottom ? area.rows - 1 : area.rows;
    std::string image;
    if (!sixelEncoder_.encode(framebuffer(), paletteOfMode(), area.columns * cellPixels_.width,
                              imageRows * cellPixels_.height, image)) {
        sixel_ = false;  // braille from now on
        painter_.invalidate();
        presentBraille();
        return;
    }
    if (newPlace) {
        out_ += kClearScreen;
    }
    out_ += kHideCursor;
    appendCursorMove(area.origin, out_);
    out_ += image;
    painter_.invalidate();
    enlargeMessageShown_ = false;
    imageShown_ = true;
    imageArea_ = area;
    lastImageMs_ = nowMs();
    pictureChanged_ = false;
}

void TerminalHost::showEnlargeMessage() {
    if (enlargeMessageShown_) {
        return;
    }
    const std::string lines[] = {
        "The tutorial shows the screen of a PC: 80 x 25 characters.",
        "please enlarge the terminal to 80x25",
        "(it has " + std::to_string(size_.columns) + "x" + std::to_string(size_.rows) +
            " now; Ctrl-C ends the tutorial)",
    };
    out_ += kClearScreen;
    out_ += kHideCursor;
    int row = 0;
    for (const std::string& line : lines) {
        appendCursorMove({0, row++}, out_);
        out_ += line.substr(0, static_cast<std::size_t>(std::max(size_.columns, 0)));
    }
    painter_.invalidate();
    imageShown_ = false;
    enlargeMessageShown_ = true;
}

void TerminalHost::flushOutput() {
    if (!out_.empty()) {
        session_->write(out_);
        out_.clear();
    }
}

void TerminalHost::trace(const TraceEvent& event) {
    texts_.follow(event);
    switch (event.op) {
        case TraceOp::graphMode:
        case TraceOp::putPixel:
        case TraceOp::line:
        case TraceOp::rectangle:
        case TraceOp::bar:
        case TraceOp::outText:
        case TraceOp::clearViewPort:
            pictureChanged_ = true;
            return;
        default:
            return;
    }
}

// --- Waiting -------------------------------------------------------------------------

void TerminalHost::delay(std::uint16_t milliseconds) {
    checkSignals();
    present(false);
    const std::uint64_t deadline = nowMs() + milliseconds;
    while (nowMs() < deadline) {
        if (!fits()) {
            waitUntilLargeEnough();
            present(false);
        }
        session_->wait(false, msUntil(deadline));
        checkSignals();
    }
}

void TerminalHost::waitForInput(int timeoutMs) {
    checkSignals();
    present(true);
    const std::uint64_t deadline = nowMs() + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
    for (;;) {
        if (!fits()) {
            waitUntilLargeEnough();
            present(true);
        }
        if (deliverTypedAhead()) {
            return;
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
            if (queueCodes()) {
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
    bool redraw = false;
    if (session_->takeResumed()) {
        redraw = true;
    }
    if (session_->takeResized()) {
        size_ = session_->size();
        if (sixel_) {
            takeCellPixelsFromSize();
        }
        redraw = true;
    }
    if (redraw) {
        painter_.invalidate();
        imageShown_ = false;
        enlargeMessageShown_ = false;
        pictureChanged_ = true;
        present(true);
    }
}

// The tutorial pauses while the terminal is too small to show it; keys typed at the
// message are dropped, since what they would answer cannot be seen.
void TerminalHost::waitUntilLargeEnough() {
    while (!fits()) {
        present(true);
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
    decoder_.feed(bytes, codes_);
    if (decoder_.waiting()) {
        escapeDeadlineMs_ = nowMs() + kEscapeTimeoutMs;
    }
    return queueCodes();
}

bool TerminalHost::deliverTypedAhead() {
    if (typedAhead_.empty()) {
        return false;
    }
    decoder_.feed(typedAhead_, codes_);
    typedAhead_.clear();
    if (decoder_.waiting()) {
        escapeDeadlineMs_ = nowMs() + kEscapeTimeoutMs;
    }
    return queueCodes();
}

bool TerminalHost::queueCodes() {
    for (std::uint8_t code : codes_) {
        queueKey(code);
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

std::unique_ptr<Host> makeTerminalHost(const HostOptions& options, std::string& error) {
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::string_view(term) == "dumb") {
        error = "this terminal (TERM=dumb) cannot move its cursor or show colours";
        return nullptr;
    }
    std::unique_ptr<terminal::TerminalSession> session = terminal::TerminalSession::open(error);
    if (!session) {
        return nullptr;
    }
    return std::make_unique<terminal::TerminalHost>(options, std::move(session));
}

}  // namespace smith
