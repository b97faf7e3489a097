// The gradebook of a class's report files: each student's best attempt, the totals, the
// exercises' figures, the lines it refuses and the CSV a spreadsheet reads.
#include "class/gradebook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "class/json_value.h"

namespace smith {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The text is spliced unescaped into a report line, so it has to be valid JSON by itself. It is
// the lesson line() falls back on, and the one the gradebook tests' first lines carry.
const std::string kLesson =
    R"({"title": "RF", "file": "stub.toml", "sha256": "3af6786030bdf80a708034839eda600a", )"
    R"("exercises": [301, 302]})";
// Same title, file name and exercises as kLesson; the sha256 alone differs, from its first
// characters on. A merge that told lessons apart by file name would therefore take such a line.
const std::string kOtherLesson =
    R"({"title": "RF", "file": "stub.toml", "sha256": "99f6786030bdf80a708034839eda600a", )"
    R"("exercises": [301, 302]})";

// A report line as smith-tutor writes it (the fields the gradebook does not read left out).
std::string line(const std::string& student, int example, bool met, bool gaveUp, int checks,
                 double seconds, const std::string& lesson = kLesson) {
    // The student goes in verbatim, so a caller who wants a quotation mark in a name must pass it
    // already escaped for JSON. An empty student becomes a bare null, not "". No line end is
    // added: the tests append "\n", "\r\n" or nothing to try each ending.
    return "{\"example\": " + std::to_string(example) + ", \"met\": " + (met ? "true" : "false") +
           ", \"gave_up\": " + (gaveUp ? "true" : "false") +
           ", \"checks\": " + std::to_string(checks) + ", \"seconds\": " + std::to_string(seconds) +
           ", \"student\": " + (student.empty() ? "null" : "\"" + student + "\"") +
           ", \"lesson\": " + lesson + "}";
}

// Splits at CRLF alone and knows nothing of quoting, so a CRLF inside a quoted field would cut a
// record in two. A bare "\n" stays within its line.
std::vector<std::string> csvLines(const std::string& csv) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // For "a\r\nb\r\n" the ends found are 1 and 4, and start moves from 0 to 3 to 6, the size of
    // the text.
    for (std::size_t end = csv.find("\r\n"); end != std::string::npos;
         start = end + 2, end = csv.find("\r\n", start)) {
        lines.push_back(csv.substr(start, end - start));
    }
    // Text after the last CRLF is not pushed, so this check is what reveals it. It is an EXPECT
    // because a fatal ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(start, csv.size()) << "every record ends in CRLF";
    return lines;
}

// Three students over three files: Bea's best of 301 is her met attempt, not her first
// or her quicker one given up; Ada's of 301 the one of fewer checks; Cy tried 302 only.
TEST(Gradebook, KeepsEachStudentsBestAttemptAndTotals) {
    const std::vector<ReportFile> files = {
        {"ada.jsonl", line("Ada", 301, true, false, 4, 50) + "\n" +
                          line("Ada", 301, true, false, 2, 80) + "\n" +
                          line("Ada", 302, true, false, 1, 30) + "\n"},
        {"bea.jsonl", line("Bea", 301, false, false, 1, 10) + "\n" +
                          line("Bea", 301, false, true, 0, 5) + "\r\n" +
                          line("Bea", 301, true, false, 3, 90) + "\n\n"},
        {"cy.jsonl", line("Cy", 302, false, true, 2, 40)},
    };
    const Gradebook book = mergeReports(files);
    EXPECT_THAT(book.problems, ElementsAre());
    // Three lines each of Ada and Bea and one of Cy. Bea's "\r\n" ending, the blank line closing
    // her file and Cy's missing line end neither add to the count nor raise a problem.
    EXPECT_EQ(book.linesTaken, 7);
    // Each record is filled up to the 11 fields of the header: the name, four for each of the two
    // exercises, two totals. An exercise not tried leaves its four fields empty. The figures count
    // only best attempts of those who tried: 301 has checks 2 and 3 and seconds 80 and 90, so
    // medians 2.5 and 85; 302 was met by Ada and not by Cy, hence 50 %.
    EXPECT_THAT(
        csvLines(gradebookCsv(book)),
        ElementsAre("student,301 met,301 gave up,301 checks,301 seconds,302 met,302 gave up,"
                    "302 checks,302 seconds,exercises met,exercises",
                    "Ada,yes,no,2,80,yes,no,1,30,2,2",  //
                    "Bea,yes,no,3,90,,,,,1,2",          //
                    "Cy,,,,,no,yes,2,40,0,2",           //
                    ",,,,,,,,,,",                       //
                    "exercise,students,met %,median checks,median seconds,,,,,,",
                    "301,2,100,2.5,85,,,,,,",  //
                    "302,2,50,1.5,35,,,,,,"));
}

