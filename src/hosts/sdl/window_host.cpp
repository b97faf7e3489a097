// The window host: the emulated PC's monitor in an SDL window, its speaker on the audio
// device and its keyboard from the window's keys. Every wait of the program is a real
// wait here: on the window's events, until a deadline on the monotonic clock.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/console_picture/text_page.h"
#include "hosts/host_factories.h"
#include "hosts/sdl/console_font_files.h"
#include "hosts/sdl/key_map.h"
#include "hosts/sdl/quiet_stderr.h"
#include "hosts/sdl/screenshot.h"
#include "hosts/sdl/speaker.h"
#include "hosts/sdl/window_screen.h"
#include "hosts/sdl/x_errors.h"
#include "output/snapshot.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "platform/graphics.h"

namespace smith {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The cursor blinks at a terminal's calm pace rather than the PC's hurried one: every
// change is a new frame, and a waiting program should cost next to nothing. Blinking
// characters go at half its pace, as on the PC; one timer drives both.
constexpr milliseconds kCursorBlinkHalfPeriod{400};
constexpr int kTextBlinkCursorHalves = 2;

// How long the title bar says where F12 saved the screen.
constexpr milliseconds kTitleNoteDuration{3000};

// How long after a delay has returned a speaker switch still counts as meant for its end.
constexpr milliseconds kLateWakeAllowance{20};

// How often a key wait looks whether the last tone has played out, so that the audio
// device can close.
constexpr milliseconds kToneDrainCheck{25};

enum class WaitEnd : std::uint8_t { atDeadline, onKey };
enum class ShownPicture : std::uint8_t { none, textPage, graphics };

bool sameBlinkPhase(console_picture::BlinkPhase a, console_picture::BlinkPhase b) {
    return a.cursorShown == b.cursorShown && a.blinkingTextShown == b.blinkingTextShown;
}

std::size_t pixelCount(const Framebuffer& screen) {
    return static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height);
}

class WindowHost final : public Host {
  public:
    WindowHost(const HostOptions& options, std::unique_ptr<sdl::WindowScreen> screen)
        : adapter_(options.adapter),
          screen_(std::move(screen)),
          speaker_(std::make_unique<sdl::Speaker>(options.mute)),
          font_(sdl::loadConsoleFont()),
          picture_(std::max<std::size_t>(
              static_cast<std::size_t>(kMaxScreenWidth) * kMaxScreenHeight,
              static_cast<std::size_t>(console_picture::textPageSize(font_).width) *
                  static_cast<std::size_t>(console_picture::textPageSize(font_).height))) {
        SDL_StartTextInput();
    }

    ~WindowHost() override { shutDown(); }

    Adapter adapter() const override { return adapter_; }
    // The window keeps its size: every screen is letter-boxed into it as a 4:3 picture.
    void changeAdapter(Adapter adapter) override { adapter_ = adapter; }

