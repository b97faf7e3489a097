/*
 * Answers a request for a named file from one of three sources. The folder source reads the path
 * that pathWithinFolder resolved, not the raw name, and the memory source looks the name up in its
 * map. The third records the name and reports it missing with ENOENT.
 */
#include "input_files/named_files.h"

#include <algorithm>
#include <cerrno>

namespace smith {

namespace {

NamedFileRead missing() {
    return {.file = {.outcome = PlainFileOutcome::unreadable, .errorNumber = ENOENT, .text = {}}};
}

}  // namespace

NamedFileRead FilesInFolder::read(std::string_view name, std::size_t mostBytes) {
    const std::optional<std::filesystem::path> within = pathWithinFolder(folder_, name);
    if (!within) {
        return {.leadsOutOfFolder = true, .file = {}};
    }
    return {.file = readPlainFile(*within, mostBytes)};
}

NamedFileRead FilesInMemory::read(std::string_view name, std::size_t mostBytes) {
    const auto found = files_.find(name);
    if (found == files_.end()) {
        return missing();
    }
    // As in readPlainFile, the limit is inclusive: with 10 allowed, a 10-byte text is returned and
    // an 11-byte one is tooLarge.
    if (found->second.size() > mostBytes) {
        return {.file = {.outcome = PlainFileOutcome::tooLarge, .errorNumber = 0, .text = {}}};
    }
    return {.file = {.outcome = PlainFileOutcome::read, .errorNumber = 0, .text = found->second}};
}

NamedFileRead FilesAskedFor::read(std::string_view name, std::size_t /*mostBytes*/) {
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) {
        names_.emplace_back(name);
    }
    return missing();
}

}  // namespace smith
