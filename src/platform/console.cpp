// The text console: 80 x 25 cells with attributes, written like the BIOS teletype
// (wrap at the last column, scroll at the bottom line) and a line editor for input.
#include "platform/console.h"

#include <algorithm>

#include "console_internal.h"
#include "frame_internal.h"

namespace smith {

namespace {

constexpr std::int16_t kColourTextMode = 3;  // 80 x 25 colour text
constexpr std::int16_t kMonochromeTextMode = 7;
constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::uint8_t kForegroundBits = 0x0F;
// The console's code page is 437: its letters, lines and symbols from 128 to 254 are
// characters too, typed with Alt and the keypad on the PC.
constexpr std::uint8_t kFirstPrintable = ' ';
constexpr std::uint8_t kLastPrintable = '~';
constexpr std::uint8_t kFirstCodePageCharacter = 128;
constexpr std::uint8_t kLastCodePageCharacter = 254;

ConsoleState console;

bool isTextMode(std::int16_t mode) {
    return (mode >= 0 && mode <= kColourTextMode) || mode == kMonochromeTextMode;
}

void traceTextMode() {
    if (platform::listening()) {
        platform::emitTrace({.op = TraceOp::textMode, .value = console.textMode});
    }
}

void fillRow(std::array<ConsoleCell, kConsoleColumns>& row, std::uint8_t attribute) {
    row.fill({' ', attribute});
}

void scrollUp() {
    std::copy(console.cells.begin() + 1, console.cells.end(), console.cells.begin());
    fillRow(console.cells.back(), console.currentAttribute);
}

void newLine() {
    platform::consoleChanged();  // the cursor moves
    console.cursorColumn = 0;
    if (console.cursorRow == kConsoleRows - 1) {
        scrollUp();
    } else {
        ++console.cursorRow;
    }
}

ConsoleCell& cellAtCursor() {
    return console.cells[static_cast<std::size_t>(console.cursorRow)]
                        [static_cast<std::size_t>(console.cursorColumn)];
}

void putCharacter(char character) {
    platform::consoleChanged();
    cellAtCursor() = {character, console.currentAttribute};
    if (++console.cursorColumn == kConsoleColumns) {
        newLine();
    }
}

// Moves the cursor back over the last echoed character and blanks it.
void eraseBack() {
    platform::consoleChanged();
    if (console.cursorColumn > 0) {
        --console.cursorColumn;
    } else if (console.cursorRow > 0) {
        --console.cursorRow;
        console.cursorColumn = kConsoleColumns - 1;
    }
    cellAtCursor() = {' ', console.currentAttribute};
}

bool isPrintable(std::uint8_t code) {
    return (code >= kFirstPrintable && code <= kLastPrintable) ||
           (code >= kFirstCodePageCharacter && code <= kLastCodePageCharacter);
}

// Keeps cursorVisible true exactly while readLine waits, even when the wait ends the
// program.
struct VisibleCursor {
    VisibleCursor() {
        console.cursorVisible = true;
        platform::consoleChanged();
    }
    ~VisibleCursor() {
        console.cursorVisible = false;
        platform::consoleChanged();
    }
    VisibleCursor(const VisibleCursor&) = delete;
    VisibleCursor& operator=(const VisibleCursor&) = delete;
};

}  // namespace

namespace platform {

void biosSetTextMode(std::int16_t mode) {
    platform::consoleChanged();
    console.textMode = mode;
    for (auto& row : console.cells) {
        fillRow(row, console.normalAttribute);
    }
    console.cursorRow = 0;
    console.cursorColumn = 0;
}

}  // namespace platform

void initConsole() {
    if (!isTextMode(console.textMode)) {
        platform::biosSetTextMode(kColourTextMode);
    }
    const std::uint8_t found = cellAtCursor().attribute & static_cast<std::uint8_t>(~kBlinkBit);
    console.normalAttribute = found;
    console.currentAttribute = found;
    traceTextMode();
}

void clearScreen() {
    platform::consoleChanged();
    for (auto& row : console.cells) {
        fillRow(row, console.currentAttribute);
    }
    console.cursorRow = 0;
    console.cursorColumn = 0;
    if (platform::listening()) {
        platform::emitTrace({.op = TraceOp::clearScreen});
    }
}

// Only the low four bits count; background and blink bits stay.
void setTextColor(std::int16_t color) {
    const auto foreground = static_cast<std::uint8_t>(color & kForegroundBits);
    console.currentAttribute =
        static_cast<std::uint8_t>((console.currentAttribute & ~kForegroundBits) | foreground);
    if (platform::listening()) {
        platform::emitTrace({.op = TraceOp::color, .value = color});
    }
}

void resetTextColor() {
    console.currentAttribute = console.normalAttribute;
    if (platform::listening()) {
        platform::emitTrace({.op = TraceOp::color, .value = -1});
    }
}

// A number that is no text mode (0 to 3, 7) gives 80 x 25 colour text.
void setTextMode(std::int16_t mode) {
    platform::biosSetTextMode(isTextMode(mode) ? mode : kColourTextMode);
    console.currentAttribute = console.normalAttribute;
    traceTextMode();
}

// A line of exactly 80 characters wraps on its last character, so the new line that
// follows leaves a blank line, as on the DOS console.
void writeLine(std::string_view text) {
    if (platform::listening()) {
        platform::emitTrace({.op = TraceOp::writeLine, .text = text});
    }
    for (char character : text) {
        putCharacter(character);
    }
    newLine();
}

void writeAt(std::int16_t row, std::int16_t column, std::string_view text, std::uint8_t attribute) {
    if (platform::listening()) {
        platform::emitTrace(
            {.op = TraceOp::writeAt, .x1 = column, .y1 = row, .color = attribute, .text = text});
    }
    if (row < 0 || row >= kConsoleRows || column < 0) {
        return;
    }
    platform::consoleChanged();
    auto& cells = console.cells[static_cast<std::size_t>(row)];
    for (std::size_t at = static_cast<std::size_t>(column), index = 0;
         at < cells.size() && index < text.size(); ++at, ++index) {
        cells[at] = {text[index], attribute};
    }
}

InputLine readLine(std::int16_t mostCharacters) {
    const VisibleCursor cursor;
    const std::int16_t most = std::clamp<std::int16_t>(mostCharacters, 0, kMaxInputLength);
    InputLine typed;
    for (;;) {
        const std::uint8_t code = readKey();
        if (code == kKeyEnter) {
            break;
        }
        if (code == kKeyExtended) {
            readKey();  // the scan code of a cursor or function key: no character
        } else if (code == kKeyBackspace) {
            if (typed.length > 0) {
                --typed.length;
                eraseBack();
            }
        } else if (code == kKeyEscape) {
            for (; typed.length > 0; --typed.length) {
                eraseBack();
            }
        } else if (isPrintable(code) && typed.length < most) {
            const auto character = static_cast<char>(code);
            typed.characters[static_cast<std::size_t>(typed.length++)] = character;
            putCharacter(character);
        }
    }
    newLine();
    return typed;
}

const ConsoleState& consoleState() {
    return console;
}

void resetConsole() {
    console = ConsoleState{};
    platform::consoleChanged();
    platform::resetKeyboard();
}

}  // namespace smith
