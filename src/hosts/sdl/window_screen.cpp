/*
 * Opens an SDL window with its renderer and draws a pixel picture in it. showPicture uploads the
 * pixels to one texture; present enlarges that by whole factors into a second texture with hard
 * pixel edges, then fits the result smoothly into the target rectangle. scaledStale_ links the two
 * steps: it marks the enlarged copy as out of date, so that presenting an unchanged picture again
 * skips the enlargement. Both textures are created on demand, after a change of size or a loss.
 */
#include "hosts/sdl/window_screen.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "hosts/host_factories.h"
#include "icon/chart_icon.h"

namespace smith::sdl {

namespace {

constexpr int kPcScreenWidth = 640;        // CGA, EGA, VGA and the 80-column text page
constexpr int kHerculesScreenWidth = 720;  // pixels
constexpr console_picture::PixelSize kMinimumWindowSize{320, 240};
// Room a desktop keeps for the window's title bar when the window picks its own scale.
constexpr int kTitleBarAllowancePixels = 64;
constexpr int kDefaultRefreshRateHz = 60;
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr int kBytesPerPixel = 4;
constexpr int kWindowIconSizePixels = icon::kDesignSizePixels;

// The largest whole scale that fits the desktop's usable area, at least 1; nullopt when
// the desktop does not tell its area.
std::optional<int> desktopScale(console_picture::PixelSize scaleOne, SDL_Rect& usable) {
    // The area is that of display 0; the caller also needs it for its message.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return std::nullopt;
    }
    // The tighter direction decides: a 640x480 picture on a usable 1920x1040 gives min(3, 976 /
    // 480 = 2), so 2. The outer max covers a desktop too small for scale 1, even one where the
    // title bar allowance makes the height negative.
    return std::max(1, std::min(usable.w / scaleOne.width,
                                (usable.h - kTitleBarAllowancePixels) / scaleOne.height));
}

console_picture::PixelSize initialWindowSize(const HostOptions& options) {
    const console_picture::PixelSize scaleOne = scaleOneWindowSize(
        options.adapter == Adapter::hercules ? kHerculesScreenWidth : kPcScreenWidth);
    SDL_Rect usable{};
    const std::optional<int> fitting = desktopScale(scaleOne, usable);
    // A scale of 0 or less leaves the choice to the desktop, or to 1 when its area is unknown.
    int scale = options.scale > 0 ? options.scale : fitting.value_or(1);
    // The automatic scale equals the fitting one, so this message concerns a requested scale
    // alone. When the desktop does not tell its area, the request stands unchecked.
    if (fitting && scale > *fitting) {
        std::fprintf(stderr,
                     "smith-tutor: a window at --scale %d (%dx%d) is larger than the desktop "
                     "(%dx%d); it opens at scale %d\n",
                     scale, scaleOne.width * scale, scaleOne.height * scale, usable.w, usable.h,
                     *fitting);
        scale = *fitting;
    }
    return {scaleOne.width * scale, scaleOne.height * scale};
}

void setChartIcon(SDL_Window* window) {
    icon::IconPixels pixels = icon::drawChartIcon(kWindowIconSizePixels);
    // The surface borrows the pixel memory instead of copying it, so pixels must live until the
    // surface is freed. SDL keeps its own copy of the icon, which is why the surface can go right
    // away.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), kWindowIconSizePixels, kWindowIconSizePixels, 8 * kBytesPerPixel,
        kWindowIconSizePixels * kBytesPerPixel, kPixelFormat);
    if (icon != nullptr) {  // a window without its icon still works
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

bool isFullscreen(SDL_Window* window) {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test
    // recognises both modes.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Takes the pointer by reference to clear it: a null texture is what tells showPicture and
// ensureScaledTexture to create a new one.
void destroyTexture(SDL_Texture*& texture) {
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
}

bool sameSize(console_picture::PixelSize a, console_picture::PixelSize b) {
    return a.width == b.width && a.height == b.height;
}

}  // namespace

std::unique_ptr<WindowScreen> WindowScreen::open(const HostOptions& options) {
    const console_picture::PixelSize size = initialWindowSize(options);
    // Shown only once it is set up: SDL applies a minimum size by resizing the window to
    // the size it knows, which would undo a resize made by then.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (window == nullptr) {
        throw HostUnavailable(std::string("cannot open a window: ") + SDL_GetError());
    }
    // Flags of 0 ask for no vertical sync, so presenting is not held to the display's rhythm here;
    // refreshRateHz lets the caller pace its frames.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        // The error text is copied before the window is destroyed, since further SDL calls may
        // replace it. No WindowScreen owns the window yet, so it has to be destroyed by hand.
        const std::string why = std::string("cannot draw in the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        throw HostUnavailable(why);
    }
    setChartIcon(window);
    SDL_SetWindowMinimumSize(window, kMinimumWindowSize.width, kMinimumWindowSize.height);
    SDL_ShowCursor(options.fullscreen ? SDL_DISABLE : SDL_ENABLE);
    SDL_ShowWindow(window);
    return std::unique_ptr<WindowScreen>(new WindowScreen(window, renderer));
}

WindowScreen::WindowScreen(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        targetsSupported_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
        maxTextureSize_ = {info.max_texture_width, info.max_texture_height};
    }
}

