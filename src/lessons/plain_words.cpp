/*
 * Rewords the TOML parser's errors, and numbers written as text, as advice a lesson's author can
 * act on. syntaxProblem takes the parser's position and description, splits the text again and
 * tries its guesses in order: an unclosed string, a decimal comma, a number with a unit, a key or
 * table given twice, and last the parser's own words. The guesses rest on phrases in the parser's
 * descriptions and on the text of the line at fault, not on a parsed document. Positions count
 * from 1 in the parser and in problems, but lines and columns are indexed from 0 here.
 */
#include "lessons/plain_words.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "lessons/page_text.h"
#include "lessons/part_rules.h"
#include "lessons/toml_checker.h"

namespace smith {

namespace {

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isDigit(char c) {
    // The cast matters: the character functions are undefined for negative values, which bytes
    // outside ASCII can be where char is signed.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Both [a] and [[a]] count, indented or not.
bool isHeader(std::string_view line) {
    return trimmed(line).starts_with('[');
}

std::string withoutUnitsAdvice(std::string_view unitAdvice) {
    std::string advice = "numbers are written without units";
    if (!unitAdvice.empty()) {
        advice += "; ";
        advice += unitAdvice;
    }
    return advice;
}

// The length of the number at the start of `text` (sign, digits, point, exponent), 0 if none.
std::size_t numberLength(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    const std::size_t digitsStart = at;
    // Takes any run of these characters without checking that it forms one number: "-1.5" gives 4
    // and "10pF" gives 2.
    while (at < text.size() && (isDigit(text[at]) || text[at] == '.' || text[at] == '_')) {
        ++at;
    }
    // A digit has to follow the sign, so "-", "+x" and ".5" all give 0.
    if (at == digitsStart || !isDigit(text[digitsStart])) {
        return 0;
    }
    return at;
}

// The key of the key = value pair that the text before `column` ends in, without the
// tables of a dotted key: "value" of "  value = 10p".
std::string_view keyBefore(std::string_view line, std::size_t column) {
    const std::string_view before = line.substr(0, std::min(column, line.size()));
    const std::size_t equals = before.rfind('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    std::string_view key = before.substr(0, equals);
    // Inside an inline table the key begins after the last brace or comma. For "load = { r = 50, x
    // = 10p" the text before the last equals sign ends in ", x ", which leaves "x".
    if (const std::size_t opening = key.find_last_of("{,"); opening != std::string_view::npos) {
        key.remove_prefix(opening + 1);
    }
    key = trimmed(key);
    if (const std::size_t dot = key.rfind('.'); dot != std::string_view::npos) {
        key.remove_prefix(dot + 1);
    }
    return key;
}

// The kind named in the table around line `index`: from its header to the next one.
std::optional<PartKind> kindOfTableAround(const std::vector<std::string>& lines,
                                          std::size_t index) {
    // Needs an index inside lines. With no header above, the search starts at the file's first
    // line.
    std::size_t first = index;
    while (first > 0 && !isHeader(lines[first])) {
        --first;
    }
    // The starting line is exempt from the header test, or the scan would stop on its own table's
    // header. The kind may stand below the line asked about as well as above it.
    for (std::size_t i = first; i < lines.size() && (i == first || !isHeader(lines[i])); ++i) {
        const std::string_view line = trimmed(lines[i]);
        if (!line.starts_with("kind")) {
            continue;
        }
        for (PartKind kind : kLessonPartKinds) {
            // The quotes are part of the search, so a kind's name within a longer word does not
            // match.
            const std::string quoted = "\"" + std::string(partKindInfo(kind).lessonName) + "\"";
            if (line.find(quoted) != std::string_view::npos) {
                return kind;
            }
        }
    }
    return std::nullopt;
}

// What a key's numbers are measured in, for the advice on a number written with a unit.
std::string unitAdviceOfKey(std::string_view key, const std::vector<std::string>& lines,
                            std::size_t index) {
    if (key == "value" || key == "step") {
        const std::optional<PartKind> kind = kindOfTableAround(lines, index);
        // Without a known kind the unit is unknown too; the empty advice leaves just the general
        // sentence about units.
        return kind ? partValueRule(*kind).advice : std::string();
    }
    if (key == "frequency_mhz" || key == "frequency_step_mhz") {
        return frequencyRule().advice;
    }
    if (key == "r" || key == "x") {
        return std::string(kLoadAdvice);
    }
    if (key == "z0" || key == "chart_z0") {
        return std::string(kImpedanceAdvice);
    }
    if (key == "angle_deg") {
        return std::string(kAngleAdvice);
    }
    return {};
}

toml::source_position positionAt(std::size_t index, std::size_t column) {
    return {static_cast<toml::source_index>(index + 1),
            static_cast<toml::source_index>(column + 1)};
}

LessonProblem problemAt(toml::source_position at, std::string message) {
    return {.line = static_cast<int>(at.line),
            .column = static_cast<int>(at.column),
            .message = std::move(message)};
}

// A value like 10,5 (a decimal comma) on the line: where its comma stands.
std::optional<std::size_t> decimalComma(std::string_view line) {
    // Tries the value after each equals sign, since an inline table has several on one line. In
    // "value = 10,5" the number starts at 8 and is 2 long, so the comma is at 10.
    for (std::size_t equals = line.find('='); equals != std::string_view::npos;
         equals = line.find('=', equals + 1)) {
        std::size_t at = line.find_first_not_of(" \t", equals + 1);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        const std::size_t length = numberLength(line.substr(at));
        at += length;
        // A digit must follow the comma directly, so "r = 50, x = 10" passes as two pairs, and a
        // list does not match because its value starts with a bracket.
        if (length > 0 && at + 1 < line.size() && line[at] == ',' && isDigit(line[at + 1])) {
            return at;
        }
    }
    return std::nullopt;
}

// "10,5" as "10.5": the number around the comma with a point in its place.
std::string withPoint(std::string_view line, std::size_t comma) {
    // Walks back over the digits and sign and forward over the digits, so "-1,25" comes out whole
    // as "-1.25". The comma's index within the cut piece is comma - first.
    std::size_t first = comma;
    while (first > 0 && (isDigit(line[first - 1]) || line[first - 1] == '-' ||
                         line[first - 1] == '+' || line[first - 1] == '_')) {
        --first;
    }
    std::size_t end = comma + 1;
    while (end < line.size() && isDigit(line[end])) {
        ++end;
    }
    std::string number(line.substr(first, end - first));
    number[comma - first] = '.';
    return number;
}

// Where the last multi-line string of the file opens, up to line `index`: a string that
// runs to the end of the file opened there.
std::optional<toml::source_position> lastTripleQuote(const std::vector<std::string>& lines,
                                                     std::size_t index) {
    // Counts down from the given line; the minimum is needed because an error at the end of the
    // file can lie past the last line.
    for (std::size_t i = std::min(index + 1, lines.size()); i-- > 0;) {
        const std::size_t basic = lines[i].rfind("\"\"\"");
        const std::size_t literal = lines[i].rfind("'''");
        // "Not found" is the largest index, so taking the maximum is right only when both kinds of
        // quotes are present.
        const std::size_t at = basic == std::string_view::npos     ? literal
                               : literal == std::string_view::npos ? basic
                                                                   : std::max(basic, literal);
        if (at != std::string_view::npos) {
            return positionAt(i, at);
        }
    }
    return std::nullopt;
}

// The name of a key or table the parser quotes: 'frequency_mhz' in its text.
std::string_view quotedName(std::string_view description) {
    const std::size_t first = description.find('\'');
    // Taking the last apostrophe keeps a name that holds apostrophes whole; a single one yields no
    // name.
    const std::size_t last = description.rfind('\'');
    if (first == std::string_view::npos || last <= first) {
        return {};
    }
    return description.substr(first + 1, last - first - 1);
}

// The line where a key of that name was last given before line `before` (counted from 1),
// found by reading the file up to there; 0 when it cannot be told.
toml::source_index firstLineOfKey(std::string_view text, std::size_t beforeOffset,
                                  std::string_view name, toml::source_index before) {
    // Parsing just the text before the faulty line gives tables with source positions, which the
    // failed parse does not return. If that part does not stand by itself, the line stays unknown.
    toml::table prefix;
    try {
        prefix = toml::parse(text.substr(0, beforeOffset));
    } catch (const toml::parse_error&) {
        return 0;
    }
    toml::source_index found = 0;
    // A lambda cannot name itself, so it is handed itself as an argument to descend into tables
    // and arrays.
    auto visit = [&](auto& self, const toml::node& node) -> void {
        if (const toml::table* table = node.as_table()) {
            for (auto&& [key, value] : *table) {
                const toml::source_index line = key.source().begin.line;
                if (key.str() == name && line < before) {
                    // The same key name may occur in several tables; the latest line before the
                    // error is taken as the nearest match.
                    found = std::max(found, line);
                }
                self(self, value);
            }
        } else if (const toml::array* array = node.as_array()) {
            for (const toml::node& element : *array) {
                self(self, element);
            }
        }
    };
    visit(visit, prefix);
    return found;
}

std::optional<LessonProblem> keyGivenTwice(std::string_view text,
                                           const std::vector<std::string>& lines,
                                           const toml::parse_error& error) {
    const std::string_view description = error.description();
    // The parser's wording is the only sign of this error; other wording falls through to its own
    // description.
    if (description.find("cannot redefine existing") == std::string_view::npos) {
        return std::nullopt;
    }
    const toml::source_position at = error.source().begin;
    const std::string_view name = quotedName(description);
    if (name.empty()) {
        return std::nullopt;
    }
    const bool header = description.find("table header") != std::string_view::npos;
    toml::source_index first = 0;
    if (header) {
        for (std::size_t i = 0; i + 1 < at.line && i < lines.size(); ++i) {
            // Compares the whole trimmed line. A header written differently, such as with a
            // comment after it, is not matched, and the message then leaves out the earlier line.
            if (trimmed(lines[i]) == "[" + std::string(name) + "]") {
                first = static_cast<toml::source_index>(i + 1);
            }
        }
    } else {
        std::size_t offset = 0;
        for (std::size_t i = 0; i + 1 < at.line && i < lines.size(); ++i) {
            // Steps to the start of the faulty line, so the text parsed again ends before the
            // repeated key.
            offset = text.find('\n', offset) + 1;
        }
        // With no dot, rfind gives npos and adding 1 wraps to 0, which keeps the whole name.
        const std::string_view lastPart = name.substr(name.rfind('.') + 1);
        first = firstLineOfKey(text, offset, lastPart, at.line);
    }
    std::string message =
        header ? "[" + withControlsEscaped(name) + "]" : withControlsEscaped(name);
    message += " is given twice";
    if (first != 0) {
        message += "; first at line " + std::to_string(first);
    }
    return problemAt(at, std::move(message));
}

}  // namespace

// "10" in quotes is told to drop the quotes and "10 pF" to drop the unit; text that does not start
// with a number gets no advice.
std::optional<std::string> adviceOnNumberAsText(std::string_view text,
                                                std::string_view unitAdvice) {
    text = trimmed(text);
    const std::size_t length = numberLength(text);
    if (length == 0) {
        return std::nullopt;
    }
    if (length == text.size()) {
        return "numbers are written without quotes";
    }
    return withoutUnitsAdvice(unitAdvice);
}

LessonProblem syntaxProblem(std::string_view text, const toml::parse_error& error) {
    const std::string_view description = error.description();
    const toml::source_position at = error.source().begin;
    const std::vector<std::string> lines = splitPageLines(text);
    // A position of 0 is taken as the first line or column rather than wrapping below zero.
    const std::size_t index = at.line == 0 ? 0 : at.line - 1;
    const std::string_view line = index < lines.size() ? lines[index] : std::string_view{};
    const std::size_t column = at.column == 0 ? 0 : at.column - 1;

    const bool inString = description.starts_with("Error while parsing string") ||
                          description.starts_with("Error while parsing literal string");
    const bool atLineEnd = column >= line.size();
    const bool atFileEnd = description.find("end-of-file") != std::string_view::npos;
    if (inString && atFileEnd) {
        // The parser notices the missing end only at the end of the file; the opening quotes are
        // the more useful place to point to.
        if (std::optional<toml::source_position> opening = lastTripleQuote(lines, index)) {
            return problemAt(*opening, "this string has no closing quotes");
        }
    }
    if (inString && (atLineEnd || atFileEnd)) {
        return problemAt(at, "this string has no closing quote");
    }
    // Looks at the whole line, not just the error's column, so the string cases must come first.
    if (const std::optional<std::size_t> comma = decimalComma(line)) {
        return problemAt(positionAt(index, *comma),
                         "write " + withPoint(line, *comma) + ", with a point");
    }
    const bool sawLetter = column < line.size() && isLetter(line[column]);
    const std::string_view key = keyBefore(line, column);
    // A key found before the column means an equals sign stands there, so the search below cannot
    // fail. For "value = 10p" the error is at the p, the text between is "10", all of it a number,
    // and the advice follows the key.
    if (sawLetter && !key.empty()) {
        const std::size_t equals = line.rfind('=', column);
        const std::string_view value = trimmed(line.substr(equals + 1, column - equals - 1));
        if (!value.empty() && numberLength(value) == value.size()) {
            return problemAt(at, withoutUnitsAdvice(unitAdviceOfKey(key, lines, index)));
        }
    }
    if (std::optional<LessonProblem> twice = keyGivenTwice(text, lines, error)) {
        return *twice;
    }
    return problemAt(at, withControlsEscaped(description));
}

}  // namespace smith
