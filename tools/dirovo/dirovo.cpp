// dirovo: the installation program. Writes vq.cfg, the one-letter video configuration
// that the tutorial reads from its current folder.
//
//   dirovo [cga|ega|vga|hercules]
//
// Without an argument it asks, when a terminal is there to answer, in the words the
// workbench's start-up asks with where it finds no vq.cfg. The file is written whole or
// not at all: a temporary file beside it, then a rename over it.

#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "output/replaced_file.h"
#include "output/standard_output.h"
#include "prompts/adapter_question.h"
#include "prompts/product.h"
#include "prompts/video_choices.h"

namespace {

using smith::AdapterAnswer;
using smith::kVideoChoices;
using smith::VideoChoice;

constexpr const char* kConfigFile = smith::kVideoConfigFile;
constexpr int kSuccessExitCode = 0;
constexpr int kFailureExitCode = 1;
constexpr int kUsageExitCode = 2;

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
    std::cout << smith::installerTitle() << "\n" << smith::kNoticeOfRights << "\n\n";
}

// The numbered menu; nullptr when the user gives up (an empty line, q, or end of input).
const VideoChoice* askForAdapter() {
    printBanner();
    std::cout << smith::kAdapterQuestion << "\n";
    for (std::size_t i = 0; i < kVideoChoices.size(); ++i) {
        std::cout << smith::adapterChoiceLine(i) << "\n";
    }
    for (;;) {
        std::cout << smith::adapterChoicePrompt() << std::flush;
        std::string typed;
        if (!std::getline(std::cin, typed)) {
            std::cout << "\n";  // end of input: no Enter has ended the question's line
            return nullptr;
        }
        const AdapterAnswer answer = smith::readAdapterAnswer(typed);
        switch (answer.kind) {
            case AdapterAnswer::Kind::chosen:
                return answer.choice;
            case AdapterAnswer::Kind::cancelled:
                return nullptr;
            case AdapterAnswer::Kind::unclear:
                break;
        }
        std::cout << smith::adapterChoiceComplaint() << "\n";
    }
}

// How a run ended: its exit code, and whether it wrote vq.cfg.
struct Outcome {
    int exitCode;
    bool written = false;
};

Outcome install(const VideoChoice& adapter) {
    if (const std::optional<smith::ReplaceFailure> failure =
            smith::replaceWholeFile(kConfigFile, std::string_view(&adapter.letter, 1))) {
        std::cerr << "dirovo: " << failure->message << "; " << kConfigFile << " is unchanged\n";
        return {kFailureExitCode};
    }
    std::cout << smith::videoConfigWrittenLine(adapter) << "\n";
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
        const VideoChoice* adapter = smith::videoChoiceNamed(argument);
        if (adapter == nullptr) {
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
    const VideoChoice* adapter = askForAdapter();
    if (adapter == nullptr) {
        std::cout << smith::nothingChosenLine() << "\n";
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
