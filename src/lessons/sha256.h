// SHA-256 (FIPS 180-4): what names a lesson file's exact bytes in every report line, so
// that a gradebook never mixes the results of two versions of a lesson.
#pragma once

#include <string>
#include <string_view>

namespace smith {

// The digest of the bytes as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace smith
