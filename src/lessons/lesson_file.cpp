// Lesson files on disk: read with a size limit, problems formatted, a file loaded into
// the running tutorial.
#include "lessons/lesson_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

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
    problems.clear();
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        problems.push_back({0, 0, "is a folder, not a lesson file"});
        return std::nullopt;
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    std::string text;
    text.resize(kLargestLessonFileBytes + 1);
    if (file) {
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
    }
    if (!file && !file.eof()) {
        problems.push_back({0, 0, std::string("cannot be read: ") + std::strerror(errno)});
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > kLargestLessonFileBytes) {
        problems.push_back({0, 0,
                            "larger than " + std::to_string(kLargestLessonFileBytes / 1024) +
                                " KiB: too large for a lesson file"});
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::unique_ptr<LessonBook> readLessonFile(const std::filesystem::path& path,
                                           std::vector<LessonProblem>& problems) {
    const std::optional<std::string> text = lessonFileBytes(path, problems);
    return text ? readLessons(*text, path.string(), problems) : nullptr;
}

std::unique_ptr<LessonBook> readLessonFileAsFarAsItGoes(const std::filesystem::path& path,
                                                        std::vector<LessonProblem>& problems) {
    const std::optional<std::string> text = lessonFileBytes(path, problems);
    return text ? readLessonsAsFarAsTheyGo(*text, path.string(), problems) : nullptr;
}

bool loadLessonFile(const std::filesystem::path& path, std::vector<LessonProblem>& problems) {
    // The running tutorial points into it until the program ends.
    static std::unique_ptr<LessonBook> loaded;
    std::unique_ptr<LessonBook> book = readLessonFile(path, problems);
    if (!book) {
        return false;
    }
    loaded = std::move(book);
    useTutorial(loaded->tutorial());
    return true;
}

}  // namespace smith
