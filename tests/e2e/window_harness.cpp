#if defined(SMITH_WINDOW_TESTS)

#include "window_harness.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace smith::e2e {

namespace fs = std::filesystem;

namespace {

constexpr int kExecFailed = 127;
constexpr int kSignalExitBase = 128;
constexpr int kInheritedDescriptor = 3;
constexpr auto kPollInterval = 10ms;
constexpr int kScreenDepthBits = 24;

std::string screenGeometry() {
    return std::to_string(kVirtualScreenWidth) + "x" + std::to_string(kVirtualScreenHeight) + "x" +
           std::to_string(kScreenDepthBits);
}
constexpr auto kServerStartLimit = 10s;

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Display* display(void* connection) {
    return static_cast<Display*>(connection);
}

// Xlib's own handler ends the process on any error; a window that went away while a
// test looked at it is only a failed look.
int ignoreXError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

}  // namespace

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv,
                                     const EnvironmentChanges& environment, const fs::path& workDir,
                                     const fs::path& outputStem, int inheritedFd)
    : errorPath_(outputStem.string() + ".err") {
    std::vector<std::string> arguments = argv;
    std::vector<char*> argumentPointers = pointersTo(arguments);
    std::vector<std::string> entries = environmentWith(environment);
    std::vector<char*> entryPointers = pointersTo(entries);
    const std::string outputPath = outputStem.string() + ".out";
    const std::string errorPath = errorPath_.string();
    const std::string workDirText = workDir.string();

    pid_ = fork();
    if (pid_ != 0) {
        return;
    }
    setpgid(0, 0);
    // Should the test itself die, its X server and tutor go with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int input = open("/dev/null", O_RDONLY);
    const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errors = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || output < 0 || errors < 0 || dup2(input, STDIN_FILENO) < 0 ||
        dup2(output, STDOUT_FILENO) < 0 || dup2(errors, STDERR_FILENO) < 0 ||
        (inheritedFd >= 0 && dup2(inheritedFd, kInheritedDescriptor) < 0) ||
        (inheritedFd >= 0 && fcntl(kInheritedDescriptor, F_SETFD, 0) < 0) ||
        chdir(workDirText.c_str()) != 0) {
        _exit(kExecFailed);
    }
    // execvpe finds tools (Xvfb, xdotool) on $PATH, as a shell would.
    execvpe(argumentPointers[0], argumentPointers.data(), entryPointers.data());
    _exit(kExecFailed);
}

