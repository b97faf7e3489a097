/*
 * Carries out the command line's work on lesson files and prepares the report of a run's
 * exercises. The outcome goes back to the caller as a result value or a null pointer, with the
 * reason written to the error stream. Opening a report depends on the lessons having been loaded
 * first, because it takes the book and its path from what was loaded. The target is checked here,
 * before the run, while the report file itself is created only at the first result.
 */
#include "lessons/lesson_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "lessons/lesson_file.h"
#include "lessons/student_name.h"
#include "lessons/sweep_summary.h"
#include "output/new_file.h"
#include "output/whole_file.h"
#include "prompts/product.h"
#include "tutorial/examples.h"

namespace smith {

namespace {

constexpr mode_t kNewFolderPermissions = 0777;  // narrowed by the umask, as any new folder

// Only a count of exactly 1 takes the singular: "1 section, 12 examples", but "0 sections".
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

// A folder the report files of runs go into: made when missing, and writable.
std::optional<std::string> reportFolderRefusal(const std::filesystem::path& folder) {
    // Making the folder comes first, and finding it there already is no error. Only the last
    // folder of the path is made: for "a/b" with no "a", mkdir fails and the reason is reported.
    if (mkdir(folder.c_str(), kNewFolderPermissions) != 0 && errno != EEXIST) {
        return std::string("cannot be created: ") + std::strerror(errno);
    }
    std::error_code error;
    // EEXIST is also what mkdir reports when the name belongs to a plain file, so the kind still
    // has to be checked.
    if (!std::filesystem::is_directory(folder, error)) {
        return "is not a folder";
    }
    // Creating a file in a folder takes both write and search permission on it.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return std::string("cannot be written into: ") + std::strerror(errno);
    }
    return std::nullopt;
}

// A report file made at the first line: its name must be free now, and its folder
// writable, so that a run is not refused at its first result.
std::optional<std::string> reportFileRefusal(const std::filesystem::path& file) {
    std::error_code error;
    // symlink_status looks at the link itself, so a link that points nowhere still counts as a
    // taken name.
    if (std::filesystem::symlink_status(file, error).type() !=
        std::filesystem::file_type::not_found) {
        return "exists already; it is not overwritten";
    }
    // A bare name has no parent path and is created in the current folder: "out.jsonl" gives ".",
    // "runs/out.jsonl" gives "runs".
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return std::string("cannot be created: ") + std::strerror(errno);
    }
    return std::nullopt;
}

}  // namespace

std::string notCreatedText(const std::string& fileName, int errorNumber) {
    return std::string(kProgramName) + ": " + fileName + " " +
           (errorNumber == EEXIST
                ? "exists already; it is not overwritten"
                : std::string("cannot be created: ") + std::strerror(errorNumber));
}

LessonCommandResult checkLessonsCommand(const std::string& fileName, std::ostream& out,
                                        std::ostream& err) {
    std::vector<LessonProblem> problems;
    std::unique_ptr<LessonBook> book = readLessonFile(fileName, problems);
    printProblems(fileName, problems, err);  // warnings too, when the file is sound
    if (!book) {
        return LessonCommandResult::refused;
    }
    out << fileName << ": ok: " << countsText(*book) << "\n";
    printSweepEnds(book->tutorial(), out);
    return LessonCommandResult::done;
}

LessonCommandResult writeLessonsCommand(const std::string& fileName, std::ostream& err) {
    // The two handlers keep apart a file that was never created, which is refused, and one whose
    // writing broke off, which is failed.
    try {
        writeNewFile(fileName, lessonFileText(builtInTutorial()));
    } catch (const FileNotCreated& refusal) {
        err << notCreatedText(fileName, refusal.errorNumber()) << "\n";
        return LessonCommandResult::refused;
    } catch (const std::runtime_error&) {
        err << kProgramName << ": " << fileName << " could not be written in full\n";
        return LessonCommandResult::failed;
    }
    return LessonCommandResult::done;
}

// Problems are printed only when the load is refused, so unlike checkLessonsCommand a file that
// loads prints no warnings.
LessonCommandResult loadLessonsForRun(const std::string& fileName, std::ostream& err) {
    std::vector<LessonProblem> problems;
    if (!loadLessonFile(fileName, problems)) {
        printProblems(fileName, problems, err);
        return LessonCommandResult::refused;
    }
    return LessonCommandResult::done;
}

// The target is checked last because that check may make a folder: a bad name or missing lessons
// is refused before anything is left on disk.
std::unique_ptr<ExerciseReport> openExerciseReport(const ReportRequest& request,
                                                   std::ostream& err) {
    const std::string& target = request.target;
    if (request.student) {
        if (const std::optional<std::string> problem = studentNameProblem(*request.student)) {
            // The name is echoed with its control characters escaped, so it cannot disturb the
            // terminal it is printed on.
            err << kProgramName << ": --student: \"" << withControlsEscaped(*request.student)
                << "\" " << *problem << "\n";
            return nullptr;
        }
    }
    const LessonBook* book = loadedLessonBook();
    if (book == nullptr) {
        err << kProgramName << ": --report needs --lessons\n";
        return nullptr;
    }
    std::error_code error;
    // "runs/" means a folder even when it does not exist yet; "runs" means one only if such a
    // folder is there, and otherwise names a file.
    const bool folder = target.ends_with('/') || std::filesystem::is_directory(target, error);
    if (const std::optional<std::string> refusal =
            folder ? reportFolderRefusal(target) : reportFileRefusal(target)) {
        err << kProgramName << ": " << target << " " << *refusal << "\n";
        return nullptr;
    }
    auto report = std::make_unique<ExerciseReport>(ReportPlace{.path = target, .folder = folder},
                                                   lessonIdentity(*book, loadedLessonPath()),
                                                   request.student);
    // The listener is registered by plain pointer while the caller gets ownership, so the caller
    // must keep the report alive for as long as exercises may still be reported to it.
    useExerciseListener(report.get());
    return report;
}

}  // namespace smith
