#include "hosts/headless/headless_host.h"

#include <cstdio>
#include <regex>
#include <stdexcept>
#include <system_error>

#include "hosts/headless/trace_writer.h"
#include "output/snapshot.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace smith {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTraceFileName = "trace.jsonl";
constexpr const char* kFinalSnapshotName = "screen-final";

void createOutputFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        throw std::runtime_error("cannot create the output folder " + folder.string() + ": " +
                                 (error ? error.message() : "a file of that name is in the way"));
    }
}

// Only regular files count: a link of one of our names is never ours, and removing a
// name never follows a link. A file that stays is refused when this run comes to it.
bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

// Only a folder that an earlier run wrote its trace into holds our snapshots; anywhere
// else, files of those names are someone else's.
void removeEarlierRun(const fs::path& folder) {
    const fs::path tracePath = folder / kTraceFileName;
    if (!isRegularFile(tracePath)) {
        return;
    }
    static const std::regex snapshotName(R"(screen-(\d{4,}|final)\.(txt|png))");
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (std::regex_match(entry.path().filename().string(), snapshotName) &&
            isRegularFile(entry.path())) {
            fs::remove(entry.path(), error);
        }
    }
    fs::remove(tracePath, error);
}

}  // namespace

HeadlessHost::HeadlessHost(Adapter adapter, std::vector<KeyStroke> keys,
                           std::optional<fs::path> outDir)
    : VirtualTimeHost(adapter), keys_(std::move(keys)), outDir_(std::move(outDir)) {
    if (outDir_) {
        createOutputFolder(*outDir_);
        removeEarlierRun(*outDir_);
        trace_ = std::make_unique<TraceWriter>(*outDir_ / kTraceFileName);
    }
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::waitForInput(int /*timeoutMs*/) {
    if (nextKey_ == keys_.size()) {
        std::fputs("key script exhausted\n", stderr);
        throw ProgramExit{kKeyScriptExhaustedExitCode};
    }
    const KeyStroke& stroke = keys_[nextKey_++];
    for (std::uint8_t i = 0; i < stroke.length; ++i) {
        queueKey(stroke.codes[i]);
    }
}

void HeadlessHost::keyTaken(std::uint8_t /*code*/, int keyIndex) {
    if (!outDir_) {
        return;
    }
    char baseName[32];
    std::snprintf(baseName, sizeof baseName, "screen-%04d", keyIndex);
    writeSnapshot(baseName);
}

void HeadlessHost::traceEvent(const TraceEvent& event) {
    trace_->write(nowMs(), event);
}

void HeadlessHost::programEnded(int exitCode) {
    if (!outDir_) {
        return;
    }
    trace_->write(nowMs(), TraceEvent{.op = TraceOp::exit, .value = exitCode});
    trace_->finish();
    writeSnapshot(kFinalSnapshotName);
}

void HeadlessHost::writeSnapshot(const char* baseName) {
    fs::path path = *outDir_ / baseName;
    if (!graphicsActive()) {
        writeTextSnapshot(path.replace_extension(".txt"), consoleState());
        return;
    }
#ifdef SMITH_WITH_PNG
    writePngSnapshot(path.replace_extension(".png"), framebuffer());
#endif
}

}  // namespace smith
