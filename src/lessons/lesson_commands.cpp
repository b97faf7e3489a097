/*
 * Carries out the lesson-file options of the command line. Reading, checking and writing are done
 * elsewhere; here their outcomes, whether problem lists, null books or exceptions, become messages
 * on the given streams and a result for the caller. Refusals and write failures are kept apart.
 */
#include "lessons/lesson_commands.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "lessons/lesson_file.h"
#include "lessons/sweep_summary.h"
#include "output/new_file.h"
#include "output/whole_file.h"
#include "prompts/product.h"
#include "tutorial/examples.h"

namespace smith {

namespace {

std::string countsText(const LessonBook& book) {
    const std::size_t sections = book.tutorial().sections.size();
    const std::size_t examples = book.exampleCount();
    return std::to_string(sections) + (sections == 1 ? " section, " : " sections, ") +
           std::to_string(examples) + (examples == 1 ? " example" : " examples");
}

void printProblems(const std::string& fileName, const std::vector<LessonProblem>& problems,
                   std::ostream& err) {
    for (const LessonProblem& problem : problems) {
        err << formatProblem(fileName, problem) << "\n";
    }
}

// Why a file that must be new could not be created.
std::string notCreatedText(const std::string& fileName, const FileNotCreated& refusal) {
    // EEXIST gets words of its own, since the file is there and left alone; any other reason is
    // given in the system's words.
    const int reason = refusal.errorNumber();
    return std::string(kProgramName) + ": " + fileName + " " +
           (reason == EEXIST ? "exists already; it is not overwritten"
                             : std::string("cannot be created: ") + std::strerror(reason));
}

}  // namespace

LessonCommandResult checkLessonsCommand(const std::string& fileName, std::ostream& out,
                                        std::ostream& err) {
    std::vector<LessonProblem> problems;
    std::unique_ptr<LessonBook> book = readLessonFile(fileName, problems);
    printProblems(fileName, problems, err);  // warnings too, when the file is sound
    // The missing book decides, not the list of problems: a file with nothing but warnings still
    // gives a book and passes.
    if (!book) {
        return LessonCommandResult::refused;
    }
    out << fileName << ": ok: " << countsText(*book) << "\n";
    printSweepEnds(book->tutorial(), out);
    return LessonCommandResult::done;
}

LessonCommandResult writeLessonsCommand(const std::string& fileName, std::ostream& err) {
    // The two handlers give different results: a file that could not be created is refused, while
    // a runtime error after that, with the writing under way, is failed.
    try {
        writeNewFile(fileName, lessonFileText(builtInTutorial()));
    } catch (const FileNotCreated& refusal) {
        err << notCreatedText(fileName, refusal) << "\n";
        return LessonCommandResult::refused;
    } catch (const std::runtime_error&) {
        err << kProgramName << ": " << fileName << " could not be written in full\n";
        return LessonCommandResult::failed;
    }
    return LessonCommandResult::done;
}

LessonCommandResult loadLessonsForRun(const std::string& fileName, std::ostream& err) {
    std::vector<LessonProblem> problems;
    // Problems are printed only on refusal, so the warnings of a file that loads are not shown
    // here, unlike in checkLessonsCommand.
    if (!loadLessonFile(fileName, problems)) {
        printProblems(fileName, problems, err);
        return LessonCommandResult::refused;
    }
    return LessonCommandResult::done;
}

// The listener is registered by plain pointer while the caller gets the ownership, so the report
// must be kept alive for as long as exercises can end. Handing over the unique_ptr does not move
// the report itself, and the registered address stays good.
std::unique_ptr<ExerciseReport> openExerciseReport(const std::string& fileName, std::ostream& err) {
    try {
        auto report = std::make_unique<ExerciseReport>(fileName);
        // Reached only once the file exists; when creating it throws, no listener is registered.
        useExerciseListener(report.get());
        return report;
    } catch (const FileNotCreated& refusal) {
        err << notCreatedText(fileName, refusal) << "\n";
        return nullptr;
    } catch (const std::runtime_error& error) {
        err << kProgramName << ": " << error.what() << "\n";
        return nullptr;
    }
}

}  // namespace smith
