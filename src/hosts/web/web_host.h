// The host in a web page: the screen on a canvas, the speaker on WebAudio, the keys of
// the page. Its JavaScript half is web_host.js; waits yield to the browser (Asyncify).
#pragma once

#include <memory>

#include "hosts/host_options.h"

namespace smith {

std::unique_ptr<Host> makeWebHost(const HostOptions& options);

}  // namespace smith
