/*
 * Creates output files under names not yet taken and words the errors of failed writes.
 * createNewFileStream builds on createNewFile and wraps its descriptor in a stdio stream;
 * cannotWrite gives their exceptions the same form of message.
 */
#include "output/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace smith {

namespace {

constexpr mode_t kNewFilePermissions = 0666;  // narrowed by the umask, as any new file

std::string cannotWrite(const std::filesystem::path& path, const char* reason) {
    return "cannot write " + path.string() + ": " + reason;
}

}  // namespace

void failWriting(const std::filesystem::path& path, const char* reason) {
    throw std::runtime_error(cannotWrite(path, reason));
}

int createNewFile(const std::filesystem::path& path) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          kNewFilePermissions);
    if (file < 0) {
        // Kept first, since building the message may change errno.
        const int reason = errno;
        throw FileNotCreated(
            cannotWrite(path, reason == EEXIST ? "a file of that name is already there, "
                                                 "not left by an earlier run; it was not "
                                                 "touched"
                                               : std::strerror(reason)),
            reason);
    }
    return file;
}

std::FILE* createNewFileStream(const std::filesystem::path& path) {
    const int file = createNewFile(path);
    std::FILE* stream = fdopen(file, "wb");
    if (stream == nullptr) {
        // close may overwrite errno, so the reason is saved before it. A failed fdopen has not
        // taken over the descriptor, which therefore still has to be closed here.
        const int reason = errno;
        close(file);
        failWriting(path, std::strerror(reason));
    }
    return stream;
}

}  // namespace smith
