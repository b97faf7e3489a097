// The colours of a console cell's attribute, for the window's and the terminal's text
// pages.
#pragma once

#include <cstdint>

namespace smith {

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
