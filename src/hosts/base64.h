// Base64 (the standard alphabet, padded): how a picture travels inside text, in a
// terminal's image command or a page's data: address.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace smith {

inline void appendBase64(std::span<const std::uint8_t> bytes, std::string& out) {
    constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    constexpr std::uint32_t kSixBits = 0x3F;
    const auto at = [&bytes](std::size_t i) { return static_cast<std::uint32_t>(bytes[i]); };
    out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        for (int shift = 18; shift >= 0; shift -= 6) {
            out += kDigits[(group >> shift) & kSixBits];
        }
    }
    if (const std::size_t left = bytes.size() - i; left > 0) {
        const std::uint32_t group = at(i) << 16 | (left == 2 ? at(i + 1) << 8 : 0u);
        out += kDigits[(group >> 18) & kSixBits];
        out += kDigits[(group >> 12) & kSixBits];
        out += left == 2 ? kDigits[(group >> 6) & kSixBits] : '=';
        out += '=';
    }
}

}  // namespace smith
