// vq.cfg: the deciding letter, the error page, and files that cannot be used.
#include "shell/video_config.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "calc/circuit.h"
#include "platform/console.h"
#include "shell_fixture.h"

namespace smith {
namespace {

using testing::ShellTest;

// Byte 26 is Ctrl-Z, the DOS end-of-file mark. Whatever stands behind it must not count.
constexpr char kEof = 26;
// Both sentinels are values that no row of kCases expects, so finding them again after a call
// proves that readVideoConfig assigned nothing.
constexpr std::int16_t kUntouchedMode = -99;
constexpr double kUntouchedScale = -1.0;
constexpr const char* kErrorPageLine =
    "There has been an error.  A bad or missing video configuration";

class VideoConfigTest : public ShellTest {
  protected:
    // The base set-up runs first, then the sentinels are planted. DecidingLetterTable plants them
    // again for each row, because an accepted row overwrites them.
    void SetUp() override {
        ShellTest::SetUp();
        displayOptions.graphMode = kUntouchedMode;
        displayOptions.verticalScale = kUntouchedScale;
    }

    // readVideoConfig on vq.cfg of the test folder, with one key for the error page.
    int readConfig() {
        // The key is queued whether or not the error page will ask for it. After an accepted file
        // it must still be unread, which is what the scriptUsedUp() check relies on.
        host_.typeText("k");
        // The result is the exit code, or -1 when readVideoConfig returns normally instead of
        // ending the program.
        return testing::runUntilExit([this] { readVideoConfig(pathOf("vq.cfg").c_str()); });
    }
    std::optional<char> peek() const { return peekVideoConfigLetter(pathOf("vq.cfg").c_str()); }
};

struct Case {
    const char* name;
    std::string contents;
    std::optional<char> letter;  // what peekVideoConfigLetter finds
    // A letter can be found and still be refused: "C\r\n" yields '\n', which names no card. Rows
    // with false here leave the two fields below at 0, and the test does not compare them.
    bool accepted;
    std::int16_t graphMode;
    double verticalScale;
};

// The last byte before the first mark, or before the end of the file, decides: "EH" gives H, thus
// mode 0 and scale 1.544. The size limit counts the bytes up to that letter, not the mark: a V as
// byte number kLargestVideoConfigBytes is accepted even with a mark behind it, but a V one byte
// later yields no letter at all. Contents holding NUL bytes need the explicit length, since a
// plain literal would end at the first NUL.
const Case kCases[] = {
    {"empty", "", std::nullopt, false, 0, 0},
    {"only_end_of_file_mark", std::string(1, kEof), std::nullopt, false, 0, 0},
    {"end_of_file_mark_first", std::string(1, kEof) + "V", std::nullopt, false, 0, 0},
    {"cga", "C", 'C', true, 4, 1.0},
    {"ega", "E", 'E', true, 0, 1.0},
    {"vga_same_as_ega", "V", 'V', true, 0, 1.0},
    {"hercules", "H", 'H', true, 0, 1.544},
    {"line_end_decides", "C\r\n", '\n', false, 0, 0},
    {"lower_case", "h", 'h', false, 0, 0},
    {"last_letter_decides", "EH", 'H', true, 0, 1.544},
    {"stops_at_end_of_file_mark", std::string("H") + kEof + "C", 'H', true, 0, 1.544},
    {"nul_bytes_before", std::string("\0\0C", 3), 'C', true, 4, 1.0},
    {"nul_byte_decides", std::string("V\0", 2), '\0', false, 0, 0},
    {"the_largest_ending_in_v", std::string(kLargestVideoConfigBytes - 1, 'x') + "V", 'V', true, 0,
     1.0},
    {"the_largest_then_the_mark", std::string(kLargestVideoConfigBytes - 1, 'x') + "V" + kEof, 'V',
     true, 0, 1.0},
    {"one_byte_larger", std::string(kLargestVideoConfigBytes, 'x') + "V", std::nullopt, false, 0,
     0},
    {"ten_megabytes_ending_in_v", std::string(10 * 1024 * 1024, 'x') + "V", std::nullopt, false, 0,
     0},
};

TEST_F(VideoConfigTest, DecidingLetterTable) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The checks below expect one error page or none from this row alone, so each row starts
        // afresh.
        restart();
        displayOptions.graphMode = kUntouchedMode;
        displayOptions.verticalScale = kUntouchedScale;
        writeFile("vq.cfg", c.contents);

