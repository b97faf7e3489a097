/*
 * Brings the terminal up to date by appending escape sequences to the caller's string; nothing
 * here writes to the terminal itself. Each show() picks one of four ways to draw from the
 * terminal's size, the PC's mode and the image protocol. They share flags that tell what the
 * terminal still holds: the painter's record of cells, the image's place and the graphics
 * generation last drawn. Whatever writes around the painter must invalidate it, and whatever
 * replaces an image goes through removeImage(), or a later showing would trust a screen that is
 * gone.
 */
#include "hosts/terminal/terminal_screen.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/text_page.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "platform/graphics.h"

namespace smith::terminal {

namespace {

// During an animation at most 25 images a second: a sixel image is large, and the
// terminal would fall behind. The frame before a key wait is always shown.
constexpr std::uint64_t kMinImageIntervalMs = 40;

// Colours are reset before the erase because many terminals fill erased cells with the current
// background.
constexpr std::string_view kClearScreen = "\x1b[0m\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr int kPaletteSize = 16;

// The text-palette colour nearest to each colour of the current graphics mode.
TextColours textColoursOfMode() {
    TextColours colours{};
    for (int index = 0; index < kPaletteSize; ++index) {
        const Rgb wanted = paletteColor(static_cast<std::uint8_t>(index));
        // Real distances are never negative, so -1 marks that no candidate was tried yet. Of
        // equally near colours the lowest index wins.
        int bestDistance = -1;
        for (int candidate = 0; candidate < kPaletteSize; ++candidate) {
            const Rgb offered = textPaletteColor(static_cast<std::uint8_t>(candidate));
            const int red = wanted.r - offered.r;
            const int green = wanted.g - offered.g;
            const int blue = wanted.b - offered.b;
            const int distance = red * red + green * green + blue * blue;
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                colours[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(candidate);
            }
        }
    }
    return colours;
}

// Cells count from 0 here, from 1 in the terminal: {0, 0} becomes "ESC [ 1 ; 1 H".
void appendCursorMove(CellPosition to, std::string& out) {
    out += "\x1b[" + std::to_string(to.row + 1) + ';' + std::to_string(to.column + 1) + 'H';
}

// The words of `text` in lines of at most `width` characters; a word longer than that
// is cut.
std::vector<std::string> wrappedToWidth(std::string_view text, int width) {
    // At least 1: with a width of 0 the cutting loop below would remove nothing and never end.
    const auto most = static_cast<std::size_t>(std::max(width, 1));
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        std::string_view word = text.substr(start, end - start);
        start = end + 1;
        // With a width of 10, "Please" and "enlarge" need 6 + 1 + 7 = 14, so "Please" becomes a
        // line of its own.
        if (!line.empty() && line.size() + 1 + word.size() > most) {
            lines.push_back(std::move(line));
            line.clear();
        }
        // A word this long has already pushed out any line begun, so its pieces stay in order. At
        // width 3 "enlarge" gives "enl" and "arg", and "e" starts the next line.
        while (word.size() > most) {
            lines.emplace_back(word.substr(0, most));
            word.remove_prefix(most);
        }
        // Two spaces in a row give an empty word, which adds nothing.
        if (!word.empty()) {
            line += line.empty() ? "" : " ";
            line += word;
        }
    }
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

std::optional<CellPixels> cellPixelsOfWindow(const TerminalSize& size) {
    // Zero pixels mean the terminal did not tell them; zero columns or rows would divide by zero.
    // A window of 805 x 500 pixels with 80 x 25 cells gives 10 x 20, rounded down.
    if (size.widthPx <= 0 || size.heightPx <= 0 || size.columns <= 0 || size.rows <= 0) {
        return std::nullopt;
    }
    return plausibleCell(size.widthPx / size.columns, size.heightPx / size.rows);
}

void TerminalScreen::drawImages(ImageProtocol protocol, PixelBox limit) {
    protocol_ = protocol;
    imageLimit_ = limit;
}

void TerminalScreen::setSize(const TerminalSize& size) {
    size_ = size;
    // Without usable window pixels the cell size known so far stays, such as one given to
    // setCellPixels().
    if (const std::optional<CellPixels> cell = cellPixelsOfWindow(size)) {
        cellPixels_ = *cell;
    }
    redrawAll();
}

// Writes nothing itself, but makes the next show() draw in full. imageShown_ stays as it is, so
// that a kitty image still on the terminal is deleted when something else replaces it.
void TerminalScreen::redrawAll() {
    painter_.invalidate();
    imageCurrent_ = false;
    enlargeMessageShown_ = false;
    shownGraphics_.reset();
}

void TerminalScreen::follow(const TraceEvent& event) {
    texts_.follow(event);
}

// Every call that changes the texts also moves the graphics generation on.
bool TerminalScreen::pictureChanged() const {
    // An empty shownGraphics_ differs from every generation, so after redrawAll() this is true.
    return shownGraphics_ != frameGeneration().graphics;
}

void TerminalScreen::markPictureShown() {
    shownGraphics_ = frameGeneration().graphics;
}

void TerminalScreen::show(std::uint64_t nowMs, bool beforeKeyWait, std::string& out) {
    if (!fits()) {
        showEnlargeMessage(out);
    } else if (!graphicsActive()) {
        showTextPage(out);
    } else if (protocol_ != ImageProtocol::none) {
        showImage(nowMs, beforeKeyWait, out);
    } else {
        showBraille(out);
    }
}

void TerminalScreen::removeImage(std::string& out) {
    // Depends on protocol_ still being the one the image was drawn with: change it first and the
    // kitty image stays.
    if (imageShown_ && protocol_ == ImageProtocol::kitty) {
        out += kKittyDeleteImages;
    }
    imageShown_ = false;
    imageCurrent_ = false;
}

void TerminalScreen::showTextPage(std::string& out) {
    enlargeMessageShown_ = false;
    removeImage(out);
    const ConsoleState& console = consoleState();
    textPageCells(console, textDisplay_, textPage_);
    painter_.paint(textPage_, textPageArea(size_.columns, size_.rows).origin,
                   textPageCursor(console), out);
}

void TerminalScreen::showBraille(std::string& out) {
    enlargeMessageShown_ = false;
    removeImage(out);
    const ScreenArea area = pictureArea(size_.columns, size_.rows, cellPixels_);
    // The area can change while the picture does not, for instance with a new cell size; the
    // resized grid must then be filled again.
    const bool resized = braille_.columns() != area.columns || braille_.rows() != area.rows;
    if (resized) {
        braille_.resize(area.columns, area.rows);
    }
    if (pictureChanged() || resized) {
        braillePicture_.draw(framebuffer(), texts_.texts(), textColoursOfMode(), braille_);
        markPictureShown();
    }
    // Painted even when the grid is unchanged, since a text page may have been on the terminal in
    // between.
    painter_.paint(braille_, area.origin, std::nullopt, out);
}

void TerminalScreen::showImage(std::uint64_t nowMs, bool beforeKeyWait, std::string& out) {
    const bool sixel = protocol_ == ImageProtocol::sixel;
    const ImagePlacement placement =
        imagePlacement(size_.columns, size_.rows, cellPixels_,
                       {.limit = imageLimit_,
                        .heightStep = sixel ? kSixelBandPixels : 1,
                        .keepLastRow = sixel});  // a kitty image leaves the cursor where it is
    const bool newPlace = !imageCurrent_ || placement != imagePlacement_;
    if (!newPlace && !pictureChanged()) {
        return;
    }
    // A skipped frame is not marked as shown, so pictureChanged() stays true for the next call.
    // After an image at 1000 ms, one at 1025 is skipped and one at 1040 drawn. A new place is
    // never delayed.
    if (!newPlace && !beforeKeyWait && nowMs - lastImageMs_ < kMinImageIntervalMs) {
        return;  // a later frame of the animation will show this change too
    }
    // Encoded apart from `out`, so a failure leaves no part of an image in it.
    std::string image;
    if (!encodeImage(placement.size, image)) {
        // Before protocol_ changes, as removeImage() needs it to delete a kitty image.
        removeImage(out);
        protocol_ = ImageProtocol::none;  // braille from now on
        painter_.invalidate();
        showBraille(out);
        return;
    }
    // At the same place the new image goes over the old without a clear, which would flicker.
    if (newPlace) {
        removeImage(out);
        out += kClearScreen;
    }
    out += kHideCursor;
    appendCursorMove(placement.origin, out);
    out += image;
    painter_.invalidate();
    enlargeMessageShown_ = false;
    imageShown_ = true;
    imageCurrent_ = true;
    imagePlacement_ = placement;
    lastImageMs_ = nowMs;
    markPictureShown();
}

bool TerminalScreen::encodeImage(PixelBox size, std::string& out) {
    if (protocol_ == ImageProtocol::kitty) {
        return kittyEncoder_.encode(framebuffer(), paletteOfMode(), size.width, size.height, out);
    }
    // showImage() is not reached with ImageProtocol::none, so what is left is sixel.
    return sixelEncoder_.encode(framebuffer(), paletteOfMode(), size.width, size.height, out);
}

void TerminalScreen::showEnlargeMessage(std::string& out) {
    // The size in the message cannot go stale: setSize() resets this flag through redrawAll().
    if (enlargeMessageShown_) {
        return;
    }
    // The size it needs first: a terminal of a few columns still shows that.
    const std::string paragraphs[] = {
        "Please enlarge the terminal to 80x25 (it has " + std::to_string(size_.columns) + "x" +
            std::to_string(size_.rows) + " now).",
        "The tutorial shows the screen of a PC: 80 x 25 characters. Keys typed meanwhile are "
        "kept for it; Ctrl-C ends it.",
    };
    removeImage(out);
    out += kClearScreen;
    out += kHideCursor;
    int row = 0;
    // At 20 x 10 the first paragraph takes rows 0 to 2 and the second starts at row 3. Lines below
    // the last row are dropped.
    for (const std::string& paragraph : paragraphs) {
        for (const std::string& line : wrappedToWidth(paragraph, size_.columns)) {
            if (row < size_.rows) {
                appendCursorMove({0, row++}, out);
                out += line;
            }
        }
    }
    painter_.invalidate();
    enlargeMessageShown_ = true;
}

}  // namespace smith::terminal
