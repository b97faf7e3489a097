#include "input_files/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace smith {

namespace fs = std::filesystem;

namespace {

PlainFileOutcome outcomeOfKind(mode_t mode) {
    if (S_ISDIR(mode)) {
        return PlainFileOutcome::folder;
    }
    return S_ISREG(mode) ? PlainFileOutcome::read : PlainFileOutcome::notPlainFile;
}

PlainFileRead unreadable(int errorNumber) {
    return {.outcome = PlainFileOutcome::unreadable, .errorNumber = errorNumber, .text = {}};
}

// Up to `mostBytes` and one more, so that a larger file is told from one of the limit.
PlainFileRead readOpenFile(int file, std::size_t mostBytes) {
    struct stat status {};
    if (fstat(file, &status) != 0) {
        return unreadable(errno);
    }
    if (const PlainFileOutcome kind = outcomeOfKind(status.st_mode);
        kind != PlainFileOutcome::read) {
        return {.outcome = kind, .errorNumber = 0, .text = {}};
    }
    // The size the file says it has is a first guess: it may grow or shrink meanwhile.
    constexpr std::size_t kLeastBlockBytes = 4096;
    const std::size_t said = status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
    PlainFileRead result;
    std::size_t filled = 0;
    result.text.resize(std::min(said, mostBytes) + 1);
    for (;;) {
        if (filled == result.text.size()) {
            if (filled > mostBytes) {
                return {.outcome = PlainFileOutcome::tooLarge, .errorNumber = 0, .text = {}};
            }
            result.text.resize(
                std::min(filled + std::max(filled, kLeastBlockBytes), mostBytes + 1));
        }
        const ssize_t got = read(file, result.text.data() + filled, result.text.size() - filled);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return unreadable(errno);
        }
        filled += static_cast<std::size_t>(got);
    }
    // The end came with room left to read into, which the buffer never has past the limit.
    result.text.resize(filled);
    return result;
}

}  // namespace

PlainFileRead readPlainFile(const fs::path& path, std::size_t mostBytes) {
    // Its kind is known before it is opened; the open itself cannot wait either, should
    // the name be given to a pipe meanwhile, and what was opened is checked again.
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        if (const PlainFileOutcome kind = outcomeOfKind(status.st_mode);
            kind != PlainFileOutcome::read) {
            return {.outcome = kind, .errorNumber = 0, .text = {}};
        }
    }
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        return unreadable(errno);
    }
    PlainFileRead result = readOpenFile(file, mostBytes);
    close(file);
    return result;
}

std::optional<fs::path> pathWithinFolder(const fs::path& folder, const fs::path& name) {
    std::error_code error;
    const fs::path base = fs::canonical(folder.empty() ? fs::path(".") : folder, error);
    if (error) {
        return folder / name;
    }
    const fs::path target = fs::canonical(base / name, error);
    if (error) {
        return folder / name;
    }
    const bool within =
        std::mismatch(base.begin(), base.end(), target.begin(), target.end()).first == base.end();
    if (!within) {
        return std::nullopt;
    }
    return target;
}

}  // namespace smith
