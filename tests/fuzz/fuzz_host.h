// A host for the fuzz targets that run the console: the input bytes are the keys, one
// code a wait; when they are used up the program ends as a headless run would (124).
// It counts the error tones the program sounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/console.h"
#include "platform/host.h"

namespace smith::fuzz {

inline constexpr int kKeysUsedUpExitCode = 124;

class FuzzHost final : public Host {
  public:
    explicit FuzzHost(std::span<const std::uint8_t> keys) : keys_(keys) {}

    Adapter adapter() const override { return Adapter::vga; }
    std::uint64_t nowMs() override { return nowMs_; }
    void delay(std::uint16_t milliseconds) override { nowMs_ += milliseconds; }
    void waitForInput(int /*timeoutMs*/) override {
        if (next_ == keys_.size()) {
            throw ProgramExit{kKeysUsedUpExitCode};
        }
        queueKey(keys_[next_++]);
    }
    void setTone(std::uint16_t hz) override {
        if (hz != 0) {
            ++tonesStarted_;
        }
    }

    int tonesStarted() const { return tonesStarted_; }

  private:
    std::span<const std::uint8_t> keys_;
    std::size_t next_ = 0;
    std::uint64_t nowMs_ = 0;
    int tonesStarted_ = 0;
};

}  // namespace smith::fuzz
