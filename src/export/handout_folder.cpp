#include "export/handout_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace smith {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarkerHeading =
    "smith-tutor handout: the files below were written by the export and are replaced by "
    "the next one\n";
constexpr mode_t kNewFilePermissions = 0666;  // narrowed by the umask

[[noreturn]] void failWriting(const fs::path& path, int error) {
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(error));
}

// Every byte or none: a short write (a full disk) is retried until it fails outright.
void writeAll(int file, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            failWriting(path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

int createNewFile(const fs::path& path) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          kNewFilePermissions);
    if (file < 0) {
        failWriting(path, errno);
    }
    return file;
}

void closeWritten(int file, const fs::path& path) {
    if (close(file) != 0) {
        failWriting(path, errno);
    }
}

// A name the export could have written: one plain file name inside the folder.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// The files an earlier export listed, or nothing when the marker is not ours.
std::optional<std::vector<std::string>> earlierExportFiles(const fs::path& markerPath) {
    std::ifstream marker(markerPath, std::ios::binary);
    std::string heading;
    if (!marker || !std::getline(marker, heading) || heading + '\n' != kMarkerHeading) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (std::string name; std::getline(marker, name);) {
        if (isPlainName(name)) {
            names.push_back(name);
        }
    }
    return names;
}

// Only regular files: a link or a folder by one of those names is not the export's.
void removeIfRegularFile(const fs::path& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return;
    }
    if (unlink(path.c_str()) != 0) {
        throw std::runtime_error("cannot remove the earlier export's " + path.string() + ": " +
                                 std::strerror(errno));
    }
}

void prepareExistingFolder(const fs::path& folder) {
    const fs::path markerPath = folder / kHandoutMarkerName;
    std::error_code error;
    if (fs::is_empty(folder, error) && !error) {
        return;
    }
    struct stat status {};
    const bool markerIsFile = lstat(markerPath.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    std::optional<std::vector<std::string>> earlier =
        markerIsFile ? earlierExportFiles(markerPath) : std::nullopt;
    if (!earlier) {
        throw HandoutRefused("the folder " + folder.string() +
                             " holds files that are not an earlier handout; "
                             "export into an empty or new folder");
    }
    for (const std::string& name : *earlier) {
        if (name != kHandoutMarkerName) {
            removeIfRegularFile(folder / name);
        }
    }
    removeIfRegularFile(markerPath);
}

}  // namespace

HandoutFolder::HandoutFolder(fs::path folder) : folder_(std::move(folder)) {
    std::error_code error;
    const fs::file_status status = fs::status(folder_, error);
    if (fs::exists(status) && !fs::is_directory(status)) {
        throw HandoutRefused(folder_.string() + " is not a folder");
    }
    if (fs::exists(status)) {
        prepareExistingFolder(folder_);
    } else if (!fs::create_directories(folder_, error) && error) {
        throw std::runtime_error("cannot create the folder " + folder_.string() + ": " +
                                 error.message());
    }
    openMarker();
}

HandoutFolder::~HandoutFolder() {
    if (marker_ >= 0) {
        close(marker_);
    }
}

void HandoutFolder::openMarker() {
    const fs::path markerPath = folder_ / kHandoutMarkerName;
    marker_ = createNewFile(markerPath);
    writeAll(marker_, kMarkerHeading, markerPath);
}

void HandoutFolder::write(std::string_view name, std::string_view bytes) {
    const fs::path path = folder_ / name;
    writeAll(marker_, std::string(name) + '\n', folder_ / kHandoutMarkerName);
    const int file = createNewFile(path);
    try {
        writeAll(file, bytes, path);
    } catch (...) {
        close(file);
        throw;
    }
    closeWritten(file, path);
}

}  // namespace smith
