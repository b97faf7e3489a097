// Reflection quantities, the one number format of every readout, and the readout
// blocks drawn beside the chart.
#pragma once

#include <array>
#include <string_view>

namespace smith {

// Every numeric readout: fixed point, 4 decimals, right-aligned in 10, at most 11 kept.
struct ReadoutText {
    std::array<char, 12> characters{};  // NUL-terminated
    std::string_view view() const { return {characters.data()}; }
};
ReadoutText formatReadout(double value);

// Called by evaluateNetwork at its end, and by the target placement of section N.
void gammaFromImpedance();
void normalisedImpedanceFromGamma();
void gammaToPolar();
void gammaFromPolar();

// Called by the sweep plot loop: the blocks in the readout area below the impedance box,
// and the parts panel once per chart screen.
void drawAdmittanceReadout();
void drawReflectionReadout();
void drawPartsPanel();

}  // namespace smith