// Every line that cannot be graded is named with its file and line, and the rest count.
TEST(Gradebook, RefusesEveryLineItCannotGradeAndKeepsTheOthers) {
    const std::vector<ReportFile> files = {
        {"a.jsonl", line("Ada", 301, true, false, 1, 10) + "\n" +
                        "{\"example\": 301, \"met\": tru}\n" +  // line 2
                        line("Ada", 302, true, false, 1, 10, kOtherLesson) + "\n" +
                        line("Ada", 303, true, false, 1, 10) + "\n" +
                        "{\"example\": 302, \"met\": true, \"gave_up\": false, \"checks\": -1}\n" +
                        line("Ada", 302, false, true, 0, 7) + "\n"},
        {"b.jsonl",
         "[1, 2]\n{\"example\": 302, \"met\": true, \"gave_up\": false, "
         "\"checks\": 1, \"seconds\": 3, \"student\": \"Bo\"}\n"},
    };
    const Gradebook book = mergeReports(files);
    EXPECT_THAT(book.problems,
                ElementsAre("a.jsonl:2: not a report line: column 25: not a JSON value",
                            "a.jsonl:3: a line of another lesson file: stub.toml (sha256 "
                            "99f6786030bd...), not stub.toml (sha256 3af6786030bd...) of the "
                            "gradebook",
                            "a.jsonl:4: example 303 is no exercise of stub.toml",
                            "a.jsonl:5: \"checks\" is not a whole number of at least 0",
                            "b.jsonl:1: not a report line: not a JSON object",
                            "b.jsonl:2: \"lesson\" is missing: a line of a program older than "
                            "the gradebook"));
    EXPECT_EQ(book.linesTaken, 2);
    // The CRLF on both sides makes this match a whole record, not a part of one.
    EXPECT_THAT(gradebookCsv(book), HasSubstr("\r\nAda,yes,no,1,10,no,yes,0,7,1,2\r\n"));
}

