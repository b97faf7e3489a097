// lesson-index FILE...: writes the list of the site's lesson files (examples/index.json)
// on standard output, each as a report line names its lesson: its title, file name,
// SHA-256 and exercises, read by the program's own reader. The page's Lessons list shows
// the titles and keeps the exercises met by the digest. The browser build runs it under
// node in the folder of the files; a file with problems stops the build.
#include <cstdio>
#include <string>
#include <vector>

#include "lessons/exercise_report.h"
#include "lessons/lesson_file.h"

int main(int argc, char** argv) {
    std::string list = "[";
    for (int i = 1; i < argc; ++i) {
        std::vector<smith::LessonProblem> problems;
        const std::unique_ptr<smith::LessonBook> book = smith::readLessonFile(argv[i], problems);
        if (!book) {
            for (const smith::LessonProblem& problem : problems) {
                std::fprintf(stderr, "%s\n", smith::formatProblem(argv[i], problem).c_str());
            }
            return 1;
        }
        list += std::string(i > 1 ? ",\n " : "\n ") +
                smith::lessonJson(smith::lessonIdentity(*book, argv[i]));
    }
    std::printf("%s\n]\n", list.c_str());
    return 0;
}
