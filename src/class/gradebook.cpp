/*
 * Turns report lines, one JSON object each, into a table of every student's best attempt at each
 * exercise, and that table into CSV. Merger cuts the files into lines, has readReportRecord check
 * each one, and either files the attempt under its student or records why the line was refused.
 * The first valid record fixes the lesson and its exercises for the whole book, so the order of
 * the files matters. gradebookCsv then writes one record per student, a blank one, and one summary
 * record per exercise, all of the same width.
 */
#include "class/gradebook.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "class/json_value.h"
#include "lessons/number_text.h"

namespace smith {

namespace {

constexpr double kLargestExampleNumber = 999;
constexpr double kMostChecks = 1e9;  // far past any student's patience; keeps int exact
constexpr std::size_t kShownDigestDigits = 12;
constexpr double kPercent = 100;
constexpr std::string_view kLineEnd = "\r\n";

// A whole number in [least, most], as JSON writes every number as a double.
std::optional<double> wholeNumber(const JsonValue* value, double least, double most) {
    const double* number = value != nullptr ? value->number() : nullptr;
    if (number == nullptr || std::floor(*number) != *number || *number < least || *number > most) {
        return std::nullopt;
    }
    return *number;
}

// A null `value` stands for an absent member. A "met" that holds 1 gives: "met" is not true or
// false.
std::string missingOrWrong(const JsonValue* value, std::string_view name, std::string_view what) {
    return "\"" + std::string(name) + "\" " +
           (value == nullptr ? "is missing" : "is not " + std::string(what));
}

// The lesson a line names: its digest, file, title and exercises.
std::optional<std::string> readLesson(const JsonValue& lesson, ReportRecord& record) {
    const JsonValue* sha256 = lesson.member("sha256");
    const JsonValue* file = lesson.member("file");
    const JsonValue* title = lesson.member("title");
    const JsonValue* exercises = lesson.member("exercises");
    // An empty digest is refused because Merger takes an empty lessonSha256 to mean that no lesson
    // is fixed yet.
    if (sha256 == nullptr || sha256->text() == nullptr || sha256->text()->empty()) {
        return "the lesson's " + missingOrWrong(sha256, "sha256", "a digest");
    }
    if (file == nullptr || file->text() == nullptr) {
        return "the lesson's " + missingOrWrong(file, "file", "a file name");
    }
    if (title == nullptr || (title->text() == nullptr && !title->isNull())) {
        return "the lesson's " + missingOrWrong(title, "title", "text or null");
    }
    if (exercises == nullptr || exercises->array() == nullptr) {
        return "the lesson's " + missingOrWrong(exercises, "exercises", "a list of numbers");
    }
    for (const JsonValue& number : *exercises->array()) {
        const std::optional<double> example = wholeNumber(&number, 1, kLargestExampleNumber);
        if (!example) {
            return std::string(
                "the lesson's \"exercises\" hold something other than example numbers");
        }
        record.lessonExercises.push_back(static_cast<std::int16_t>(*example));
    }
    record.lessonSha256 = *sha256->text();
    record.lessonFile = *file->text();
    record.lessonTitle = title->text() != nullptr ? *title->text() : "";
    return std::nullopt;
}

// A met attempt beats an unmet one whatever its checks; then fewer checks win, then less time. Met
// with 3 checks in 50 seconds beats met with 5 checks in 20. Equal attempts are not better than
// each other, so the one read first stays.
bool better(const BestAttempt& a, const BestAttempt& b) {
    if (a.met != b.met) {
        return a.met;
    }
    if (a.checks != b.checks) {
        return a.checks < b.checks;
    }
    return a.seconds < b.seconds;
}

std::string shortDigest(const std::string& sha256) {
    return sha256.substr(0, kShownDigestDigits);
}

// Names compared as a reader sorts them: letters of either case together.
bool beforeInTheList(const std::string& a, const std::string& b) {
    // The unsigned char parameter matters: tolower is undefined for the negative values that a
    // plain char above 127 may have.
    const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    std::string la(a.size(), ' ');
    std::string lb(b.size(), ' ');
    std::transform(a.begin(), a.end(), la.begin(), lower);
    std::transform(b.begin(), b.end(), lb.begin(), lower);
    // Names that differ only in case fall back to the exact bytes, "Anna" before "anna". Two
    // different names thus never compare equal, and the sorted order does not depend on the order
    // of the files.
    return la != lb ? la < lb : a < b;
}

// Good for one merge: the rows and the book are moved out at its end.
class Merger {
  public:
    Gradebook merge(std::span<const ReportFile> files) {
        for (const ReportFile& file : files) {
            std::size_t lineNumber = 0;
            std::string_view rest = file.text;
            while (!rest.empty()) {
                // Without a final newline, find gives npos and min cuts it to the size. For "a\nb"
                // the first pass takes "a" and removes 2 characters; the second takes "b" and
                // removes the 1 that is left.
                const std::size_t end = std::min(rest.find('\n'), rest.size());
                std::string_view line = rest.substr(0, end);
                rest.remove_prefix(std::min(end + 1, rest.size()));
                // Counted before blank lines are skipped, so that the number in a refusal is the
                // one an editor shows.
                ++lineNumber;
                if (line.ends_with('\r')) {
                    line.remove_suffix(1);
                }
                if (line.find_first_not_of(" \t") == std::string_view::npos) {
                    continue;  // a blank line, as an editor may leave at the end
                }
                take(file.name, lineNumber, line);
            }
        }
        for (auto& [name, row] : rows_) {
            book_.rows.push_back(std::move(row));
        }
        std::sort(book_.rows.begin(), book_.rows.end(),
                  [](const GradebookRow& a, const GradebookRow& b) {
                      return beforeInTheList(a.student, b.student);
                  });
        return std::move(book_);
    }

