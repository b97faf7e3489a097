// The readout format against printf: the value's exact decimal expansion (printf with
// 60 decimals), rounded by hand to 4 decimals with halves away from zero, right-aligned
// in 10 characters and cut to 11.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/readout_text.h"

namespace {

constexpr int kDecimals = 4;
constexpr std::size_t kFieldWidth = 10;
constexpr std::size_t kMaxLength = 11;

// Adds one unit in the last place of a decimal text of digits and one point.
void incrementDigits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '.') {
            continue;
        }
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::string modelReadout(double value) {
    if (value == 0) {
        value = 0;
    }
    char exact[512];
    std::snprintf(exact, sizeof exact, "%.60f", value);
    std::string text = exact;
    const bool negative = text.front() == '-';
    if (negative) {
        text.erase(0, 1);
    }
    const std::size_t point = text.find('.');
    const bool roundUp = text[point + kDecimals + 1] >= '5';  // away from zero
    text.resize(point + kDecimals + 1);
    if (roundUp) {
        incrementDigits(text);
    }
    if (negative) {
        text.insert(text.begin(), '-');
    }
    if (text.size() < kFieldWidth) {
        text.insert(0, kFieldWidth - text.size(), ' ');
    }
    return text.substr(0, kMaxLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double value = 0;
    if (size < sizeof value) {
        return 0;
    }
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value)) {
        return 0;  // shown as words, not digits
    }
    if (smith::formatReadout(value).view() != modelReadout(value)) {
        std::fprintf(stderr, "%.17g: \"%s\", expected \"%s\"\n", value,
                     std::string(smith::formatReadout(value).view()).c_str(),
                     modelReadout(value).c_str());
        std::abort();
    }
    return 0;
}
