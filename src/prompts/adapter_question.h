// The installer's question, which graphics adapter the PC has: the words and the reading
// of an answer that dirovo uses on a terminal and the workbench's start-up on the PC's
// console. The choices are the rows of kVideoChoices, numbered from 1 in their order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "prompts/video_choices.h"

namespace smith {

// The number of the first choice, typed; the others follow it.
inline constexpr char kFirstChoiceDigit = '1';

// The banner's first line; the notice of rights and a blank line follow it.
std::string installerTitle();
inline constexpr std::string_view kAdapterQuestion = "Which graphics adapter does this PC have?";
// "  3  VGA": the choice of kVideoChoices[index], by its number.
std::string adapterChoiceLine(std::size_t index);
// The line that asks for the answer.
std::string adapterChoicePrompt();
// Said when an answer names no choice; the prompt follows again.
std::string adapterChoiceComplaint();
// Said once vq.cfg holds the choice's letter.
std::string videoConfigWrittenLine(const VideoChoice& choice);
// Said when the question was cancelled.
std::string nothingChosenLine();

// The choice whose command-line name this is, in any case ("vga", "VGA"); nullptr for none.
const VideoChoice* videoChoiceNamed(std::string_view name);

// What a typed answer says: an empty one or "q" cancels; a choice's number or name picks
// it; anything else is no answer, and the question is asked again.
struct AdapterAnswer {
    enum class Kind : std::uint8_t { chosen, cancelled, unclear };
    Kind kind;
    const VideoChoice* choice = nullptr;  // when chosen
};
AdapterAnswer readAdapterAnswer(std::string_view typed);

}  // namespace smith