  private:
    void refuse(const std::string& file, std::size_t line, const std::string& why) {
        book_.problems.push_back(file + ":" + std::to_string(line) + ": " + why);
    }

    void take(const std::string& file, std::size_t lineNumber, std::string_view line) {
        std::string problem;
        std::optional<ReportRecord> record = readReportRecord(line, problem);
        if (!record) {
            refuse(file, lineNumber, problem);
            return;
        }
        // This happens before the exercise is checked, so even a first line refused below for its
        // example decides which lesson the book is for.
        if (book_.lessonSha256.empty()) {
            book_.lessonSha256 = record->lessonSha256;
            book_.lessonFile = record->lessonFile;
            book_.lessonTitle = record->lessonTitle;
            book_.exercises = record->lessonExercises;
        }
        // The whole digests are compared; only the message shortens them. A lesson file under
        // another name but with the same digest is accepted.
        if (record->lessonSha256 != book_.lessonSha256) {
            refuse(file, lineNumber,
                   "a line of another lesson file: " + record->lessonFile + " (sha256 " +
                       shortDigest(record->lessonSha256) + "...), not " + book_.lessonFile +
                       " (sha256 " + shortDigest(book_.lessonSha256) + "...) of the gradebook");
            return;
        }
        const auto exercise =
            std::find(book_.exercises.begin(), book_.exercises.end(), record->example);
        if (exercise == book_.exercises.end()) {
            refuse(file, lineNumber,
                   "example " + std::to_string(record->example) + " is no exercise of " +
                       book_.lessonFile);
            return;
        }
        GradebookRow& row = rowOf(record->student, file);
        // Changes the size only for a new row, as the book's exercises stay fixed after the first
        // record. The index of an attempt is that of its exercise in book_.exercises.
        row.attempts.resize(book_.exercises.size());
        std::optional<BestAttempt>& best =
            row.attempts[static_cast<std::size_t>(exercise - book_.exercises.begin())];
        const BestAttempt attempt{.met = record->met,
                                  .gaveUp = record->gaveUp,
                                  .checks = record->checks,
                                  .seconds = record->seconds};
        if (!best || better(attempt, *best)) {
            // Counts an exercise once, when its best attempt first becomes a met one. As an unmet
            // attempt never replaces a met one, the count never has to go down.
            if (attempt.met && !(best && best->met)) {
                ++row.met;
            }
            best = attempt;
        }
        ++book_.linesTaken;
    }

