/*
 * Turns the page's arguments into a PageRun in one pass from left to right. An argument is split
 * at its first equals sign, its option is matched against --adapter or the table of file options,
 * and its value is found, checked and stored in the plan or as the adapter. The first problem ends
 * the pass: the caller gets nullopt and a message, and nothing of the partly filled run.
 */
#include "cli/page_arguments.h"

#include <array>
#include <string_view>

#include "cli/adapter_names.h"
#include "prompts/product.h"

namespace smith {

namespace {

// The options, and where each keeps its value.
struct PageOption {
    std::string_view name;
    // A pointer to the RunPlan member, so that the same code tests and fills whichever field the
    // option names. A new row needs no branch of its own in the loop, but the message that lists
    // the options is written by hand.
    std::optional<std::string> RunPlan::*value;
};
constexpr std::array<PageOption, 5> kFileOptions{{
    {kLessonsOption, &RunPlan::lessons},
    {kReportOption, &RunPlan::report},
    {kStudentOption, &RunPlan::student},
    {kExploreOption, &RunPlan::explore},
    {kSharedLinkOption, &RunPlan::sharedLink},
}};

std::string problemText(std::string_view message) {
    return std::string(kProgramName) + ": " + std::string(message) + "\n";
}

std::string cardList() {
    std::string list;
    for (const auto& [name, adapter] : adapterNames()) {
        list += (list.empty() ? "" : ", ") + name;
    }
    return list;
}

const PageOption* fileOptionNamed(std::string_view name) {
    for (const PageOption& option : kFileOptions) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<PageRun> readPageArguments(std::span<const std::string> arguments,
                                         std::string& problem) {
    PageRun run;
    bool adapterGiven = false;
    for (std::size_t next = 0; next < arguments.size(); ++next) {
        const std::string_view argument = arguments[next];
        const std::size_t equals = argument.find('=');
        // Without an equals sign, find gives npos and substr takes the whole argument.
        // --lessons=a=b splits into --lessons and a=b.
        const std::string_view option = argument.substr(0, equals);
        const PageOption* fileOption = fileOptionNamed(option);
        if (option != kAdapterOption && fileOption == nullptr) {
            problem = problemText(
                "the page's program takes --adapter CARD, --lessons FILE, --report FILE, "
                "--student NAME, --explore [FILE] and --shared-link FILE only, not " +
                std::string(argument));
            return std::nullopt;
        }
        // Only the workbench's file may be left out: its form then starts empty.
        const bool valueMayBeLeftOut = option == kExploreOption;
        std::string value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (next + 1 < arguments.size() &&
                   !(valueMayBeLeftOut && arguments[next + 1].starts_with("--"))) {
            // Moving next on keeps the loop from reading this value as an option in its next
            // round.
            value = arguments[++next];
        } else if (!valueMayBeLeftOut) {
            problem = problemText(std::string(option) + " needs a value");
            return std::nullopt;
        }
        // The adapter starts as "auto", so its value cannot show whether it was given; the flag
        // does. An --explore without a file stores an empty string, which still counts as a value,
        // so a second --explore is caught.
        const bool repeated =
            fileOption == nullptr ? adapterGiven : (run.plan.*(fileOption->value)).has_value();
        if (repeated) {
            problem = problemText(std::string(option) + " is given twice");
            return std::nullopt;
        }
        if (fileOption != nullptr) {
            if (value.empty() && !valueMayBeLeftOut) {
                problem = problemText(std::string(option) + " needs a file name");
                return std::nullopt;
            }
            run.plan.*(fileOption->value) = std::move(value);
        } else if (!adapterNames().contains(value)) {
            problem = problemText("--adapter: " + value + " is none of " + cardList());
            return std::nullopt;
        } else {
            run.adapter = std::move(value);
            adapterGiven = true;
        }
    }
    return run;
}

}  // namespace smith