    std::uint64_t nowMs() override {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<milliseconds>(Clock::now() - start_).count());
    }

    void delay(std::uint16_t durationMs) override {
        const Clock::time_point deadline = Clock::now() + milliseconds(durationMs);
        waitUntil(deadline, WaitEnd::atDeadline);
        lastDelay_ = EndedDelay{.deadline = deadline, .returnedAt = Clock::now()};
    }

    void waitForInput(int timeoutMs) override {
        lastDelay_.reset();
        waitUntil(timeoutMs == kWaitForEvent ? Clock::time_point::max()
                                             : Clock::now() + milliseconds(std::max(0, timeoutMs)),
                  WaitEnd::onKey);
    }

    void setTone(std::uint16_t hz) override {
        if (hz != 0) {
            // A tone starts with its picture on the screen. Presenting is the slow part of
            // a frame (the first one all the more), and inside the tone's delay it would
            // make the program switch the tone off late, after the device played on.
            const Clock::time_point now = Clock::now();
            refreshPicture(now);
            if (framePending_) {
                presentFrame(now);
            }
        }
        if (speaker_->openFor(hz)) {
            lastDelay_.reset();  // the opening took time: this switch is not at a delay's end
        }
        const auto sinceStart = toneTime(Clock::now()) - start_;
        speaker_->setTone(
            hz, static_cast<std::uint64_t>(
                    std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count()));
    }

    void programEnded(int /*exitCode*/) override {
        if (!windowClosed_) {
            showEndScreen();
        }
        shutDown();
    }

  private:
    void waitUntil(Clock::time_point deadline, WaitEnd end);
    void waitForEvents(Clock::time_point wake);
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void showEndScreen();
    void handleKeyDown(const SDL_KeyboardEvent& key);
    bool handleFullscreenKey(const SDL_KeyboardEvent& key);
    void handleText(std::string_view text);
    void queueTyped(sdl::DosKey key);
    void saveScreenshot();
    void endTitleNoteBy(Clock::time_point now);

    void refreshPicture(Clock::time_point now);
    void refreshGraphicsPicture();
    void refreshTextPicture(Clock::time_point now);
    console_picture::BlinkPhase blinkPhaseAt(Clock::time_point now,
                                             const ConsoleState& console) const;
    std::optional<Clock::time_point> nextBlinkChange(Clock::time_point now) const;
    Clock::time_point toneTime(Clock::time_point now) const;
    void presentFrame(Clock::time_point now);
    void shutDown();

    Adapter adapter_;
    Clock::time_point start_ = Clock::now();
    std::unique_ptr<sdl::WindowScreen> screen_;
    std::unique_ptr<sdl::Speaker> speaker_;
    console_picture::ConsoleFont font_;

    // What the window shows, to see whether the program has drawn anything new.
    ShownPicture shown_ = ShownPicture::none;
    FrameGeneration shownGeneration_;  // of the picture shown_ (platform/frame.h)
    bool shownPageBlinks_ = false;
    console_picture::BlinkPhase shownBlink_;
    std::vector<std::uint32_t> picture_;

    bool framePending_ = false;                       // the window lags behind the picture
    Clock::time_point nextPresentAt_ = Clock::now();  // at most one frame a display refresh
    Clock::time_point blinkEpoch_ = Clock::now();     // a key press restarts the cursor shown
    bool keyArrived_ = false;
    // The last delay, until the next key wait: when it was due and when it gave the
    // program back its turn (later on a busy machine, or after a slow first frame).
    struct EndedDelay {
        Clock::time_point deadline;
        Clock::time_point returnedAt;
    };
    std::optional<EndedDelay> lastDelay_;
    bool windowClosed_ = false;
    std::optional<Clock::time_point> titleNoteEnd_;  // while the title says what F12 saved
    bool shutDown_ = false;
};

void WindowHost::waitUntil(Clock::time_point deadline, WaitEnd end) {
    keyArrived_ = false;
    bool eventsSeen = false;
    for (;;) {
        const Clock::time_point now = Clock::now();
        endTitleNoteBy(now);
        refreshPicture(now);
        if (framePending_ && now >= nextPresentAt_) {
            presentFrame(now);
        }
        if (end == WaitEnd::onKey && keyArrived_) {
            return;
        }
        if (now >= deadline) {
            if (!eventsSeen) {  // a wait of no time still takes the keys typed meanwhile
                waitForEvents(now);
            }
            return;
        }
        Clock::time_point wake = deadline;
        if (framePending_) {
            wake = std::min(wake, nextPresentAt_);
        }
        if (std::optional<Clock::time_point> blink = nextBlinkChange(now)) {
            wake = std::min(wake, *blink);
        }
        if (deadline == Clock::time_point::max() && !speaker_->closeWhenSilent()) {
            wake = std::min(wake, now + kToneDrainCheck);  // closed once the tone has played
        }
        if (titleNoteEnd_) {
            wake = std::min(wake, *titleNoteEnd_);
        }
        waitForEvents(wake);
        eventsSeen = true;
    }
}

// Blocks on the window's events until `wake` (time_point::max(): until one arrives);
// handles every event that arrives.
void WindowHost::waitForEvents(Clock::time_point wake) {
    SDL_Event event;
    bool arrived = false;
    if (wake == Clock::time_point::max()) {
        arrived = SDL_WaitEvent(&event) == 1;
    } else {
        const auto wholeMs = std::chrono::duration_cast<milliseconds>(wake - Clock::now()).count();
        if (wholeMs <= 0) {  // SDL waits in whole milliseconds: the rest is a plain sleep
            while (SDL_PollEvent(&event) == 1) {
                handleEvent(event);
            }
            std::this_thread::sleep_until(wake);
            return;
        }
        arrived = SDL_WaitEventTimeout(&event, static_cast<int>(std::min<long long>(
                                                   wholeMs, std::numeric_limits<int>::max()))) == 1;
    }
    if (arrived) {
        handleEvent(event);
        while (SDL_PollEvent(&event) == 1) {
            handleEvent(event);
        }
    }
}

void WindowHost::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:  // the window was closed: the program ends as after its own Escape
            windowClosed_ = true;
            throw ProgramExit{0, ExitCause::hostClosed};
        case SDL_KEYDOWN:
            handleKeyDown(event.key);
            break;
        case SDL_TEXTINPUT:
            handleText(event.text.text);
            break;
        default:
            handleWindowEvent(event);
            break;
    }
}

