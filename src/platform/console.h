// The DOS text console: 80x25 cells with attributes, the keyboard, the millisecond
// delay, the PC speaker and program end.
//
// Every wait goes through the installed Host (platform/host.h), so the same calls run
// in a window, a terminal or in virtual time.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace smith {

inline constexpr int kConsoleColumns = 80;
inline constexpr int kConsoleRows = 25;
inline constexpr int kMaxInputLength = 126;  // characters readLine keeps

// DOS key codes the tutorial tests for.
inline constexpr std::uint8_t kKeyExtended = 0;  // a cursor or function key: its scan code follows
inline constexpr std::uint8_t kKeyBackspace = 8;
inline constexpr std::uint8_t kKeyTab = 9;
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEscape = 27;

// Scan codes that follow kKeyExtended.
enum ScanCode : std::uint8_t {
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

struct ConsoleCell {
    char character = ' ';
    std::uint8_t attribute = 0x07;  // high nibble background, low nibble foreground
};

struct ConsoleState {
    std::array<std::array<ConsoleCell, kConsoleColumns>, kConsoleRows> cells{};
    std::int16_t cursorRow = 0;
    std::int16_t cursorColumn = 0;
    std::uint8_t normalAttribute = 0x07;
    std::uint8_t currentAttribute = 0x07;
    std::int16_t textMode = 3;
    bool cursorVisible = false;  // true while readLine waits for input
};

// A line typed at readLine, kept in a fixed buffer.
struct InputLine {
    std::array<char, kMaxInputLength> characters{};
    std::int16_t length = 0;
    std::string_view view() const { return {characters.data(), static_cast<std::size_t>(length)}; }
};

// Thrown by endProgram; main catches it, lets the host restore itself and returns the code.
struct ProgramExit {
    int code;
};

// --- Start-up ------------------------------------------------------------------------

// Text mode 3 unless the host's screen is already in a text mode; the attribute at the
// cursor (without blink) becomes the normal and the current attribute.
void initConsole();

// --- Text pages ----------------------------------------------------------------------

void clearScreen();
void setTextColor(std::int16_t color);
void resetTextColor();
void setTextMode(std::int16_t mode);
void writeLine(std::string_view text);
// Reads a line with echo: printable characters appended up to kMaxInputLength,
// Backspace removes one, Escape the whole line, Enter ends it (and starts a new line).
InputLine readLine();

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

// --- Time and sound ------------------------------------------------------------------

void delayMs(std::uint16_t milliseconds);
void soundOn(std::uint16_t hz);
void soundOff();

// --- Program end ---------------------------------------------------------------------

[[noreturn]] void endProgram(int exitCode);
// An input/output or arithmetic failure the program does not handle: writes
// "Runtime error N" and ends the program with exit code N.
[[noreturn]] void runtimeError(int errorNumber);

// Read by hosts and tests.
const ConsoleState& consoleState();
// Power-on state of the console and the keyboard queue (a fresh run, or a test).
void resetConsole();

}  // namespace smith
