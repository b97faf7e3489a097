/*
 * Writes a buffer completely to a descriptor, and builds on that to create whole files or leave
 * none behind. fillNewFile takes over the descriptor it is given and closes it on success and
 * failure alike.
 */
#include "output/whole_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "output/new_file.h"

namespace smith {

void writeAllBytes(int file, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            failWriting(path, std::strerror(errno));
        }
        // After a short write only the rest is offered again: 60 of 100 bytes written leaves 40.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void writeNewFile(const std::filesystem::path& path, std::string_view bytes) {
    fillNewFile(createNewFile(path), bytes, path);
}

void fillNewFile(int file, std::string_view bytes, const std::filesystem::path& path) {
    try {
        writeAllBytes(file, bytes, path);
    } catch (const std::runtime_error&) {
        close(file);
        unlink(path.c_str());  // ours, just created: no half file is left behind
        throw;
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (close(file) != 0) {
        const int reason = errno;
        unlink(path.c_str());
        failWriting(path, std::strerror(reason));
    }
}

}  // namespace smith