// What concerns the window itself: it must be drawn again.
void WindowHost::handleWindowEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                framePending_ = true;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            screen_->renderTargetsLost();
            framePending_ = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            screen_->renderDeviceLost();
            shown_ = ShownPicture::none;  // uploaded again at the next look
            break;
        default:
            break;
    }
}

// On a PC the last screen stayed on the monitor after the program ended: the window keeps
// it, says in its title that the tutorial has ended, and closes at the next key of the
// PC's keyboard (keys typed before the end do not count) or when it is closed.
void WindowHost::showEndScreen() {
    speaker_.reset();  // no tone outlives the program
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    titleNoteEnd_.reset();                         // the note stays for good
    screen_->showTitleNote(sdl::kEndedTitleNote);  // from here on a key closes the window
    framePending_ = true;
    for (;;) {
        refreshPicture(Clock::now());
        if (framePending_) {
            presentFrame(Clock::now());
        }
        SDL_Event event;
        if (SDL_WaitEvent(&event) != 1 || event.type == SDL_QUIT) {
            return;
        }
        if (event.type != SDL_KEYDOWN) {
            handleWindowEvent(event);
            continue;
        }
        const SDL_Keysym& key = event.key.keysym;
        if (!handleFullscreenKey(event.key) && event.key.repeat == 0 &&
            sdl::dosKeyFor(key.sym, key.mod)) {
            return;  // a modifier alone (the Alt of Alt+Enter) is no key of the PC
        }
    }
}

// Alt+Enter toggles fullscreen, in the program and on the end screen alike.
bool WindowHost::handleFullscreenKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    if ((code != SDLK_RETURN && code != SDLK_KP_ENTER) || (key.keysym.mod & KMOD_ALT) == 0) {
        return false;
    }
    if (key.repeat == 0) {
        screen_->toggleFullscreen();
    }
    return true;
}

void WindowHost::handleKeyDown(const SDL_KeyboardEvent& key) {
    if (handleFullscreenKey(key)) {
        return;
    }
    const SDL_Keycode code = key.keysym.sym;
    // F12, a key the PC's program never reads, keeps a picture of the screen.
    if (code == SDLK_F12) {
        if (key.repeat == 0) {
            saveScreenshot();
        }
        return;
    }
    const std::optional<sdl::DosKey> dosKey = sdl::dosKeyFor(code, key.keysym.mod);
    // Printable keys type through text input, which knows the keyboard layout.
    if (!dosKey || (dosKey->printable() && SDL_IsTextInputActive() == SDL_TRUE)) {
        return;
    }
    queueTyped(*dosKey);
}

void WindowHost::handleText(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size()) {
        if (std::optional<std::uint8_t> code = dosCodeForCharacter(nextCodePoint(text, position))) {
            queueTyped({*code});
        }
    }
}

void WindowHost::queueTyped(sdl::DosKey key) {
    if (key.code == kKeyExtended) {
        queueExtendedKey(key.scanCode);
    } else {
        queueKey(key.code);
    }
    keyArrived_ = true;
    blinkEpoch_ = Clock::now();
}

// The screen at the PC's own resolution, like the headless snapshots; a text page as
// the window draws it with its console font.
void WindowHost::saveScreenshot() {
    std::string note;
    try {
        const console_picture::PixelSize textSize = console_picture::textPageSize(font_);
        const std::string png =
            graphicsActive() ? pngSnapshot(framebuffer())
                             : sdl::pngOfPicture(
                                   {picture_.data(), static_cast<std::size_t>(textSize.width) *
                                                         static_cast<std::size_t>(textSize.height)},
                                   textSize);
        note = "saved " + sdl::saveNumberedScreenshot(png, sdl::screenshotFolder());
    } catch (const std::runtime_error& error) {
        note = error.what();
    }
    screen_->showTitleNote(note);
    titleNoteEnd_ = Clock::now() + kTitleNoteDuration;
}

void WindowHost::endTitleNoteBy(Clock::time_point now) {
    if (titleNoteEnd_ && now >= *titleNoteEnd_) {
        screen_->showTitleNote("");
        titleNoteEnd_.reset();
    }
}

void WindowHost::refreshPicture(Clock::time_point now) {
    if (graphicsActive()) {
        refreshGraphicsPicture();
    } else {
        refreshTextPicture(now);
    }
}

