// The console as the student sees it: a row's text (for the headless snapshots and
// the lines a terminal run leaves on stderr when it fails), and the colours of a cell's
// attribute (for the window's and the terminal's text pages).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/code_page.h"
#include "platform/console.h"

namespace smith {

// The row's characters in UTF-8 with its trailing blanks removed; a NUL shows as a blank.
inline std::string consoleRowText(const ConsoleState& console, int row) {
    std::string text;
    for (const ConsoleCell& cell : console.cells[static_cast<std::size_t>(row)]) {
        appendUtf8(unicodeOfCodePage437(static_cast<std::uint8_t>(cell.character)), text);
    }
    text.erase(text.find_last_not_of(' ') + 1);  // npos + 1 == 0: a blank row goes
    return text;
}

// An attribute's low nibble is the foreground colour; bits 4 to 6 the background. Bit 7
// is blink on a PC with its default settings, not a bright background.
inline constexpr std::uint8_t kBlinkAttributeBit = 0x80;

constexpr std::uint8_t foregroundOf(std::uint8_t attribute) {
    constexpr std::uint8_t kForegroundBits = 0x0F;
    return attribute & kForegroundBits;
}

constexpr std::uint8_t backgroundOf(std::uint8_t attribute) {
    constexpr int kBackgroundShift = 4;
    constexpr std::uint8_t kBackgroundBits = 0x07;
    return (attribute >> kBackgroundShift) & kBackgroundBits;
}

}  // namespace smith
