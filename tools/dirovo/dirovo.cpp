// dirovo: the installation program. Writes vq.cfg, the one-letter video configuration
// that the tutorial reads from its current folder.
//
//   dirovo [cga|ega|vga|hercules]
//
// Without an argument it asks, when a terminal is there to answer. The file is written
// whole or not at all: a temporary file beside it, then a rename over it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "output/standard_output.h"
#include "prompts/product.h"
#include "prompts/video_choices.h"

namespace {

using smith::kVideoChoices;
using smith::VideoChoice;

constexpr const char* kConfigFile = smith::kVideoConfigFile;
constexpr std::string_view kTemporarySuffix = ".XXXXXX";  // mkstemp's pattern
constexpr int kSuccessExitCode = 0;
constexpr int kFailureExitCode = 1;
constexpr int kUsageExitCode = 2;
constexpr mode_t kNewFilePermissions = 0666;  // before the umask, as any new file

void printUsage(std::ostream& out) {
    out << "Usage: dirovo [";
    for (std::size_t i = 0; i < kVideoChoices.size(); ++i) {
        out << (i == 0 ? "" : "|") << kVideoChoices[i].installerArgument;
    }
    out << "]\n"
           "\n"
           "Writes vq.cfg in the current folder: the video configuration that tells the\n"
        << smith::kProductName
        << " Smith Chart Tutorial which graphics adapter this PC has. Without an\n"
           "argument it asks which one (a terminal must be there to answer).\n"
           "\n"
           "Exit codes: 0 written (also when this program's messages could not be shown),\n"
           "1 not written (a write failure, or no choice made) or the usage not shown,\n"
           "2 a bad argument, or no argument and no terminal.\n";
}

void printBanner() {
    std::cout << smith::kProductName << " video installation\n" << smith::kNoticeOfRights << "\n\n";
}

std::string lowerCase(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

std::optional<VideoChoice> adapterNamed(std::string_view name) {
    std::string lowered = lowerCase(name);
    for (const VideoChoice& adapter : kVideoChoices) {
        if (lowered == adapter.installerArgument) {
            return adapter;
        }
    }
    return std::nullopt;
}

// The numbered menu; nullopt when the user gives up (an empty line, q, or end of input).
std::optional<VideoChoice> askForAdapter() {
    printBanner();
    std::cout << "Which graphics adapter does this PC have?\n";
    for (std::size_t i = 0; i < kVideoChoices.size(); ++i) {
        std::cout << "  " << i + 1 << "  " << kVideoChoices[i].displayName << "\n";
    }
    for (;;) {
        std::cout << "Choice (1-" << kVideoChoices.size() << ", Enter to cancel): " << std::flush;
        std::string answer;
        if (!std::getline(std::cin, answer)) {
            std::cout << "\n";  // end of input: no Enter has ended the question's line
            return std::nullopt;
        }
        if (answer.empty() || lowerCase(answer) == "q") {
            return std::nullopt;
        }
        if (answer.size() == 1 && answer[0] >= '1' &&
            answer[0] < static_cast<char>('1' + kVideoChoices.size())) {
            return kVideoChoices[static_cast<std::size_t>(answer[0] - '1')];
        }
        if (std::optional<VideoChoice> named = adapterNamed(answer)) {
            return named;
        }
        std::cout << "Please type a number from 1 to " << kVideoChoices.size() << ".\n";
    }
}

mode_t newFilePermissions() {
    mode_t mask = umask(0);
    umask(mask);
    return kNewFilePermissions & ~mask;
}

// Returns an empty string on success, else what failed; leaves no temporary file.
std::string writeConfigAtomically(char letter) {
    std::string temporaryName = std::string(kConfigFile) + std::string(kTemporarySuffix);
    int descriptor = mkstemp(temporaryName.data());
    if (descriptor < 0) {
        return std::string("cannot create a file in this folder: ") + std::strerror(errno);
    }
    const char* failedStep = nullptr;
    if (fchmod(descriptor, newFilePermissions()) != 0) {
        failedStep = "cannot set the permissions of ";
    } else if (write(descriptor, &letter, 1) != 1 || fsync(descriptor) != 0) {
        failedStep = "cannot write ";
    }
    int savedErrno = errno;
    if (close(descriptor) != 0 && failedStep == nullptr) {
        failedStep = "cannot write ";
        savedErrno = errno;
    }
    if (failedStep == nullptr && std::rename(temporaryName.c_str(), kConfigFile) != 0) {
        failedStep = "cannot replace ";
        savedErrno = errno;
    }
    if (failedStep != nullptr) {
        unlink(temporaryName.c_str());
        return std::string(failedStep) + kConfigFile + ": " + std::strerror(savedErrno);
    }
    return {};
}

// How a run ended: its exit code, and whether it wrote vq.cfg.
struct Outcome {
    int exitCode;
    bool written = false;
};

Outcome install(const VideoChoice& adapter) {
    std::string failure = writeConfigAtomically(adapter.letter);
    if (!failure.empty()) {
        std::cerr << "dirovo: " << failure << "; " << kConfigFile << " is unchanged\n";
        return {kFailureExitCode};
    }
    std::cout << kConfigFile << " written for " << adapter.displayName << " (" << adapter.letter
              << ")\n";
    return {kSuccessExitCode, true};
}

Outcome runInstaller(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "dirovo: one argument at most\n";
        printUsage(std::cerr);
        return {kUsageExitCode};
    }
    if (argc == 2) {
        std::string_view argument = argv[1];
        if (argument == "--help" || argument == "-h") {
            printUsage(std::cout);
            return {kSuccessExitCode};
        }
        std::optional<VideoChoice> adapter = adapterNamed(argument);
        if (!adapter) {
            std::cerr << "dirovo: unknown adapter \"" << argument << "\"\n";
            printUsage(std::cerr);
            return {kUsageExitCode};
        }
        return install(*adapter);
    }
    if (isatty(STDIN_FILENO) != 1) {
        std::cerr << "dirovo: name the adapter (no terminal to ask on)\n";
        printUsage(std::cerr);
        return {kUsageExitCode};
    }
    std::optional<VideoChoice> adapter = askForAdapter();
    if (!adapter) {
        std::cout << "Nothing chosen; " << kConfigFile << " is unchanged.\n";
        return {kFailureExitCode};
    }
    return install(*adapter);
}

}  // namespace

// Lost messages are reported; once vq.cfg is written they do not make the run a failure,
// since a failure means the file was not written.
int main(int argc, char** argv) {
    const Outcome outcome = runInstaller(argc, argv);
    if (!smith::flushStandardOutput("dirovo")) {
        if (outcome.written) {
            std::cerr << "dirovo: " << kConfigFile << " was written all the same\n";
        } else if (outcome.exitCode == kSuccessExitCode) {
            return kFailureExitCode;
        }
    }
    return outcome.exitCode;
}