        // Peeking comes before the real read, so the comparison of the contents at the end covers
        // both readers.
        EXPECT_EQ(peek(), c.letter);
        const int exitCode = readConfig();
        if (c.accepted) {
            EXPECT_EQ(exitCode, -1) << "an accepted file returns to start-up";
            EXPECT_EQ(displayOptions.graphMode, c.graphMode);
            EXPECT_EQ(displayOptions.verticalScale, c.verticalScale);
            EXPECT_TRUE(host_.linesWritten().empty());
            EXPECT_FALSE(host_.scriptUsedUp()) << "no key wait";
        } else {
            EXPECT_EQ(exitCode, 0);
            EXPECT_EQ(displayOptions.graphMode, kUntouchedMode);
            EXPECT_EQ(displayOptions.verticalScale, kUntouchedScale);
            EXPECT_EQ(countOf(host_.linesWritten(), kErrorPageLine), 1);
        }
        EXPECT_EQ(readFile("vq.cfg"), c.contents) << "the file is only read";
    }
}

// The handout's stand-in letter: the installer's for a named card, vq.cfg's for auto.
TEST_F(VideoConfigTest, LetterForAnAdapterName) {
    struct LetterCase {
        const char* name;
        const char* adapterName;
        std::optional<std::string> contents;  // of vq.cfg; nullopt: no file
        // The fallback is V: "auto" with no file, or with an "X" in it, gives V, and so does
        // "none" even when the file says H.
        char letter;
    } const cases[] = {
        {"cga_named_over_a_hercules_file", "cga", "H", 'C'},
        {"ega_named", "ega", std::nullopt, 'E'},
        {"vga_named", "vga", "C", 'V'},
        {"hercules_named", "hercules", std::nullopt, 'H'},
        {"no_card_takes_vga", "none", "H", 'V'},
        {"auto_takes_the_file", "auto", "H", 'H'},
        {"auto_before_an_end_of_file_mark", "auto", std::string("E") + kEof + "C", 'E'},
        {"auto_without_a_file", "auto", std::nullopt, 'V'},
        {"auto_with_a_letter_of_no_card", "auto", "X", 'V'},
    };
    for (const LetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by the row before would spoil the rows that need none. Removing a name that
        // does not exist is no error.
        std::filesystem::remove(pathOf("vq.cfg"));
        if (c.contents) {
            writeFile("vq.cfg", *c.contents);
        }
        EXPECT_EQ(videoConfigLetterFor(c.adapterName, pathOf("vq.cfg").c_str()), c.letter);
        // Comparing with has_value() catches both a file created by the call and one deleted by
        // it.
        EXPECT_EQ(std::filesystem::exists(pathOf("vq.cfg")), c.contents.has_value())
            << "the file is only read";
    }
}

// A reading routine that works in blocks must carry the last letter of one block over
// when the next begins with the end-of-file mark, wherever the boundary falls.
TEST_F(VideoConfigTest, EndOfFileMarkAtAnyOffset) {
    // The offset is the index of the mark. With 512, the H is the last byte of the first 512-byte
    // block and the mark opens the second; with 511 both lie in the first block. As 65536 must be
    // accepted too, kLargestVideoConfigBytes cannot be below that.
    for (std::size_t offset :
         {511u, 512u, 4095u, 4096u, 8191u, 8192u, 16383u, 16384u, 65535u, 65536u}) {
        SCOPED_TRACE(offset);
        restart();
        writeFile("vq.cfg", std::string(offset - 1, 'x') + "H" + kEof + "C");
        EXPECT_EQ(peek(), 'H');
        EXPECT_EQ(readConfig(), -1);
        EXPECT_EQ(displayOptions.verticalScale, 1.544);
    }
}

