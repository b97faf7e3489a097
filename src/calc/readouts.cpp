// The readout blocks beside the chart: admittance, reflection, and the parts panel.
#include "calc/readouts.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "calc/readout_text.h"
#include "calc/reflection.h"
#include "calc/screen_position.h"
#include "platform/graphics.h"
#include "rf/rf_arithmetic.h"

namespace smith {

namespace {

// The readout area below the impedance box: design rows, scaled on every adapter.
constexpr std::int16_t kCaptionColumn = 10;
constexpr std::int16_t kFirstValueColumn = 142;
constexpr std::int16_t kSecondValueColumn = 154;
constexpr std::int16_t kVswrValueColumn = 140;
constexpr double kFirstReadoutRow = 150;
constexpr double kSecondReadoutRow = 160;
constexpr double kThirdReadoutRow = 170;
constexpr double kFourthReadoutRow = 180;

constexpr double kMillisiemensPerSiemens = 1000;
constexpr double kZeroGammaMag = 0.00001;  // keeps the logarithm of a perfect match finite

// The parts panel: unscaled rows, one per slot, and the frequency row below them.
constexpr std::int16_t kPanelLabelColumn = 1;
constexpr std::int16_t kPanelKindColumn = 12;
constexpr std::int16_t kFrequencyRow = partsPanelRow(kFrequencySlot);
constexpr std::int16_t kChartZ0ValueColumn = 530;
constexpr double kChartZ0Row = 183;  // scaled, beside the "Z0 = " caption of the chart

constexpr std::array<std::string_view, kLastPartSlot + 1> kPartLabels = {
    "", "   [a]= ", "   [b]= ", "   [c]= ", "   [d]= ", "   [e]= "};
constexpr std::string_view kFrequencyCaption = "    F =                MHz.";
constexpr std::string_view kWireValueText = "  -----";

// One panel row per part slot, A to E in order.
void forEachPartSlot(void (*drawRow)(const PartSlot& slot, std::int16_t row)) {
    forEachSlot(kFirstPartSlot, kLastPartSlot, [drawRow] {
        drawRow(slotAt(circuit.currentSlot), partsPanelRow(circuit.currentSlot));
    });
}

bool listedOnPanel() {
    return circuit.currentSlot <= circuit.partCount;
}

void drawKindLetter(const PartSlot& slot, std::int16_t row) {
    if (listedOnPanel()) {
        const char letter = letterOf(slot.kind);
        writeTextAt(kPanelKindColumn, row, std::string_view(&letter, 1));
    }
}

// The labels begin with three spaces, so the kind letter stays visible inside them.
void drawPartLabel(const PartSlot& /*slot*/, std::int16_t row) {
    if (listedOnPanel()) {
        writeTextAt(kPanelLabelColumn, row,
                    kPartLabels[static_cast<std::size_t>(circuit.currentSlot)]);
    }
}

// Every part row shows its value, listed or not; a wire has none.
void drawPartValue(const PartSlot& slot, std::int16_t row) {
    if (partKindInfo(slot.kind).hasValue()) {
        writeReadoutAt(kPartsPanelValueColumn, row, slot.value);
    } else {
        writeTextAt(kPartsPanelValueColumn, row, kWireValueText);
    }
}

}  // namespace

void writeTextAt(std::int16_t x, std::int16_t y, std::string_view text) {
    moveTo(x, y);
    outText(text);
}

void writeReadoutAt(std::int16_t x, std::int16_t y, double value) {
    writeTextAt(x, y, formatReadout(value).view());
}

MatchReadings matchReadings(double gammaMag) {
    const double taken = gammaMag == 0 ? kZeroGammaMag : gammaMag;
    return {
        .gammaMag = taken, .returnLossDb = returnLossDb(taken), .vswr = standingWaveRatio(taken)};
}

void returnLossAndVswr() {
    const MatchReadings readings = matchReadings(circuit.gammaMag);
    circuit.gammaMag = readings.gammaMag;
    circuit.returnLossDb = readings.returnLossDb;
    circuit.vswr = readings.vswr;
}

void drawAdmittanceReadout() {
    impedanceToAdmittance();  // after a series part or a line the admittance is stale

    writeTextAt(kCaptionColumn, scaledRow(kFirstReadoutRow), "Real-Y = G = ");
    writeReadoutAt(kFirstValueColumn, scaledRow(kFirstReadoutRow),
                   circuit.inputG * kMillisiemensPerSiemens);
    writeTextAt(kCaptionColumn, scaledRow(kSecondReadoutRow), "Imag.-Y = B = ");
    writeReadoutAt(kSecondValueColumn, scaledRow(kSecondReadoutRow),
                   circuit.inputB * kMillisiemensPerSiemens);
    writeTextAt(kCaptionColumn, scaledRow(kThirdReadoutRow), "Both in millisiemens");
}

// A magnitude of exactly 1 shows the VSWR as "infinite" (standingWaveRatio).
void drawReflectionReadout() {
    gammaToPolar();
    writeTextAt(kCaptionColumn, scaledRow(kFirstReadoutRow), "Gamma Magnitude = ");
    writeReadoutAt(kFirstValueColumn, scaledRow(kFirstReadoutRow), circuit.gammaMag);
    writeTextAt(kCaptionColumn, scaledRow(kSecondReadoutRow), "Gamma Angle (deg) = ");
    writeReadoutAt(kSecondValueColumn, scaledRow(kSecondReadoutRow), circuit.gammaAngleDeg);
    writeTextAt(kCaptionColumn, scaledRow(kThirdReadoutRow), "Return Loss (dB.) =");
    returnLossAndVswr();
    writeReadoutAt(kSecondValueColumn, scaledRow(kThirdReadoutRow), circuit.returnLossDb);
    writeTextAt(kCaptionColumn, scaledRow(kFourthReadoutRow), "  VSWR = ");
    writeReadoutAt(kVswrValueColumn, scaledRow(kFourthReadoutRow), circuit.vswr);
}

void drawPartsPanel() {
    forEachPartSlot(drawKindLetter);
    forEachPartSlot(drawPartLabel);
    writeTextAt(kPanelLabelColumn, kFrequencyRow, kFrequencyCaption);
    writeReadoutAt(kChartZ0ValueColumn, scaledRow(kChartZ0Row), circuit.chartZ0);
    forEachPartSlot(drawPartValue);
    writeReadoutAt(kPartsPanelValueColumn, kFrequencyRow, frequencyMHz());
}

}  // namespace smith
