// The command line: what a run asks for, or the answer (help, version, a usage error)
// to give at once. Parsing runs nothing and prints nothing, so it is tested as it is.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/adapter_names.h"
#include "cli/exit_codes.h"
#include "cli/host_table.h"
#include "cli/run_plan.h"
#include "lessons/lesson_commands.h"
#include "platform/host.h"

namespace smith {

// What this build can do besides showing the tutorial.
struct ProgramFeatures {
    bool handoutExport = false;  // --export
    bool scormExport = false;    // --export-scorm
};

struct CommandLine {
    const HostEntry* host = nullptr;  // --window, --terminal, --headless; nullptr: the default
    std::string adapter = "auto";     // as given; resolveAdapter gives the card
    HostRequest hostRequest;          // its adapter still to be resolved
    RunPlan plan;                     // --lessons, --report, --student, --explore: what the run is
    std::optional<std::string> writeLessons;  // write the built-in tutorial there
    std::optional<std::string> checkLessons;  // check this lesson file, run nothing
    std::optional<std::filesystem::path> exportDir;
    bool answers = false;  // --answers: the handout shows each exercise's solution
    std::optional<std::filesystem::path> scormFile;  // the lesson's package for a platform
    std::optional<std::filesystem::path> site;       // the browser build it packages
    std::vector<std::string> gradebook;              // merge these report files, run nothing
    std::optional<std::string> gradebookCsv;         // --out with --gradebook: the CSV file
};

// Help, the version or a usage error: what to print, and the exit code.
struct ImmediateAnswer {
    int exitCode = 0;
    std::string standardOutput;
    std::string standardError;
};

struct ParsedCommandLine {
    std::optional<CommandLine> run;  // nullopt: give `answer` and end
    ImmediateAnswer answer;
};

// `arguments` without the program's name.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments,
                                   const ProgramFeatures& features);

// The host asked for, else the default (startDefaultHost), started.
std::unique_ptr<Host> startHost(const CommandLine& commandLine);

}  // namespace smith
