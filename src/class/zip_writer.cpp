/*
 * Builds the archive front to back in one string. add writes each file's local header, name and
 * data straight away and keeps an Entry with its sizes, checksum and offset; finish then walks
 * those entries to write the central directory and the end record that points back to it. No field
 * written is patched later, so each value must be known before its header goes out. Sizes and
 * counts beyond the format's 16-bit and 32-bit fields end in std::length_error.
 */
#include "class/zip_writer.h"

#include <zlib.h>

#include <limits>
#include <stdexcept>

namespace smith {

namespace {

// Written low byte first, this becomes 50 4b 03 04: "PK" and two more bytes.
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint16_t kVersionNeeded = 20;          // 2.0: deflate
constexpr std::uint16_t kVersionMadeByUnix = 0x0314;  // Unix, 2.0
constexpr std::uint16_t kNamesInUtf8 = 0x0800;        // general purpose bit 11
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kDosTime = 0;             // 00:00:00
// Day in bits 0-4, month in bits 5-8, years since 1980 above them: 33 is month 1, day 1, year 0. A
// plain 0 would name month 0 of the year.
constexpr std::uint16_t kDosDate = (1 << 5) | 1;  // 1980-01-01, the first day a zip knows
constexpr std::uint32_t kFileMode = 0100644;      // a plain file, rw-r--r--
// The mode fills the upper half of the external attributes: 0100644 is 0x81A4, written as
// 0x81A40000. Readers take it for a Unix mode because kVersionMadeByUnix says so.
constexpr int kUnixModeShift = 16;
constexpr int kRawDeflateWindowBits = -15;  // no zlib header: raw deflate
constexpr int kDeflateMemoryLevel = 8;
constexpr std::size_t kMostEntries = std::numeric_limits<std::uint16_t>::max();
constexpr std::size_t kMostBytes = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kLongestName = std::numeric_limits<std::uint16_t>::max();

// Low byte first whatever the machine's own order: 0x0314 goes out as 14 03.
void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

// `what` begins the error message: an entry's name, or a phrase such as "the archive".
std::uint32_t checkedSize(std::size_t size, std::string_view what) {
    if (size > kMostBytes) {
        throw std::length_error(std::string(what) + " is too large for a zip archive");
    }
    return static_cast<std::uint32_t>(size);
}

// Raw deflate at zlib's best compression.
std::string deflated(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kRawDeflateWindowBits,
                     kDeflateMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("zlib could not start deflating");
    }
    // The buffer holds the worst case for this stream, so a single deflate call with Z_FINISH can
    // take all the input; the resize below cuts it to the bytes produced.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    // The narrowing loses nothing: add has put the size through checkedSize before it calls this.
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // Comes before the result is tested, so that the throw does not leak zlib's state.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("zlib could not deflate a file");
    }
    return out;
}

}  // namespace

// The fields a file's local header and its directory entry share, in their order: from
// the version needed to extract it to the length of its name.
void ZipWriter::putHeaderFields(std::string& out, const Entry& entry) {
    put16(out, kVersionNeeded);
    put16(out, kNamesInUtf8);
    put16(out, entry.method);
    put16(out, kDosTime);
    put16(out, kDosDate);
    put32(out, entry.crc);
    put32(out, entry.compressedBytes);
    put32(out, entry.bytes);
    put16(out, static_cast<std::uint16_t>(entry.name.size()));
}

void ZipWriter::add(std::string_view name, std::string_view bytes) {
    if (entries_.size() == kMostEntries) {
        throw std::length_error("too many files for a zip archive");
    }
    if (name.size() > kLongestName) {
        throw std::length_error(std::string(name.substr(0, kLongestName)) +
                                "...: a name too long for a zip archive");
    }
    // The checksum is of the original bytes, not the deflated ones. The offset is the archive's
    // length before this entry's header: after a first file of a 5-letter name and 5 stored bytes,
    // the second starts at 30 + 5 + 5 = 40.
    Entry entry{.name = std::string(name),
                .crc = static_cast<std::uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
                          static_cast<uInt>(checkedSize(bytes.size(), name)))),
                .bytes = checkedSize(bytes.size(), name),
                .offset = checkedSize(archive_.size(), "the archive")};
    std::string data = deflated(bytes);
    entry.method = kDeflated;
    // An empty file lands here too: deflate makes some bytes even of nothing, so it is stored with
    // 0 bytes.
    if (data.size() >= bytes.size()) {
        data = std::string(bytes);
        entry.method = kStored;
    }
    // The last check before the archive grows: an entry refused for its size or name leaves the
    // earlier ones intact.
    entry.compressedBytes = checkedSize(data.size(), name);
    put32(archive_, kLocalHeaderSignature);
    putHeaderFields(archive_, entry);
    put16(archive_, 0);  // no extra field
    archive_ += name;
    archive_ += data;
    entries_.push_back(std::move(entry));
}

std::string ZipWriter::finish() && {
    // Taken before the first directory entry is appended, since the end record must give where the
    // directory begins.
    const std::uint32_t directoryStart = checkedSize(archive_.size(), "the archive");
    for (const Entry& entry : entries_) {
        put32(archive_, kCentralHeaderSignature);
        put16(archive_, kVersionMadeByUnix);
        putHeaderFields(archive_, entry);
        put16(archive_, 0);  // extra field
        put16(archive_, 0);  // comment
        put16(archive_, 0);  // disk number
        put16(archive_, 0);  // internal attributes
        put32(archive_, kFileMode << kUnixModeShift);
        put32(archive_, entry.offset);
        archive_ += entry.name;
    }
    const std::uint32_t directoryBytes =
        checkedSize(archive_.size() - directoryStart, "the archive's directory");
    put32(archive_, kEndSignature);
    put16(archive_, 0);  // this disk
    put16(archive_, 0);  // the disk the directory starts on
    // The count appears twice: entries on this disk, then entries in total, equal as there is one
    // disk. add's limit keeps it within 16 bits.
    put16(archive_, static_cast<std::uint16_t>(entries_.size()));
    put16(archive_, static_cast<std::uint16_t>(entries_.size()));
    put32(archive_, directoryBytes);
    put32(archive_, directoryStart);
    put16(archive_, 0);  // no comment
    // The string is moved out, which is why finish is called on an expiring writer; nothing can be
    // added afterwards.
    return std::move(archive_);
}

}  // namespace smith
