#include "hosts/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "hosts/host_factories.h"

namespace smith::terminal {

namespace {

// Alternate screen, no autowrap (a write in the last column must not scroll the
// screen), hidden cursor, plain colours, cleared.
constexpr std::string_view kEnterSequence = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
constexpr std::string_view kRestoreSequence = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
// A signal may cut a sequence (or a sixel image) short: CAN cancels it first.
constexpr std::string_view kRestoreAfterInterrupt = "\x18\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

constexpr std::array kEndSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

// Shared with the signal handlers, so kept in plain globals of async-signal-safe types.
struct SessionState {
    volatile sig_atomic_t active = 0;  // the terminal is in our modes
    volatile sig_atomic_t endSignal = 0;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t resumed = 0;
    bool open = false;
    bool exitHookInstalled = false;
    termios found{};
    termios raw{};
    int wakeRead = -1;
    int wakeWrite = -1;
};

SessionState state;

struct SavedAction {
    int signal;
    struct sigaction action;
};
std::array<SavedAction, kEndSignals.size() + kCrashSignals.size() + 3> savedActions{};
std::size_t savedActionCount = 0;

void writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;  // the terminal has gone; nothing more can be shown
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void wake() {
    const int savedErrno = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(state.wakeWrite, &byte, 1);
    errno = savedErrno;
}

// Gives the terminal its modes back, once. Only async-signal-safe calls: it runs inside
// signal handlers too. `when`: TCSANOW or TCSADRAIN.
void leaveOurModes(std::string_view restoreSequence, int when) {
    if (state.active != 0) {
        state.active = 0;
        writeAll(restoreSequence);
        tcsetattr(STDIN_FILENO, when, &state.found);
        tcflush(STDIN_FILENO, TCIFLUSH);  // keys typed for us must not reach the shell
    }
}

void restoreFromSignal() {
    leaveOurModes(kRestoreAfterInterrupt, TCSANOW);
}

[[noreturn]] void endWithSignal(int signal) {
    restoreFromSignal();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    std::_Exit(128 + signal);  // a signal that was blocked or ignored by default
}

void onEndSignal(int signal) {
    if (state.endSignal != 0) {
        endWithSignal(signal);  // asked twice: the program did not get to a wait
    }
    state.endSignal = signal;
    wake();
}

void onCrash(int signal) {
    endWithSignal(signal);
}

void onResize(int /*signal*/) {
    state.resized = 1;
    wake();
}

// Ctrl-Z: the shell gets its terminal back while the program is stopped.
void onStop(int /*signal*/) {
    const int savedErrno = errno;
    const bool wasActive = state.active != 0;
    restoreFromSignal();
    ::signal(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);  // stops once this handler returns
    state.resumed = wasActive ? 1 : 0;
    errno = savedErrno;
}

void onContinue(int /*signal*/) {
    const int savedErrno = errno;
    struct sigaction action {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, nullptr);
    if (state.resumed != 0) {
        tcsetattr(STDIN_FILENO, TCSANOW, &state.raw);
        writeAll(kEnterSequence);
        state.active = 1;
        wake();
    }
    errno = savedErrno;
}

void installHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    SavedAction& saved = savedActions[savedActionCount++];
    saved.signal = signal;
    sigaction(signal, &action, &saved.action);
}

void installHandlers() {
    savedActionCount = 0;
    for (int signal : kEndSignals) {
        installHandler(signal, onEndSignal);
    }
    for (int signal : kCrashSignals) {
        installHandler(signal, onCrash);
    }
    installHandler(SIGWINCH, onResize);
    installHandler(SIGTSTP, onStop);
    installHandler(SIGCONT, onContinue);
}

void restoreHandlers() {
    for (std::size_t i = 0; i < savedActionCount; ++i) {
        sigaction(savedActions[i].signal, &savedActions[i].action, nullptr);
    }
    savedActionCount = 0;
}

// exit() from anywhere, or a return from main that skipped the session's owner.
void restoreAtExit() {
    leaveOurModes(kRestoreSequence, TCSADRAIN);
}

termios rawModeOf(termios mode) {
    // Keys arrive one by one, without echo or line editing, CR untranslated and Ctrl-S
    // not stopping the output. ISIG stays: Ctrl-C, Ctrl-\ and Ctrl-Z are signals.
    mode.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    mode.c_cc[VMIN] = 0;  // reads never block: the host polls first
    mode.c_cc[VTIME] = 0;
    return mode;
}

bool openWakePipe() {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
        return false;
    }
    state.wakeRead = ends[0];
    state.wakeWrite = ends[1];
    return true;
}

