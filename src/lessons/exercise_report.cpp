/*
 * Turns each finished exercise into one line of JSON and appends it to a report file that is
 * created along with the first line. The student's name is settled as the first exercise starts,
 * because it becomes part of both the file name and the line. When an exercise ends, its attempt
 * is counted, the line is built, written and flushed, and then passed to the host's results sink
 * if there is one. The JSON is put together by hand, so text from outside, such as names and
 * titles, has to go through the escaping helper.
 */
#include "lessons/exercise_report.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string_view>

#include "calc/readout_text.h"
#include "lessons/lesson_format.h"
#include "lessons/number_text.h"
#include "lessons/page_text.h"
#include "lessons/student_name.h"
#include "output/new_file.h"
#include "platform/code_page.h"
#include "platform/host.h"
#include "prompts/product.h"

namespace smith {

namespace {

using namespace lesson_format;

// Tied to the three digits of reportFileName and to the "001 to 999" in createFile's message;
// change them together.
constexpr int kMostReportsInAFolder = 999;
constexpr std::string_view kNoName = "no-name";
constexpr std::string_view kReportExtension = ".jsonl";

// A readout as the screen writes it, its blanks and the zeros after its last digit
// dropped: the same number, in JSON. Infinite or no value: null.
std::string readoutNumber(double value) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(value)) {
        return "null";
    }
    const ReadoutText shown = formatReadout(value);
    std::string_view text = shown.view();
    // For text that is all blanks the search returns npos, and the minimum keeps the cut within
    // the view.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    // Zeros are dropped only behind a decimal point, or "100" would shrink to "1". "1.50" becomes
    // "1.5", and "2.00" becomes "2." and then "2". The point itself stops the search, so it always
    // finds a character.
    if (text.find('.') != std::string_view::npos) {
        text = text.substr(0, text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.remove_suffix(1);
        }
    }
    return std::string(text);
}

// A slot without a value is left out of the object rather than written as null. The text is longer
// than its opening brace once an entry is in, which decides whether a comma goes first.
std::string valuesObject(const SlotValues& values) {
    std::string text = "{";
    for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
        if (const std::optional<double> value = values[static_cast<std::size_t>(slot)]) {
            text +=
                (text.size() > 1 ? ", \"" : "\"") + slotName(slot) + "\": " + readoutNumber(*value);
        }
    }
    return text + "}";
}

std::string flagText(bool flag) {
    return flag ? "true" : "false";
}

// A JSON string of UTF-8 text: quotes, backslashes and control characters escaped, a
// malformed byte as U+FFFD, so the line stays valid whatever a file name holds.
std::string jsonString(std::string_view utf8) {
    constexpr char32_t kFirstPrintable = U' ';
    constexpr char32_t kDelete = U'\x7F';
    std::string text = "\"";
    // The loop has no step of its own: nextCodePoint moves the position on.
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, at);
        if (c == U'"' || c == U'\\') {
            text += '\\';
            text += static_cast<char>(c);
        } else if (c < kFirstPrintable || c == kDelete) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            text += escape;
        } else {
            appendUtf8(c, text);
        }
    }
    return text + "\"";
}

// None becomes a bare null, while an empty string stays an empty JSON string, so a reader can tell
// the two apart.
std::string jsonStringOrNull(const std::optional<std::string>& text) {
    return text ? jsonString(*text) : "null";
}

std::string programObject() {
    return "{\"name\": " + jsonString(kProgramName) +
           ", \"version\": " + jsonString(SMITH_VERSION) + "}";
}

// Now on the world's clock, in UTC to the second.
std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The finished form, as in "2026-05-04T10:22:31Z", takes 20 characters and the closing zero.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A name part of a report file: what any file system takes, and no hidden file.
std::string fileNamePart(std::string_view utf8) {
    // Each character that is not kept becomes one "_", however many bytes it took in UTF-8. A dot
    // is kept only after something else: ".ada" becomes "_ada", while "ada.b" stays as it is. Path
    // separators are replaced too, so the part cannot lead into another folder.
    std::string part;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, at);
        const bool kept = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
                          (c >= U'0' && c <= U'9') || c == U'-' || c == U'_' ||
                          (c == U'.' && !part.empty());
        part += kept ? static_cast<char>(c) : '_';
    }
    return part;
}

}  // namespace

LessonIdentity lessonIdentity(const LessonBook& book, const std::filesystem::path& file) {
    LessonIdentity identity;
    // The book's title is in code page 437 and the report is in UTF-8, so it is converted once
    // here.
    identity.title = utf8FromCodePage437(book.tutorial().title);
    identity.file = file.filename().string();
    identity.sha256 = book.fileSha256();
    for (const TutorialSection& section : book.tutorial().sections) {
        for (const Example& example : section.examples) {
            // Examples without an exercise are passed over; the numbers keep the order of the
            // sections and of the examples in them.
            if (example.exercise != nullptr) {
                identity.exercises.push_back(example.number);
            }
        }
    }
    return identity;
}

std::string lessonJson(const LessonIdentity& lesson) {
    std::string exercises;
    for (const std::int16_t number : lesson.exercises) {
        exercises += (exercises.empty() ? "" : ", ") + std::to_string(number);
    }
    return "{\"title\": " +
           (lesson.title.empty() ? std::string("null") : jsonString(lesson.title)) +
           ", \"file\": " + jsonString(lesson.file) + ", \"sha256\": " + jsonString(lesson.sha256) +
           ", \"exercises\": [" + exercises + "]}";
}

