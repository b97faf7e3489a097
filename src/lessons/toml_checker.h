// The checking side of reading TOML: problems with their positions, unknown keys with
// the nearest known one, values of the wanted type and range, and where a character of
// a string stands in the file as written. The lesson reader builds on it.
#pragma once

#include <toml++/toml.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lessons/lesson_file.h"

namespace smith {

// "text" in double quotes, for messages, its control characters escaped.
std::string inQuotes(std::string_view text);
// What a message calls a node's type: "a string", "an integer".
std::string_view typeName(const toml::node& node);

class TomlChecker {
  protected:
    // `text` is the file as read, for the positions of text inside strings.
    TomlChecker(std::string_view text, std::vector<LessonProblem>& problems);
    // Another checker of the same text: what it finds joins what the first finds, in
    // the order of their places.
    TomlChecker(const TomlChecker& sameText) = default;
    TomlChecker& operator=(const TomlChecker&) = delete;
    ~TomlChecker() = default;

    void report(toml::source_position at, std::string message);
    void report(const toml::node& node, std::string message);
    // A problem that follows from another one at `cause`: listed right after it, wherever
    // it stands itself.
    void reportAfter(toml::source_position cause, const toml::node& node, std::string message);
    void warn(const toml::node& node, std::string message);
    // A problem of another file that `node` names, listed right after the problems of
    // the node itself.
    void reportInFile(const toml::node& node, std::string file, int line, int column,
                      std::string message);
    // The same for a warning of that file.
    void warnInFile(const toml::node& node, std::string file, int line, int column,
                    std::string message);
    // Moves the problems found into the list given to the constructor, in the order of
    // their positions, each consequence after its cause.
    void publishProblems();
    // How many problems, warnings left out, have been found so far.
    std::size_t errorsFound() const;
    // Each key of the table that is not known is a problem; `path` prefixes its name.
    // Keys in `placedWrong` are left to the caller, who says where they belong.
    void checkKeys(const toml::table& table, std::span<const std::string_view> known,
                   std::string_view path, std::span<const std::string_view> placedWrong = {});
    // The key was found in the wrong table and reported so: its absence from `table` is
    // no second problem.
    void reportedElsewhere(const toml::table& table, std::string_view key);

    // Whether a misspelt key of the table was taken for this one: its absence is no
    // second problem.
    bool misspelt(const toml::table& table, std::string_view key) const;
    // The value of a key that must be there; its absence is a problem at `where`.
    const toml::node* required(const toml::table& table, std::string_view key,
                               std::string_view what, const toml::node& where);
    bool expectType(const toml::node& node, toml::node_type type, std::string_view path,
                    std::string_view expected);

    // Each gives the value, or nothing when it is no such value (a problem reported).
    // `path` names the key in messages; `unit` says what a number written with a unit
    // ("10pF") should have been ("a capacitor's value is in pF"), when there is one.
    std::optional<double> number(const toml::node& node, std::string_view path,
                                 std::string_view unit = {});

    // A number that must be at least `lowest` (or above it, when `lowestExcluded`).
    std::optional<double> numberFrom(const toml::node& node, std::string_view path, double lowest,
                                     bool lowestExcluded, std::string_view unit = {});
    std::optional<std::int64_t> integer(const toml::node& node, std::string_view path,
                                        std::int64_t lowest, std::int64_t highest);
    std::optional<bool> flag(const toml::node& node, std::string_view path);
    std::optional<std::string> word(const toml::node& node, std::string_view path);
    const toml::table* table(const toml::node& node, std::string_view path);
    // A table under `key` if there is one, its keys checked against `keys`.
    const toml::table* optionalTable(const toml::table& parent, std::string_view key,
                                     std::span<const std::string_view> keys);
    // The [[header]] tables under `key`: at least one must be there.
    const toml::array* arrayOfTables(const toml::table& parent, std::string_view key,
                                     std::string_view header, const toml::node& where);

    // Where a character of a string value stands in the file, line and column of its
    // text counted from 0. A multi-line string's lines are lines of the file; a string
    // on one line has its lines only through escapes, so they are placed at its start.
    toml::source_position textPosition(const toml::node& node, std::size_t line,
                                       std::size_t column) const;

  private:
    struct Found {
        toml::source_position order;  // where it is listed: its own place, or its cause's
        bool consequence = false;
        LessonProblem problem;
    };
    void add(toml::source_position order, bool consequence, toml::source_position at,
             std::string message, bool warning);
    void addInFile(const toml::node& node, std::string file, int line, int column,
                   std::string message, bool warning);

    // What every checker of one text shares.
    struct Record {
        std::vector<LessonProblem>& problems;
        std::vector<Found> found;
        std::vector<std::string_view> rawLines;
        // Keys suggested for misspelt ones, by table: their absence is reported already.
        std::set<std::pair<const toml::table*, std::string_view>> suggested;
    };
    std::shared_ptr<Record> record_;
};

}  // namespace smith
