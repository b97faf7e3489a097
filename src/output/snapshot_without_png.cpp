// The PNG encoder of a build without libpng (the WebAssembly one): the headless host
// writes no graphics snapshots there, and whatever asks for a PNG picture is told why it
// cannot have one.
#include <span>
#include <stdexcept>
#include <string>

#include "output/new_file.h"
#include "output/snapshot.h"

namespace smith {

namespace {

constexpr const char* kNoPngEncoder = "this build has no PNG encoder (it was built without libpng)";

}  // namespace

std::string pngImage(int /*width*/, int /*height*/, std::span<const std::uint8_t> /*rgb*/) {
    throw std::runtime_error(kNoPngEncoder);
}

std::string pngSnapshot(const Framebuffer& /*screen*/) {
    throw std::runtime_error(kNoPngEncoder);
}

void writePngSnapshot(const std::filesystem::path& path, const Framebuffer& /*screen*/) {
    failWriting(path, kNoPngEncoder);
}

}  // namespace smith
