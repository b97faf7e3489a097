// The PC speaker on the default SDL audio device: a square wave at the frequency the
// program asks for. Without a device (or muted) the speaker is silent and the program
// runs on.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "hosts/sdl/square_wave.h"

namespace smith::sdl {

class Speaker {
  public:
    // Opens the audio device unless muted; when none opens, says so in one line on stderr.
    explicit Speaker(bool mute);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // hz from atMicroseconds (host clock) on; 0 silences.
    void setTone(std::uint16_t hz, std::uint64_t atMicroseconds);

  private:
    static void fillBuffer(void* speaker, Uint8* stream, int length);

    SDL_AudioDeviceID device_ = 0;
    std::optional<SquareWave> wave_;
};

}  // namespace smith::sdl
