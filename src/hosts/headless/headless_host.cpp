/*
 * Feeds a scripted list of keys to the program in virtual time and, when given an output folder,
 * leaves a trace and screen snapshots there. The constructor clears what an earlier run recorded
 * before it opens the new record and trace. Keys go out through waitForInput, and keyTaken and
 * programEnded write the snapshots. outDir_, record_ and trace_ are set together, so a test of one
 * answers for all three.
 */
#include "hosts/headless/headless_host.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>

#include "hosts/headless/trace_writer.h"
#include "output/file_record.h"
#include "output/snapshot.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace smith {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTraceFileName = "trace.jsonl";
constexpr std::string_view kFinalSnapshotName = "screen-final";
// The record of what a run wrote into its folder: only those files are an earlier run's.
constexpr const char* kRecordName = ".smith-tutor-run";
constexpr std::string_view kRecordHeading =
    "smith-tutor --out: the files below were written by a headless run and are replaced by "
    "the next one\n";

constexpr std::string_view kKeySnapshotStart = "screen-";
constexpr std::size_t kLeastKeySnapshotDigits = 4;

// "screen-0001": the snapshot before the first key, four digits or more.
bool isKeySnapshotName(std::string_view baseName) {
    if (!baseName.starts_with(kKeySnapshotStart)) {
        return false;
    }
    const std::string_view digits = baseName.substr(kKeySnapshotStart.size());
    // "screen-final" shares the prefix but fails here, as its tail is not digits; isRunOutputName
    // matches it by its full name.
    return digits.size() >= kLeastKeySnapshotDigits &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The width pads but never cuts: 7 gives "screen-0007", 12345 gives "screen-12345", which
// isKeySnapshotName accepts too.
std::string keySnapshotName(int keyIndex) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*d", static_cast<int>(kLeastKeySnapshotDigits),
                  keyIndex);
    return std::string(kKeySnapshotStart) + digits;
}

// The names a run writes: its trace, and a snapshot, text or picture, at each key and
// at the end.
bool isRunOutputName(std::string_view name) {
    if (name == kTraceFileName) {
        return true;
    }
    for (std::string_view ending : {".txt", ".png"}) {
        if (name.ends_with(ending)) {
            const std::string_view baseName = name.substr(0, name.size() - ending.size());
            return baseName == kFinalSnapshotName || isKeySnapshotName(baseName);
        }
    }
    return false;
}

void createOutputFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        throw std::runtime_error("cannot create the output folder " + folder.string() + ": " +
                                 (error ? error.message() : "a file of that name is in the way"));
    }
}

}  // namespace

HeadlessHost::HeadlessHost(Adapter adapter, std::vector<KeyStroke> keys,
                           std::optional<fs::path> outDir)
    : VirtualTimeHost(adapter), keys_(std::move(keys)), outDir_(std::move(outDir)) {
    if (outDir_) {
        createOutputFolder(*outDir_);
        // This must come before the trace is opened: TraceWriter refuses an existing file, so an
        // earlier run's trace.jsonl would stop this one.
        if (auto earlier =
                readFileRecord(*outDir_ / kRecordName, kRecordHeading, isRunOutputName)) {
            removeRecordedFiles(*outDir_, kRecordName, *earlier);
        }
        record_ = std::make_unique<FileRecord>(*outDir_, kRecordName, kRecordHeading);
        trace_ = std::make_unique<TraceWriter>(*outDir_ / kTraceFileName);
        // Recorded only once the file has been created, so a file that was already there under
        // this name never enters the record.
        record_->add(kTraceFileName);
    }
}

// Defined here, where FileRecord and TraceWriter are complete types; the header only declares
// them, and unique_ptr needs the full type to delete.
HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::waitForInput(int /*timeoutMs*/) {
    if (nextKey_ == keys_.size()) {
        std::fputs("key script exhausted\n", stderr);
        throw ProgramExit{kKeyScriptExhaustedExitCode, ExitCause::keysRanOut};
    }
    // One call queues a whole stroke, so the 0 and the scan code of a key such as {Up} stay
    // together.
    const KeyStroke& stroke = keys_[nextKey_++];
    for (std::uint8_t i = 0; i < stroke.length; ++i) {
        queueKey(stroke.codes[i]);
    }
}

void HeadlessHost::keyTaken(std::uint8_t /*code*/, int keyIndex) {
    if (!outDir_) {
        return;
    }
    writeSnapshot(keySnapshotName(keyIndex));
}

// trace_ needs no test, since traceListener() hands out this object only when there is a trace.
void HeadlessHost::traceEvent(const TraceEvent& event) {
    trace_->write(nowMs(), event);
}

void HeadlessHost::programEnded(int exitCode) {
    if (!outDir_) {
        return;
    }
    // The exit line has to precede finish(), which closes the trace; the record is finished last
    // so that it includes the final snapshot.
    trace_->write(nowMs(), TraceEvent{.op = TraceOp::exit, .value = exitCode});
    trace_->finish();
    writeSnapshot(kFinalSnapshotName);
    record_->finish();
}

// Needs outDir_ to be set, which both callers check first. In graphics mode a build without
// SMITH_WITH_PNG writes and records nothing.
void HeadlessHost::writeSnapshot(std::string_view baseName) {
    const std::string name(baseName);
    if (!graphicsActive()) {
        writeTextSnapshot(*outDir_ / (name + ".txt"), consoleState());
        record_->add(name + ".txt");
        return;
    }
#ifdef SMITH_WITH_PNG
    writePngSnapshot(*outDir_ / (name + ".png"), framebuffer());
    record_->add(name + ".png");
#endif
}

}  // namespace smith
