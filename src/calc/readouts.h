// The readout blocks drawn beside the chart, and the texts of the graphics screens.
#pragma once

#include <cstdint>
#include <string_view>

namespace smith {

// Every text of the graphics screens: moveTo, then outText, top-left corner at (x, y) of
// the current viewport.
void writeTextAt(std::int16_t x, std::int16_t y, std::string_view text);
// A number in the readout format at (x, y).
void writeReadoutAt(std::int16_t x, std::int16_t y, double value);

// What the reflection readout shows below the polar form, for a |Gamma|: a perfect match
// (exactly 0) is taken as 0.00001 first, so that its logarithm stays finite.
struct MatchReadings {
    double gammaMag = 0;      // as taken
    double returnLossDb = 0;  // 20 log10 |Gamma|, 0 or below
    double vswr = 0;
};
MatchReadings matchReadings(double gammaMag);

// The same from and into the records: gammaMag (taken as above), returnLossDb and vswr.
// Called by the reflection readout after it shows the polar form.
void returnLossAndVswr();

// Called by the sweep plot loop: the blocks in the readout area below the impedance box,
// and the parts panel once per chart screen.
void drawAdmittanceReadout();
void drawReflectionReadout();
void drawPartsPanel();

// Where the parts panel writes a slot's value (unscaled rows: slot k at 10 k + 70); the
// sweep plot loop rewrites the shown slot's value there.
inline constexpr std::int16_t kPartsPanelValueColumn = 60;
constexpr std::int16_t partsPanelRow(std::int16_t slot) {
    constexpr std::int16_t kRowsPerSlot = 10;
    constexpr std::int16_t kRowOffset = 70;
    return static_cast<std::int16_t>(kRowOffset + kRowsPerSlot * slot);
}

}  // namespace smith
