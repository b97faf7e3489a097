#include "cli/page_arguments.h"

#include <string_view>

#include "cli/adapter_names.h"
#include "prompts/product.h"

namespace smith {

namespace {

constexpr std::string_view kAdapterOption = "--adapter";
constexpr std::string_view kLessonsOption = "--lessons";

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

}  // namespace

std::optional<PageRun> readPageArguments(std::span<const std::string> arguments,
                                         std::string& problem) {
    PageRun run;
    bool adapterGiven = false;
    for (std::size_t next = 0; next < arguments.size(); ++next) {
        const std::string_view argument = arguments[next];
        const std::size_t equals = argument.find('=');
        const std::string_view option = argument.substr(0, equals);
        if (option != kAdapterOption && option != kLessonsOption) {
            problem = problemText(
                "the page's program takes --adapter CARD and --lessons FILE "
                "only, not " +
                std::string(argument));
            return std::nullopt;
        }
        std::string value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (next + 1 < arguments.size()) {
            value = arguments[++next];
        } else {
            problem = problemText(std::string(option) + " needs a value");
            return std::nullopt;
        }
        const bool repeated = option == kAdapterOption ? adapterGiven : run.lessons.has_value();
        if (repeated) {
            problem = problemText(std::string(option) + " is given twice");
            return std::nullopt;
        }
        if (option == kLessonsOption) {
            if (value.empty()) {
                problem = problemText("--lessons needs a file name");
                return std::nullopt;
            }
            run.lessons = std::move(value);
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
