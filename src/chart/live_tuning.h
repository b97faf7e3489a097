// Live tuning: after the sweep's last point the chart stays live, and keys move the
// value of the starred part (or the frequency) step by step, each new value plotted as a
// sweep step plots it. The workbench tunes every part; an exercise tunes only some, and
// handles keys of its own through TuningKeys.
#pragma once

#include <array>
#include <cstdint>

#include "calc/circuit.h"

namespace smith {

// The slots the keys may move, indexed 1 to 6 (slot 6: the frequency).
struct TuningSlots {
    std::array<bool, kFrequencySlot + 1> tunable{};

    static TuningSlots everySlot();
};

enum class TuningReply : std::uint8_t { keepTuning, stopTuning };

// Receives every key tuning does not use itself (Enter, letters, function keys...).
class TuningKeys {
  public:
    // The chart has gone live: after the sweep's last point and its beep, before the
    // first key is read (an exercise writes its goal on the chart then).
    virtual void tuningStarted() {}
    // `extended`: the code is the scan code of a cursor or function key.
    virtual TuningReply otherKey(std::uint8_t code, bool extended) = 0;

  protected:
    ~TuningKeys() = default;
};

// The chart screen with its sweep; after the last point (and its beep) the values of the
// last plotted point come back and the keys tune them: Right/Left one step up/down,
// PgUp/PgDn ten, Up/Down move the star among the tunable slots that hold a part (the
// frequency's row included). Escape ends the program; any other key goes to `keys`,
// until it answers stopTuning. Returns in text mode with the console cleared and the
// tuned values in the circuit.
void runTunableChartScreen(const TuningSlots& slots, TuningKeys& keys);

// --- The two tuning moves, apart for tests and benchmarks ----------------------------

// Moves the shown slot's value by `steps` of its step (1/100 of its value where its step
// is 0) and plots the new point. Refused (false, nothing changed, nothing drawn) when
// the value would leave its kind's range or cannot move.
bool tuneShownSlot(int steps);
// Moves the star to the next (direction +1) or previous (-1) tunable slot that holds a
// part, round the panel.
void moveTuningStar(int direction, const TuningSlots& slots);

}  // namespace smith
