// Lesson files on disk: read with a size limit, problems formatted, a file loaded into
// the running tutorial.
#include "lessons/lesson_file.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "input_files/plain_file.h"
#include "lessons/sha256.h"
#include "tutorial/sections.h"

namespace smith {

std::string formatProblem(const std::string& lessonFileName, const LessonProblem& problem) {
    const std::string& fileName = problem.file.empty() ? lessonFileName : problem.file;
    const std::string message = (problem.warning ? "warning: " : "") + problem.message;
    if (problem.line == 0) {
        return fileName + ": " + message;
    }
    if (problem.column == 0) {  // the end of a measured load's file: a line, no column
        return fileName + ":" + std::to_string(problem.line) + ": " + message;
    }
    return fileName + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) +
           ": " + message;
}

bool anyError(const std::vector<LessonProblem>& problems) {
    return std::any_of(problems.begin(), problems.end(),
                       [](const LessonProblem& problem) { return !problem.warning; });
}

namespace {

// The file's text; nothing, with the problem, when it cannot be read or is too large.
std::optional<std::string> lessonFileBytes(const std::filesystem::path& path,
                                           std::vector<LessonProblem>& problems) {
    // Emptied before the read, so that after a refusal the caller's list holds just the one
    // problem added below.
    problems.clear();
    PlainFileRead file = readPlainFile(path, kLargestLessonFileBytes);
    switch (file.outcome) {
        case PlainFileOutcome::read:
            return std::move(file.text);
        case PlainFileOutcome::folder:
            problems.push_back({0, 0, "is a folder, not a lesson file"});
            break;
        case PlainFileOutcome::notPlainFile:
            problems.push_back({0, 0, "is not a plain file: a lesson file is read from a file"});
            break;
        case PlainFileOutcome::tooLarge:
            // The limit is shown in KiB: 1024 * 1024 bytes divided by 1024 reads "larger than 1024
            // KiB".
            problems.push_back({0, 0,
                                "larger than " + std::to_string(kLargestLessonFileBytes / 1024) +
                                    " KiB: too large for a lesson file"});
            break;
        case PlainFileOutcome::unreadable:
            problems.push_back(
                {0, 0, std::string("cannot be read: ") + std::strerror(file.errorNumber)});
            break;
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<LessonBook> readLessonFile(const std::filesystem::path& path,
                                           std::vector<LessonProblem>& problems) {
    const std::optional<std::string> text = lessonFileBytes(path, problems);
    if (!text) {
        return nullptr;
    }
    // Measured loads are looked up from the lesson file's own folder, not from the folder the
    // program was started in.
    FilesInFolder beside(path.parent_path());
    std::unique_ptr<LessonBook> book = readLessons(*text, path.string(), beside, problems);
    if (book) {
        // The hash covers the bytes exactly as they were read, and is set only on a book that came
        // through without errors. The as-far-as-it-goes reading below sets none.
        book->setFileSha256(sha256Hex(*text));
    }
    return book;
}

std::unique_ptr<LessonBook> readLessonFileAsFarAsItGoes(const std::filesystem::path& path,
                                                        std::vector<LessonProblem>& problems) {
    const std::optional<std::string> text = lessonFileBytes(path, problems);
    FilesInFolder beside(path.parent_path());
    // Without text the problem is already in the list, put there by lessonFileBytes, so nullptr is
    // enough.
    return text ? readLessonsAsFarAsTheyGo(*text, path.string(), beside, problems) : nullptr;
}

namespace {

// The running tutorial points into it until the program ends.
std::unique_ptr<LessonBook> loaded;
std::filesystem::path loadedPath;

}  // namespace

bool loadLessonFile(const std::filesystem::path& path, std::vector<LessonProblem>& problems) {
    // Read into a local book first: a file with errors returns here and leaves the running
    // tutorial, its book and its path as they were.
    std::unique_ptr<LessonBook> book = readLessonFile(path, problems);
    if (!book) {
        return false;
    }
    // The book must reach its lasting place before useTutorial is given its tutorial, because the
    // local pointer ends with this call. Moving the pointer does not move the book itself.
    loaded = std::move(book);
    loadedPath = path;
    useTutorial(loaded->tutorial());
    return true;
}

const LessonBook* loadedLessonBook() {
    return loaded.get();
}

const std::filesystem::path& loadedLessonPath() {
    return loadedPath;
}

}  // namespace smith
