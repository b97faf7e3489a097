// The handout's drawing of a chart with the drawings of how a match is built: laid over
// the chart and taken off again at every point, they leave the drawing what the screen
// shows, dot for dot.
#include "export/chart_drawing.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "calc/circuit.h"
#include "chart/live_tuning.h"
#include "chart/match_drawings.h"
#include "chart/sweep_plot.h"
#include "export/markup_text.h"
#include "platform/graphics.h"
#include "started_pc.h"

namespace smith {
namespace {

class DrawingHost : public testing::ScriptedHost {
  public:
    using ScriptedHost::ScriptedHost;
    void traceEvent(const TraceEvent& event) override {
        if (event.op == TraceOp::graphMode) {
            drawing.clear();
        }
        drawing.record(event);
    }
    ChartDrawing drawing;
};

TEST(HandoutDrawing, TheMatchsDrawingsFollowingThePointLeaveWhatTheScreenShows) {
    DrawingHost host(testing::kVga.adapter);
    testing::startPcAfterStartUp(host, testing::kVga);
    resetCircuit();
    circuit.loadR = 100;
    circuit.loadX = 50;
    slotAt(1) = {.kind = PartKind::capacitor, .link = kLinkShunt, .value = 21.96};
    slotAt(2) = {.kind = PartKind::inductor, .link = kLinkSeries, .value = 60};
    sweepPlan.shownSlot = 2;
    showChartDrawings({.admittanceGrid = true, .path = true, .vswrCircle = true});
    drawChartScreen();
    plotNetworkPoint();
    beginTuning();
    for (int point = 0; point < 6; ++point) {
        ASSERT_TRUE(tuneShownSlot(8));
    }
    // The path lies over everything but the nodes' white marks and letters, the VSWR
    // circle under the path: a dot of either left from an earlier point would stand where
    // the screen shows something else.
    const std::string svg = host.drawing.svg();
    const std::regex dot(
        R"re(<rect class="dot[^"]*" x="(\d+)" y="(\d+)" width="1" height="1" fill="([^"]+)"/>)re");
    const auto colour = [](int index) {
        return colourText(paletteColor(static_cast<std::uint8_t>(index)));
    };
    const std::map<std::string, std::set<std::string>> mayShowOver{
        {colour(14), {colour(14), colour(15)}},
        {colour(10), {colour(10), colour(14), colour(15)}},
    };
    std::set<std::pair<int, int>> pathDots;
    for (std::sregex_iterator it(svg.begin(), svg.end(), dot), end; it != end; ++it) {
        const int x = std::stoi((*it)[1]);
        const int y = std::stoi((*it)[2]);
        const auto drawn = mayShowOver.find((*it)[3].str());
        if (drawn == mayShowOver.end()) {
            continue;
        }
        EXPECT_TRUE(drawn->second.contains(colour(framebuffer().at(x, y))))
            << "a dot of " << drawn->first << " at " << x << ", " << y;
        if (drawn->first == colour(14)) {
            pathDots.insert({x, y});
        }
    }
    int pathOnScreen = 0;
    const Framebuffer& screen = framebuffer();
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            if (screen.at(x, y) == 14) {
                ++pathOnScreen;
                EXPECT_TRUE(pathDots.contains({x, y})) << "the path's pixel " << x << ", " << y;
            }
        }
    }
    EXPECT_GT(pathOnScreen, 100);
    showChartDrawings({});
}

}  // namespace
}  // namespace smith
