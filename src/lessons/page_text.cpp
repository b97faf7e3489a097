/*
 * Turns UTF-8 lesson text into code page 437 bytes and back, cuts it into lines and lays
 * paragraphs out to kPageWidth. The filling code measures words and columns in bytes, which are
 * characters only once the text is in the code page, so conversion comes before fillPage. There
 * the words of a paragraph are gathered, fillParagraph packs them greedily into lines, and
 * justifiedLine widens the gaps of the lines before the last. Faults are appended to the caller's
 * list and the work goes on, so one pass can report several.
 */
#include "lessons/page_text.h"

#include <algorithm>
#include <cstdint>

#include "platform/code_page.h"
#include "tutorial/staging.h"

namespace smith {

namespace {

constexpr std::uint8_t kFirstShownByte = 0x20;  // below: control positions
constexpr std::uint8_t kDeleteByte = 0x7F;
constexpr char32_t kFirstC1Control = 0x80;
constexpr char32_t kLastC1Control = 0x9F;
// A gap starts as one blank, so it can take at most two more.
constexpr std::size_t kWidestGap = 3;
// A filled line may stop short of the page width when every gap is already at its
// widest, as long as it comes this close.
constexpr std::size_t kShortestFilledLine = kPageWidth - 2;

// Terminals act on these rather than show them: a message never quotes one as it is.
bool isControlCharacter(char32_t character) {
    // These are code points, not code page bytes: in code page 437 the bytes 0x80 to 0x9F are
    // letters and signs.
    return character < kFirstShownByte || character == kDeleteByte ||
           (character >= kFirstC1Control && character <= kLastC1Control);
}

std::string describeUnshown(char32_t character) {
    // A tab is a control character too, so it is tested first to get its own advice.
    if (character == U'\t') {
        return "a tab; pages are laid out with blanks";
    }
    if (isControlCharacter(character)) {
        return "control character " + characterName(character) + " cannot be shown";
    }
    std::string shown;
    appendUtf8(character, shown);
    return "\"" + shown + "\" (" + characterName(character) +
           ") is not in code page 437, the console's character set";
}

// The text is a view into the line it came from, so the page's lines must outlive the words.
struct Word {
    std::string_view text;
    std::size_t line;  // where it was written
    std::size_t column;
};

bool isBlank(const std::string& line) {
    return line.find_first_not_of(' ') == std::string::npos;
}

void collectWords(const std::string& line, std::size_t lineIndex, std::vector<Word>& words) {
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        // A last word has no blank after it; the minimum turns "not found" into the line's end.
        const std::size_t end = std::min(line.find(' ', at), line.size());
        words.push_back({std::string_view(line).substr(at, end - at), lineIndex, at});
        at = end;
    }
}

// Needs at least one word: the gap count is unsigned and would wrap for none.
std::size_t singleSpacedLength(std::span<const Word> words) {
    std::size_t length = words.size() - 1;
    for (const Word& word : words) {
        length += word.text.size();
    }
    return length;
}

// Widens `extra` of the gaps by one blank each, spread evenly over the line.
void widenGapsEvenly(std::vector<std::size_t>& gaps, std::size_t extra) {
    const std::size_t count = gaps.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The running share i * extra / count rises by one exactly `extra` times, provided extra
        // is at most count. With 5 gaps and 2 extra it reads 0, 0, 0, 1, 1, 2, so the third and
        // fifth gaps widen.
        if ((i + 1) * extra / count > i * extra / count) {
            ++gaps[i];
        }
    }
}

// A line too short to fill is a fault unless the word after it is to blame, being too
// long for any line (that word is reported itself).
std::string justifiedLine(std::span<const Word> words, bool nextWordFits,
                          std::vector<TextFault>& faults) {
    const std::size_t natural = singleSpacedLength(words);
    std::vector<std::size_t> gaps(words.size() - 1, 1);
    // A word longer than the page stands alone here: the unsigned room wraps to a huge number,
    // there are no gaps to fill and no second fault arises, so the word goes out unchanged.
    const std::size_t room = kPageWidth - natural;
    const std::size_t mostExtra = gaps.size() * (kWidestGap - 1);
    if (room > mostExtra) {
        if (natural + mostExtra < kShortestFilledLine && nextWordFits) {
            faults.push_back({words.front().line, words.front().column,
                              "this filled line cannot be widened to " +
                                  std::to_string(kPageWidth) +
                                  " characters with word gaps of at most three blanks"});
        }
        std::fill(gaps.begin(), gaps.end(), kWidestGap);
    } else if (!gaps.empty()) {
        // Every gap gets its second blank before one gets a third. With 3 gaps and 5 blanks of
        // room, the first round gives 2, 2, 2 and the second, with 2 left, gives 2, 3, 3.
        const std::size_t firstRound = std::min(room, gaps.size());
        widenGapsEvenly(gaps, firstRound);
        widenGapsEvenly(gaps, room - firstRound);
    }
    std::string line(words.front().text);
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        line.append(gaps[i], ' ');
        line += words[i + 1].text;
    }
    return line;
}

