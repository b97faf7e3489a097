// What the web page hands its program: the card the visitor chose, and the lesson file
// it put into the program's file system, as --adapter CARD and --lessons FILE, with
// --report FILE for the exercises' results (--student NAME: whose they are); or
// --explore [FILE] for the workbench, or --shared-link FILE for the workbench on a
// link's lesson (its problems listed, not refused). Each value may also follow an
// equals sign. The page has no other options, no help and no host to pick.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/run_plan.h"

namespace smith {

// The options, as the page passes them (its page-constants.js has them from here).
inline constexpr std::string_view kAdapterOption = "--adapter";
inline constexpr std::string_view kLessonsOption = "--lessons";
inline constexpr std::string_view kReportOption = "--report";
inline constexpr std::string_view kStudentOption = "--student";
inline constexpr std::string_view kExploreOption = "--explore";
inline constexpr std::string_view kSharedLinkOption = "--shared-link";

struct PageRun {
    std::string adapter = "auto";  // one of adapterNames()
    RunPlan plan;                  // the student is a learning platform's
};

// `arguments` without the program's name. nullopt, with "smith-tutor: ..." and a line
// end in `problem`, for an argument that is none of these or a value that is missing,
// repeated or not a card.
std::optional<PageRun> readPageArguments(std::span<const std::string> arguments,
                                         std::string& problem);

}  // namespace smith
