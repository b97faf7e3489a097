// The one number format of every readout.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace smith {

// Every numeric readout: fixed point, 4 decimals, right-aligned in 10, at most 11 kept.
struct ReadoutText {
    std::array<char, 12> characters{};  // NUL-terminated
    std::string_view view() const { return {characters.data()}; }
    // The text without the blanks that right-align it: "4.0000".
    std::string_view digits() const {
        std::string_view text = view();
        text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
        return text;
    }
};
ReadoutText formatReadout(double value);

}  // namespace smith