BackgroundProcess::~BackgroundProcess() {
    if (pid_ > 0 && !exitCode_) {
        kill(-pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

std::optional<int> BackgroundProcess::waitForExit(std::chrono::milliseconds limit) {
    if (exitCode_ || pid_ <= 0) {
        return exitCode_;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exitCode_ =
                WIFEXITED(status) ? WEXITSTATUS(status) : kSignalExitBase + WTERMSIG(status);
            kill(-pid_, SIGKILL);  // anything the program left behind in its group
            return exitCode_;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::string BackgroundProcess::standardError() const {
    return readFile(errorPath_);
}

std::optional<std::string> runTool(const std::vector<std::string>& argv,
                                   const EnvironmentChanges& environment,
                                   std::chrono::seconds limit) {
    const TempFolder folder;
    BackgroundProcess tool(argv, environment, folder.path(), folder.path() / "tool");
    if (tool.waitForExit(limit) != 0) {
        return std::nullopt;
    }
    return readFile(folder.path() / "tool.out");
}

bool onPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

std::optional<Picture> readPng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGB;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

// Xvfb picks a free display itself (-displayfd) and says which: parallel tests never
// share a server, and no fixed number can be taken already.
VirtualDisplay::VirtualDisplay() {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        problem_ = "no pipe for Xvfb";
        return;
    }
    server_ = std::make_unique<BackgroundProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(kInheritedDescriptor),
                                 "-screen", "0", screenGeometry(), "-nolisten", "tcp"},
        EnvironmentChanges{}, logFolder_.path(), logFolder_.path() / "xvfb", pipeEnds[1]);
    close(pipeEnds[1]);
    pollfd waiting{pipeEnds[0], POLLIN, 0};
    char number[16] = {};
    const auto limitMs = std::chrono::duration_cast<std::chrono::milliseconds>(kServerStartLimit);
    if (poll(&waiting, 1, static_cast<int>(limitMs.count())) == 1 &&
        read(pipeEnds[0], number, sizeof number - 1) > 0) {
        name_ = ":" + std::to_string(std::atoi(number));
        connection_ = XOpenDisplay(name_.c_str());
        XSetErrorHandler(&ignoreXError);
        // Keys are typed as a keyboard types: a press that a loaded machine holds longer
        // than the repeat delay must not type the key again.
        if (connection_ != nullptr) {
            XAutoRepeatOff(display(connection_));
            XSync(display(connection_), False);
        }
    }
    close(pipeEnds[0]);
    if (connection_ == nullptr) {
        problem_ = "Xvfb did not start: " + server_->standardError();
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (connection_ != nullptr) {
        XCloseDisplay(display(connection_));
    }
    server_.reset();  // kills the server
}

EnvironmentChanges VirtualDisplay::environment() const {
    return {{"DISPLAY", name_}, {"WAYLAND_DISPLAY", std::nullopt}};
}

namespace {

// Whether the window carries the property (of any type).
bool hasProperty(Display* x, Window window, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long bytesAfter = 0;
    unsigned char* value = nullptr;
    const bool read = XGetWindowProperty(x, window, property, 0, 1, False, AnyPropertyType, &type,
                                         &format, &items, &bytesAfter, &value) == Success;
    if (value != nullptr) {
        XFree(value);
    }
    return read && items > 0;
}

constexpr auto kProbeMapRepeat = 500ms;
constexpr auto kResizeLimit = 10s;
constexpr auto kResizeRepeat = 500ms;

}  // namespace

std::optional<unsigned long> VirtualDisplay::findShownWindow(std::string_view title,
                                                             std::chrono::seconds limit) {
    Display* x = display(connection_);
    const Atom icon = XInternAtom(x, "_NET_WM_ICON", False);
    for (const auto deadline = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(kPollInterval)) {
        const std::optional<std::string> found = runTool(
            {"xdotool", "search", "--name", "^" + std::string(title) + "$"}, environment(), limit);
        std::istringstream ids(found.value_or(""));
        for (unsigned long window = 0; ids >> window;) {
            if (!hasProperty(x, window, icon)) {
                continue;  // not the program's final window yet
            }
            std::optional<Picture> picture = capture(window);
            if (picture && std::any_of(picture->rgb.begin(), picture->rgb.end(),
                                       [](std::uint8_t channel) { return channel != 0; })) {
                return window;
            }
        }
    }
    return std::nullopt;
}

// Typed as a keyboard types, through XTEST to the focused window: a key sent to the
// window itself (xdotool's way once it has a window at hand) fails when the window
// closes between a key's press and its release, as the end screen's does.
bool VirtualDisplay::typeKeys(unsigned long window, const std::vector<std::string>& keys) {
    if (!runTool({"xdotool", "windowfocus", "--sync", std::to_string(window)}, environment())) {
        return false;
    }
    std::vector<std::string> command{"xdotool", "key", "--delay", "40"};
    command.insert(command.end(), keys.begin(), keys.end());
    return runTool(command, environment()).has_value();
}

// The window moves to the top-left corner first, so that all of it stays on the screen.
// Done once the window has that size; asked again while it has not: xdotool's own wait
// gives up after a while, and a resize that comes while the program still sets up its
// window may be undone.
bool VirtualDisplay::resizeWindow(unsigned long window, int width, int height) {
    const std::string id = std::to_string(window);
    if (!runTool({"xdotool", "windowmove", "--sync", id, "0", "0"}, environment())) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kResizeLimit;
    auto nextRequest = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::chrono::steady_clock::now() >= nextRequest) {
            if (!runTool(
                    {"xdotool", "windowsize", id, std::to_string(width), std::to_string(height)},
                    environment())) {
                return false;
            }
            nextRequest = std::chrono::steady_clock::now() + kResizeRepeat;
        }
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display(connection_), window, &attributes) == 0) {
            return false;
        }
        if (attributes.width == width && attributes.height == height) {
            return true;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return false;
}

// Read from the root window, as the screen shows it: the window itself may use a visual
// that GetImage cannot read directly.
std::optional<Picture> VirtualDisplay::capture(unsigned long window) {
    Display* x = display(connection_);
    XWindowAttributes attributes{};
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    const Window root = DefaultRootWindow(x);
    if (XGetWindowAttributes(x, window, &attributes) == 0 || attributes.map_state != IsViewable ||
        XTranslateCoordinates(x, window, root, 0, 0, &rootX, &rootY, &child) == 0) {
        return std::nullopt;
    }
    XImage* image = XGetImage(x, root, rootX, rootY, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    Picture picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.rgb.reserve(static_cast<std::size_t>(picture.width * picture.height * 3));
    for (int y = 0; y < picture.height; ++y) {
        for (int column = 0; column < picture.width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, y);  // TrueColor: 0xRRGGBB
            picture.rgb.push_back(static_cast<std::uint8_t>((pixel & image->red_mask) >> 16));
            picture.rgb.push_back(static_cast<std::uint8_t>((pixel & image->green_mask) >> 8));
            picture.rgb.push_back(static_cast<std::uint8_t>(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}

bool VirtualDisplay::windowExists(unsigned long window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display(connection_), window, &attributes) != 0;
}

std::string VirtualDisplay::windowTitle(unsigned long window) {
    if (!windowExists(window)) {
        return "";
    }
    char* name = nullptr;
    if (XFetchName(display(connection_), window, &name) == 0 || name == nullptr) {
        return "";
    }
    std::string title(name);
    XFree(name);
    return title;
}

std::string VirtualDisplay::describeWindow(unsigned long window) {
    Display* x = display(connection_);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x, window, &attributes) == 0) {
        return "window " + std::to_string(window) + " is gone";
    }
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &rootX, &rootY, &child);
    const char* mapState = attributes.map_state == IsViewable     ? "viewable"
                           : attributes.map_state == IsUnviewable ? "unviewable"
                                                                  : "unmapped";
    return std::string(mapState) + " " + std::to_string(attributes.width) + "x" +
           std::to_string(attributes.height) + " at " + std::to_string(rootX) + "," +
           std::to_string(rootY);
}

bool VirtualDisplay::closeWindow(unsigned long window) {
    Display* x = display(connection_);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(x, window, False, NoEventMask, &message) != 0;
    XFlush(x);
    return sent;
}

// The first steps of a drag and drop (XDND): the drag enters the window and moves over
// it. Its source is a window that has already gone, as when the dragging program quits
// mid-drag; the target's answer to the move is then refused by the X server.
bool VirtualDisplay::dragFromVanishedWindow(unsigned long window) {
    Display* x = display(connection_);
    const Window source = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(x, source);
    constexpr long kXdndVersion = 5;
    constexpr int kVersionShift = 24;
    auto send = [&](const char* messageName, long second, long third, long fourth) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = XInternAtom(x, messageName, False);
        message.xclient.format = 32;
        message.xclient.data.l[0] = static_cast<long>(source);
        message.xclient.data.l[1] = second;
        message.xclient.data.l[2] = third;
        message.xclient.data.l[3] = fourth;
        return XSendEvent(x, window, False, NoEventMask, &message) != 0;
    };
    const long text = static_cast<long>(XInternAtom(x, "text/plain", False));
    const long copy = static_cast<long>(XInternAtom(x, "XdndActionCopy", False));
    const bool sent = send("XdndEnter", kXdndVersion << kVersionShift, text, 0) &&
                      send("XdndPosition", 0, 0, copy);  // at the screen's origin
    XSync(x, False);
    return sent;
}

// A window manager announces itself (_NET_SUPPORTING_WM_CHECK) before it handles the
// windows that ask to be mapped, and one asking meanwhile may never be shown. So a probe
// window of ours asks, again from time to time, until the manager has taken it on
// (ICCCM: it sets WM_STATE): from then on it manages every new window.
bool VirtualDisplay::waitForWindowManager(std::chrono::milliseconds limit) {
    Display* x = display(connection_);
    const Window root = DefaultRootWindow(x);
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom wmState = XInternAtom(x, "WM_STATE", False);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!hasProperty(x, root, check)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    const Window probe = XCreateSimpleWindow(x, root, 0, 0, 16, 16, 0, 0, 0);
    bool managed = false;
    auto nextMap = std::chrono::steady_clock::now();
    while (!managed && std::chrono::steady_clock::now() < deadline) {
        if (std::chrono::steady_clock::now() >= nextMap) {
            XMapWindow(x, probe);
            XFlush(x);
            nextMap += kProbeMapRepeat;
        }
        std::this_thread::sleep_for(kPollInterval);
        managed = hasProperty(x, probe, wmState);
    }
    XDestroyWindow(x, probe);
    XSync(x, False);
    return managed;
}

}  // namespace smith::e2e

#endif
