// Reading and checking a lesson file: the built-in tutorial's 24 examples written as
// one, read back from memory (toml++ parsing, every check, the pages to code page 437)
// and from disk. The target is well under 5 ms for the whole file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "lessons/lesson_file.h"
#include "tutorial/examples.h"

namespace {

using namespace smith;
namespace fs = std::filesystem;

void readFromMemory(benchmark::State& state) {
    const std::string text = lessonFileText(builtInTutorial());
    std::vector<LessonProblem> problems;
    FilesInMemory noFiles;
    for (auto _ : state) {
        std::unique_ptr<LessonBook> book = readLessons(text, "tutorial.toml", noFiles, problems);
        if (!book) {
            state.SkipWithError("the written tutorial has problems");
            break;
        }
        benchmark::DoNotOptimize(book->exampleCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(readFromMemory)->Unit(benchmark::kMillisecond);

void readFromDisk(benchmark::State& state) {
    const fs::path path =
        fs::temp_directory_path() / ("bench_lessons." + std::to_string(getpid()) + ".toml");
    std::ofstream(path, std::ios::binary) << lessonFileText(builtInTutorial());
    std::vector<LessonProblem> problems;
    for (auto _ : state) {
        std::unique_ptr<LessonBook> book = readLessonFile(path, problems);
        if (!book) {
            state.SkipWithError("the written tutorial has problems");
            break;
        }
        benchmark::DoNotOptimize(book->exampleCount());
    }
    std::error_code ignored;
    fs::remove(path, ignored);
}
BENCHMARK(readFromDisk)->Unit(benchmark::kMillisecond);

}  // namespace
