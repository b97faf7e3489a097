// What the window does with an X error that arrives after the request that caused it.
#pragma once

namespace smith::sdl {

// On X11, a refused request no longer ends the program. Requests about windows fail
// when those windows go away meanwhile (the answer to a drag that was dropped, a
// selection asked for by a program that has quit, the wake-up SDL sends on a second
// connection to a window it destroys while the server has not yet read it): the request
// had nothing left to do, and Xlib's own handler would end the process for it. A lost
// connection to the X server still ends it. Call before SDL's video comes up: SDL keeps
// the handler it finds (its own passes errors on to it) and puts it back when it quits,
// just before it closes its connections and so takes in their last errors.
void outliveRefusedXRequests();

}  // namespace smith::sdl
