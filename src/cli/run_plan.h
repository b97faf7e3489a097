// What both programs run once their arguments are read, the command line's (main.cpp)
// and the web page's (page_main.cpp): a lesson file's sections with the report of its
// exercises, or the workbench on a file's network, each refused before any screen when
// it cannot be. One routine, so that the two programs run alike and end with the same
// exit codes (cli/exit_codes.h).
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "lessons/exercise_report.h"
#include "platform/host.h"

namespace smith {

struct RunPlan {
    std::optional<std::string> lessons;  // --lessons FILE: its sections, not the built-in ones
    std::optional<std::string> report;   // --report FILE or DIR/: its exercises' results
    std::optional<std::string> student;  // --student NAME: whose results they are
    // --explore [FILE]: the workbench, its form from the file ("": the default network).
    std::optional<std::string> explore;
    // --shared-link FILE (the page's): the workbench on a link's lesson, its problems
    // listed rather than refused.
    std::optional<std::string> sharedLink;
};

// A run made ready: the lesson file loaded, its report open, the workbench's form filled.
class PreparedRun {
  public:
    // Whether the run may start; else the exit code to end with, the reason said.
    bool ready() const { return exitCode_ == 0; }
    int exitCode() const { return exitCode_; }
    // The program on the host until it ends (the workbench or the tutorial): its exit code.
    int runOn(Host& host) const;

  private:
    friend PreparedRun prepareRun(const RunPlan& plan, std::ostream& errors);

    int exitCode_ = 0;
    bool workbench_ = false;
    std::unique_ptr<ExerciseReport> report_;  // told of each exercise while the run lasts
};

// Loads --lessons, opens --report, prepares --explore or --shared-link, in that order;
// the first refusal ends it, its reason on `errors`.
PreparedRun prepareRun(const RunPlan& plan, std::ostream& errors);

}  // namespace smith
