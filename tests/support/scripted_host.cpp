/*
 * Plays a queued script of keys to the program under test and records the platform events it
 * causes. Each wait for input hands over one script entry, and an empty script throws ProgramExit,
 * which runUntilExit turns into a return code. Recorded events pile up in one list, which the
 * queries copy from and plottedPoints cuts at its bars. startFresh has to come before the code
 * under test runs, because the kernel, the console and the records are global.
 */
#include "scripted_host.h"

#include <gtest/gtest.h>

#include "calc/circuit.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace smith::testing {

namespace {
constexpr int kScriptExhaustedExitCode = 124;
}

void ScriptedHost::typeCodes(std::initializer_list<std::uint8_t> codes) {
    for (std::uint8_t code : codes) {
        script_.push_back({code});
    }
}

void ScriptedHost::typeText(std::string_view text) {
    for (char c : text) {
        script_.push_back({static_cast<std::uint8_t>(c)});
    }
}

void ScriptedHost::typeExtended(std::uint8_t scanCode) {
    script_.push_back({0, scanCode});
}

void ScriptedHost::waitForInput(int /*timeoutMs*/) {
    if (script_.empty()) {
        throw ProgramExit{kScriptExhaustedExitCode};
    }
    // The codes of one entry are queued together, so the 0 and the scan code of an extended key
    // arrive in the same wait.
    for (std::uint8_t code : script_.front()) {
        queueKey(code);
    }
    script_.pop_front();
}

void ScriptedHost::traceEvent(const TraceEvent& event) {
    events_.push_back({event.op, event.x1, event.y1, event.x2, event.y2, event.value, event.color,
                       std::string(event.text), nowMs_});
}

std::vector<RecordedEvent> ScriptedHost::eventsOf(TraceOp op) const {
    std::vector<RecordedEvent> matching;
    for (const RecordedEvent& event : events_) {
        if (event.op == op) {
            matching.push_back(event);
        }
    }
    return matching;
}

std::vector<std::string> ScriptedHost::linesWritten() const {
    std::vector<std::string> lines;
    for (const RecordedEvent& event : eventsOf(TraceOp::writeLine)) {
        lines.push_back(event.text);
    }
    return lines;
}

std::vector<Events> plottedPoints(const Events& events) {
    std::vector<Events> points;
    for (const RecordedEvent& event : events) {
        if (event.op == TraceOp::bar) {
            points.emplace_back();
        }
        // What was drawn before the first bar belongs to no point and is dropped.
        if (!points.empty()) {
            points.back().push_back(event);
        }
    }
    return points;
}

void startFresh(ScriptedHost& host) {
    installHost(host);
    resetGraphicsKernel();
    resetConsole();
    clearAllRecords();
}

// Exceptions other than ProgramExit pass through to the test.
int runUntilExit(const std::function<void()>& body) {
    try {
        body();
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
    return -1;
}

// A failed ASSERT returns from this helper only; the calling test carries on.
void enterGraphics(ScriptedHost& host, std::int16_t mode) {
    startFresh(host);
    for (GraphicsDriver driver : kBuiltInDrivers) {
        registerDriver(driver);
    }
    std::int16_t driver = 0;
    std::int16_t detectedMode = 0;
    initGraph(driver, detectedMode, "");
    ASSERT_EQ(graphResult(), kGraphicsOk);
    setGraphMode(mode);
    ASSERT_EQ(graphResult(), kGraphicsOk);
    host.clearEvents();
}

}  // namespace smith::testing
