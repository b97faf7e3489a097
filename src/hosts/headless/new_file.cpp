/*
 * Creates files that did not exist before and writes them through a raw POSIX descriptor. A
 * NewFile owns its descriptor from create until close or destruction, with -1 marking that it
 * holds none. writeNewFile runs the whole sequence of create, append and close, and deletes the
 * file again if a later step throws.
 */
#include "hosts/headless/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace smith {

namespace {

constexpr mode_t kNewFilePermissions = 0666;  // narrowed by the umask

[[noreturn]] void failWriting(const std::filesystem::path& path, int error) {
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(error));
}

}  // namespace

std::optional<NewFile> NewFile::create(std::filesystem::path path) {
    // O_EXCL with O_CREAT makes the check for an existing name and the creation one step, so no
    // other process can take the name in between.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                kNewFilePermissions);
    if (descriptor < 0) {
        if (errno == EEXIST) {
            return std::nullopt;
        }
        failWriting(path, errno);
    }
    return NewFile(std::move(path), descriptor);
}

NewFile::NewFile(std::filesystem::path path, int descriptor)
    : path_(std::move(path)), descriptor_(descriptor) {}

// The source is left with -1, so its destructor does not close the descriptor that now belongs to
// this object.
NewFile::NewFile(NewFile&& other) noexcept
    : path_(std::move(other.path_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

NewFile::~NewFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

// A short write (a full disk) is retried until it fails outright.
void NewFile::append(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            failWriting(path_, errno);
        }
        // If 4 of 10 bytes were written, the next round offers the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void NewFile::close() {
    // Given up before the call, so the destructor does not close the same number again when this
    // throws.
    const int descriptor = std::exchange(descriptor_, -1);
    if (::close(descriptor) != 0) {
        failWriting(path_, errno);
    }
}

bool writeNewFile(const std::filesystem::path& path, std::string_view bytes) {
    std::optional<NewFile> file = NewFile::create(path);
    if (!file) {
        return false;
    }
    try {
        file->append(bytes);
        file->close();
    } catch (const std::runtime_error&) {
        // After a failed append the descriptor is still open; this closes it before the name is
        // removed.
        file.reset();
        unlink(path.c_str());  // ours, just created: no half file is left behind
        throw;
    }
    return true;
}

}  // namespace smith