// Names as a spreadsheet must read them: quoted where they hold a comma or a quotation
// mark, never run as a formula; students without a name kept apart by their file, and
// the list in the order of a reader's alphabet.
TEST(Gradebook, WritesNamesAsASpreadsheetMustReadThem) {
    // The C++ literal \\\" puts \" into the JSON, which reads back as a single quotation mark in
    // the name.
    const std::vector<ReportFile> files = {
        {"x.jsonl", line("Lovelace, Ada", 301, true, false, 1, 1)},
        {"y.jsonl", line("=HYPERLINK(\\\"http://x\\\")", 301, true, false, 1, 1)},
        {"z.jsonl", line("bea \\\"B\\\" Quinn", 301, true, false, 1, 1)},
        {"n1.jsonl", line("", 301, true, false, 1, 1)},
        {"n2.jsonl", line("", 302, true, false, 1, 1)},
    };
    const std::vector<std::string> lines = csvLines(gradebookCsv(mergeReports(files)));
    std::vector<std::string> firstFields;
    // The quoted form is tried first, with "" standing for a mark inside it; the other form alone
    // would stop at the comma of "Lovelace, Ada".
    const std::regex firstField(R"(^("(?:[^"]|"")*"|[^,]*))");
    // Record 0 is the header, and records 1 to 5 are the five students.
    for (std::size_t i = 1; i < 6; ++i) {
        std::smatch field;
        ASSERT_TRUE(std::regex_search(lines[i], field, firstField));
        firstFields.push_back(field[1]);
    }
    // "bea" precedes "Lovelace" although a capital L is the smaller byte, so case must not decide
    // the order. The apostrophe before "=" keeps the cell text; the marks inside the name are
    // doubled after that.
    EXPECT_THAT(firstFields, ElementsAre("(no name: n1.jsonl)", "(no name: n2.jsonl)",
                                         "\"'=HYPERLINK(\"\"http://x\"\")\"",
                                         "\"bea \"\"B\"\" Quinn\"", "\"Lovelace, Ada\""));
}

TEST(ReportRecord, ReadsEveryFieldItGrades) {
    std::string problem;
    const std::optional<ReportRecord> record =
        readReportRecord(line("Zoë", 302, false, true, 3, 12.5), problem);
    ASSERT_TRUE(record.has_value()) << problem;
    EXPECT_EQ(record->student, "Zoë");
    EXPECT_EQ(record->example, 302);
    EXPECT_FALSE(record->met);
    EXPECT_TRUE(record->gaveUp);
    EXPECT_EQ(record->checks, 3);
    // Exact comparison holds because 12.5 has an exact binary form and to_string writes it as
    // 12.500000.
    EXPECT_EQ(record->seconds, 12.5);
    EXPECT_EQ(record->lessonFile, "stub.toml");
    EXPECT_EQ(record->lessonTitle, "RF");
    EXPECT_THAT(record->lessonExercises, ElementsAre(301, 302));
}

TEST(JsonValue, ReadsWhatRfc8259AllowsAndNothingElse) {
    struct Case {
        const char* name;
        std::string text;
        const char* problem;  // empty: read
    };
    // Raw strings hand the escapes to the reader, while the plain literals hold the real tab and
    // the lone byte E9. In "012" the 0 is a complete number, so the 12 is what is left over.
    const Case cases[] = {
        {"nested", R"( {"a": [1, -2.5e3, true, null], "b": {"c": "\u00e9\ud83d\ude00"}} )", ""},
        {"escapes", R"("\"\\\/\b\f\n\r\t")", ""},
        {"a leading zero", "012", "more after the value"},
        {"a bare decimal point", "1.", "a digit is missing after the decimal point"},
        {"an exponent without digits", "1e+", "a digit is missing in the exponent"},
        {"a number out of range", "1e400", "a number too large"},
        {"half a surrogate pair", R"("\ud83d")", "a \\u escape of half a character"},
        {"a control character", "\"a\tb\"", "a control character in a string"},
        {"not UTF-8", "\"caf\xe9\"", "not UTF-8"},
        {"an unknown escape", R"("\x")", "an unknown escape \\x"},
        {"a trailing comma", "[1,]", "not a JSON value"},
        {"an open string", R"("abc)", "a string is not closed"},
        {"two values", "1 2", "more after the value"},
        {"too deep", std::string(40, '[') + std::string(40, ']'), "nested deeper than 32 levels"},
        {"empty", "", "a value is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a message cannot carry over into a case that must read
        // without one.
        JsonProblem problem;
        const std::optional<JsonValue> value = readJson(c.text, problem);
        EXPECT_EQ(value.has_value(), std::string(c.problem).empty());
        EXPECT_EQ(problem.message, c.problem);
    }
    JsonProblem problem;
    const std::optional<JsonValue> value =
        readJson(R"({"b": {"c": "\u00e9\ud83d\ude00"}, "n": -2.5e3})", problem);
    ASSERT_TRUE(value.has_value());
    // The pair joins to one character: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    EXPECT_EQ(*value->member("b")->member("c")->text(), "é\U0001F600");
    EXPECT_EQ(*value->member("n")->number(), -2500);
    EXPECT_EQ(value->member("x"), nullptr);
}

}  // namespace
}  // namespace smith
