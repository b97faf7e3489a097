#include "export/handout_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "output/new_file.h"
#include "output/whole_file.h"

namespace smith {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarkerHeading =
    "smith-tutor handout: the files below were written by the export and are replaced by "
    "the next one\n";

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
    const bool empty = fs::is_empty(folder, error);
    if (error) {
        throw std::runtime_error("cannot read the folder " + folder.string() + ": " +
                                 error.message());
    }
    if (empty) {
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
    writeAllBytes(marker_, kMarkerHeading, markerPath);
}

void HandoutFolder::finish() {
    const int marker = std::exchange(marker_, -1);
    if (close(marker) != 0) {
        failWriting(folder_ / kHandoutMarkerName, std::strerror(errno));
    }
}

void HandoutFolder::write(std::string_view name, std::string_view bytes) {
    writeAllBytes(marker_, std::string(name) + '\n', folder_ / kHandoutMarkerName);
    writeNewFile(folder_ / name, bytes);
}

}  // namespace smith
