// The PC speaker as the audio device plays it. The program switches the speaker on its
// own clock; each switch becomes a change at a sample position, so a tone lasts exactly
// as long in the samples as it did on the clock (the 30 ms beep is 30 ms of sound).
//
// changeTone and render share state: the caller holds the audio device's lock.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace smith::sdl {

class SquareWave {
  public:
    // leadSamples: how far ahead of the samples already written a tone that starts out of
    // silence is placed, so that a change due a moment later still lies ahead of the
    // audio callback (at least one device buffer).
    SquareWave(int sampleRate, std::uint32_t leadSamples, std::int16_t amplitude);

    // Called by the host's setTone: from atMicroseconds on (host clock) the speaker plays
    // hz, or nothing for 0.
    void changeTone(std::uint16_t hz, std::uint64_t atMicroseconds);
    // Called by the audio callback: the next samples. A new frequency starts its wave
    // afresh at the high half; no tone is silence.
    void render(std::span<std::int16_t> samples);
    // How many samples of silence have been written since the last tone ended (since the
    // start, before any); 0 while a tone plays or is due.
    std::uint64_t silentSamples() const {
        return pendingCount_ > 0 || playingHz_ != 0 ? 0 : writtenSamples_ - silenceStart_;
    }

  private:
    struct ToneChange {
        std::uint16_t hz;
        std::uint64_t atSample;
    };
    static constexpr std::size_t kPendingCapacity = 32;

    std::uint64_t sampleAt(std::uint64_t atMicroseconds) const;
    void push(ToneChange change);
    void startTone(std::uint16_t hz);

    const std::uint64_t sampleRate_;
    const std::uint32_t leadSamples_;
    const std::int16_t amplitude_;

    std::array<ToneChange, kPendingCapacity> pending_{};
    std::size_t pendingFirst_ = 0;
    std::size_t pendingCount_ = 0;
    std::uint16_t scheduledHz_ = 0;  // the tone once every pending change has played

    // Clock time and sample position that map onto each other while a run of tones plays;
    // set afresh whenever a tone starts out of silence, so clock drift never accumulates.
    std::uint64_t anchorMicroseconds_ = 0;
    std::uint64_t anchorSample_ = 0;

    std::uint64_t writtenSamples_ = 0;
    std::uint64_t silenceStart_ = 0;
    std::uint16_t playingHz_ = 0;
    // Two level changes per period: the accumulator gains 2 * hz a sample and the level
    // flips each time it passes the sample rate, exact for any rate and frequency.
    std::uint64_t phaseAccumulator_ = 0;
    bool highHalf_ = true;
};

}  // namespace smith::sdl