// These words are part of the line's format, so changing one affects whoever reads the reports.
// The return after the switch covers a value outside the cases and reads as "escape".
std::string_view exerciseEndName(ExerciseEnd ended) {
    switch (ended) {
        case ExerciseEnd::met:
            return "met";
        case ExerciseEnd::gaveUp:
            return "gave up";
        case ExerciseEnd::escape:
            return "escape";
        case ExerciseEnd::keysRanOut:
            return "keys ran out";
        case ExerciseEnd::closed:
            return "closed";
    }
    return "escape";
}

// The values and the three readouts go through readoutNumber, so an infinite return loss, for
// example, is written as null. A run without a lesson gives null there as well.
std::string reportLine(const ExerciseResult& result, const ReportedRun& run) {
    return "{\"example\": " + std::to_string(result.example) +
           ", \"met\": " + flagText(result.met()) + ", \"gave_up\": " + flagText(result.gaveUp()) +
           ", \"checks\": " + std::to_string(result.checks) +
           ", \"values\": " + valuesObject(result.values) +
           ", \"vswr\": " + readoutNumber(result.reading.vswr) +
           ", \"gamma\": " + readoutNumber(result.reading.gammaMag) +
           ", \"return_loss_db\": " + readoutNumber(result.reading.returnLossDb) +
           ", \"seconds\": " + tenthsText(result.seconds) +
           ", \"attempt\": " + std::to_string(run.attempt) +
           ", \"ended\": " + jsonString(exerciseEndName(result.ended)) +
           ", \"student\": " + jsonStringOrNull(run.student) +
           ", \"lesson\": " + (run.lesson != nullptr ? lessonJson(*run.lesson) : "null") +
           ", \"program\": " + programObject() +
           ", \"ended_at\": " + jsonStringOrNull(run.endedAt) + "}";
}

namespace {

// STUDENT-LESSON-LAST.jsonl.
std::string reportNamed(const std::optional<std::string>& student, const std::string& lessonFile,
                        std::string_view last) {
    // Only the stem is used, so a folder and the last extension drop out: student "Ada", lesson
    // "week1.txt" and "003" give "Ada-week1-003.jsonl".
    const std::filesystem::path lesson(lessonFile);
    return (student ? fileNamePart(*student) : std::string(kNoName)) + "-" +
           fileNamePart(lesson.stem().string()) + "-" + std::string(last) +
           std::string(kReportExtension);
}

}  // namespace

std::string reportFileName(const std::optional<std::string>& student, const std::string& lessonFile,
                           int number) {
    // Padded with zeros to three digits, so 7 becomes "007" and the names sort in number order.
    char counter[8];
    std::snprintf(counter, sizeof counter, "%03d", number);
    return reportNamed(student, lessonFile, counter);
}

std::string resultsFileName(const std::optional<std::string>& student,
                            const std::string& lessonFile) {
    // There is no counter here, so runs of the same student on the same lesson share this name.
    return reportNamed(student, lessonFile, "results");
}

ExerciseReport::ExerciseReport(ReportPlace place, LessonIdentity lesson,
                               std::optional<std::string> student)
    : place_(std::move(place)), lesson_(std::move(lesson)), student_(std::move(student)) {}

ExerciseReport::~ExerciseReport() {
    // Still null when no exercise ended, since the file is opened with the first line.
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void ExerciseReport::exerciseStarting(const Example& /*example*/) {
    if (askedForName_) {
        return;
    }
    // Set before asking, so a student who gives no name is not asked again at the next exercise.
    askedForName_ = true;
    // A run on virtual time is a script's: there is nobody to ask.
    if (!student_ && !host().clockIsVirtual()) {
        student_ = askStudentName();
    }
}

void ExerciseReport::createFile() {
    if (!place_.folder) {
        path_ = place_.path;
        file_ = createNewFileStream(path_);
        return;
    }
    // Another run may take a number at the same moment: the file is only ever created new.
    for (int number = 1; number <= kMostReportsInAFolder; ++number) {
        // The lowest free number is found by trying to create each name, not by looking first, so
        // two runs cannot both settle on the same one.
        const std::filesystem::path candidate =
            place_.path / reportFileName(student_, lesson_.file, number);
        try {
            file_ = createNewFileStream(candidate);
            path_ = candidate;
            return;
        } catch (const FileNotCreated& refusal) {
            // Only a taken name leads to the next number. Any other error, such as a folder that
            // cannot be written to, would repeat for each number and is passed on.
            if (refusal.errorNumber() != EEXIST) {
                throw;
            }
        }
    }
    // exerciseEnded writes to file_ right after this method, so control must not come back from
    // here while it is null.
    failWriting(place_.path / reportFileName(student_, lesson_.file, kMostReportsInAFolder),
                "the numbers 001 to 999 are all taken");
}

void ExerciseReport::exerciseEnded(const ExerciseResult& result) {
    if (file_ == nullptr) {
        createFile();
    }
    const ReportedRun run{
        .attempt = ++attempts_[result.example],
        .student = student_,
        .lesson = &lesson_,
        .endedAt = host().clockIsVirtual() ? std::nullopt : std::optional(utcNow())};
    // The sink receives the line without its end; the file gets it with the end in a single write,
    // then a flush, so earlier results outlast a run that stops.
    const std::string line = reportLine(result, run);
    const std::string withEnd = line + "\n";
    // Cleared so that an old error is not blamed for this write. If the write fails without
    // setting it, EIO stands in.
    errno = 0;
    if (std::fwrite(withEnd.data(), 1, withEnd.size(), file_) != withEnd.size() ||
        std::fflush(file_) != 0) {
        failWriting(path_, std::strerror(errno != 0 ? errno : EIO));
    }
    if (ResultsSink* sink = host().resultsSink()) {
        sink->exerciseReported(line, resultsFileName(student_, lesson_.file));
    }
}

}  // namespace smith
