// Code page 437 against Unicode, and the UTF-8 decoding and encoding around it.
#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace smith {
namespace {

// Checks the code page table and the UTF-8 functions in both directions. Bytes 1 to 255 must
// survive the way to Unicode and back, so no two of them may share a character; 0 is checked apart
// because it shows as a blank. One table of cases drives the decoder and, without its malformed
// entries, the encoder.
TEST(CodePage437, EveryByteMapsBackToItself) {
    for (int code = 1; code < 256; ++code) {
        const char32_t character = unicodeOfCodePage437(static_cast<std::uint8_t>(code));
        EXPECT_EQ(codePage437Of(character), code) << "byte " << code;
    }
    EXPECT_EQ(unicodeOfCodePage437(0), U' ') << "NUL shows as a blank";
    EXPECT_EQ(unicodeOfCodePage437(0xC4), U'\u2500');
    EXPECT_EQ(unicodeOfCodePage437(0xDB), U'\u2588');
}

struct Utf8Case {
    const char* name;
    std::string_view text;
    char32_t expected;
    // Where one call leaves the position. A malformed sequence uses up one byte only: after E2 41
    // 41 both A's are still to be decoded.
    std::size_t endPosition;
};

const Utf8Case kUtf8Cases[] = {
    {"ASCII", "A", U'A', 1},
    {"two bytes", "\xC3\xA9", U'\u00E9', 2},
    {"three bytes", "\xE2\x82\xAC", U'\u20AC', 3},
    {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
    {"cut short", "\xC3", kReplacementCharacter, 1},
    {"continuation byte alone",
     "\x80"
     "A",
     kReplacementCharacter, 1},
    {"overlong", "\xC0\x80", kReplacementCharacter, 1},
    {"surrogate", "\xED\xA0\x80", kReplacementCharacter, 1},
    {"bad continuation", "\xE2\x41\x41", kReplacementCharacter, 1},
};

TEST(NextCodePoint, DecodesAndSkipsMalformedBytesOneAtATime) {
    for (const Utf8Case& c : kUtf8Cases) {
        std::size_t position = 0;
        EXPECT_EQ(nextCodePoint(c.text, position), c.expected) << c.name;
        EXPECT_EQ(position, c.endPosition) << c.name;
    }
}

TEST(AppendUtf8, EncodesWhatNextCodePointDecodes) {
    for (const Utf8Case& c : kUtf8Cases) {
        // The replacement character encodes as its own three bytes, never as the malformed input
        // it stood for.
        if (c.expected == kReplacementCharacter) {
            continue;
        }
        std::string encoded;
        appendUtf8(c.expected, encoded);
        EXPECT_EQ(encoded, c.text) << c.name;
    }
}

}  // namespace
}  // namespace smith
