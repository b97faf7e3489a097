// The results of a run's exercises (--report FILE or --report DIR/): one JSON line for
// each exercise as it ends, so that a run cut short keeps every result before it. Each
// line says whose it is, of which lesson file and program, and how the exercise ended.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lessons/lesson_book.h"
#include "tutorial/exercise.h"

namespace smith {

// The lesson file that the results are of: {"title", "file", "sha256", "exercises"}.
struct LessonIdentity {
    std::string title{};  // UTF-8; empty: the file has none (null in the line)
    std::string file{};   // its name, without its folders
    std::string sha256{};
    std::vector<std::int16_t> exercises{};  // the numbers of its exercises, in the menu's order
};

// The identity of a book read from `file` (readLessonFile gave it its digest).
LessonIdentity lessonIdentity(const LessonBook& book, const std::filesystem::path& file);
// {"title": ..., "file": ..., "sha256": ..., "exercises": [...]}: the lesson as a report
// line names it (and the site's list of its lesson files).
std::string lessonJson(const LessonIdentity& lesson);

// What a line says besides the result itself.
struct ReportedRun {
    int attempt = 1;                       // of this exercise in this run
    std::optional<std::string> student{};  // UTF-8; none: null
    const LessonIdentity* lesson = nullptr;
    std::optional<std::string> endedAt{};  // "2026-05-04T10:22:31Z"; none under virtual time
};

// {"example": 301, "met": true, "gave_up": false, "checks": 2, "values": {"a": 4.5},
//  "vswr": 1.13, "gamma": 0.061, "return_loss_db": -24.3, "seconds": 48.2, "attempt": 1,
//  "ended": "met", "student": "Ada", "lesson": {...}, "program": {"name": "smith-tutor",
//  "version": "1.0.0"}, "ended_at": "2026-05-04T10:22:31Z"}, without the line end.
// Values and readouts as the screen shows them; one without a value is null.
std::string reportLine(const ExerciseResult& result, const ReportedRun& run);

// "met", "gave up", "escape", "keys ran out", "closed".
std::string_view exerciseEndName(ExerciseEnd ended);

// Where the lines go: a file, or a folder in which every run writes a file of its own,
// STUDENT-LESSON-NNN.jsonl (reportFileName).
struct ReportPlace {
    std::filesystem::path path;
    bool folder = false;
};

// The name of the NNNth report of `student` (none: "no-name") on the lesson file named
// `lessonFile`, each made safe for any file system: letters, digits, "-", "_" and "."
// kept, every other character "_".
std::string reportFileName(const std::optional<std::string>& student, const std::string& lessonFile,
                           int number);
// STUDENT-LESSON-results.jsonl, made safe alike: what a host that saves the lines of a
// run (the browser's Save results) names them.
std::string resultsFileName(const std::optional<std::string>& student,
                            const std::string& lessonFile);

class ExerciseReport final : public ExerciseListener {
  public:
    // Nothing is created until the first line: a run that ends before an exercise leaves
    // no file behind.
    ExerciseReport(ReportPlace place, LessonIdentity lesson, std::optional<std::string> student);
    ~ExerciseReport();
    ExerciseReport(const ExerciseReport&) = delete;
    ExerciseReport& operator=(const ExerciseReport&) = delete;

    // Before the first exercise, on a host with a person at its keys (not on virtual
    // time), asks for the student's name when none was given.
    void exerciseStarting(const Example& example) override;
    // Creates the file with the first line (output/new_file.h: never over a name), writes
    // the line and hands it to the system at once; a failure ends the run with the output
    // failure's message.
    void exerciseEnded(const ExerciseResult& result) override;

    // The file the lines go to; empty before the first.
    const std::filesystem::path& path() const { return path_; }

  private:
    void createFile();

    ReportPlace place_;
    LessonIdentity lesson_;
    std::optional<std::string> student_;
    bool askedForName_ = false;
    std::map<std::int16_t, int> attempts_;
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
};

}  // namespace smith
