#include "lessons/number_text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace smith {

// Found by trying each precision: not every standard library has to_chars for doubles.
// A whole number below 10^15 is written out ("-20", "433000000"), not as the "-2e+01"
// that its fewest digits would give.
std::string shortestText(double value) {
    constexpr int kMostSignificantDigits = 17;  // always enough for a double
    constexpr double kLargestWrittenOut = 1e15;
    std::array<char, 32> digits{};
    if (value == std::trunc(value) && std::fabs(value) < kLargestWrittenOut) {
        std::snprintf(digits.data(), digits.size(), "%.0f", value);
        return digits.data();
    }
    for (int precision = 1; precision <= kMostSignificantDigits; ++precision) {
        std::snprintf(digits.data(), digits.size(), "%.*g", precision, value);
        if (std::strtod(digits.data(), nullptr) == value) {
            break;
        }
    }
    return digits.data();
}

std::string tenthsText(double value) {
    constexpr double kTenths = 10;
    std::array<char, 32> digits{};
    // Halves away from zero, as every rounding of the program; printf's would go to even.
    std::snprintf(digits.data(), digits.size(), "%.1f", std::round(value * kTenths) / kTenths);
    std::string text = digits.data();
    if (text.ends_with(".0")) {
        text.resize(text.size() - 2);
    }
    return text == "-0" ? "0" : text;
}

std::string messageText(double value) {
    constexpr int kSignificantDigits = 6;
    std::array<char, 32> digits{};
    std::snprintf(digits.data(), digits.size(), "%.*g", kSignificantDigits, value);
    return digits.data();
}

}  // namespace smith
