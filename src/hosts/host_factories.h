// The interactive hosts main can choose from. Each returns nullptr and says why in
// `error` when it cannot start here (no display, no terminal).
#pragma once

#include <memory>
#include <string>

#include "hosts/host_options.h"

namespace smith {

std::unique_ptr<Host> makeWindowHost(const HostOptions& options, std::string& error);
std::unique_ptr<Host> makeTerminalHost(const HostOptions& options, std::string& error);

}  // namespace smith
