/*
 * Turns the bytes of a PSF1 or PSF2 font into 256 glyphs in code page 437 order, and builds the
 * same layout from the 8x8 font. parsePsfFont picks a reader by the magic bytes; the reader checks
 * the header, points a PsfGlyphs at the bitmaps inside the input and fills glyphOfCode from the
 * font's table or by position. arrangeInCodePageOrder then copies the bitmaps, so the finished
 * font no longer depends on the input bytes. A reader that refuses the font sets the error text
 * and returns nothing.
 */
#include "hosts/console_picture/console_font.h"

#include <array>
#include <string_view>

#include "platform/code_page.h"
#include "platform/font8x8.h"

namespace smith::console_picture {

namespace {

constexpr std::array<std::uint8_t, 2> kPsf1Magic{0x36, 0x04};
constexpr std::uint8_t kPsf1Has512Glyphs = 0x01;
constexpr std::uint8_t kPsf1HasTable = 0x02;
constexpr std::uint8_t kPsf1HasSequences = 0x04;
constexpr std::size_t kPsf1HeaderSize = 4;
constexpr int kPsf1Width = 8;
constexpr std::uint16_t kPsf1EntryEnd = 0xFFFF;
constexpr std::uint16_t kPsf1SequenceStart = 0xFFFE;

constexpr std::array<std::uint8_t, 4> kPsf2Magic{0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t kPsf2HeaderSize = 32;
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint8_t kPsf2EntryEnd = 0xFF;
constexpr std::uint8_t kPsf2SequenceStart = 0xFE;

// Bounds the size of the glyph data: at 16 by 32 pixels a glyph takes 64 bytes, so the bitmaps
// come to at most 65536 * 64 bytes, 4 MiB.
constexpr std::uint32_t kMaxGlyphCount = 65536;
// Negative because 0 is a valid glyph index.
constexpr std::int32_t kNoGlyph = -1;

// The glyphs as the file holds them, and which glyph each code page 437 byte shows.
struct PsfGlyphs {
    int width = 0;
    int height = 0;
    std::uint32_t count = 0;
    // A view into the caller's bytes, so it must not outlive them.
    std::span<const std::uint8_t> bitmaps;  // count glyphs of height * bytesPerRow bytes
    // Starts as zeros, which would mean glyph 0 for each code, so the readers fill it with
    // kNoGlyph before they assign any glyph.
    std::array<std::int32_t, kCodePageSize> glyphOfCode{};
    std::int32_t replacementGlyph = kNoGlyph;  // the glyph of U+FFFD, if the font has one
};

// Builds the value from the highest byte down: 20 01 00 00 (hex) gives 0x120, or 288. The caller
// must have checked that four bytes follow offset.
std::uint32_t readLittleEndian32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) {
        value = (value << 8) | bytes[offset + i];
    }
    return value;
}

int bytesPerRowOf(int width) {
    // Rows are padded to whole bytes: 8 pixels take 1 byte, 9 pixels take 2.
    return (width + 7) / 8;
}

// Records that glyph `glyph` shows `character`, unless another glyph was found first.
void noteCharacter(PsfGlyphs& glyphs, std::uint32_t glyph, char32_t character) {
    // Kept outside glyphOfCode, because substituteGlyph uses this glyph for codes the font lacks.
    if (character == kReplacementCharacter) {
        if (glyphs.replacementGlyph == kNoGlyph) {
            glyphs.replacementGlyph = static_cast<std::int32_t>(glyph);
        }
        return;
    }
    if (std::optional<std::uint8_t> code = codePage437Of(character)) {
        std::int32_t& slot = glyphs.glyphOfCode[*code];
        if (slot == kNoGlyph) {
            slot = static_cast<std::int32_t>(glyph);
        }
    }
}

// PSF1 table: per glyph, 16-bit code points, then optional sequences, then 0xFFFF.
bool readPsf1Table(std::span<const std::uint8_t> table, PsfGlyphs& glyphs) {
    std::size_t offset = 0;
    for (std::uint32_t glyph = 0; glyph < glyphs.count; ++glyph) {
        bool inSequences = false;
        for (;;) {
            // Each glyph needs its own end mark, even one with no characters, so a table that runs
            // out before the last glyph's mark is refused.
            if (offset + 2 > table.size()) {
                return false;
            }
            const auto entry = static_cast<std::uint16_t>(table[offset] | (table[offset + 1] << 8));
            offset += 2;
            if (entry == kPsf1EntryEnd) {
                break;
            }
            if (entry == kPsf1SequenceStart) {
                inSequences = true;  // combining sequences: not characters of code page 437
            } else if (!inSequences) {
                noteCharacter(glyphs, glyph, entry);
            }
        }
    }
    return true;
}

// PSF2 table: per glyph, UTF-8 characters, then optional sequences, then 0xFF.
bool readPsf2Table(std::span<const std::uint8_t> table, PsfGlyphs& glyphs) {
    const std::string_view text(reinterpret_cast<const char*>(table.data()), table.size());
    std::size_t position = 0;
    for (std::uint32_t glyph = 0; glyph < glyphs.count; ++glyph) {
        bool inSequences = false;
        for (;;) {
            if (position >= text.size()) {
                return false;
            }
            // The bytes 0xFF and 0xFE never occur in valid UTF-8, so the marks can be recognised
            // on the raw byte before anything is decoded.
            const auto byte = static_cast<std::uint8_t>(text[position]);
            if (byte == kPsf2EntryEnd) {
                ++position;
                break;
            }
            if (byte == kPsf2SequenceStart) {
                ++position;
                inSequences = true;
                continue;
            }
            // Decoding moves position past the character, so it has to happen inside sequences
            // too, where the result is dropped.
            const char32_t character = nextCodePoint(text, position);
            if (!inSequences) {
                noteCharacter(glyphs, glyph, character);
            }
        }
    }
    return true;
}

// Without a table a glyph's position is its code. A font with fewer than 256 glyphs leaves the
// remaining codes at kNoGlyph, and glyphs past 255 are not used.
void assumeCodePageOrder(PsfGlyphs& glyphs) {
    for (std::uint32_t code = 0; code < kCodePageSize && code < glyphs.count; ++code) {
        glyphs.glyphOfCode[code] = static_cast<std::int32_t>(code);
    }
}

std::optional<PsfGlyphs> readPsf1(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() < kPsf1HeaderSize) {
        error = "truncated PSF1 header";
        return std::nullopt;
    }
    const std::uint8_t mode = bytes[2];
    PsfGlyphs glyphs;
    glyphs.width = kPsf1Width;
    glyphs.height = bytes[3];
    glyphs.count = (mode & kPsf1Has512Glyphs) != 0 ? 512 : 256;
    if (glyphs.height == 0 || glyphs.height > kMaxFontHeight) {
        error = "unsupported PSF1 glyph height";
        return std::nullopt;
    }
    // PSF1 glyphs are 8 pixels wide, one byte per row, so the height is also the glyph's size: 256
    // glyphs of 16 rows take 4096 bytes.
    const std::size_t glyphBytes = glyphs.count * static_cast<std::size_t>(glyphs.height);
    if (bytes.size() < kPsf1HeaderSize + glyphBytes) {
        error = "truncated PSF1 glyph data";
        return std::nullopt;
    }
    glyphs.bitmaps = bytes.subspan(kPsf1HeaderSize, glyphBytes);
    glyphs.glyphOfCode.fill(kNoGlyph);
    // Either flag means that a table follows the bitmaps.
    if ((mode & (kPsf1HasTable | kPsf1HasSequences)) == 0) {
        assumeCodePageOrder(glyphs);
    } else if (!readPsf1Table(bytes.subspan(kPsf1HeaderSize + glyphBytes), glyphs)) {
        error = "truncated PSF1 Unicode table";
        return std::nullopt;
    }
    return glyphs;
}

