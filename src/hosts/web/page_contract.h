// What the page (web/page.js) and the program agree on, in one place.
//
// The page loads the program (smith-tutor.js, an ES module whose default export makes
// one instance) with a module object that holds `smithPage`:
//   canvas          the <canvas> the picture goes to
//   AudioContext    the browser's WebAudio constructor, or null
//   muted()         whether the speaker is silent now
//   showText(text)  the screen's words for a screen reader, where the program waits;
//                   told again, the same, when the screen was drawn anew alike (an
//                   input refused once more)
//   screenTextsChanged(text)  the same words whenever the picture changes, every step
//                   of a sweep too, for the page to show them as text
//   offerKeys(keys) the typed keys the screen reads now, in the order to show them:
//                   letters and digits, Enter, Backspace and Escape as their DOS codes,
//                   a blank for any key (platform/host.h)
//   offerExtendedKeys(names)  the cursor and function keys that do something now, by
//                   their names below, to tap
//   nameScreen(name)  what the screen belongs to now ("example-107"; empty: nothing
//                   in particular), for the name of a picture of it
//   offerFile(name, bytes)    a file to download (the workbench's F3)
//   shareFile(name, text, namedFiles)  the file the screen stands for now, for a link
//                   to it, and the files it names (an array), which a link cannot carry
//   firstPictureShown()  once, when the first picture is on the canvas
//   exerciseReported(line, fileName)  an exercise's report line (JSON), as it is
//                   written, and the name to save the lines so far under
//   programEnded(exitCode, failure)  failure: the message of the error the program
//                   stopped on, or null
// Once the host has started (smith_web_attach), the module object holds
// `smithTypeKey(key)`, which queues a key encoded as below, `smithStartAudio()`,
// which the page calls on a tap so that the browser lets the speaker sound, and
// `smithGiveFile(name)`, which queues the name of a file the page has just written into
// the program's current folder (a measurement the user chose or dropped), and
// `smithClose()`, which the page calls as it is left: the program ends at once, as a
// closed window ends it, and says so of the exercise it was in.
//
// The facts the page needs from here and from the platform (the key encoding, the
// browser's names of the keys that type no text, the adapters) reach it through
// page-constants.js, which tools/web/page_constants.cpp writes at build time.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/keyboard.h"

// The page's half of the host (web_host.js).
extern "C" {
// Shows `width` x `height` RGBA pixels at the next animation frame.
void smith_web_show_picture(const std::uint8_t* rgba, int width, int height);
// The screen's words for a screen reader (UTF-8).
void smith_web_show_text(const char* text);
// The screen's words as the picture changes (UTF-8).
void smith_web_screen_texts_changed(const char* text);
// The typed keys the screen reads now, for the page's on-screen keys (ASCII).
void smith_web_offer_keys(const char* keys);
// What the screen belongs to now (ASCII).
void smith_web_name_screen(const char* name);
// The cursor and function keys that do something now, by their browser names below,
// separated by blanks.
void smith_web_offer_extended_keys(const char* names);
// A file for the page to offer as a download.
void smith_web_offer_file(const char* name, const std::uint8_t* bytes, int length);
// The file (UTF-8 text) that the screen stands for now, and the files it names, one a
// line (UTF-8).
void smith_web_share_file(const char* name, const char* text, int length, const char* namedFiles);
// Yields to the browser for timeoutMs (negative: until a key, with no timer); a key
// ends the wait early when wakeOnKey.
void smith_web_wait(int timeoutMs, bool wakeOnKey);
// The next key the page has queued, encoded as below; -1 when there is none.
int smith_web_next_key();
// The name of the next file the page has given (UTF-8, to be freed with free); null
// when there is none.
char* smith_web_next_given_file();
void smith_web_tone(int hz);
// An exercise's report line (UTF-8 JSON), and the name to save the lines under (UTF-8).
void smith_web_exercise_reported(const char* line, const char* fileName);
// Whether the page is being left (smithClose): the program is to end.
bool smith_web_closed();
// `failure`: the message of an error the program stopped on (UTF-8), or null.
void smith_web_program_ended(int exitCode, const char* failure);
// From now on the page's keys and taps go to this host.
void smith_web_attach();
}

namespace smith::web {

// How the page encodes a key for the program: a DOS code as itself, a cursor or
// function key as this base plus its scan code, a typed character as the next base plus
// its code point (the program maps it to code page 437).
inline constexpr int kExtendedKeyBase = 256;
inline constexpr int kTypedCharacterBase = 512;

// A key that types no text, by its name in the browser's KeyboardEvent.key.
struct BrowserKey {
    std::string_view name;
    std::uint8_t code;  // a DOS code, or a scan code for an extended key
};

// Tab is not among them: on the page it moves between the page's controls, as keyboard
// users need, and the program's screens do not offer it (Host::passesKey).
inline constexpr std::array kBrowserDosKeys{
    BrowserKey{"Enter", kKeyEnter},
    BrowserKey{"Escape", kKeyEscape},
    BrowserKey{"Backspace", kKeyBackspace},
};

inline constexpr std::array kBrowserExtendedKeys{
    BrowserKey{"ArrowUp", kScanUp},     BrowserKey{"ArrowDown", kScanDown},
    BrowserKey{"ArrowLeft", kScanLeft}, BrowserKey{"ArrowRight", kScanRight},
    BrowserKey{"Home", kScanHome},      BrowserKey{"End", kScanEnd},
    BrowserKey{"PageUp", kScanPgUp},    BrowserKey{"PageDown", kScanPgDn},
    BrowserKey{"Insert", kScanInsert},  BrowserKey{"Delete", kScanDelete},
    BrowserKey{"F1", kScanF1},          BrowserKey{"F2", kScanF2},
    BrowserKey{"F3", kScanF3},          BrowserKey{"F4", kScanF4},
    BrowserKey{"F5", kScanF5},          BrowserKey{"F6", kScanF6},
    BrowserKey{"F7", kScanF7},          BrowserKey{"F8", kScanF8},
    BrowserKey{"F9", kScanF9},          BrowserKey{"F10", kScanF10},
};

// The card a first visit offers, for a user who does not know theirs.
inline constexpr std::string_view kSuggestedAdapter = "vga";

}  // namespace smith::web
