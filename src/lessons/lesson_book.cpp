/*
 * Owns what a tutorial is made of and hands out views into it. Parts are kept from the inside out,
 * text before pages and pages before examples, since each outer part holds views of the inner
 * ones; setContents comes last.
 */
#include "lessons/lesson_book.h"

namespace smith {

std::size_t LessonBook::exampleCount() const {
    std::size_t count = 0;
    for (const TutorialSection& section : sections_) {
        count += section.examples.size();
    }
    return count;
}

std::string_view LessonBook::keepText(std::string text) {
    return texts_.emplace_back(std::move(text));
}

ExamplePage LessonBook::keepPage(std::vector<std::string_view> lines) {
    return pages_.emplace_back(std::move(lines));
}

std::span<const ExamplePage> LessonBook::keepPages(std::vector<ExamplePage> pages) {
    return pageLists_.emplace_back(std::move(pages));
}

std::span<const Example> LessonBook::keepExamples(std::vector<Example> examples) {
    return exampleLists_.emplace_back(std::move(examples));
}

const MeasuredLoad* LessonBook::keepMeasuredLoad(MeasuredLoad load) {
    return &measuredLoads_.emplace_back(std::move(load));
}

const Exercise* LessonBook::keepExercise(const Exercise& exercise) {
    return &exercises_.emplace_back(exercise);
}

// The sections are moved in first, because tutorial_ refers to the member and not to the
// parameter. The title is only a view, so its text must outlive the book.
void LessonBook::setContents(std::string_view title, std::vector<TutorialSection> sections) {
    sections_ = std::move(sections);
    tutorial_ = {.title = title, .sections = sections_};
}

}  // namespace smith
