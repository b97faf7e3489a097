// The interactive hosts main can choose from. Every factory returns a host ready to run
// or throws HostUnavailable, whose what() says why it cannot start here (no display, no
// terminal); main reports that as a usage error. A new host adds its factory here.
#pragma once

#include <memory>
#include <stdexcept>

#include "hosts/host_options.h"

namespace smith {

class HostUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::unique_ptr<Host> makeWindowHost(const HostOptions& options);
std::unique_ptr<Host> makeTerminalHost(const HostOptions& options);
// The browser build's only host: the screen, keys and sound of its web page.
std::unique_ptr<Host> makeWebHost(const HostOptions& options);

}  // namespace smith
