// The texts of a graphics screen as the lines a person reads there. Programs build one
// line of several pieces: a label and its value written apart, a letter written into
// the blanks of another text ("R" into "   [a]= "). Pieces at the same height that
// overlap or touch are one line, each character in the place it shows on the screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "hosts/screen_texts/screen_texts.h"

namespace smith {

struct LineCharacter {
    int slot;           // character places from the line's start
    std::int32_t left;  // of its glyph on the screen, pixels
    char character;     // never a blank
};

struct ScreenLine {
    std::int32_t x = 0;      // the leftmost piece's origin, screen pixels
    std::int32_t y = 0;      // the top of its glyphs
    std::int32_t right = 0;  // one past the last glyph of its pieces, blanks included
    std::vector<LineCharacter> characters;  // by slot, one a slot

    // The characters at their places, blanks between them.
    std::string text() const;
};

// The lines of `texts` (in drawing order), ordered by their first piece's drawing: where
// pieces overlap, the later character wins its place.
std::vector<ScreenLine> screenLines(std::span<const ScreenText> texts);

}  // namespace smith
