// The --adapter values, shared by the command line and the web page's arguments.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/host.h"

namespace smith {

// Each value's card; auto has none of its own: vq.cfg decides.
const std::map<std::string, std::optional<Adapter>>& adapterNames();

// The card of an --adapter value; "auto" (no card of its own) is the one vq.cfg names.
Adapter resolveAdapter(const std::string& name);

}  // namespace smith
