/*
 * Turns the first example of a lesson file into the workbench's starting form; an empty path gives
 * the default form. prepareWorkbench is called only after the file has been read and its example
 * found to fit, so a refusal leaves the starting form untouched.
 */
#include "workbench/workbench_file.h"

#include <memory>
#include <string>
#include <vector>

#include "lessons/lesson_file.h"
#include "prompts/product.h"
#include "workbench/form_lesson.h"
#include "workbench/workbench.h"

namespace smith {

bool prepareWorkbenchFromFile(const std::filesystem::path& file, std::ostream& errors) {
    WorkbenchForm form;
    if (!file.empty()) {
        std::vector<LessonProblem> problems;
        const std::unique_ptr<LessonBook> book = readLessonFile(file, problems);
        // Warnings alone still give a book and are not printed here.
        if (!book) {
            for (const LessonProblem& problem : problems) {
                errors << formatProblem(file.string(), problem) << "\n";
            }
            return false;
        }
        const ExampleSetup& setup = book->tutorial().sections.front().examples.front().setup;
        if (const std::string missing = notInTheForm(setup); !missing.empty()) {
            errors << kProgramName << ": " << file.string()
                   << ": the workbench's form cannot hold its first example: " << missing
                   << ". --lessons runs it.\n";
            return false;
        }
        form = formFromSetup(setup);
    }
    prepareWorkbench(form);
    return true;
}

}  // namespace smith
