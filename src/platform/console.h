// The DOS text console: 80x25 cells with attributes, text pages and line input. Its
// other half, the keyboard, the millisecond delay, the speaker and program end, is in
// platform/keyboard.h, which this header brings along: one include is the whole console.
//
// Every wait goes through the installed Host (platform/host.h), so the same calls run
// in a window, a terminal or in virtual time.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/keyboard.h"

namespace smith {

inline constexpr int kConsoleColumns = 80;
inline constexpr int kConsoleRows = 25;
inline constexpr int kMaxInputLength = 126;  // characters readLine keeps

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
// Writes text straight into the cells from (row, column) on, in `attribute`, as a
// program writing the screen memory does: the cursor stays, nothing wraps or scrolls,
// what passes the row's end is cut. Called by full-screen text pages (the workbench's form).
void writeAt(std::int16_t row, std::int16_t column, std::string_view text, std::uint8_t attribute);
// Reads a line with echo: printable characters appended up to mostCharacters (at most
// kMaxInputLength), Backspace removes one, Escape the whole line, Enter ends it (and
// starts a new line).
InputLine readLine(std::int16_t mostCharacters = kMaxInputLength);

// Read by hosts and tests.
const ConsoleState& consoleState();
// Power-on state of the console and the keyboard queue (a fresh run, or a test).
void resetConsole();

}  // namespace smith
