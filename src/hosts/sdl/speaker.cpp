#include "hosts/sdl/speaker.h"

#include <cstdio>
#include <span>

#include "hosts/sdl/quiet_stderr.h"

namespace smith::sdl {

namespace {

constexpr int kSampleRateHz = 48000;
constexpr Uint16 kBufferSamples = 512;  // ~11 ms
// A tone starts this many buffers (~64 ms) ahead of the samples written, so that its
// end, stamped at the delay's end, still lies ahead of the audio thread when this
// process wakes late on a busy machine: the 30 ms beep stays 30 ms. A freshly opened
// device keeps pace with the clock from its first buffer, with no slack of its own.
constexpr std::uint32_t kLeadBuffers = 6;
// A quarter of full scale: a clear tone, not the full blast of a PC speaker.
constexpr std::int16_t kToneAmplitude = 8192;
// The device closes once this much silence has played after the last tone: the tone has
// surely left the device by then, and tones in quick succession keep it open.
constexpr std::uint64_t kSilenceBeforeCloseMs = 100;
constexpr std::uint64_t kMillisecondsPerSecond = 1000;

void reportSilentSpeaker() {
    std::fprintf(stderr, "smith-tutor: no sound (%s); the speaker stays silent\n", SDL_GetError());
}

}  // namespace

Speaker::Speaker(bool mute) {
    if (mute) {
        return;
    }
    bool audioUp = false;
    {
        const QuietStderr quiet;  // ALSA complains at length when there is no card
        audioUp = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        available_ = audioUp && open();
    }
    if (!available_) {
        reportSilentSpeaker();
        if (audioUp) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
}

Speaker::~Speaker() {
    if (available_) {
        close();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool Speaker::open() {
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRateHz;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = &Speaker::fillBuffer;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No format changes allowed: SDL converts, so the wave is written as asked for.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        return false;
    }
    wave_.emplace(obtained.freq, kLeadBuffers * obtained.samples, kToneAmplitude);
    silenceBeforeCloseSamples_ =
        static_cast<std::uint64_t>(obtained.freq) * kSilenceBeforeCloseMs / kMillisecondsPerSecond;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Speaker::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

bool Speaker::openFor(std::uint16_t hz) {
    if (!available_ || device_ != 0 || hz == 0) {
        return false;
    }
    const QuietStderr quiet;
    return open();  // a device that no longer opens leaves the speaker silent
}

void Speaker::setTone(std::uint16_t hz, std::uint64_t atMicroseconds) {
    if (device_ == 0) {
        return;
    }
    SDL_LockAudioDevice(device_);
    wave_->changeTone(hz, atMicroseconds);
    SDL_UnlockAudioDevice(device_);
}

bool Speaker::closeWhenSilent() {
    if (device_ == 0) {
        return true;
    }
    SDL_LockAudioDevice(device_);
    const bool silent = wave_->silentSamples() >= silenceBeforeCloseSamples_;
    SDL_UnlockAudioDevice(device_);
    if (silent) {  // only this thread adds tones, so it stays silent until the close
        close();
    }
    return silent;
}

// The audio thread, with the device locked.
void Speaker::fillBuffer(void* speaker, Uint8* stream, int length) {
    auto* self = static_cast<Speaker*>(speaker);
    const std::span<std::int16_t> samples(reinterpret_cast<std::int16_t*>(stream),
                                          static_cast<std::size_t>(length) / sizeof(std::int16_t));
    self->wave_->render(samples);
}

}  // namespace smith::sdl
