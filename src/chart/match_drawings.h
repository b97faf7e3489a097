// The drawings of how a match is built, laid over the chart: the admittance grid, the
// path through every part and the circle of constant VSWR (with an exercise's goal
// circle). Each is a layer that keeps what lay under it (chart/kept_pixels.h): every
// point the chart plots takes them off first and draws them again after, for the network
// as it stands, so they follow it and leave nothing behind when switched off. None is
// shown unless an example asks for it or a key on the live chart switches it on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace smith {

// Which drawings the chart shows.
struct ChartDrawings {
    bool admittanceGrid = false;
    bool path = false;
    bool vswrCircle = false;

    friend bool operator==(const ChartDrawings&, const ChartDrawings&) = default;
};

// Called by the staging with the example's drawings, before its chart: shown from its
// first point on; the goal circle goes with the example before.
void showChartDrawings(ChartDrawings drawings);
ChartDrawings chartDrawingsShown();
// Called by an exercise before its chart: its goal as a |Gamma| (none: the goal has no
// circle), drawn with the VSWR circle and given on the band page.
void showGoalCircle(std::optional<double> gammaMagnitude);
std::optional<double> goalCircleGamma();

// Called by the chart screen around every point it plots: the drawings taken off before
// anything of the point is drawn, then drawn for the network the records hold now, after.
void withdrawChartDrawings();
void drawChartDrawings();
// Called when the chart screen is drawn anew (the mode set): the layers' pixels are gone.
void forgetChartDrawings();

// What the live chart's keys of the drawings do.
enum class ChartView : std::uint8_t { admittanceGrid, path, vswrCircle, nodeTable, band };

// Y, P and V switch a drawing on and off; F4 and F5 show the node table and the band page.
inline constexpr std::string_view kChartDrawingKeys = "YPV";
inline constexpr std::array<std::uint8_t, 2> kChartPageKeys{kScanF4, kScanF5};

// What a screen reader says of each key, the browser's on-screen keys taking it from
// here: what each drawing key draws, and each page key's name and what its page shows.
inline constexpr std::array<std::string_view, kChartDrawingKeys.size()> kChartDrawingWords{
    "the admittance circles", "the path through every part", "the circle of constant VSWR"};
struct ChartPageKeyName {
    std::uint8_t scanCode;
    std::string_view name;   // after the key's own: "F4 Nodes"
    std::string_view words;  // what its page shows
};
inline constexpr std::array kChartPageKeyNames{
    ChartPageKeyName{kChartPageKeys[0], "Nodes", "the network node by node"},
    ChartPageKeyName{kChartPageKeys[1], "Band", "the VSWR across the band"}};
static_assert(kChartPageKeyNames.size() == kChartPageKeys.size());

// The view a key of the live chart asks for, if any (letters in either case).
std::optional<ChartView> chartViewOfKey(std::uint8_t code, bool extended);
// A drawing switched on or off, the others redrawn over it as they lie.
void toggleChartDrawing(ChartView drawing);

}  // namespace smith
