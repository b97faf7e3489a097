// The terminal the tutorial runs in, held in the modes it needs (raw keyboard without
// echo, alternate screen, hidden cursor, no autowrap) and given back as it was found on
// every way out: a normal end, an exception, exit(), Ctrl-C, SIGTERM, SIGHUP, Ctrl-Z
// (and back) and a crash. Signals that end the program are turned into a request the
// host acts on at its next wait, so the program unwinds normally; a second one of the
// same kind, or a crash, restores the terminal from the signal handler and ends at once.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace smith::terminal {

struct TerminalSize {
    int columns = 0;
    int rows = 0;
    int widthPx = 0;  // 0 when the terminal does not say
    int heightPx = 0;
};

// What a wait ended with.
struct WaitResult {
    bool input = false;   // bytes are ready to read
    bool hangup = false;  // the terminal has gone
    bool woken = false;   // a signal arrived (resize, resume, an end request)
};

class TerminalSession {
  public:
    // Takes over the terminal on standard input and output; throws HostUnavailable,
    // saying why, when they are no terminal or another session holds it.
    static std::unique_ptr<TerminalSession> open();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Gives the terminal back as it was found; later calls do nothing.
    void restore();

    // Writes all of `bytes` to the terminal; a terminal that has gone is ignored here
    // (the next wait reports the hangup).
    void write(std::string_view bytes);
    // Drops what has arrived and not been read.
    void discardInput();
    // Reads what has arrived, without waiting; "" when nothing has.
    std::string_view readAvailable();
    // Waits up to timeoutMs (-1: without limit) for a signal, or also for input when
    // `forInput`.
    WaitResult wait(bool forInput, int timeoutMs);

    TerminalSize size() const;

    // The signal that asked the program to end (SIGINT, SIGTERM, SIGHUP), 0 for none.
    // It stays set, so that a second one ends the program at once.
    int endSignal() const;
    // Whether the terminal was resized, or handed back after Ctrl-Z, since the last
    // call; each reads as true once.
    bool takeResized();
    bool takeResumed();

  private:
    TerminalSession() = default;

    static constexpr std::size_t kReadChunk = 256;
    char readBuffer_[kReadChunk] = {};
};

}  // namespace smith::terminal
