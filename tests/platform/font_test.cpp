// The 8x8 font as the pictures in its source define it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/font8x8.h"

namespace smith::testing {
namespace {

// Every character its own shape: catches a picture read into the wrong place.
TEST(Font8x8, EveryPrintableCharacterHasItsOwnNonBlankGlyph) {
    std::map<Glyph8x8, char> owners;
    for (char c = kFirstGlyph; c <= kLastGlyph; ++c) {
        const Glyph8x8& glyph = glyph8x8(c);
        const bool blank = glyph == Glyph8x8{};
        EXPECT_EQ(blank, c == ' ') << "'" << c << "'";
        const auto [owner, isNew] = owners.emplace(glyph, c);
        EXPECT_TRUE(isNew) << "'" << c << "' looks like '" << owner->second << "'";
    }
}

// The eighth column parts neighbouring characters; only the underscore joins up.
TEST(Font8x8, TheLastColumnIsSpacing) {
    constexpr std::uint8_t kLastColumn = 0x01;
    for (char c = kFirstGlyph; c <= kLastGlyph; ++c) {
        if (c == '_') {
            continue;
        }
        for (std::uint8_t row : glyph8x8(c)) {
            ASSERT_EQ(row & kLastColumn, 0) << "'" << c << "'";
        }
    }
}

// Capitals and digits stand on row 6; the last row is left to descenders.
TEST(Font8x8, CapitalsAndDigitsAreSevenRowsHighAndLowerCaseDescendersReachRowEight) {
    const std::string fullHeight = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (char c : fullHeight) {
        const Glyph8x8& glyph = glyph8x8(c);
        EXPECT_NE(glyph[0], 0) << c;
        EXPECT_NE(glyph[6], 0) << c;
        EXPECT_EQ(glyph[7], 0) << c;
    }
    for (char c : std::string("gjpqy")) {
        EXPECT_NE(glyph8x8(c)[7], 0) << c;
    }
}

TEST(Font8x8, CharactersOutsideTheFontAreBlank) {
    for (char c : {'\0', '\x1f', '\x7f', '\xb0'}) {
        EXPECT_EQ(glyph8x8(c), Glyph8x8{}) << static_cast<int>(c);
    }
}

}  // namespace
}  // namespace smith::testing
