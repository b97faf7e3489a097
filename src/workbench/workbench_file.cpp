/*
 * Turns a lesson file into the form the workbench starts with and hands it to prepareWorkbench.
 * Both entry points take just the first example of the first section and write what they find
 * wrong to the caller's stream. They differ in strictness: a file named by path must read without
 * failure or nothing is prepared and the caller gets false, while a shared link's lesson ends in a
 * prepared form however little of it could be read.
 */
#include "workbench/workbench_file.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "lessons/lesson_file.h"
#include "prompts/product.h"
#include "workbench/form_lesson.h"
#include "workbench/workbench.h"

namespace smith {

namespace {

// The form names files from the current folder, where it also saves: a measured load
// that a lesson names beside itself is named from there, if it lies in it or below.
std::optional<std::string> nameFromCurrentFolder(const std::filesystem::path& lessonFile,
                                                 const std::string& measuredName) {
    // The error_code overload reports a failed lookup in `error` instead of throwing. A lesson at
    // lessons/a.toml that names load.dat gives lessons/load.dat; one at ../a.toml gives
    // ../load.dat, which is refused below.
    std::error_code error;
    const std::filesystem::path where =
        std::filesystem::relative(lessonFile.parent_path() / measuredName, error);
    // The empty test must come before *where.begin(), which needs a first component. Comparing
    // that whole component, not a text prefix, still accepts a folder whose name merely starts
    // with two dots.
    if (error || where.empty() || *where.begin() == "..") {
        return std::nullopt;
    }
    return where.generic_string();
}

constexpr std::string_view kSharedLinkLesson = "the shared link's lesson";

// A problem as the student sees a shared link: its lesson file is no file of theirs.
std::string sharedLinkProblem(const LessonProblem& problem) {
    // Without a line number, or with a file of its own, the problem does not fit the "line N of"
    // wording.
    if (!problem.file.empty() || problem.line == 0) {
        return formatProblem(std::string(kSharedLinkLesson), problem);
    }
    return "line " + std::to_string(problem.line) + " of " + std::string(kSharedLinkLesson) + ": " +
           (problem.warning ? "warning: " : "") + problem.message;
}

}  // namespace

void prepareWorkbenchFromSharedLink(const std::filesystem::path& file, std::ostream& errors) {
    std::vector<LessonProblem> problems;
    const std::unique_ptr<LessonBook> book = readLessonFileAsFarAsItGoes(file, problems);
    for (const LessonProblem& problem : problems) {
        errors << sharedLinkProblem(problem) << "\n";
    }
    WorkbenchForm form;
    // The tests run from the outside in, so each front() below has something to return; if one
    // fails, the form keeps its defaults.
    if (book && !book->tutorial().sections.empty() &&
        !book->tutorial().sections.front().examples.empty()) {
        form = formFromSetup(book->tutorial().sections.front().examples.front().setup);
        form.loadFile.clear();  // a link carries no measured load
    }
    // Warnings are printed above but not counted: two errors and a warning read as "2 problems",
    // and warnings alone leave `opening` empty.
    const std::size_t errorCount = static_cast<std::size_t>(std::count_if(
        problems.begin(), problems.end(), [](const LessonProblem& each) { return !each.warning; }));
    std::string opening;
    if (errorCount > 0) {
        opening = "The shared link's lesson has " + std::to_string(errorCount) +
                  (errorCount == 1 ? " problem" : " problems") +
                  ", listed beside the screen: the form holds what could be read of it.";
    }
    prepareWorkbench(form, std::move(opening));
}

bool prepareWorkbenchFromFile(const std::filesystem::path& file, std::ostream& errors) {
    WorkbenchForm form;
    if (!file.empty()) {
        std::vector<LessonProblem> problems;
        const std::unique_ptr<LessonBook> book = readLessonFile(file, problems);
        if (!book) {
            for (const LessonProblem& problem : problems) {
                errors << formatProblem(file.string(), problem) << "\n";
            }
            return false;
        }
        // Both front() calls need a book with at least one section holding at least one example; a
        // null book has already returned.
        form = formFromSetup(book->tutorial().sections.front().examples.front().setup);
        // The lesson names its load relative to itself, the form relative to the current folder,
        // so the name is rewritten before the form is handed over.
        if (!form.loadFile.empty()) {
            const std::optional<std::string> name = nameFromCurrentFolder(file, form.loadFile);
            if (!name) {
                errors << kProgramName << ": " << file.string() << ": its measured load "
                       << withControlsEscaped(form.loadFile)
                       << " lies outside the current folder, from which the workbench reads "
                          "and where it saves its files. Start the workbench in a folder that "
                          "holds both.\n";
                return false;
            }
            form.loadFile = *name;
        }
    }
    prepareWorkbench(form);
    return true;
}

}  // namespace smith
