/*
 * Turns one JSON text into a tree of JsonValue by recursive descent. readJson clears the problem
 * and runs a Reader over the text; valueAt picks a routine by the next character, and the object
 * and array routines call valueAt again one level deeper. The routines share one byte position,
 * which moves forward past whatever has been taken. A failure records its column and message there
 * and travels up as nullopt through the callers, so no partly read tree is returned.
 * JsonValue::member looks names up in a finished tree.
 */
#include "class/json_value.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/code_page.h"

namespace smith {

namespace {

// Bounds of the UTF-16 surrogates, used as half-open ranges: high halves run from 0xD800 up to but
// not including 0xDC00, low halves from there up to but not including 0xE000.
constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kPastLowSurrogates = 0xE000;
constexpr char32_t kFirstAboveBmp = 0x10000;
// Each half of a surrogate pair carries ten bits of the character, the high half the upper ten.
constexpr int kSurrogateBits = 10;
constexpr int kHexDigitsOfEscape = 4;

// Holds a view of the text and a reference to the caller's problem, so both must outlive it. The
// position starts at 0 and is never rewound between calls, so one Reader reads one document.
class Reader {
  public:
    Reader(std::string_view text, JsonProblem& problem) : text_(text), problem_(problem) {}

    std::optional<JsonValue> document() {
        std::optional<JsonValue> value = valueAt(0);
        if (!value) {
            return std::nullopt;
        }
        // valueAt stops right after the value, so trailing blanks are skipped here before anything
        // left over, such as the second value in "1 2", is refused.
        skipBlanks();
        if (at_ < text_.size()) {
            return fail("more after the value");
        }
        return value;
    }

  private:
    // Returns nullopt_t so that routines with different optional results can all write "return
    // fail(...)". The column comes from the current position, so a caller that wants to point at
    // the start of a bad piece sets at_ back first. A message already stored is kept.
    std::nullopt_t fail(std::string message) {
        if (problem_.message.empty()) {
            problem_ = {at_ + 1, std::move(message)};
        }
        return std::nullopt;
    }

    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    // Blanks are skipped even when the character then turns out to be a different one, which does
    // no harm between tokens. It must not be used inside a string, where blanks count.
    bool take(char c) {
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // Takes the word without looking at what follows: in "truex" the x stays behind and is refused
    // by whoever reads next.
    bool takeWord(std::string_view word) {
        if (text_.substr(at_, word.size()) == word) {
            at_ += word.size();
            return true;
        }
        return false;
    }

    std::optional<JsonValue> valueAt(int depth) {
        // The outermost value has depth 0, so an array at depth 32 is accepted if empty, but an
        // element in it would be at 33 and fails. The limit also bounds the recursion, and with it
        // the stack a line of opening brackets can use.
        if (depth > kDeepestJson) {
            return fail("nested deeper than " + std::to_string(kDeepestJson) + " levels");
        }
        skipBlanks();
        if (at_ >= text_.size()) {
            return fail("a value is missing");
        }
        switch (text_[at_]) {
            case '{':
                return objectAt(depth);
            case '[':
                return arrayAt(depth);
            case '"': {
                std::optional<std::string> text = string();
                return text ? std::optional(JsonValue(std::move(*text))) : std::nullopt;
            }
            default:
                break;
        }
        if (takeWord("true")) {
            return JsonValue(true);
        }
        if (takeWord("false")) {
            return JsonValue(false);
        }
        if (takeWord("null")) {
            return JsonValue();
        }
        return number();
    }

    std::optional<JsonValue> objectAt(int depth) {
        ++at_;  // {
        JsonValue::Object members;
        if (take('}')) {
            return JsonValue(std::move(members));
        }
        do {
            // Reached again after each comma, so a trailing comma as in {"a":1,} fails here,
            // because a closing brace is no quotation mark.
            skipBlanks();
            if (at_ >= text_.size() || text_[at_] != '"') {
                return fail("a member's name in quotes is missing");
            }
            std::optional<std::string> name = string();
            if (!name) {
                return std::nullopt;
            }
            if (!take(':')) {
                return fail("a colon is missing after \"" + *name + "\"");
            }
            std::optional<JsonValue> value = valueAt(depth + 1);
            if (!value) {
                return std::nullopt;
            }
            // Members are appended without a search for the same name, so duplicates stay in the
            // tree in text order.
            members.emplace_back(std::move(*name), std::move(*value));
        } while (take(','));
        if (!take('}')) {
            return fail("a comma or a closing brace is missing");
        }
        return JsonValue(std::move(members));
    }

    std::optional<JsonValue> arrayAt(int depth) {
        ++at_;  // [
        JsonValue::Array items;
        if (take(']')) {
            return JsonValue(std::move(items));
        }
        do {
            // After a comma a value is required: in [1,] the closing bracket reaches number(),
            // which refuses it.
            std::optional<JsonValue> value = valueAt(depth + 1);
            if (!value) {
                return std::nullopt;
            }
            items.push_back(std::move(*value));
        } while (take(','));
        if (!take(']')) {
            return fail("a comma or a closing bracket is missing");
        }
        return JsonValue(std::move(items));
    }

    std::optional<char32_t> hexEscape() {
        // Checking all four digits' room at once lets the loop index the text without a bounds
        // test of its own.
        if (at_ + kHexDigitsOfEscape > text_.size()) {
            return fail("a \\u escape needs four hexadecimal digits");
        }
        char32_t value = 0;
        for (int i = 0; i < kHexDigitsOfEscape; ++i) {
            const char c = text_[at_++];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) {
                return fail("a \\u escape needs four hexadecimal digits");
            }
            value = value * 16 + static_cast<char32_t>(digit);
        }
        return value;
    }

