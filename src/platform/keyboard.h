// The DOS console's input and machine side: the keyboard queue, the millisecond delay,
// the PC speaker and program end. Every wait is handed to the installed Host.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace smith {

// DOS key codes the tutorial tests for.
inline constexpr std::uint8_t kKeyExtended = 0;  // a cursor or function key: its scan code follows
inline constexpr std::uint8_t kKeyBackspace = 8;
inline constexpr std::uint8_t kKeyTab = 9;
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEscape = 27;

// Scan codes that follow kKeyExtended.
enum ScanCode : std::uint8_t {
    kScanShiftTab = 15,
    kScanF1 = 59,
    kScanF2,
    kScanF3,
    kScanF4,
    kScanF5,
    kScanF6,
    kScanF7,
    kScanF8,
    kScanF9,
    kScanF10,
    kScanHome = 71,
    kScanUp = 72,
    kScanPgUp = 73,
    kScanLeft = 75,
    kScanRight = 77,
    kScanEnd = 79,
    kScanDown = 80,
    kScanPgDn = 81,
    kScanInsert = 82,
    kScanDelete = 83,
};

// Why the program ended, for what was cut short by it (an exercise's report line).
enum class ExitCause : std::uint8_t {
    program,     // endProgram: the student's Escape, or a run-time error
    keysRanOut,  // a scripted run's keys were used up while it waited
    hostClosed,  // the window or the page was closed, the terminal hung up or signalled
};

// Thrown by endProgram, and by a host that ends the run; main catches it, lets the host
// restore itself and returns the code.
struct ProgramExit {
    int code;
    ExitCause cause = ExitCause::program;
};

// --- Keyboard ------------------------------------------------------------------------

// True when a key code waits. When none does, the host gets a few milliseconds to
// deliver one, so a polling wait costs no CPU.
bool keyPressed();
// The next code, without echo; waits for one if none is queued.
std::uint8_t readKey();
std::uint8_t upperCase(std::uint8_t code);
// Called by hosts: queues one code (a cursor or function key is two: 0, then its scan code).
void queueKey(std::uint8_t code);
// Called by hosts for a cursor or function key: 0 and the scan code, both or neither,
// so a full queue never keeps a lone 0 that would swallow the next key.
void queueExtendedKey(std::uint8_t scanCode);
bool keyQueueFull();
// Tells the host which typed keys the screen reads now, as their codes in the order to
// show them (a menu's letters, a number's digits, Enter, Backspace, Escape; a blank for
// "any key"): a host with keys to tap shows them. Not a platform call of the trace.
void offerKeys(std::string_view typed);
// The same for the cursor and function keys that do something now, by scan code.
void offerExtendedKeys(std::span<const std::uint8_t> scanCodes);
// Whether a key that types no text (Tab) reaches the program on this host: a browser
// page keeps Tab for its controls. Screens name only the keys that reach them.
bool keyReachesProgram(std::uint8_t dosCode);

// --- Time and sound ------------------------------------------------------------------

void delayMs(std::uint16_t milliseconds);
void soundOn(std::uint16_t hz);
void soundOff();

// --- Program end ---------------------------------------------------------------------

[[noreturn]] void endProgram(int exitCode);
// An input/output or arithmetic failure the program does not handle: writes
// "Runtime error N" and ends the program with exit code N.
[[noreturn]] void runtimeError(int errorNumber);

}  // namespace smith
