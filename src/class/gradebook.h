// A class's report files merged into a gradebook: for each student the best attempt at
// each exercise of one lesson file and a total, for each exercise how the class did.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace smith {

// One line of a report file (lessons/exercise_report.h) as the gradebook reads it.
struct ReportRecord {
    std::optional<std::string> student;  // null: the line has no name
    std::int16_t example = 0;
    bool met = false;
    bool gaveUp = false;
    int checks = 0;
    double seconds = 0;
    std::string lessonTitle;  // empty: the lesson file has none
    std::string lessonFile;
    std::string lessonSha256;
    std::vector<std::int16_t> lessonExercises;
};

// The line's record, or nothing and why ("\"checks\" is not a whole number of at least 0").
std::optional<ReportRecord> readReportRecord(std::string_view line, std::string& problem);

// A report file's name and its bytes, as the command line read it.
struct ReportFile {
    std::string name;
    std::string text;
};

// An attempt as the gradebook keeps it: the student's best of an exercise. A met attempt
// is better than one that is not, then the one of fewer checks, then the quicker.
struct BestAttempt {
    bool met = false;
    bool gaveUp = false;
    int checks = 0;
    double seconds = 0;
};

struct GradebookRow {
    std::string student;  // as the lines name them; no name: "(no name: FILE)"
    std::vector<std::optional<BestAttempt>> attempts;  // by the lesson's exercises
    int met = 0;
};

struct Gradebook {
    std::string lessonTitle;
    std::string lessonFile;
    std::string lessonSha256;
    std::vector<std::int16_t> exercises;  // the lesson's, in its order
    std::vector<GradebookRow> rows;       // by student, sorted by name
    // Every line refused, in the order of the files: "FILE:LINE: why"; a file that cannot
    // be read: "FILE: why".
    std::vector<std::string> problems;
    int linesTaken = 0;
};

// Merges the files' lines. The lesson file is the first sound line's: lines of another
// (another SHA-256) are refused, as are malformed lines and examples that are none of the
// lesson's exercises; every one of them is listed, none stops the rest.
Gradebook mergeReports(std::span<const ReportFile> files);

// RFC 4180: the students' table (student; for each exercise N "N met", "N gave up",
// "N checks", "N seconds" of the best attempt, empty where the student has none; then
// "exercises met" and "exercises"), a row of empty fields, and the exercises' table
// (exercise, students who tried it, met %, median checks, median seconds), every record
// as wide as the first and ended by CRLF. A field is quoted where it holds a comma, a
// quotation mark or a line end; text that a spreadsheet would take for a formula (=, +,
// -, @ first) is written with an apostrophe before it.
std::string gradebookCsv(const Gradebook& gradebook);

}  // namespace smith
