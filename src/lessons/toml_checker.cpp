/*
 * Checks parsed TOML nodes and gathers what is wrong with them. The constructor cuts the raw text
 * into lines, the readers test a node's type and range and record a problem when it fails, and
 * publishProblems sorts the record and hands it to the caller's list; until then that list gets
 * nothing. Copies of a checker share one record, so their finds are sorted together. The record
 * also remembers which missing keys are already accounted for, which makes the order of calls
 * matter: keys are checked before required ones are asked for.
 */
#include "lessons/toml_checker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "lessons/number_text.h"
#include "lessons/plain_words.h"
#include "platform/code_page.h"

namespace smith {

namespace {

// Levenshtein distance in bytes, with one row instead of a full matrix. After round i, row[j] is
// the number of edits between the first i bytes of `a` and the first j of `b`. "vlaue" and "value"
// are 2 apart, as a swap counts as two edits.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is the diagonal neighbour of the next column, so it is saved before
            // it is overwritten.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// One key is the other with a word more, like a unit: "frequency" and "frequency_mhz".
bool differByAWord(std::string_view shorter, std::string_view longer) {
    // At least one character must follow the underscore. The size test comes first and also keeps
    // the index below inside `longer`.
    return longer.size() > shorter.size() + 1 && longer.starts_with(shorter) &&
           longer[shorter.size()] == '_';
}

// The known key nearest to a misspelt one, when it is near enough to be what was meant:
// the key with a word more or less (the shortest such), else the nearest in spelling.
std::optional<std::string_view> nearestKey(std::string_view key,
                                           std::span<const std::string_view> known) {
    // Extra words are tried before spelling because they cost many edits: "frequency" is 4 away
    // from "frequency_mhz", while a key of 9 letters is allowed 3.
    std::optional<std::string_view> byWord;
    for (std::string_view candidate : known) {
        const bool near = differByAWord(key, candidate) || differByAWord(candidate, key);
        if (near && (!byWord || candidate.size() < byWord->size())) {
            byWord = candidate;
        }
    }
    if (byWord) {
        return byWord;
    }
    std::optional<std::string_view> nearest;
    // The comparison below is strict, so the 1 added makes the allowance itself reachable: 2 edits
    // for a key of up to 8 letters, 4 for one of 12. Among equally near keys the first in `known`
    // wins.
    std::size_t best = std::max<std::size_t>(2, key.size() / 3) + 1;
    for (std::string_view candidate : known) {
        const std::size_t distance = editDistance(key, candidate);
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

// Gives nothing both for a node that is no string and for a string without advice; number() then
// falls back on its plain type message.
std::optional<std::string> numberAsText(const toml::node& node, std::string_view unit) {
    const auto* text = node.as_string();
    return text != nullptr ? adviceOnNumberAsText(text->get(), unit) : std::nullopt;
}

// Beyond these sizes a network's squared magnitudes overflow, or its products of small
// values vanish, and the chart would read "no value". The tutorial's own values lie
// far inside.
constexpr double kLargestNumber = 1e12;
constexpr double kSmallestNumber = 1e-12;

bool withinEvaluatedRange(double value) {
    const double size = std::fabs(value);
    // Zero is let through on its own, as it lies below the smallest size. A NaN fails all three
    // comparisons and is refused.
    return size == 0 || (size >= kSmallestNumber && size <= kLargestNumber);
}

// Any double in the fewest digits that read back as it: "1e+308", "1.0000001e+12".
std::string compactNumberText(double value) {
    constexpr int kMostDigits = 17;  // always enough for a double
    char text[32];
    // Tries 1 digit, then 2, and stops at the first text that reads back as the same double: 1e12
    // is done at once as "1e+12".
    for (int digits = 1; digits <= kMostDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

}  // namespace

std::string withControlsEscaped(std::string_view utf8) {
    constexpr unsigned char kFirstShown = 0x20;
    constexpr unsigned char kDelete = 0x7F;
    constexpr unsigned char kC1Lead = 0xC2;  // UTF-8 of U+0080 to U+009F: C2 80 to C2 9F
    constexpr unsigned char kLastC1Trail = 0x9F;
    constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        const bool c1 = byte == kC1Lead && i + 1 < utf8.size() &&
                        static_cast<unsigned char>(utf8[i + 1]) <= kLastC1Trail;
        if (c1) {
            byte = static_cast<unsigned char>(utf8[++i]);
        } else if (byte >= kFirstShown && byte != kDelete) {
            text += static_cast<char>(byte);
            continue;
        }
        text += "\\u00";
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
    }
    return text;
}

// Built by appending: GCC 12 at -O3 takes '"' + std::string for an overlapping copy.
std::string inQuotes(std::string_view text) {
    std::string quoted = "\"";
    quoted += withControlsEscaped(text);
    quoted += '"';
    return quoted;
}

// The names carry their article, so that messages can put them straight after "not ".
std::string_view typeName(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::table:
            return "a table";
        case toml::node_type::array:
            return "an array";
        case toml::node_type::string:
            return "a string";
        case toml::node_type::integer:
            return "an integer";
        case toml::node_type::floating_point:
            return "a number";
        case toml::node_type::boolean:
            return "true or false";
        default:
            return "a date or time";
    }
}

// The record keeps a reference to `problems` and views into `text`, so both must outlive this
// checker and its copies.
TomlChecker::TomlChecker(std::string_view text, std::vector<LessonProblem>& problems)
    : record_(std::make_shared<Record>(
          Record{.problems = problems, .found = {}, .rawLines = {}, .suggested = {}})) {
    while (!text.empty()) {
        // Cuts at '\n' alone, so a '\r' before it stays in the line. Without a final '\n' the rest
        // is the last line, and the minimum below keeps the prefix within the text. "a\nb\n" gives
        // two lines, with no empty third.
        const std::size_t end = std::min(text.find('\n'), text.size());
        record_->rawLines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

// `order` decides the place in the list, `at` is the position shown. They differ for a problem
// that is listed with its cause.
void TomlChecker::add(toml::source_position order, bool consequence, toml::source_position at,
                      std::string message, bool warning) {
    record_->found.push_back({order, consequence,
                              LessonProblem{.line = static_cast<int>(at.line),
                                            .column = static_cast<int>(at.column),
                                            .message = std::move(message),
                                            .warning = warning}});
}

// Counts the problems not yet published: publishProblems empties the record, so the count then
// starts again from 0.
std::size_t TomlChecker::errorsFound() const {
    return static_cast<std::size_t>(
        std::count_if(record_->found.begin(), record_->found.end(),
                      [](const Found& found) { return !found.problem.warning; }));
}

void TomlChecker::report(toml::source_position at, std::string message) {
    add(at, false, at, std::move(message), false);
}

void TomlChecker::report(const toml::node& node, std::string message) {
    report(node.source().begin, std::move(message));
}

void TomlChecker::reportAfter(toml::source_position cause, const toml::node& node,
                              std::string message) {
    add(cause, true, node.source().begin, std::move(message), false);
}

void TomlChecker::warn(const toml::node& node, std::string message) {
    add(node.source().begin, false, node.source().begin, std::move(message), true);
}

void TomlChecker::reportInFile(const toml::node& node, std::string file, int line, int column,
                               std::string message) {
    addInFile(node, std::move(file), line, column, std::move(message), false);
}

void TomlChecker::warnInFile(const toml::node& node, std::string file, int line, int column,
                             std::string message) {
    addInFile(node, std::move(file), line, column, std::move(message), true);
}

void TomlChecker::addInFile(const toml::node& node, std::string file, int line, int column,
                            std::string message, bool warning) {
    // The line and column belong to the other file and would sort wrongly among this one's, so the
    // naming node gives the order. The consequence flag puts the entry after the node's own
    // problems.
    record_->found.push_back({node.source().begin, true,
                              LessonProblem{.line = line,
                                            .column = column,
                                            .message = std::move(message),
                                            .warning = warning,
                                            .file = std::move(file)}});
}

void TomlChecker::publishProblems() {
    std::stable_sort(record_->found.begin(), record_->found.end(),
                     [](const Found& a, const Found& b) {
                         return std::tie(a.order.line, a.order.column, a.consequence) <
                                std::tie(b.order.line, b.order.column, b.consequence);
                     });
    for (Found& each : record_->found) {
        record_->problems.push_back(std::move(each.problem));
    }
    // The messages have been moved out. Clearing the record keeps a second call, perhaps through a
    // copy, from adding the emptied entries.
    record_->found.clear();
}

// Must run before required() on the same table: the suggestions noted here are what stops a
// misspelt key from being reported a second time as missing.
void TomlChecker::checkKeys(const toml::table& table, std::span<const std::string_view> known,
                            std::string_view path, std::span<const std::string_view> placedWrong) {
    for (auto&& [key, node] : table) {
        if (std::find(known.begin(), known.end(), key.str()) != known.end() ||
            std::find(placedWrong.begin(), placedWrong.end(), key.str()) != placedWrong.end()) {
            continue;
        }
        std::string message = "unknown key " + inQuotes(std::string(path) + key.str().data());
        if (std::optional<std::string_view> nearest = nearestKey(key.str(), known)) {
            message +=
                " (did you mean " + inQuotes(std::string(path) + std::string(*nearest)) + "?)";
            // The set holds the table's address and a view of the known key, so the table must
            // stay where it is and the key's text must live as long as the record.
            record_->suggested.emplace(&table, *nearest);
        }
        report(key.source().begin, std::move(message));
    }
}

void TomlChecker::reportedElsewhere(const toml::table& table, std::string_view key) {
    record_->suggested.emplace(&table, key);
}

// Looks up the table by address, so a key misspelt in one table does not excuse the same key
// missing from another.
bool TomlChecker::misspelt(const toml::table& table, std::string_view key) const {
    return record_->suggested.contains(std::pair(&table, key));
}

// Null means the key is absent, whether that was reported here or excused as misspelt, so a caller
// must test the result in both cases.
const toml::node* TomlChecker::required(const toml::table& table, std::string_view key,
                                        std::string_view what, const toml::node& where) {
    const toml::node* node = table.get(key);
    // A misspelt key has been reported with this one as its suggestion already.
    if (node == nullptr && !misspelt(table, key)) {
        report(where, std::string(what) + " needs " + inQuotes(key));
    }
    return node;
}

bool TomlChecker::expectType(const toml::node& node, toml::node_type type, std::string_view path,
                             std::string_view expected) {
    if (node.type() == type) {
        return true;
    }
    report(node, inQuotes(path) + " must be " + std::string(expected) + ", not " +
                     std::string(typeName(node)));
    return false;
}

std::optional<double> TomlChecker::number(const toml::node& node, std::string_view path,
                                          std::string_view unit) {
    double value = 0;
    if (const auto* integer = node.as_integer()) {
        // The conversion is exact for the integers that are accepted, since the limit of 1e12 lies
        // well below 2^53.
        value = static_cast<double>(integer->get());
    } else if (const auto* floating = node.as_floating_point()) {
        value = floating->get();
    } else if (std::optional<std::string> advice = numberAsText(node, unit)) {
        report(node, inQuotes(path) + ": " + *advice);
        return std::nullopt;
    } else {
        report(node, inQuotes(path) + " must be a number, not " + std::string(typeName(node)));
        return std::nullopt;
    }
    // TOML can write inf and nan as numbers. They are caught before the range test, which would
    // refuse them too but with a less fitting message.
    if (!std::isfinite(value)) {
        report(node, inQuotes(path) + " must be a finite number");
        return std::nullopt;
    }
    if (!withinEvaluatedRange(value)) {
        report(node, inQuotes(path) +
                         " is outside the range the chart evaluates (0, or sizes from " +
                         compactNumberText(kSmallestNumber) + " to " +
                         compactNumberText(kLargestNumber) + "): " + compactNumberText(value));
        return std::nullopt;
    }
    return value;
}

std::optional<double> TomlChecker::numberFrom(const toml::node& node, std::string_view path,
                                              double lowest, bool lowestExcluded,
                                              std::string_view unit) {
    std::optional<double> value = number(node, path, unit);
    // A value that number() refused is empty here and gets no second message. With `lowest` 0
    // excluded, 0 passes number() and is refused here as "must be above 0, not 0".
    if (value && (*value < lowest || (lowestExcluded && *value == lowest))) {
        report(node, inQuotes(path) + " must be " + (lowestExcluded ? "above " : "at least ") +
                         shortestText(lowest) + ", not " + shortestText(*value));
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> TomlChecker::integer(const toml::node& node, std::string_view path,
                                                 std::int64_t lowest, std::int64_t highest) {
    // The type must match exactly: 3.0 is a floating-point node and is refused, although number()
    // would take either form. Both ends of the range below are allowed.
    if (!expectType(node, toml::node_type::integer, path, "an integer")) {
        return std::nullopt;
    }
    const std::int64_t value = node.as_integer()->get();
    if (value < lowest || value > highest) {
        report(node, inQuotes(path) + " must be from " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + ", not " + std::to_string(value));
        return std::nullopt;
    }
    return value;
}

std::optional<bool> TomlChecker::flag(const toml::node& node, std::string_view path) {
    if (!expectType(node, toml::node_type::boolean, path, "true or false")) {
        return std::nullopt;
    }
    return node.as_boolean()->get();
}

std::optional<std::string> TomlChecker::word(const toml::node& node, std::string_view path) {
    if (!expectType(node, toml::node_type::string, path, "a string")) {
        return std::nullopt;
    }
    return node.as_string()->get();
}

const toml::table* TomlChecker::table(const toml::node& node, std::string_view path) {
    if (!expectType(node, toml::node_type::table, path, "a table")) {
        return nullptr;
    }
    return node.as_table();
}

// Null stands for two cases: no such key, which is no problem, and a value that is not a table,
// which table() has reported.
const toml::table* TomlChecker::optionalTable(const toml::table& parent, std::string_view key,
                                              std::span<const std::string_view> keys) {
    const toml::node* node = parent.get(key);
    const toml::table* found = node != nullptr ? table(*node, key) : nullptr;
    if (found != nullptr) {
        checkKeys(*found, keys, std::string(key) + ".");
    }
    return found;
}

const toml::array* TomlChecker::arrayOfTables(const toml::table& parent, std::string_view key,
                                              std::string_view header, const toml::node& where) {
    const toml::node* node = parent.get(key);
    if (node == nullptr) {
        report(where, "no [[" + std::string(header) + "]] here: at least one is needed");
        return nullptr;
    }
    // A missing key is reported at `where`, as it has no place of its own; a value of the wrong
    // shape is reported where it stands. An empty array is refused too, so a caller can count on a
    // first element.
    if (!node->is_array_of_tables() || node->as_array()->empty()) {
        report(*node, inQuotes(key) + " must be given as [[" + std::string(header) + "]] tables");
        return nullptr;
    }
    return node->as_array();
}

toml::source_position TomlChecker::textPosition(const toml::node& node, std::size_t line,
                                                std::size_t column) const {
    const toml::source_position start = node.source().begin;
    // Line numbers count from 1, so 0 means that the node has no place in the text. Such a
    // position is given back unchanged rather than used as an index.
    if (start.line == 0 || start.line > record_->rawLines.size()) {
        return start;
    }
    std::string_view raw = record_->rawLines[start.line - 1];
    std::size_t offset = 0;
    // The column counts characters from 1 while the raw line is bytes, so column - 1 characters
    // are decoded to reach the opening quote.
    for (toml::source_index c = 1; c < start.column && offset < raw.size(); ++c) {
        nextCodePoint(raw, offset);
    }
    raw.remove_prefix(offset);
    const bool multiLine = raw.starts_with("\"\"\"") || raw.starts_with("'''");
    const std::size_t delimiter = multiLine ? 3 : 1;
    auto at = [](std::size_t atLine, std::size_t atColumn) {
        return toml::source_position{static_cast<toml::source_index>(atLine),
                                     static_cast<toml::source_index>(atColumn)};
    };
    if (!multiLine) {
        // In name = "abc" the quote is at column 8, so character 0 is at 8 + 1 + 0 = 9.
        return line == 0 ? at(start.line, start.column + delimiter + column) : start;
    }
    const std::string_view rest = raw.substr(delimiter);
    const bool opensWithLineEnd = rest.empty() || rest == "\r";
    if (opensWithLineEnd) {
        return at(start.line + 1 + line, 1 + column);
    }
    return line == 0 ? at(start.line, start.column + delimiter + column)
                     : at(start.line + line, 1 + column);
}

}  // namespace smith
