/*
 * Builds the installer's lines of text and turns a typed answer into a row of kVideoChoices. The
 * numbers in the prompt and the complaint, the digits accepted and the names all come from that
 * table, so they stay in step when a row is added. Nothing here reads or prints; that is left to
 * the caller. The VideoChoice pointers handed out point into the constant table, so nobody frees
 * them.
 */
#include "prompts/adapter_question.h"

#include "prompts/product.h"

namespace smith {

namespace {

std::string choiceCount() {
    return std::to_string(kVideoChoices.size());
}

char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerCase(a[i]) != lowerCase(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string installerTitle() {
    return std::string(kProductName) + " video installation";
}

std::string adapterChoiceLine(std::size_t index) {
    return "  " + std::to_string(index + 1) + "  " + std::string(kVideoChoices[index].displayName);
}

std::string adapterChoicePrompt() {
    return "Choice (1-" + choiceCount() + ", Enter to cancel): ";
}

std::string adapterChoiceComplaint() {
    return "Please type a number from 1 to " + choiceCount() + ".";
}

std::string videoConfigWrittenLine(const VideoChoice& choice) {
    return std::string(kVideoConfigFile) + " written for " + std::string(choice.displayName) +
           " (" + choice.letter + ")";
}

std::string nothingChosenLine() {
    return std::string("Nothing chosen; ") + kVideoConfigFile + " is unchanged.";
}

const VideoChoice* videoChoiceNamed(std::string_view name) {
    for (const VideoChoice& choice : kVideoChoices) {
        if (sameIgnoringCase(name, choice.installerArgument)) {
            return &choice;
        }
    }
    return nullptr;
}

AdapterAnswer readAdapterAnswer(std::string_view typed) {
    // Blanks are not trimmed, so a lone space does not cancel but ends as unclear.
    if (typed.empty() || sameIgnoringCase(typed, "q")) {
        return {AdapterAnswer::Kind::cancelled};
    }
    // A number is a single character, which leaves room for nine rows. With four, '1' to '4' pass
    // and '3' gives index 2, VGA; "12" goes on to the names and ends as unclear.
    if (typed.size() == 1 && typed[0] >= kFirstChoiceDigit &&
        typed[0] < static_cast<char>(kFirstChoiceDigit + kVideoChoices.size())) {
        return {AdapterAnswer::Kind::chosen,
                &kVideoChoices[static_cast<std::size_t>(typed[0] - kFirstChoiceDigit)]};
    }
    if (const VideoChoice* named = videoChoiceNamed(typed)) {
        return {AdapterAnswer::Kind::chosen, named};
    }
    return {AdapterAnswer::Kind::unclear};
}

}  // namespace smith
