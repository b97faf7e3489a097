// The window that shows the emulated monitor: the latest picture of the PC's screen,
// scaled to a 4:3 picture and letter-boxed in whatever size the window has.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "hosts/host_options.h"
#include "hosts/sdl/letterbox.h"

namespace smith::sdl {

inline constexpr const char* kWindowTitle = "Calvera Smith Chart Tutorial";
// The title's note once the tutorial has ended and the window keeps its last screen.
inline constexpr std::string_view kEndedTitleNote = "ended, any key closes";

class WindowScreen {
  public:
    // Opens the window (the video subsystem must be up); throws HostUnavailable, saying
    // why, when it cannot. A --scale larger than the desktop is reduced to the largest
    // that fits, with one line on stderr.
    static std::unique_ptr<WindowScreen> open(const HostOptions& options);
    ~WindowScreen();
    WindowScreen(const WindowScreen&) = delete;
    WindowScreen& operator=(const WindowScreen&) = delete;

    // A new picture of the PC's screen, `size` pixels of 0xAARRGGBB, rows in order.
    void showPicture(std::span<const std::uint32_t> pixels, console_picture::PixelSize size);
    // Draws the picture into the window as it is now and puts it on screen.
    void present();
    // Alt+Enter: desktop fullscreen on or off, never a change of video mode.
    void toggleFullscreen();
    // A note after the title ("saved smith-tutor-001.png"); an empty one: the title alone.
    void showTitleNote(std::string_view note);
    // The renderer lost its textures' contents (or the textures): rebuild before presenting.
    void renderTargetsLost();
    void renderDeviceLost();
    // How often the monitor shows a new frame; 60 when it does not say.
    int refreshRateHz() const;

  private:
    WindowScreen(SDL_Window* window, SDL_Renderer* renderer);
    bool ensureScaledTexture(console_picture::PixelSize scaledSize);
    console_picture::PixelSize clampToTextureLimit(console_picture::PixelSize size) const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool targetsSupported_ = false;
    console_picture::PixelSize maxTextureSize_{};  // 0: no limit
    SDL_Texture* picture_ = nullptr;               // the PC's screen at its own size
    console_picture::PixelSize pictureSize_{};
    SDL_Texture* scaled_ = nullptr;  // the picture enlarged by whole factors
    console_picture::PixelSize scaledSize_{};
    bool scaledStale_ = true;
};

}  // namespace smith::sdl
