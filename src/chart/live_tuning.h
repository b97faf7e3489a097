// Live tuning: after the sweep's last point the chart stays live, and keys move the
// value of the starred part (or the frequency) step by step, each new value plotted as a
// sweep step plots it. The workbench tunes every part; an exercise tunes only some, and
// handles keys of its own through TuningKeys.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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
    // A tuning key moved the starred value or the star.
    virtual void tuned() {}
    // Escape: true ends the program, as at the end of every sweep; false stays on the
    // chart (the workbench asks first when the network is not saved).
    virtual bool endOnEscape() { return true; }
    // The chart was drawn again after a page shown in its place (F4's node table, F5's
    // band): its free lines are blank and the page's keys were offered.
    virtual void chartRedrawn() {}
    // `extended`: the code is the scan code of a cursor or function key.
    virtual TuningReply otherKey(std::uint8_t code, bool extended) = 0;

  protected:
    ~TuningKeys() = default;
};

// How the live chart shows its points: as the sweep plots them, or with the newest
// apart from the others (a ring round it), where a student looks for it (the workbench).
enum class NewestPoint : std::uint8_t { plain, ringed };

// Tells the host the live chart's keys again, after a question asked over the chart.
void offerLiveChartKeys();

// The chart screen with its sweep; after the last point (and its beep) the values of the
// last plotted point come back and the keys tune them: Right/Left one step up/down,
// PgUp/PgDn ten, Up/Down move the star among the tunable slots that hold a part (the
// frequency's row included). Y, P and V switch the drawings of how the match is built on
// and off, F4 shows the node table and F5 the band (chart/match_drawings.h). Escape ends
// the program unless `keys` says otherwise; any other key goes to `keys`, until it
// answers stopTuning. Returns in text mode with the
// console cleared and the tuned values in the circuit (tunedSteps says which moved).
void runTunableChartScreen(const TuningSlots& slots, TuningKeys& keys,
                           NewestPoint newest = NewestPoint::plain);

// The two lines the live chart leaves free on every adapter: one beside the banner,
// above the chart, and one between the banner and the impedance box. Each clears its
// place first.
void writeLiveChartHeading(std::string_view text);
void writeLiveChartStatus(std::string_view text);

// --- Steps ----------------------------------------------------------------------------

// Where tuning starts from a slot's value: the value, but 0 for the evaluation's stand-in
// for a zero part and anything as small, which the panel shows as 0.
double tuningStartOf(double value);
// The step tuning moves a slot by from `start`: its own step; where that is 0, a
// hundredth of the start's size; where that is 0 too, its kind's default step.
double tuningStepFrom(const PartSlot& slot, double start);
// Whether tuning lets the slot, of a part of `kind`, hold `value`: a frequency of zero or
// below has no chart; a part's value may be negative only where its kind allows it (a
// bare reactance).
bool tuningMayHold(std::int16_t slot, PartKind kind, double value);

// Where tuning begins: every slot's value now and the step it will move by, fixed until
// the next beginTuning. A tuned value is always its start plus a whole number of steps,
// worked out rather than added up, so keys that sum to nothing give the start back.
void beginTuning();
// The step the slot moves by, and how many it has moved since beginTuning.
double tuningStep(std::int16_t slot);
int tunedSteps(std::int16_t slot);

// --- The two tuning moves, apart for tests and benchmarks ----------------------------

// Moves the shown slot's value to its start plus `steps` more of its step and plots the
// new point. Refused (false, nothing changed, nothing drawn) when the value would leave
// its kind's range or cannot move.
bool tuneShownSlot(int steps);
// Moves the star to the next (direction +1) or previous (-1) tunable slot that holds a
// part, round the panel.
void moveTuningStar(int direction, const TuningSlots& slots);

}  // namespace smith
