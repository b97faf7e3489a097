// A small model of a terminal for the terminal host's tests: it plays the bytes the
// host writes and keeps what the screen would show (characters with their SGR colour
// codes), the cursor, and counts of what happened. It knows only the sequences a
// terminal host needs; anything else is kept in unknownSequences() for the test to
// check, so the host's vocabulary stays the small one every terminal speaks.
// Header-only and free of the product's headers, so unit and end-to-end tests share it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace smith::testing {

class ModelTerminal {
  public:
    static constexpr int kDefaultForeground = 39;
    static constexpr int kDefaultBackground = 49;

    struct Cell {
        char32_t glyph = U' ';
        int foregroundSgr = kDefaultForeground;
        int backgroundSgr = kDefaultBackground;
        bool bold = false;
        bool underline = false;
        bool reverse = false;
    };
    struct Position {
        int column = 0;
        int row = 0;
        friend bool operator==(const Position&, const Position&) = default;
    };

    ModelTerminal(int columns, int rows)
        : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

    // Plays bytes; a sequence cut between two calls is completed by the next one.
    void play(std::string_view bytes) {
        pending_ += bytes;
        std::size_t i = 0;
        while (i < pending_.size()) {
            const std::size_t next = playOne(i);
            if (next == kIncomplete) {
                break;
            }
            i = next;
        }
        pending_.erase(0, i);
    }
    // Forgets the counts, not the screen.
    void resetCounts() {
        cellsWritten_ = 0;
        clears_ = 0;
    }

