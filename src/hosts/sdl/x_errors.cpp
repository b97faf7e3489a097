/*
 * Installs an Xlib error handler that discards the error, only when SDL reports x11 as its video
 * driver; without SMITH_WITH_X11 the function does nothing.
 */
#include "hosts/sdl/x_errors.h"

#include <SDL.h>

#include <string_view>

#if defined(SMITH_WITH_X11)
#include <X11/Xlib.h>
#endif

namespace smith::sdl {

#if defined(SMITH_WITH_X11)
namespace {

int ignoreRefusedRequest(Display* /*display*/, XErrorEvent* /*error*/) {
    // Xlib ignores this value; returning at all lets the program continue.
    return 0;
}

}  // namespace
#endif

void outliveRefusedXRequests() {
#if defined(SMITH_WITH_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::string_view(driver) == "x11") {
        XSetErrorHandler(&ignoreRefusedRequest);
    }
#endif
}

}  // namespace smith::sdl
