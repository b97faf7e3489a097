/*
 * Runs a program as a child process in a temporary folder and gathers what it left behind into a
 * TutorRun for the tests to examine. The run functions first prepare the folder, then fork and
 * exec the program with its output sent to files, poll for its end until a deadline, and finally
 * read back stdout, stderr and the trace. Each trace line goes through a small strict parser that
 * yields a record or nothing, and the rejected lines are kept apart. The accessors on records and
 * runs then look things up in that collected data or in the files of the folder, which the run
 * keeps alive by shared ownership.
 */
#include "tutor_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <thread>

// POSIX leaves it to the program to declare this variable. environmentWith() reads it to start
// from the test's own environment.
extern char** environ;

namespace smith::e2e {

namespace fs = std::filesystem;

namespace {

constexpr auto kExitPollInterval = std::chrono::milliseconds(2);
// The status a shell gives for a command it cannot find. A test that sees 127 may be looking at a
// failed set-up in the child, not at a result of the program.
constexpr int kExecFailedExitCode = 127;

// --- The trace reader ----------------------------------------------------------------

class FlatObjectReader {
  public:
    // Holds only a view, so the text must outlive the reader. The position never goes back, which
    // makes a reader good for one read().
    explicit FlatObjectReader(std::string_view text) : text_(text) {}

    // Accepts one flat object whose values are strings or integers; a nested value, true or null
    // fails in readInteger(). Both "t" and "op" are required, and with the right type: "t":"5" is
    // stored as an ordinary string field, so the time still counts as missing. When a name comes
    // twice, the later value of the same type replaces the earlier one.
    std::optional<TraceRecord> read() {
        TraceRecord record;
        bool sawTime = false;
        bool sawOp = false;
        skipBlanks();
        if (!take('{')) {
            return std::nullopt;
        }
        skipBlanks();
        // An empty object skips the field loop, only to be refused at the end for having neither
        // "t" nor "op".
        if (!take('}')) {
            do {
                skipBlanks();
                std::optional<std::string> name = readString();
                skipBlanks();
                if (!name || !take(':')) {
                    return std::nullopt;
                }
                skipBlanks();
                if (peek() == '"') {
                    std::optional<std::string> value = readString();
                    if (!value) {
                        return std::nullopt;
                    }
                    if (*name == "op") {
                        record.op = *value;
                        sawOp = true;
                    } else {
                        record.strings[*name] = *value;
                    }
                } else {
                    std::optional<std::int64_t> value = readInteger();
                    if (!value) {
                        return std::nullopt;
                    }
                    if (*name == "t") {
                        record.t = *value;
                        sawTime = true;
                    } else {
                        record.integers[*name] = *value;
                    }
                }
                // After a comma the loop demands another name, so a trailing comma as in {"t":1,}
                // is refused by readString().
                skipBlanks();
            } while (take(','));
            if (!take('}')) {
                return std::nullopt;
            }
        }
        skipBlanks();
        if (position_ != text_.size() || !sawTime || !sawOp) {
            return std::nullopt;
        }
        return record;
    }

  private:
    // The '\0' at the end matches none of the characters that take() is asked for, so the parser
    // cannot step past the text.
    char peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }

    // Moves on only when the character matches, so a failed attempt leaves the position for the
    // next alternative.
    bool take(char expected) {
        if (peek() != expected) {
            return false;
        }
        ++position_;
        return true;
    }

    void skipBlanks() {
        while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t')) {
            ++position_;
        }
    }

