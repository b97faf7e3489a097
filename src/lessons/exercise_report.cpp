/*
 * Turns the result of an ended exercise into one line of JSON and appends it to a report file that
 * stays open for the object's lifetime. The line is put together by hand from small text helpers,
 * with numbers going through the screen's readout format first. Each line is flushed as it is
 * written, and a failed write goes to failWriting.
 */
#include "lessons/exercise_report.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>

#include "calc/readout_text.h"
#include "lessons/lesson_format.h"
#include "lessons/number_text.h"
#include "output/new_file.h"

namespace smith {

namespace {

using namespace lesson_format;

// A readout as the screen writes it, its blanks and the zeros after its last digit
// dropped: the same number, in JSON. Infinite or no value: null.
std::string readoutNumber(double value) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(value)) {
        return "null";
    }
    const ReadoutText shown = formatReadout(value);
    std::string_view text = shown.view();
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    // Zeros go only after a decimal point: "4.500" becomes "4.5" and "2.000" first "2.", then "2",
    // while "100" stays whole.
    if (text.find('.') != std::string_view::npos) {
        text = text.substr(0, text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.remove_suffix(1);
        }
    }
    return std::string(text);
}

// Slot 1 gives "a" and slot 5 "e"; the frequency slot has no letter and must be caught first.
std::string slotKey(std::int16_t slot) {
    return slot == kFrequencySlot
               ? std::string(kFrequencySweep)
               : std::string(1, kSlotLetters[static_cast<std::size_t>(slot - kFirstPartSlot)]);
}

std::string valuesObject(const SlotValues& values) {
    std::string text = "{";
    for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
        if (const std::optional<double> value = values[static_cast<std::size_t>(slot)]) {
            // A text longer than the opening brace already holds a member, so a comma is due; with
            // no values the result is "{}".
            text +=
                (text.size() > 1 ? ", \"" : "\"") + slotKey(slot) + "\": " + readoutNumber(*value);
        }
    }
    return text + "}";
}

std::string flagText(bool flag) {
    return flag ? "true" : "false";
}

}  // namespace

std::string reportLine(const ExerciseResult& result) {
    constexpr double kTenthsPerSecond = 10;
    // To a tenth of a second: 48.23 becomes 482.3, then 482, then 48.2.
    const double seconds = std::round(result.seconds * kTenthsPerSecond) / kTenthsPerSecond;
    return "{\"example\": " + std::to_string(result.example) +
           ", \"met\": " + flagText(result.met) + ", \"gave_up\": " + flagText(result.gaveUp) +
           ", \"checks\": " + std::to_string(result.checks) +
           ", \"values\": " + valuesObject(result.values) +
           ", \"vswr\": " + readoutNumber(result.reading.vswr) +
           ", \"gamma\": " + readoutNumber(result.reading.gammaMag) +
           ", \"return_loss_db\": " + readoutNumber(result.reading.returnLossDb) +
           ", \"seconds\": " + shortestText(seconds) + "}";
}

// path_ is declared before file_ and so is initialised first; the stream is opened from the member
// because the parameter has been moved from.
ExerciseReport::ExerciseReport(std::filesystem::path path)
    : path_(std::move(path)), file_(createNewFileStream(path_)) {}

ExerciseReport::~ExerciseReport() {
    std::fclose(file_);
}

void ExerciseReport::exerciseEnded(const ExerciseResult& result) {
    const std::string line = reportLine(result) + "\n";
    // Cleared so that an older error is not reported as this one; EIO stands in when the failing
    // call sets none.
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        failWriting(path_, std::strerror(errno != 0 ? errno : EIO));
    }
}

}  // namespace smith
