// What the terminal shows of the PC's screen: the text page drawn in place, a graphics
// screen as a kitty or sixel image or in braille with its texts laid over, or, on a
// terminal too small for the PC's 80 x 25, a request to enlarge it. Only what changed
// since the last showing is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hosts/screen_texts/screen_texts.h"
#include "hosts/terminal/braille_picture.h"
#include "hosts/terminal/cell_grid.h"
#include "hosts/terminal/frame_painter.h"
#include "hosts/terminal/kitty_image.h"
#include "hosts/terminal/screen_layout.h"
#include "hosts/terminal/sixel_image.h"
#include "hosts/terminal/terminal_replies.h"
#include "hosts/terminal/terminal_session.h"
#include "hosts/terminal/text_page.h"
#include "platform/host.h"

namespace smith::terminal {

// Cells of this size when a terminal tells neither its window's pixels nor its cells'.
inline constexpr CellPixels kDefaultCellPixels{10, 20};

// Sixel images are painted six pixel rows at a time; some terminals drop the rows of
// a band an image leaves unfinished.
inline constexpr int kSixelBandPixels = 6;

// The pixel size of a cell, when the terminal gives its window's size in pixels and
// they make a plausible cell.
std::optional<CellPixels> cellPixelsOfWindow(const TerminalSize& size);

enum class ImageProtocol : std::uint8_t { none, kitty, sixel };

class TerminalScreen {
  public:
    // Graphics screens as images of this protocol from now on, no larger than `limit`
    // (0 x 0: no limit); braille until this is called.
    void drawImages(ImageProtocol protocol, PixelBox limit = {});
    ImageProtocol imageProtocol() const { return protocol_; }
    // How text pages show from now on: a Hercules card's are monochrome.
    void showTextAs(TextDisplay display) { textDisplay_ = display; }
    // The pixel size of the terminal's cells, when it tells them.
    void setCellPixels(CellPixels cellPixels) { cellPixels_ = cellPixels; }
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
    // Appends what takes an image off the screen before the terminal is handed back
    // (a kitty image would outlive the alternate screen).
    void removeImage(std::string& out);

  private:
    bool pictureChanged() const;
    void markPictureShown();
    void showTextPage(std::string& out);
    void showBraille(std::string& out);
    void showImage(std::uint64_t nowMs, bool beforeKeyWait, std::string& out);
    void showEnlargeMessage(std::string& out);
    bool encodeImage(PixelBox size, std::string& out);

    TerminalSize size_;
    FramePainter painter_;
    CellGrid textPage_;
    TextDisplay textDisplay_ = TextDisplay::colour;
    bool enlargeMessageShown_ = false;

    ScreenTexts texts_;
    // The graphics generation last drawn (platform/frame.h); none: draw at the next showing.
    std::optional<std::uint64_t> shownGraphics_;
    CellGrid braille_;
    BraillePicture braillePicture_;
    CellPixels cellPixels_ = kDefaultCellPixels;

    ImageProtocol protocol_ = ImageProtocol::none;
    PixelBox imageLimit_;
    SixelEncoder sixelEncoder_;
    KittyEncoder kittyEncoder_;
    bool imageShown_ = false;    // an image of ours is on the terminal
    bool imageCurrent_ = false;  // and the terminal still shows it at imagePlacement_
    ImagePlacement imagePlacement_;
    std::uint64_t lastImageMs_ = 0;
};

}  // namespace smith::terminal
