#include "hosts/sdl/x_errors.h"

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

// Installed whichever video driver SDL then picks: the handler is Xlib's alone, so with
// no X connection it is never called.
void outliveRefusedXRequests() {
#if defined(SMITH_WITH_X11)
    XSetErrorHandler(&ignoreRefusedRequest);
#endif
}

}  // namespace smith::sdl