WindowScreen::~WindowScreen() {
    // Textures go before their renderer: destroying the renderer frees them too and would leave
    // these pointers dangling.
    destroyTexture(scaled_);
    destroyTexture(picture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void WindowScreen::showPicture(std::span<const std::uint32_t> pixels,
                               console_picture::PixelSize size) {
    // A picture of the same size reuses the texture. After a failed creation picture_ stays null,
    // so the next call tries again.
    if (picture_ == nullptr || !sameSize(size, pictureSize_)) {
        destroyTexture(picture_);
        picture_ = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STREAMING,
                                     size.width, size.height);
        if (picture_ == nullptr) {
            return;  // the window stays black; the program goes on
        }
        SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
        pictureSize_ = size;
    }
    SDL_UpdateTexture(picture_, nullptr, pixels.data(), size.width * kBytesPerPixel);
    scaledStale_ = true;
}

// Cuts a size down to what the renderer can hold as a texture, keeping a whole multiple of the
// picture's size so that its pixels stay equally large.
console_picture::PixelSize WindowScreen::clampToTextureLimit(
    console_picture::PixelSize size) const {
    auto clamp = [](int wanted, int limit, int step) {
        // A limit of 0 means that the renderer names none.
        if (limit <= 0 || wanted <= limit) {
            return wanted;
        }
        // With a picture 640 wide and a limit of 4096, a wanted 4480 becomes 4096 / 640 * 640 =
        // 3840. The result does not go below one picture size, even if the limit does.
        return std::max(step, limit / step * step);
    };
    return {clamp(size.width, maxTextureSize_.width, pictureSize_.width),
            clamp(size.height, maxTextureSize_.height, pictureSize_.height)};
}

bool WindowScreen::ensureScaledTexture(console_picture::PixelSize scaledSize) {
    if (scaled_ != nullptr && sameSize(scaledSize, scaledSize_)) {
        return true;
    }
    // The old texture is given up first; if the new one cannot be created, scaled_ is null and the
    // next present tries again.
    destroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_TARGET, scaledSize.width,
                                scaledSize.height);
    if (scaled_ == nullptr) {
        return false;
    }
    SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    scaledSize_ = scaledSize;
    // A new target texture has undefined contents, so it must be drawn before it is shown.
    scaledStale_ = true;
    return true;
}

void WindowScreen::present() {
    // Black fills whatever the target rectangle leaves free, or the whole window while there is no
    // picture.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    if (picture_ != nullptr) {
        console_picture::PixelSize output;
        // Measured in pixels, which can outnumber the window's own units on a high-density
        // display.
        SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
        const PixelRect target = fourByThreeRect(output);
        SDL_Texture* shown = picture_;  // without render targets: nearest neighbour only
        if (targetsSupported_) {
            const WholeScale scale =
                wholeScaleCovering(pictureSize_, {target.width, target.height});
            const console_picture::PixelSize scaledSize =
                clampToTextureLimit({pictureSize_.width * scale.x, pictureSize_.height * scale.y});
            // If the texture cannot be had, shown remains picture_ and the frame is drawn in a
            // single scaling step.
            if (ensureScaledTexture(scaledSize)) {
                if (scaledStale_) {
                    // This copy samples picture_ with nearest neighbour; the last copy samples
                    // scaled_ linearly. The target must return to the window in between, or the
                    // final drawing would land in the texture.
                    SDL_SetRenderTarget(renderer_, scaled_);
                    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
                    SDL_SetRenderTarget(renderer_, nullptr);
                    scaledStale_ = false;
                }
                shown = scaled_;
            }
        }
        const SDL_Rect rect{target.x, target.y, target.width, target.height};
        SDL_RenderCopy(renderer_, shown, nullptr, &rect);
    }
    SDL_RenderPresent(renderer_);
}

void WindowScreen::showTitleNote(std::string_view note) {
    // An empty note restores the plain title.
    const std::string title = note.empty() ? std::string(kWindowTitle)
                                           : std::string(kWindowTitle) + " - " + std::string(note);
    SDL_SetWindowTitle(window_, title.c_str());
}

void WindowScreen::toggleFullscreen() {
    // Read before the switch, because it decides both the new mode and the cursor, which is hidden
    // in fullscreen as in open.
    const bool leaving = isFullscreen(window_);
    SDL_SetWindowFullscreen(window_, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(leaving ? SDL_ENABLE : SDL_DISABLE);
}

void WindowScreen::renderTargetsLost() {
    // The target texture itself survives and only its contents are gone; picture_ is no render
    // target, so redrawing from it is enough.
    scaledStale_ = true;
}

void WindowScreen::renderDeviceLost() {
    // A device reset invalidates both textures. The window is black until the caller hands its
    // picture to showPicture again, as no copy of the pixels is kept here.
    destroyTexture(scaled_);
    destroyTexture(picture_);
}

int WindowScreen::refreshRateHz() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL reports a rate of 0 when it does not know it. The result must be positive, since the
    // caller divides by it to space its frames: 60 gives 16666 microseconds.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
        return kDefaultRefreshRateHz;
    }
    return mode.refresh_rate;
}

}  // namespace smith::sdl
