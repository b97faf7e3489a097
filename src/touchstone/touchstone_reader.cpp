// The one-port Touchstone reader: version 1 (an option line, then a frequency and two
// numbers a line) and version 2.0 (keywords in brackets around the same data lines).
// Keywords and options are case-insensitive; "!" starts a comment anywhere.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>
#include <system_error>

#include "input_files/plain_file.h"
#include "rf/rf_arithmetic.h"
#include "touchstone/touchstone.h"

namespace smith {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // UTF-8's, which some tools write
// The reference resistances of the network sizes the chart evaluates.
constexpr double kSmallestReferenceOhms = 1e-12;
// Both bounds are themselves accepted. The message in readReferenceOhms repeats the two numbers as
// text, so a change here has to be made there as well.
constexpr double kLargestReferenceOhms = 1e12;

// Names are in lower case because readOption compares them with a lower-cased token. The factor
// multiplies the file's number: 2.4 in GHz becomes 2.4 * 1e3 = 2400 MHz, and 500 in kHz becomes
// 0.5 MHz.
struct FrequencyUnit {
    std::string_view name;
    double megahertzPerUnit;
};
constexpr std::array<FrequencyUnit, 4> kFrequencyUnits = {{
    {"hz", 1e-6},
    {"khz", 1e-3},
    {"mhz", 1},
    {"ghz", 1e3},
}};

enum class Parameter { scattering, admittance, impedance };
// How the two numbers after the frequency are read: the first is a plain magnitude, a magnitude in
// decibels or a real part; the second is an angle in degrees or, for realImaginary, the imaginary
// part.
enum class NumberFormat { magnitudeAngle, decibelAngle, realImaginary };

// The option line's defaults are the format's own: GHz, S, MA, R 50.
struct Options {
    // Each option overwrites its own field, so they may come in any order and one left out keeps
    // its default. "# MHz RI" sets a factor of 1 and realImaginary, and leaves S and 50 ohms.
    double megahertzPerUnit = 1e3;
    Parameter parameter = Parameter::scattering;
    NumberFormat format = NumberFormat::magnitudeAngle;
    double referenceOhms = 50;
};

// The text is a view into the line it was cut from, so a token must not outlive the file's text.
// The column serves the messages.
struct Token {
    std::string_view text;
    int column = 0;
};

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // std::tolower is defined only for EOF and the values of an unsigned char; a plain char from
    // 0x80 up may be negative, so it is converted first.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A file's text in a message, with what a terminal would act on written as escapes.
std::string quotedText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", byte);
            out += escape.data();
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Whitespace-separated words, before any comment; columns count from 1.
std::vector<Token> tokensOf(std::string_view line) {
    std::vector<Token> tokens;
    // Without a "!" find gives npos, the largest size, and min turns that into the line's length.
    // A line that is only a comment gives no tokens, and readLine passes over it.
    const std::size_t end = std::min(line.find('!'), line.size());
    std::size_t i = 0;
    while (i < end) {
        while (i < end && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < end && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        if (i > start) {
            // Offsets count from 0, columns from 1: in "  5 0.2 10" the tokens start at columns 3,
            // 5 and 9.
            tokens.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
        }
    }
    return tokens;
}

// A finite number as Touchstone writes it: decimal, with an optional sign and exponent.
std::optional<double> numberOf(std::string_view text) {
    // Keeps out what strtod would also take: "inf", "nan", hexadecimal such as "0x10", and leading
    // blanks.
    constexpr std::string_view kNumberCharacters = "0123456789+-.eE";
    if (text.empty() || text.find_first_not_of(kNumberCharacters) != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string digits(text);  // strtod reads up to a NUL
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    // The characters alone do not make a number: "1-2" passes the test above, but strtod stops
    // after the 1 and the end pointer shows it. "1e999" is read whole, overflows to infinity and
    // is refused here.
    if (end != digits.c_str() + digits.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Reads one file a line at a time into the caller's data. The flags carry what earlier lines have
// settled, and readLine and the keyword handlers choose by them. A handler that finds a problem
// returns false through fail, which ends the reading there. Nothing resets the fields, so an
// object serves for a single read, and the two references must outlive it.
class Reader {
  public:
    Reader(TouchstoneData& data, TouchstoneProblem& problem) : data_(data), problem_(problem) {}

    // Lines end in LF or CR LF (a CR before the LF is a blank), or in a file without any
    // LF, in CR alone (as some analysers and older Macs write them); a byte-order mark
    // before the first line is no part of it.
    bool read(std::string_view text) {
        if (text.starts_with(kByteOrderMark)) {
            text.remove_prefix(kByteOrderMark.size());
        }
        // Decided once for the whole text: a single LF anywhere makes LF the line end and each CR
        // a blank.
        const char lineEnd = text.find('\n') == std::string_view::npos ? '\r' : '\n';
        int lineNumber = 0;
        std::size_t start = 0;
        // The "<=" also visits the empty line after a final line end, so a file of one line and an
        // LF counts two. A last line without a line end sets start one past the text and stops the
        // loop. After [End] nothing more is read, whatever it holds.
        while (start <= text.size() && !ended_) {
            std::size_t end = text.find(lineEnd, start);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            ++lineNumber;
            if (!readLine(text.substr(start, end - start), lineNumber)) {
                return false;
            }
            start = end + 1;
        }
        return finish(lineNumber);
    }

    const std::vector<TouchstoneProblem>& warnings() const { return warnings_; }

  private:
    // Returns false so that a handler can record the problem and leave in one statement.
    bool fail(int line, int column, std::string message) {
        problem_ = {line, column, std::move(message)};
        return false;
    }

    bool readLine(std::string_view line, int lineNumber) {
        const std::vector<Token> tokens = tokensOf(line);
        if (tokens.empty()) {
            return true;
        }
        // Comes before the other tests because a block of information may hold anything: its
        // keywords, "#" lines and numbers are all skipped until [End Information]. Tested later, a
        // keyword inside the block would be refused as unknown.
        if (inInformation_) {
            inInformation_ = keywordOf(line, tokens.front()) != "end information";
            return true;
        }
        if (tokens.front().text.front() == '[') {
            return readKeyword(line, tokens, lineNumber);
        }
        if (tokens.front().text.front() == '#') {
            return readOptionLine(tokens, lineNumber);
        }
        // After a [Reference] with nothing behind it, the resistance stands on a line of its own.
        // Without this test a lone "50" would go to readDataLine and be refused.
        if (awaitingReference_) {
            return readReference(tokens, 0, lineNumber);
        }
        return readDataLine(tokens, lineNumber);
    }

    // "[Number of Ports] 1": the words between the brackets, lower case, single-spaced.
    static std::string keywordOf(std::string_view line, const Token& first) {
        const std::size_t open = static_cast<std::size_t>(first.column - 1);
        const std::size_t close = line.find(']', open);
        // An empty result stands for no bracket, an unclosed one, or nothing between the two.
        // Inside an information block that simply does not match; readKeyword tells the unclosed
        // case apart for its message.
        if (line[open] != '[' || close == std::string_view::npos) {
            return {};
        }
        std::string keyword;
        for (const Token& word : tokensOf(line.substr(open + 1, close - open - 1))) {
            if (!keyword.empty()) {
                keyword += ' ';
            }
            keyword += lowerCase(word.text);
        }
        return keyword;
    }

    // The tokens after the keyword's closing bracket.
    static std::vector<Token> argumentsOf(std::string_view line, const Token& first) {
        // The closing bracket must be there, as readKeyword has checked: with npos, close + 1
        // would wrap to 0 and the whole line would pass for arguments.
        const std::size_t close = line.find(']', static_cast<std::size_t>(first.column - 1));
        std::vector<Token> arguments = tokensOf(line.substr(close + 1));
        for (Token& argument : arguments) {
            // Turns a column of the remainder into one of the line. In "[Number of Ports] 2" the
            // bracket is at offset 16 and the 2 in column 2 of what follows, so 2 + 16 + 1 = 19.
            argument.column += static_cast<int>(close) + 1;
        }
        return arguments;
    }

    bool readKeyword(std::string_view line, const std::vector<Token>& tokens, int lineNumber) {
        const Token& first = tokens.front();
        const std::string keyword = keywordOf(line, first);
        // "[]" gives an empty keyword too, but it is closed, so it goes on and is refused as
        // unknown, or as a version 2.0 keyword.
        if (keyword.empty() &&
            line.find(']', static_cast<std::size_t>(first.column)) == std::string_view::npos) {
            return fail(lineNumber, first.column, "this keyword has no closing \"]\"");
        }
        const std::vector<Token> arguments = argumentsOf(line, first);
        if (keyword == "version") {
            return readVersion(arguments, lineNumber, first.column);
        }
        // Stands after the test for [Version], the one keyword a reader still at version 1 may
        // meet; accepting it is what opens the rest.
        if (version_ == 1) {
            return fail(lineNumber, first.column,
                        "keywords in brackets belong to version 2.0 files, which begin with "
                        "[Version] 2.0");
        }
        if (keyword == "number of ports") {
            return readPortCount(arguments, lineNumber, first.column);
        }
        if (keyword == "number of frequencies") {
            return readFrequencyCount(arguments, lineNumber, first.column);
        }
        if (keyword == "reference") {
            // Set before the arguments are looked at: a value on the same line clears it again in
            // readReference, and an empty rest leaves it set for the next line.
            awaitingReference_ = true;
            return arguments.empty() || readReference(arguments, 0, lineNumber);
        }
        // Accepted without a look at the arguments: a one-port matrix has a single entry, so a
        // full, upper or lower layout comes to the same three numbers a line.
        if (keyword == "matrix format" || keyword == "number of noise frequencies") {
            return true;
        }
        if (keyword == "begin information") {
            inInformation_ = true;
            return true;
        }
        if (keyword == "network data") {
            return startNetworkData(lineNumber, first.column);
        }
        if (keyword == "end") {
            ended_ = true;
            return true;
        }
        return fail(lineNumber, first.column,
                    "unknown keyword " + quotedText(keyword) +
                        "; a one-port file of version 2.0 knows [Version], [Number of Ports], "
                        "[Number of Frequencies], [Reference], [Network Data] and [End]");
    }

    bool readVersion(const std::vector<Token>& arguments, int lineNumber, int column) {
        // The option line, a data line and [Version] itself set this flag, so a second [Version]
        // is refused as well. Blank lines and comments do not count as content.
        if (seenContent_) {
            return fail(lineNumber, column, "[Version] must come before everything else");
        }
        // Compared as text, not as a number: "2" is refused just as "2.1" is.
        if (arguments.empty() || arguments.front().text != "2.0") {
            const int at = arguments.empty() ? column : arguments.front().column;
            return fail(lineNumber, at, "this program reads Touchstone version 1 and 2.0");
        }
        version_ = 2;
        seenContent_ = true;
        return true;
    }

    bool readPortCount(const std::vector<Token>& arguments, int lineNumber, int column) {
        if (arguments.empty()) {
            return fail(lineNumber, column, "[Number of Ports] needs the number of ports");
        }
        if (arguments.front().text != "1") {
            return fail(lineNumber, arguments.front().column,
                        "a load is a one-port network; this file has " +
                            quotedText(arguments.front().text) + " ports");
        }
        seenPortCount_ = true;
        return true;
    }

    bool readFrequencyCount(const std::vector<Token>& arguments, int lineNumber, int column) {
        const std::optional<double> count =
            arguments.empty() ? std::nullopt : numberOf(arguments.front().text);
        // A count such as "1e3" passes as 1000, while "2.5" fails the floor test. The limit of 1e9
        // keeps the cast below within a long of 32 bits, whose largest value is 2,147,483,647.
        if (!count || *count < 1 || *count != std::floor(*count) || *count > 1e9) {
            const int at = arguments.empty() ? column : arguments.front().column;
            return fail(lineNumber, at, "[Number of Frequencies] needs a whole number above 0");
        }
        frequencyCount_ = static_cast<long>(*count);
        return true;
    }

    bool readReference(const std::vector<Token>& arguments, std::size_t index, int lineNumber) {
        if (!readReferenceOhms(arguments[index], lineNumber)) {
            return false;
        }
        // Reported at the second value: "[Reference] 50 75" points at column 16.
        if (arguments.size() > index + 1) {
            return fail(lineNumber, arguments[index + 1].column,
                        "a one-port file has one reference resistance");
        }
        awaitingReference_ = false;
        return true;
    }

    // The reference resistance, of [Reference] or the option line's R.
    bool readReferenceOhms(const Token& token, int lineNumber) {
        const std::optional<double> ohms = numberOf(token.text);
        // Two refusals with different messages: "abc", "0" and "-50" are no resistance at all,
        // while "1e-13" is one, but below what the chart evaluates.
        if (!ohms || *ohms <= 0) {
            return fail(lineNumber, token.column,
                        "the reference resistance " + quotedText(token.text) +
                            " is not a number of ohms above 0");
        }
        if (*ohms < kSmallestReferenceOhms || *ohms > kLargestReferenceOhms) {
            return fail(lineNumber, token.column,
                        "the reference resistance " + quotedText(token.text) +
                            " is outside the range the chart evaluates (1e-12 to 1e12 ohms)");
        }
        options_.referenceOhms = *ohms;
        return true;
    }

    bool startNetworkData(int lineNumber, int column) {
        // A count of 0 means that none was given, since readFrequencyCount accepts nothing below
        // 1. With the option line required here, units and format are settled before the first
        // point.
        if (!seenOptionLine_ || !seenPortCount_ || frequencyCount_ == 0) {
            return fail(lineNumber, column,
                        "[Network Data] comes after the option line, [Number of Ports] and "
                        "[Number of Frequencies]");
        }
        inNetworkData_ = true;
        return true;
    }

    bool readOptionLine(const std::vector<Token>& tokens, int lineNumber) {
        // A later option line is skipped unread, so an unknown option in it is no problem either.
        if (seenOptionLine_) {
            return true;  // only the first option line counts
        }
        // Data read before it were in the default units: with the units changed under
        // them the frequencies would no longer be one scale.
        if (!data_.points.empty()) {
            return fail(lineNumber, tokens.front().column,
                        "the option line comes before the data, which begins on line " +
                            std::to_string(firstFrequencyLine_));
        }
        seenOptionLine_ = true;
        seenContent_ = true;
        // "#" may stand alone or run into the first option ("#GHz").
        std::vector<Token> options(tokens);
        options.front().text.remove_prefix(1);
        // Keeps the message on the option rather than on the "#": a wrong unit in "#GHx" is
        // reported at column 2. Only the copied token changes, not the line.
        options.front().column += 1;
        if (options.front().text.empty()) {
            options.erase(options.begin());
        }
        for (std::size_t i = 0; i < options.size(); ++i) {
            const std::string option = lowerCase(options[i].text);
            // R is the one option with a value, so it takes the next token along and steps over
            // it; in "# GHz S MA R 50" the 50 never reaches readOption. The two must stand apart:
            // "R50" is an unknown option.
            if (option == "r") {
                if (i + 1 == options.size()) {
                    return fail(lineNumber, options[i].column,
                                "R needs the reference resistance in ohms");
                }
                ++i;
                if (!readReferenceOhms(options[i], lineNumber)) {
                    return false;
                }
            } else if (!readOption(option)) {
                return fail(lineNumber, options[i].column,
                            "unknown option " + quotedText(options[i].text) +
                                "; the option line takes Hz, kHz, MHz or GHz, S, Y or Z, MA, DB "
                                "or RI, and R with the reference resistance");
            }
        }
        return true;
    }

    // Expects the option in lower case. Sets the one field it belongs to and returns false, with
    // nothing changed, for a word it does not know. When two options set the same field, the later
    // one stands.
    bool readOption(const std::string& option) {
        for (const FrequencyUnit& unit : kFrequencyUnits) {
            if (option == unit.name) {
                options_.megahertzPerUnit = unit.megahertzPerUnit;
                return true;
            }
        }
        if (option == "s" || option == "y" || option == "z") {
            options_.parameter = option == "s"   ? Parameter::scattering
                                 : option == "y" ? Parameter::admittance
                                                 : Parameter::impedance;
            return true;
        }
        if (option == "ma" || option == "db" || option == "ri") {
            options_.format = option == "ma"   ? NumberFormat::magnitudeAngle
                              : option == "db" ? NumberFormat::decibelAngle
                                               : NumberFormat::realImaginary;
            return true;
        }
        return false;
    }

    bool readDataLine(const std::vector<Token>& tokens, int lineNumber) {
        // Version 1 has no keyword to open its data, so there a data line may come at once and is
        // read with the default options.
        if (version_ == 2 && !inNetworkData_) {
            return fail(lineNumber, tokens.front().column,
                        "data comes after [Network Data] in a version 2.0 file");
        }
        seenContent_ = true;
        if (tokens.size() != 3) {
            return wrongNumberCount(tokens, lineNumber);
        }
        std::array<double, 3> numbers{};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::optional<double> number = numberOf(tokens[i].text);
            if (!number) {
                return fail(lineNumber, tokens[i].column,
                            quotedText(tokens[i].text) + " is not a number");
            }
            numbers[i] = *number;
        }
        // The order matters: the frequency is checked before its point is stored, and a refusal
        // skips the rest. notePassivity then reads the last stored point, which is this line's
        // only because addPoint has succeeded.
        if (!checkFrequency(numbers[0], tokens[0], lineNumber) ||
            !addPoint(numbers, tokens[1], lineNumber)) {
            return false;
        }
        notePassivity(data_.points.back(), tokens[1], lineNumber);
        return true;
    }

    // A load that reflects more than it is sent is no passive one: a fault of the
    // measurement (a calibration, a cable) more often than an amplifier. The file is
    // read all the same; the first such point is said, with how many there are.
    void notePassivity(const TouchstonePoint& point, const Token& valueToken, int lineNumber) {
        // The squares' sum is quick but may round a point of the rim above 1; hypot, exact
        // to the last digit, decides for the few it lets through.
        if (!(point.gammaRe * point.gammaRe + point.gammaIm * point.gammaIm > 1)) {
            return;
        }
        const double magnitude = std::hypot(point.gammaRe, point.gammaIm);
        if (!(magnitude > 1)) {
            return;
        }
        // The old value is tested, so only the first such point leaves its line, column and
        // magnitude; later ones are just counted.
        if (activePoints_++ == 0) {
            firstActive_ = {lineNumber, valueToken.column, {}};
            firstActiveMagnitude_ = magnitude;
        }
    }

    void warnOfActivePoints() {
        if (activePoints_ == 0) {
            return;
        }
        char magnitude[32];
        std::snprintf(magnitude, sizeof magnitude, "%.4g", firstActiveMagnitude_);
        // Takes line and column from the first such point and adds the text. With three of them,
        // more is 2 and the message goes on "and that of 2 more points is above 1 too"; with one
        // it says only "above 1".
        TouchstoneProblem warning = firstActive_;
        warning.message = std::string("the reflection coefficient of this point is ") + magnitude;
        if (const long more = activePoints_ - 1; more > 0) {
            warning.message += ", and that of " + std::to_string(more) +
                               (more == 1 ? " more point" : " more points") + " is above 1 too";
        } else {
            warning.message += ", above 1";
        }
        warning.message +=
            ": no passive load reflects more than it is sent; the chart shows such a load at "
            "its rim";
        warnings_.push_back(std::move(warning));
    }

    // "a frequency and 1 number": what a data line of `tokens` holds after its frequency.
    static std::string foundNumbers(std::size_t tokens) {
        // A data line has at least one token, since readLine returns early on an empty one, so the
        // subtraction cannot wrap.
        const std::size_t numbers = tokens - 1;
        if (numbers == 0) {
            return "a frequency only";
        }
        return "a frequency and " + std::to_string(numbers) +
               (numbers == 1 ? " number" : " numbers");
    }

    bool wrongNumberCount(const std::vector<Token>& tokens, int lineNumber) {
        if (tokens.size() < 3) {
            // Points just past the last token, where the missing number belongs: in "1.0 0.5" that
            // token starts at column 5 and is 3 long, giving column 8.
            return fail(lineNumber,
                        tokens.back().column + static_cast<int>(tokens.back().text.size()),
                        "a data line holds a frequency and two numbers; this one has " +
                            foundNumbers(tokens.size()));
        }
        // Points at the fourth token, the first one too many.
        return fail(lineNumber, tokens[3].column,
                    "a data line of a one-port file holds a frequency and two numbers; this one "
                    "has " +
                        foundNumbers(tokens.size()) + " (is it a file of more ports?)");
    }

    bool checkFrequency(double frequency, const Token& token, int lineNumber) {
        // Zero is allowed: a file may start at direct current.
        if (frequency < 0) {
            return fail(lineNumber, token.column, "a frequency is not below 0");
        }
        // Compares the numbers as the file writes them, before the unit is applied; that works
        // because readOptionLine refuses to change the unit once there is data. An equal frequency
        // is refused too, as measuredImpedanceAt divides by the gap between neighbours.
        if (!data_.points.empty() && frequency <= lastFrequency_) {
            return fail(lineNumber, token.column,
                        "frequency " + quotedText(token.text) +
                            " does not rise above the one of line " +
                            std::to_string(lastFrequencyLine_) +
                            "; frequencies must increase from line to line");
        }
        if (data_.points.empty()) {
            firstFrequencyLine_ = lineNumber;
        }
        // Noted before addPoint has accepted the line; should it refuse, the whole reading ends
        // and the value is not used again.
        lastFrequency_ = frequency;
        lastFrequencyLine_ = lineNumber;
        return true;
    }

    // The pair as a complex number, as the format writes it.
    void complexOf(double first, double second, double& re, double& im) const {
        if (options_.format == NumberFormat::realImaginary) {
            re = first;
            im = second;
            return;
        }
        // Decibels are turned back into a plain magnitude first, so that both angle formats share
        // the two lines below: 0 dB is 10 to the power 0 = 1. A magnitude of 0.5 at 90 degrees
        // gives about 0 + j0.5.
        const double magnitude = options_.format == NumberFormat::decibelAngle
                                     ? std::pow(10.0, first / kDecibelsPerDecade)
                                     : first;
        re = magnitude * std::cos(second * kRadiansPerDegree);
        im = magnitude * std::sin(second * kRadiansPerDegree);
    }

    // Version 1 writes Z and Y normalised to the reference; version 2.0 in ohms and
    // siemens.
    bool addPoint(const std::array<double, 3>& numbers, const Token& valueToken, int lineNumber) {
        double re = 0;
        double im = 0;
        complexOf(numbers[1], numbers[2], re, im);
        // With a reference of 1 the normalised numbers of version 1 pass through the same formulas
        // as ohms: 2 in such a file and 100 ohms against 50 in version 2.0 are the same load.
        const double reference = version_ == 1 ? 1 : options_.referenceOhms;
        TouchstonePoint point{numbers[0] * options_.megahertzPerUnit, re, im};
        // Already right for S, which needs no conversion and has no pole; Z and Y replace it
        // below.
        Reflection gamma{re, im};
        bool atPole = false;
        if (options_.parameter == Parameter::impedance) {
            // Must be asked before the conversion, whose result would no longer show the pole. An
            // impedance is divided by the reference and an admittance multiplied: against 50 ohms,
            // both -50 ohms and -0.02 siemens come to -1.
            atPole = isMinusOne(re / reference, im / reference);
            gamma = reflectionOf(Impedance{re, im}, reference);
        } else if (options_.parameter == Parameter::admittance) {
            atPole = isMinusOne(re * reference, im * reference);
            gamma = reflectionOfAdmittance(Admittance{re, im}, reference);
        }
        point.gammaRe = gamma.re;
        point.gammaIm = gamma.im;
        if (atPole || !std::isfinite(point.gammaRe) || !std::isfinite(point.gammaIm)) {
            return fail(lineNumber, valueToken.column,
                        "this point gives no finite reflection coefficient");
        }
        // An exact comparison: magnitude 1 at angle 0 lands here, as cos 0 is 1 and sin 0 is 0. A
        // point merely close to the open circuit goes on to the test of its impedance.
        if (point.gammaRe == 1 && point.gammaIm == 0) {
            return fail(lineNumber, valueToken.column,
                        "this point is an open circuit, which has no finite impedance");
        }
        // A magnitude far beyond any measurement (a typing slip: "-0.49e204") overflows
        // the conversion to ohms; between two points Γ stays within their magnitudes, so a
        // finite load at each point keeps every load between them finite too.
        const Impedance load = normalisedImpedanceOf(gamma);
        if (!std::isfinite(load.resistanceOhms) || !std::isfinite(load.reactanceOhms)) {
            return fail(lineNumber, valueToken.column,
                        "this point's reflection coefficient is too large to give a finite "
                        "impedance");
        }
        data_.points.push_back(point);
        return true;
    }

    // A normalised impedance or admittance of -1 is the pole of Gamma, where the floor of
    // the conversion would make up a value.
    static bool isMinusOne(double re, double im) {
        // The squared distance from -1, compared with a bound that is squared as well: -1 + j0
        // gives 0 and is caught, 0 + j0 gives 1 and is not.
        return (1 + re) * (1 + re) + im * im < kSquaredMagnitudeFloor;
    }

    bool finish(int lastLine) {
        // Asked first because an [End] inside an open information block is skipped: the next test
        // would then complain of a missing [End] that the user can see in the file.
        if (inInformation_) {
            return fail(lastLine, 0, "the file ends inside [Begin Information]");
        }
        if (version_ == 2 && !ended_) {
            return fail(lastLine, 0, "a version 2.0 file ends with [End]");
        }
        if (data_.points.empty()) {
            return fail(0, 0, "the file holds no data");
        }
        if (version_ == 2 && static_cast<long>(data_.points.size()) != frequencyCount_) {
            return fail(lastLine, 0,
                        "[Number of Frequencies] says " + std::to_string(frequencyCount_) +
                            ", but the file holds " + std::to_string(data_.points.size()));
        }
        // The points hold only reflection coefficients; measuredImpedanceAt needs this value to
        // turn them back into ohms.
        data_.referenceOhms = options_.referenceOhms;
        warnOfActivePoints();
        return true;
    }

    TouchstoneData& data_;
    TouchstoneProblem& problem_;
    Options options_;
    int version_ = 1;
    bool seenContent_ = false;
    bool seenOptionLine_ = false;
    bool seenPortCount_ = false;
    // 0 until [Number of Frequencies] is read.
    long frequencyCount_ = 0;
    bool awaitingReference_ = false;
    bool inInformation_ = false;
    bool inNetworkData_ = false;
    bool ended_ = false;
    // In the file's own unit, and meaningful only once there is a point; checkFrequency asks for
    // that first.
    double lastFrequency_ = 0;
    int firstFrequencyLine_ = 0;
    int lastFrequencyLine_ = 0;
    long activePoints_ = 0;
    TouchstoneProblem firstActive_;
    double firstActiveMagnitude_ = 0;
    std::vector<TouchstoneProblem> warnings_;
};

// ".s2p" and the like name more ports than one; any other name is read for what it holds.
std::optional<int> portsNamedBy(const std::filesystem::path& path) {
    const std::string extension = lowerCase(path.extension().string());
    // The extension comes with its dot, so ".s2p" has the least possible length of 4. The length
    // is tested first, which keeps the index 1 within the text.
    if (extension.size() < 4 || extension[1] != 's' || extension.back() != 'p') {
        return std::nullopt;
    }
    // Leaves off the dot and the "s" in front and the "p" behind: ".s12p" has 5 characters, so 5 -
    // 3 = 2 digits from offset 2, "12".
    const std::string_view digits(extension.data() + 2, extension.size() - 3);
    int ports = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ports);
    // from_chars stops at the first character that is no digit, so the end must be checked too:
    // ".s2xp" names no port count. Nor does a number too large for an int, or ".step", which has
    // no digits.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return ports;
}

}  // namespace

bool readTouchstone(std::string_view text, TouchstoneData& data, TouchstoneProblem& problem,
                    std::vector<TouchstoneProblem>& warnings) {
    // Starts from defaults, so points of an earlier file cannot mix with this one's, and is
    // cleared again on failure, so the caller never gets half a file. The problem is written only
    // on failure.
    data = {};
    warnings.clear();
    Reader reader(data, problem);
    if (reader.read(text)) {
        warnings = reader.warnings();
        return true;
    }
    data = {};
    return false;
}

std::optional<std::string> touchstoneNameProblem(const std::filesystem::path& name) {
    const std::optional<int> ports = portsNamedBy(name);
    // ".s1p" passes, and so does a name without a port count, such as ".txt"; ".s0p" is refused
    // like ".s2p".
    if (ports && *ports != 1) {
        return "the name says it holds a " + std::to_string(*ports) +
               "-port network; a load is a one-port file (" + std::string(kOnePortExtension) + ")";
    }
    return std::nullopt;
}

bool readTouchstone(const PlainFileRead& file, TouchstoneData& data, TouchstoneProblem& problem,
                    std::vector<TouchstoneProblem>& warnings) {
    warnings.clear();
    // When the file could not be read, data keeps what it held, unlike after a failure in the
    // text, so the caller has to go by the returned value.
    switch (file.outcome) {
        case PlainFileOutcome::read:
            break;
        case PlainFileOutcome::folder:
            problem = {0, 0, "is a folder, not a Touchstone file"};
            return false;
        case PlainFileOutcome::notPlainFile:
            problem = {0, 0, "is not a plain file"};
            return false;
        case PlainFileOutcome::tooLarge:
            // The 8 MB is written out here, so it has to change together with
            // kLargestTouchstoneFileBytes.
            problem = {0, 0, "is larger than the 8 MB a measured load may take"};
            return false;
        case PlainFileOutcome::unreadable:
            problem = {0, 0, std::string("cannot be read: ") + std::strerror(file.errorNumber)};
            return false;
    }
    return readTouchstone(file.text, data, problem, warnings);
}

bool readTouchstoneFile(const std::filesystem::path& path, TouchstoneData& data,
                        TouchstoneProblem& problem, std::vector<TouchstoneProblem>& warnings) {
    warnings.clear();
    // The name is judged before the file is opened, so a ".s2p" gets this message even if no such
    // file exists.
    if (std::optional<std::string> named = touchstoneNameProblem(path)) {
        problem = {0, 0, std::move(*named)};
        return false;
    }
    return readTouchstone(readPlainFile(path, kLargestTouchstoneFileBytes), data, problem,
                          warnings);
}

}  // namespace smith
