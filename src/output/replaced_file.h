// A file of the current folder replaced whole or not at all, as the installer writes
// vq.cfg: the bytes go into a temporary file beside it (NAME.XXXXXX, with the permissions
// of any new file), which is synced and then renamed over the name. A failure leaves the
// old file, or none, and no temporary file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace smith {

struct ReplaceFailure {
    std::string message;  // "cannot write vq.cfg: No space left on device"
    int errorNumber;      // errno of the step that failed
};

std::optional<ReplaceFailure> replaceWholeFile(const char* name, std::string_view bytes);

}  // namespace smith
