// The terminal's answers to the questions the host asks it at start-up: does it draw
// kitty graphics (its answer to a graphics query), sixel images (its primary device
// attributes) and how large (XTSMGRAPHICS), and the pixel size of its cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace smith::terminal {

// The questions the host asks at start-up. A round of them ends with the device
// attributes, the fence: every terminal answers it, and answers in order, so once its
// reply is in, any answer to the questions before it is too.
enum class Question : std::uint8_t { kittyGraphics, cellSize, sixelLimit, deviceAttributes };

// What "ESC [ ? 2 ; 1 ; 0 S" asks (XTSMGRAPHICS: the largest sixel image). Some terminals
// (xterm) answer only this three-parameter form.
inline constexpr std::string_view kAskSixelLimit = "\x1b[?2;1;0S";
inline constexpr std::string_view kAskCellSize = "\x1b[16t";
inline constexpr std::string_view kAskDeviceAttributes = "\x1b[c";

// Sorts what the terminal sends during a round of questions into the replies to them and
// the keys typed meanwhile. A reply counts only in the order the questions were asked
// and before the fence's: one out of turn, or to a question not asked, is dropped (as
// keys its ESC would end the tutorial); after the fence, everything is typed text. The
// start of a sequence is kept until its end arrives.
class RoundOfReplies {
  public:
    // `asked` in the order asked; the last is the fence, deviceAttributes.
    explicit RoundOfReplies(std::vector<Question> asked);

    // Takes the bytes as read; the keys among them are appended to `keys`.
    void feed(std::string_view bytes, std::string& keys);
    // The start of a sequence kept so far, as keys: nothing more is coming for it.
    void flush(std::string& keys);
    // The fence's reply has come: every answer there is, is in.
    bool fenced() const { return fenced_; }
    // The parameters of the reply to `question` ("?62;4" for "ESC [ ? 62 ; 4 c", the
    // payload of a kitty graphics reply), nullopt while there is none.
    std::optional<std::string> reply(Question question) const;

  private:
    // Takes what `pending_` holds from its start: one reply or one key's bytes; false
    // when it holds only the start of a sequence.
    bool takeOne(std::string& keys);
    void accept(Question question, std::string_view parameters);

    std::vector<Question> asked_;
    std::size_t nextAnswer_ = 0;  // asked_[nextAnswer_ ...] may still be answered
    std::vector<std::pair<Question, std::string>> replies_;
    std::string pending_;
    bool fenced_ = false;
};

// The parameters of a primary device attributes reply ("?62;4;22") list 4, sixel graphics.
bool reportsSixel(std::string_view parameters);

// The payload answers the query of image `imageId` with OK.
bool reportsKittyGraphics(std::string_view payload, int imageId);

struct PixelBox {
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The parameters of the reply to kAskSixelLimit: "?2;0;<width>;<height>", the largest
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
