// The libraries below SDL (ALSA, Wayland) write their own complaints to stderr while SDL
// probes for a device the machine does not have. While a QuietStderr lives, stderr goes
// to /dev/null; the host then says in one line what the user needs to know.
#pragma once

namespace smith::sdl {

class QuietStderr {
  public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int savedStderr_ = -1;
};

}  // namespace smith::sdl
