/*
 * Turns frequency switches stamped in microseconds into samples of a square wave. changeTone maps
 * a clock time to a sample position and puts the change into a ring buffer; render takes changes
 * out as their positions come up and writes the level for each sample. The two meet in
 * writtenSamples_, the running count that serves as the audio side's clock.
 */
#include "hosts/sdl/square_wave.h"

#include <algorithm>

namespace smith::sdl {

namespace {
constexpr std::uint64_t kMicrosecondsPerSecond = 1'000'000;
}

SquareWave::SquareWave(int sampleRate, std::uint32_t leadSamples, std::int16_t amplitude)
    : sampleRate_(static_cast<std::uint64_t>(sampleRate)),
      leadSamples_(leadSamples),
      amplitude_(amplitude) {}

std::uint64_t SquareWave::sampleAt(std::uint64_t atMicroseconds) const {
    const std::uint64_t sinceAnchor =
        atMicroseconds > anchorMicroseconds_ ? atMicroseconds - anchorMicroseconds_ : 0;
    // Multiplying before dividing keeps the precision: 30000 microseconds at 48000 Hz give 1440
    // samples past the anchor.
    return anchorSample_ + sinceAnchor * sampleRate_ / kMicrosecondsPerSecond;
}

void SquareWave::changeTone(std::uint16_t hz, std::uint64_t atMicroseconds) {
    if (hz == scheduledHz_) {
        return;  // no change: a running wave keeps its phase
    }
    // While a tone plays or a change waits, the anchor must stay, or the sample distance between
    // two switches would no longer follow the clock.
    if (pendingCount_ == 0 && playingHz_ == 0) {
        anchorMicroseconds_ = atMicroseconds;
        anchorSample_ = writtenSamples_ + leadSamples_;
    }
    // A switch whose position has already been written takes effect at the next sample.
    std::uint64_t atSample = std::max(sampleAt(atMicroseconds), writtenSamples_);
    if (pendingCount_ > 0) {
        // render looks at the front entry alone, so positions in the ring must not decrease.
        const ToneChange& newest = pending_[(pendingFirst_ + pendingCount_ - 1) % kPendingCapacity];
        atSample = std::max(atSample, newest.atSample);
    }
    push({hz, atSample});
    scheduledHz_ = hz;
}

void SquareWave::push(ToneChange change) {
    if (pendingCount_ == kPendingCapacity) {
        // More switches than fit into the lead time: the newest wins, so the speaker
        // still ends in the state the program left it.
        pending_[(pendingFirst_ + pendingCount_ - 1) % kPendingCapacity].hz = change.hz;
        return;
    }
    pending_[(pendingFirst_ + pendingCount_) % kPendingCapacity] = change;
    ++pendingCount_;
}

void SquareWave::startTone(std::uint16_t hz) {
    if (hz == 0 && playingHz_ != 0) {
        silenceStart_ = writtenSamples_;
    }
    playingHz_ = hz;
    phaseAccumulator_ = 0;
    highHalf_ = true;
}

void SquareWave::render(std::span<std::int16_t> samples) {
    for (std::int16_t& sample : samples) {
        // Several changes can fall due at one sample; all are taken and the last decides what
        // plays.
        while (pendingCount_ > 0 && pending_[pendingFirst_].atSample <= writtenSamples_) {
            startTone(pending_[pendingFirst_].hz);
            pendingFirst_ = (pendingFirst_ + 1) % kPendingCapacity;
            --pendingCount_;
        }
        if (playingHz_ == 0) {
            sample = 0;
        } else {
            sample = highHalf_ ? amplitude_ : static_cast<std::int16_t>(-amplitude_);
            // With 48000 samples a second, 1000 Hz adds 2000 a sample and flips the level after
            // 24; any remainder carries into the next half.
            phaseAccumulator_ += 2u * playingHz_;
            while (phaseAccumulator_ >= sampleRate_) {
                phaseAccumulator_ -= sampleRate_;
                highHalf_ = !highHalf_;
            }
        }
        ++writtenSamples_;
    }
}

}  // namespace smith::sdl
