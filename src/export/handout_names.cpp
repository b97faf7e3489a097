/*
 * Builds the names of a handout's files and recognises them again. The builders and
 * isHandoutFileName each spell out the forms, so a new kind of file needs a change on both sides.
 * Recognition goes by form alone and does not ask whether such an example or page exists; none of
 * the accepted forms can hold a slash.
 */
#include "export/handout_names.h"

#include <algorithm>
#include <cstdio>

namespace smith {

namespace {

// The screens of an example beside its text pages.
constexpr std::string_view kExampleScreenNames[] = {"schematic.png", "chart.png", "chart.svg",
                                                    "locus.csv"};
constexpr std::size_t kExampleNumberDigits = 3;  // numbers run from 1 to 999

bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "K.txt" of "NNN-page-K.txt".
bool isPageNumberName(std::string_view rest) {
    constexpr std::string_view kTextEnding = ".txt";
    // isDigits refuses an empty text, so "page-.txt" is no page name.
    return rest.ends_with(kTextEnding) &&
           isDigits(rest.substr(0, rest.size() - kTextEnding.size()));
}

}  // namespace

std::string exampleFileName(std::int16_t number, std::string_view what) {
    char prefix[16];
    // Zeros fill the number to kExampleNumberDigits places, so example 7 gives "007-" and the
    // files sort in example order.
    std::snprintf(prefix, sizeof prefix, "%03d-", number);
    return prefix + std::string(what);
}

std::string examplePageFileName(std::int16_t number, int page) {
    return exampleFileName(number, "page-" + std::to_string(page) + ".txt");
}

std::string closingPageFileName(char sectionLetter) {
    return std::string("section-") + sectionLetter + "-closing.txt";
}

bool isHandoutFileName(std::string_view name) {
    if (name == kHandoutPageName) {
        return true;
    }
    constexpr std::string_view kSectionStart = "section-";
    constexpr std::string_view kClosingEnd = "-closing.txt";
    if (name.starts_with(kSectionStart)) {
        const std::string_view rest = name.substr(kSectionStart.size());
        // The size is compared first, so rest[0] exists; "section-A-closing.txt" fits, two letters
        // do not.
        return rest.size() == 1 + kClosingEnd.size() && rest[0] >= 'A' && rest[0] <= 'Z' &&
               rest.substr(1) == kClosingEnd;
    }
    // Something must follow the dash: "012-" has four characters and is refused here, which also
    // keeps the index of the dash in range.
    if (name.size() <= kExampleNumberDigits + 1 ||
        !isDigits(name.substr(0, kExampleNumberDigits)) || name[kExampleNumberDigits] != '-') {
        return false;
    }
    const std::string_view what = name.substr(kExampleNumberDigits + 1);
    constexpr std::string_view kPageStart = "page-";
    if (what.starts_with(kPageStart)) {
        return isPageNumberName(what.substr(kPageStart.size()));
    }
    return std::find(std::begin(kExampleScreenNames), std::end(kExampleScreenNames), what) !=
           std::end(kExampleScreenNames);
}

}  // namespace smith
