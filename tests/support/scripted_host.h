// An in-process Host for unit tests: keys from a script, virtual time, every platform
// call recorded. Install it with startFresh so each test starts from the power-on state
// of the platform and the records.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/host.h"

namespace smith::testing {

// A TraceEvent with its text owned, so the record outlives the call.
struct RecordedEvent {
    TraceOp op;
    std::int32_t x1, y1, x2, y2, value, color;
    std::string text;
    std::uint64_t timeMs;
};

using Events = std::vector<RecordedEvent>;

// A run cut at its locus bars: point k (from 0) holds bar k and what follows it up to
// the next bar.
std::vector<Events> plottedPoints(const Events& events);

// It records the keys offered to tap and the screen's words, as a page would show them;
// it passes every key.
class ScriptedHost : public Host, public TraceListener, public KeysToTap, public ScreenWords {
  public:
    explicit ScriptedHost(Adapter adapter = Adapter::vga) : adapter_(adapter) {}

    // Codes delivered one key at a time when the program waits for input.
    void typeCodes(std::initializer_list<std::uint8_t> codes);
    void typeText(std::string_view text);
    void typeExtended(std::uint8_t scanCode);  // 0, then the scan code

    Adapter adapter() const override { return adapter_; }
    std::uint64_t nowMs() override { return nowMs_; }
    void delay(std::uint16_t milliseconds) override { nowMs_ += milliseconds; }
    // Runs out of script: ends the program with exit code 124, like the headless host.
    void waitForInput(int timeoutMs) override;
    void setTone(std::uint16_t hz) override { toneHz_ = hz; }
    TraceListener* traceListener() override { return this; }
    KeysToTap* keysToTap() override { return this; }
    ScreenWords* screenWords() override { return this; }
    void traceEvent(const TraceEvent& event) override;

    const std::vector<RecordedEvent>& events() const { return events_; }
    std::vector<RecordedEvent> eventsOf(TraceOp op) const;
    // The writeLine texts, in order.
    std::vector<std::string> linesWritten() const;
    void clearEvents() { events_.clear(); }
    std::uint16_t toneHz() const { return toneHz_; }
    bool scriptUsedUp() const { return script_.empty(); }
    // The typed keys offered to tap, one entry per offer.
    const std::vector<std::string>& offeredKeys() const { return offeredKeys_; }
    // What describeScreen and nameScreen were told, in order.
    const std::vector<std::string>& descriptions() const { return descriptions_; }
    const std::vector<std::string>& screenNames() const { return screenNames_; }

  private:
    void offerKeys(std::string_view keys) override { offeredKeys_.emplace_back(keys); }
    void offerExtendedKeys(std::span<const std::uint8_t> /*scanCodes*/) override {}
    bool passesKey(std::uint8_t /*dosCode*/) const override { return true; }
    void describeScreen(std::string_view words) override { descriptions_.emplace_back(words); }
    void nameScreen(std::string_view name) override { screenNames_.emplace_back(name); }

    Adapter adapter_;
    std::uint64_t nowMs_ = 0;
    std::uint16_t toneHz_ = 0;
    std::deque<std::vector<std::uint8_t>> script_;  // one entry per key
    std::vector<RecordedEvent> events_;
    std::vector<std::string> offeredKeys_;
    std::vector<std::string> descriptions_;
    std::vector<std::string> screenNames_;
};

// A ScriptedHost that lets a test look at (or change) the records as each key is taken.
class ProbingHost : public ScriptedHost {
  public:
    using ScriptedHost::ScriptedHost;
    std::function<void(int keyIndex)> onKey;
    void keyTaken(std::uint8_t /*code*/, int keyIndex) override {
        if (onKey) {
            onKey(keyIndex);
        }
    }
};

// Resets the kernel, the console and the global records, installs the host.
void startFresh(ScriptedHost& host);

// startFresh, then every driver registered and graphics entered through detection on the
// host's adapter, in `mode`; the events so far are cleared.
void enterGraphics(ScriptedHost& host, std::int16_t mode);

// Runs `body` and returns the exit code it ended with (endProgram or an exhausted
// script), or -1 if it returned normally.
int runUntilExit(const std::function<void()>& body);

}  // namespace smith::testing
