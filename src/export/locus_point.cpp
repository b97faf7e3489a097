/*
 * Takes the numbers of a plotted point from the program's shared state and writes such points as
 * CSV. readLocusPoint reads the global circuit, sweepPlan and displayOptions, so it has to be
 * called while they still describe the point wanted; it puts the circuit back as it found it.
 * locusCsv works from the stored points alone and can run at any later time.
 */
#include "export/locus_point.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "calc/readouts.h"
#include "calc/reflection.h"

namespace smith {

namespace {

// An admittance of 0.02 S, that of 50 ohms, is shown as 20 mS.
constexpr double kMillisiemensPerSiemens = 1000;

std::optional<char> partLetter(std::int16_t slot) {
    if (slot == kFrequencySlot) {
        return 'f';
    }
    if (!isSlotNumber(slot)) {
        return std::nullopt;
    }
    return slotLetter(slot);
}

template <typename Number>
void appendNumber(std::string& out, Number value) {
    // to_chars gives the shortest digits that read back as the same value, with a decimal point in
    // any locale. The longest double takes 24 characters, so the buffer suffices.
    std::array<char, 32> digits;
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

#ifdef __EMSCRIPTEN__
// The WebAssembly build's libc++ has no floating-point std::to_chars: there the fewest %g
// digits that read back as the same double stand in (the same digits; the notation of
// very large or small values may differ).
void appendNumber(std::string& out, double value) {
    constexpr int kMostDigits = 17;  // always enough for a double to read back
    std::array<char, 32> digits;
    // 0.1 reads back at one digit, while a third needs 16. A NaN equals nothing, so it runs
    // through to 17 and is written as snprintf shows it.
    for (int precision = 1; precision <= kMostDigits; ++precision) {
        std::snprintf(digits.data(), digits.size(), "%.*g", precision, value);
        if (std::strtod(digits.data(), nullptr) == value) {
            break;
        }
    }
    out += digits.data();
}
#endif

void appendField(std::string& out, double value) {
    out += ',';
    appendNumber(out, value);
}

// Before the first step no part has moved: the point names the part the sweep steps.
std::int16_t slotThatMoved() {
    // A steppedSlot of 0 means that no step has been taken yet.
    return sweepPlan.steppedSlot != 0 ? sweepPlan.steppedSlot : sweepPlan.sweepSlot;
}

std::array<std::optional<double>, kLocusPartCount> partValues() {
    std::array<std::optional<double>, kLocusPartCount> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const PartSlot& part = slotAt(static_cast<std::int16_t>(kFirstPartSlot + i));
        // A wire leaves its place empty instead of being dropped, so each slot keeps its column.
        if (part.kind != PartKind::wire) {
            values[i] = part.value;
        }
    }
    return values;
}

}  // namespace

LocusPoint readLocusPoint() {
    // Kept because the three calculations below work on the shared circuit.
    const CircuitState before = circuit;
    impedanceToAdmittance();
    gammaToPolar();
    returnLossAndVswr();
    const std::int16_t slot = slotThatMoved();
    const LocusPoint point{
        .part = partLetter(slot),
        .value = isSlotNumber(slot) ? slotAt(slot).value : 0,
        .frequencyMHz = frequencyMHz(),
        .rOhm = circuit.inputR,
        .xOhm = circuit.inputX,
        .gMs = circuit.inputG * kMillisiemensPerSiemens,
        .bMs = circuit.inputB * kMillisiemensPerSiemens,
        .gammaMag = circuit.gammaMag,
        .gammaAngleDeg = circuit.gammaAngleDeg,
        .returnLossDb = circuit.returnLossDb,
        .vswr = circuit.vswr,
        .xPx = displayOptions.markerX,
        .yPx = displayOptions.markerY,
        .partValues = partValues(),
    };
    // Only now, after the point has taken over the calculated fields.
    circuit = before;
    return point;
}

std::string locusCsv(std::span<const LocusPoint> points) {
    // The fields below must follow the order of the columns in this header.
    std::string csv = kLocusCsvHeader;
    csv += '\n';
    int number = 0;
    for (const LocusPoint& point : points) {
        appendNumber(csv, ++number);
        csv += ',';
        if (point.part) {
            csv += *point.part;
        }
        // Written with or without a part, so that empty fields still hold their columns.
        csv += ',';
        if (point.part) {
            appendNumber(csv, point.value);
        }
        for (double field : {point.frequencyMHz, point.rOhm, point.xOhm, point.gMs, point.bMs,
                             point.gammaMag, point.gammaAngleDeg, point.returnLossDb, point.vswr}) {
            appendField(csv, field);
        }
        csv += ',';
        appendNumber(csv, point.xPx);
        csv += ',';
        appendNumber(csv, point.yPx);
        for (const std::optional<double>& value : point.partValues) {
            csv += ',';
            if (value) {
                appendNumber(csv, *value);
            }
        }
        csv += '\n';
    }
    return csv;
}

}  // namespace smith
