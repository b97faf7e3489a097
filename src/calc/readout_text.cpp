// The one number format of every readout on the chart screen and the schematic page.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "calc/readouts.h"

namespace smith {

namespace {

constexpr int kReadoutDecimals = 4;
constexpr std::size_t kReadoutFieldWidth = 10;  // right-aligned in this many characters
constexpr std::size_t kReadoutMaxLength = 11;   // longer texts lose their last digits
// The longest fixed-point text of a double: 309 digits, sign, point and decimals.
constexpr std::size_t kLongestFixedText = 320;

// Values no arithmetic should give, shown in the field rather than as garbage.
constexpr std::string_view kNoValueText = "  no value";
constexpr std::string_view kInfiniteText = "  infinite";
constexpr std::string_view kNegativeInfiniteText = " -infinite";

ReadoutText readoutOf(std::string_view text) {
    ReadoutText readout;
    std::copy(text.begin(), text.end(), readout.characters.begin());
    return readout;
}

std::string_view nonFiniteText(double value) {
    if (std::isnan(value)) {
        return kNoValueText;
    }
    return value > 0 ? kInfiniteText : kNegativeInfiniteText;
}

}  // namespace

// NaN reads "  no value" and an infinity "  infinite" or " -infinite". A negative zero
// reads as 0.0000, without a sign.
ReadoutText formatReadout(double value) {
    if (!std::isfinite(value)) {
        return readoutOf(nonFiniteText(value));
    }
    if (value == 0) {
        value = 0;  // drops the sign of -0
    }
    std::array<char, kLongestFixedText> digits;
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                    std::chars_format::fixed, kReadoutDecimals)
                          .ptr;
    const auto length = static_cast<std::size_t>(end - digits.data());

    ReadoutText readout;
    const std::size_t padding = length < kReadoutFieldWidth ? kReadoutFieldWidth - length : 0;
    const std::size_t kept = std::min(length, kReadoutMaxLength - padding);
    std::fill_n(readout.characters.begin(), padding, ' ');
    std::copy_n(digits.begin(), kept, readout.characters.begin() + static_cast<long>(padding));
    return readout;  // the rest of the array stays NUL
}

}  // namespace smith
