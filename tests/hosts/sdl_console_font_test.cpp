/*
 * Builds PSF1 and PSF2 console fonts byte by byte in memory and checks what parsePsfFont makes of
 * them: glyphs put in code page 437 order, or a refusal with an error text. psf1Font and psf2Font
 * write the header and the glyphs, and a test that wants a Unicode table appends it afterwards,
 * because the table follows the glyphs in both formats. glyphShownFor then reads a glyph's number
 * back out of the parsed rows. Two more tests go through loadPsfFont with files on disk, and the
 * last one compares the fallback font with the 8x8 font.
 */
#if defined(SMITH_WITH_SDL)

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "hosts/sdl/console_font_files.h"
#include "platform/font8x8.h"
#include "temp_folder.h"

namespace smith::sdl {
namespace {

using console_picture::ConsoleFont;
using console_picture::doubledFallbackFont;
using console_picture::parsePsfFont;
using Bytes = std::vector<std::uint8_t>;

// Bit in the PSF1 mode byte that announces a Unicode table after the glyphs. psf1Font only copies
// the mode into the header, so a test that sets this bit must append the table itself.
constexpr std::uint8_t kPsf1HasTable = 0x02;
constexpr int kPsf1Glyphs = 256;

// Writes the low size bytes of value, lowest first: 0x00E9 with size 2 becomes E9 00. The size may
// be at most 4, because a shift by 32 bits or more is undefined.
void appendLittleEndian(Bytes& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Every glyph's first row holds the glyph's number, so a test can tell which glyph a
// code ended up with; PSF2 glyphs also set their tenth column there.
Bytes psf1Font(std::uint8_t height, std::uint8_t mode) {
    Bytes bytes{0x36, 0x04, mode, height};
    // The height test keeps a font without rows down to its four header bytes; otherwise height -
    // 1u would wrap round to a huge count of zeros.
    for (int glyph = 0; height > 0 && glyph < kPsf1Glyphs; ++glyph) {
        bytes.push_back(static_cast<std::uint8_t>(glyph));
        bytes.insert(bytes.end(), height - 1u, 0);
    }
    return bytes;
}

// PSF1 table: per glyph its 16-bit entries (sequences included), then 0xFFFF.
void appendPsf1Table(Bytes& bytes, const std::map<int, std::vector<std::uint16_t>>& entries) {
    // Glyphs missing from the map still get their 0xFFFF. The table has no glyph numbers, only
    // positions, so a skipped terminator would shift the entries of the glyphs after it.
    for (int glyph = 0; glyph < kPsf1Glyphs; ++glyph) {
        if (auto found = entries.find(glyph); found != entries.end()) {
            for (std::uint16_t entry : found->second) {
                appendLittleEndian(bytes, entry, 2);
            }
        }
        appendLittleEndian(bytes, 0xFFFF, 2);
    }
}

// The defaults describe a consistent font: 10 columns need 2 bytes a row, and 20 rows of 2 bytes
// make the glyph size of 40. A test overrides single fields to turn on the table or to break one
// of these relations.
struct Psf2Header {
    std::uint32_t headerSize = 32;
    std::uint32_t flags = 0;
    std::uint32_t glyphs = 8;
    std::uint32_t glyphSize = 40;
    std::uint32_t height = 20;
    std::uint32_t width = 10;
};

Bytes psf2Font(const Psf2Header& header) {
    Bytes bytes{0x72, 0xB5, 0x4A, 0x86};
    // The leading 0 is the format version. With the four magic bytes, these seven fields of 4
    // bytes fill exactly the 32 bytes that headerSize gives by default.
    for (std::uint32_t field : {0u, header.headerSize, header.flags, header.glyphs,
                                header.glyphSize, header.height, header.width}) {
        appendLittleEndian(bytes, field, 4);
    }
    for (std::uint32_t glyph = 0; glyph < header.glyphs; ++glyph) {
        bytes.push_back(static_cast<std::uint8_t>(glyph));
        bytes.push_back(0x40);  // column 9
        // Two bytes of the glyph are already written, so glyphSize must be at least 2 or the count
        // wraps round.
        bytes.insert(bytes.end(), header.glyphSize - 2u, 0);
    }
    return bytes;
}

// The number of the font glyph that a code page 437 byte shows.
int glyphShownFor(const ConsoleFont& font, std::uint8_t code) {
    // Rows are stored glyph after glyph in code order, so this is the first byte of the code's top
    // row. With 20 rows of 2 bytes, 'A' (65) starts at 65 * 20 * 2 = 2600.
    return font.rows[static_cast<std::size_t>(code) * static_cast<std::size_t>(font.height) *
                     static_cast<std::size_t>(font.bytesPerRow)];
}

ConsoleFont parseOrFail(const Bytes& bytes) {
    std::string error;
    std::optional<ConsoleFont> font = parsePsfFont(bytes, error);
    // A failed EXPECT does not end the test, so the caller goes on with a default ConsoleFont; the
    // error text shows why parsing failed.
    EXPECT_TRUE(font.has_value()) << error;
    return font.value_or(ConsoleFont{});
}

TEST(PsfFont, Psf1WithoutTableIsInCodePageOrder) {
    const ConsoleFont font = parseOrFail(psf1Font(16, 0));
    ASSERT_EQ(font.width, 8);
    ASSERT_EQ(font.height, 16);
    EXPECT_EQ(glyphShownFor(font, 'A'), 'A');
    EXPECT_EQ(glyphShownFor(font, 0xC4), 0xC4);
}

TEST(PsfFont, Psf1TablePutsGlyphsWhereTheirCharactersAre) {
    Bytes bytes = psf1Font(14, kPsf1HasTable);
    // Glyph 13 comes before 14, so if the characters of its sequence counted on their own, 'E'
    // would show 13. Likewise 'A' is claimed by 10 and again by 15, and only the order decides.
    // Glyph 12 carries U+FFFD, the replacement character that 'B' falls back to.
    appendPsf1Table(bytes, {
                               {32, {u' '}},
                               {10, {u'A', u'a'}},
                               {11, {0x00E9}},
                               {12, {0xFFFD}},
                               {13, {0xFFFE, u'E', 0x0301}},  // only a sequence
                               {14, {u'E'}},
                               {15, {u'A'}},  // the first glyph for a character wins
                           });
    const ConsoleFont font = parseOrFail(bytes);
    EXPECT_EQ(font.height, 14);
    EXPECT_EQ(glyphShownFor(font, 'A'), 10);
    EXPECT_EQ(glyphShownFor(font, 'a'), 10);
    EXPECT_EQ(glyphShownFor(font, 0x82), 11) << "e acute";
    EXPECT_EQ(glyphShownFor(font, 'E'), 14) << "sequences are no characters";
    EXPECT_EQ(glyphShownFor(font, 'B'), 12) << "a missing character shows the replacement";
    EXPECT_EQ(glyphShownFor(font, 0), 32) << "NUL shows the blank";
}

TEST(PsfFont, Psf2WithUtf8TableAndWideGlyphs) {
    Bytes bytes = psf2Font({.flags = 1});
    // One entry per glyph, in UTF-8, with 0xFE opening a sequence. The literal for glyph 4 is
    // split because "\xFEE" would be read as a single hex escape. No glyph has U+FFFD here, so a
    // missing character has to fall back to the question mark, glyph 1.
    const std::vector<std::string> entries = {"",
                                              "?",
                                              "A",
                                              "\xC3\xA9",
                                              "\xFE"
                                              "E\xCC\x81",
                                              "",
                                              "",
                                              ""};
    for (const std::string& entry : entries) {
        bytes.insert(bytes.end(), entry.begin(), entry.end());
        bytes.push_back(0xFF);
    }
    const ConsoleFont font = parseOrFail(bytes);
    ASSERT_EQ(font.width, 10);
    ASSERT_EQ(font.height, 20);
    ASSERT_EQ(font.bytesPerRow, 2);
    EXPECT_EQ(glyphShownFor(font, 'A'), 2);
    EXPECT_EQ(glyphShownFor(font, 0x82), 3);
    EXPECT_EQ(glyphShownFor(font, 'E'), 1) << "no glyph: the font's question mark";
    // Columns run from the highest bit down, across both bytes: the 0x40 in the second byte is
    // column 9, while column 8 would be 0x80. Glyph number 2 in the first byte is 0x02, which is
    // column 6.
    EXPECT_TRUE(font.pixelSet('A', 9, 0));
    EXPECT_FALSE(font.pixelSet('A', 8, 0));
    EXPECT_TRUE(font.pixelSet('A', 6, 0)) << "glyph 2: bit 1 of the first byte";
}

TEST(PsfFont, RejectsWhatItCannotDrawWith) {
    Bytes psf1CutShort = psf1Font(16, 0);
    // A whole font of this kind takes 4 + 256 * 16 = 4100 bytes, so 1000 bytes end among the
    // glyphs with the header intact.
    psf1CutShort.resize(1000);
    const Bytes psf1WithoutItsTable = psf1Font(16, kPsf1HasTable);
    Bytes psf2TableCutShort = psf2Font({.flags = 1});
    // One terminator for eight glyphs: the table begins but ends after the first entry.
    psf2TableCutShort.push_back(0xFF);
    // Each case breaks one thing, and errorPart is a piece of the message that must name it, so a
    // font refused for another reason fails the test. The 40-column case has a correct size of 5 *
    // 20 = 100 bytes, which leaves the width as the cause.
    struct Case {
        const char* name;
        Bytes bytes;
        const char* errorPart;
    } const cases[] = {
        {"empty", {}, "not a PSF font"},
        {"some other file", {'G', 'I', 'F', '8', '9', 'a'}, "not a PSF font"},
        {"PSF1 cut in its glyphs", psf1CutShort, "truncated PSF1 glyph"},
        {"PSF1 with no rows", psf1Font(0, 0), "PSF1 glyph height"},
        {"PSF1 without the table it announces", psf1WithoutItsTable, "PSF1 Unicode table"},
        {"PSF2 glyph size not width by height", psf2Font({.glyphSize = 30}), "glyph size"},
        {"PSF2 too wide for 80 columns", psf2Font({.glyphSize = 100, .width = 40}),
         "glyph size or count"},
        {"PSF2 header beyond the data", psf2Font({.headerSize = 5000}), "truncated PSF2"},
        {"PSF2 table cut short", psf2TableCutShort, "PSF2 Unicode table"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parsePsfFont(c.bytes, error).has_value()) << c.name;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
    }
}

// Inside namespace smith, testing means smith::testing, where the temporary folder fixture lives,
// and not GoogleTest's own namespace.
class PsfFontFile : public testing::TempFolderTest {};

TEST_F(PsfFontFile, ReadsGzipAndPlainFilesAlike) {
    const Bytes bytes = psf1Font(16, 0);
    const std::filesystem::path plain = folder_ / "font.psf";
    const std::filesystem::path packed = folder_ / "font.psf.gz";
    std::FILE* file = std::fopen(plain.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Both files must be closed before they are read: closing writes out what is still buffered,
    // and gzclose also finishes the gzip stream.
    std::fclose(file);
    gzFile gz = gzopen(packed.c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    gzwrite(gz, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(gz);

    for (const std::filesystem::path& path : {plain, packed}) {
        std::string error;
        const std::optional<ConsoleFont> font = loadPsfFont(path, error);
        ASSERT_TRUE(font.has_value()) << path << ": " << error;
        EXPECT_EQ(glyphShownFor(*font, 'Z'), 'Z') << path;
    }
    std::string error;
    EXPECT_FALSE(loadPsfFont(folder_ / "missing.psf.gz", error).has_value());
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

// Tells whether the glyph's row y is lit across the full width of the font.
bool rowFull(const ConsoleFont& font, std::uint8_t code, int y) {
    for (int x = 0; x < font.width; ++x) {
        if (!font.pixelSet(code, x, y)) {
            return false;
        }
    }
    return true;
}

// The system's VGA font has its glyphs in its own order: box drawing only lands on the
// right codes through the Unicode table.
TEST(PsfFont, SystemConsoleFontShowsCodePage437) {
    const std::filesystem::path path = "/usr/share/consolefonts/Uni2-VGA16.psf.gz";
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << path << " is not installed";
    }
    std::string error;
    const std::optional<ConsoleFont> font = loadPsfFont(path, error);
    ASSERT_TRUE(font.has_value()) << error;
    EXPECT_EQ(font->width, 8);
    EXPECT_EQ(font->height, 16);
    // The full block must fill every row, so its rows are counted; the line may lie at any height,
    // so one full row is enough.
    int fullBlockRows = 0;
    bool horizontalLine = false;
    for (int y = 0; y < font->height; ++y) {
        fullBlockRows += rowFull(*font, 0xDB, y) ? 1 : 0;
        horizontalLine = horizontalLine || rowFull(*font, 0xC4, y);
        EXPECT_FALSE(font->pixelSet(' ', 3, y));
    }
    EXPECT_EQ(fullBlockRows, 16) << "0xDB is the full block";
    EXPECT_TRUE(horizontalLine) << "0xC4 is a horizontal line";
}

TEST(FallbackFont, IsOurEightByEightFontWithRowsDoubled) {
    const ConsoleFont font = doubledFallbackFont();
    ASSERT_EQ(font.width, 8);
    ASSERT_EQ(font.height, 16);
    for (char character : {'A', 'g', '7', '~'}) {
        const Glyph8x8& glyph = glyph8x8(character);
        for (int y = 0; y < font.height; ++y) {
            for (int x = 0; x < font.width; ++x) {
                // Font rows 0 and 1 both come from glyph row 0, and rows 14 and 15 from glyph row
                // 7. The mask starts at 0x80 because the highest bit is the leftmost column.
                const bool expected = (glyph[static_cast<std::size_t>(y / 2)] & (0x80 >> x)) != 0;
                EXPECT_EQ(font.pixelSet(static_cast<std::uint8_t>(character), x, y), expected)
                    << character << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace smith::sdl

#endif