std::optional<PsfGlyphs> readPsf2(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() < kPsf2HeaderSize) {
        error = "truncated PSF2 header";
        return std::nullopt;
    }
    // The header gives its own length, and the glyphs start there, not at a fixed offset of 32.
    const std::uint32_t headerSize = readLittleEndian32(bytes, 8);
    const std::uint32_t flags = readLittleEndian32(bytes, 12);
    const std::uint32_t count = readLittleEndian32(bytes, 16);
    const std::uint32_t glyphSize = readLittleEndian32(bytes, 20);
    const std::uint32_t height = readLittleEndian32(bytes, 24);
    const std::uint32_t width = readLittleEndian32(bytes, 28);
    // Checked while the numbers are still unsigned, so a huge value cannot turn negative in the
    // conversion to int, and the products below stay small.
    if (width == 0 || width > kMaxFontWidth || height == 0 || height > kMaxFontHeight ||
        count == 0 || count > kMaxGlyphCount) {
        error = "unsupported PSF2 glyph size or count";
        return std::nullopt;
    }
    PsfGlyphs glyphs;
    glyphs.width = static_cast<int>(width);
    glyphs.height = static_cast<int>(height);
    glyphs.count = count;
    // A 9 by 16 glyph must be 16 * 2 = 32 bytes. arrangeInCodePageOrder works out the size again
    // from width and height, so a different stride in the file would make it read the wrong rows.
    if (glyphSize != height * static_cast<std::uint32_t>(bytesPerRowOf(glyphs.width))) {
        error = "PSF2 glyph size does not match its width and height";
        return std::nullopt;
    }
    const std::size_t glyphBytes = static_cast<std::size_t>(count) * glyphSize;
    // The size is compared with headerSize before the subtraction, which would otherwise wrap
    // around for a short file.
    if (headerSize < kPsf2HeaderSize || bytes.size() < headerSize ||
        bytes.size() - headerSize < glyphBytes) {
        error = "truncated PSF2 glyph data";
        return std::nullopt;
    }
    glyphs.bitmaps = bytes.subspan(headerSize, glyphBytes);
    glyphs.glyphOfCode.fill(kNoGlyph);
    if ((flags & kPsf2HasTable) == 0) {
        assumeCodePageOrder(glyphs);
    } else if (!readPsf2Table(bytes.subspan(headerSize + glyphBytes), glyphs)) {
        error = "truncated PSF2 Unicode table";
        return std::nullopt;
    }
    return glyphs;
}

