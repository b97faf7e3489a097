// The reading of one lesson file, shared by its parts: the document and its sections
// (lesson_reader.cpp), each example (ExampleReader, example_reader_internal.h). They report
// into one list of problems and fill one book; the files the lesson names come from the
// source the reading was given.
#pragma once

#include <toml++/toml.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/part_kinds.h"
#include "input_files/named_files.h"
#include "lessons/lesson_book.h"
#include "lessons/toml_checker.h"

namespace smith::lesson_reading {

// The items separated by ", ", the last two by `beforeLast`.
std::string joined(const std::vector<std::string>& items, std::string_view beforeLast = ", ");

// A slot letter a to e, or "frequency" where a sweep may step it: the slot number.
std::optional<std::int16_t> slotOfName(std::string_view name, bool frequencyAllowed);

// What the readers of one file share, and what lasts from one example to the next.
struct FileScope {
    std::filesystem::path folder;  // of the lesson file: how messages name its files
    NamedFiles& files;             // the files it names, relative to that folder
    LessonBook& book;
    // The measured loads read so far, by path; null: a file with problems.
    std::map<std::string, const MeasuredLoad*> measuredLoads{};
    // Each example's number, where it was first given.
    std::map<std::int16_t, toml::source_position> numbersSeen{};
};

// The checks and texts every reader of the file uses. A copy reads the same file: its
// problems go to the same list, in the order of their places.
class LessonReading : protected TomlChecker {
  protected:
    LessonReading(std::string_view text, FileScope& file, std::vector<LessonProblem>& problems)
        : TomlChecker(text, problems), file_(&file) {}
    LessonReading(const LessonReading& sameFile) = default;
    LessonReading& operator=(const LessonReading&) = delete;
    ~LessonReading() = default;

    FileScope& file() const { return *file_; }
    LessonBook& book() const { return file_->book; }

    // The text in the console's code page, or nothing with every character it lacks
    // reported where it stands.
    std::optional<std::string> consoleText(const toml::node& node, std::string_view text,
                                           bool allowLineEnds);
    // A one-line text for the menu, in code page 437, fitting its menu line after indent.
    std::optional<std::string> menuText(const toml::node& node, std::string_view path,
                                        std::size_t indent);
    // A page, as written or filled, kept in the book; nothing when it has problems.
    std::optional<ExamplePage> page(const toml::node& node, std::string_view path);
    // The measured load the node names, read once however many examples name it; its
    // problems are listed after the node's place.
    const MeasuredLoad* measuredLoad(const toml::node& node);

  private:
    const toml::node* pageText(const toml::node& node, std::string_view path, bool& fill);
    bool linesFit(const toml::node& text, const std::vector<std::string>& lines);
    bool pageFits(const toml::node& text, const std::vector<std::string>& lines, bool filled);
    const MeasuredLoad* loadMeasuredFile(const toml::node& node, const std::string& name,
                                         const std::string& path);

    FileScope* file_;
};

}  // namespace smith::lesson_reading
