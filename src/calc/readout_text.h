// The one number format of every readout.
#pragma once

#include <array>
#include <string_view>

namespace smith {

// Every numeric readout: fixed point, 4 decimals, right-aligned in 10, at most 11 kept.
struct ReadoutText {
    std::array<char, 12> characters{};  // NUL-terminated
    std::string_view view() const { return {characters.data()}; }
};
ReadoutText formatReadout(double value);

}  // namespace smith
