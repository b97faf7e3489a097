// Fuzz target: any bytes as a lesson file (seeds in tests/fuzz/corpus/lessons). The
// reader must end every input with a book or with problems, never a crash, a hang or a
// read out of bounds; a book it gives must hold only pages that fit the console and
// sweeps whose every plotted value its kind allows (and every frequency its measured
// load covers), and its sweeps must run to their end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "lessons/lesson_file.h"
#include "lessons/measured_range.h"
#include "lessons/sweep_summary.h"
#include "lessons/sweep_values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<smith::LessonProblem> problems;
    const std::unique_ptr<smith::LessonBook> book = smith::readLessons(text, "fuzz.toml", problems);
    if (book == nullptr) {
        if (problems.empty()) {
            std::abort();  // refused without saying why
        }
        return 0;
    }
    for (const smith::TutorialSection& section : book->tutorial().sections) {
        for (const smith::Example& example : section.examples) {
            if (!smith::sweepValueFaults(example.setup).empty() ||
                smith::firstFrequencyOutsideMeasurement(example.setup)) {
                std::abort();
            }
            for (smith::ExamplePage page : example.pages) {
                if (page.size() > smith::kMostPageLines) {
                    std::abort();
                }
                for (std::string_view line : page) {
                    if (line.size() > smith::kPageWidth) {
                        std::abort();
                    }
                }
            }
        }
    }
    smith::sweepEndLines(book->tutorial());
    return 0;
}
