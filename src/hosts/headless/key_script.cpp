/*
 * Turns a key script into the strokes to type, walking it once from left to right. parseKeyScript
 * makes a stroke of each character outside braces and hands the text between braces to namedKey,
 * which tries the name table first and then rawCode for the hex form. An error throws out of the
 * whole parse, so a partial list is never returned.
 */
#include "hosts/headless/key_script.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/console.h"

namespace smith {

namespace {

struct NamedKey {
    std::string_view name;
    KeyStroke stroke;
};

// The second code stays 0, so the defaulted comparison finds two strokes of the same code equal.
constexpr KeyStroke single(std::uint8_t code) {
    return {{code, 0}, 1};
}
constexpr KeyStroke extended(std::uint8_t scanCode) {
    return {{kKeyExtended, scanCode}, 2};
}

constexpr NamedKey kNamedKeys[] = {
    {"Esc", single(kKeyEscape)},
    {"Enter", single(kKeyEnter)},
    {"Backspace", single(kKeyBackspace)},
    {"Tab", single(kKeyTab)},
    {"Up", extended(kScanUp)},
    {"Down", extended(kScanDown)},
    {"Left", extended(kScanLeft)},
    {"Right", extended(kScanRight)},
    {"Insert", extended(kScanInsert)},
    {"Delete", extended(kScanDelete)},
    {"Home", extended(kScanHome)},
    {"End", extended(kScanEnd)},
    {"PgUp", extended(kScanPgUp)},
    {"PgDn", extended(kScanPgDn)},
    {"F1", extended(kScanF1)},
    {"F2", extended(kScanF2)},
    {"F3", extended(kScanF3)},
    {"F4", extended(kScanF4)},
    {"F5", extended(kScanF5)},
    {"F6", extended(kScanF6)},
    {"F7", extended(kScanF7)},
    {"F8", extended(kScanF8)},
    {"F9", extended(kScanF9)},
    {"F10", extended(kScanF10)},
};

constexpr std::size_t kRawCodeDigits = 2;
constexpr int kHexBase = 16;

// The four-iterator std::equal compares lengths too, so F1 does not match F10.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return upperCase(static_cast<std::uint8_t>(x)) == upperCase(static_cast<std::uint8_t>(y));
    });
}

// The position is that of the opening brace, counted from 0; the message counts from 1.
[[noreturn]] void fail(std::string_view what, std::string_view name, std::size_t position) {
    throw KeyScriptError(std::string(what) + " {" + std::string(name) + "} at character " +
                         std::to_string(position + 1) + " of the key script (" + kKeyNamesHelp +
                         ")");
}

// {xHH}: exactly two hex digits.
KeyStroke rawCode(std::string_view name, std::size_t position) {
    std::string_view digits = name.substr(1);
    unsigned value = 0;
    auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, kHexBase);
    // The length check keeps the value within a byte: {x123} would parse as 0x123 and lose its top
    // digit in the cast. The end check refuses {x7G}, where parsing stops after the 7.
    if (digits.size() != kRawCodeDigits || error != std::errc{} ||
        end != digits.data() + digits.size()) {
        fail("a raw code needs exactly two hex digits, not", name, position);
    }
    return single(static_cast<std::uint8_t>(value));
}

KeyStroke namedKey(std::string_view name, std::size_t position) {
    for (const NamedKey& key : kNamedKeys) {
        if (equalIgnoringCase(name, key.name)) {
            return key.stroke;
        }
    }
    // No name in the table begins with x, so the two forms cannot clash.
    if (!name.empty() && (name[0] == 'x' || name[0] == 'X')) {
        return rawCode(name, position);
    }
    fail("unknown key name", name, position);
}

}  // namespace

std::vector<KeyStroke> parseKeyScript(std::string_view script) {
    std::vector<KeyStroke> strokes;
    for (std::size_t position = 0; position < script.size();) {
        if (script[position] != '{') {
            strokes.push_back(single(static_cast<std::uint8_t>(script[position])));
            ++position;
            continue;
        }
        std::size_t close = script.find('}', position);
        std::size_t nextOpen = script.find('{', position + 1);
        // In {Up{Tab} the second brace opens at 3, before the close at 7, so the first is
        // reported. With no further brace nextOpen is npos, which is never below close.
        if (close == std::string_view::npos || nextOpen < close) {
            throw KeyScriptError("a \"{\" without its \"}\" at character " +
                                 std::to_string(position + 1) +
                                 " of the key script (type {x7B} for a \"{\")");
        }
        // For {Up}{Tab} at position 0, close is 3: the name is the 2 characters from 1, and
        // parsing goes on at 4.
        strokes.push_back(namedKey(script.substr(position + 1, close - position - 1), position));
        position = close + 1;
    }
    return strokes;
}

}  // namespace smith
