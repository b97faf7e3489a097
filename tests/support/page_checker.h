// The page checker: a text page against the tutorial's layout (the blank, heading and
// text pattern, the line width, the word gaps and the fill of each paragraph). Every
// built-in page passes it, and so must every filled page of a lesson file.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace smith::page_check {

inline constexpr std::size_t kPageWidth = 71;
inline constexpr std::size_t kShortestFilledLine = 69;
inline constexpr std::size_t kWidestGap = 3;
inline constexpr std::size_t kMostLinesOnAPage =
    21;  // the page and the pager prompt fit on 25 lines

// Built by appending: GCC 12 at -O3 takes '"' + std::string for an overlapping copy.
inline std::string quotedLine(std::string_view line) {
    std::string quoted = "\"";
    quoted += line;
    quoted += '"';
    return quoted;
}

inline std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

inline std::size_t singleSpacedLength(const std::vector<std::string_view>& words) {
    std::size_t length = words.empty() ? 0 : words.size() - 1;
    for (std::string_view word : words) {
        length += word.size();
    }
    return length;
}

// Faults of one text line alone: width, characters, gaps.
inline void checkLineShape(std::string_view line, std::vector<std::string>& faults) {
    const std::string quoted = quotedLine(line);
    if (line.size() > kPageWidth) {
        faults.push_back("longer than 71: " + quoted);
    }
    if (line.front() == ' ' || line.back() == ' ') {
        faults.push_back("leading or trailing blank: " + quoted);
    }
    if (!std::all_of(line.begin(), line.end(), [](char c) { return c >= ' ' && c <= '~'; })) {
        faults.push_back("not printable ASCII: " + quoted);
    }
    std::size_t gap = 0;
    for (char c : line) {
        gap = c == ' ' ? gap + 1 : 0;
        if (gap > kWidestGap) {
            faults.push_back("word gap over 3 blanks: " + quoted);
            break;
        }
    }
}

// A paragraph's lines but the last are filled to 71 (69 or 70 only when every gap is
// already at its widest), and each holds as many words as fit; its last line is short.
inline void checkParagraphFill(const std::vector<std::string_view>& paragraph,
                               std::vector<std::string>& faults) {
    for (std::size_t i = 0; i + 1 < paragraph.size(); ++i) {
        const std::string quoted = quotedLine(paragraph[i]);
        const auto words = wordsOf(paragraph[i]);
        const std::size_t natural = singleSpacedLength(words);
        const std::size_t widest = natural + (kWidestGap - 1) * (words.size() - 1);
        const std::size_t length = paragraph[i].size();
        const bool filled =
            length == kPageWidth || (length >= kShortestFilledLine && length == widest);
        if (!filled) {
            faults.push_back("paragraph line not filled to 71: " + quoted);
        }
        const std::string_view nextWord = wordsOf(paragraph[i + 1]).front();
        if (natural + 1 + nextWord.size() <= kPageWidth) {
            faults.push_back("next word \"" + std::string(nextWord) + "\" would fit: " + quoted);
        }
    }
    if (paragraph.back().size() >= kPageWidth) {
        faults.push_back("last paragraph line not short: \"" + std::string(paragraph.back()) +
                         "\"");
    }
}

struct PageReport {
    std::string layout;  // "B H B 4T B", as the page plan gives it
    std::vector<std::string> faults;
};

// The layout of a page as a pattern ("B H B 4T B") and every fault found in it.
inline PageReport analysePage(std::span<const std::string_view> page,
                              std::optional<std::string_view> heading) {
    PageReport report;
    std::vector<std::string_view> paragraph;
    auto addToken = [&report](const std::string& token) {
        report.layout += (report.layout.empty() ? "" : " ") + token;
    };
    auto closeParagraph = [&]() {
        if (!paragraph.empty()) {
            addToken(std::to_string(paragraph.size()) + "T");
            checkParagraphFill(paragraph, report.faults);
            paragraph.clear();
        }
    };
    for (std::string_view line : page) {
        if (line.empty()) {
            closeParagraph();
            addToken("B");
        } else if (heading && line == *heading) {
            closeParagraph();
            addToken("H");
        } else {
            checkLineShape(line, report.faults);
            paragraph.push_back(line);
        }
    }
    closeParagraph();
    if (page.size() > kMostLinesOnAPage) {
        report.faults.push_back("more than 21 lines");
    }
    return report;
}

}  // namespace smith::page_check
