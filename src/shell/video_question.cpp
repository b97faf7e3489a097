/*
 * Supplies the video configuration letter to a program that starts without pages: from vq.cfg when
 * its letter names a choice, otherwise by asking. The question is shown once, then one key at a
 * time is read until it chooses or cancels. A choice is written to vq.cfg before its letter goes
 * back to the caller, and a file-wide flag, set beforehand, decides whether the emulated card
 * changes with it.
 */
#include "shell/video_question.h"

#include <array>
#include <optional>
#include <string_view>

#include "output/replaced_file.h"
#include "platform/console.h"
#include "platform/host.h"
#include "prompts/adapter_question.h"
#include "prompts/product.h"
#include "prompts/prompts.h"
#include "prompts/video_choices.h"
#include "shell/video_config.h"

namespace smith {

namespace {

// The keys that choose: each choice's number.
constexpr std::array<char, kVideoChoices.size()> kChoiceKeys = [] {
    // Counted up from kFirstChoiceDigit, so the order of kVideoChoices decides which key means
    // what. There is no closing NUL, hence the explicit length given to offerKeys.
    std::array<char, kVideoChoices.size()> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = static_cast<char>(kFirstChoiceDigit + i);
    }
    return keys;
}();

bool cardFollowsAnswer = false;

void showQuestion() {
    clearScreen();
    writeLine(installerTitle());
    writeLine(kNoticeOfRights);
    writeLine("");
    writeLine(kAdapterQuestion);
    for (std::size_t i = 0; i < kVideoChoices.size(); ++i) {
        writeLine(adapterChoiceLine(i));
    }
}

// A key read as dirovo reads a typed line: Enter is the empty line that cancels, and so
// is Escape; a cursor or function key answers nothing.
AdapterAnswer readAnswerKey() {
    const std::uint8_t key = waitForKey();
    if (key == kKeyExtended) {
        // Left unread, the scan code would be taken for the next answer.
        readKey();  // its scan code
        return {AdapterAnswer::Kind::unclear};
    }
    if (key == kKeyEscape || key == kKeyEnter) {
        return {AdapterAnswer::Kind::cancelled};
    }
    const char typed = static_cast<char>(key);
    return readAdapterAnswer(std::string_view(&typed, 1));
}

void writeVideoConfig(const VideoChoice& choice) {
    if (const std::optional<ReplaceFailure> failure =
            replaceWholeFile(kVideoConfigFile, std::string_view(&choice.letter, 1))) {
        // Does not return, so neither the success line nor the change of card follows a failed
        // write.
        videoConfigNotWritten(failure->errorNumber);
    }
    writeLine(videoConfigWrittenLine(choice));
    if (cardFollowsAnswer) {
        host().changeAdapter(choice.adapter);
    }
}

char askForVideoConfig() {
    showQuestion();
    offerKeys(std::string_view(kChoiceKeys.data(), kChoiceKeys.size()));
    for (;;) {
        writeLine(adapterChoicePrompt());
        const AdapterAnswer answer = readAnswerKey();
        switch (answer.kind) {
            case AdapterAnswer::Kind::chosen:
                writeVideoConfig(*answer.choice);
                return answer.choice->letter;
            case AdapterAnswer::Kind::cancelled:
                writeLine(nothingChosenLine());
                // Leaves by throwing ProgramExit, so control does not fall into the next case.
                endProgram(0);
            case AdapterAnswer::Kind::unclear:
                break;
        }
        errorTone();
        writeLine(adapterChoiceComplaint());
    }
}

}  // namespace

void letCardFollowTheAnswer(bool follows) {
    cardFollowsAnswer = follows;
}

char videoConfigLetterOrAnswer() {
    const std::optional<char> letter = peekVideoConfigLetter(kVideoConfigFile);
    if (videoChoiceFor(letter) != nullptr) {
        // An absent letter names no choice, so after a match there is one to dereference.
        return *letter;
    }
    return askForVideoConfig();
}

}  // namespace smith