void closeWakePipe() {
    for (int* end : {&state.wakeRead, &state.wakeWrite}) {
        if (*end >= 0) {
            ::close(*end);
            *end = -1;
        }
    }
}

void drainWakePipe() {
    std::array<char, 64> bytes{};
    while (::read(state.wakeRead, bytes.data(), bytes.size()) > 0) {
    }
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::open() {
    if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
        throw HostUnavailable("standard input and output are not a terminal");
    }
    if (state.open) {
        throw HostUnavailable("the terminal is already in use");
    }
    if (tcgetattr(STDIN_FILENO, &state.found) != 0) {
        throw HostUnavailable("cannot read the terminal's settings");
    }
    if (!openWakePipe()) {
        throw HostUnavailable("cannot create a pipe for the signal handlers");
    }
    state.raw = rawModeOf(state.found);
    state.endSignal = 0;
    state.resized = 0;
    state.resumed = 0;
    if (!state.exitHookInstalled) {
        state.exitHookInstalled = std::atexit(restoreAtExit) == 0;
    }
    installHandlers();
    if (tcsetattr(STDIN_FILENO, TCSADRAIN, &state.raw) != 0) {
        restoreHandlers();
        closeWakePipe();
        throw HostUnavailable("cannot switch the terminal to raw input");
    }
    state.active = 1;
    state.open = true;
    writeAll(kEnterSequence);
    return std::unique_ptr<TerminalSession>(new TerminalSession);
}

TerminalSession::~TerminalSession() {
    restore();
    closeWakePipe();
    state.open = false;
}

void TerminalSession::restore() {
    restoreAtExit();
    restoreHandlers();
}

void TerminalSession::write(std::string_view bytes) {
    writeAll(bytes);
}

void TerminalSession::discardInput() {
    tcflush(STDIN_FILENO, TCIFLUSH);
}

std::string_view TerminalSession::readAvailable() {
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, readBuffer_, sizeof readBuffer_);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        return {readBuffer_, count > 0 ? static_cast<std::size_t>(count) : 0};
    }
}

WaitResult TerminalSession::wait(bool forInput, int timeoutMs) {
    std::array<pollfd, 2> watched{{
        {.fd = state.wakeRead, .events = POLLIN, .revents = 0},
        {.fd = forInput ? STDIN_FILENO : -1, .events = POLLIN, .revents = 0},
    }};
    WaitResult result;
    const int ready = ::poll(watched.data(), watched.size(), timeoutMs);
    if (ready < 0) {
        result.woken = errno == EINTR;  // a signal whose wake-up byte is on its way
        return result;
    }
    if ((watched[0].revents & POLLIN) != 0) {
        drainWakePipe();
        result.woken = true;
    }
    result.input = (watched[1].revents & POLLIN) != 0;
    result.hangup = (watched[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && !result.input;
    return result;
}

// A terminal that does not tell its size (a serial line) is taken to be the PC's.
TerminalSize TerminalSession::size() const {
    constexpr TerminalSize kUntold{80, 25, 0, 0};
    winsize window{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0 || window.ws_col == 0 ||
        window.ws_row == 0) {
        return kUntold;
    }
    return {window.ws_col, window.ws_row, window.ws_xpixel, window.ws_ypixel};
}

int TerminalSession::endSignal() const {
    return state.endSignal;
}

bool TerminalSession::takeResized() {
    const bool resized = state.resized != 0;
    state.resized = 0;
    return resized;
}

bool TerminalSession::takeResumed() {
    const bool resumed = state.resumed != 0 && state.active != 0;
    if (resumed) {
        state.resumed = 0;
    }
    return resumed;
}

}  // namespace smith::terminal
