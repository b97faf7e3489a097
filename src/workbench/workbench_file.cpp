#include "workbench/workbench_file.h"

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
    std::error_code error;
    const std::filesystem::path where =
        std::filesystem::relative(lessonFile.parent_path() / measuredName, error);
    if (error || where.empty() || *where.begin() == "..") {
        return std::nullopt;
    }
    return where.generic_string();
}

}  // namespace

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
        form = formFromSetup(book->tutorial().sections.front().examples.front().setup);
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
