// The command line's lesson-file work: the two commands that run no tutorial, and the
// check of --lessons before a run. Each writes its report to the streams it is given.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "lessons/exercise_report.h"

namespace smith {

// How a command ended; main turns it into the exit code.
enum class LessonCommandResult : std::uint8_t {
    done,
    refused,  // a file with problems, or one that would be written over
    failed,   // the file could not be written
};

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

// --report: the file each exercise's result goes to, created new before the run and
// listened to by the exercises; nothing, with the reason on `err`, when it cannot be.
std::unique_ptr<ExerciseReport> openExerciseReport(const std::string& fileName, std::ostream& err);

}  // namespace smith
