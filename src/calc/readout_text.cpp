// The one number format of every readout on the chart screen and the schematic page.
#include "calc/readout_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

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

// Beyond this magnitude the cut to 11 characters leaves no decimal to round.
constexpr double kLargestValueWithDecimals = 1e10;

// A value exactly halfway between two readouts goes to the one farther from zero, like
// every other rounding of the program; the standard conversion would take the even one.
// The only such doubles are odd multiples of 1/32 (a 5 at the fifth decimal); the next
// double outwards lies past the half but short of the next readout, so the conversion
// then rounds outwards.
double halvesAwayFromZero(double value) {
    constexpr double kHalfStepsPerUnit = 32;
    const bool exactHalf = std::fabs(std::fmod(value * kHalfStepsPerUnit, 2.0)) == 1.0;
    if (!exactHalf || std::fabs(value) >= kLargestValueWithDecimals) {
        return value;
    }
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    return std::nextafter(value, value > 0 ? kInfinity : -kInfinity);
}

std::string_view nonFiniteText(double value) {
    if (std::isnan(value)) {
        return kNoValueText;
    }
    return value > 0 ? kInfiniteText : kNegativeInfiniteText;
}

}  // namespace

// NaN reads "  no value" and an infinity "  infinite" or " -infinite". A negative zero
// reads as 0.0000, without a sign. Halves round away from zero.
ReadoutText formatReadout(double value) {
    if (!std::isfinite(value)) {
        return readoutOf(nonFiniteText(value));
    }
    if (value == 0) {
        value = 0;  // drops the sign of -0
    }
    // snprintf rather than std::to_chars: every C library we build with (the browser's
    // too) converts exactly, and the nudge above leaves it no tie to break.
    std::array<char, kLongestFixedText> digits;
    const int written = std::snprintf(digits.data(), digits.size(), "%.*f", kReadoutDecimals,
                                      halvesAwayFromZero(value));
    const auto length = static_cast<std::size_t>(written);

    ReadoutText readout;
    const std::size_t padding = length < kReadoutFieldWidth ? kReadoutFieldWidth - length : 0;
    const std::size_t kept = std::min(length, kReadoutMaxLength - padding);
    std::fill_n(readout.characters.begin(), padding, ' ');
    std::copy_n(digits.begin(), kept, readout.characters.begin() + static_cast<long>(padding));
    return readout;  // the rest of the array stays NUL
}

}  // namespace smith
