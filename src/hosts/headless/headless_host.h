// The host for tests and scripted runs: keys from a script, virtual time, no screen.
// With an output folder it records every platform call in trace.jsonl and leaves a
// snapshot of the screen before each key and at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "hosts/headless/key_script.h"
#include "hosts/headless/virtual_time_host.h"
#include "platform/frame.h"
#include "platform/host.h"

namespace smith {

class FileRecord;
class TraceWriter;

inline constexpr int kKeyScriptExhaustedExitCode = 124;

class HeadlessHost final : public VirtualTimeHost, private TraceListener {
  public:
    // Creates the output folder when it is missing and starts its trace; throws
    // std::runtime_error when either cannot be done. The files an earlier run recorded
    // in the folder (FileRecord) are removed, so that every trace and snapshot there
    // belongs to this run. Every output file is created new: a name that is already
    // taken (by a file no run recorded) ends the run with an error.
    HeadlessHost(Adapter adapter, std::vector<KeyStroke> keys,
                 std::optional<std::filesystem::path> outDir);
    ~HeadlessHost() override;

    // Types the next key of the script. When there is none, the program would wait
    // for ever: says so on stderr and ends it with kKeyScriptExhaustedExitCode.
    void waitForInput(int timeoutMs) override;
    void keyTaken(std::uint8_t code, int keyIndex) override;
    // With an output folder the host hears every call, for its trace.
    TraceListener* traceListener() override { return trace_ ? this : nullptr; }
    // Records the exit, writes screen-final and completes the trace; throws
    // std::runtime_error when the output cannot be written.
    void programEnded(int exitCode) override;

  private:
    void traceEvent(const TraceEvent& event) override;
    void writeSnapshot(std::string_view baseName);

    std::vector<KeyStroke> keys_;
    std::size_t nextKey_ = 0;
    std::optional<std::filesystem::path> outDir_;
    std::unique_ptr<FileRecord> record_;
    std::unique_ptr<TraceWriter> trace_;
};

}  // namespace smith