void WindowHost::refreshGraphicsPicture() {
    const FrameGeneration now = frameGeneration();
    if (shown_ == ShownPicture::graphics && now.graphics == shownGeneration_.graphics) {
        return;
    }
    shownGeneration_ = now;
    const Framebuffer& screen = framebuffer();
    const std::size_t count = pixelCount(screen);

    std::array<std::uint32_t, 256> palette{};
    for (std::size_t index = 0; index < palette.size(); ++index) {
        const Rgb color = paletteColor(static_cast<std::uint8_t>(index));
        palette[index] = console_picture::opaquePixel(color.r, color.g, color.b);
    }
    std::transform(screen.pixels.begin(),
                   screen.pixels.begin() + static_cast<std::ptrdiff_t>(count), picture_.begin(),
                   [&palette](std::uint8_t index) { return palette[index]; });
    screen_->showPicture({picture_.data(), count}, {screen.width, screen.height});
    shown_ = ShownPicture::graphics;
    framePending_ = true;
}

void WindowHost::refreshTextPicture(Clock::time_point now) {
    const ConsoleState& console = consoleState();
    const console_picture::BlinkPhase blink = blinkPhaseAt(now, console);
    const FrameGeneration generation = frameGeneration();
    if (shown_ == ShownPicture::textPage && generation.console == shownGeneration_.console &&
        sameBlinkPhase(blink, shownBlink_)) {
        return;
    }
    shownGeneration_ = generation;
    shownPageBlinks_ = console_picture::textPageBlinks(console);
    shownBlink_ = blink;
    const console_picture::PixelSize size = console_picture::textPageSize(font_);
    const std::span<std::uint32_t> pixels(
        picture_.data(),
        static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    console_picture::drawTextPage(console, font_, textDisplayOf(adapter_), blink, pixels);
    screen_->showPicture(pixels, size);
    shown_ = ShownPicture::textPage;
    framePending_ = true;
}

console_picture::BlinkPhase WindowHost::blinkPhaseAt(Clock::time_point now,
                                                     const ConsoleState& console) const {
    if (!console_picture::textPageBlinks(console)) {
        return {};  // a steady page: its picture need not change with the clock
    }
    const auto halves = (now - blinkEpoch_) / kCursorBlinkHalfPeriod;
    return {.cursorShown = halves % 2 == 0,
            .blinkingTextShown = (halves / kTextBlinkCursorHalves) % 2 == 0};
}

std::optional<Clock::time_point> WindowHost::nextBlinkChange(Clock::time_point now) const {
    if (shown_ != ShownPicture::textPage || !shownPageBlinks_) {
        return std::nullopt;
    }
    const auto halves = (now - blinkEpoch_) / kCursorBlinkHalfPeriod;
    return blinkEpoch_ + (halves + 1) * kCursorBlinkHalfPeriod;
}

// The program switches the speaker right after its delays. A switch that follows a
// delay is stamped with the delay's end, however late the delay returned (this process
// waking late on a busy machine, a first frame that is slow to present), so the tone
// is not lengthened: the 30 ms beep stays 30 ms. Only the program's own time after the
// delay counts.
Clock::time_point WindowHost::toneTime(Clock::time_point now) const {
    if (lastDelay_ && now - lastDelay_->returnedAt < kLateWakeAllowance) {
        return lastDelay_->deadline;
    }
    return now;
}

void WindowHost::presentFrame(Clock::time_point now) {
    screen_->present();
    framePending_ = false;
    nextPresentAt_ = now + std::chrono::microseconds(1'000'000 / screen_->refreshRateHz());
}

// Audio first, so no tone outlives the window; then SDL itself.
void WindowHost::shutDown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    speaker_.reset();
    screen_.reset();
    SDL_Quit();
}

// Without a display SDL falls back to drivers that draw into memory only: a window no one
// sees would wait for its keys for ever. Asked for by name (SDL_VIDEODRIVER), they count.
bool showsNothing(const char* videoDriver) {
    constexpr std::string_view kInvisibleDrivers[] = {"offscreen", "dummy", "evdev"};
    const std::string_view driver = videoDriver != nullptr ? videoDriver : "";
    return SDL_getenv("SDL_VIDEODRIVER") == nullptr &&
           std::find(std::begin(kInvisibleDrivers), std::end(kInvisibleDrivers), driver) !=
               std::end(kInvisibleDrivers);
}

}  // namespace

std::unique_ptr<Host> makeWindowHost(const HostOptions& options) {
    // A tutorial page may wait a long time for its reader: let the screen saver come.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, sdl::kWindowTitle);
    sdl::outliveRefusedXRequests();
    bool videoUp = false;
    {
        const sdl::QuietStderr quiet;  // Wayland complains when it is not there
        videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!videoUp) {
        const std::string why = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        throw HostUnavailable(why);
    }
    if (showsNothing(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        throw HostUnavailable("cannot open a window: no display (neither X11 nor Wayland)");
    }
    try {
        return std::make_unique<WindowHost>(options, sdl::WindowScreen::open(options));
    } catch (const HostUnavailable&) {
        SDL_Quit();
        throw;
    }
}

}  // namespace smith
