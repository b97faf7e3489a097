// Lesson files: a teacher's own sections and worked examples in TOML, run by the same
// menu and staging as the built-in tutorial. Read and checked before anything runs;
// the built-in tutorial can be written out as one.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input_files/named_files.h"
#include "lessons/lesson_book.h"

namespace smith {

// One problem of a lesson file. Line and column count from 1; line 0: the whole file.
// A warning points at something that has no effect; the file runs all the same.
struct LessonProblem {
    int line = 0;
    int column = 0;
    std::string message;
    bool warning = false;
    // A problem of another file the lesson names (a measured load), where line and
    // column point; empty: the lesson file itself.
    std::string file{};
};

// Compiler style, so that editors jump to it: "FILE:LINE:COLUMN: message", a warning
// as "FILE:LINE:COLUMN: warning: message". FILE is the problem's own file when it has
// one, else `fileName`.
std::string formatProblem(const std::string& fileName, const LessonProblem& problem);
// Whether any of the problems is more than a warning.
bool anyError(const std::vector<LessonProblem>& problems);

// A lesson file larger than this is refused unread: the built-in tutorial takes a
// few dozen kilobytes.
inline constexpr std::size_t kLargestLessonFileBytes = 1024 * 1024;

// Reads and checks the text of a lesson file: a book when it holds no problem but
// warnings, else nothing; every problem found, warnings included, in the order of the
// file. The measured loads it names come from `files` by their names in the lesson,
// relative to its folder (messages name them from `fileName`'s folder).
std::unique_ptr<LessonBook> readLessons(std::string_view text, std::string_view fileName,
                                        NamedFiles& files, std::vector<LessonProblem>& problems);
// The same, but the book is kept whatever its problems: what could be read of each
// example, a faulty value left out or at its default. Nothing only for a text that is no
// TOML. For a shared link's lesson, which the workbench opens with its problems listed.
std::unique_ptr<LessonBook> readLessonsAsFarAsTheyGo(std::string_view text,
                                                     std::string_view fileName, NamedFiles& files,
                                                     std::vector<LessonProblem>& problems);
// The files the text names (its measured loads), each once in the order the reader asks
// for them: what a page that has the lesson file alone must fetch or find beside it.
std::vector<std::string> filesNamedBy(std::string_view text);
// The same for a file on disk, its measured loads read from its folder; a file that
// cannot be read or is too large is a problem.
std::unique_ptr<LessonBook> readLessonFile(const std::filesystem::path& path,
                                           std::vector<LessonProblem>& problems);
std::unique_ptr<LessonBook> readLessonFileAsFarAsItGoes(const std::filesystem::path& path,
                                                        std::vector<LessonProblem>& problems);

// Reads and checks the file and, when it holds no error, makes its sections the ones
// the menu offers for the rest of the run. Called by main for --lessons, and by any
// other front end that runs lesson files.
bool loadLessonFile(const std::filesystem::path& path, std::vector<LessonProblem>& problems);
// The book loadLessonFile made the running tutorial, and the file it was read from;
// nullptr and an empty path before one was loaded.
const LessonBook* loadedLessonBook();
const std::filesystem::path& loadedLessonPath();

// The tutorial as a lesson file, pages word for word: reading it back gives the same
// sections, examples and pages.
std::string lessonFileText(const Tutorial& tutorial);

// A number as lesson files write it: the shortest text that reads back as the same
// double, always a TOML float ("100.0", "0.1", "1e-14").
std::string lessonNumberText(double value);

// A file's text as a message may show it: control characters, which a terminal would act
// on (clear the screen, set its title), written as escapes like \u001b.
std::string withControlsEscaped(std::string_view utf8);

// A file name (UTF-8) as a lesson file writes it: a TOML string, its quotes, backslashes
// and control characters escaped.
std::string lessonQuotedFileName(std::string_view utf8);

}  // namespace smith