// A code the font has no glyph for: NUL shows the blank, anything else the font's
// replacement character or "?", or nothing.
std::int32_t substituteGlyph(const PsfGlyphs& glyphs, std::size_t code) {
    if (code == 0) {
        return glyphs.glyphOfCode[' '];
    }
    if (glyphs.replacementGlyph != kNoGlyph) {
        return glyphs.replacementGlyph;
    }
    // This may itself be kNoGlyph, which the caller has to handle.
    return glyphs.glyphOfCode['?'];
}

ConsoleFont arrangeInCodePageOrder(const PsfGlyphs& glyphs) {
    ConsoleFont font;
    font.width = glyphs.width;
    font.height = glyphs.height;
    font.bytesPerRow = bytesPerRowOf(glyphs.width);
    const std::size_t glyphBytes =
        static_cast<std::size_t>(font.height) * static_cast<std::size_t>(font.bytesPerRow);
    font.rows.assign(kCodePageSize * glyphBytes, 0);
    for (std::size_t code = 0; code < kCodePageSize; ++code) {
        std::int32_t glyph = glyphs.glyphOfCode[code];
        if (glyph == kNoGlyph) {
            glyph = substituteGlyph(glyphs, code);
        }
        // The rows were filled with zeros above, so a skipped code is left as a blank cell.
        if (glyph == kNoGlyph) {
            continue;
        }
        // The readers store only indexes below count, and bitmaps holds count glyphs of this size,
        // so the range lies inside it.
        const auto source =
            glyphs.bitmaps.subspan(static_cast<std::size_t>(glyph) * glyphBytes, glyphBytes);
        std::copy(source.begin(), source.end(),
                  font.rows.begin() + static_cast<std::ptrdiff_t>(code * glyphBytes));
    }
    return font;
}

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& magic) {
    // The length is tested first, since std::equal would read past the end of a shorter input.
    return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace

std::optional<ConsoleFont> parsePsfFont(std::span<const std::uint8_t> bytes, std::string& error) {
    std::optional<PsfGlyphs> glyphs;
    if (startsWith(bytes, kPsf2Magic)) {
        glyphs = readPsf2(bytes, error);
    } else if (startsWith(bytes, kPsf1Magic)) {
        glyphs = readPsf1(bytes, error);
    } else {
        error = "not a PSF font";
    }
    // The reader, or the branch above, has already put the reason in error.
    if (!glyphs) {
        return std::nullopt;
    }
    return arrangeInCodePageOrder(*glyphs);
}

ConsoleFont doubledFallbackFont() {
    ConsoleFont font;
    font.width = kGlyphWidth;
    font.height = 2 * kGlyphHeight;
    font.bytesPerRow = 1;
    font.rows.reserve(kCodePageSize * static_cast<std::size_t>(font.height));
    for (int code = 0; code < kCodePageSize; ++code) {
        for (std::uint8_t row : glyph8x8(static_cast<char>(code))) {
            // Source row y becomes rows 2y and 2y + 1. Codes are appended in ascending order
            // because pixelSet finds a glyph by multiplying its code by the height.
            font.rows.push_back(row);
            font.rows.push_back(row);
        }
    }
    return font;
}

}  // namespace smith::console_picture
