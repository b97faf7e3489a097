// What the window does with an X error that arrives after the request that caused it.
#pragma once

namespace smith::sdl {

// On X11, a refused request no longer ends the program. Requests about other clients'
// windows fail when those windows go away meanwhile (the answer to a drag that was
// dropped, a selection asked for by a program that has quit): the request had nothing
// left to do, and Xlib's own handler, which SDL keeps, would end the process for it. A
// lost connection to the X server still ends it. Call once SDL's video is up.
void outliveRefusedXRequests();

}  // namespace smith::sdl
