// Tools of the window tests: a private X server (Xvfb), programs that run beside the
// test, the window's keys and size through xdotool, and pictures read back from the
// X server or from a headless snapshot.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tutor_run.h"

namespace smith::e2e {

using namespace std::chrono_literals;

// A program started in the background, in its own process group, with stdin from
// /dev/null and stdout and stderr in files. Killed if still running when destroyed.
class BackgroundProcess {
  public:
    // inheritedFd, when not -1, is passed to the program as its file descriptor 3.
    BackgroundProcess(const std::vector<std::string>& argv, const EnvironmentChanges& environment,
                      const std::filesystem::path& workDir, const std::filesystem::path& outputStem,
                      int inheritedFd = -1);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The exit code once the program has ended within `limit` (128 + N for signal N);
    // nullopt while it still runs.
    std::optional<int> waitForExit(std::chrono::milliseconds limit);
    std::string standardError() const;

  private:
    int pid_ = -1;
    std::optional<int> exitCode_;
    std::filesystem::path errorPath_;
};

// Runs a tool to its end; its standard output, or nullopt when it failed or ran past the
// limit (and was killed).
std::optional<std::string> runTool(const std::vector<std::string>& argv,
                                   const EnvironmentChanges& environment,
                                   std::chrono::seconds limit = 10s);

// True when `program` is an executable file in a folder of $PATH.
bool onPath(std::string_view program);

struct Color {
    int r = 0, g = 0, b = 0;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows from the top, three bytes a pixel

    Color at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

std::optional<Picture> readPng(const std::filesystem::path& path);

inline constexpr int kVirtualScreenWidth = 1280;
inline constexpr int kVirtualScreenHeight = 1024;

// An Xvfb server of that size on a display no one else uses, killed when destroyed.
class VirtualDisplay {
  public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ready() const { return connection_ != nullptr; }
    const std::string& problem() const { return problem_; }
    // DISPLAY for this server; WAYLAND_DISPLAY removed, so SDL uses X.
    EnvironmentChanges environment() const;

    // The program's window once it is ready for the test, waiting up to `limit`. A window
    // exists before its program has set it up: SDL may still replace it by another of
    // the same title (one it can draw on with OpenGL), set its minimum size (which can
    // undo a resize sent meanwhile) and ask the window manager for fullscreen. So this
    // waits for the window that carries the program's icon (set once its window is
    // final) to show its first frame (anything not black): the program then waits in
    // its event loop.
    std::optional<unsigned long> findShownWindow(std::string_view title,
                                                 std::chrono::seconds limit);
    // Focuses the window and types xdotool key names ("space", "Escape", "r").
    bool typeKeys(unsigned long window, const std::vector<std::string>& keys);
    // Moves the window to the screen's corner and resizes it; true once it has the size.
    bool resizeWindow(unsigned long window, int width, int height);
    // The window's pixels as the X server holds them.
    std::optional<Picture> capture(unsigned long window);
    bool windowExists(unsigned long window);
    // Its title (WM_NAME), "" when it has none or is gone.
    std::string windowTitle(unsigned long window);
    // Its map state and where it lies on the screen, for a failure message.
    std::string describeWindow(unsigned long window);
    // What a window manager's close button does: a WM_DELETE_WINDOW message.
    bool closeWindow(unsigned long window);
    // Starts a drag over the window from a window that is already gone.
    bool dragFromVanishedWindow(unsigned long window);
    // True once a window manager has announced itself on the screen (as EWMH asks,
    // with _NET_SUPPORTING_WM_CHECK on the root window) and manages new windows,
    // waiting up to `limit`.
    bool waitForWindowManager(std::chrono::milliseconds limit);

  private:
    TempFolder logFolder_;
    std::unique_ptr<BackgroundProcess> server_;
    std::string name_;
    void* connection_ = nullptr;  // the test's own X connection (Display*)
    std::string problem_;
};

}  // namespace smith::e2e
