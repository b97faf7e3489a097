// A tutorial read from a lesson file: the sections, examples and pages the staging
// runs, and the text they point into. Built once by the reader, then only read.
#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tutorial/examples.h"
#include "tutorial/exercise.h"

namespace smith {

class LessonBook {
  public:
    LessonBook() = default;
    // The tutorial points into the book's own storage: a book stays where it was built.
    LessonBook(const LessonBook&) = delete;
    LessonBook& operator=(const LessonBook&) = delete;

    const Tutorial& tutorial() const { return tutorial_; }
    std::size_t exampleCount() const;

    // The SHA-256 of the file's bytes (lessons/sha256.h), set by readLessonFile; empty for
    // a book read from text alone.
    const std::string& fileSha256() const { return fileSha256_; }
    void setFileSha256(std::string digest) { fileSha256_ = std::move(digest); }

    // Each keeps what it is given and returns a view of it that lives as long as the book.
    std::string_view keepText(std::string text);
    ExamplePage keepPage(std::vector<std::string_view> lines);
    std::span<const ExamplePage> keepPages(std::vector<ExamplePage> pages);
    std::span<const Example> keepExamples(std::vector<Example> examples);
    const MeasuredLoad* keepMeasuredLoad(MeasuredLoad load);
    const Exercise* keepExercise(const Exercise& exercise);
    void setContents(std::string_view title, std::vector<TutorialSection> sections);

  private:
    // Deques: what was kept stays where it is while more is added.
    std::deque<std::string> texts_;
    std::deque<std::vector<std::string_view>> pages_;
    std::deque<std::vector<ExamplePage>> pageLists_;
    std::deque<std::vector<Example>> exampleLists_;
    std::deque<MeasuredLoad> measuredLoads_;
    std::deque<Exercise> exercises_;
    std::vector<TutorialSection> sections_;
    Tutorial tutorial_;
    std::string fileSha256_;
};

}  // namespace smith
