// What the terminal shows of the PC's screen: the text page drawn in place, a graphics
// screen as a sixel image or in braille with its texts laid over, or, on a terminal
// too small for the PC's 80 x 25, a request to enlarge it. Only what changed since the
// last showing is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hosts/terminal/braille_picture.h"
#include "hosts/terminal/cell_grid.h"
#include "hosts/terminal/frame_painter.h"
#include "hosts/terminal/screen_layout.h"
#include "hosts/terminal/screen_texts.h"
#include "hosts/terminal/sixel_image.h"
#include "hosts/terminal/terminal_replies.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/host.h"

namespace smith::terminal {

// Cells of this size when a sixel terminal tells neither its window's pixels nor its cells'.
inline constexpr CellPixels kDefaultCellPixels{10, 20};

// The pixel size of a cell, when the terminal gives its window's size in pixels and
// they make a plausible cell.
std::optional<CellPixels> cellPixelsOfWindow(const TerminalSize& size);

class TerminalScreen {
  public:
    // Graphics screens as sixel images from now on, with cells of this size; braille
    // until this is called.
    void drawImages(CellPixels cellPixels);
    // A new size of the terminal; its window's pixels, when given, set the cell size.
    void setSize(const TerminalSize& size);
    bool fits() const { return fitsTextPage(size_.columns, size_.rows); }
    // The terminal's content was lost (a resize, a Ctrl-Z and back): draw it all again.
    void redrawAll();
    // Every platform call the host hears of: it keeps the texts of the graphics screen,
    // to lay them over the braille picture.
    void follow(const TraceEvent& event);
    // Appends what brings the terminal up to date with the PC. Images are limited in
    // rate during an animation; `beforeKeyWait` shows the latest at once.
    void show(std::uint64_t nowMs, bool beforeKeyWait, std::string& out);

  private:
    bool pictureChanged() const;
    void markPictureShown();
    void showTextPage(std::string& out);
    void showBraille(std::string& out);
    void showImage(std::uint64_t nowMs, bool beforeKeyWait, std::string& out);
    void showEnlargeMessage(std::string& out);

    TerminalSize size_;
    FramePainter painter_;
    CellGrid textPage_;
    bool enlargeMessageShown_ = false;

    ScreenTexts texts_;
    // The graphics generation last drawn (platform/frame.h); none: draw at the next showing.
    std::optional<std::uint64_t> shownGraphics_;
    CellGrid braille_;
    BraillePicture braillePicture_;

    bool images_ = false;
    CellPixels cellPixels_ = kDefaultCellPixels;
    SixelEncoder sixelEncoder_;
    bool imageShown_ = false;
    ScreenArea imageArea_;
    std::uint64_t lastImageMs_ = 0;
};

}  // namespace smith::terminal
