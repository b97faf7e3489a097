// The terminal's answers to the questions the host asks it at start-up: does it draw
// kitty graphics (its answer to a graphics query), sixel images (its primary device
// attributes) and how large (XTSMGRAPHICS), and the pixel size of its cells.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace smith::terminal {

// Where a reply sits among the bytes read, and its parameter bytes.
struct TerminalReply {
    std::size_t begin;  // its ESC
    std::size_t end;    // one past its final byte
    std::string_view parameters;
};

// The first complete reply "ESC [ <parameters> <finalByte>" whose parameters begin with
// `prefix`; nullopt while there is none (yet). Typed keys around it are left alone.
std::optional<TerminalReply> findReply(std::string_view bytes, std::string_view prefix,
                                       char finalByte);

// The parameters of a primary device attributes reply ("?62;4;22") list 4, sixel graphics.
bool reportsSixel(std::string_view parameters);

// The first complete kitty graphics reply "ESC _ G <payload> ESC \" among the bytes;
// nullopt while there is none (yet). `parameters` is its payload ("i=31;OK").
std::optional<TerminalReply> findGraphicsReply(std::string_view bytes);
// The payload answers the query of image `imageId` with OK.
bool reportsKittyGraphics(std::string_view payload, int imageId);

struct PixelBox {
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The parameters of the reply to "CSI ? 2 ; 1 S": "?2;0;<width>;<height>", the largest
// sixel image the terminal shows; nullopt for a refusal or an implausible size.
std::optional<PixelBox> sixelLimitOf(std::string_view parameters);

struct CellPixels {
    int width;
    int height;
};

// Larger than the cell of any terminal's font, in pixels either way. A bigger report is
// no real one, and a sixel image drawn for it would take gigabytes.
inline constexpr int kMaxCellPixels = 256;

// The cell, when a terminal can have it: 1 to kMaxCellPixels each way.
std::optional<CellPixels> plausibleCell(int width, int height);

// The parameters of the reply to "ESC [ 16 t": "6;<height>;<width>".
std::optional<CellPixels> cellPixelsOf(std::string_view parameters);

}  // namespace smith::terminal