void fillParagraph(const std::vector<Word>& words, std::vector<std::string>& out,
                   std::vector<TextFault>& faults) {
    std::size_t first = 0;
    while (first < words.size()) {
        std::size_t end = first + 1;
        std::size_t length = words[first].text.size();
        if (length > kPageWidth) {
            faults.push_back({words[first].line, words[first].column,
                              "this word is longer than a line (" + std::to_string(length) +
                                  " characters; at most " + std::to_string(kPageWidth) + ")"});
        }
        // An over-long first word already fails this test, so it takes a line of its own.
        while (end < words.size() && length + 1 + words[end].text.size() <= kPageWidth) {
            length += 1 + words[end].text.size();
            ++end;
        }
        const std::span<const Word> lineWords(words.data() + first, end - first);
        // The paragraph's last line keeps single blanks; only lines with a word after them are
        // justified, which also makes words[end] valid below.
        if (end == words.size()) {
            out.push_back(std::string(words[first].text));
            for (const Word& word : lineWords.subspan(1)) {
                out.back() += ' ';
                out.back() += word.text;
            }
        } else {
            out.push_back(justifiedLine(lineWords, words[end].text.size() <= kPageWidth, faults));
        }
        first = end;
    }
}

}  // namespace

std::string characterName(char32_t character) {
    constexpr char kHex[] = "0123456789ABCDEF";
    constexpr int kFewestDigits = 4;
    int digits = kFewestDigits;
    // Widens past four digits only while higher bits remain: 0x1F600 shifted by 16 leaves 1, by 20
    // leaves 0, so it gets five. The bound of 8 keeps the shift below 32 bits.
    while (digits < 8 && (character >> (4 * digits)) != 0) {
        ++digits;
    }
    std::string name = "U+";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        name += kHex[(character >> shift) & 0xF];
    }
    return name;
}

std::optional<std::string> codePage437FromUtf8(std::string_view utf8, bool allowLineEnds,
                                               std::vector<TextFault>& faults) {
    // The list may already hold faults from other texts; only ones added here make the result
    // empty.
    const std::size_t faultsBefore = faults.size();
    std::string converted;
    converted.reserve(utf8.size());
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t position = 0;
    while (position < utf8.size()) {
        // Moves position past the character, so the carriage return test below looks at what
        // follows it.
        const char32_t character = nextCodePoint(utf8, position);
        const bool lineEnd =
            character == U'\n' || (character == U'\r' && utf8.substr(position, 1) == "\n");
        if (allowLineEnds && lineEnd) {
            converted += static_cast<char>(character);
            if (character == U'\n') {
                ++line;
                column = 0;
            }
            continue;
        }
        const std::optional<std::uint8_t> code = codePage437Of(character);
        if (!code || *code < kFirstShownByte || *code == kDeleteByte) {
            faults.push_back({line, column, describeUnshown(character)});
        } else {
            converted += static_cast<char>(*code);
        }
        ++column;
    }
    if (faults.size() != faultsBefore) {
        return std::nullopt;
    }
    return converted;
}

std::string utf8FromCodePage437(std::string_view codePage437) {
    std::string text;
    text.reserve(codePage437.size());
    for (char byte : codePage437) {
        // Plain char may be signed; the cast keeps bytes from 0x80 up from turning negative.
        appendUtf8(unicodeOfCodePage437(static_cast<std::uint8_t>(byte)), text);
    }
    return text;
}

std::vector<std::string> splitPageLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        // Text without a final line end has end at its size, and removing one more than that would
        // be undefined.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

std::vector<std::string> fillPage(const std::vector<std::string>& lines,
                                  std::vector<TextFault>& faults) {
    std::vector<std::string> filled;
    std::vector<Word> paragraph;
    bool anyParagraph = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!isBlank(lines[i])) {
            collectWords(lines[i], i, paragraph);
            continue;
        }
        // Blank lines before the first paragraph are kept; between two, only one.
        if (!paragraph.empty()) {
            // The first blank line closes the paragraph and leaves one empty line; later ones find
            // no words and add nothing. So "", "a", "", "", "b" becomes "", "a", "", "b", and
            // blank lines after the last paragraph leave one empty line.
            fillParagraph(paragraph, filled, faults);
            paragraph.clear();
            anyParagraph = true;
            filled.emplace_back();
        } else if (!anyParagraph) {
            filled.emplace_back();
        }
    }
    if (!paragraph.empty()) {
        fillParagraph(paragraph, filled, faults);
    }
    return filled;
}

}  // namespace smith
