// --help, and the usage lines that go with a usage error: laid out from one list of
// options, grouped as --help shows them. A new option is a row of optionGroups().
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace smith {

struct OptionHelp {
    std::string option;  // "--adapter"
    std::string value;   // what follows it ("CARD"); empty for a flag
    std::string text;    // one line a '\n', laid out under the option
};

struct OptionGroup {
    std::string heading;  // empty: none
    std::vector<OptionHelp> options;
};

// Every option there is, the hosts' from hostTable().
std::vector<OptionGroup> optionGroups();

std::string helpText();

// "smith-tutor: MESSAGE", the usage lines and where to read more: for stderr.
std::string usageErrorText(std::string_view message);

}  // namespace smith
