/*
 * Compares each new frame with the stored previous one and appends escape sequences and UTF-8 text
 * for the differences to a string; writing that string to the terminal is left to the caller. A
 * changed cell passes through a cursor move, a pen change and its glyph, and the first two are
 * skipped when the remembered terminal state already matches. That memory holds only if all output
 * reaches the terminal in order and nothing else moves the cursor or changes colours without an
 * invalidation.
 */
#include "hosts/terminal/frame_painter.h"

#include <array>
#include <charconv>
#include <utility>

namespace smith::terminal {

namespace {

constexpr const char* kResetAndClear = "\x1b[0m\x1b[2J";
constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";

// The PC's colour order (blue first) against ANSI's (red first), for the eight base
// colours; the bright eight follow the same order.
constexpr std::array<int, 8> kAnsiOfPcColour = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kAnsiForeground = 30;
constexpr int kAnsiBrightForeground = 90;
constexpr int kAnsiBackground = 40;
constexpr int kAnsiBrightBackground = 100;
constexpr int kBaseColours = 8;
constexpr std::pair<std::uint8_t, int> kRenditionCodes[] = {
    {kBold, 1},
    {kUnderline, 4},
    {kReverse, 7},
};

void appendNumber(int number, std::string& out) {
    // Twelve characters hold any 32-bit int, sign included, so the conversion cannot run out of
    // room.
    std::array<char, 12> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    out.append(digits.data(), result.ptr);
}

// The low four bits choose the colour: PC colour 4 gives 30 + 1 = 31 as a foreground, and 12 gives
// 90 + 1 = 91.
int sgrColour(std::uint8_t pcColour, int base, int brightBase) {
    const int colour = pcColour & 0x0F;
    return colour < kBaseColours
               ? base + kAnsiOfPcColour[static_cast<std::size_t>(colour)]
               : brightBase + kAnsiOfPcColour[static_cast<std::size_t>(colour - kBaseColours)];
}

}  // namespace

// The length follows from the code's size: U+2801 takes the three-byte branch and becomes E2 A0
// 81.
void appendUtf8(char32_t character, std::string& out) {
    const auto code = static_cast<std::uint32_t>(character);
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void FramePainter::paint(const CellGrid& frame, CellPosition origin,
                         std::optional<CellPosition> cursor, std::string& out) {
    // A size change must force a whole paint, because the loop below indexes the old frame with
    // the new frame's coordinates.
    const bool whole = !valid_ || origin != shownOrigin_ || frame.columns() != shown_.columns() ||
                       frame.rows() != shown_.rows();
    if (whole) {
        out += kResetAndClear;
        penForeground_ = kUnknown;
        penBackground_ = kUnknown;
        // Zero, not unknown: the reset just sent turned every rendition off. The colours are
        // unknown because it chose the terminal's own, which no palette number describes.
        penRendition_ = 0;
        cursorAt_ = {kUnknown, kUnknown};
    }
    for (int row = 0; row < frame.rows(); ++row) {
        for (int column = 0; column < frame.columns(); ++column) {
            const TerminalCell& cell = frame.at(column, row);
            if (whole || cell != shown_.at(column, row)) {
                writeCell(cell, {origin.column + column, origin.row + row}, out);
            }
        }
    }
    shown_ = frame;
    shownOrigin_ = origin;
    valid_ = true;
    // Comes last, since writing cells drags the terminal's cursor along.
    showCursor(cursor ? std::optional<CellPosition>(
                            CellPosition{origin.column + cursor->column, origin.row + cursor->row})
                      : std::nullopt,
               out);
}

void FramePainter::writeCell(const TerminalCell& cell, CellPosition at, std::string& out) {
    moveCursor(at, out);
    setPen(cell, out);
    appendUtf8(cell.glyph, out);
    ++cursorAt_.column;  // with autowrap off, a write at the last column leaves it there:
                         // the cell after it is never in a frame, so no move relies on it
}

// Terminal positions count from 1, row first: column 4, row 2 is sent as 3;5. In a run of changed
// cells only the first needs a move.
void FramePainter::moveCursor(CellPosition to, std::string& out) {
    if (to == cursorAt_) {
        return;
    }
    out += "\x1b[";
    appendNumber(to.row + 1, out);
    out += ';';
    appendNumber(to.column + 1, out);
    out += 'H';
    cursorAt_ = to;
}

void FramePainter::setPen(const TerminalCell& cell, std::string& out) {
    if (cell.rendition != penRendition_) {
        // A reset first: SGR has no one code that ends bold, underline and reverse alike.
        out += "\x1b[0";
        for (const auto& [bit, code] : kRenditionCodes) {
            if ((cell.rendition & bit) != 0) {
                out += ';';
                appendNumber(code, out);
            }
        }
        out += 'm';
        penRendition_ = cell.rendition;
        // The reset also dropped the colours, so both must be sent again.
        penForeground_ = kUnknown;
        penBackground_ = kUnknown;
    }
    if ((cell.rendition & kOwnColours) != 0) {
        // The pen colours stay unknown, so the next cell with palette colours sends both.
        return;  // the reset left the terminal's own colours
    }
    const bool foregroundChanges = cell.foreground != penForeground_;
    const bool backgroundChanges = cell.background != penBackground_;
    if (!foregroundChanges && !backgroundChanges) {
        return;
    }
    out += "\x1b[";
    if (foregroundChanges) {
        appendNumber(sgrColour(cell.foreground, kAnsiForeground, kAnsiBrightForeground), out);
    }
    if (backgroundChanges) {
        if (foregroundChanges) {
            out += ';';
        }
        appendNumber(sgrColour(cell.background, kAnsiBackground, kAnsiBrightBackground), out);
    }
    out += 'm';
    penForeground_ = cell.foreground;
    penBackground_ = cell.background;
}

void FramePainter::showCursor(std::optional<CellPosition> cursor, std::string& out) {
    if (cursor) {
        moveCursor(*cursor, out);
    }
    const int visible = cursor ? 1 : 0;
    // The unknown value -1 equals neither state, so the first paint after an invalidation always
    // sends one.
    if (visible != cursorVisible_) {
        out += cursor ? kShowCursor : kHideCursor;
        cursorVisible_ = visible;
    }
}

}  // namespace smith::terminal
