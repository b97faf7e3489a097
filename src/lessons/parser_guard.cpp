#include "lessons/parser_guard.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/code_page.h"

namespace smith {

namespace {

bool isBareKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool isOutsideAscii(char c) {
    return (static_cast<unsigned char>(c) & 0x80) != 0;
}

// Walks the text once as the parser would read its structure: keys and headers, the
// brackets around values, strings and comments. It keeps the depth of the value being
// read; everything else of a value (numbers, dates, words) is passed over.
class HazardScanner {
  public:
    explicit HazardScanner(std::string_view text) : text_(text) {}

    std::optional<LessonProblem> firstHazard() {
        while (!problem_ && at_ < text_.size()) {
            step();
        }
        return problem_;
    }

  private:
    // An array or an inline table being read, and the depth of the values inside it.
    struct Container {
        bool isTable;
        int depth;
    };

    char peek(std::size_t ahead = 0) const {
        return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
    }

    // Columns count characters, as the reader's other problems do.
    void advance(std::size_t count = 1) {
        for (; count > 0 && at_ < text_.size(); --count, ++at_) {
            if (text_[at_] == '\n') {
                ++line_;
                column_ = 1;
            } else if (!isUtf8Continuation(text_[at_])) {
                ++column_;
            }
        }
    }

    void skipBlanks() {
        while (peek() == ' ' || peek() == '\t') {
            advance();
        }
    }

    void step() {
        const char c = peek();
        if (isOutsideAscii(c)) {
            reportCharacter(
                "outside a string: a lesson file holds characters outside ASCII only "
                "in strings and comments");
        } else if (c == ' ' || c == '\t' || c == '\r') {
            advance();
        } else if (c == '#') {
            while (at_ < text_.size() && peek() != '\n') {
                advance();
            }
        } else if (c == '\n') {
            advance();
            expectingKey_ = expectingKey_ || containers_.empty();
        } else if (expectingKey_) {
            keyOrHeader();
        } else {
            valueCharacter();
        }
    }

    void keyOrHeader() {
        if (containers_.empty() && peek() == '[') {
            header();
        } else if (!containers_.empty() && peek() == '}') {
            closeContainer();  // an empty inline table
        } else {
            key();
        }
    }

    void header() {
        const int startLine = line_;
        const int startColumn = column_;
        advance();
        const bool arrayOfTables = peek() == '[';
        if (arrayOfTables) {
            advance();  // each element is a table inside the array: one level more
        }
        skipBlanks();
        headerDepth_ = dottedParts() + (arrayOfTables ? 1 : 0);
        checkDepth(headerDepth_, startLine, startColumn);
        expectingKey_ = false;  // the rest of the line closes the header
    }

    void key() {
        const int startLine = line_;
        const int startColumn = column_;
        const int parts = dottedParts();
        if (parts == 0) {
            advance();  // no key where one belongs: the parser says what is wrong
        }
        const int outer = containers_.empty() ? headerDepth_ : containers_.back().depth;
        valueDepth_ = outer + parts;
        checkDepth(valueDepth_, startLine, startColumn);
        skipBlanks();
        if (peek() == '=') {
            advance();
        }
        expectingKey_ = false;
    }

    // The parts of a dotted key: bare words or quoted strings, dots between them.
    int dottedParts() {
        int parts = 0;
        for (;;) {
            if (peek() == '"' || peek() == '\'') {
                skipString(true);
            } else if (isBareKeyCharacter(peek())) {
                while (isBareKeyCharacter(peek())) {
                    advance();
                }
            } else {
                return parts;
            }
            ++parts;
            skipBlanks();
            if (peek() != '.') {
                return parts;
            }
            advance();
            skipBlanks();
        }
    }

    void valueCharacter() {
        switch (peek()) {
            case '"':
            case '\'':
                skipString(false);
                break;
            case '[':
            case '{':
                openContainer(peek() == '{');
                break;
            case ']':
            case '}':
                closeContainer();
                break;
            case ',':
                advance();
                expectingKey_ = !containers_.empty() && containers_.back().isTable;
                break;
            default:
                advance();
                break;
        }
    }

    void openContainer(bool isTable) {
        const int depth = valueDepth_ + 1;
        checkDepth(depth, line_, column_);
        advance();
        containers_.push_back({isTable, depth});
        valueDepth_ = depth;
        expectingKey_ = isTable;
    }

    void closeContainer() {
        advance();
        if (containers_.empty()) {
            return;  // the end of a header, or a stray bracket for the parser
        }
        containers_.pop_back();
        if (!containers_.empty() && !containers_.back().isTable) {
            valueDepth_ = containers_.back().depth;  // the next element of the array
        }
        expectingKey_ = false;
    }

    // A basic or literal string, on one line or on many; an unclosed one ends at its
    // line's end (or the text's) and the parser reports it. A key's characters must all
    // be ASCII.
    void skipString(bool isKey) {
        const char quote = peek();
        const bool basic = quote == '"';
        const bool multiLine = peek(1) == quote && peek(2) == quote;
        advance(multiLine ? 3 : 1);
        while (!problem_ && at_ < text_.size() && (multiLine || peek() != '\n')) {
            if (multiLine && peek() == quote && peek(1) == quote && peek(2) == quote) {
                advance(3);
                while (peek() == quote) {
                    advance();  // up to two quotes of the text stand before the closing three
                }
                return;
            }
            if (!multiLine && peek() == quote) {
                advance();
                return;
            }
            if (isKey && isOutsideAscii(peek())) {
                reportCharacter("in a key: the keys of a lesson file are plain ASCII");
            } else if (basic && peek() == '\\' && peek(1) != '\n') {
                advance(2);  // an escaped quote does not end the string
            } else {
                advance();
            }
        }
    }

    // The character at the current place, as U+XXXX: it may be a control character.
    void reportCharacter(std::string_view where) {
        std::size_t end = at_;
        char number[16];
        std::snprintf(number, sizeof number, "U+%04X",
                      static_cast<unsigned>(nextCodePoint(text_, end)));
        report(line_, column_, std::string(number) + " " + std::string(where));
    }

    void report(int line, int column, std::string message) {
        if (!problem_) {
            problem_ = LessonProblem{line, column, std::move(message)};
        }
    }

    void checkDepth(int depth, int line, int column) {
        if (depth > kMostNestingLevels) {
            report(line, column,
                   "nested too deeply: more than " + std::to_string(kMostNestingLevels) +
                       " levels of tables and arrays here (each dotted part of a key or a "
                       "table header is a level, and so is each array or inline table)");
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    int column_ = 1;
    bool expectingKey_ = true;
    int headerDepth_ = 0;  // the table that the last header opened
    int valueDepth_ = 0;   // the value being read
    std::vector<Container> containers_;
    std::optional<LessonProblem> problem_;
};

}  // namespace

std::optional<LessonProblem> firstParserHazard(std::string_view text) {
    return HazardScanner(text).firstHazard();
}

}  // namespace smith
