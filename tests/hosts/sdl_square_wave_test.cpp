#if defined(SMITH_WITH_SDL)

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hosts/sdl/square_wave.h"

namespace smith::sdl {
namespace {

constexpr int kRate = 48000;
constexpr std::uint32_t kLead = 1024;
constexpr std::int16_t kAmplitude = 8192;
constexpr std::size_t kBuffer = 512;  // what one audio callback asks for
constexpr std::uint64_t kStartUs = 5'000'000;

// A run of equal samples: the silences and the half periods of the wave.
struct LevelRun {
    std::int16_t level;
    std::size_t length;
    friend bool operator==(const LevelRun&, const LevelRun&) = default;
};

std::vector<LevelRun> runsOf(const std::vector<std::int16_t>& samples) {
    std::vector<LevelRun> runs;
    for (std::int16_t sample : samples) {
        if (runs.empty() || runs.back().level != sample) {
            runs.push_back({sample, 0});
        }
        ++runs.back().length;
    }
    return runs;
}

// Plays the wave the way the audio device does, a buffer at a time.
class Playback {
  public:
    void renderBuffers(int count) {
        for (int i = 0; i < count; ++i) {
            std::vector<std::int16_t> buffer(kBuffer, -1);
            wave.render(buffer);
            samples.insert(samples.end(), buffer.begin(), buffer.end());
        }
    }
    SquareWave wave{kRate, kLead, kAmplitude};
    std::vector<std::int16_t> samples;
};

TEST(SquareWave, SilentUntilATone) {
    Playback playback;
    playback.renderBuffers(4);
    EXPECT_EQ(runsOf(playback.samples), (std::vector<LevelRun>{{0, 4 * kBuffer}}));
}

// The beep: 150 Hz for 30 ms, switched off while the device has already played on.
TEST(SquareWave, ThirtyMillisecondBeepIsExactlyThirtyMilliseconds) {
    Playback playback;
    playback.wave.changeTone(150, kStartUs);
    playback.renderBuffers(3);
    playback.wave.changeTone(0, kStartUs + 30'000);
    playback.renderBuffers(6);

    std::vector<LevelRun> expected{{0, kLead}};
    constexpr std::size_t kHalfPeriod = kRate / 150 / 2;  // 160 samples
    for (int half = 0; half < 9; ++half) {                // 30 ms = 1440 samples
        expected.push_back({half % 2 == 0 ? kAmplitude : std::int16_t{-kAmplitude}, kHalfPeriod});
    }
    expected.push_back({0, 9 * kBuffer - kLead - 9 * kHalfPeriod});
    EXPECT_EQ(runsOf(playback.samples), expected);
}

// The speaker closes its device after a stretch of silence: counted from the last
// tone's end as played, never while a tone plays or is still due.
TEST(SquareWave, CountsTheSilencePlayedSinceTheLastTone) {
    Playback playback;
    playback.renderBuffers(2);
    EXPECT_EQ(playback.wave.silentSamples(), 2 * kBuffer) << "silent from the start";
    playback.wave.changeTone(150, kStartUs);
    EXPECT_EQ(playback.wave.silentSamples(), 0u) << "a tone is due";
    playback.renderBuffers(3);
    EXPECT_EQ(playback.wave.silentSamples(), 0u) << "a tone plays";
    playback.wave.changeTone(0, kStartUs + 30'000);  // ends at sample 2 * 512 + 1024 + 1440
    EXPECT_EQ(playback.wave.silentSamples(), 0u) << "its end is still due";
    playback.renderBuffers(4);
    EXPECT_EQ(playback.wave.silentSamples(), 9 * kBuffer - (2 * kBuffer + kLead + 1440));
}

TEST(SquareWave, NewFrequencyRestartsTheWaveOnItsHighHalf) {
    Playback playback;
    playback.wave.changeTone(150, kStartUs);
    playback.wave.changeTone(1000, kStartUs + 2'000);  // 96 samples on: mid high half
    playback.renderBuffers(4);
    const std::vector<LevelRun> runs = runsOf(playback.samples);
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[1], (LevelRun{kAmplitude, 96 + 24}))
        << "150 Hz high half, then 1000 Hz high half";
    EXPECT_EQ(runs[2], (LevelRun{static_cast<std::int16_t>(-kAmplitude), 24}));
    EXPECT_EQ(runs[3], (LevelRun{kAmplitude, 24}));
}

TEST(SquareWave, SameFrequencyAgainKeepsThePhase) {
    Playback playback;
    playback.wave.changeTone(150, kStartUs);
    playback.renderBuffers(2);
    playback.wave.changeTone(150, kStartUs + 25'000);
    playback.renderBuffers(6);
    const std::vector<LevelRun> runs = runsOf(playback.samples);
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
        EXPECT_EQ(runs[i].length, 160u) << "half period " << i;
    }
}

// A tone switched off long after the mapping was made lands in the past of the
// device: it takes effect at once instead of never.
TEST(SquareWave, LateSwitchTakesEffectAtOnce) {
    Playback playback;
    playback.wave.changeTone(1000, kStartUs);
    playback.renderBuffers(200);  // ~2.1 s of sound while the clock says 0.5 s
    playback.wave.changeTone(0, kStartUs + 500'000);
    playback.samples.clear();
    playback.renderBuffers(1);
    EXPECT_EQ(runsOf(playback.samples), (std::vector<LevelRun>{{0, kBuffer}}));
}

TEST(SquareWave, ToneOutOfSilenceStartsOneLeadAfterWhatWasPlayed) {
    Playback playback;
    playback.renderBuffers(10);
    playback.samples.clear();
    playback.wave.changeTone(150, kStartUs + 7'000'000);  // whatever the clock says
    playback.renderBuffers(3);
    const std::vector<LevelRun> runs = runsOf(playback.samples);
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0], (LevelRun{0, kLead}));
    EXPECT_EQ(runs[1].level, kAmplitude);
}

}  // namespace
}  // namespace smith::sdl

#endif
