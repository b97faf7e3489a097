// A host that keeps the last graphics frame seen when the program waits for a key, so a
// test can look at the finished chart.
#pragma once

#include <memory>

#include "platform/graphics.h"
#include "started_pc.h"

namespace smith::testing {

class ChartHost : public ScriptedHost {
  public:
    explicit ChartHost(Adapter adapter) : ScriptedHost(adapter) {}

    void waitForInput(int timeoutMs) override {
        if (graphicsActive()) {
            frameAtKeyWait = std::make_unique<Framebuffer>(framebuffer());
        }
        ScriptedHost::waitForInput(timeoutMs);
    }

    std::unique_ptr<Framebuffer> frameAtKeyWait;
};

}  // namespace smith::testing
