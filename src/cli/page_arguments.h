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

namespace smith {

struct PageRun {
    std::string adapter = "auto";           // one of adapterNames()
    std::optional<std::string> lessons;     // run this lesson file's sections
    std::optional<std::string> report;      // the exercises' results, one JSON line each
    std::optional<std::string> student;     // whose results they are (a learning platform's)
    std::optional<std::string> explore;     // the workbench, from this file ("": the default)
    std::optional<std::string> sharedLink;  // the workbench, from a shared link's lesson
};

// `arguments` without the program's name. nullopt, with "smith-tutor: ..." and a line
// end in `problem`, for an argument that is none of these or a value that is missing,
// repeated or not a card.
std::optional<PageRun> readPageArguments(std::span<const std::string> arguments,
                                         std::string& problem);

}  // namespace smith
