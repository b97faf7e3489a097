/*
 * Replaces a file through a temporary one: create, set permissions, write, sync, close, rename.
 * The first step that fails is remembered in failedStep with its errno in reason, the later ones
 * are skipped except the close, and both end up in the returned ReplaceFailure; an empty result
 * means success.
 */
#include "output/replaced_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace smith {

namespace {

constexpr std::string_view kTemporarySuffix = ".XXXXXX";  // mkstemp's pattern
constexpr mode_t kNewFilePermissions = 0666;              // before the umask, as any new file

mode_t newFilePermissions() {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return kNewFilePermissions & ~mask;
}

bool writeAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<ReplaceFailure> replaceWholeFile(const char* name, std::string_view bytes) {
    std::string temporaryName = std::string(name) + std::string(kTemporarySuffix);
    const int descriptor = mkstemp(temporaryName.data());
    if (descriptor < 0) {
        // Saved first, since building the message may change errno.
        const int reason = errno;
        return ReplaceFailure{
            std::string("cannot create a file in this folder: ") + std::strerror(reason), reason};
    }
    const char* failedStep = nullptr;
    if (fchmod(descriptor, newFilePermissions()) != 0) {
        failedStep = "cannot set the permissions of ";
    } else if (!writeAll(descriptor, bytes) || fsync(descriptor) != 0) {
        failedStep = "cannot write ";
    }
    // Taken before close can overwrite it; it has meaning only when failedStep is set.
    int reason = errno;
    if (close(descriptor) != 0 && failedStep == nullptr) {
        failedStep = "cannot write ";
        reason = errno;
    }
    // Renaming comes after the close, so a write error reported that late still leaves the old
    // file in place.
    if (failedStep == nullptr && std::rename(temporaryName.c_str(), name) != 0) {
        failedStep = "cannot replace ";
        reason = errno;
    }
    if (failedStep != nullptr) {
        unlink(temporaryName.c_str());
        return ReplaceFailure{std::string(failedStep) + name + ": " + std::strerror(reason),
                              reason};
    }
    return std::nullopt;
}

}  // namespace smith
