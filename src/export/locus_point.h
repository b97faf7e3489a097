// The plotted points of a chart: what the program had computed at each locus bar, and
// those points as a CSV table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace smith {

inline constexpr std::size_t kLocusPartCount = 5;  // parts a to e

struct LocusPoint {
    // The part whose value changed since the previous point: the one stepped to reach it
    // (after a switch, the part stepped before it), at the first point the one the sweep
    // steps. 'a' to 'e', 'f' for the frequency; none: the plan names no slot.
    std::optional<char> part;
    double value = 0;  // of that part, in the unit of its kind
    double frequencyMHz = 0;
    double rOhm = 0;
    double xOhm = 0;
    double gMs = 0;
    double bMs = 0;
    double gammaMag = 0;
    double gammaAngleDeg = 0;
    double returnLossDb = 0;
    double vswr = 0;
    std::int16_t xPx = 0;  // the locus bar's centre on the screen
    std::int16_t yPx = 0;
    // Every part's value at this point; none where the slot holds no part.
    std::array<std::optional<double>, kLocusPartCount> partValues{};
};

// Called as the locus bar is drawn, when the step's evaluation is done. The admittance,
// return loss and VSWR are the readouts' own computations, guards included, made on a
// copy of the records so the run goes on exactly as it would.
LocusPoint readLocusPoint();

inline constexpr const char* kLocusCsvHeader =
    "point,part,value,frequency_mhz,r_ohm,x_ohm,g_ms,b_ms,gamma_mag,gamma_angle_deg,"
    "return_loss_db,vswr,x_px,y_px,a,b,c,d,e";

// The header, then one row per point (numbered from 1); numbers in the shortest form
// that reads back to the same double.
std::string locusCsv(std::span<const LocusPoint> points);

}  // namespace smith
