// The host in a web page: the screen on a canvas, the speaker on WebAudio, the keys of
// the page. Its JavaScript half is web_host.js, what it and the page agree on is
// page_contract.h; waits yield to the browser (Asyncify).
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/console_picture/console_font.h"
#include "hosts/console_picture/text_page.h"
#include "hosts/host_factories.h"
#include "hosts/web/page_contract.h"
#include "hosts/web/screen_captions.h"
#include "output/snapshot.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "platform/graphics.h"

namespace smith {

namespace {

using web::kExtendedKeyBase;
using web::kTypedCharacterBase;
constexpr int kUntilKey = -1;
constexpr std::size_t kBytesPerPixel = 4;  // RGBA, as a canvas's ImageData holds them
constexpr std::uint8_t kOpaque = 0xFF;
// Built into the program (--embed-file): the console font of the text pages.
constexpr const char* kConsoleFontPath = "/console-font.psf";

console_picture::ConsoleFont loadEmbeddedFont() {
    std::ifstream file(kConsoleFontPath, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    std::string error;
    if (std::optional<console_picture::ConsoleFont> font =
            console_picture::parsePsfFont(bytes, error)) {
        return *std::move(font);
    }
    return console_picture::doubledFallbackFont();
}

// The 25 rows, trailing blanks trimmed, joined by line ends.
std::string consoleText(const ConsoleState& console) {
    std::string text;
    for (int row = 0; row < kConsoleRows; ++row) {
        if (row > 0) {
            text += '\n';
        }
        text += consoleRowText(console, row);
    }
    return text;
}

// A page is all the PC is and more: keys to tap, files to hand over and take, the screen
// in words and results to keep.
class WebHost final : public Host,
                      private KeysToTap,
                      private FileExchange,
                      private ScreenWords,
                      private ResultsSink,
                      private TraceListener {
  public:
    explicit WebHost(const HostOptions& options)
        : adapter_(options.adapter), font_(loadEmbeddedFont()) {
        smith_web_attach();
    }

    Adapter adapter() const override { return adapter_; }

    std::uint64_t nowMs() override {
        busy_ = true;  // a program that reads the clock is timing something: no idle wait
        return static_cast<std::uint64_t>(emscripten_get_now() - startMs_);
    }

    void delay(std::uint16_t milliseconds) override {
        busy_ = true;
        showScreen(Words::unchanged);
        smith_web_wait(milliseconds, false);
        endIfClosed();
    }

    // The tutorial polls for keys. A poll right after the program did something waits
    // its timeout; a poll after a poll that changed nothing is a program waiting for a
    // key: that wait has no timer at all and ends with the next key.
    void waitForInput(int timeoutMs) override {
        showScreen(Words::unchanged);
        if (takeKeys()) {
            return;
        }
        const bool idle = !busy_;
        busy_ = false;
        if (idle) {
            showScreen(Words::shown);
        }
        smith_web_wait(idle ? kUntilKey : std::max(0, timeoutMs), true);
        endIfClosed();
        takeKeys();
    }

    void setTone(std::uint16_t hz) override {
        busy_ = true;
        smith_web_tone(hz);
    }

    TraceListener* traceListener() override { return this; }
    KeysToTap* keysToTap() override { return this; }
    FileExchange* fileExchange() override { return this; }
    ScreenWords* screenWords() override { return this; }
    ResultsSink* resultsSink() override { return this; }

    void programFailed(std::string_view message) override { failure_ = message; }

    void programEnded(int exitCode) override {
        showScreen(Words::shown);
        smith_web_tone(0);
        smith_web_program_ended(exitCode, failure_ ? failure_->c_str() : nullptr);
    }

  private:
    // --- KeysToTap ------------------------------------------------------------------

    void offerKeys(std::string_view keys) override {
        smith_web_offer_keys(std::string(keys).c_str());
    }

    void offerExtendedKeys(std::span<const std::uint8_t> scanCodes) override {
        std::string names;
        for (std::uint8_t code : scanCodes) {
            for (const web::BrowserKey& key : web::kBrowserExtendedKeys) {
                if (key.code == code) {
                    names += (names.empty() ? "" : " ") + std::string(key.name);
                }
            }
        }
        smith_web_offer_extended_keys(names.c_str());
    }

    bool passesKey(std::uint8_t dosCode) const override {
        return std::any_of(web::kBrowserDosKeys.begin(), web::kBrowserDosKeys.end(),
                           [&](const web::BrowserKey& key) { return key.code == dosCode; });
    }

    // --- FileExchange ---------------------------------------------------------------

    void offerFile(std::string_view name, std::string_view bytes) override {
        smith_web_offer_file(std::string(name).c_str(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()),
                             static_cast<int>(bytes.size()));
    }

    std::string takeGivenFile() override {
        char* given = smith_web_next_given_file();
        if (given == nullptr) {
            return {};
        }
        std::string name(given);
        std::free(given);
        return name;
    }

    void shareFile(std::string_view name, std::string_view bytes,
                   std::span<const std::string> namedFiles) override {
        std::string named;
        for (const std::string& file : namedFiles) {
            named += (named.empty() ? "" : "\n") + file;
        }
        smith_web_share_file(std::string(name).c_str(), bytes.data(),
                             static_cast<int>(bytes.size()), named.c_str());
    }

    // --- ScreenWords ----------------------------------------------------------------

    void describeScreen(std::string_view words) override {
        captions_.describe(words);
        wordsStale_ = true;
    }

    void nameScreen(std::string_view name) override {
        smith_web_name_screen(std::string(name).c_str());
    }

    // --- ResultsSink ----------------------------------------------------------------

    void exerciseReported(std::string_view jsonLine, std::string_view fileName) override {
        smith_web_exercise_reported(std::string(jsonLine).c_str(), std::string(fileName).c_str());
    }

    // --- The PC ---------------------------------------------------------------------

    // Every platform call but a key taken is the program at work.
    void traceEvent(const TraceEvent& event) override {
        if (event.op != TraceOp::key) {
            busy_ = true;
        }
        captions_.record(event);
    }

    bool takeKeys();
    // The page is being left: the program ends as after a closed window.
    static void endIfClosed() {
        if (smith_web_closed()) {
            throw ProgramExit{0, ExitCause::hostClosed};
        }
    }
    // The words for a screen reader are told only where the program waits for a key: a
    // sweep's every step would be a stream of announcements. The page's copy of them
    // follows every picture.
    enum class Words : std::uint8_t { shown, unchanged };
    void showScreen(Words words);
    // Whether the picture changed.
    bool showGraphics();
    bool showTextPage();
    // Hands the page width x height pixels, colorOf(i) being pixel i's colour.
    template <typename ColorOfPixel>
    void showPicture(int width, int height, ColorOfPixel colorOf);

    Adapter adapter_;
    console_picture::ConsoleFont font_;
    double startMs_ = emscripten_get_now();
    bool busy_ = true;
    web::ScreenCaptions captions_;
    std::optional<std::string> failure_;  // the error the program stopped on

    // What the page shows, to send only what changed.
    enum class Shown : std::uint8_t { nothing, graphics, textPage } shown_ = Shown::nothing;
    FrameGeneration shownGeneration_;  // of the picture shown_ (platform/frame.h)
    web::CaptionParts screenWords_;    // of the picture shown
    bool wordsStale_ = false;          // described since: screenWords_ to be made again
    bool wordsUntold_ = false;         // the picture was drawn since the words were last told
    std::vector<std::uint8_t> rgba_;
    std::vector<std::uint32_t> textPixels_;
};

bool WebHost::takeKeys() {
    bool any = false;
    for (int key = smith_web_next_key(); key >= 0; key = smith_web_next_key()) {
        if (keyQueueFull()) {
            break;  // the PC's buffer is full: the key is lost, as it would be there
        }
        if (key >= kTypedCharacterBase) {
            if (std::optional<std::uint8_t> code =
                    dosCodeForCharacter(static_cast<char32_t>(key - kTypedCharacterBase))) {
                queueKey(*code);
            }
        } else if (key >= kExtendedKeyBase) {
            queueExtendedKey(static_cast<std::uint8_t>(key - kExtendedKeyBase));
        } else {
            queueKey(static_cast<std::uint8_t>(key));
        }
        any = true;
    }
    return any;
}

void WebHost::showScreen(Words words) {
    const bool pictureChanged = graphicsActive() ? showGraphics() : showTextPage();
    if (pictureChanged || wordsStale_) {
        wordsStale_ = false;
        wordsUntold_ = true;
        // The page shows a graphics screen's passages; its labels are on the picture.
        web::CaptionParts now = graphicsActive()
                                    ? captions_.parts()
                                    : web::CaptionParts{consoleText(consoleState()), {}};
        if (now.passages != screenWords_.passages) {
            smith_web_screen_texts_changed(now.passages.c_str());
        }
        screenWords_ = std::move(now);
    }
    if (words == Words::shown && wordsUntold_) {
        wordsUntold_ = false;
        smith_web_show_text(web::wholeText(screenWords_).c_str());
    }
}

bool WebHost::showGraphics() {
    const FrameGeneration generation = frameGeneration();
    if (shown_ == Shown::graphics && generation.graphics == shownGeneration_.graphics) {
        return false;
    }
    shown_ = Shown::graphics;
    shownGeneration_ = generation;
    const Framebuffer& screen = framebuffer();
    showPicture(screen.width, screen.height,
                [&screen](std::size_t i) { return paletteColor(screen.pixels[i]); });
    return true;
}

bool WebHost::showTextPage() {
    const FrameGeneration generation = frameGeneration();
    if (shown_ == Shown::textPage && generation.console == shownGeneration_.console) {
        return false;
    }
    shown_ = Shown::textPage;
    shownGeneration_ = generation;
    const ConsoleState& console = consoleState();
    // A steady cursor and steady blinking text: a blink would need a timer while the
    // program waits.
    const console_picture::PixelSize size = console_picture::textPageSize(font_);
    const auto count = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
    textPixels_.resize(count);
    // A Hercules card shows its text pages in the amber of its graphics, as the window.
    console_picture::drawTextPage(console, font_, textDisplayOf(adapter_), {}, textPixels_);
    showPicture(size.width, size.height, [this](std::size_t i) {
        const std::uint32_t argb = textPixels_[i];
        return Rgb{static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                   static_cast<std::uint8_t>(argb)};
    });
    return true;
}

template <typename ColorOfPixel>
void WebHost::showPicture(int width, int height, ColorOfPixel colorOf) {
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    rgba_.resize(count * kBytesPerPixel);
    for (std::size_t i = 0; i < count; ++i) {
        const Rgb color = colorOf(i);
        std::uint8_t* pixel = &rgba_[i * kBytesPerPixel];
        pixel[0] = color.r;
        pixel[1] = color.g;
        pixel[2] = color.b;
        pixel[3] = kOpaque;
    }
    smith_web_show_picture(rgba_.data(), width, height);
}

}  // namespace

std::unique_ptr<Host> makeWebHost(const HostOptions& options) {
    return std::make_unique<WebHost>(options);
}

}  // namespace smith
