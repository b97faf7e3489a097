// The integer entry with its line editing, against a plain model of both: the keys are
// edited into lines as the console does, the first 20 characters of each line count,
// and a line is a number in the 16-bit range (saturating), empty (the value stays), or
// rejected with one error tone before the next line is read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "fuzz_host.h"
#include "platform/console.h"
#include "prompts/read_integer.h"

namespace {

constexpr std::int16_t kStartValue = 1234;
constexpr std::size_t kMaxLineLength = 126;
constexpr std::size_t kCountedCharacters = 20;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kExtended = 0;

bool typable(std::uint8_t code) {
    return (code >= 32 && code <= 126) || (code >= 128 && code <= 254);
}

int digit(char c, int base) {
    int value = 99;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// Blanks, a sign, "$" for hexadecimal, digits and nothing else; clamped to 16 bits.
std::optional<std::int16_t> modelNumber(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    long long sign = 1;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        sign = text[at] == '-' ? -1 : 1;
        ++at;
    }
    int base = 10;
    if (at < text.size() && text[at] == '$') {
        base = 16;
        ++at;
    }
    if (at == text.size()) {
        return std::nullopt;
    }
    long long value = 0;
    for (; at < text.size(); ++at) {
        const int d = digit(text[at], base);
        if (d < 0) {
            return std::nullopt;
        }
        value = std::min(value * base + d, 1'000'000LL);  // far past either end
    }
    return static_cast<std::int16_t>(std::clamp(sign * value, -32768LL, 32767LL));
}

struct Outcome {
    std::int16_t value = kStartValue;
    int rejectedLines = 0;
};

Outcome model(std::span<const std::uint8_t> keys) {
    Outcome outcome;
    std::string line;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::uint8_t code = keys[i];
        if (code == kExtended) {
            ++i;  // its scan code types nothing
        } else if (code == kBackspace) {
            if (!line.empty()) {
                line.pop_back();
            }
        } else if (code == kEscape) {
            line.clear();
        } else if (code == kEnter) {
            const std::string counted = line.substr(0, kCountedCharacters);
            line.clear();
            if (counted.empty()) {
                return outcome;
            }
            if (const std::optional<std::int16_t> number = modelNumber(counted)) {
                outcome.value = *number;
                return outcome;
            }
            ++outcome.rejectedLines;
        } else if (typable(code) && line.size() < kMaxLineLength) {
            line += static_cast<char>(code);
        }
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> keys(data, size);
    smith::fuzz::FuzzHost host(keys);
    smith::installHost(host);
    smith::resetConsole();
    std::int16_t value = kStartValue;
    try {
        smith::readInteger(value);
    } catch (const smith::ProgramExit&) {
        // the keys ran out before a line was taken
    }
    const Outcome expected = model(keys);
    if (value != expected.value || host.tonesStarted() != expected.rejectedLines) {
        std::abort();
    }
    return 0;
}
