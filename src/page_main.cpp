// smith-tutor in a web page: the page is the screen, the keyboard and the speaker. The
// page passes the card the visitor chose and, when it was given one, a lesson file, so
// that the program's own check judges the file as on the command line (with the file its
// exercises report into), or the workbench with the file its form starts from (or the
// lesson a shared link held, whose problems the workbench lists), run as the command
// line runs them (cli/run_plan.h). This program has no other options and none of the
// command line's help, hosts or lesson-file commands: the page's download is the smaller
// for it.

#include <emscripten.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/adapter_names.h"
#include "cli/exit_codes.h"
#include "cli/page_arguments.h"
#include "cli/run_plan.h"
#include "hosts/host_factories.h"
#include "input_files/plain_file.h"
#include "lessons/lesson_file.h"

namespace smith {
namespace {

int run(const std::vector<std::string>& arguments) {
    std::string problem;
    const std::optional<PageRun> page = readPageArguments(arguments, problem);
    if (!page) {
        std::cerr << problem;
        return kUsageExitCode;
    }
    const PreparedRun prepared = prepareRun(page->plan, std::cerr);
    if (!prepared.ready()) {
        return prepared.exitCode();
    }
    return prepared.runOn(*makeWebHost({.adapter = resolveAdapter(page->adapter)}));
}

}  // namespace
}  // namespace smith

// Before the program runs, the page asks which files the lesson file it has put into the
// program's folder names (its measured loads), one a line, to fetch them or find them
// among the files it was given, and put them beside it. Valid to the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* smith_lesson_named_files(const char* lessonPath) {
    static std::string names;
    names.clear();
    const smith::PlainFileRead file =
        smith::readPlainFile(lessonPath, smith::kLargestLessonFileBytes);
    if (file.outcome == smith::PlainFileOutcome::read) {
        for (const std::string& name : smith::filesNamedBy(file.text)) {
            names += name + "\n";  // a name the reader takes holds no control character
        }
    }
    return names.c_str();
}

int main(int argc, char** argv) {
    return smith::exitCodeOfRun([&] { return smith::run({argv + 1, argv + argc}); });
}