    // After "\u": one character, a surrogate pair's two escapes as one.
    std::optional<char32_t> unicodeEscape() {
        std::optional<char32_t> first = hexEscape();
        // Anything outside the surrogate range is a whole character already, and a failed
        // hexEscape is passed on as it is.
        if (!first || *first < kFirstHighSurrogate || *first >= kPastLowSurrogates) {
            return first;
        }
        if (*first >= kFirstLowSurrogate || !takeWord("\\u")) {
            return fail("a \\u escape of half a character");
        }
        std::optional<char32_t> second = hexEscape();
        if (!second) {
            return std::nullopt;
        }
        if (*second < kFirstLowSurrogate || *second >= kPastLowSurrogates) {
            return fail("a \\u escape of half a character");
        }
        return kFirstAboveBmp + ((*first - kFirstHighSurrogate) << kSurrogateBits) +
               (*second - kFirstLowSurrogate);
    }

    std::optional<std::string> string() {
        ++at_;  // "
        std::string text;
        for (;;) {
            if (at_ >= text_.size()) {
                return fail("a string is not closed");
            }
            const std::size_t start = at_;
            // nextCodePoint moves at_ past the character, which is why start is kept: the failures
            // below go back to it to report the column where the character begins.
            const char32_t c = nextCodePoint(text_, at_);
            if (c == U'"') {
                return text;
            }
            if (c < U' ') {
                at_ = start;
                return fail("a control character in a string");
            }
            // A replacement character is accepted only if the text really spells it with its three
            // bytes EF BF BD; otherwise it stands for bytes that could not be decoded.
            if (c == kReplacementCharacter && text_.substr(start, 3) != "\xEF\xBF\xBD") {
                at_ = start;
                return fail("not UTF-8");
            }
            if (c != U'\\') {
                appendUtf8(c, text);
                continue;
            }
            if (at_ >= text_.size()) {
                return fail("a string is not closed");
            }
            const char escaped = text_[at_++];
            switch (escaped) {
                case '"':
                case '\\':
                case '/':
                    text += escaped;
                    break;
                case 'b':
                    text += '\b';
                    break;
                case 'f':
                    text += '\f';
                    break;
                case 'n':
                    text += '\n';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case 't':
                    text += '\t';
                    break;
                case 'u': {
                    const std::optional<char32_t> character = unicodeEscape();
                    if (!character) {
                        return std::nullopt;
                    }
                    appendUtf8(*character, text);
                    break;
                }
                default:
                    // Steps back so that the column is that of the character after the backslash.
                    --at_;
                    return fail(std::string("an unknown escape \\") + escaped);
            }
        }
    }

    bool digitAt(std::size_t position) const {
        return position < text_.size() && text_[position] >= '0' && text_[position] <= '9';
    }

    void skipDigits() {
        while (digitAt(at_)) {
            ++at_;
        }
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    std::optional<JsonValue> number() {
        // valueAt sends everything it does not recognise here, so a stray word also ends in "not a
        // JSON value", with the column at its start.
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') {
            ++at_;
        }
        if (!digitAt(at_)) {
            at_ = start;
            return fail("not a JSON value");
        }
        // A leading zero ends the whole part. In "01" the 1 is left unread, and the caller refuses
        // it as text after the value.
        if (text_[at_] == '0') {
            ++at_;
        } else {
            skipDigits();
        }
        if (at_ < text_.size() && text_[at_] == '.') {
            if (!digitAt(++at_)) {
                return fail("a digit is missing after the decimal point");
            }
            skipDigits();
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
                ++at_;
            }
            if (!digitAt(at_)) {
                return fail("a digit is missing in the exponent");
            }
            skipDigits();
        }
        // strtod needs a terminating null, which a view into the text does not promise, so the
        // digits are copied.
        const std::string digits(text_.substr(start, at_ - start));
        errno = 0;
        const double value = std::strtod(digits.c_str(), nullptr);
        // ERANGE is also set when a number is too small, so infinity is tested as well: 1e999 is
        // refused, while 1e-999 is taken as the tiny or zero result strtod gives.
        if (errno == ERANGE && std::isinf(value)) {
            at_ = start;
            return fail("a number too large");
        }
        return JsonValue(value);
    }

    std::string_view text_;
    JsonProblem& problem_;
    std::size_t at_ = 0;
};

}  // namespace

// A linear search. The pointer leads into this value's own storage, so it holds only as long as
// the value lives and is not changed.
const JsonValue* JsonValue::member(std::string_view name) const {
    if (const Object* members = object()) {
        for (const auto& [key, value] : *members) {
            if (key == name) {
                return &value;
            }
        }
    }
    return nullptr;
}

std::optional<JsonValue> readJson(std::string_view text, JsonProblem& problem) {
    // Needed because fail() keeps a message that is already there: a problem left from an earlier
    // line would otherwise hide this one's.
    problem = {};
    return Reader(text, problem).document();
}

}  // namespace smith
