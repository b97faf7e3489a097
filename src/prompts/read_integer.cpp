#include "prompts/read_integer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/console.h"
#include "prompts/prompts.h"

namespace smith {

namespace {

constexpr std::size_t kCountedCharacters = 20;  // the rest of a typed line is dropped
constexpr char kHexPrefix = '$';
// For a host with keys to tap: a signed decimal number, taken back and entered.
constexpr std::string_view kNumberKeys = "0123456789-\b\r";
static_assert(kNumberKeys[11] == kKeyBackspace && kNumberKeys[12] == kKeyEnter);

// Beyond this the magnitude stops growing, so that a long number saturates instead of
// wrapping; it is one past the largest positive value, the size of the most negative.
constexpr std::int32_t kMagnitudeLimit = 32768;

int digitValue(char character, int base) {
    int value = base;  // no digit
    if (character >= '0' && character <= '9') {
        value = character - '0';
    } else if (base == 16 && character >= 'a' && character <= 'f') {
        value = character - 'a' + 10;
    } else if (base == 16 && character >= 'A' && character <= 'F') {
        value = character - 'A' + 10;
    }
    return value < base ? value : -1;
}

// Leading blanks, an optional sign, then decimal digits or "$" and hexadecimal digits,
// and nothing after them. Out-of-range numbers give the nearest 16-bit value.
std::optional<std::int16_t> parseInteger(std::string_view text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+') {
        ++at;
    }
    int base = 10;
    if (at < text.size() && text[at] == kHexPrefix) {
        base = 16;
        ++at;
    }
    if (at == text.size()) {
        return std::nullopt;  // a sign or "$" without digits
    }
    std::int32_t magnitude = 0;
    for (; at < text.size(); ++at) {
        const int digit = digitValue(text[at], base);
        if (digit < 0) {
            return std::nullopt;
        }
        if (magnitude < kMagnitudeLimit) {
            magnitude = magnitude * base + digit;
        }
    }
    if (negative) {
        return static_cast<std::int16_t>(-std::min(magnitude, kMagnitudeLimit));
    }
    return static_cast<std::int16_t>(std::min(magnitude, kMagnitudeLimit - 1));
}

void complainAboutInput() {
    errorTone();
    writeLine("There has been an I/O error.  Try again.");
}

}  // namespace

void readInteger(std::int16_t& variable) {
    offerScreenKeys(kNumberKeys);
    for (;;) {
        const InputLine typed = readLine();
        const std::string_view text = typed.view().substr(0, kCountedCharacters);
        if (text.empty()) {
            return;
        }
        if (const std::optional<std::int16_t> value = parseInteger(text)) {
            variable = *value;
            return;
        }
        complainAboutInput();
    }
}

}  // namespace smith
