// The command line's work for a teacher: the gradebook of a class's report files, and the
// package of a lesson for a learning platform. Each writes its report to the streams it
// is given.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "lessons/lesson_commands.h"

namespace smith {

// A report file larger than this is refused unread: a class's year of runs is far less.
inline constexpr std::size_t kLargestReportFileBytes = 16 * 1024 * 1024;

// --gradebook FILE... [--out FILE.csv]: the CSV to `csvFile`, created new, or to `out`;
// every refused line on `err` as FILE:LINE: why. Refused when any line was (the
// gradebook then holds the others) or when nothing could be taken at all.
LessonCommandResult gradebookCommand(const std::vector<std::string>& reportFiles,
                                     const std::optional<std::string>& csvFile, std::ostream& out,
                                     std::ostream& err);

}  // namespace smith