    // Lines without a name are kept apart by their file: two nameless students are two.
    GradebookRow& rowOf(const std::optional<std::string>& student, const std::string& file) {
        const std::string name = student ? *student : "(no name: " + file + ")";
        GradebookRow& row = rows_[name];
        row.student = name;
        return row;
    }

    Gradebook book_;
    std::map<std::string, GradebookRow> rows_;
};

// --- CSV -------------------------------------------------------------------------------

std::string csvField(std::string_view text) {
    std::string field(text);
    // A spreadsheet runs a cell that begins so as a formula: a student's name must not.
    if (!field.empty() &&
        std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos) {
        // Done before the quoting, so that the apostrophe lands inside the quotes: =1,2 becomes
        // "'=1,2".
        field.insert(0, 1, '\'');
    }
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    // A field with a comma, quote or line break is enclosed in quotes and its own quotes are
    // doubled: a,"b" becomes "a,""b""".
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string yesNo(bool flag) {
    return flag ? "yes" : "no";
}

// Needs at least one value. It sorts its own copy; an even count gives the mean of the middle two,
// so 2, 9, 4, 5 gives (4 + 5) / 2 = 4.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

class CsvWriter {
  public:
    explicit CsvWriter(std::size_t width) : width_(width) {}

    void record(std::vector<std::string> fields) {
        // Gives every record the same number of fields: a short one is filled with empty fields, a
        // longer one is cut. One exercise already makes the width 1 + 4 + 2 = 7, enough for the
        // five summary fields.
        fields.resize(width_);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            text_ += (i > 0 ? "," : "") + fields[i];
        }
        text_ += kLineEnd;
    }

    std::string text() && { return std::move(text_); }

  private:
    std::size_t width_;
    std::string text_;
};

// The heading, the four fields of an attempt and the filling for an untried exercise must agree
// with this list in number and order.
constexpr std::string_view kAttemptColumns[] = {"met", "gave up", "checks", "seconds"};

}  // namespace

// Checks the members one after another and reports only the first that fails. `problem` is written
// only when nothing is returned.
std::optional<ReportRecord> readReportRecord(std::string_view line, std::string& problem) {
    JsonProblem json;
    const std::optional<JsonValue> value = readJson(line, json);
    if (!value) {
        problem = "not a report line: column " + std::to_string(json.column) + ": " + json.message;
        return std::nullopt;
    }
    if (value->object() == nullptr) {
        problem = "not a report line: not a JSON object";
        return std::nullopt;
    }
    ReportRecord record;
    const JsonValue* example = value->member("example");
    const JsonValue* met = value->member("met");
    const JsonValue* gaveUp = value->member("gave_up");
    const JsonValue* checks = value->member("checks");
    const JsonValue* seconds = value->member("seconds");
    const JsonValue* student = value->member("student");
    const JsonValue* lesson = value->member("lesson");
    const std::optional<double> exampleNumber = wholeNumber(example, 1, kLargestExampleNumber);
    const std::optional<double> checkCount = wholeNumber(checks, 0, kMostChecks);
    if (!exampleNumber) {
        problem = missingOrWrong(example, "example", "an example number");
    } else if (met == nullptr || met->flag() == nullptr) {
        problem = missingOrWrong(met, "met", "true or false");
    } else if (gaveUp == nullptr || gaveUp->flag() == nullptr) {
        problem = missingOrWrong(gaveUp, "gave_up", "true or false");
    } else if (!checkCount) {
        problem = missingOrWrong(checks, "checks", "a whole number of at least 0");
    } else if (seconds == nullptr || seconds->number() == nullptr || *seconds->number() < 0) {
        problem = missingOrWrong(seconds, "seconds", "a number of at least 0");
    } else if (student == nullptr || (student->text() == nullptr && !student->isNull())) {
        problem = missingOrWrong(student, "student", "a name or null");
    } else if (lesson == nullptr || lesson->object() == nullptr) {
        problem = lesson == nullptr
                      ? "\"lesson\" is missing: a line of a program older than the gradebook"
                      : "\"lesson\" is not an object";
    } else if (std::optional<std::string> lessonProblem = readLesson(*lesson, record)) {
        problem = *lessonProblem;
    } else {
        record.student =
            student->text() != nullptr ? std::optional(*student->text()) : std::nullopt;
        record.example = static_cast<std::int16_t>(*exampleNumber);
        record.met = *met->flag();
        record.gaveUp = *gaveUp->flag();
        record.checks = static_cast<int>(*checkCount);
        record.seconds = *seconds->number();
        return record;
    }
    return std::nullopt;
}

Gradebook mergeReports(std::span<const ReportFile> files) {
    return Merger().merge(files);
}

std::string gradebookCsv(const Gradebook& book) {
    const std::size_t exercises = book.exercises.size();
    CsvWriter csv(1 + std::size(kAttemptColumns) * exercises + 2);
    std::vector<std::string> heading{"student"};
    for (const std::int16_t number : book.exercises) {
        for (std::string_view column : kAttemptColumns) {
            heading.push_back(std::to_string(number) + " " + std::string(column));
        }
    }
    heading.insert(heading.end(), {"exercises met", "exercises"});
    csv.record(std::move(heading));
    for (const GradebookRow& row : book.rows) {
        std::vector<std::string> fields{csvField(row.student)};
        for (std::size_t i = 0; i < exercises; ++i) {
            // A row with fewer attempts than the book has exercises is read as not having tried
            // the rest.
            const std::optional<BestAttempt>& best =
                i < row.attempts.size() ? row.attempts[i] : std::nullopt;
            if (best) {
                fields.insert(fields.end(),
                              {yesNo(best->met), yesNo(best->gaveUp), std::to_string(best->checks),
                               tenthsText(best->seconds)});
            } else {
                // Empty fields hold the place of an untried exercise; without them the later
                // exercises would slide under the wrong headings.
                fields.insert(fields.end(), std::size(kAttemptColumns), "");
            }
        }
        fields.insert(fields.end(), {std::to_string(row.met), std::to_string(exercises)});
        csv.record(std::move(fields));
    }
    csv.record({});
    csv.record({"exercise", "students", "met %", "median checks", "median seconds"});
    for (std::size_t i = 0; i < exercises; ++i) {
        std::vector<double> checks;
        std::vector<double> seconds;
        int met = 0;
        // Only students who tried the exercise are counted, each with the best attempt alone, met
        // or not. The medians therefore include students who did not meet the goal.
        for (const GradebookRow& row : book.rows) {
            if (i < row.attempts.size() && row.attempts[i]) {
                checks.push_back(row.attempts[i]->checks);
                seconds.push_back(row.attempts[i]->seconds);
                met += row.attempts[i]->met ? 1 : 0;
            }
        }
        const std::string number = std::to_string(book.exercises[i]);
        // Nobody tried this exercise: the record ends after the 0, which avoids a division by zero
        // and a median of nothing.
        if (checks.empty()) {
            csv.record({number, "0"});
            continue;
        }
        // The product with kPercent is a double, so no integer division takes place: 2 met of 3
        // gives 200.0 / 3, about 66.7.
        csv.record({number, std::to_string(checks.size()),
                    tenthsText(kPercent * met / static_cast<double>(checks.size())),
                    tenthsText(median(checks)), tenthsText(median(seconds))});
    }
    return std::move(csv).text();
}

}  // namespace smith
