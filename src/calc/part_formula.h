// What a part kind's formula is: a function of the part, the frequency and the running
// impedance alone, which it turns from the impedance towards the load into the one towards
// the input; so any network, whole or in part, at any frequency, evaluates without the
// records.
#pragma once

#include "rf/rf_arithmetic.h"

namespace smith {

struct PartSlot;  // calc/circuit.h

// The analysis frequency as every formula takes it.
struct AnalysisFrequency {
    double frequencyMHz = 0;  // as evaluated: never 0 or below
    double omega = 0;         // radians per second
    double speedOfLight = 0;  // inches per microsecond: a line's electrical length
};

// In place: the running impedance stays where it is from part to part (returned as a
// value, it went through memory at every part, a tenth of an evaluation's time).
using PartFormula = void (*)(Impedance& running, const PartSlot& part, const AnalysisFrequency& at);

}  // namespace smith
