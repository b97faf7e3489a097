// The words of a graphics screen for a screen reader: what OutText wrote and nothing
// has covered since, top to bottom, left to right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/web/screen_captions.h"

namespace smith::web {
namespace {

TraceEvent text(std::int32_t x, std::int32_t y, std::string_view words) {
    return {.op = TraceOp::outText, .x1 = x, .y1 = y, .text = words};
}

TraceEvent area(TraceOp op, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    return {.op = op, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2};
}

TEST(ScreenCaptions, TextsStillToBeSeenInReadingOrder) {
    struct Case {
        const char* name;
        std::vector<TraceEvent> events;
        std::string expected;
    } const cases[] = {
        {"rows top to bottom, a row left to right",
         {text(300, 20, "Part B"), text(30, 10, "LOAD"), text(110, 20, "Part A")},
         "LOAD\nPart A  Part B"},
        {"a readout written again in its place replaces the old value",
         {text(110, 120, "Value = "), text(115, 130, "    0.0000"), text(115, 130, "   25.0000")},
         "Value = \n   25.0000"},
        {"a bar over a text's origin covers it; others stay",
         {text(115, 130, "old"), text(300, 130, "kept"), area(TraceOp::bar, 100, 125, 200, 140)},
         "kept"},
        {"a cleared viewport covers only what lies in it",
         {text(10, 10, "title"),
          text(50, 100, "inside"),
          area(TraceOp::setViewPort, 0, 90, 639, 199),
          {.op = TraceOp::clearViewPort}},
         "title"},
        {"a cleared full screen covers everything",
         {text(10, 10, "title"), {.op = TraceOp::graphDefaults}, {.op = TraceOp::clearViewPort}},
         ""},
        {"a new mode starts with no words",
         {text(10, 10, "chart"), {.op = TraceOp::graphMode, .text = "EGA/VGA"}, text(5, 5, "new")},
         "new"},
        {"a text mode leaves nothing of the graphics screen",
         {text(10, 10, "chart"), {.op = TraceOp::textMode, .value = 3}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenCaptions captions;
        for (const TraceEvent& event : c.events) {
            captions.record(event);
        }
        EXPECT_EQ(captions.text(), c.expected);
    }
}

}  // namespace
}  // namespace smith::web