    const Cell& at(int column, int row) const {
        return cells_[static_cast<std::size_t>(row * columns_ + column)];
    }
    // One screen row as UTF-8, trailing blanks removed.
    std::string line(int row) const {
        std::string text;
        for (int column = 0; column < columns_; ++column) {
            appendUtf8(at(column, row).glyph, text);
        }
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    std::string screenText() const {
        std::string text;
        for (int row = 0; row < rows_; ++row) {
            text += line(row) + "\n";
        }
        return text;
    }
    int cellsWritten() const { return cellsWritten_; }
    int clears() const { return clears_; }
    int images() const { return images_; }
    // The last sixel image (its whole DCS sequence) and where the cursor stood for it.
    const std::string& lastImage() const { return lastImage_; }
    Position lastImageAt() const { return lastImageAt_; }
    // Kitty graphics commands: the payload of each APC "ESC _ G ... ESC \", in order,
    // and where the cursor stood for the latest.
    const std::vector<std::string>& graphicsCommands() const { return graphicsCommands_; }
    Position lastGraphicsCommandAt() const { return lastGraphicsCommandAt_; }
    bool cursorShown() const { return cursorShown_; }
    bool alternateScreen() const { return alternateScreen_; }
    bool autowrap() const { return autowrap_; }
    Position cursor() const { return {column_, row_}; }
    const std::vector<std::string>& unknownSequences() const { return unknown_; }

  private:
    static constexpr std::size_t kIncomplete = std::string::npos;

    static void appendUtf8(char32_t c, std::string& out) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    std::size_t playOne(std::size_t i) {
        const char c = pending_[i];
        if (c == '\x1b') {
            if (i + 1 >= pending_.size()) {
                return kIncomplete;
            }
            if (pending_[i + 1] == '[') {
                return playControlSequence(i);
            }
            if (pending_[i + 1] == 'P') {
                return playImage(i);
            }
            if (pending_[i + 1] == '_') {
                return playGraphicsCommand(i);
            }
            unknown_.push_back(pending_.substr(i, 2));
            return i + 2;
        }
        if (c == '\x18' || c == '\a') {
            return i + 1;  // CAN between sequences, the bell: nothing to show
        }
        return playCharacter(i);
    }

    std::size_t playControlSequence(std::size_t escape) {
        std::size_t end = escape + 2;
        while (end < pending_.size() && !(pending_[end] >= 0x40 && pending_[end] <= 0x7E)) {
            ++end;
        }
        if (end == pending_.size()) {
            return kIncomplete;
        }
        const std::string parameters = pending_.substr(escape + 2, end - escape - 2);
        const char command = pending_[end];
        if (command == 'H') {
            const std::size_t separator = parameters.find(';');
            row_ = parameters.empty() ? 0 : std::stoi(parameters.substr(0, separator)) - 1;
            column_ = separator == std::string::npos
                          ? 0
                          : std::stoi(parameters.substr(separator + 1)) - 1;
        } else if (command == 'm') {
            setColours(parameters);
        } else if (command == 'J' && parameters == "2") {
            cells_.assign(cells_.size(), Cell{U' ', foreground_, background_, false, false, false});
            ++clears_;
        } else if (command == 'c' || (parameters == "16" && command == 't') ||
                   (parameters == "?2;1;0" && command == 'S')) {
            // the host's questions to the terminal
        } else if (!setMode(parameters, command)) {
            unknown_.push_back(pending_.substr(escape, end + 1 - escape));
        }
        return end + 1;
    }

    bool setMode(const std::string& parameters, char command) {
        if (command != 'h' && command != 'l') {
            return false;
        }
        const bool on = command == 'h';
        if (parameters == "?25") {
            cursorShown_ = on;
        } else if (parameters == "?1049") {
            alternateScreen_ = on;
        } else if (parameters == "?7") {
            autowrap_ = on;
        } else {
            return false;
        }
        return true;
    }

    void setColours(const std::string& parameters) {
        std::size_t start = 0;
        while (start <= parameters.size()) {
            const std::size_t separator = std::min(parameters.find(';', start), parameters.size());
            const std::string field = parameters.substr(start, separator - start);
            const int code = field.empty() ? 0 : std::stoi(field);
            if (code == 0) {
                foreground_ = kDefaultForeground;
                background_ = kDefaultBackground;
                bold_ = underline_ = reverse_ = false;
            } else if (code == 1) {
                bold_ = true;
            } else if (code == 4) {
                underline_ = true;
            } else if (code == 7) {
                reverse_ = true;
            } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
                foreground_ = code;
            } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
                background_ = code;
            } else {
                unknown_.push_back("SGR " + field);
            }
            start = separator + 1;
        }
    }

    // A DCS sequence (a sixel image) up to its ST.
    std::size_t playImage(std::size_t escape) {
        const std::size_t end = pending_.find("\x1b\\", escape + 2);
        if (end == std::string::npos) {
            return kIncomplete;
        }
        lastImage_ = pending_.substr(escape, end + 2 - escape);
        lastImageAt_ = {column_, row_};
        ++images_;
        return end + 2;
    }

    // An APC sequence: a kitty graphics command up to its ST.
    std::size_t playGraphicsCommand(std::size_t escape) {
        const std::size_t end = pending_.find("\x1b\\", escape + 2);
        if (end == std::string::npos) {
            return kIncomplete;
        }
        if (pending_.compare(escape + 2, 1, "G") != 0) {
            unknown_.push_back(pending_.substr(escape, end + 2 - escape));
        } else {
            graphicsCommands_.push_back(pending_.substr(escape + 3, end - escape - 3));
            lastGraphicsCommandAt_ = {column_, row_};
        }
        return end + 2;
    }

    std::size_t playCharacter(std::size_t first) {
        const auto lead = static_cast<unsigned char>(pending_[first]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (first + length > pending_.size()) {
            return kIncomplete;
        }
        const unsigned leadBits = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
        char32_t glyph = leadBits;
        for (std::size_t k = 1; k < length; ++k) {
            glyph = (glyph << 6) | (static_cast<unsigned char>(pending_[first + k]) & 0x3Fu);
        }
        if (column_ < columns_ && row_ < rows_) {
            cells_[static_cast<std::size_t>(row_ * columns_ + column_)] = {
                glyph, foreground_, background_, bold_, underline_, reverse_};
        } else {
            unknown_.push_back("a write off the screen");
        }
        column_ = std::min(column_ + 1, columns_ - 1);  // the host turns autowrap off
        ++cellsWritten_;
        return first + length;
    }

    int columns_;
    int rows_;
    std::vector<Cell> cells_;
    std::string pending_;
    int column_ = 0;
    int row_ = 0;
    int foreground_ = kDefaultForeground;
    int background_ = kDefaultBackground;
    bool bold_ = false;
    bool underline_ = false;
    bool reverse_ = false;
    bool cursorShown_ = true;
    bool alternateScreen_ = false;
    bool autowrap_ = true;
    int cellsWritten_ = 0;
    int clears_ = 0;
    int images_ = 0;
    std::string lastImage_;
    Position lastImageAt_;
    std::vector<std::string> graphicsCommands_;
    Position lastGraphicsCommandAt_;
    std::vector<std::string> unknown_;
};

}  // namespace smith::testing
