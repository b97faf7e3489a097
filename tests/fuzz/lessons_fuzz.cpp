// Fuzz target: any bytes as a lesson file (seeds in tests/fuzz/corpus/lessons), its
// measured load "dipole.s1p" held in memory. The reader must end every input with a book
// or with problems, never a crash, a hang or a read out of bounds; a book it gives must
// hold only pages that fit the console and sweeps whose every plotted value its kind
// allows (and every frequency its measured load covers), and its sweeps must run to their
// end.
// What the nesting bound lets through must parse into tables no deeper than it allows.
#include <toml++/toml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lessons/lesson_file.h"
#include "lessons/measured_range.h"
#include "lessons/parser_guard.h"
#include "lessons/sweep_summary.h"
#include "lessons/sweep_values.h"

namespace {

// How deeply the tables and arrays under `root` nest, the root itself not counted.
int nestingDepth(const toml::table& root) {
    int deepest = 0;
    std::vector<std::pair<const toml::node*, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (const toml::table* table = node->as_table()) {
            for (auto&& [key, child] : *table) {
                pending.emplace_back(&child, depth + 1);
            }
        } else if (const toml::array* array = node->as_array()) {
            for (const toml::node& child : *array) {
                pending.emplace_back(&child, depth + 1);
            }
        }
    }
    return deepest;
}

// A header's part may name an array of tables, whose element is one level more: the
// parsed depth stays within twice the bound.
void checkNestingBound(std::string_view text) {
    if (smith::firstParserHazard(text)) {
        return;
    }
    try {
        if (nestingDepth(toml::parse(text)) > 2 * smith::kMostNestingLevels) {
            std::abort();
        }
    } catch (const toml::parse_error&) {
    }
}

// The measured load the seeds name, from 130 to 160 MHz, held in memory: the fuzzer
// reads no file, and finds one where a seed names it.
constexpr std::string_view kDipole =
    "# MHz S RI R 50\n130 0.74 -0.38\n144 -0.19 0\n160 0.75 0.37\n";

void checkBook(std::string_view text) {
    std::vector<smith::LessonProblem> problems;
    smith::FilesInMemory files(smith::FileTexts{{"dipole.s1p", std::string(kDipole)}});
    const std::unique_ptr<smith::LessonBook> book =
        smith::readLessons(text, "fuzz.toml", files, problems);
    if (book == nullptr) {
        if (problems.empty()) {
            std::abort();  // refused without saying why
        }
        return;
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkNestingBound(text);
    checkBook(text);
    return 0;
}
