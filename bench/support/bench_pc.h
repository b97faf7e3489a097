// A PC that never waits, the emulated PC as start-up leaves it on a VGA configuration,
// and the networks the chart benchmarks time: a shunt capacitor on a 300-ohm load,
// stepped by 2 pF, and five parts for the drawings of a match.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace smith::bench {

// A VGA PC that never waits: delays pass at once and every key wait gets a key.
class InstantHost : public Host {
  public:
    Adapter adapter() const override { return Adapter::vga; }
    std::uint64_t nowMs() override { return nowMs_; }
    void delay(std::uint16_t milliseconds) override { nowMs_ += milliseconds; }
    void waitForInput(int timeoutMs) override;
    void setTone(std::uint16_t /*hz*/) override {}

  private:
    std::uint64_t nowMs_ = 0;
};

void startVgaPc(Host& host);
void stageCapacitorSweep(std::int16_t sweepSteps);
// A network of all five parts for the drawings of its match: the capacitor of that sweep,
// a series inductor, a line of 75 ohms, an open stub and a series resistor; the star on the
// capacitor.
void stageFivePartNetwork();

}  // namespace smith::bench