// Only the first bytes are read: a huge file (here sparse, 20 GiB of nothing and a "V")
// is refused as at once as a small one.
TEST_F(VideoConfigTest, AHugeFileIsRejectedUnreadPastItsFirstBytes) {
    // Starting from off_t{20} keeps the product out of int, which 21,474,836,480 would overflow.
    constexpr off_t kHugeBytes = off_t{20} * 1024 * 1024 * 1024;
    // The file is created here because the open below has no O_CREAT.
    writeFile("vq.cfg", "");
    const int file = open(pathOf("vq.cfg").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    // One byte written at the last offset sets the full size; the gap before it reads as zeros and
    // needs no disk blocks where sparse files are supported.
    const bool written = pwrite(file, "V", 1, kHugeBytes - 1) == 1;
    // Closed before the result is looked at, so that the skip does not leak the descriptor.
    close(file);
    if (!written) {
        GTEST_SKIP() << "this file system holds no sparse file of 20 GiB";
    }
    EXPECT_EQ(peek(), std::nullopt);
    EXPECT_EQ(readConfig(), 0);
    EXPECT_EQ(countOf(host_.linesWritten(), kErrorPageLine), 1);
}

TEST_F(VideoConfigTest, MissingFileIsCreatedEmptyAndRejected) {
    EXPECT_EQ(peek(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(pathOf("vq.cfg"))) << "peeking creates nothing";

    EXPECT_EQ(readConfig(), 0);
    // An ASSERT, because file_size throws when the file is missing.
    ASSERT_TRUE(std::filesystem::is_regular_file(pathOf("vq.cfg")));
    EXPECT_EQ(std::filesystem::file_size(pathOf("vq.cfg")), 0u);

    const std::vector<std::string> page = {
        "",
        "",
        kErrorPageLine,
        "file was detected.  You must run the installation program,",
        "titled \"DIROVO.exe\" before running VQ or DARE.",
        "",
        ".......press any key..........",
    };
    EXPECT_EQ(host_.linesWritten(), page);

    // clearScreen, normal attribute, the page, the key, clearScreen, and the end.
    const auto& events = host_.events();
    // Guards the indexing below, which counts from both ends because the page's own events lie in
    // between.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0].op, TraceOp::clearScreen);
    EXPECT_EQ(events[1].op, TraceOp::color);
    EXPECT_EQ(events[1].value, -1);
    EXPECT_EQ(events[events.size() - 2].op, TraceOp::key);
    EXPECT_EQ(events.back().op, TraceOp::clearScreen);

    // The next start finds the empty file and stops again.
    restart();
    // The first run used up its key, and readConfig queues a new one for this second page.
    EXPECT_EQ(readConfig(), 0);
    EXPECT_EQ(countOf(host_.linesWritten(), kErrorPageLine), 1);
}

// Files that exist but cannot be read are reported, never replaced; a file that cannot
// be created is reported too. Each ends with "Runtime error N" and exit code N.
TEST_F(VideoConfigTest, UnusableFilesEndWithRuntimeError) {
    struct Failure {
        const char* name;
        const char* path;
        int errorNumber;
        bool needsUnprivilegedUser;  // root may read and write everything
        std::function<void()> prepare;
        std::function<void()> checkAfter;
    };
    // Error 3 is expected when a folder in the path is missing or is a plain file, 5 when
    // something is there but cannot be used or the folder takes no new file, and 2 for a link that
    // leads nowhere.
    const Failure failures[] = {
        {"directory_by_that_name", "vq.cfg", 5, false,
         [&] { std::filesystem::create_directory(pathOf("vq.cfg")); },
         [&] { EXPECT_TRUE(std::filesystem::is_directory(pathOf("vq.cfg"))); }},
        {"folder_in_path_is_a_file", "plain/vq.cfg", 3, false, [&] { writeFile("plain", "V"); },
         [&] { EXPECT_EQ(readFile("plain"), "V"); }},
        {"folder_in_path_missing", "absent/vq.cfg", 3, false, [] {},
         [&] { EXPECT_FALSE(std::filesystem::exists(pathOf("absent"))); }},
        {"dangling_link_not_followed", "vq.cfg", 2, false,
         [&] { std::filesystem::create_symlink("elsewhere.cfg", pathOf("vq.cfg")); },
         [&] {
             // is_symlink looks at the link itself. The next check makes sure that no file was
             // created through it.
             EXPECT_TRUE(std::filesystem::is_symlink(pathOf("vq.cfg")));
             EXPECT_FALSE(std::filesystem::exists(pathOf("elsewhere.cfg")));
         }},
        {"unreadable_file_left_alone", "vq.cfg", 5, true,
         [&] {
             writeFile("vq.cfg", "V");
             chmod(pathOf("vq.cfg").c_str(), 0);
         },
         [&] {
             // The owner's read permission has to come back before the contents can be compared.
             chmod(pathOf("vq.cfg").c_str(), 0600);
             EXPECT_EQ(readFile("vq.cfg"), "V");
         }},
        {"unwritable_folder", "locked/vq.cfg", 5, true,
         [&] {
             std::filesystem::create_directory(pathOf("locked"));
             // Mode 0555 lets the folder be entered and listed but takes no new entries, so
             // creating vq.cfg fails.
             chmod(pathOf("locked").c_str(), 0555);
         },
         [&] { EXPECT_FALSE(std::filesystem::exists(pathOf("locked/vq.cfg"))); }},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        if (f.needsUnprivilegedUser && runningAsRoot()) {
            // Printed by hand, because GTEST_SKIP would leave the whole test and drop the
            // remaining rows.
            std::cout << "[  SKIPPED ] " << f.name << ": running as root\n";
            continue;
        }
        restart();
        // Earlier rows leave a directory or a link under the same name, which would make the next
        // prepare() fail.
        emptyFolder();
        f.prepare();
        const std::filesystem::path path = pathOf(f.path);
        // Called outside runUntilExit: peeking must report "no letter" and return, even where
        // readVideoConfig ends the program.
        EXPECT_EQ(peekVideoConfigLetter(path.c_str()), std::nullopt);
        const int exitCode = testing::runUntilExit([&] { readVideoConfig(path.c_str()); });
        EXPECT_EQ(exitCode, f.errorNumber);
        EXPECT_EQ(host_.linesWritten(),
                  std::vector<std::string>{"Runtime error " + std::to_string(f.errorNumber)});
        f.checkAfter();
    }
}

// Only a regular file is read: a pipe could block or read differently from run to run,
// /dev/zero never ends. Each is "Runtime error 5", every time, and stays what it was.
TEST_F(VideoConfigTest, AnythingButARegularFileIsRuntimeError5) {
    struct NotAFile {
        const char* name;
        std::function<void()> prepare;
        // Taken with status(), which follows links, so the two link rows expect the type of the
        // device behind the link.
        std::filesystem::file_type typeAfter;
    };
    const NotAFile cases[] = {
        {"fifo", [&] { mkfifo(pathOf("vq.cfg").c_str(), 0600); }, std::filesystem::file_type::fifo},
        {"link_to_endless_device",
         [&] { std::filesystem::create_symlink("/dev/zero", pathOf("vq.cfg")); },
         std::filesystem::file_type::character},
        {"link_to_empty_device",
         [&] { std::filesystem::create_symlink("/dev/null", pathOf("vq.cfg")); },
         std::filesystem::file_type::character},
        {"socket",
         [&] {
             sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
             const std::string path = pathOf("vq.cfg").string();
             // Strictly less leaves room for the closing NUL: copy() adds none, but the array was
             // zeroed beforehand.
             ASSERT_LT(path.size(), sizeof address.sun_path);
             path.copy(address.sun_path, path.size());
             const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(listener);  // the name stays
         },
         std::filesystem::file_type::socket},
    };
    for (const NotAFile& c : cases) {
        SCOPED_TRACE(c.name);
        emptyFolder();
        c.prepare();
        // The second run meets whatever the first left behind, without a new prepare(), so a
        // refusal that changed or replaced the object would show.
        for (int run = 1; run <= 2; ++run) {
            restart();
            EXPECT_EQ(peek(), std::nullopt);
            EXPECT_EQ(readConfig(), 5);
            EXPECT_EQ(host_.linesWritten(), std::vector<std::string>{"Runtime error 5"});
        }
        EXPECT_EQ(std::filesystem::status(pathOf("vq.cfg")).type(), c.typeAfter);
    }
}

// A pipe with a writer behind it is still refused, before anything is read from it.
TEST_F(VideoConfigTest, APipeWithAWriterIsRefusedUnread) {
    ASSERT_EQ(mkfifo(pathOf("vq.cfg").c_str(), 0600), 0);
    // The reader must be opened first: a non-blocking open for writing fails with ENXIO while
    // nobody reads, whereas one for reading succeeds at once without a writer.
    const int reader = open(pathOf("vq.cfg").c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = open(pathOf("vq.cfg").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "V", 1), 1);
    EXPECT_EQ(readConfig(), 5);
    char waiting = 0;
    // If the letter had been consumed, this non-blocking read would return -1 instead of hanging,
    // because the writer is still open.
    EXPECT_EQ(read(reader, &waiting, 1), 1);
    EXPECT_EQ(waiting, 'V') << "the letter was taken out of the pipe";
    close(writer);
    close(reader);
}

}  // namespace
}  // namespace smith
