// The PC of an unattended run: no screen, no speaker, and a virtual clock that a delay
// moves on at once. The headless host and the handout export build on it.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace smith {

class VirtualTimeHost : public Host {
  public:
    explicit VirtualTimeHost(Adapter adapter) : adapter_(adapter) {}

    Adapter adapter() const override { return adapter_; }
    void changeAdapter(Adapter adapter) override { adapter_ = adapter; }
    std::uint64_t nowMs() override { return nowMs_; }
    bool clockIsVirtual() const override { return true; }
    // Virtual time: the clock moves on at once.
    void delay(std::uint16_t milliseconds) override { nowMs_ += milliseconds; }
    void setTone(std::uint16_t /*hz*/) override {}

  private:
    Adapter adapter_;
    std::uint64_t nowMs_ = 0;
};

}  // namespace smith
