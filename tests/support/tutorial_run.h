// Runs tutorial sections in-process on a scripted PC set up as start-up leaves it, and
// cuts the recorded platform calls into what a student sees: text lines, graphics
// screens, and the plotted points of each chart.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/circuit.h"
#include "chart/chart_grid.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "started_pc.h"
#include "tutorial/examples.h"
#include "tutorial/sections.h"

namespace smith::testing {

inline constexpr std::uint8_t kContinueKey = ' ';  // continues every wait of a section
// The PC after start-up with a "V" configuration.
inline void startTutorialPc(ScriptedHost& host) {
    startPcAfterStartUp(host, kVga);
}

// Keys a section takes when every wait is answered: each page's pager, the schematic
// page, the end of the sweep, and the closing page's pager.
inline int keysForSection(const TutorialSection& section) {
    int keys = section.closingPage.empty() ? 0 : 1;
    for (const Example& example : section.examples) {
        for (ExamplePage page : example.pages) {
            keys += page.empty() ? 0 : 1;
        }
        keys += 2;
    }
    return keys;
}

inline void typeKeysFor(ScriptedHost& host, char sectionLetter) {
    for (int i = keysForSection(*findSection(sectionLetter)); i > 0; --i) {
        host.typeCodes({kContinueKey});
    }
}

// From each graphMode record up to the next text mode.
inline std::vector<Events> graphicsScreens(const Events& events) {
    std::vector<Events> screens;
    bool inGraphics = false;
    for (const RecordedEvent& event : events) {
        if (event.op == TraceOp::graphMode) {
            screens.emplace_back();
            inGraphics = true;
        } else if (event.op == TraceOp::textMode) {
            inGraphics = false;
        }
        if (inGraphics) {
            screens.back().push_back(event);
        }
    }
    return screens;
}

// Every example shows its schematic page, then its chart.
inline std::vector<Events> chartScreens(const Events& events) {
    std::vector<Events> charts;
    const std::vector<Events> screens = graphicsScreens(events);
    for (std::size_t i = 1; i < screens.size(); i += 2) {
        charts.push_back(screens[i]);
    }
    return charts;
}

inline std::optional<std::string> textAt(const Events& events, int x, int y) {
    std::optional<std::string> found;
    for (const RecordedEvent& event : events) {
        if (event.op == TraceOp::outText && event.x1 == x && event.y1 == y) {
            found = event.text;  // the last one written there
        }
    }
    return found;
}

inline bool hasText(const Events& events, std::string_view text) {
    for (const RecordedEvent& event : events) {
        if (event.op == TraceOp::outText && event.text == text) {
            return true;
        }
    }
    return false;
}

// A readout text against a value stated to some number of decimals ("99.77", "-1000.0000"):
// equal once rounded to those decimals.
inline bool readsAs(const std::optional<std::string>& text, std::string_view expected) {
    if (!text) {
        return false;
    }
    const std::size_t point = expected.find('.');
    const int decimals =
        point == std::string_view::npos ? 0 : static_cast<int>(expected.size() - point - 1);
    const double shown = std::strtod(text->c_str(), nullptr);
    const double wanted = std::strtod(std::string(expected).c_str(), nullptr);
    const double halfUnit = 0.5 * std::pow(10.0, -decimals);
    return std::fabs(shown - wanted) <= halfUnit + 1e-9;
}

}  // namespace smith::testing