    // The minus sign is optional, but a digit must follow: for "-" alone the position is still at
    // digitsStart and the read fails. A number too large for 64 bits fails through from_chars. Of
    // "1.5" only the 1 is read here, and read() then stops at the point because it is neither a
    // comma nor a brace.
    std::optional<std::int64_t> readInteger() {
        std::size_t start = position_;
        take('-');
        std::size_t digitsStart = position_;
        while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') {
            ++position_;
        }
        std::int64_t value = 0;
        auto [end, error] = std::from_chars(text_.data() + start, text_.data() + position_, value);
        if (position_ == digitsStart || error != std::errc{}) {
            return std::nullopt;
        }
        return value;
    }

    std::optional<unsigned> readHexUnit() {
        // Checked once for all four digits, so the loop can index without looking at the end
        // again.
        if (position_ + 4 > text_.size()) {
            return std::nullopt;
        }
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[position_++];
            // Each digit shifts the earlier ones up by four bits: for 00e9 the value goes 0, 0,
            // 0xe, 0xe9.
            value <<= 4;
            if (c >= '0' && c <= '9') {
                value |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                value |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                value |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return value;
    }

    // Has no one-byte form because readString() calls it only for units from 0x100 up. Two bytes
    // serve below 0x800 and three from there: 0x2014 becomes E2 80 94.
    static void appendUtf8(std::string& out, unsigned unit) {
        if (unit < 0x800) {
            out += static_cast<char>(0xC0 | (unit >> 6));
        } else {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }

    // The trace escapes every byte outside printable ASCII, so a raw one is a fault.
    std::optional<std::string> readString() {
        if (!take('"')) {
            return std::nullopt;
        }
        std::string value;
        while (position_ < text_.size()) {
            // Taken as unsigned so that the range check below compares byte values whether or not
            // plain char is signed.
            auto c = static_cast<unsigned char>(text_[position_++]);
            if (c == '"') {
                return value;
            }
            if (c < 0x20 || c >= 0x80) {
                return std::nullopt;
            }
            if (c != '\\') {
                value += static_cast<char>(c);
                continue;
            }
            if (position_ >= text_.size()) {
                return std::nullopt;
            }
            char escape = text_[position_++];
            switch (escape) {
                case '"':
                    value += '"';
                    break;
                case '\\':
                    value += '\\';
                    break;
                case '/':
                    value += '/';
                    break;
                case 'b':
                    value += '\b';
                    break;
                case 'f':
                    value += '\f';
                    break;
                case 'n':
                    value += '\n';
                    break;
                case 'r':
                    value += '\r';
                    break;
                case 't':
                    value += '\t';
                    break;
                case 'u': {
                    std::optional<unsigned> unit = readHexUnit();
                    if (!unit) {
                        return std::nullopt;
                    }
                    if (*unit < 0x100) {
                        value += static_cast<char>(*unit);
                    } else {
                        appendUtf8(value, *unit);
                    }
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        // The text ended before the closing quote.
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

// --- Running a program ---------------------------------------------------------------

struct ProcessOutcome {
    // Stays -1 when a signal ended the program; a real exit status lies between 0 and 255, so the
    // two cannot be confused.
    int exitCode = -1;
    int signal = 0;
    bool timedOut = false;
};

// Runs the program without a shell; stdin is /dev/null, stdout (as asked) and stderr go
// to files.
ProcessOutcome runProcess(const fs::path& program, const std::vector<std::string>& arguments,
                          const EnvironmentChanges& environment, const fs::path& workDir,
                          const fs::path& stdoutPath, const fs::path& stderrPath,
                          std::chrono::seconds timeLimit, StandardOutput standardOutput,
                          std::optional<std::size_t> memoryLimitBytes) {
    // All strings and pointer arrays are built before the fork, so the child has nothing to
    // allocate and goes through plain system calls to execve. The pointers refer into argv and
    // environmentEntries, which must not change after this.
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<std::string> environmentEntries = environmentWith(environment);
    std::vector<char*> environmentPointers = pointersTo(environmentEntries);
    std::string workDirText = workDir.string();
    std::string stdoutText = stdoutPath.string();
    std::string stderrText = stderrPath.string();

    pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed: " << std::strerror(errno);
        return {};
    }
    if (pid == 0) {
        // The files are opened before chdir, so relative output paths are resolved against the
        // test's own directory and not against workDir.
        int input = open("/dev/null", O_RDONLY);
        // Writes to /dev/full fail with ENOSPC, which lets a test see how the program handles a
        // full disk.
        int output = standardOutput == StandardOutput::full
                         ? open("/dev/full", O_WRONLY)
                         : open(stdoutText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int errors = open(stderrText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (input < 0 || output < 0 || errors < 0 || dup2(input, STDIN_FILENO) < 0 ||
            dup2(output, STDOUT_FILENO) < 0 || dup2(errors, STDERR_FILENO) < 0 ||
            chdir(workDirText.c_str()) != 0) {
            _exit(kExecFailedExitCode);
        }
        // The output file has been created by now, so reading it back later simply finds it empty.
        if (standardOutput == StandardOutput::closed) {
            close(STDOUT_FILENO);
        }
        // Limits the address space, and the limit survives execve. It comes last so that the
        // set-up above does not run under it.
        if (memoryLimitBytes) {
            const rlimit limit{.rlim_cur = *memoryLimitBytes, .rlim_max = *memoryLimitBytes};
            if (setrlimit(RLIMIT_AS, &limit) != 0) {
                _exit(kExecFailedExitCode);
            }
        }
        // There is no search in PATH, and a relative program path would be looked up from workDir
        // after the chdir. execve returns only on failure, hence the exit right after it.
        execve(argvPointers[0], argvPointers.data(), environmentPointers.data());
        _exit(kExecFailedExitCode);
    }

    ProcessOutcome outcome;
    auto deadline = std::chrono::steady_clock::now() + timeLimit;
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child is still running, so the loop can watch the
    // deadline between polls.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // The child has not been reaped yet, so its pid cannot have passed to another process.
            // The blocking wait that follows collects it and leaves no zombie; the outcome then
            // normally carries both timedOut and SIGKILL as the signal.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            outcome.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(kExitPollInterval);
    }
    if (WIFEXITED(status)) {
        outcome.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

// A missing trace is no failure, since a run may be started without an output folder. Lines that
// do not parse go to badTraceLines for the test to judge instead of failing here.
void readTrace(TutorRun& run) {
    fs::path tracePath = run.outDir / "trace.jsonl";
    if (!fs::exists(tracePath)) {
        return;
    }
    for (const std::string& line : splitLines(readWholeFile(tracePath))) {
        if (std::optional<TraceRecord> record = parseTraceLine(line)) {
            run.trace.push_back(std::move(*record));
        } else {
            run.badTraceLines.push_back(line);
        }
    }
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        ADD_FAILURE() << "cannot write " << path;
    }
}

// A fresh folder (or the earlier run's) with work/ in it and, when asked, work/vq.cfg.
TutorRun prepareRun(const RunOptions& options) {
    TutorRun run;
    // Sharing the pointer keeps the folder on disk until the last run that uses it is gone.
    if (options.sameFolderAs != nullptr) {
        run.folder = options.sameFolderAs->folder;
    } else {
        run.folder = std::make_shared<TempFolder>("smith-e2e");
    }
    run.workDir = run.folder->path() / "work";
    run.outDir = run.folder->path() / "out";
    fs::create_directories(run.workDir);
    // Removed even when the folder is reused, so that an earlier run's trace and snapshots cannot
    // pass for this one's. The work folder stays, which lets a second run find the files the first
    // one wrote.
    fs::remove_all(run.outDir);
    // In a reused folder vq.cfg stays as the earlier run left it, and videoConfig has no effect.
    if (options.sameFolderAs == nullptr && options.videoConfig) {
        writeFile(run.workDir / "vq.cfg", *options.videoConfig);
    }
    return run;
}

TutorRun runPrepared(TutorRun run, const fs::path& program,
                     const std::vector<std::string>& arguments, const RunOptions& options) {
    fs::path stdoutPath = run.folder->path() / "stdout.txt";
    fs::path stderrPath = run.folder->path() / "stderr.txt";
    std::chrono::seconds timeLimit = options.timeLimit;
    ProcessOutcome outcome =
        runProcess(program, arguments, options.environment, run.workDir, stdoutPath, stderrPath,
                   timeLimit, options.standardOutput, options.memoryLimitBytes);
    run.exitCode = outcome.exitCode;
    run.signal = outcome.signal;
    run.timedOut = outcome.timedOut;
    run.out = readWholeFile(stdoutPath);
    run.err = readWholeFile(stderrPath);
    readTrace(run);
    // Not fatal, so the caller still gets the run with whatever output and trace the program wrote
    // before it was killed.
    EXPECT_FALSE(run.timedOut) << program << " was killed after " << timeLimit.count() << " s";
    return run;
}

}  // namespace

// A newline at the end adds no empty line, but empty lines in between are kept: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The pointers lead into the caller's strings, so that vector must outlive the result and stay
// unchanged. The closing null is what execve needs to find the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// A change with a value sets the variable, and one without a value removes it; everything else is
// inherited from the test process.
std::vector<std::string> environmentWith(const EnvironmentChanges& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view text(*entry);
        std::string_view name = text.substr(0, text.find('='));
        // Variables to be changed are left out here and added below, so the child does not get two
        // entries for one name.
        if (!changes.contains(name)) {
            entries.emplace_back(text);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            entries.push_back(name + "=" + *value);
        }
    }
    return entries;
}

// --- TraceRecord -----------------------------------------------------------------------

bool TraceRecord::has(std::string_view field) const {
    return strings.contains(field) || integers.contains(field);
}

// A missing field fails the test but still returns a 0, so the test runs on. Ask has() first where
// the field may rightly be absent.
std::int64_t TraceRecord::integer(std::string_view field) const {
    auto found = integers.find(field);
    if (found == integers.end()) {
        ADD_FAILURE() << "trace record \"" << op << "\" at t=" << t << " has no integer field "
                      << field;
        return 0;
    }
    return found->second;
}

const std::string& TraceRecord::text(std::string_view field) const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string kNone;
    auto found = strings.find(field);
    if (found == strings.end()) {
        ADD_FAILURE() << "trace record \"" << op << "\" at t=" << t << " has no string field "
                      << field;
        return kNone;
    }
    return found->second;
}

// Leaves out "t" and "op", which the parser stores in members of their own. Strings and integers
// are merged and sorted by name, so the order on the trace line does not matter.
std::vector<std::string> TraceRecord::fieldNames() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : strings) {
        names.push_back(name);
    }
    for (const auto& [name, value] : integers) {
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<TraceRecord> parseTraceLine(std::string_view line) {
    return FlatObjectReader(line).read();
}

// --- TutorRun ------------------------------------------------------------------------

std::vector<TraceRecord> TutorRun::recordsOf(std::string_view op) const {
    std::vector<TraceRecord> matching;
    std::copy_if(trace.begin(), trace.end(), std::back_inserter(matching),
                 [op](const TraceRecord& record) { return record.op == op; });
    return matching;
}

std::vector<std::string> TutorRun::linesWritten() const {
    std::vector<std::string> lines;
    for (const TraceRecord& record : recordsOf("writeLine")) {
        lines.push_back(record.text("text"));
    }
    return lines;
}

std::vector<std::string> TutorRun::ops() const {
    std::vector<std::string> names;
    for (const TraceRecord& record : trace) {
        names.push_back(record.op);
    }
    return names;
}

fs::path TutorRun::snapshotPath(int keyIndex, std::string_view extension) const {
    char name[32];
    // The index is padded to four digits: 7 with "txt" gives screen-0007.txt. The extension is
    // passed with its length because a string_view need not end in a null.
    std::snprintf(name, sizeof name, "screen-%04d.%.*s", keyIndex,
                  static_cast<int>(extension.size()), extension.data());
    return outDir / name;
}

fs::path TutorRun::finalSnapshotPath(std::string_view extension) const {
    return outDir / ("screen-final." + std::string(extension));
}

std::vector<std::string> TutorRun::textSnapshot(int keyIndex) const {
    fs::path path = snapshotPath(keyIndex, "txt");
    // A missing snapshot gives no lines, just as an empty file does; check snapshotPath() where
    // the difference matters.
    return fs::exists(path) ? splitLines(readWholeFile(path)) : std::vector<std::string>{};
}

std::vector<std::string> TutorRun::finalTextSnapshot() const {
    fs::path path = finalSnapshotPath("txt");
    return fs::exists(path) ? splitLines(readWholeFile(path)) : std::vector<std::string>{};
}

std::optional<std::string> TutorRun::workFile(std::string_view name) const {
    fs::path path = workDir / name;
    // Tells a file that was never written (nullopt) from one that is empty ("").
    if (!fs::exists(path)) {
        return std::nullopt;
    }
    return readWholeFile(path);
}

// --- Running -------------------------------------------------------------------------

std::string keysOfSection(char letter) {
    struct SectionKeys {
        char letter;
        int keys;
    };
    // Number of key presses that each section takes; 'L', for example, gives 3 * 3 + 1 = 10
    // spaces. A letter outside the table gives an empty string. The counts must follow the
    // program's pages, or a run has too few or too many keys.
    constexpr SectionKeys kSections[] = {
        {'R', 4 * 3}, {'L', 3 * 3 + 1}, {'T', 5 * 3},
        {'M', 4 * 3}, {'W', 6 * 3 + 1}, {'N', (2 + 2) + (1 + 2)},
    };
    for (const SectionKeys& section : kSections) {
        if (section.letter == letter) {
            return std::string(static_cast<std::size_t>(section.keys), ' ');
        }
    }
    return {};
}

std::string keysOfAll() {
    std::string keys;
    for (char letter : kSectionLetters) {
        keys += keysOfSection(letter);
    }
    return keys;
}

TutorRun runTutor(const RunOptions& options) {
    // Comes first because the --out argument needs the run's outDir.
    TutorRun run = prepareRun(options);
    std::vector<std::string> arguments;
    if (options.headless) {
        arguments.push_back("--headless");
    }
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    // An empty key string is still passed on, as an empty argument; only an unset one leaves the
    // option out. No shell is involved, so the spaces in it need no quoting.
    if (options.keys) {
        arguments.push_back("--keys");
        arguments.push_back(*options.keys);
    }
    if (options.withOut) {
        arguments.push_back("--out");
        arguments.push_back(run.outDir.string());
    }
    return runPrepared(std::move(run), options.program.value_or(SMITH_TUTOR_PATH), arguments,
                       options);
}

TutorRun runDirovo(const std::vector<std::string>& arguments, const RunOptions& options) {
    return runProgram(DIROVO_PATH, arguments, options);
}

// Passes the arguments exactly as given: the options headless, keys, withOut, program and
// arguments have no effect here, while those for the folder, environment and limits do.
TutorRun runProgram(const fs::path& program, const std::vector<std::string>& arguments,
                    const RunOptions& options) {
    return runPrepared(prepareRun(options), program, arguments, options);
}

// A file that cannot be opened reads as an empty string without failing the test. Binary mode
// keeps the bytes as they were written.
std::string readWholeFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace smith::e2e
