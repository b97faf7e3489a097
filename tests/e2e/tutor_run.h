// The harness of the end-to-end tests: runs the built smith-tutor (or dirovo) in a
// fresh temporary folder, with an optional vq.cfg, and hands back its exit code, its
// output, the trace records and the snapshot files.
//
//   TutorRun run = runTutor({.videoConfig = "V", .keys = "  {Esc}"});
//   EXPECT_EQ(run.exitCode, 0);
//   EXPECT_THAT(run.linesWritten(), Contains("Program Aborted..."));
//
// The folder is removed when the TutorRun goes away, unless SMITH_E2E_KEEP is set in
// the environment (its path is then printed, for a look at a failing run).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "temp_folder.h"

namespace smith::e2e {

// One line of trace.jsonl: its time, its op and the op's own fields ("t" and "op" are
// not in the maps, so two records of the same call compare equal at any time).
struct TraceRecord {
    std::int64_t t = 0;  // virtual milliseconds
    std::string op;
    std::map<std::string, std::string, std::less<>> strings;
    std::map<std::string, std::int64_t, std::less<>> integers;

    bool has(std::string_view field) const;
    // The field's value; a missing field (or one of the other kind) fails the test
    // that asked and gives 0 or "".
    std::int64_t integer(std::string_view field) const;
    const std::string& text(std::string_view field) const;
    // The op's field names, sorted: to check a record's exact shape.
    std::vector<std::string> fieldNames() const;
};

// Parses one trace line. Strings decode \uXXXX below 0x100 to that one byte (the
// trace writes every byte outside printable ASCII that way); nullopt when the line is
// not a flat JSON object of strings and integers.
std::optional<TraceRecord> parseTraceLine(std::string_view line);

// A temporary folder, removed with everything in it when destroyed.
using testing::TempFolder;

inline constexpr std::chrono::seconds kDefaultTimeLimit{60};

struct TutorRun;

// Environment variables to set for the run, or (nullopt) to remove; the rest is inherited.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>, std::less<>>;

// An argv or envp for exec: pointers into `strings`, ended by a null pointer.
std::vector<char*> pointersTo(std::vector<std::string>& strings);
// This process's environment with the changes applied.
std::vector<std::string> environmentWith(const EnvironmentChanges& changes);

// The tutorial's keys when every wait is answered with a blank.
inline constexpr const char* kStartupKeys = "  ";  // the credit screen and the introduction
// A section's keys: a pager per page, the schematic page and the end of the sweep per
// example, and a closing page's pager. Empty for a letter that is no section.
std::string keysOfSection(char letter);
// The six sections in the order "A" runs them.
inline constexpr std::string_view kSectionLetters = "RLTMWN";
std::string keysOfAll();

// Where the program's standard output goes: the file the run reads back, a full disk
// (/dev/full), or nowhere (the descriptor closed).
enum class StandardOutput { captured, full, closed };

struct RunOptions {
    // What to run in place of the built smith-tutor (an installed one, a launcher that
    // passes its arguments on to it, or the WebAssembly build under node).
    std::optional<std::filesystem::path> program = std::nullopt;
    // Bytes written to vq.cfg in the work folder before the run; nullopt leaves the
    // file out. Not used with sameFolderAs: vq.cfg stays as the earlier run left it.
    std::optional<std::string> videoConfig = "V";
    // The --keys script; nullopt passes no --keys.
    std::optional<std::string> keys = std::nullopt;
    // Further arguments (for example {"--adapter", "cga"}), after --headless.
    std::vector<std::string> arguments = {};
    bool headless = true;  // pass --headless first
    bool withOut = true;   // pass --out <folder>/out (emptied before the run)
    // Run in the folder of an earlier run, for a second start in the same place.
    const TutorRun* sameFolderAs = nullptr;
    EnvironmentChanges environment = {};
    std::chrono::seconds timeLimit = kDefaultTimeLimit;
    StandardOutput standardOutput = StandardOutput::captured;
    // The most address space the program may take (RLIMIT_AS), for a run out of memory.
    std::optional<std::size_t> memoryLimitBytes = std::nullopt;
};

// What one run of a program left behind.
struct TutorRun {
    std::shared_ptr<TempFolder> folder;
    std::filesystem::path workDir;  // the program's current directory
    std::filesystem::path outDir;   // what --out was given (may not exist)
    int exitCode = -1;              // -1 when it did not exit normally
    bool timedOut = false;          // killed at the time limit
    int signal = 0;                 // the signal that ended it, 0 for a normal exit
    std::string out;                // standard output
    std::string err;                // standard error
    std::vector<TraceRecord> trace;
    std::vector<std::string> badTraceLines;  // lines parseTraceLine rejected

    std::vector<TraceRecord> recordsOf(std::string_view op) const;
    // The writeLine texts in order.
    std::vector<std::string> linesWritten() const;
    // The ops in order, for checking a sequence.
    std::vector<std::string> ops() const;
    // Snapshot taken just before key number keyIndex (from 1), or at the end.
    std::filesystem::path snapshotPath(int keyIndex, std::string_view extension) const;
    std::filesystem::path finalSnapshotPath(std::string_view extension) const;
    // A text snapshot split into its lines (empty when the file is missing).
    std::vector<std::string> textSnapshot(int keyIndex) const;
    std::vector<std::string> finalTextSnapshot() const;
    // Contents of a file in the work folder; nullopt when missing.
    std::optional<std::string> workFile(std::string_view name) const;
};

// smith-tutor (SMITH_TUTOR_PATH, or options.program) with the options; the trace is
// read when there is one.
TutorRun runTutor(const RunOptions& options);
// dirovo (DIROVO_PATH) with exactly these arguments; keys, headless and withOut of the
// options are not used.
TutorRun runDirovo(const std::vector<std::string>& arguments, const RunOptions& options = {});

// Any program with exactly these arguments, as runDirovo runs dirovo.
TutorRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const RunOptions& options = {});

std::string readWholeFile(const std::filesystem::path& path);
// A text's lines, without their line ends.
std::vector<std::string> splitLines(const std::string& text);

}  // namespace smith::e2e
