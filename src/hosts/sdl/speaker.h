// The PC speaker on the default SDL audio device: a square wave at the frequency the
// program asks for. Without a device (or muted) the speaker is silent and the program
// runs on. The device is open only while it has something to play: an open device's
// thread wakes for every buffer, silent or not.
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

    // Called before setTone: opens the device again for a tone (hz != 0) when it was
    // closed. True when it did so, which takes a moment of the host's clock.
    bool openFor(std::uint16_t hz);
    // hz from atMicroseconds (host clock) on; 0 silences.
    void setTone(std::uint16_t hz, std::uint64_t atMicroseconds);
    // Called before the host sleeps for a key: closes the device once everything it was
    // given has played and a moment of silence after it. False until then.
    bool closeWhenSilent();

  private:
    bool open();
    void close();
    static void fillBuffer(void* speaker, Uint8* stream, int length);

    bool available_ = false;  // not muted, and a device opened at start-up
    SDL_AudioDeviceID device_ = 0;
    std::optional<SquareWave> wave_;
    std::uint64_t silenceBeforeCloseSamples_ = 0;
};

}  // namespace smith::sdl
