/*
 * Reads a class's report files, merges them into one gradebook and writes it as CSV.
 * gradebookCommand goes on after a file or line it cannot use, so that one run names every problem
 * on `err`. Problems do not hold back the CSV as long as one line was taken, but they still turn
 * the result into refused.
 */
#include "class/class_commands.h"

#include <cstring>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "class/gradebook.h"
#include "input_files/plain_file.h"
#include "output/new_file.h"
#include "output/whole_file.h"
#include "prompts/product.h"

namespace smith {

namespace {

// The file's bytes, or why they cannot be had: a FIFO or a device is never opened, as it
// could keep the command waiting for ever.
std::optional<std::string> readReportFile(const std::string& name, std::string& problem) {
    PlainFileRead file = readPlainFile(name, kLargestReportFileBytes);
    switch (file.outcome) {
        case PlainFileOutcome::read:
            return std::move(file.text);
        case PlainFileOutcome::folder:
        case PlainFileOutcome::notPlainFile:
            problem = "is not a report file";
            break;
        case PlainFileOutcome::tooLarge:
            problem = "larger than " + std::to_string(kLargestReportFileBytes / (1024 * 1024)) +
                      " MiB: too large for a report file";
            break;
        case PlainFileOutcome::unreadable:
            problem = std::string("cannot be read: ") + std::strerror(file.errorNumber);
            break;
    }
    // Reached only with `problem` set by one of the cases above; the caller puts the file's name
    // in front of it.
    return std::nullopt;
}

}  // namespace

LessonCommandResult gradebookCommand(const std::vector<std::string>& reportFiles,
                                     const std::optional<std::string>& csvFile, std::ostream& out,
                                     std::ostream& err) {
    std::vector<ReportFile> files;
    bool unreadable = false;
    for (const std::string& name : reportFiles) {
        std::string problem;
        if (std::optional<std::string> text = readReportFile(name, problem)) {
            files.push_back({name, std::move(*text)});
        } else {
            err << name << ": " << problem << "\n";
            unreadable = true;
        }
    }
    const Gradebook book = mergeReports(files);
    for (const std::string& problem : book.problems) {
        err << problem << "\n";
    }
    // Tested before any output, so a run that took no line creates no file and writes nothing to
    // `out`.
    if (book.linesTaken == 0) {
        err << kProgramName << ": no report line to grade: no gradebook written\n";
        return LessonCommandResult::refused;
    }
    const std::string csv = gradebookCsv(book);
    if (csvFile) {
        try {
            writeNewFile(*csvFile, csv);
        } catch (const FileNotCreated& refusal) {
            err << notCreatedText(*csvFile, refusal.errorNumber()) << "\n";
            return LessonCommandResult::refused;
        } catch (const std::runtime_error& error) {
            err << kProgramName << ": " << error.what() << "\n";
            return LessonCommandResult::failed;
        }
    } else {
        out << csv;
    }
    if (unreadable || !book.problems.empty()) {
        // One refused line beside 30 good ones reads "1 line refused; the gradebook holds the
        // other 30 lines". When the only trouble is a file, the count is 0 and " and unreadable
        // files" follows it.
        err << kProgramName << ": " << book.problems.size()
            << (book.problems.size() == 1 ? " line" : " lines")
            << (unreadable ? " and unreadable files" : "")
            << " refused; the gradebook holds the other " << book.linesTaken
            << (book.linesTaken == 1 ? " line\n" : " lines\n");
        return LessonCommandResult::refused;
    }
    return LessonCommandResult::done;
}

}  // namespace smith
