// The readout blocks as they reach the screen: every text, at its position, in order.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "calc/readouts.h"
#include "calc_fixture.h"

namespace smith::testing {
namespace {

// The defaulted operator== compares x, y and text, so comparing two vectors of these checks
// position, wording and drawing order in one EXPECT_EQ. Leading blanks count as well, which ties
// each value to its padded field.
struct PlacedText {
    int x;
    int y;
    std::string text;
    bool operator==(const PlacedText&) const = default;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// PlacedText. The quotes make padding visible in a failure, as in (142, 150) "   20.0000".
void PrintTo(const PlacedText& placed, std::ostream* out) {
    *out << "(" << placed.x << ", " << placed.y << ") \"" << placed.text << "\"";
}

// Keeps the outText events in the order the host recorded them and drops the other operations.
// Texts recorded before the block under test would be included too, which is why tests clear the
// events before drawing.
std::vector<PlacedText> textsDrawn(const ScriptedHost& host) {
    std::vector<PlacedText> texts;
    for (const RecordedEvent& event : host.eventsOf(TraceOp::outText)) {
        texts.push_back({event.x1, event.y1, event.text});
    }
    return texts;
}

// The design rows 150, 160, 170, 180 and 183 on one video configuration.
struct ScaledRows {
    const char* name;
    // The factor from a design row to a screen row, with the result rounded to the nearest
    // integer: 150 * 1.544 = 231.6 gives 232, and 170 * 1.544 = 262.48 gives 262. The row fields
    // hold these results as literals, so the tests don't repeat the scaling they check.
    double verticalScale;
    int row150;
    int row160;
    int row170;
    int row180;
    int row183;
};

constexpr ScaledRows kScales[] = {
    {"Unscaled", 1.0, 150, 160, 170, 180, 183},
    {"Hercules", 1.544, 232, 247, 262, 278, 283},
};

class ReadoutBlocks : public CalcTest, public ::testing::WithParamInterface<ScaledRows> {
  protected:
    void SetUp() override {
        CalcTest::SetUp();
        // Set after the base set-up, so nothing done there can replace the scale of this run, and
        // the clearing that follows leaves an empty record for the test body.
        displayOptions.verticalScale = GetParam().verticalScale;
        host.clearEvents();
    }
};

TEST_P(ReadoutBlocks, AdmittanceOfFiftyOhmsInMillisiemens) {
    const ScaledRows& rows = GetParam();
    // With X = 0 the admittance is 1 / 50 = 0.02 siemens, shown as 20.0000 millisiemens.
    circuit.inputR = 50;
    circuit.inputX = 0;
    circuit.inputG = 7;  // stale: the readout works from the impedance
    drawAdmittanceReadout();
    // Drawing also writes the circuit record: the stale 7 has to be gone after the call.
    EXPECT_EQ(circuit.inputG, 0.02);
    EXPECT_EQ(textsDrawn(host), (std::vector<PlacedText>{
                                    {10, rows.row150, "Real-Y = G = "},
                                    {142, rows.row150, "   20.0000"},
                                    {10, rows.row160, "Imag.-Y = B = "},
                                    {154, rows.row160, "    0.0000"},
                                    {10, rows.row170, "Both in millisiemens"},
                                }));
}

TEST_P(ReadoutBlocks, ReflectionOfAMatchedNetwork) {
    const ScaledRows& rows = GetParam();
    // The matched network has a Gamma of zero, which is held as 1e-14. The magnitude therefore
    // shows as 0.0000, the return loss is 20 * log10(1e-14) = -280 dB, and the VSWR rounds to
    // 1.0000.
    evaluateNetwork();
    drawReflectionReadout();
    EXPECT_EQ(textsDrawn(host), (std::vector<PlacedText>{
                                    {10, rows.row150, "Gamma Magnitude = "},
                                    {142, rows.row150, "    0.0000"},
                                    {10, rows.row160, "Gamma Angle (deg) = "},
                                    {154, rows.row160, "    0.0000"},
                                    {10, rows.row170, "Return Loss (dB.) ="},
                                    {154, rows.row170, " -280.0000"},
                                    {10, rows.row180, "  VSWR = "},
                                    {140, rows.row180, "    1.0000"},
                                }));
}

// Rows of the panel are fixed on every adapter; only the chart Z0 value is scaled.
TEST_P(ReadoutBlocks, PartsPanelListsEveryRow) {
    const ScaledRows& rows = GetParam();
    // Slots 2 and 5 are left empty on purpose: they must show the letter W and dashes in place of
    // a number.
    placePart({1, PartKind::capacitor, kLinkShunt, 12.5});
    placePart({3, PartKind::line, kLinkSeries, 29.526, 1, 50});
    placePart({4, PartKind::inductor, kLinkSeries, 180});
    frequencyMHz() = 1296;
    drawPartsPanel();
    // Slot n sits at row 70 + 10 * n, and the frequency follows at 130. The order is part of the
    // check: letters first, then labels, the chart Z0, and the values last.
    EXPECT_EQ(textsDrawn(host), (std::vector<PlacedText>{
                                    {12, 80, "C"},
                                    {12, 90, "W"},
                                    {12, 100, "T"},
                                    {12, 110, "L"},
                                    {12, 120, "W"},
                                    {1, 80, "   [a]= "},
                                    {1, 90, "   [b]= "},
                                    {1, 100, "   [c]= "},
                                    {1, 110, "   [d]= "},
                                    {1, 120, "   [e]= "},
                                    {1, 130, "    F =                MHz."},
                                    {530, rows.row183, "   50.0000"},
                                    {60, 80, "   12.5000"},
                                    {60, 90, "  -----"},
                                    {60, 100, "   29.5260"},
                                    {60, 110, "  180.0000"},
                                    {60, 120, "  -----"},
                                    {60, 130, " 1296.0000"},
                                }));
}

// Runs each TEST_P above once per entry of kScales. The names made for the entries must be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Scales, ReadoutBlocks, ::testing::ValuesIn(kScales), RowName{});

TEST_F(CalcTest, PartsPanelLabelsOnlyTheCountedRowsButShowsEveryValue) {
    placePart({4, PartKind::resistor, kLinkSeries, 75});
    // Set after placing the part, so the count stays below slot 4 whatever placing does to it.
    circuit.partCount = 2;
    host.clearEvents();
    drawPartsPanel();
    int letters = 0;
    int labels = 0;
    bool valueOfRowD = false;
    for (const PlacedText& placed : textsDrawn(host)) {
        letters += placed.x == 12 ? 1 : 0;
        // The frequency label shares column 1 but sits at row 130, so the row limit keeps it out
        // of the count.
        labels += (placed.x == 1 && placed.y < 130) ? 1 : 0;
        valueOfRowD =
            valueOfRowD || (placed.x == 60 && placed.y == 110 && placed.text == "   75.0000");
    }
    EXPECT_EQ(letters, 2);
    EXPECT_EQ(labels, 2);
    EXPECT_TRUE(valueOfRowD);
}

// |Gamma| of exactly 1 has no finite VSWR: the readout says so in its field.
TEST_F(CalcTest, ReflectionOnTheRimShowsAnInfiniteVswr) {
    circuit.gammaRe = -1;  // a short circuit
    circuit.gammaIm = 0;
    host.clearEvents();
    drawReflectionReadout();
    // (1 + 1) / (1 - 1) must come out as infinity, while 20 * log10(1) gives a return loss of 0.
    EXPECT_EQ(circuit.vswr, std::numeric_limits<double>::infinity());
    EXPECT_EQ(circuit.returnLossDb, 0);
    const std::vector<PlacedText> texts = textsDrawn(host);
    // Four labels alternate with four values, so index 7 is the VSWR value. The ASSERT stops the
    // test before that index could run past the end.
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[7], (PlacedText{140, 180, "  infinite"}));
}

// A magnitude of 3 gives (1 + 3) / (1 - 3) = -2. The formula's result is kept without clamping or
// taking its absolute value.
TEST_F(CalcTest, ReflectionAboveOneGivesTheNegativeVswrAsComputed) {
    circuit.gammaRe = 3;
    circuit.gammaIm = 0;
    drawReflectionReadout();
    EXPECT_DOUBLE_EQ(circuit.vswr, -2);
}

}  // namespace
}  // namespace smith::testing
