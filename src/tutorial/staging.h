// How one worked example is staged: the set-up of its network and sweep, its text
// pages, the schematic page and the chart. The section scripts use only these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "calc/circuit.h"
#include "calc/network.h"
#include "chart/match_drawings.h"
#include "rf/rf_arithmetic.h"
#include "touchstone/measured_load.h"

namespace smith {

// A text page: its lines in order; an empty line is a blank line.
using ExamplePage = std::span<const std::string_view>;

// Every page fits the 80x25 console: lines of at most kPageWidth characters, and at
// most kMostPageLines lines, so that the pager's prompt fits below without scrolling.
inline constexpr std::size_t kPageWidth = 71;
inline constexpr std::size_t kMostPageLines = 21;

struct SweepSwitch {
    std::int16_t atStep = 0;
    std::int16_t toSlot = 0;
};

// The target cross of the amplifier examples, as a reflection coefficient.
struct TargetMark {
    double magnitude = 0;
    double angleDeg = 0;
};

// What an example writes after resetCircuit; everything it leaves out keeps its reset value.
struct ExampleSetup {
    double loadR = 0;  // ohms
    double loadX = 0;  // ohms
    // A load measured at many frequencies in place of loadR + j loadX: at every sweep
    // step the load is its impedance at the analysis frequency. Its owner keeps it.
    const MeasuredLoad* measuredLoad = nullptr;
    std::optional<double> chartZ0{};  // ohms
    std::optional<double> frequencyMHz{};
    std::optional<double> frequencyStepMHz{};
    LadderParts parts{};  // a wire where the example puts no part
    std::int16_t sweepSlot = kFirstPartSlot;
    std::int16_t sweepSteps = 1;
    std::optional<SweepSwitch> sweepSwitch{};
    bool showAdmittance = false;
    bool showReflection = false;
    std::optional<TargetMark> target{};
    // How the match is built, drawn with the chart from its first point.
    ChartDrawings drawings{};
};

// Most examples set up their network before their page; the later examples of the
// first section show the page first. Nothing visible depends on the order.
enum class StagingOrder : std::uint8_t { setupFirst, pagesFirst };

struct Exercise;  // tutorial/exercise.h

struct Example {
    std::int16_t number = 0;
    ExampleSetup setup{};
    std::span<const ExamplePage> pages{};  // each followed by the pager
    StagingOrder order = StagingOrder::setupFirst;
    const Exercise* exercise = nullptr;  // none: the chart ends with the sweep
};

// --- Staging operations: each writes the fields of the circuit records it names ---------

void setLoad(double r, double x);
void setChartZ0(double z0);
void setFrequency(double analysisMHz);
void setFrequencyStep(double stepMHz);
// The part in its slot, over the wire resetCircuit left there, with the numbers its
// kind has.
void setPart(std::int16_t slot, const PartSlot& part);
void setSweep(std::int16_t slot, std::int16_t steps);
void setSwitch(std::int16_t atStep, std::int16_t toSlot);
// Places the target cross at a reflection coefficient given in polar form, through the
// impedance it stands for, and switches the cross on.
void setTargetFromPolar(double magnitude, double angleDeg);
// A measured load (or none) in use while the hold lives; the load becomes its impedance
// at the analysis frequency already, for the schematic page.
[[nodiscard]] MeasuredLoadHold setMeasuredLoad(const MeasuredLoad* load);

// --- The same set-up as values, for working out a sweep without the records ------------

// Where setTargetFromPolar puts the cross on a chart of reference chartZ0.
Reflection targetGamma(const TargetMark& target, double chartZ0);

// What applyExampleSetup writes into the records that a sweep reads, as values.
struct ExampleStart {
    Network network;
    SweepPlan sweepPlan;
    Reflection target{kResetMarkGammaRe, 0};  // the target cross, or where resetCircuit puts it
};
ExampleStart exampleStart(const ExampleSetup& setup);

// Writes the page from the current console position.
void writePage(ExamplePage page);
// resetCircuit, then the example's set-up through the operations above. Its measured load
// (or none) is in use while the hold it returns lives: keep it to the end of the chart.
[[nodiscard]] MeasuredLoadHold applyExampleSetup(const ExampleSetup& setup);
// One example from its first page to the end of its chart. The first example of a
// section starts on a cleared screen; the others start where the chart left a cleared one.
void stageExample(const Example& example, bool firstOfSection);

}  // namespace smith
