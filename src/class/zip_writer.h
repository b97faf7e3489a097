// A zip archive (PKWARE's APPNOTE, without ZIP64) built in memory: what a learning
// platform takes a package in. Each entry is deflated, or stored where deflating would
// not make it smaller; every entry is dated 1980-01-01, so the same files give the same
// bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace smith {

class ZipWriter {
  public:
    // A file of the archive; `name` uses "/" between folders (UTF-8). Throws
    // std::length_error past what an archive without ZIP64 holds (4 GiB, 65535 entries).
    void add(std::string_view name, std::string_view bytes);
    // The archive's bytes: the entries, their central directory and its end.
    std::string finish() &&;

  private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint32_t compressedBytes = 0;
        std::uint32_t bytes = 0;
        std::uint16_t method = 0;
        std::uint32_t offset = 0;
    };
    static void putHeaderFields(std::string& out, const Entry& entry);
    std::vector<Entry> entries_;
    std::string archive_;
};

}  // namespace smith
