// The command line's lesson-file work: the two commands that run no tutorial, and the
// check of --lessons before a run. Each writes its report to the streams it is given.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "lessons/exercise_report.h"

namespace smith {

// How a command ended; main turns it into the exit code.
enum class LessonCommandResult : std::uint8_t {
    done,
    refused,  // a file with problems, or one that would be written over
    failed,   // the file could not be written
};

// "smith-tutor: FILE exists already; it is not overwritten" (EEXIST), or "... cannot be
// created: REASON": why a file that is only ever created new was not.
std::string notCreatedText(const std::string& fileName, int errorNumber);

// --check-lessons: "FILE: ok: S sections, E examples" and where each example's sweep
// ends on `out`, or every problem on `err` as FILE:LINE:COLUMN: message; warnings go to
// `err` in either case.
LessonCommandResult checkLessonsCommand(const std::string& fileName, std::ostream& out,
                                        std::ostream& err);

// --write-lessons: the built-in tutorial as a new lesson file. An existing name, a link
// among them, is never written over; a file begun and not finished is removed.
LessonCommandResult writeLessonsCommand(const std::string& fileName, std::ostream& err);

// --lessons: the file's sections become the ones the menu offers; refused, with every
// problem on `err`, when it has any.
LessonCommandResult loadLessonsForRun(const std::string& fileName, std::ostream& err);

// --report FILE or --report DIR/ (a name that ends in "/" or is a folder), and
// --student NAME.
struct ReportRequest {
    std::string target;
    std::optional<std::string> student;
};

// --report, after loadLessonsForRun: the report the exercises of the loaded lesson file
// are told of. Checked before the run (a FILE that exists already, a folder that cannot
// be written into, a name --student cannot take), so that the refusal comes before any
// screen; nothing, with the reason on `err`, when it is refused. A missing DIR is made.
std::unique_ptr<ExerciseReport> openExerciseReport(const ReportRequest& request, std::ostream& err);

}  // namespace smith
